/*
 * Prints the piece-work pay sheet on landscape pages: a title, one detail band for each row of
 * extra_dm's qCalcul, and a summary with totals and signatures. The constructor describes the nine
 * pay columns once and applies them to two grids, since the title and the later pages' header have
 * slightly different headings; the title's grid also supplies the values and the totals. Before
 * printing, QuickRepBeforePrint reads the catalogues, sizes the detail band and shows or hides the
 * debit items. For each row QRBand4BeforePrint then fills the allowance and deduction lines, and
 * QRBand7BeforePrint completes the signatures at the end.
 */
#include "payroll/quStatLichidareUnivA3.h"

#include "payroll/GrilaRaport.h"
#include "payroll/quFluturasLichidateUniv.h"
#include "platform/db/ZQuery.h"
#include "shell/BandaSemnaturi.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payroll;

TqrStatLichidareUnivA3* qrStatLichidareUnivA3 = nullptr;

namespace {

const double kUALinie = 3.2;
const double kUASus = 0.8;
// In millimetres: the person's 76 and nine columns of 22.4 add up to 277.6.
const double kUAPersoana = 76;
const double kUAColoana = 22.4;
const double kUACap = 22;  // the heading box's top in the title band

// Rounds to the nearest whole amount before dropping the decimals, so 99.6 counts as 100.
qint64 lei(const TDataSet& r, const char* c) { return r.FieldByName(QString::fromLatin1(c)).AsCurrency().Round(0).WholePart(); }

}  // namespace

TqrStatLichidareUnivA3::TqrStatLichidareUnivA3(TComponent* owner)
    : TQuickRep(owner, QStringLiteral("qrStatLichidareUnivA3"))
{
    qrStatLichidareUnivA3 = this;
    DataSet = extra_dm->qCalcul;
    Orientation = poLandscape;
    LeftMargin = RightMargin = 8;
    // Without this the first page would carry the headings twice, as the title band has its own
    // heading box.
    Options.FirstPageHeader = false;
    ConstructorRaport c(this, kUALinie);
    // Both heading bands leave room for a box of 6 lines plus 1 mm: 22 + 19.2 + 1 = 42.2 here and
    // 5 + 19.2 + 1 = 25.2 in the page header.
    QRBand1 = c.Banda(rbTitle, "QRBand1", kUACap + 6 * kUALinie + 1);
    QRBand2 = c.Banda(rbPageHeader, "QRBand2", 5 + 6 * kUALinie + 1);
    // Enough for one line of allowances and deductions; QuickRepBeforePrint makes it taller when
    // the catalogues need more.
    QRBand4 = c.Banda(rbDetail, "QRBand4", Unitate(128));
    // Seven lines for the totals, then 22 mm, of which the signatures get all but the first.
    QRBand7 = c.Banda(rbSummary, "QRBand7", 7 * kUALinie + 22);
    QRBand3 = c.Banda(rbPageFooter, "QRBand3", 5);

    t1 = c.Eticheta(QRBand1, QStringLiteral("t1"), QString(), BandWidth() - 120, 0, 120, taRightJustify, LiteraRaport(7, true, true));
    t2 = c.Eticheta(QRBand1, QStringLiteral("t2"), QString(), BandWidth() - 120, 3, 120, taRightJustify, LiteraRaport(7, true, true));
    t3 = c.Eticheta(QRBand1, QStringLiteral("t3"), QString(), BandWidth() - 120, 6, 120, taRightJustify, LiteraRaport(7, true, true));
    numefirma = c.Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 0, 0, 140, taLeftJustify, LiteraRaport(9, true));
    c.Eticheta(QRBand1, QStringLiteral("QRLabel1"), QStringLiteral("Stat plata lichidare"), 0, 8, BandWidth(), taCenter,
               LiteraRaport(12, true));
    QRLabel2 = c.Eticheta(QRBand1, QStringLiteral("QRLabel2"), QString(), 0, 13, BandWidth(), taCenter, LiteraRaport(9, true));
    // The section's name comes from a table other than the report's DataSet, so that table is
    // added for the expression below to find tSectii.denumire.
    AddDataSet(dm->tSectii);
    auto sectia = [&](TQRBand* b, double y) {
        auto* e = c.Expresie(b, QStringLiteral("'Sectia: ' + tSectii.denumire"), 0, y, 120, taLeftJustify,
                             LiteraRaport(8, false, true));
        e->Height = 4;
    };
    // Placed in both bands, because the page header is not printed on the first page and the title
    // is printed nowhere else.
    sectia(QRBand1, 17);
    sectia(QRBand2, 0);

    // The pay columns; the title and the page header differ in two
    // headings, so each has a grid of its own over the same values.
    auto coloane = [&](GrilaRaport& g, bool antetPagina) {
        // The pay columns begin right after the person's part; each Adauga that follows adds one
        // of 22.4 to the right.
        g.IncepeLa(kUAPersoana);
        // Headings and expressions are paired by position, so both lists of a column must keep the
        // same order. Six entries fill the six lines of the heading box.
        g.Adauga(kUAColoana, {"Sal. incadrare", "Suma acord", "Suma reg+pauza", "Suma regie",
                              antetPagina ? "Spor cd. sal.baza" : "Spor sal.baza", "Sal.baza lucrat"},
                 {"tarifar", "suma_min_acord", "suma_min_pauza+suma_min_regie", "seflucrat", "sporuri1", "seflucrat+sporuri1"});
        g.Adauga(kUAColoana, {"Minute normate", "Suma noapte", "Suma suplim.", "Ore/suma S/D", "Total alte sporuri", "Bonus"},
                 {"sumagarda1", "sumanoapte", "sumaoresuplim", "sumaoresd", "sporuri2", "bonus"});
        g.Adauga(kUAColoana, {"Suma CMU", "Suma CMA", "Suma CML", "Ingr. copil bolnav", "Acc.munca unit.", "Acc.munca FAM"},
                 {"suma_cmu", "suma_cma-suma_ingrijire_copil", "suma_cml", "suma_ingrijire_copil", "suma_cmru", "suma_cmr"});
        g.Adauga(kUAColoana, {"Suma CO", "Diferenta CO", "Prima", "Diferente", "Tichete cadou", "Suma ZLP"},
                 {"sumaco", "surplus_co", "primabruta", "diferente", "tichete_cadou", "suma_zlp"});
        g.Adauga(kUAColoana, {"Somaj tehnic", "Alte drepturi", "Penalizari", "Dif. salariu minim", "Salariu brut", "Total dr. brute"},
                 {"suma_st", "drepturibrute+sumaacord", "penalizari_suma", "suma_tichete_compensate", "salbrut", "salbrut+suma_st"});
        g.Adauga(kUAColoana, {"Ajutor somaj", "CAS", "CASS", "Valoare tichete", "Venit net", "Pensie ocup."},
                 {"somaj", "cas", "cass", "valoare_tichete", "venitnet", "pensieocupationala"});
        g.Adauga(kUAColoana, {"Ded.personala", "Ven.baza", "Somaj tehnic", "Impozit", "Sal. net", "Avans"},
                 {"deducere", "venitdebaza", "suma_st", "impozit", "salnet", "avans"});
        // The totals are written out in this column, with a sum for each term. The part before
        // ":=" names an item, and the heading names differ between the two grids, so that debit1
        // and debit4 in the page header don't clash with debit2 and debit3 in the title. The
        // previous debit is shown with its sign turned: 50 prints as -50.
        g.Adauga(kUAColoana,
                 {"Avans CO", "Prime acordate", "Drepturi nete", "Pensi ocup.retinuta",
                  antetPagina ? "debit1:=Debit luna prec." : "debit2:=Debit luna prec.",
                  antetPagina ? "debit4:=Debit urm. luna " : "debit3:=Debit urm. luna "},
                 {"avansco", "primaneta+stimulente_nete+primavacantaacordata+salariul13net", "drnete", "pensieocupationala",
                  "sdebit1:=-1*debit_anterior", "sdebit2:=debit_urmator"},
                 {"SUM(avansco)", "SUM(primaneta)+SUM(stimulente_nete)+SUM(primavacantaacordata)+SUM(salariul13net)",
                  "SUM(drnete)", "SUM(pensieocupationala)", "ssdebit1:=-1*SUM(debit_anterior)", "ssdebit2:=SUM(debit_urmator)"});
        g.Adauga(kUAColoana, antetPagina ? QStringList{"Retineri", "Rest plata", "CARD", "Semnatura"}
                                         : QStringList{"Retineri", "CARD", "Rest plata", "Semnatura"},
                 {"retineri", "cardlichidare", "restplata", ""});
    };
    // Both grids hold the same columns, but pagina draws headings alone; values and totals are
    // laid out by titlu, so they appear once.
    GrilaRaport titlu(c, kUASus), pagina(c, kUASus);
    coloane(titlu, false);
    coloane(pagina, true);
    const QStringList capPersoana[] = {
        {"Crt.", "Nume si prenume"},
        {"functia"},
        {"Marca", "NOR", "LUC", "Min.acord", "Min.regie", "Min.pauza"},
        {"[REG]", "[ CO]", "[CMU]", "[CMA]", "[CMR]", "[NEM]", "[INV]", "[ZLP]", "[NEL]"},
        {"[CFS]", "[NPT]", "[DEL]", "[SUP]", "[SUP]", "[OSD]", "[ST]", "[CC]", "Pers.int"}};
    // The same person headings go into both boxes, 22 mm down in the title and 5 mm down in the
    // page header, below the section's name.
    titlu.AntetCuCutie(QRBand1, kUACap, 6, kUAPersoana, capPersoana);
    pagina.AntetCuCutie(QRBand2, 5, 6, kUAPersoana, capPersoana);

    // The person's figures.
    const QStringList valPersoana[] = {
        {"@nr", "nume+' '+prenume"},
        {"functia"},
        {"marca", "orenormale", "orelucrate", "min_acord", "min_regie", "min_pauza"},
        {"orelucrate_regie", "zileco", "zilecmu+zilecmriscu", "zilecmbfunass", "zilecmfambp", "orenemotivate",
         "oreinvoire", "zlp", "zilenel"},
        {"zilecfs", "orenoapte", "ziledelegatie", "oresup1", "oresup2", "oresd", "zile_st", "zile_crestere_copil",
         "valoarecuponpensie"}};
    for (int l = 0; l < 5; ++l) {
        // Each row divides the 76 mm by its own number of values: 6 give 12.7 each, 9 give 8.4.
        const double pas = kUAPersoana / valPersoana[l].size();
        for (int i = 0; i < valPersoana[l].size(); ++i) {
            const double y = kUASus + l * kUALinie;
            // "@nr" marks the row number, which the report counts itself; anything else in the
            // list is an expression.
            if (valPersoana[l][i] == QLatin1String("@nr")) {
                auto* nr = new TQRSysData(QRBand4, QStringLiteral("nrcrt"));
                nr->Data = qrsDetailNo;
                nr->Left = 0.5;
                nr->Top = y;
                nr->Font = LiteraRaport(6);
            } else if (l < 2) {
                // Name and job run across the whole part instead of a narrow column; the name
                // starts at 6 to clear the row number.
                c.Expresie(QRBand4, valPersoana[l][i], l == 0 ? 6 : 0.5, y, kUAPersoana - 7, taLeftJustify,
                           LiteraRaport(6, l == 0, l == 1));
            } else {
                c.Expresie(QRBand4, valPersoana[l][i], i * pas + 0.5, y, pas - 0.5, taRightJustify);
            }
        }
    }
    titlu.Valori(QRBand4, 0);

    QRShape11 = new TQRShape(QRBand4, QStringLiteral("QRShape11"));
    QRShape11->Shape = qrsHorLine;
    // The rule lies at 6 * 3.2 + 1 = 20.2, between the six lines of pay and the grids, which start
    // at 21.2.
    QRShape11->Top = 6 * kUALinie + 1;
    QRShape11->Height = 0.5;
    QRShape11->Width = BandWidth();
    const double jumatate = BandWidth() / 2;
    const double susLinii = 6 * kUALinie + 2;
    // Four allowance columns share the left half of the band and three deduction columns the
    // right. The row height of 12 and these column counts are repeated in the height formula of
    // QuickRepBeforePrint, so the two places must change together.
    Sporuri = std::make_unique<GrilaLinii>(QRBand4, QStringLiteral("ql"), 11, 16, QStringLiteral("qls"), 0, susLinii,
                                           jumatate / 4 - 1, Unitate(12), 6, 4);
    Retineri = std::make_unique<GrilaLinii>(QRBand4, QStringLiteral("ql"), 51, 15, QStringLiteral("qlr"), jumatate,
                                            susLinii, jumatate / 3 - 1, Unitate(12), 6, 3);
    // Rules for the left edge, the middle and the right edge. They are kept as members because
    // their height follows the band's.
    auto verticala = [&](const char* nume, double x) {
        auto* s = new TQRShape(QRBand4, QString::fromLatin1(nume));
        s->Shape = qrsVertLine;
        s->Left = x - 0.25;
        s->Width = 0.5;
        s->Height = Unitate(128);
        return s;
    };
    QRShape50 = verticala("QRShape50", 0);
    QRShape17 = verticala("QRShape17", jumatate);
    QRShape58 = verticala("QRShape58", BandWidth());
    // The closing rule of a row gets no position here; its place depends on the final height and
    // is set before printing.
    QRShape49 = new TQRShape(QRBand4, QStringLiteral("QRShape49"));
    QRShape49->Shape = qrsHorLine;
    QRShape49->Height = 0.5;
    QRShape49->Width = BandWidth();

    // The totals.
    QRLabel49 = c.Eticheta(QRBand7, QStringLiteral("QRLabel49"), QStringLiteral("TOTAL"), 1, kUASus, kUAPersoana - 2,
                           taLeftJustify, LiteraRaport(7, true));
    const std::pair<const char*, const char*> totPersoana[] = {{"Total ore lucrate", "SUM(orelucrate)"},
                                                              {"Min.acord", "SUM(min_acord)"},
                                                              {"Min.regie", "SUM(min_regie)"},
                                                              {"Miute pauza", "SUM(min_pauza)"}};
    for (int i = 0; i < 4; ++i) {
        c.Eticheta(QRBand7, c.Nume("tt"), QString::fromLatin1(totPersoana[i].first), 1, kUASus + (i + 1) * kUALinie, 30,
                   taLeftJustify, LiteraRaport(6, true));
        c.Expresie(QRBand7, QString::fromLatin1(totPersoana[i].second), 30, kUASus + (i + 1) * kUALinie, 25,
                   taRightJustify, LiteraRaport(6, true));
    }
    // Uses the same grid as the values, so each total stands under its own column.
    titlu.Totaluri(QRBand7, 0);
    // Gathers the debit items of both grids, after headings, values and totals have been laid out,
    // so that one setting can switch them all together.
    Debite += NumiteDebite({&titlu, &pagina});
    // Starts at 7 * 3.2 + 1 = 23.4, clear of the totals. The labels returned are kept because
    // QRBand7BeforePrint still has to fill them.
    const SemnaturiRaport semnaturi = AdaugaSemnaturi(c, QRBand7, 7 * kUALinie + 1, BandWidth());
    certifica = semnaturi.certifica;
    QRLabel75 = semnaturi.QRLabel75;
    QRLabel76 = semnaturi.QRLabel76;
    QRLabel77 = semnaturi.QRLabel77;
    Datal = semnaturi.Datal;
    auto* nrPagina = new TQRSysData(QRBand3, QStringLiteral("pagina"));
    nrPagina->Text = QStringLiteral("Pagina: ");
    nrPagina->Left = BandWidth() / 2 - 10;
    nrPagina->Font = LiteraRaport(7, false, true);

    BeforePrint = [this](TQuickRep&, bool& p) { QuickRepBeforePrint(p); };
    QRBand4->BeforePrint = [this](TQRBand&, bool& p) { QRBand4BeforePrint(p); };
    QRBand7->BeforePrint = [this](TQRBand&, bool& p) { QRBand7BeforePrint(p); };
}

TqrStatLichidareUnivA3::~TqrStatLichidareUnivA3()
{
    // Leaves the global alone if a later instance has replaced this one.
    if (qrStatLichidareUnivA3 == this)
        qrStatLichidareUnivA3 = nullptr;
}

void TqrStatLichidareUnivA3::QuickRepBeforePrint(bool&)
{
    // The catalogues are read before anything else because the label counts and the band's height
    // come from them.
    detalii_.CitesteCataloage();
    NumarSporuri = detalii_.NumarSporuri();
    NumarRetineri = detalii_.NumarRetineri();
    // A label past the catalogue would make the band taller than its rows.
    Sporuri->ArataPrimele(NumarSporuri);
    Retineri->ArataPrimele(NumarRetineri);
    // Four allowances and three deductions a line, 12 apart; an empty
    // catalogue counts as one line.
    const int hA = ((NumarSporuri - 1) / 4) * 12 + 128, hR = ((NumarRetineri - 1) / 3) * 12 + 128;
    // Both grids share the band, so the taller one decides; 164 units make 43.4 mm.
    const double h = Unitate(std::max(hA, hR));
    QRBand4->Height = h;
    for (TQRShape* s : {QRShape58, QRShape17, QRShape50})
        s->Height = h;
    QRShape49->Enabled = true;
    // Raised by its own thickness, so that the rule ends exactly at the band's bottom edge.
    QRShape49->Top = h - 0.5;
    const bool debite = dm->tParametrii->FieldByName(QStringLiteral("restplata_pozitiv")).AsBoolean();
    // Assigned both ways rather than only hidden, so a changed setting takes effect if the same
    // report is printed again.
    for (TQRCustomLabel* d : Debite)
        d->Enabled = debite;
    numefirma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
}

void TqrStatLichidareUnivA3::QRBand4BeforePrint(bool&)
{
    QRShape11->Enabled = true;
    const TDataSet& r = *DataSet;
    if (r.FieldByName(QStringLiteral("idpers")).AsInteger() < 1) {
        // A row of no person has no lines: the previous person's must not
        // print again under it.
        Sporuri->Goleste();
        Retineri->Goleste();
        return;
    }
    // The hours with the paid leave of absence.
    const RandLinii rand = RandLiniiAcord(r, lei(r, "orelucrate") + lei(r, "ore_invoire_retribuite"));
    // Uses the payslip's formatter, so an allowance is worded the same on both papers.
    Sporuri->Umple(detalii_.Sporuri(rand, TextSporIntreg));
    Retineri->Umple(detalii_.Retineri(rand));
}

void TqrStatLichidareUnivA3::QRBand7BeforePrint(bool&)
{
    // Runs when the summary band is about to print, after the rows, and writes into the labels
    // that AdaugaSemnaturi made.
    FillSignatureBand(QRLabel75, QRLabel76, QRLabel77, certifica, 130, SursaCertificare::TextParametri,
                      TestCertificare::NeGol);
}
