/*
 * Builds a landscape payroll sheet in which the constructor lays out all bands, labels and rules
 * once, and three handlers fill them as the report runs. The preparation handler zeroes the totals
 * and sets the height of the person band; the detail handler then runs for each row of qCalcul,
 * fetches the same person's figures from the other schema and adds them to Totaluri; the summary
 * handler prints those sums and clears them. ArataDetalii and SchemaPrimaParte must therefore be
 * set before the report is prepared. The data modules dm and extra_dm must exist before the
 * constructor runs, since it reads their datasets.
 */
#include "payroll/quStatMai.h"

#include "payroll/GrilaRaport.h"
#include "payroll/PrimaParteMai.h"

#include "platform/core/Currency.h"
#include "platform/core/SysUtils.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "shell/BandaSemnaturi.h"
#include "shell/DenumireFirma.h"
#include "shell/Functii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QHash>

using namespace payroll;

TqStatMai* qStatMai = nullptr;

namespace {

// The rows of the person band, the heading heights and the summary all derive from this step. Line
// l of a person starts at 0.8 + l * 3.2 mm, so the fifth starts at 13.6 mm.
const double kSMLinie = 3.2;      // mm between two lines of figures
const double kSMSus = 0.8;        // the first line's top in its band
const double kSMCapSus = 16;      // the heading box's top in the title band
const double kSMLatimePersoana = 62;
const double kSMLatimeParte = 27;
const double kSMLatimeColoana = 18.3;

}  // namespace

TqStatMai::TqStatMai(TComponent* owner) : TQuickRep(owner, QStringLiteral("qStatMai"))
{
    // The newest sheet takes over the global pointer; the destructor gives it up only if no later
    // sheet has replaced it.
    qStatMai = this;
    DataSet = extra_dm->qCalcul;
    Orientation = poLandscape;
    LeftMargin = RightMargin = 8;
    // The title band carries the heading box itself, so the page header, which repeats that box,
    // is kept off the first page.
    Options.FirstPageHeader = false;
    ConstructorRaport c(this, kSMLinie);

    QRBand1 = c.Banda(rbTitle, "QRBand1", kSMCapSus + 6 * kSMLinie);
    QRBand2 = c.Banda(rbPageHeader, "QRBand2", 6 + 6 * kSMLinie);
    QRBand4 = c.Banda(rbDetail, "QRBand4", Unitate(109));
    QRBand7 = c.Banda(rbSummary, "QRBand7", 7 * kSMLinie + 22);
    QRBand3 = c.Banda(rbPageFooter, "QRBand3", 5);

    numefirma = c.Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 0, 0, 150, taLeftJustify, LiteraRaport(9, true));
    c.Eticheta(QRBand1, QStringLiteral("QRLabel1"), QStringLiteral("Stat plata lichidare"), 0, 4, BandWidth(),
               taCenter, LiteraRaport(12, true));
    QRLabel2 = c.Eticheta(QRBand1, QStringLiteral("QRLabel2"), QString(), 0, 9, BandWidth(), taCenter, LiteraRaport(9));
    // The section's name goes into both the title and the page header, so that continued pages
    // show it too. The expression reads tSectii, which is not the report's main dataset, hence the
    // AddDataSet call below.
    auto sectia = [&](TQRBand* b, double y) {
        auto* e = c.Expresie(b, QStringLiteral("'Sectia: ' + tSectii.denumire"), 0, y, 120, taLeftJustify,
                             LiteraRaport(8, false, true));
        e->Height = 4;
    };
    sectia(QRBand1, 12);
    sectia(QRBand2, 0);
    AddDataSet(dm->tSectii);

    // The columns, left to right, after the person's.
    GrilaRaport grila(c, kSMSus);
    grila.IncepeLa(kSMLatimePersoana);
    // In a cell, the bar parts the left figure from the right one. An entry with @ names a label
    // to be filled from code, the others are expressions on qCalcul. The first part's rows are not
    // in qCalcul, so this whole column and its totals are labels: "@oreluc1|@tarifar1" gives the
    // two that are fetched below as oreluc1 and tarifar1.
    grila.Adauga(kSMLatimeParte, {"Ore.luc/Incadrare", "Diminuari/Majorari", "Plata cu ora", "Cumul", "Sal.lucr./Sal.brut"},
                 {"@oreluc1|@tarifar1", "@diminuari|@majorari", "@oreplora1|@sumaplora1", "@orecumul1|@sumacumul1",
                  "@salluc1|@salbaza1"},
                 {"@Ttarifar1", "@tdiminuari|@tmajorari", "@Toreplora1|@Tsumaplora1", "@Torecumul1|@Tsumacumul1",
                  "@tsalluc1|@Tsalbaza1"},
                 QStringLiteral("Drepturi(1-12)"));
    // The second part comes from the current row, so expressions and SUM serve here. The exception
    // is salbrut2, which is worked out in QRBand4BeforePrint and needs a running total of its own.
    // In "|sumacumul" the left half is left empty.
    grila.Adauga(kSMLatimeParte, {"Ore.luc/Incadrare", "Sal baza", "Plata cu ora", "Cumul", "Sal.lucr./Sal.brut"},
                 {"orelucrate|tarifar", "salbazalucrat", "oreplora|sumaplora", "|sumacumul", "seflucrat|@salbrut2"},
                 {"SUM(tarifar)", "SUM(salbazalucrat)", "SUM(sumaplora)", "SUM(sumacumul)", "SUM(seflucrat)|@tsalbrut2"},
                 QStringLiteral("Drepturi(13-31)"));
    grila.Adauga(kSMLatimeColoana, {"Suma CO", "Suma CMU", "Suma CMA", "Suma CML", "Acc. munca"},
                 {"sumaco", "suma_cmu+suma_cmru", "suma_cma", "suma_cml", "suma_cmr"});
    grila.Adauga(kSMLatimeColoana, {"Prima", "Suma suplim.", "Ore/suma S/D"}, {"primabruta", "sumaoresuplim", "oresd|sumaoresd"},
                 {"SUM(primabruta)", "SUM(sumaoresuplim)", "SUM(sumaoresd)"});
    grila.Adauga(kSMLatimeColoana, {"Suma noapte", "Diferente", "Penalizari", "Salariul brut", "Stimulente"},
                 {"sumanoapte", "diferente", "penalizari_suma"},
                 {"SUM(sumanoapte)", "SUM(diferente)", "SUM(penalizari_suma)", "SUM(prima8)", "SUM(participarelaprofit)"});
    // The gross income takes in suma_st only when cs_st is false; otherwise the IF adds 0.
    grila.Adauga(kSMLatimeColoana, {"Venit brut", "Ajutor somaj", "CAS", "CASS"},
                 {"salbrut+stimulente+IF(cs_st, 0, suma_st)", "somaj", "cas", "cass"});
    grila.Adauga(kSMLatimeColoana, {"Pensie ocup.", "Valoare tichete"}, {"pensieocupationala", "valoare_tichete"});
    grila.Adauga(kSMLatimeColoana, {"Venit net", "Ded.impozit", "Ven.de baza", "Impozit", "Sal. net"},
                 {"venitnet", "deducere", "venitdebaza", "impozit", "salnet"});
    grila.Adauga(kSMLatimeColoana, {"Avans", "Avans CO", "Prime+stimu. acordate", "Drepturi nete", "Retineri"},
                 {"avans", "avansco", "primaneta+stimulente_nete+primavacantaacordata+salariul13net", "drnete", "retineri"});
    grila.Adauga(kSMLatimeColoana, {"Debit luna prec.", "Debit urm. luna ", "CARD", "Rest plata", "Semnatura"},
                 {"debit_anterior", "debit_urmator", "cardlichidare", "restplata", ""});

    // The heading box, in the title and on the following pages.
    const QStringList capPersoana[] = {{"Crt.", "Nume si prenume", "Marca"},
                                       {"functia"},
                                       {"CNP", "NOR", "Ore/zi", "Ore L329"},
                                       {"[ CO]", "[CMU]", "[CMA]", "[CMR]", "[NEM]", "[INV]", "[INVR]", "[NEL]"},
                                       {"[CFS]", "[NPT]", "[DEL]", "[SUP]", "[SUP]", "[STP]", "[CC]", "[ZLP]"}};
    grila.AntetCuCutie(QRBand1, kSMCapSus, 5, kSMLatimePersoana, capPersoana);
    grila.AntetCuCutie(QRBand2, 5, 5, kSMLatimePersoana, capPersoana);
    // The search goes by the heading's text, so it must stay equal to the one given to Adauga
    // above. If fewer than two are found, value() yields a null pointer, and QuickRepBeforePrint,
    // which writes both captions, would fail.
    const QList<TQRLabel*> penalizari = grila.Titluri(QStringLiteral("Penalizari"));
    penalizari2 = penalizari.value(0);  // the last laid comes first
    penalizari1 = penalizari.value(1);

    // The person band: the person's columns, then the figures.
    const QStringList persoana[] = {{"@nr", "nume+' '+prenume", "marca"},
                                    {"functia"},
                                    {"cnp", "orenormale", "orepezi", "orel329"},
                                    {"zileco", "zilecmu+zilecmriscu", "zilecmbfunass", "zilecmfambp", "orenemotivate",
                                     "oreinvoire", "ore_invoire_retribuite", "zilenel"},
                                    {"zilecfs", "orenoapte", "ziledelegatie", "oresup1", "oresup2", "orestopproductie",
                                     "zile_crestere_copil", "zlp"}};
    // Each line divides the width by its own number of cells: four cells get 15.5 mm each, eight
    // get 7.75 mm. Cell i starts at i * pas + 0.5, so the third of four starts at 31.5 mm.
    for (int l = 0; l < 5; ++l) {
        const double pas = kSMLatimePersoana / persoana[l].size();
        for (int i = 0; i < persoana[l].size(); ++i) {
            const QString& v = persoana[l][i];
            const double y = kSMSus + l * kSMLinie;
            // The running number is a system field of the report, not an expression, so @nr is
            // caught before the other cases.
            if (v == QLatin1String("@nr")) {
                auto* nr = new TQRSysData(QRBand4, QStringLiteral("nrcrt"));
                nr->Data = qrsDetailNo;
                nr->Left = 0.5;
                nr->Top = y;
                nr->Font = LiteraRaport(6);
            } else if (l == 0 && i == 1) {
                c.Expresie(QRBand4, v, 6, y, 40, taLeftJustify, LiteraRaport(6, true));
            } else {
                c.Expresie(QRBand4, v, i * pas + 0.5, y, pas - 0.5, l < 3 ? taLeftJustify : taRightJustify,
                           LiteraRaport(6, false, l == 1));
            }
        }
    }
    grila.Valori(QRBand4, 0);

    // The detail lines, three a line on each half, under a rule.
    QRShape11 = new TQRShape(QRBand4, QStringLiteral("QRShape11"));
    QRShape11->Shape = qrsHorLine;
    QRShape11->Top = Unitate(109) - 1;
    QRShape11->Height = 1;
    QRShape11->Width = BandWidth();
    QRShape11->Enabled = false;
    // The index counts the columns in the order of the Adauga calls, and 4 is the one headed "Suma
    // noapte". A column inserted before it would move the border between allowances and
    // deductions.
    const double jumatate = grila.Coloane[4].x;  // the allowances reach the night column
    // k / 3 gives the line and k % 3 the place in it. For k = 4 the labels are ql15 and ql55, in
    // the second place of the second line, whose top is 114 + 20 - 20 = 114 units, about 30.2 mm.
    for (int k = 0; k < 21; ++k) {
        const double y = Unitate(114) + (k / 3) * Unitate(20) - Unitate(20);
        const double latimeStanga = jumatate / 3, latimeDreapta = (BandWidth() - jumatate) / 3;
        sporuri[size_t(k)] = c.Eticheta(QRBand4, QStringLiteral("ql%1").arg(11 + k), QString(),
                                        (k % 3) * latimeStanga, y, latimeStanga - 1, taRightJustify);
        retineri[size_t(k)] = c.Eticheta(QRBand4, QStringLiteral("ql%1").arg(51 + k), QString(),
                                         jumatate + (k % 3) * latimeDreapta, y, latimeDreapta - 1, taRightJustify);
    }
    // Half the 0.5 mm width is taken off each position so that the rule is centred on its edge.
    // The height given here is only a start; each preparation stretches the three rules to the
    // band.
    auto verticala = [&](const char* nume, double stanga) {
        auto* s = new TQRShape(QRBand4, QString::fromLatin1(nume));
        s->Shape = qrsVertLine;
        s->Left = stanga;
        s->Width = 0.5;
        s->Height = Unitate(109);
        return s;
    };
    QRShape50 = verticala("QRShape50", -0.25);
    QRShape17 = verticala("QRShape17", jumatate - 0.25);
    QRShape58 = verticala("QRShape58", BandWidth() - 0.25);
    // The closing rule of the person band stays off until a preparation with details places it at
    // the bottom edge.
    QRShape49 = new TQRShape(QRBand4, QStringLiteral("QRShape49"));
    QRShape49->Shape = qrsHorLine;
    QRShape49->Height = 0.5;
    QRShape49->Width = BandWidth();
    QRShape49->Enabled = false;
    // The pointers are fetched after Valori has laid the columns in the band, and kept so that the
    // handler need not search by name for each person. The names must match the @ entries above,
    // without the sign.
    oreluc1 = grila.Eticheta(QStringLiteral("oreluc1"));
    tarifar1 = grila.Eticheta(QStringLiteral("tarifar1"));
    diminuari = grila.Eticheta(QStringLiteral("diminuari"));
    majorari = grila.Eticheta(QStringLiteral("majorari"));
    oreplora1 = grila.Eticheta(QStringLiteral("oreplora1"));
    sumaplora1 = grila.Eticheta(QStringLiteral("sumaplora1"));
    orecumul1 = grila.Eticheta(QStringLiteral("orecumul1"));
    sumacumul1 = grila.Eticheta(QStringLiteral("sumacumul1"));
    salluc1 = grila.Eticheta(QStringLiteral("salluc1"));
    salbaza1 = grila.Eticheta(QStringLiteral("salbaza1"));
    salbrut2 = grila.Eticheta(QStringLiteral("salbrut2"));

    // The summary: the section's total, the totals, the signatures.
    auto* cadru = c.Eticheta(QRBand7, QStringLiteral("cadruTotal"), QString(), 0, 0.5, kSMLatimePersoana - 1);
    cadru->Frame.SetAll(true);
    cadru->Height = kSMLinie + 0.5;
    QRLabel49 = c.Eticheta(QRBand7, QStringLiteral("QRLabel49"), QStringLiteral("TOTAL"), 1, 0.7,
                           kSMLatimePersoana - 3, taLeftJustify, LiteraRaport(7, true));
    // The totals of the 13-31 column start with the tariff alone, so the hours worked in that part
    // get their sum here, on the second line under TOTAL.
    c.Eticheta(QRBand7, QStringLiteral("QRLabel50"), QStringLiteral("Total ore lucrate"), 1, kSMSus + kSMLinie, 30,
               taLeftJustify, LiteraRaport(6, true));
    c.Expresie(QRBand7, QStringLiteral("SUM(orelucrate)"), 30, kSMSus + kSMLinie, 20, taRightJustify, LiteraRaport(6, true));
    grila.Totaluri(QRBand7, 0);
    // As with the person's labels, these exist only once Totaluri has laid the summary's columns,
    // so the order of the two steps matters.
    Ttarifar1 = grila.Eticheta(QStringLiteral("Ttarifar1"));
    Tsalbaza1 = grila.Eticheta(QStringLiteral("Tsalbaza1"));
    Toreplora1 = grila.Eticheta(QStringLiteral("Toreplora1"));
    Tsumaplora1 = grila.Eticheta(QStringLiteral("Tsumaplora1"));
    Torecumul1 = grila.Eticheta(QStringLiteral("Torecumul1"));
    Tsumacumul1 = grila.Eticheta(QStringLiteral("Tsumacumul1"));
    tdiminuari = grila.Eticheta(QStringLiteral("tdiminuari"));
    tmajorari = grila.Eticheta(QStringLiteral("tmajorari"));
    tsalluc1 = grila.Eticheta(QStringLiteral("tsalluc1"));
    tsalbrut2 = grila.Eticheta(QStringLiteral("tsalbrut2"));
    // The signatures start at 20.2 mm, below the lines of totals. The band is 44.4 mm high, which
    // leaves them 24.2 mm.
    const double ySemnaturi = 6 * kSMLinie + 1;
    const SemnaturiRaport semnaturi = AdaugaSemnaturi(c, QRBand7, ySemnaturi, BandWidth());
    certifica = semnaturi.certifica;
    QRLabel75 = semnaturi.QRLabel75;
    QRLabel76 = semnaturi.QRLabel76;
    QRLabel77 = semnaturi.QRLabel77;
    Datal = semnaturi.Datal;

    QRLabel157 = c.Eticheta(QRBand3, QStringLiteral("QRLabel157"), QString(), 0, 0.5, 100, taLeftJustify,
                            LiteraRaport(7, false, true));
    auto* pagina = new TQRSysData(QRBand3, QStringLiteral("pagina"));
    pagina->Text = QStringLiteral("Pagina: ");
    pagina->Left = BandWidth() / 2 - 10;
    pagina->Top = 0.5;
    pagina->Font = LiteraRaport(7, false, true);
    QRLabel163 = c.Eticheta(QRBand3, QStringLiteral("QRLabel163"), QString(), BandWidth() - 100, 0.5, 100,
                            taRightJustify, LiteraRaport(7, false, true));

    // The handlers get the print flag but leave it as it is, so none of them holds back the report
    // or a band.
    BeforePrint = [this](TQuickRep&, bool& p) { QuickRepBeforePrint(p); };
    QRBand4->BeforePrint = [this](TQRBand&, bool& p) { QRBand4BeforePrint(p); };
    QRBand7->BeforePrint = [this](TQRBand&, bool& p) { QRBand7BeforePrint(p); };
}

TqStatMai::~TqStatMai()
{
    if (qStatMai == this)
        qStatMai = nullptr;
}

// Whatever is the same for all persons is settled here, before the first band is laid: the height,
// which labels are in use and the captions. The height follows the number of kinds in the
// catalogues, not the lines a person has, so all person bands are equally high.
void TqStatMai::QuickRepBeforePrint(bool&)
{
    // A preparation for printing after the preview starts from nothing too.
    ZeroTotaluri();
    double h = 109;
    if (ArataDetalii) {
        // The counts below come from the catalogues, so these must be read first, and anew at each
        // preparation.
        detalii_.CitesteCataloage();
        const int a = detalii_.NumarSporuri();
        const int r = detalii_.NumarRetineri();
        // Three labels a line, 20 apart; no kinds count as one line.
        const int hA = ((a - 1) / 3) * 20 + 114, hR = ((r - 1) / 3) * 20 + 114;
        // The longer half decides. With 7 allowances and 4 deductions, hA is 2 * 20 + 114 = 154
        // and hR is 1 * 20 + 114 = 134, so the band takes 154 units.
        h = std::max(hA, hR);
        // Visible is set again because an earlier preparation without details may have hidden the
        // labels. Enabled then keeps only as many as there are kinds: with 4 allowances, ql11 to
        // ql14.
        for (int k = 0; k < 21; ++k) {
            sporuri[size_t(k)]->Visible = retineri[size_t(k)]->Visible = true;
            sporuri[size_t(k)]->Enabled = k + 1 <= a;
            retineri[size_t(k)]->Enabled = k + 1 <= r;
        }
        QRShape49->Enabled = true;
        QRShape49->Top = Unitate(h) - 0.5;
    } else {
        QRShape49->Enabled = false;
        // Empty and out of the band: they print nothing and take no room.
        for (TQRLabel* l : sporuri) {
            l->Caption.clear();
            l->Visible = false;
        }
        for (TQRLabel* l : retineri) {
            l->Caption.clear();
            l->Visible = false;
        }
    }
    QRBand4->Height = Unitate(h);
    for (TQRShape* s : {QRShape58, QRShape17, QRShape50})
        s->Height = Unitate(h);
    // A setting in the parameters table decides how the column is called; the title and the page
    // header must change together.
    const QString titlu = dm->tParametrii->FieldByName(QStringLiteral("diminuari")).AsBoolean() ? QStringLiteral("Diminuari")
                                                                                               : QStringLiteral("Penalizari");
    penalizari1->Caption = titlu;
    penalizari2->Caption = titlu;
    numefirma->Caption = DenumireFirmaCompleta();
}

void TqStatMai::QRBand4BeforePrint(bool&)
{
    TZQuery* q = extra_dm->qCalcul;
    // The person's id is the link between the two parts: it comes from the current row and selects
    // the figures in the other schema.
    const int idpers = q->FieldByName(QStringLiteral("idpers")).AsInteger();
    const RandPrimaParte p1 = CitestePrimaParte(SchemaPrimaParte, idpers);
    oreluc1->Caption = p1.Text("orelucrate");
    tarifar1->Caption = p1.Text("tarifar");
    diminuari->Caption = p1.Text("penalizari_suma");
    majorari->Caption = p1.Text("suma_majorare_15");
    oreplora1->Caption = p1.Text("oreplora");
    sumaplora1->Caption = p1.Text("sumaplora");
    orecumul1->Caption = p1.Text("orecumul");
    sumacumul1->Caption = p1.Text("sumacumul");
    salluc1->Caption = p1.Text("seflucrat");
    // Despite its name, salbaza1 shows the gross salary, as its heading "Sal.lucr./Sal.brut" says;
    // salluc1 above takes the left half of the same cell.
    salbaza1->Caption = p1.Text("salbrut");
    // The order must follow the enum Total from Tarifar to Seflucrat, because the position in this
    // list is the index in Totaluri: "penalizari_suma" is sixth counting from 0, as is Penalizari.
    // Salbrut2 is added apart, further down.
    const char* const adunate[] = {"tarifar", "salbrut", "oreplora", "sumaplora", "orecumul", "sumacumul",
                                   "penalizari_suma", "suma_majorare_15", "seflucrat"};
    for (int i = 0; i < 9; ++i)
        Totaluri[size_t(i)] += p1.Intreg(adunate[i]);
    // The first part's allowance amounts, by allowance id. The hours a day come from the current
    // row, while p1 supplies the other schema's figures.
    const QHash<int, int64_t> sporuriPrimaParte =
        SporuriPrimaParte(SchemaPrimaParte, idpers, p1, q->FieldByName(QStringLiteral("orepezi")).AsCurrency());

    // The second part's gross is the sum of three fields of the current row: 1500, 200 and 100
    // give 1800. The same number is printed and added to the total, so the summary agrees with the
    // lines above it.
    const int64_t brut2 = TextLaInt(q->FieldByName(QStringLiteral("activitatiproprii")).AsString()) +
                          TextLaInt(q->FieldByName(QStringLiteral("sumaplora")).AsString()) +
                          TextLaInt(q->FieldByName(QStringLiteral("sumacumul")).AsString());
    salbrut2->Caption = QString::number(brut2);
    Totaluri[Salbrut2] += brut2;

    QRShape11->Enabled = ArataDetalii;
    // Without details the captions were already emptied at the preparation, so nothing is left to
    // fill.
    if (!ArataDetalii)
        return;
    const RandLinii rand = RandLiniiStat(*q);
    const auto umple = [](const std::array<TQRLabel*, 21>& etichete, const std::vector<LinieDetaliu>& linii) {
        // All 21 labels are written for each person, with an empty text past the end of the list.
        // Otherwise someone with two lines would still show the third line of the person before.
        for (size_t k = 0; k < etichete.size(); ++k) {
            const bool are = k < linii.size();
            etichete[k]->Caption = are ? linii[k].Text : QString();
        }
    };
    umple(sporuri, SporuriMai(detalii_, rand, sporuriPrimaParte));
    // The deductions of the second part, as the plain sheet lists them.
    umple(retineri, detalii_.Retineri(rand));
}

void TqStatMai::QRBand7BeforePrint(bool&)
{
    // Each total is paired with its label by name, so the order here is free, unlike that of the
    // list in QRBand4BeforePrint.
    const std::pair<TQRLabel*, Total> scrise[] = {{Ttarifar1, Tarifar},     {Tsalbaza1, Salbrut},
                                                  {Toreplora1, Oreplora},   {Tsumaplora1, Sumaplora},
                                                  {Torecumul1, Orecumul},   {Tsumacumul1, Sumacumul},
                                                  {tdiminuari, Penalizari}, {tmajorari, Majorari},
                                                  {tsalluc1, Seflucrat},    {tsalbrut2, Salbrut2}};
    for (const auto& [l, t] : scrise)
        l->Caption = QString::number(Totaluri[t]);
    // The sums are cleared only after they have been written to the labels.
    ZeroTotaluri();
    FillSignatureBand(QRLabel75, QRLabel76, QRLabel77, certifica, 130, SursaCertificare::FisierTextStat,
                      TestCertificare::PesteDoi);
}
