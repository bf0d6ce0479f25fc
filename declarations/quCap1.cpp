/*
 * Lays out the landscape list of insured persons for the unemployment fund: a page header with the
 * employer's data and the column heads, a detail row, a summary with two totals and a footer note.
 * The heads and the detail cells are both placed by walking kColoaneCap1 and adding up the widths,
 * which keeps them in line. The summary repeats some of those widths as plain numbers and has to
 * be changed together with the table.
 */
#include "declarations/quCap1.h"

using namespace declarations;

TqCap1* qCap1 = nullptr;

namespace {

struct ColoanaCap1 {
    const char* titlu;
    // The field printed in the column; nullptr marks the column that gets the row number.
    const char* expresie;
    double latime;
    TAlignment aliniere;
};

// The order here is the printed order. The widths add up to 277, the width of a landscape A4 page
// less 10 mm on each side, so widening one column means narrowing another.
const ColoanaCap1 kColoaneCap1[] = {
    {"Nr.crt.", nullptr, 10, taRightJustify},
    {"Nume si prenume  asigurat", "nume", 55, taLeftJustify},
    {"Cod numeric personal al asiguratului (CNP)", "cnp", 26, taCenter},
    {"Cod numeric personal  anterior al asiguratului (CNPANT)", "cnpant", 26, taCenter},
    {"Tip contract (TC)", "tc", 10, taCenter},
    {"Nr.ore norma in luna (NOL)", "nol", 13, taRightJustify},
    {"Nr. ore lucrate in luna (NOEL)", "noel", 13, taRightJustify},
    {"Nr. ore susp. in luna (OS)", "nos", 13, taRightJustify},
    {"Baza de calcul (BC)", "bc", 20, taRightJustify},
    {"Contributia individuala datorata (CID)", "cid", 18, taRightJustify},
    {"Tip asigurat (TA)", "ta", 10, taCenter},
    {"REC", "rec", 10, taCenter},
    {"NO SS T", "nosst", 13, taRightJustify},
    {"NZ SS T", "nzsst", 13, taRightJustify},
    {"SB", "sb", 15, taRightJustify},
    {"TA SC A", "tasca", 12, taCenter},
};

}  // namespace

TqCap1::TqCap1() : TQuickRep(nullptr, QStringLiteral("qCap1"))
{
    qCap1 = this;
    Orientation = poLandscape;
    TQRBand* h = new TQRBand(this, QStringLiteral("PageHeaderBand1"));
    h->BandType = rbPageHeader;
    h->Height = 62;
    Text(h, QStringLiteral("QRLabel1"), QStringLiteral("Capitol 1"), 0, 0, 9, true);
    Text(h, QStringLiteral("QRLabel2"), QStringLiteral("ANEXA Nr.1 (inlocuieste Anexa nr.1 la procedura)"), 177, 0, 8,
         false, 100, taRightJustify);
    Text(h, QStringLiteral("QRLabel3"), QStringLiteral("DECLARATIE"), 0, 6, 12, true, 277, taCenter);
    Text(h, QStringLiteral("QRLabel4"),
         QStringLiteral("privind evidenta nominala a asiguratilor si a obligatiilor de plata la  bugetul asigurarilor "
                        "pentru somaj"),
         0, 12, 9, true, 277, taCenter);
    Text(h, QStringLiteral("QRLabel5"), QStringLiteral("pentru luna "), 110, 18, 9);
    Antet.Adauga(h, QStringLiteral("ld"), 130, 18, 10, 9);
    Text(h, QStringLiteral("QRLabel6"), QStringLiteral("anul"), 143, 18, 9);
    Antet.Adauga(h, QStringLiteral("ad"), 152, 18, 14, 9);
    Text(h, QStringLiteral("QRLabel7"), QStringLiteral("CUI(Cod Fiscal)"), 0, 25, 8);
    Antet.Adauga(h, QStringLiteral("cf"), 30, 25, 30, 8);
    Text(h, QStringLiteral("QRLabel8"), QStringLiteral("sau  CNP"), 65, 25, 8);
    Antet.Adauga(h, QStringLiteral("cnpa"), 80, 25, 30, 8);
    Text(h, QStringLiteral("QRLabel9"), QStringLiteral("Denumire angajator"), 0, 31, 8);
    Antet.Adauga(h, QStringLiteral("den"), 30, 31, 120, 8);
    double x = 0;
    // Numbering starts at 0: "Nr.crt." carries 0, the name 1 and "SB" 14. The bound of 15 below is
    // the index of the last of the 16 columns and must follow the table.
    int numar = 0;
    for (const ColoanaCap1& c : kColoaneCap1) {
        Caseta(h, QStringLiteral("cap_%1").arg(numar), QString::fromLatin1(c.titlu), x, 38, c.latime, 18, 6);
        // Every column numbered below its head but the last.
        if (numar < 15)
            Caseta(h, QStringLiteral("nr_%1").arg(numar), QString::number(numar), x, 56, c.latime, 5, 6);
        x += c.latime;
        ++numar;
    }

    TQRBand* d = new TQRBand(this, QStringLiteral("DetailBand1"));
    d->BandType = rbDetail;
    d->Height = 5;
    // Back to the left edge, so that the cells repeat the positions of the heads.
    x = 0;
    for (const ColoanaCap1& c : kColoaneCap1) {
        // The expression also serves as part of the cell's name, for example d_bc, so two columns
        // with the same expression would get the same name.
        if (c.expresie)
            CasetaCamp(d, QStringLiteral("d_") + QString::fromLatin1(c.expresie), QString::fromLatin1(c.expresie), x, 0,
                       c.latime, 5, 7, c.aliniere);
        else
            NumarRand(d, x, 0, c.latime, 5);
        x += c.latime;
    }

    TQRBand* s = new TQRBand(this, QStringLiteral("SummaryBand1"));
    s->BandType = rbSummary;
    s->Height = 7;
    // The left edge of the "bc" column, the sum of the eight widths before it: 10 + 55 + 26 + 26 +
    // 10 + 39 = 166. The word TOTAL takes the 39 mm before that, under the three columns of hours.
    const double bc = 10 + 55 + 26 + 26 + 10 + 13 * 3;
    Caseta(s, QStringLiteral("total"), QStringLiteral("TOTAL"), bc - 39, 0, 39, 5, 7, true);
    CasetaCamp(s, QStringLiteral("totalbc"), QStringLiteral("SUM(bc)"), bc, 0, 20, 5, 7);
    // Starts at 186, after the 20 mm of "bc", and is 18 wide like its column; both numbers repeat
    // the table.
    CasetaCamp(s, QStringLiteral("totalcid"), QStringLiteral("SUM(cid)"), bc + 20, 0, 18, 5, 7);

    TQRBand* f = new TQRBand(this, QStringLiteral("PageFooterBand1"));
    f->BandType = rbPageFooter;
    f->Height = 10;
    Text(f, QStringLiteral("nota"),
         QStringLiteral("NOTA:Evidenta asiguratilo conform art.20 din Legea nr. 76/2002 , cu modificarile si "
                        "completarile ulterioare, se tin de agentiile teritoriale pentru ocuparea fortei de munca, "
                        "respectiv a municipiului Bucuresti  in baza contractelor incheiate cu asiguratii."),
         0, 1, 7, false, 277);
}

TqCap1::~TqCap1()
{
    // Clears the global only while it still points to this report, so destroying an older one
    // leaves a newer one reachable.
    if (qCap1 == this)
        qCap1 = nullptr;
}
