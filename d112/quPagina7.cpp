/*
 * Builds a report whose detail band repeats for the records of tAsiguratc, between a title and a
 * footer made by shared helpers. Positions run down the band through y, and codes are converted
 * just before the band prints.
 */
#include "d112/quPagina7.h"

#include "d112/PaginiAnexa12.h"
#include "shell/uextra_dm.h"

TqPagina7* qPagina7 = nullptr;

using namespace d112;

TqPagina7::TqPagina7() : TQuickRep(nullptr, QStringLiteral("qPagina7"))
{
    qPagina7 = this;
    PaginaAnexa(this);
    TZTable* t = extra_dm->tAsiguratc;
    DataSet = t;
    QRBand1 = TitluAnexa12(this);
    QRBand2 = new TQRBand(this, QStringLiteral("QRBand2"));
    QRBand2->BandType = rbDetail;
    double y = BlocIdentitate(QRBand2, t, 0, false);
    y = TitluGrupa(QRBand2, QStringLiteral("et_sectiunea"), QStringLiteral("SECTIUNEA C"), y + 2);
    y = LiniiAnexa12(QRBand2, t, y,
                     {{"1. Tip asigurat alte entitati asimilate", "c_1", Convertit},
                      {"2. Zile", "c_2"},
                      {"3. Total zile medical (cf. OUG 158/2005)", "c_5"},
                      {"4. Zile concediu medical pentru accidente de munca", "c_3"},
                      {"5. Zile prestatii suportate din FAAMBP", "c_17"},
                      {"6. Venit brut realizat", "c_19"},
                      {"7. Indemnizatie pentru accidente de munca", "c_4"},
                      {"8. Suma prestatie asigurari sociale suportata din FAAMBP", "c_18"},
                      {"9. Baza Contributie Individuala SOMAJ", "c_6"},
                      {"10. Contributie individuala SOMAJ", "c_7"},
                      {"11. Baza Contribuie individuala SANATATE", "c_8"},
                      {"12. Contributie individuala SANATATE", "c_9"},
                      {"13. Baza Contributie Individuala ASOGURARI SOCIALE plafonata", "c_10"},
                      {"14. Contributie Individuala ASOGURARI SOCIALE", "c_11"}});
    // The band is at least 140 high: a y of 120 gives 140, a y of 150 gives 152.
    QRBand2->Height = qMax(y + 2, 140.0);
    // The conversion waits for print time because it depends on the record t stands on, which
    // changes from one band to the next.
    QRBand2->BeforePrint = [this, t](TQRBand&, bool&) { ConvertesteCoduri(this, *t); };
    QRBand3 = SubsolAnexa12(this);
}
