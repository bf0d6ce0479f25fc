/*
 * Lays out the second page of annex 1.1 in a single title band, from the accident indemnities down
 * to E.1. A running `y` places each block under the previous one, and one column width, c3, is
 * used throughout so that amounts of different sections stand under each other. Cell names start
 * again at l1, so a name identifies a value only together with its page. IndexeazaValori closes
 * the constructor, after the last named cell.
 */
#include "d112/quPagina2.h"

// Null until the constructor has run; it then refers to the newest page.
TqPagina2* qPagina2 = nullptr;

using namespace d112;

TqPagina2::TqPagina2() : TqPaginaValori(QStringLiteral("qPagina2"))
{
    qPagina2 = this;
    QRBand1 = new TQRBand(this, QStringLiteral("QRBand1"));
    QRBand1->BandType = rbTitle;
    TQRBand* b = QRBand1;
    const double w = LatimeAnexa();

    double y = 0;
    TextAnexa(b, QStringLiteral("C3"),
              QStringLiteral("C.3. Indemnizatii pentru accidente de munca si boli profesionale"), 0, y, w, 8, true);
    y += 4.5;
    // With w = 190, c3 is (190 - 64.6) / 4 = 31.35. Later blocks use w - c3, w - 2 * c3 or w - 3 *
    // c3 for the caption, depending on how many amount columns follow.
    const double c3 = (w - 64.6) / 4;
    // Numbering runs down the columns: l1 to l4, l5 to l8, l9 to l13, l14 to l18. The last two are
    // one longer because the bottom row has values only there; its two empty texts hold the first
    // columns open.
    y = GrilaAccidenteMunca(b, QStringLiteral("c3"), y,
                            {{"l1", "l5", "l9", "l14"},
                             {"l2", "l6", "l10", "l15"},
                             {"l3", "l7", "l11", "l16"},
                             {"l4", "l8", "l12", "l17"},
                             {"", "", "l13", "l18"}});
    y += 2;
    // Two amount columns after the caption, so this grid stops short of the right edge: at 127.3
    // when w is 190.
    y = Grila(b, QStringLiteral("aj"), y,
              {{QString(), 64.6}, {QStringLiteral("Numar cazuri"), c3}, {QStringLiteral("Suma"), c3}},
              {{QStringLiteral("Ajutoare de deces"), {"l19", "l20"}}});
    y += 3;
    y = RanduriValori(
        b, QStringLiteral("c4"), y, w - c3,
        {{"C.4. Suma scutita din contributia angajatorului potrivit prevederilor legale in vigoare", "l21"}});
    y += 3;
    TextAnexa(b, QStringLiteral("C5"), QStringLiteral("C.5. Subventii/ scutiri. reduceri (fara  OUG 13/2010)"), 0, y, w,
              8, true);
    y += 4.5;
    // Neighbouring literals without a comma join into one entry, so the commas decide where a row
    // ends. The order is the printed numbering and also fixes the cell names, so inserting or
    // moving a text changes which values stand beside it.
    static const char* const kRanduriC5[10] = {
        "Subventii  conform art.80 din Legea nr.76/2002,cu modificarile  si completarile ulterioare",
        "Scutire de la plata contributiei  datorate  de angajator, conform  art.80  din Legea  nr.76/2002 , cu "
        "modificarile si completarile ulterioare",
        "Subventii   conform art.85 din Legea nr.76/2002, cu modificarile si completarile ulterioare",
        "Scutire de la plata contributiei datorate de angajator, conform art.85 alin.(1) din Legea nr.76/2002, cu "
        "modificarile si completarile ulterioare",
        "Subventi conform art7.alin.(3) din OUG 58/2001 , cu modificarile si completarile ulterioare",
        "Subventii in baza legii nr.116/2002 si a Normelor  metotologice aprobate prin Hotararea Guvernului "
        "nr.149/2002",
        "Reduceri ale contributiei  datorate de angajator , conform art.93 si art. 94 din Legea nr 76/2002 , cu "
        "modificarile si completarile",
        "Subventii conform art.17 alin.(1) lit.a) din Legea 179/2005",
        "Subventii conform art.17 alin.(1) lit b)  din Legea 279/2005",
        "Subventii conform art.1 din Legea nr. 72/2007",
    };
    // Row k takes l(21 + k) and l(31 + k): the first gets l22 and l32, the tenth l31 and l41. This
    // continues from l21 of C.4 and stops just before l42 of C.6; another row would make the two
    // columns share l32. The number is put in before the text, so a percent marker inside a text
    // would not be replaced.
    std::vector<RandGrila> c5;
    for (int k = 1; k <= 10; ++k)
        c5.push_back({QStringLiteral("%1. %2").arg(k).arg(QString::fromLatin1(kRanduriC5[k - 1])),
                      {QStringLiteral("l%1").arg(21 + k), QStringLiteral("l%1").arg(31 + k)}});
    y = Grila(b, QStringLiteral("c5"), y,
              {{QString(), w - 2 * c3},
               {QStringLiteral("Suma de recuperat din contr. dat"), c3},
               {QStringLiteral("Suma de restituit de la AJOFM"), c3}},
              c5);
    y += 3;
    // Numbered down the columns as well: l42 and l43 are the bases, l44 and l45 the contributions.
    y = Grila(b, QStringLiteral("c67"), y,
              {{QString(), w - 2 * c3}, {QStringLiteral("Baza de calcul"), c3}, {QStringLiteral("Contributie"), c3}},
              {{QStringLiteral("C.6. Contributie somaj datorata de angajator"), {"l42", "l44"}},
               {QStringLiteral("C.7. Contributie fond de garantare datorata de angajator"), {"l43", "l45"}}});
    y += 2;
    TextAnexa(b, QStringLiteral("Nota"), QStringLiteral("Se completeaza numai de institutii asimilate angajatorilor"),
              0, y, w, 7, false);
    y += 5;
    TextAnexa(b, QStringLiteral("SectiuneaD"), QStringLiteral("SECTIUNEA D"), 0, y, w, 9, true);
    // Shares the line of the section heading: it starts 25 to the right and 0.5 lower for its
    // smaller type, and `y` moves on once for both.
    TextAnexa(b, QStringLiteral("D"), QStringLiteral("Indicatori statistici"), 25, y + 0.5, w - 25, 8, false);
    y += 5;
    y = RanduriValori(b, QStringLiteral("d"), y, w - c3,
                      {{"1.Numar de asigurati somaj", "l46"},
                       {"2.Numar de asigurati (concedii si indemnizatii)", "l47"},
                       {"3.Numar de asigurati pentru care angajatorul datoreaza CAS", "l48"},
                       {"4.Total indemnizatii (somaj)", "l49"}});
    y += 3;
    TextAnexa(b, QStringLiteral("SectiuneaE"), QStringLiteral("SECTIUNEA E"), 0, y, w, 9, true);
    y += 5;
    TextAnexa(b, QStringLiteral("E1"), QStringLiteral("E.1 Conditii de munca"), 0, y, w, 8, true);
    y += 4.5;
    // Three amount columns leave w - 3 * c3 for the caption, 95.95 when w is 190.
    y = Grila(b, QStringLiteral("e1"), y,
              {{QString(), w - 3 * c3},
               {QStringLiteral("Total ven. realizat"), c3},
               {QStringLiteral("Total baza calc. a contr. la bass  aferente indemn cg. OUG. 158/2005"), c3},
               {QStringLiteral("Contributie CAS - angajator"), c3}},
              {{QStringLiteral("normale"), {"l50", "l51", "l52"}}});
    // The height comes from the final `y`, so a block added above enlarges the band by itself.
    QRBand1->Height = y + 1;
    IndexeazaValori();
}
