/*
 * Prints section A of annex 1.2 from extra_dm->tAsigurata, with a detail band for each record
 * between a title and a footer band. The lines are tied to table fields, and codes are converted
 * again before each person is printed.
 */
#include "d112/quPagina4.h"

#include "d112/PaginiAnexa12.h"
#include "shell/uextra_dm.h"

TqPagina4* qPagina4 = nullptr;

using namespace d112;

TqPagina4::TqPagina4() : TQuickRep(nullptr, QStringLiteral("qPagina4"))
{
    qPagina4 = this;
    PaginaAnexa(this);
    TZTable* t = extra_dm->tAsigurata;
    DataSet = t;
    QRBand1 = TitluAnexa12(this);
    QRBand2 = new TQRBand(this, QStringLiteral("QRBand2"));
    QRBand2->BandType = rbDetail;
    double y = BlocIdentitate(QRBand2, t, 0, false);
    y = TitluGrupa(QRBand2, QStringLiteral("et_sectiunea"), QStringLiteral("Sectiunea A"), y + 2);
    y = LiniiAnexa12(QRBand2, t, y,
                     {{"1. Tip asigurat dpdv contract de munca", "a_1", Convertit},
                      {"2. Pensionar", "a_2", Convertit},
                      {"3. Tip contract de munca dpdv timp de lucru", "a_3", Convertit},
                      {"4. Ore norma zilnica contract", "a_4", LaMijloc},
                      {"5. Ore lucrate efectiv in luna", "a_6"},
                      {"6. Ore suspendate in luna", "a_7"},
                      {"7. Total zile lucrate", "a_8"},
                      {"8. Venit brut realizat", "a_20"},
                      {"9. Baza Contributie Individuala SOMAJ", "a_9"},
                      {"10. Contributie individuala SOMAJ", "a_10"},
                      {"11. Baza Contribuie individuala SANATATE", "a_11"},
                      {"12. Contributie individuala SANATATE", "a_12"},
                      {"13. Baza Contributie Individuala ASOGURARI SOCIALE plafonata", "a_13"},
                      {"14. Contributie Individuala ASOGURARI SOCIALE", "a_14"},
                      {"15. Baza de calcul pentru plata fondului de garantare", "a_5"}});
    // Tall enough that a person takes a page of its own.
    QRBand2->Height = qMax(y + 2, 140.0);
    // The conversion belongs in this handler because the table moves to another person between
    // bands. The table pointer is captured by value, so the table must outlive the page.
    QRBand2->BeforePrint = [this, t](TQRBand&, bool&) { ConvertesteCoduri(this, *t); };
    QRBand3 = SubsolAnexa12(this);
}
