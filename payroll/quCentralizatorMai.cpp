/*
 * Prints the section summary of a split month by joining two sources on the section. The columns
 * of the second part are expressions over extra_dm->qCentralizator, while those of the first part
 * are plain labels filled from PrimaParte, which PrevizualizeazaCentralizatorMai loads from the
 * other schema before the preview. Each detail band looks up its section there, writes nine labels
 * and adds to Totaluri, and the summary band prints the sums. The totals thus build up as a side
 * effect of printing and must start from zero at each preparation.
 */
#include "payroll/quCentralizatorMai.h"

#include "components/uQuenorPreview.h"
#include "payroll/GrilaRaport.h"
#include "platform/db/ZConnection.h"
#include "shell/BandaSemnaturi.h"
#include "shell/DenumireFirma.h"
#include "shell/Functii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payroll;

TqrCentralizatorMai* qrCentralizatorMai = nullptr;

namespace {

// The section block, the two part columns and the seven ordinary columns take 62 + 2 * 27 + 7 *
// 18.8 = 247.6 in width.
const double kCMLinie = 3.2;
const double kCMSus = 0.8;
const double kCMLatimeSectie = 62;
const double kCMLatimeParte = 27;
const double kCMLatimeColoana = 18.8;

// The first part's columns of a line, in the order of the totals; the
// allowances are the sum of two.
const char* const kColoanePrimaParte[] = {"orelucrate", "seflucrat", "penalizari_suma", "suma_majorare_15", "sumaplora",
                                          "sumacumul", "", "salbrut", "salbazalucrat"};
// These names and those of the totals below follow the order of kColoanePrimaParte, since one
// index runs through all three and through Totaluri. The entry with the empty column name is
// sporuri1, which QRBand2BeforePrint computes under the index Sporuri.
const char* const kEticheteLinie[] = {"oreluc1", "seflucrat1", "diminuari1", "majorari1", "plora1",
                                      "cumul1",  "sporuri1",   "salbrut1",   "salbaza1"};
const char* const kEticheteTotal[] = {"toreluc1", "tseflucrat1", "tdiminuari1", "tmajorari1", "tplora1",
                                      "tcumul1",  "tsporuri1",   "tsalbrut1",   "tsalbaza1"};

}  // namespace

TqrCentralizatorMai::TqrCentralizatorMai(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrCentralizatorMai"))
{
    qrCentralizatorMai = this;
    DataSet = extra_dm->qCentralizator;
    Orientation = poLandscape;
    LeftMargin = RightMargin = 8;
    Options.FirstPageHeader = false;
    ConstructorRaport c(this, kCMLinie);
    QRBand1 = c.Banda(rbTitle, "QRBand1", 16 + 6 * kCMLinie);
    QRBand4 = c.Banda(rbPageHeader, "QRBand4", 6 + 6 * kCMLinie);
    QRBand2 = c.Banda(rbDetail, "QRBand2", 5 * kCMLinie + 1.5);
    // The signatures start at 6 * 3.2 + 1 = 20.2 in this band of 41.2, so 21 is left for them.
    QRBand3 = c.Banda(rbSummary, "QRBand3", 6 * kCMLinie + 22);
    QRBand5 = c.Banda(rbPageFooter, "QRBand5", 5);
    QRBand2->Frame.DrawBottom = true;

    numefirma = c.Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 0, 0, 150, taLeftJustify, LiteraRaport(9, true));
    c.Eticheta(QRBand1, QStringLiteral("QRLabel1"), QStringLiteral("Centralizator state lichidare"), 0, 4, BandWidth(),
               taCenter, LiteraRaport(12, true));
    QRLabel119 = c.Eticheta(QRBand1, QStringLiteral("QRLabel119"), QString(), 0, 9, BandWidth(), taCenter,
                            LiteraRaport(9, true));

    GrilaRaport grila(c, kCMSus);
    grila.IncepeLa(kCMLatimeSectie);
    // A name with @ stands for a label that the handlers fill, not for an expression over the
    // dataset, and | puts two values on one line. The totals need labels too, because no SUM over
    // the dataset can reach the first part's rows.
    grila.Adauga(kCMLatimeParte, {"Ore.luc/Sal.lucrat", "Diminuari/Majorari", "Plora/Cumul", "Sporuri", "Sal.baza/Sal.brut"},
                 {"@oreluc1|@seflucrat1", "@diminuari1|@majorari1", "@plora1|@cumul1", "@sporuri1", "@salbaza1|@salbrut1"},
                 {"@toreluc1|@tseflucrat1", "@tdiminuari1|@tmajorari1", "@tplora1|@tcumul1", "@tsporuri1",
                  "@tsalbaza1|@tsalbrut1"},
                 QStringLiteral("Drepturi(1-12)"));
    // These are the same kinds of amounts for the second part, taken from the current dataset. The
    // empty list holds the place of the totals so that the group's heading can follow.
    grila.Adauga(kCMLatimeParte, {"Ore.luc/Sal.lucrat", "Plora/Cumul", "Total sporuri", "Sal.baza/Sal.brut"},
                 {"orelucrate|seflucrat", "sumaplora|sumacumul", "sporuri1+sporuri2",
                  "salbazalucrat|activitatiproprii+sumaplora+sumacumul"},
                 {}, QStringLiteral("Drepturi(13-31)"));
    grila.Adauga(kCMLatimeColoana, {"Suma CO", "Suma CMU", "Suma CMA", "Suma CML", "Suma CMR"},
                 {"sumaco", "suma_cmu+suma_cmru", "suma_cma", "suma_cml", "suma_cmr"});
    grila.Adauga(kCMLatimeColoana, {"Suma suplim.", "Suma ore sd", "Suma noapte", "Prima"},
                 {"sumaoresuplim", "sumaoresd", "sumanoapte", "primabruta"});
    grila.Adauga(kCMLatimeColoana, {"Diferente", "Drepturi brute+gratuitati", "Diminuari/Majorari"},
                 {"diferente", "drepturibrute+gratuitati", "penalizari_suma|suma_majorare_15"});
    grila.Adauga(kCMLatimeColoana, {"Venit brut", "Ajutor somaj", "CAS", "CASS", "Pensie ocup."},
                 {"salbrut+stimulente", "somaj", "cas", "cass", "pensieocupationala"});
    grila.Adauga(kCMLatimeColoana, {"Valoare tichete", "Venit net", "Ded.impozit", "Ven.de baza", "Impozit"},
                 {"valoare_tichete", "venitnet", "deducere", "venitdebaza", "impozit"});
    grila.Adauga(kCMLatimeColoana, {"Sal. net", "Avans", "Avans CO", "Prime+stim.", "Drepturi nete"},
                 {"salnet", "avans", "avansco", "primaneta+stimulente_nete+primavacantaacordata+salariul13net", "drnete"});
    grila.Adauga(kCMLatimeColoana, {"Retineri", "CARD", "Rest plata"}, {"retineri", "cardlichidare", "restplata"});

    const QStringList capSectie[] = {{"Crt.", "Denumire sectie"},
                                     {"Nr. salariati", "Ore lucrate"},
                                     {"[ CO]", "[CMU]", "[CMA]", "[CMR]", "[NEM]", "[INV]"},
                                     {"[CFS]", "[NPT]", "[DEL]", "[SUP]", "[SUP]", "[STP]"},
                                     {"[OSD]"}};
    // The rows match capSectie in number and order, with 2, 2, 6, 6 and 1 entries, which keeps
    // each value under its heading.
    const QStringList valSectie[] = {{"@nr", "nume"},
                                     {"idpers", "orelucrate"},
                                     {"zileco", "zilecmu+zilecmriscu", "zilecmbfunass", "zilecmfambp", "orenemotivate",
                                      "oreinvoire"},
                                     {"zilecfs", "orenoapte", "ziledelegatie", "oresup1", "oresup2", "orestopproductie"},
                                     {"oresd"}};
    // One grid heads both bands, as the headings do not differ between the first page and the
    // later ones.
    grila.AntetCuCutie(QRBand1, 16, 5, kCMLatimeSectie, capSectie);
    grila.AntetCuCutie(QRBand4, 5, 5, kCMLatimeSectie, capSectie);
    for (int l = 0; l < 5; ++l) {
        const double pas = kCMLatimeSectie / valSectie[l].size();
        for (int i = 0; i < valSectie[l].size(); ++i) {
            const double y = kCMSus + l * kCMLinie;
            // The marker @nr is no field; it becomes the running number of the detail band.
            if (valSectie[l][i] == QLatin1String("@nr")) {
                auto* nr = new TQRSysData(QRBand2, QStringLiteral("nrcrt"));
                nr->Data = qrsDetailNo;
                nr->Left = 0.5;
                nr->Top = y;
                nr->Font = LiteraRaport(6, true);
            } else if (l == 0) {
                // The name takes what the number leaves of the line, 55 from position 6, instead
                // of the even half of 31 that two entries would get.
                c.Expresie(QRBand2, valSectie[l][i], 6, y, kCMLatimeSectie - 7, taLeftJustify, LiteraRaport(6, true));
            } else {
                c.Expresie(QRBand2, valSectie[l][i], i * pas + 0.5, y, pas - 0.5, taRightJustify);
            }
        }
    }
    grila.Valori(QRBand2, 0);

    auto* cadru = c.Eticheta(QRBand3, QStringLiteral("cadruTotal"), QStringLiteral("TOTAL"), 0, 0.5, kCMLatimeSectie - 1,
                             taLeftJustify, LiteraRaport(7, true));
    cadru->Frame.SetAll(true);
    c.Eticheta(QRBand3, QStringLiteral("QRLabel50"), QStringLiteral("Numar salariati:"), 1, kCMSus + kCMLinie, 25,
               taLeftJustify, LiteraRaport(6, true));
    const QStringList totSectie[] = {{"SUM(idpers)", "SUM(orelucrate)"},
                                     {"SUM(zileco)", "SUM(zilecmu+zilecmriscu)", "SUM(zilecmbfunass)",
                                      "SUM(zilecmfambp)", "SUM(orenemotivate)", "SUM(oreinvoire)"},
                                     {"SUM(zilecfs)", "SUM(orenoapte)", "SUM(ziledelegatie)", "SUM(oresup1)",
                                      "SUM(oresup2)", "SUM(orestopproductie)"},
                                     {"SUM(oresd)", "SUM(orel329)"}};
    // The totals start one line down, as the first line holds the TOTAL frame. Row 1 with its six
    // entries therefore lies at 0.8 + 2 * 3.2 = 7.2, in steps of about 10.3.
    for (int l = 0; l < 4; ++l) {
        const double pas = kCMLatimeSectie / totSectie[l].size();
        for (int i = 0; i < totSectie[l].size(); ++i)
            c.Expresie(QRBand3, totSectie[l][i], i * pas + 0.5, kCMSus + (l + 1) * kCMLinie + (l == 0 ? 0 : 0), pas - 0.5,
                       taRightJustify, LiteraRaport(6, true));
    }
    grila.Totaluri(QRBand3, 0);
    for (size_t i = 0; i < 9; ++i) {
        // The labels exist only after Valori and Totaluri, so the lookup by name comes last. The
        // handlers then reach them by index.
        linie[i] = grila.Eticheta(QString::fromLatin1(kEticheteLinie[i]));
        total[i] = grila.Eticheta(QString::fromLatin1(kEticheteTotal[i]));
    }
    const double ySemnaturi = 6 * kCMLinie + 1;
    const SemnaturiRaport semnaturi = AdaugaSemnaturi(c, QRBand3, ySemnaturi, BandWidth());
    certifica = semnaturi.certifica;
    QRLabel75 = semnaturi.QRLabel75;
    QRLabel76 = semnaturi.QRLabel76;
    QRLabel77 = semnaturi.QRLabel77;
    Datal = semnaturi.Datal;
    auto* pagina = new TQRSysData(QRBand5, QStringLiteral("pagina"));
    pagina->Text = QStringLiteral("Pagina ");
    pagina->Alignment = taCenter;
    pagina->Left = BandWidth() / 2 - 10;
    pagina->Width = 20;
    pagina->Font = LiteraRaport(7, false, true);

    BeforePrint = [this](TQuickRep&, bool& p) { QuickRepBeforePrint(p); };
    QRBand2->BeforePrint = [this](TQRBand&, bool& p) { QRBand2BeforePrint(p); };
    QRBand3->BeforePrint = [this](TQRBand&, bool& p) { QRBand3BeforePrint(p); };
}

TqrCentralizatorMai::~TqrCentralizatorMai()
{
    // Clears the global pointer unless another report has taken it over meanwhile.
    if (qrCentralizatorMai == this)
        qrCentralizatorMai = nullptr;
}

void TqrCentralizatorMai::QuickRepBeforePrint(bool&)
{
    // Each preparation (the preview, a print from it) counts from nothing.
    ZeroTotaluri();
    numefirma->Caption = DenumireFirmaCompleta();
}

void TqrCentralizatorMai::QRBand2BeforePrint(bool&)
{
    // The key is the id as text, because PrimaParte is filled from the text results of the
    // database.
    const QString sectia = DataSet->FieldByName(QStringLiteral("idsectie")).AsString();
    const auto gasit = PrimaParte.constFind(sectia);
    // A section may have no row in the first part. Its labels are set to 0 explicitly, since they
    // would otherwise still show the previous section's values, and the totals stay as they are.
    if (gasit == PrimaParte.constEnd()) {
        for (TQRLabel* l : linie)
            l->Caption = QStringLiteral("0");
        return;
    }
    const QHash<QString, QString>& r = *gasit;
    for (size_t i = 0; i < 9; ++i) {
        int64_t v = 0;
        if (i == Sporuri) {
            // Two columns make up this one figure: 120 and 30 print as 150, and 150 goes into the
            // total.
            v = TextLaInt(r.value(QStringLiteral("sporuri1"))) + TextLaInt(r.value(QStringLiteral("sporuri2")));
            linie[i]->Caption = QString::number(v);
        } else {
            const QString text = r.value(QString::fromLatin1(kColoanePrimaParte[i]));
            // The line shows the database's text unchanged, while the total adds the integer that
            // TextLaInt makes of it.
            linie[i]->Caption = text;
            v = TextLaInt(text);
        }
        Totaluri[i] += v;
    }
}

void TqrCentralizatorMai::QRBand3BeforePrint(bool&)
{
    // By now every detail band has added its share, so the sums are complete; they are written out
    // before being cleared.
    for (size_t i = 0; i < 9; ++i)
        total[i]->Caption = QString::number(Totaluri[i]);
    ZeroTotaluri();
    FillSignatureBand(QRLabel75, QRLabel76, QRLabel77, certifica, 130, SursaCertificare::FisierTextStat,
                      TestCertificare::NeGol);
}

// The report must already exist. The schema goes into the statement as it stands, so it has to
// arrive checked and quoted, as SchemaPrimaParte returns it; the month and year are bound.
void PrevizualizeazaCentralizatorMai(const QString& schemaPrimaParte)
{
    TqrCentralizatorMai* r = qrCentralizatorMai;
    r->PrimaParte.clear();
    const TPgResult p = dm->db->ExecuteParams(
        QStringLiteral("select * from %1.calcul_centralizator($1, $2, false, 1)").arg(schemaPrimaParte),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    const int sectie = PQfnumber(p.get(), "idsectie");
    for (int i = 0; i < PQntuples(p.get()); ++i) {
        QHash<QString, QString> rand;
        // The whole row is kept by column name, so the detail handler can pick its columns without
        // knowing their positions. A null arrives as an empty text.
        for (int c = 0; c < PQnfields(p.get()); ++c)
            rand.insert(QString::fromUtf8(PQfname(p.get(), c)), QString::fromUtf8(PQgetvalue(p.get(), i, c)));
        // The first row of a section, as the search finds it.
        const QString id = QString::fromUtf8(PQgetvalue(p.get(), i, sectie));
        // Insert would replace an existing entry, so without this test the last row of a section
        // would win.
        if (!r->PrimaParte.contains(id))
            r->PrimaParte.insert(id, rand);
    }
    r->ZeroTotaluri();
    r->Datal->Enabled = dm->DataPeListe;
    r->QRLabel119->Caption = dm->NumeLuna[size_t(dm->LunaCurenta)] + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
    Previzualizeaza(r);
    // The rows are dropped only after the preview returns, because printing from it runs the
    // detail bands again and needs them.
    r->PrimaParte.clear();
}
