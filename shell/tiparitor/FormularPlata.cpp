/*
 * Builds a two-copy payment page from tables of elements measured in millimetres. AdaugaElemente
 * puts each element on the first and third bands, and AdaugaPeCopie records the boxes, named
 * captions and pictures by name. SeteazaValoare, SeteazaText and SeteazaImagine later find them
 * through those records, so the elements must be added before anything is filled in. A name that
 * was not added is passed over silently.
 */
#include "shell/tiparitor/FormularPlata.h"

#include "platform/report/QRPage.h"

#include <QtGlobal>

namespace {

// The width is what A4 leaves between the side margins set in the constructor: 210 - 9 - 10 = 191.
// Down the page, 115.1 + 14.6 + 115.1 = 244.8 has to stay within 297 - 2 * 12.7 = 271.6 for both
// copies to share one sheet.
constexpr double kLatimeCopie = 191.0;
constexpr double kInaltimeCopie = 115.1;
constexpr double kInaltimeIntreCopii = 14.6;
// The barcode's box, the same on both documents.
constexpr double kLatimeCodBare = 47.1;
constexpr double kInaltimeCodBare = 28.6;
// A value keeps this much clear of its box's sides.
constexpr double kSpatiuCaseta = 0.5;

QFont fontElement(const ElementFormular& e)
{
    QFont f(e.familie);
    f.setPointSizeF(e.marime);
    f.setBold(e.aldin);
    return f;
}

// Tells whether a box has room for two lines of its label's font, so the font must be set before
// the call. With a line spacing of 3.5 mm, a box 8.5 high qualifies (7.0 needed) and one 5.3 high
// does not.
bool peMaiMulteRanduri(const TQRLabel& l, double inaltimeCaseta)
{
    return inaltimeCaseta >= 2 * qrmeasure::LineSpacing(l.Font);
}

}  // namespace

// Width and height stay 0, because the placed label sizes itself to its caption and takes its
// height from the font.
ElementFormular TextFormular(const QString& text, double left, double top, double marime, bool aldin)
{
    ElementFormular e = FormaFormular(ElementFormular::Text, left, top, 0);
    e.text = text;
    e.marime = marime;
    e.aldin = aldin;
    return e;
}

ElementFormular CasetaFormular(const QString& nume1, const QString& nume2, double left, double top, double width,
                               double height, double marime)
{
    ElementFormular e = FormaFormular(ElementFormular::Caseta, left, top, width, height);
    e.nume1 = nume1;
    e.nume2 = nume2;
    e.marime = marime;
    // An element is bold by default, so a box has to turn it off for its value.
    e.aldin = false;
    return e;
}

// Whatever is not passed here keeps the defaults of the struct: 8 points, bold, Times New Roman,
// printed, and no names.
ElementFormular FormaFormular(ElementFormular::Fel fel, double left, double top, double width, double height)
{
    ElementFormular e;
    e.fel = fel;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

const QVector<ElementFormular>& ElementeComuneFormular()
{
    using E = ElementFormular;
    // The table is built on the first call and kept for the life of the program, so the returned
    // reference stays valid and later calls cost nothing.
    static const QVector<ElementFormular> elemente = [] {
        E img = FormaFormular(E::Imagine, 109.5, 13.0, kLatimeCodBare, kInaltimeCodBare);
        img.nume1 = QStringLiteral("img1");
        img.nume2 = QStringLiteral("img2");
        // The only fixed caption here with names: they let SeteazaText replace the "(1)" on each
        // copy at run time.
        E contor = TextFormular(QStringLiteral("(1)"), 2.6, 108.5, 8, false);
        contor.nume1 = QStringLiteral("QRLabel95");
        contor.nume2 = QStringLiteral("QRLabel88");
        return QVector<E>{
            TextFormular(QStringLiteral("Nr."), 55.8, 2.1),
            CasetaFormular(QStringLiteral("QRLabel31"), QStringLiteral("QRLabel69"), 61.6, 2.4, 19.3, 5.3, 9),
            TextFormular(QStringLiteral("PLATITI"), 84.1, 2.1),
            CasetaFormular(QStringLiteral("QRLabel32"), QStringLiteral("QRLabel70"), 99.2, 2.4, 67.2, 5.3, 12),
            TextFormular(QStringLiteral("LEI , adica"), 170.9, 2.1),
            CasetaFormular(QStringLiteral("QRLabel33"), QStringLiteral("QRLabel71"), 2.4, 8.5, 186.0, 5.6, 10),
            FormaFormular(E::LinieOrizontala, 0.0, 14.6, kLatimeCopie),
            FormaFormular(E::LinieVerticala, 106.9, 14.8, 0, 100.3),
            img,
            TextFormular(QStringLiteral("PLATITOR"), 2.6, 16.4),
            CasetaFormular(QStringLiteral("QRLabel34"), QStringLiteral("QRLabel72"), 23.8, 16.7, 82.3, 5.3, 8),
            TextFormular(QStringLiteral("Cod de identificare fiscala"), 2.6, 23.3),
            CasetaFormular(QStringLiteral("QRLabel35"), QStringLiteral("QRLabel73"), 43.1, 23.3, 37.8, 5.3, 10),
            TextFormular(QStringLiteral("Adresa"), 88.6, 24.3),
            CasetaFormular(QStringLiteral("QRLabel36"), QStringLiteral("QRLabel74"), 2.6, 29.6, 103.5, 8.5, 8),
            FormaFormular(E::LinieOrizontala, 0.0, 56.6, 108.2),
            TextFormular(QStringLiteral("BENEFICIAR"), 2.6, 59.0),
            CasetaFormular(QStringLiteral("QRLabel40"), QStringLiteral("QRLabel78"), 23.0, 59.0, 83.1, 8.5, 8),
            TextFormular(QStringLiteral("Cod de identificare fiscala"), 2.6, 69.6),
            CasetaFormular(QStringLiteral("QRLabel41"), QStringLiteral("QRLabel79"), 43.1, 69.6, 37.8, 5.3, 10),
            TextFormular(QStringLiteral("Cod IBAN benef."), 2.6, 76.2),
            CasetaFormular(QStringLiteral("QRLabel42"), QStringLiteral("QRLabel89"), 29.4, 75.9, 56.9, 5.3, 9),
            TextFormular(QStringLiteral("La"), 2.6, 82.5),
            CasetaFormular(QStringLiteral("QRLabel44"), QStringLiteral("QRLabel91"), 10.8, 82.3, 95.2, 7.4, 8),
            TextFormular(QStringLiteral("Data emiterii"), 110.1, 87.8),
            CasetaFormular(QStringLiteral("QRLabel47"), QStringLiteral("QRLabel82"), 132.0, 88.1, 34.1, 5.6, 9),
            TextFormular(QStringLiteral("Reprezentând :"), 2.6, 95.0, 8, false),
            CasetaFormular(QStringLiteral("QRLabel46"), QStringLiteral("QRLabel81"), 2.6, 100.0, 103.5, 8.5, 8),
            FormaFormular(E::LinieOrizontala, 110.1, 103.5, 54.0),
            TextFormular(QStringLiteral("Semnatura platitorului si Stampila"), 109.8, 104.0),
            contor,
        };
    }();
    return elemente;
}

TqrFormularPlata::TqrFormularPlata(TComponent* owner, const QString& name) : TQuickRep(owner, name)
{
    MapReportFonts();
    PaperSize = A4;
    Orientation = poPortrait;
    TopMargin = 12.7;
    BottomMargin = 12.7;
    LeftMargin = 9.0;
    RightMargin = 10.0;

    QRBand1 = new TQRBand(this, QStringLiteral("QRBand1"));
    QRBand1->BandType = rbTitle;
    QRBand1->Height = kInaltimeCopie;
    QRBand1->Frame.SetAll(true);

    QRBand2 = new TQRBand(this, QStringLiteral("QRBand2"));
    QRBand2->BandType = rbDetail;
    QRBand2->Height = kInaltimeIntreCopii;
    auto* taietura = new TQRShape(QRBand2, QStringLiteral("QRShape1"));
    taietura->Shape = qrsHorLine;
    // Centres the line across the copy: (191 - 190) / 2 leaves 0.5 mm free at each end. Down the
    // band it sits in the middle, at 7.3 mm.
    taietura->Left = (kLatimeCopie - 190.0) / 2;
    taietura->Width = 190.0;
    taietura->Top = kInaltimeIntreCopii / 2;
    taietura->Height = 0;

    QRBand3 = new TQRBand(this, QStringLiteral("QRBand3"));
    QRBand3->BandType = rbSummary;
    QRBand3->Height = kInaltimeCopie;
    QRBand3->Frame.SetAll(true);
}

// About 1.65 (47.1 / 28.6). A barcode drawn to this shape fills its box with little blank space
// around it.
double TqrFormularPlata::RaportCodBare() { return kLatimeCodBare / kInaltimeCodBare; }

// Names must differ between the two copies and between tables added one after another: a repeated
// name takes over the lookup entry, and the earlier element can no longer be filled in.
void TqrFormularPlata::AdaugaElemente(const QVector<ElementFormular>& elemente)
{
    for (const ElementFormular& e : elemente) {
        AdaugaPeCopie(QRBand1, e, e.nume1);
        AdaugaPeCopie(QRBand3, e, e.nume2);
    }
}

void TqrFormularPlata::AdaugaPeCopie(TQRBand* banda, const ElementFormular& e, const QString& nume)
{
    using E = ElementFormular;
    TQRPrintable* p = nullptr;
    switch (e.fel) {
    case E::Text: {
        auto* l = new TQRLabel(banda, nume);
        l->Caption = e.text;
        l->Font = fontElement(e);
        l->AutoSize = true;
        l->Left = e.left;
        l->Top = e.top;
        l->Height = qrmeasure::LineSpacing(l->Font);
        // Unnamed captions stay out of the lookup; they would all share the empty key.
        if (!nume.isEmpty())
            texte_.insert(nume, l);
        p = l;
        break;
    }
    case E::Caseta: {
        // The frame gets a name derived from its label's, such as CadruQRLabel31, while the lookup
        // goes by the label's own name.
        auto* cadru = new TQRShape(banda, QStringLiteral("Cadru") + nume);
        cadru->Shape = qrsRectangle;
        cadru->Left = e.left;
        cadru->Top = e.top;
        cadru->Width = e.width;
        cadru->Height = e.height;
        // The frame needs its own switch, since the common line at the end of the method reaches
        // only the value label.
        cadru->Enabled = e.tiparit;
        auto* l = new TQRLabel(banda, nume);
        l->Font = fontElement(e);
        l->Alignment = taCenter;
        // The label is inset on both sides: a box at 61.6 and 19.3 wide gives a label at 62.1,
        // 18.3 wide.
        l->Left = e.left + kSpatiuCaseta;
        l->Width = e.width - 2 * kSpatiuCaseta;
        // A box of one line lets its label grow with the value, while a taller box keeps the width
        // fixed so that the value wraps. SeteazaValoare reads this flag to choose how it counts
        // lines.
        l->AutoSize = !peMaiMulteRanduri(*l, e.height);
        l->WordWrap = true;
        // Must come before SeteazaValoare, which finds the box through this entry and would
        // otherwise do nothing.
        casete_.insert(nume, {cadru, l});
        // Four blanks until the value comes, as the layout was drawn.
        SeteazaValoare(nume, QStringLiteral("    "));
        p = l;
        break;
    }
    case E::LinieOrizontala:
    case E::LinieVerticala:
    case E::Cerc:
    case E::Patrat: {
        auto* s = new TQRShape(banda, nume);
        s->Shape = e.fel == E::LinieOrizontala ? qrsHorLine
                   : e.fel == E::LinieVerticala ? qrsVertLine
                   : e.fel == E::Cerc           ? qrsCircle
                                                : qrsRectangle;
        s->Left = e.left;
        s->Top = e.top;
        s->Width = e.width;
        s->Height = e.height;
        p = s;
        break;
    }
    case E::Imagine: {
        auto* i = new TQRImage(banda, nume);
        i->Left = e.left;
        i->Top = e.top;
        i->Width = e.width;
        i->Height = e.height;
        i->Center = true;
        imagini_.insert(nume, i);
        p = i;
        break;
    }
    }
    p->Enabled = e.tiparit;
}

// Besides the caption, this recomputes the label's height and top from the frame, so a new value
// of a different length is centred afresh.
void TqrFormularPlata::SeteazaValoare(const QString& numeEticheta, const QString& valoare)
{
    const auto it = casete_.constFind(numeEticheta);
    if (it == casete_.constEnd())
        return;
    TQRShape& cadru = *it->cadru;
    TQRLabel& l = *it->valoare;
    l.Caption = valoare;
    // As many lines as the value takes and the box holds, centred down it.
    const double rand = qrmeasure::LineSpacing(l.Font);
    // Whole lines that fit, at least one even when the font is taller than the box. The 0.01 keeps
    // a box of exactly two lines from being rounded down to one.
    const int incap = qMax(1, int((cadru.Height + 0.01) / rand));
    // The wrapped line count is held between 1 and the capacity: an empty value still takes one
    // line, and a value of three lines in a box for two is given the height of two.
    const int randuri =
        l.AutoSize ? 1 : int(qBound(qsizetype(1), qrmeasure::WrapText(l.Font, valoare, l.Width).size(), qsizetype(incap)));
    l.Height = randuri * rand;
    // With a spacing of 3.2, two lines in a box 8.5 high start (8.5 - 6.4) / 2 = 1.05 below its
    // top. The lower limit of 0 keeps a label taller than its box from starting above the frame.
    l.Top = cadru.Top + qMax(0.0, (cadru.Height - l.Height) / 2);
}

// Gives the four blanks of the layout until a value is set, and an empty string for an unknown
// name.
QString TqrFormularPlata::Valoare(const QString& numeEticheta) const
{
    const auto it = casete_.constFind(numeEticheta);
    return it == casete_.constEnd() ? QString() : it->valoare->Caption;
}

void TqrFormularPlata::SeteazaText(const QString& numeEticheta, const QString& text)
{
    // A missing name yields a null pointer, which ends the call here.
    if (TQRLabel* l = texte_.value(numeEticheta))
        l->Caption = text;
}

void TqrFormularPlata::SeteazaImagine(const QString& numeImagine, const QImage& imagine)
{
    TQRImage* i = imagini_.value(numeImagine);
    if (!i)
        return;
    i->Picture = imagine;
    // The larger ratio is the one that makes the whole picture fit. A picture of 942 x 600 pixels
    // in the 47.1 x 28.6 box gives 20.0 and about 20.98; at 20.98 it is 28.6 high and about 44.9
    // wide. A null picture leaves the scale as it was.
    if (!imagine.isNull())
        i->PixelsPerMm = qMax(imagine.width() / i->Width, imagine.height() / i->Height);
}
