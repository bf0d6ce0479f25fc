/*
 * Lays out a two-band report once, at construction: a title band of captioned values bound to
 * tAsiguratb and a detail band fed by qManevra. The layout helpers take a vertical position and
 * return the next one, so a block is placed from the position the block above it gave back. The
 * constructor itself opens neither dataset; the caller puts tAsiguratb on the person, opens
 * qManevra and then prints through the global pointer.
 */
#include "d112/quPagina6.h"

#include "d112/PaginiAnexa12.h"
#include "platform/db/ZQuery.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

TqPagina6* qPagina6 = nullptr;

using namespace d112;

TqPagina6::TqPagina6() : TQuickRep(nullptr, QStringLiteral("qPagina6"))
{
    // The printing code reaches the page through this pointer and gives up while it is null.
    qPagina6 = this;
    PaginaAnexa(this);
    // The detail band prints once a record of this dataset. The title band does not depend on it,
    // as its lines are given tAsiguratb directly.
    DataSet = dm->qManevra;
    TZTable* t = extra_dm->tAsiguratb;
    QRBand1 = new TQRBand(this, QStringLiteral("QRBand1"));
    QRBand1->BandType = rbTitle;
    double y = LiniiAnexa12(QRBand1, t, 0,
                            {{"5. Venit realizat in conditii normale", "b2_5"},
                             {"6. Venit realizat in conditii deosebite", "b2_6"},
                             {"7. Venit realizat in conditii speciale", "b2_7"}});
    // The 1.5 is extra space above the group title; y moves past the title before the lines of the
    // group are laid.
    y = TitluGrupa(QRBand1, QStringLiteral("et_b3"),
                   QStringLiteral("B.3. Indemnizatii de asigurari sociale cf. ord. 158/2005 sau prestatii cf. legii "
                                  "346/2002"),
                   y + 1.5, 9);
    y = LiniiAnexa12(
        QRBand1, t, y,
        {{"1. Zile indemnizatii in conditii normale", "b3_1"},
         {"2. Zile indemnizatii in conditii deosebite", "b3_2"},
         {"3. Zile indemnizatii in conditii speciale", "b3_3"},
         {"4. Total zile lucratoare concediu medical (cf. OUG 158/2005)", "b3_4"},
         {"5. Total zile lucratoare concediu medical pentru accidente de munca", "b3_8"},
         {"6. Zile prestatii suportate din FAAMBP", "b3_6"},
         {"7. Zile concediu fara plata indemnizatie pt. cresterea copilului dupa primele 3 nasteri", "b3_5"},
         {"8. Baza calcul CAS aferenta indemnizatiilor (OUG 158/2005) - asigurat", "b3_7"},
         {"9. Suma prestatii de asigurari sociale suportate de angajator (conform legii 346/2002)", "b3_9"},
         {"10. Suma prestatii de angajator (conform (legii 346/2002)", "b3_10"},
         {"11. Total venit asigurat din indemnizatii/prestatii", "b3_11"},
         {"12. Total indemnizatie sanatate suportata de angajator", "b3_12"},
         {"13. Total indemnizatie sanatate suportata din FNUASS", "b3_13"}});
    y = TitluGrupa(QRBand1, QStringLiteral("et_b4"), QStringLiteral("B.4. Centralizator"), y + 1.5, 9);
    y = LiniiAnexa12(QRBand1, t, y,
                     {{"1. Total zilelucrate", "b4_1"},
                      {"2. Total zile somaj tehnic beneficar de scutire", "b4_2"},
                      {"3. Baza Contributie Individuala SOMAJ", "b4_3"},
                      {"4. Contributie Individuala SOMAJ", "b4_4"},
                      {"5. Baza Contributie Individuala SANATATE", "b4_5"},
                      {"6. Contributie Individuala SANATATE", "b4_6"},
                      {"7. Baza Contributie Individuala ASIGURARI SOCIALE plafonata", "b4_7"},
                      {"8. Contributie Individuala ASIGURARI SOCIALE", "b4_8"},
                      {"9. Baza de calcul pentru contributia la fondul de garantare", "b4_14"}});
    // Set after the last group, when y is final: with y at 150 the band is 152 high.
    QRBand1->Height = y + 2;

    QRBand2 = new TQRBand(this, QStringLiteral("QRBand2"));
    QRBand2->BandType = rbDetail;
    // d is a position inside QRBand2 and starts again near its top; carrying y over from the title
    // band would push the block down.
    double d = TitluGrupa(QRBand2, QStringLiteral("et_d"),
                          QStringLiteral("SECTIUNEA D - Concedii medicale conform O.U.G. 158/2005"), 1, 9);
    // These lines are bound to qManevra, so the query the caller opens has to return the columns
    // d_1 to d_21.
    d = LiniiAnexa12(QRBand2, dm->qManevra, d,
                     {{"1. Seria certificatului de concediu medical", "d_1"},
                      {"2. Numarul certificatului de concediu medical", "d_2"},
                      {"3. Seria certificatului de concediu medical initial", "d_3"},
                      {"4. Numarul certificatului de concediu initial", "d_4"},
                      {"5. Data acordarii certificatului medical (zz.ll..aaaa)", "d_5"},
                      {"6. Data inceput valabilitate CM", "d_6"},
                      {"7. Data incetare valabilitate CM", "d_7"},
                      {"8. Codul numeric personal al copilului", "d_8"},
                      {"9. Codul indemnizatiri notat pe certificatul de concediu medical", "d_9"},
                      {"10. Locul de prescriere a certificatului medical", "d_10"},
                      {"11. Cod urgenta medico-chirurgicala", "d_11"},
                      {"12. Cod boala infecto-contagioasa grupa A", "d_12"},
                      {"13. Numarul avizului medicului expert", "d_13"},
                      {"14. Zile prestatii (zile lucratoare) suportate de angajator", "d_14"},
                      {"15. Zile prestatii (zile lucratoare) aferente concediului medical", "d_15"},
                      {"16. total Zile prestatii (zile lucratoare) aferente concediului medical", "d_16"},
                      {"17. Suma venitutilor din ultimele 6 luni", "d_17"},
                      {"18. Numar de zile aferente venitutilor din ultimele 6 luni", "d_18"},
                      {"19. Media zilnica a bazei de calcul", "d_19"},
                      {"20. Indemnizatie sanatate suportata de angajator", "d_20"},
                      {"21. Indemnizatie de sanatate suportata din FUNASS", "d_21"}},
                     6);
    QRBand2->Height = d + 1;
}
