/*
 * Lays out section B of annex 1.2 for one person in a title band, with no DataSet set and so no
 * walk through a table. The identity block and the code conversion use extra_dm->tAsiguratb, but
 * the section's lines get a null table and wait for values from outside. Before printing, the
 * caller must therefore both place the table on the right record and fill in the lines.
 */
#include "d112/quPagina5.h"

#include "d112/PaginiAnexa12.h"
#include "shell/uextra_dm.h"

// Null until a page is constructed, then the newest one.
TqPagina5* qPagina5 = nullptr;

using namespace d112;

TqPagina5::TqPagina5() : TQuickRep(nullptr, QStringLiteral("qPagina5"))
{
    qPagina5 = this;
    PaginaAnexa(this);
    TZTable* t = extra_dm->tAsiguratb;
    QRBand1 = new TQRBand(this, QStringLiteral("QRBand1"));
    QRBand1->BandType = rbTitle;
    TQRBand* b = QRBand1;
    // The block returns its lower edge, and the headings and line groups below continue from
    // there.
    double y = BlocIdentitate(b, t, 0, true);
    y = TitluGrupa(b, QStringLiteral("et_sectiunea"), QStringLiteral("SECTIUNEA B"), y + 1);
    y = TitluGrupa(b, QStringLiteral("et_b1"),
                   QStringLiteral("B.1. Contract- Contracte de munca sau/si somaj tehnic beneficiar de scutire"),
                   y + 0.5, 9);
    y = LiniiAnexa12(b, nullptr, y,
                     {{"1. Tip asigurat dpdv contract de munca", "b1_1", Convertit},
                      {"2. Pensionar", "b1_2", Convertit},
                      {"3. Tip contract de munca dpdv timp de lucru", "b1_3", Convertit},
                      {"4. Ore norma zilnica contract", "b1_4", LaMijloc},
                      {"5. Ore lucrate efectiv in luna", "b1_6"},
                      {"6. Ore suspendate in luna", "b1_7"},
                      {"7. Din care somaj tehnic in luna beneficiare de scutire", "b1_8"},
                      {"8. Total zile lucrate", "b1_15"},
                      {"9. Zile somaj tehnic beneficiare de scutire", "b1_9"},
                      {"10. Baza de calcul la contributie indiciduala  SOMAJ", "b1_10"},
                      {"11. Baza de calcul pentru plata fondului de garantare", "b1_5"}});
    y = TitluGrupa(b, QStringLiteral("et_b11"), QStringLiteral("B.1.1. Scutiri de plata"), y + 1.5, 9);
    // The last digit separates the working conditions: b11_41, b11_42 and b11_43 are the
    // employer's amounts for normal, deosebite and speciale, and b11_71 to b11_73 repeat that
    // order for the insured person. The printed numbers run on from 4 to 6 and from 9 to 11, so
    // they differ from the names.
    y = LiniiAnexa12(
        b, nullptr, y,
        {{"1. Motiv scutire", "b11_1"},
         {"2. ANGAJATOR Suma pentru care se beneficiaza de scutire SOMAJ", "b11_2"},
         {"3. Angajator suma pentru care se beneficiaza de scutire - SANATATE", "b11_3"},
         {"4. ANGAJATOR Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE SI ASIG PT. ACC.MUNCA in cond. "
          "normale",
          "b11_41"},
         {"5. ANGAJATOR Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE SI ASIG PT. ACC.MUNCA in cond. "
          "deosebite",
          "b11_42"},
         {"6. ANGAJATOR Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE SI ASIG PT. ACC.MUNCA in cond. "
          "speciale",
          "b11_43"},
         {"7. ASIGURAT Suma pentru care se beneficaza de scutire SOMAJ", "b11_5"},
         {"8. ASIGURAT Suma pentru care se beneficaza de scutire -SANATATE", "b11_6"},
         {"9. ASIGURAT Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE in conditii normale", "b11_71"},
         {"10. ASIGURAT Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE in conditii deosebite", "b11_72"},
         {"11. ASIGURAT Suma pentru care se beneficiaza de scutire- ASIGURARI SOCIALE in conditii speciale",
          "b11_73"}});
    y = TitluGrupa(b, QStringLiteral("et_b2"), QStringLiteral("B.2. C.N.P.A.S."), y + 1.5, 9);
    y = LiniiAnexa12(b, nullptr, y,
                     {{"1. Indicativ conditii speciale", "b2_1"},
                      {"2. Zile lucrate in conditii normale", "b2_2"},
                      {"3. Zile lucrate in conditii deosebite", "b2_3"},
                      {"4. Zile lucrate in conditii speciale", "b2_4"}});
    // Set after the last group, so the band covers the identity block and the three groups of
    // lines, with a margin of 1.
    QRBand1->Height = y + 1;
    // The codes are read from the row over the raw values the caller put in.
    QRBand1->BeforePrint = [this, t](TQRBand&, bool&) { ConvertesteCoduri(this, *t); };
}
