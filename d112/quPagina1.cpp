/*
 * Builds the first page of annex 1.1 as one title band, stacking its blocks from top to bottom.
 * The running height `y` ties the steps together: the grid and row helpers return where the next
 * block may start, while a heading returns nothing and is followed by a manual step. Values are
 * not filled in here; the layout gives their cells names such as l13. IndexeazaValori must
 * therefore come last, when the cells exist.
 */
#include "d112/quPagina1.h"

// Null until a page is constructed; the constructor points it at the newest instance.
TqPagina1* qPagina1 = nullptr;

using namespace d112;

TqPagina1::TqPagina1() : TqPaginaValori(QStringLiteral("qPagina1"))
{
    qPagina1 = this;
    QRBand1 = new TQRBand(this, QStringLiteral("QRBand1"));
    QRBand1->BandType = rbTitle;
    TQRBand* b = QRBand1;
    const double w = LatimeAnexa();

    TextAnexa(b, QStringLiteral("Titlu"), QStringLiteral("Anexa nr. 1.1 - Angajator"), 0, 0, w, 12, true, taCenter);
    double y = 8;
    TextAnexa(b, QStringLiteral("SectiuneaA"), QStringLiteral("SECTIUNEA A - ALTE DATE DE IDENTIFICARE A PLATITORULUI"),
              0, y, w, 9, true);
    y += 5;
    // The second text of a pair names the value cell, and an empty one, as for Fax, leaves the row
    // without a named value. Names do not follow print order: E-mail is l6 and the row after it is
    // l5, so moving a row must carry its name along.
    y = RanduriValori(b, QStringLiteral("a"), y, 70,
                      {{"Nr. ordine registru comertului", "l1"},
                       {"Cod CAEN", "l2"},
                       {"Adresa sediu social", "l3"},
                       {"Telefon", "l4"},
                       {"Fax", ""},
                       {"E-mail", "l6"},
                       {"Tarif de risc", "l5"},
                       {"Casa de asigurari de sanatate angajator", "l7"},
                       {"Datoreaza contributii accidente de munca D/N", "l8"}},
                      taLeftJustify);
    y += 3;
    TextAnexa(b, QStringLiteral("SectiuneaB"), QStringLiteral("SECTIUNEA B - Inndicatori statistici"), 0, y, w, 9,
              true);
    y += 5;
    y = RanduriValori(b, QStringLiteral("b"), y, w - 40,
                      {{"1. Numar de asigurati somaj", "l9"},
                       {"2. Numar de asigurati concedii si indemnizatii", "l10"},
                       {"3. Numar de asigurati pentru case se datoreaza CAS", "l11"},
                       {"4. Total fond de salarii brute", "l12"}});
    y += 3;
    TextAnexa(b, QStringLiteral("SectiuneaC"), QStringLiteral("SECTIUNEA C"), 0, y, w, 9, true);
    y += 5;
    TextAnexa(b, QStringLiteral("C1"), QStringLiteral("C.1. Conditii de munca"), 0, y, w, 8, true);
    y += 4.5;
    // Four equal columns share what the 34.6 caption column leaves. With w = 190, c1 is 155.4 / 4
    // = 38.85, and 34.6 + 4 * 38.85 fills the width again.
    const double c1 = (w - 34.6) / 4;
    // A row has one name fewer than there are columns, since its caption takes the first.
    // Numbering runs down the columns: l13 to l16, then l17 to l20. The last column has a value in
    // the total row alone, l25.
    y = Grila(b, QStringLiteral("c1"), y,
              {{QString(), 34.6},
               {QStringLiteral("Total venit realizat"), c1},
               {QStringLiteral("Total baza de calc. a contrib la BASS (oug 158.2005)"), c1},
               {QStringLiteral("Scutiri angajator"), c1},
               {QStringLiteral("Contributie CAS - angajator"), c1}},
              {{QStringLiteral("normale"), {"l13", "l17", "l21", ""}},
               {QStringLiteral("deosebite"), {"l14", "l18", "l22", ""}},
               {QStringLiteral("speciale"), {"l15", "l19", "l23", ""}},
               {QStringLiteral("Total"), {"l16", "l20", "l24", "l25"}}});
    // w - c1 is the left edge of the grid's last column, so these amounts line up beneath it.
    y = RanduriValori(b, QStringLiteral("c1r"), y, w - c1,
                      {{"Baza de calcul punctaj somaj tehnic beneficiar de scutire", "l26"},
                       {"Total suma de recuperat de angajator de la BASS, aferenta lunii de raportare", "l27"},
                       {"Total suma de recuperat de angajator de la FAMBP, aferenta lunii de raportare", "l28"}});
    y += 3;
    TextAnexa(b, QStringLiteral("C2"), QStringLiteral("C.2. Indemnizatii sanatate (conform OG 158/2005)"), 0, y, w, 8,
              true);
    y += 4.5;
    // The grid helper is not given this width, so the totals below line up with its last column
    // only while both divide the page the same way.
    const double c2 = (w - 34.6) / 6;
    // Names again run down the columns, but the first goes from l32 to l34, so a name cannot be
    // computed from its row. Empty texts keep the place of cells without a value; dropping one
    // would shift the rest of its row to the left.
    y = GrilaIndemnizatiiSanatate(b, QStringLiteral("c2"), y,
                                  {{"l29", "l35", "l40", "l41", "l46", "l47"},
                                   {"l30", "l36", "", "l42", "", "l48"},
                                   {"l31", "l37", "", "l43", "", "l49"},
                                   {"l32", "l38", "", "l44", "", "l50"},
                                   {"l34", "l39", "", "l45", "", "l51"},
                                   {"", "", "", "", "", "l52"}});
    y = RanduriValori(
        b, QStringLiteral("c2r"), y, w - c2,
        {{"Total contrib. pt. concedii si indemnizatii, calc. la fond de salarii", "l53"},
         {"Total contrib. pt. concedii si indemnizatii datorate pentru indemnizatiile suportate din FAAMBP", "l54"},
         {"Total contributii pentru concedii si indemnizatii", "l55"},
         {"Total cuantum prestatii de suportat din bugetul FNUASS pt. concedii si indemnizatii", "l56"},
         {"Total suma recuperata de angajator din contributia lunii curente", "l57"},
         {"Total suma de virat la FNUASS din concedii si indemnizatii", "l58"},
         {"Total suma ramasa de recuperat de la FNUASS pentru concedii si indemnizatii", "l59"}});
    // The band can be sized only now, when the last block has returned its lower edge.
    QRBand1->Height = y + 1;
    IndexeazaValori();
}
