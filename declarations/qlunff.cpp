/*
 * Lays out the commission declaration as a single title band, with every position in millimetres
 * from the band's corner. The constructor places the fixed wording and empty labels; those made by
 * the camp helper are also entered in etichete_, from which L hands them out by name to whoever
 * fills the form. A running y carries the layout down the page, so changing one step moves
 * everything below it. The global rLunff points to the form built last until that form is
 * destroyed.
 */
#include "declarations/qlunff.h"

#include "declarations/Casete.h"

using namespace declarations;

TrLunff* rLunff = nullptr;

// The code is the index into the table, so the order is fixed and the upper bound 13 must grow
// with it. The prefixes end in a blank and the suffixes of TextSufixItm begin with one, so a
// company name can be put between them without adding separators; code 0 gives a single blank.
QString TextPrefixItm(int cod)
{
    static const char* const t[] = {" ",
                                    "S.C. ",
                                    "P.F. ",
                                    "P.F.A. ",
                                    "A.F. ",
                                    "O.N.G. / Asociatie ",
                                    "O.N.G. / Fundatie ",
                                    "Asociatie Locatari ",
                                    "Asociatie Proprietari ",
                                    "Cabinet Individual ",
                                    "S.C.A. ",
                                    "Asociatie Agricola ",
                                    "Asociatie Cooperatista ",
                                    "Banca "};
    return cod >= 0 && cod <= 13 ? QString::fromLatin1(t[cod]) : QString();
}

// Works like TextPrefixItm, with codes 0 to 5. A negative or larger code gives the empty text and
// does not read outside the table.
QString TextSufixItm(int cod)
{
    static const char* const t[] = {" ", " S.R.L.", " S.A.", " S.N.C.", " S.C.S.", " S.C.A."};
    return cod >= 0 && cod <= 5 ? QString::fromLatin1(t[cod]) : QString();
}

TrLunff::TrLunff() : TQuickRep(nullptr, QStringLiteral("rLunff"))
{
    rLunff = this;
    TopMargin = BottomMargin = 10;
    LeftMargin = RightMargin = 12.7;
    TQRBand* b = new TQRBand(this, QStringLiteral("QRBand1"));
    b->BandType = rbTitle;
    // An A4 page of 297 mm less the two margins of 10 leaves 277, so the band fits on one page.
    b->Height = 270;
    // The usable width: 210 mm less two side margins of 12.7.
    const double W = 184.6;
    // One counter shared by the texts, lines and frames, so their generated names carry different
    // numbers. Inserting an element renumbers the names of those that follow.
    int n = 0;
    auto text = [&](const QString& s, double x, double y, double pt = 9, bool g = false, double w = 0,
                    TAlignment a = taLeftJustify) { return Text(b, QStringLiteral("QRLabel%1").arg(++n), s, x, y, pt, g, w, a); };
    // Makes a label that is filled later. Its size is fixed, since the value is not known yet and
    // alignment needs a set width. The height of half a millimetre per point gives 4.5 mm for 9
    // points, more than the type size of about 3.2 mm.
    auto camp = [&](const char* nume, double x, double y, double w, double pt = 9, bool cadru = false) {
        auto* l = new TQRLabel(b, QString::fromLatin1(nume));
        l->Left = x;
        l->Top = y;
        l->Width = w;
        l->Height = pt * 0.5;
        l->AutoSize = false;
        l->WordWrap = false;
        l->Font.setPointSizeF(pt);
        l->Frame.SetAll(cadru);
        // The name is the key, so it must be unique: a second label with the same name would take
        // the first one's place in the table, and L could no longer reach the first.
        etichete_.insert(QString::fromLatin1(nume), l);
        return l;
    };
    auto linie = [&](double x, double y, double w) {
        auto* s = new TQRShape(b, QStringLiteral("linie%1").arg(++n));
        s->Shape = qrsHorLine;
        s->Left = x;
        s->Top = y;
        s->Width = w;
        s->Height = 0.5;
        return s;
    };
    auto chenar = [&](double x, double y, double w, double h) {
        auto* s = new TQRShape(b, QStringLiteral("chenar%1").arg(++n));
        s->Shape = qrsRectangle;
        s->Left = x;
        s->Top = y;
        s->Width = w;
        s->Height = h;
        return s;
    };

    // Three labels are easily confused: densus is the employer's name over the line at the top,
    // denumire stands under the inspectorate's heading, and den is in the employer's data below.
    camp("densus", 0, 0, 95, 9);
    linie(0, 5, 90);
    text(QStringLiteral("(denumire angajator)"), 20, 6, 7);
    text(QStringLiteral("Nr. ..../data ..........................."), 0, 12, 9);
    text(QStringLiteral("Inspectoratul Teritorial de Munca"), 115, 0, 9, true);
    camp("denumire", 115, 5, 70, 9);
    text(QStringLiteral("Nr_._ . _._._._ . _._ . _._._._._._"), 115, 12, 9);
    camp("initiala", 150, 18, 34, 10)->Font.setBold(true);
    text(QStringLiteral("DECLARATIE"), 0, 26, 14, true, W, taCenter);
    text(QStringLiteral("fiscala privind stabilirea comisionului"), 0, 33, 11, true, W, taCenter);
    camp("luna", 60, 39, 70, 10)->Alignment = taCenter;

    double y = 48;
    text(QStringLiteral("A. Date de indentificare ale angajatorului"), 0, y, 10, true);
    y += 6;
    // The frame runs from 54 to 106 and has to enclose the rows down to the bankruptcy line at 99;
    // section B starts at 109. A further row needs a taller frame.
    chenar(0, y, W, 52);
    // Captures y by reference and does not advance it, so several calls share a row until the next
    // y += 7. The caption goes at x and its value at xv, both 1.5 mm below the top of the row.
    auto rand = [&](const QString& eticheta, const char* nume, double x, double w, double xv) {
        text(eticheta, x, y + 1.5, 8);
        camp(nume, xv, y + 1.5, w, 9);
    };
    rand(QStringLiteral("Cod de identificare fiscala"), "cui", 2, 60, 50);
    y += 7;
    text(QStringLiteral("Denumire/     Nume si Prenume"), 2, y + 1.5, 8);
    camp("den", 50, y + 1.5, 132, 9);
    y += 7;
    rand(QStringLiteral("Judet"), "judet", 2, 40, 14);
    rand(QStringLiteral("Localitate"), "localitate", 60, 60, 78);
    rand(QStringLiteral("Sector"), "sect", 142, 20, 156);
    y += 7;
    rand(QStringLiteral("Strada"), "str", 2, 60, 14);
    rand(QStringLiteral("Nr."), "nr", 80, 14, 87);
    rand(QStringLiteral("Bl."), "bloc", 104, 14, 111);
    rand(QStringLiteral("Sc."), "scara", 128, 14, 135);
    rand(QStringLiteral("Ap."), "ap", 152, 14, 159);
    y += 7;
    rand(QStringLiteral("Cod postal"), "codpostal", 2, 20, 20);
    rand(QStringLiteral("Tel."), "telefon", 45, 35, 53);
    rand(QStringLiteral("E-mail"), "email", 95, 75, 107);
    y += 7;
    rand(QStringLiteral("Banca"), "banca", 2, 60, 14);
    rand(QStringLiteral("Cont IBAN"), "cont", 80, 80, 97);
    y += 10;
    text(QStringLiteral("Stare de faliment: "), 2, y, 8);
    // Filled in here with a fixed answer, in step with LinieItm, which always writes the
    // bankruptcy field as 0.
    camp("fal", 30, y, 20, 9)->Caption = QStringLiteral("Nu");
    y += 10;
    text(QStringLiteral("B. Date privind comisionul datorat:"), 0, y, 10, true);
    y += 7;
    text(QStringLiteral("Procent comision"), 2, y, 8);
    text(QStringLiteral("0,75%"), 40, y, 8);
    // The last argument turns the frame on, which makes this label and c25 small boxes for a
    // centred mark; both are left empty here.
    camp("c75", 52, y - 0.5, 5, 9, true)->Alignment = taCenter;
    text(QStringLiteral("0,25%"), 65, y, 8);
    camp("c25", 77, y - 0.5, 5, 9, true)->Alignment = taCenter;
    text(QStringLiteral(" - lei (RON) -"), 150, y, 8);
    y += 7;
    // The amounts table: three numbered columns, the commission split in
    // three rows.
    chenar(0, y, W, 34);
    // The columns start at 45, 75 and 115 and the last one ends at W. The commission head is only
    // 5 high, with its number right below, so its rows can start at y + 9; three rows of 8.3 end
    // at y + 33.9, just inside the frame of 34.
    camp("lunajos", 2, y + 2, 40, 8);
    Caseta(b, QStringLiteral("h1"), QStringLiteral("Nr. salariati*"), 45, y, 30, 10, 7);
    Caseta(b, QStringLiteral("h2"), QStringLiteral("Fond lunar de salarii realizat**"), 75, y, 40, 10, 7);
    Caseta(b, QStringLiteral("h3"), QStringLiteral("Comision"), 115, y, W - 115, 5, 7);
    Caseta(b, QStringLiteral("n1"), QStringLiteral("1"), 45, y + 10, 30, 4, 7);
    Caseta(b, QStringLiteral("n2"), QStringLiteral("2"), 75, y + 10, 40, 4, 7);
    Caseta(b, QStringLiteral("n3"), QStringLiteral("3"), 115, y + 5, W - 115, 4, 7);
    const char* const comision[] = {"a. Datorat", "b. Din care achitat",
                                    "c. Diferenta de plata/de recuperat de catre angajator, (a-b)"};
    // Read with the same index as the captions above. The third name is a label of its own for the
    // difference a - b, and nothing is subtracted here.
    const char* const campuri[] = {"comdat", "comac", "comdat_comac"};
    for (int i = 0; i < 3; ++i) {
        TQRLabel* l = Caseta(b, QStringLiteral("r%1").arg(i), QString::fromLatin1(comision[i]), 115, y + 9 + i * 8.3,
                             40, 8.3, 6);
        l->Alignment = taLeftJustify;
        // Starts 1 mm after the caption box, which ends at 155, and stops 2 mm before the right
        // edge of the table.
        camp(campuri[i], 156, y + 11 + i * 8.3, W - 158, 9, false)->Alignment = taRightJustify;
    }
    camp("nrsal", 46, y + 20, 28, 9)->Alignment = taRightJustify;
    camp("fondlunsal", 76, y + 20, 38, 9)->Alignment = taRightJustify;
    y += 38;
    const char* const note[] = {
        "*se completeaza cu numarul de salariati ai angajatorului ale caror contracte individuale de munca sunt in "
        "vigoare in ultima zi a lunii pentru care se depune declaratia fiscala. Numarul de salariati va cuprinde si "
        "salariatii ale caror contracte individuale de munca sunt suspendate in ultima zi a lunii pentru care se "
        "depune declaratia fiscala.",
        "** se completeaza cu suma reprezentand cheltuiala cu salariile din luna pentru care se depune declaratia, "
        "inclusiv concediile medicale platite din fondul de salarii al angajatorului, astfel cum rezulta din statul de "
        "plata al acestuia.",
        "          Prezenta declaratie constituie titlu de creanta si instiintare de plata de la data "
        "depunerii/transmiterii la inspectoratul teritorial de munca, in conditiile legii.",
        "          Prezenta declaratie devine titlu executoriu in conditiile legii.",
        "          Sub sanctiunile aplicate falsului in declaratii declar ca am examinat aceasta declaratie si in "
        "conformitate cu informatiile furnizate, o declar corecta si completa."};
    // One height for each note, in the same order. They add up to 43, which takes y from 161 to
    // 204, so a longer note needs a larger value here or it runs into the next. A new note also
    // needs its own height and a higher loop bound.
    const double inaltimi[] = {14, 10, 7, 5, 7};
    for (int i = 0; i < 5; ++i) {
        text(QString::fromLatin1(note[i]), 0, y, 7.5, false, W);
        y += inaltimi[i];
    }
    y += 6;
    text(QStringLiteral("Numele"), 0, y, 9);
    camp("numerep", 35, y, 80, 9);
    text(QStringLiteral("Data ................."), 130, y, 9);
    y += 7;
    text(QStringLiteral("Prenumele"), 0, y, 9);
    camp("prenumerep", 35, y, 80, 9);
    y += 7;
    text(QStringLiteral("Functia / Calitatea"), 0, y, 9);
    camp("funcrep", 35, y, 80, 9);
    text(QStringLiteral("Semnatura si stampila "), 130, y, 9);
}

TrLunff::~TrLunff()
{
    // A form built later may have taken over the pointer; clearing it without this test would lose
    // that newer form.
    if (rLunff == this)
        rLunff = nullptr;
}
