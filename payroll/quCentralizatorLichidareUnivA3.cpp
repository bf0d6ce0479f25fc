/*
 * Lays out a landscape summary with one block per row of extra_dm->qCentralizator and totals at
 * the end. The constructor places every control once, and the two BeforePrint handlers later fill
 * in what depends on the current company and parameters. The same column list is run through two
 * grids: one gives the headings of the title band together with the values and totals, the other
 * just the headings of the following pages. A column changed in that list therefore changes in all
 * of these places.
 */
#include "payroll/quCentralizatorLichidareUnivA3.h"

#include "payroll/GrilaRaport.h"
#include "shell/BandaSemnaturi.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payroll;

TqrCentralizatorLichidareUnivA3* qrCentralizatorLichidareUnivA3 = nullptr;

namespace {

// Positions and band heights are computed from these four. The section block and the nine pay
// columns together take 76 + 9 * 20 = 256 in width, so a wider or additional column has to fit the
// band as well.
const double kCALinie = 3.2;
const double kCASus = 0.8;
const double kCASectie = 76;
const double kCAColoana = 20;

}  // namespace

TqrCentralizatorLichidareUnivA3::TqrCentralizatorLichidareUnivA3(TComponent* owner)
    : TQuickRep(owner, QStringLiteral("qrCentralizatorLichidareUnivA3"))
{
    qrCentralizatorLichidareUnivA3 = this;
    DataSet = extra_dm->qCentralizator;
    Orientation = poLandscape;
    LeftMargin = RightMargin = 8;
    // The title band carries column headings of its own, so the page header would print them twice
    // on the first page.
    Options.FirstPageHeader = false;
    ConstructorRaport c(this, kCALinie);
    QRBand1 = c.Banda(rbTitle, "QRBand1", 16 + 6 * kCALinie + 1);
    QRBand4 = c.Banda(rbPageHeader, "QRBand4", 2 + 6 * kCALinie + 1);
    QRBand2 = c.Banda(rbDetail, "QRBand2", 6 * kCALinie + 1.5);
    // Eleven lines of totals and counters take 35.2 and the signatures start at 36.2, which leaves
    // them 21 of the band's 57.2.
    QRBand3 = c.Banda(rbSummary, "QRBand3", 11 * kCALinie + 22);
    QRBand5 = c.Banda(rbPageFooter, "QRBand5", 5);
    QRBand2->Frame.DrawBottom = true;

    numefirma = c.Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 0, 0, 140, taLeftJustify, LiteraRaport(9, true));
    c.Eticheta(QRBand1, QStringLiteral("QRLabel1"), QStringLiteral("Centralizator state lichidare"), 0, 4, BandWidth(),
               taCenter, LiteraRaport(12, true));
    QRLabel2 = c.Eticheta(QRBand1, QStringLiteral("QRLabel2"), QString(), 0, 9, BandWidth(), taCenter, LiteraRaport(9, true));

    // Run once for each grid. The flag changes headings alone, never an expression, so the
    // headings of later pages stay in step with the values, which come from the first grid.
    auto coloane = [&](GrilaRaport& g, bool antetPagina) {
        g.IncepeLa(kCASectie);
        g.Adauga(kCAColoana, {"Sal. incadrare", "Suma acord", "Suma reg+pauza", "Suma regie",
                              antetPagina ? "Spor cd. sal.baza" : "Spor sal.baza", "Sal.baza lucrat"},
                 {"tarifar", "suma_min_acord", "suma_min_pauza+suma_min_regie", "seflucrat", "sporuri1", "seflucrat+sporuri1"});
        g.Adauga(kCAColoana, {"Suma noapte", "Suma suplim.", "Ore/suma S/D", "Total alte sporuri", "Bonus", "Somaj tehnic"},
                 {"sumanoapte", "sumaoresuplim", "sumaoresd", "sporuri2", "bonus", "suma_st"});
        // The amount for a sick child is part of suma_cma but has a line of its own, so it is
        // taken out here: 500 with 120 of it for the child prints as 380 and 120.
        g.Adauga(kCAColoana, {"Suma CMU", "Suma CMA", "Suma CML", "Ingr. copil bolnav", "Acc.munca unit.", "Acc.munca FAM"},
                 {"suma_cmu", "suma_cma-suma_ingrijire_copil", "suma_cml", "suma_ingrijire_copil", "suma_cmru", "suma_cmr"});
        g.Adauga(kCAColoana, {"Suma CO", "Diferenta CO", "Prima", "Diferente", "Tichete cadou", "Suma ZLP"},
                 {"sumaco", "surplus_co", "primabruta", "diferente", "tichete_cadou", "suma_zlp"});
        g.Adauga(kCAColoana, {"Alte drepturi", "Penalizari", "Dif. salariu minim", "Venit brut", "Total dr. brute", "Ajutor somaj"},
                 {"drepturibrute+sumaacord", "penalizari_suma", "suma_tichete_compensate", "salbrut", "salbrut+suma_st", "somaj"});
        g.Adauga(kCAColoana, {"CAS", "CASS", "Valoare tichete", "Venit net", "Pensie ocup.", "Ded.personala"},
                 {"cas", "cass", "valoare_tichete", "venitnet", "pensieocupationala", "deducere"});
        g.Adauga(kCAColoana, {"Ven.baza", "Somaj tehnic", "Impozit", "Sal. net", "Avans", "Avans CO"},
                 {"venitdebaza", "suma_st", "impozit", "salnet", "avans", "avansco"});
        // The debit headings are named differently in the two grids, debit3 and debit2 against
        // debit1 and debit4, so the four names stay distinct. The previous month's debit prints
        // with its sign turned, 50 as -50, and its total likewise. This column spells out its
        // totals, which the other columns do not.
        g.Adauga(kCAColoana,
                 {"Prime acordate", "Drepturi nete", "Pensi ocup.retinuta", "Retineri",
                  antetPagina ? "debit1:=Debit luna prec." : "debit3:=Debit luna prec.",
                  antetPagina ? "debit4:=Debit urm. luna " : "debit2:=Debit urm. luna "},
                 {"primaneta+stimulente_nete+primavacantaacordata+salariul13net", "drnete", "pensieocupationala", "retineri",
                  "sdebit1:=-1*debit_anterior", "sdebit2:=debit_urmator"},
                 {"SUM(primaneta)+SUM(stimulente_nete)+SUM(primavacantaacordata)+SUM(salariul13net)", "SUM(drnete)",
                  "SUM(pensieocupationala)", "SUM(retineri)", "ssdebit1:=-1*SUM(debit_anterior)",
                  "ssdebit2:=SUM(debit_urmator)"});
        g.Adauga(kCAColoana, {"CARD", "Rest plata"}, {"cardlichidare", "restplata"});
    };
    GrilaRaport titlu(c, kCASus), pagina(c, kCASus);
    coloane(titlu, false);
    coloane(pagina, true);
    // The last three rows head the value rows of valSectie below, entry by entry: 6, 9 and 8 of
    // them. An entry added to one list needs its partner in the other, or the values slide away
    // from their headings.
    const QStringList capSectie[] = {
        {"Crt.", "Denumire sectie"},
        {"functia"},
        {"Marca", "NOR", "LUC", "Min.acord", "Min.regie", "Min.pauza"},
        {"[REG]", "[ CO]", "[CMU]", "[CMA]", "[CMR]", "[NEM]", "[INV]", "[ZLP]", "[NEL]"},
        {"[CFS]", "[NPT]", "[DEL]", "[SUP]", "[SUP]", "[OSD]", "[ST]", "[CC]"}};
    titlu.AntetCuCutie(QRBand1, 13, 6, kCASectie, capSectie);
    pagina.AntetCuCutie(QRBand4, 1, 6, kCASectie, capSectie);

    // The line: its number, the name with the hours at its right, the
    // counters.
    auto* nr = new TQRSysData(QRBand2, QStringLiteral("nrcrt"));
    nr->Data = qrsDetailNo;
    nr->Left = 0.5;
    nr->Top = kCASus;
    nr->Font = LiteraRaport(6);
    c.Expresie(QRBand2, QStringLiteral("nume"), 6, kCASus, 50, taLeftJustify, LiteraRaport(6, true));
    // The hours share the first line with the name: they start where its 50 wide field ends, at
    // 56, and stop at 75, one short of the block's edge.
    c.Expresie(QRBand2, QStringLiteral("orelucrate"), 56, kCASus, kCASectie - 57);
    const QStringList valSectie[] = {
        {"marca", "orenormale", "orelucrate", "min_acord", "min_regie", "min_pauza"},
        {"orelucrate_regie", "zileco", "zilecmu+zilecmriscu", "zilecmbfunass", "zilecmfambp", "orenemotivate",
         "oreinvoire", "zlp", "zilenel"},
        {"zilecfs", "orenoapte", "ziledelegatie", "oresup1", "oresup2", "oresd", "zile_st", "zile_crestere_copil"}};
    for (int l = 0; l < 3; ++l) {
        // Each row divides the block evenly among its own entries, so nine entries get about 8.4
        // each and eight get 9.5.
        const double pas = kCASectie / valSectie[l].size();
        for (int i = 0; i < valSectie[l].size(); ++i)
            c.Expresie(QRBand2, valSectie[l][i], i * pas + 0.5, kCASus + (l + 2) * kCALinie, pas - 0.5);
    }
    // The second grid is not asked for values, since that would print each of them twice.
    titlu.Valori(QRBand2, 0);

    // The totals and the counters.
    c.Eticheta(QRBand3, QStringLiteral("QRLabel49"), QStringLiteral("TOTAL"), 1, kCASus, 30, taLeftJustify,
               LiteraRaport(7, true));
    const std::pair<const char*, const char*> totSectie[] = {{"Total ore lucrate", "SUM(orelucrate)"},
                                                            {"Minute acord", "SUM(min_acord)"},
                                                            {"Minute regie", "SUM(min_regie)"},
                                                            {"Minute pauza", "SUM(min_pauza)"}};
    for (int i = 0; i < 4; ++i) {
        c.Eticheta(QRBand3, c.Nume("tt"), QString::fromLatin1(totSectie[i].first), 1, kCASus + (i + 1) * kCALinie, 30,
                   taLeftJustify, LiteraRaport(6, true));
        c.Expresie(QRBand3, QString::fromLatin1(totSectie[i].second), 30, kCASus + (i + 1) * kCALinie, 25,
                   taRightJustify, LiteraRaport(6, true));
    }
    titlu.Totaluri(QRBand3, 0);
    const std::pair<const char*, const char*> contoare[] = {
        {"CO :", "SUM(zileco)"},   {"CMU:", "SUM(zilecmu+zilecmriscu)"}, {"CMA:", "SUM(zilecmbfunass)"},
        {"CC:", "SUM(zile_crestere_copil)"}, {"CFS:", "SUM(zilecfs)"}, {"ZLP:", "SUM(zlp)"},
        {"SUP1:", "SUM(oresup1)"}, {"SUP2:", "SUM(oresup2)"},           {"OSD:", "SUM(oresd)"},
        {"ST :", "SUM(zile_st)"},  {"Numar salariati:", "SUM(idpers)"}};
    for (int i = 0; i < 11; ++i) {
        // The counters run downwards in columns of four, below the first seven lines. Integer
        // division picks the column: entry 5 (ZLP) gets x = 40 and y = 22.4 + 3.2 = 25.6.
        const double x = (i / 4) * 40, y = 7 * kCALinie + (i % 4) * kCALinie;
        c.Eticheta(QRBand3, c.Nume("ct"), QString::fromLatin1(contoare[i].first), x, y, 22, taLeftJustify,
                   LiteraRaport(6, true));
        c.Expresie(QRBand3, QString::fromLatin1(contoare[i].second), x + 22, y, 15, taRightJustify, LiteraRaport(6, true));
    }
    // This has to follow Valori and Totaluri, because the list also takes in the debit values and
    // totals they create.
    Debite += NumiteDebite({&titlu, &pagina});
    const SemnaturiRaport semnaturi = AdaugaSemnaturi(c, QRBand3, 11 * kCALinie + 1, BandWidth());
    // The signature controls are kept in members because their texts are filled in just before the
    // band prints.
    certifica = semnaturi.certifica;
    QRLabel75 = semnaturi.QRLabel75;
    QRLabel76 = semnaturi.QRLabel76;
    QRLabel77 = semnaturi.QRLabel77;
    Datal = semnaturi.Datal;
    auto* nrPagina = new TQRSysData(QRBand5, QStringLiteral("pagina"));
    nrPagina->Text = QStringLiteral("Pagina ");
    nrPagina->Left = BandWidth() / 2 - 10;
    nrPagina->Font = LiteraRaport(7, false, true);

    BeforePrint = [this](TQuickRep&, bool& p) { QuickRepBeforePrint(p); };
    QRBand3->BeforePrint = [this](TQRBand&, bool& p) { QRBand3BeforePrint(p); };
}

TqrCentralizatorLichidareUnivA3::~TqrCentralizatorLichidareUnivA3()
{
    // A newer report may have taken over the global pointer; it is cleared only while it still
    // points to this one.
    if (qrCentralizatorLichidareUnivA3 == this)
        qrCentralizatorLichidareUnivA3 = nullptr;
}

void TqrCentralizatorLichidareUnivA3::QuickRepBeforePrint(bool&)
{
    // The parameter is read at each preparation, so a change of it takes effect without building
    // the report again. The debit controls are switched on or off together, which keeps headings,
    // values and totals consistent.
    const bool debite = dm->tParametrii->FieldByName(QStringLiteral("restplata_pozitiv")).AsBoolean();
    for (TQRCustomLabel* d : Debite)
        d->Enabled = debite;
    numefirma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
}

void TqrCentralizatorLichidareUnivA3::QRBand3BeforePrint(bool&)
{
    FillSignatureBand(QRLabel75, QRLabel76, QRLabel77, certifica, 130, SursaCertificare::FisierTextStat,
                      TestCertificare::NeGol);
}
