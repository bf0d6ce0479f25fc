/*
 * Places report printables in boxes of fixed position and size, and refills named labels from a
 * row of values. Captions, running numbers and tick marks carry their own frame; a value drawn in
 * a box gets a separate shape for the frame, with its text narrowed inside it. EtichetePeNume
 * remembers the labels it makes, so a report adds them once and then fills them whenever a row is
 * to be printed.
 */
#include "declarations/Casete.h"

#include "shell/BenziRaport.h"

namespace declarations {

namespace {

// A printable in a box of fixed size, not growing with its text.
template <class T>
T* InCaseta(T* p, double x, double y, double w, double h, double puncte, TAlignment aliniere, bool cadru)
{
    p->Left = x;
    p->Top = y;
    p->Width = w;
    p->Height = h;
    p->AutoSize = false;
    p->Alignment = aliniere;
    p->Font.setPointSizeF(puncte);
    p->Frame.SetAll(cadru);
    return p;
}

// A value in a framed box: the frame is drawn apart and the value kept a
// little inside it, so a figure or a name does not touch the lines.
constexpr double kMarginePeOrizontala = 0.8;

void Cadru(TQRBand* b, const QString& nume, double x, double y, double w, double h)
{
    auto* s = new TQRShape(b, nume + QStringLiteral("_cadru"));
    s->Shape = qrsRectangle;
    s->Left = x;
    s->Top = y;
    s->Width = w;
    s->Height = h;
}

}  // namespace

TQRLabel* Caseta(TQRBand* b, const QString& nume, const QString& text, double x, double y, double w, double h,
                 double puncte, bool ingrosat)
{
    auto* l = InCaseta(new TQRLabel(b, nume), x, y, w, h, puncte, taCenter, true);
    l->Caption = text;
    l->WordWrap = true;
    l->Font.setBold(ingrosat);
    return l;
}

TQRExpr* CasetaCamp(TQRBand* b, const QString& nume, const QString& expresie, double x, double y, double w, double h,
                    double puncte, TAlignment aliniere)
{
    Cadru(b, nume, x, y, w, h);
    // The margin is taken from both sides: a box at x 10 and 20 wide puts the value at 10.8 with a
    // width of 18.4.
    TQRExpr* e = Expresie(b, nume, expresie, x + kMarginePeOrizontala, y, w - 2 * kMarginePeOrizontala, aliniere, puncte);
    e->Height = h;
    return e;
}

TQRSysData* NumarRand(TQRBand* b, double x, double y, double w, double h, double puncte)
{
    auto* n = InCaseta(new TQRSysData(b, QStringLiteral("nrcrt")), x, y, w, h, puncte, taCenter, true);
    n->Data = qrsDetailNo;
    return n;
}

TQRLabel* Bifa(TQRBand* b, const QString& nume, double x, double y)
{
    return Caseta(b, nume, QStringLiteral("X"), x, y, 4, 4, 8, true);
}

TQRLabel* Text(TQRBand* b, const QString& nume, const QString& text, double x, double y, double puncte, bool ingrosat,
               double w, TAlignment aliniere)
{
    TQRLabel* l = Eticheta(b, nume, text, x, y, puncte, ingrosat, aliniere);
    // Without a width the label stays as Eticheta made it; with one, the starting height follows
    // the font, 3.6 for 8 points.
    if (w > 0) {
        l->AutoSize = false;
        l->WordWrap = true;
        l->AutoStretch = true;
        l->Width = w;
        l->Height = puncte * 0.45;
    }
    return l;
}

TQRLabel* EtichetePeNume::Adauga(TQRBand* b, const QString& nume, double x, double y, double w, double puncte,
                                 bool cuCadru, TAlignment aliniere, double h)
{
    if (h <= 0)
        h = puncte * 0.5;
    if (cuCadru)
        Cadru(b, nume, x, y, w, h);
    const double m = cuCadru ? kMarginePeOrizontala : 0;
    auto* l = InCaseta(new TQRLabel(b, nume), x + m, y, w - 2 * m, h, puncte, aliniere, false);
    l->WordWrap = false;
    // A name added twice keeps only the later label here, so Umple would no longer change the
    // earlier one.
    etichete_.insert(nume, l);
    return l;
}

void EtichetePeNume::Umple(const QHash<QString, QString>& rand)
{
    // Names are matched letter for letter, and rows from Randuri have lower-case keys, so a label
    // meant for such a row needs a lower-case name.
    for (auto i = etichete_.cbegin(); i != etichete_.cend(); ++i)
        i.value()->Caption = rand.value(i.key());
}

}  // namespace declarations
