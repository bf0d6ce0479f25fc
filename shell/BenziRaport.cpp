/*
 * Creates the elements of a report and sets their place, font and content, returning each one so
 * that the report can go on changing it. The specific builders rest on the general ones: Celula on
 * Expresie, ListatLaDreapta on DataListarii, EtichetaCentrata and BlocSemnaturi on Eticheta.
 * Elements are created under their band or report with a name, by which ElementRaport finds them
 * again. CeluleProiectate remembers expressions at design time; at each preparation Reface has to
 * run before FaraColoaneLipsa, which overwrites them.
 */
#include "shell/BenziRaport.h"

#include <QPainter>
#include <QRegularExpression>

namespace {
// Places a text at (stanga, sus) in Arial of that size.
void AseazaArial(TQRCustomLabel* l, double stanga, double sus, double puncte, bool ingrosat)
{
    l->Left = stanga;
    l->Top = sus;
    l->Font = QFont(QStringLiteral("Arial"));
    l->Font.setPointSizeF(puncte);
    l->Font.setBold(ingrosat);
}
} // namespace

TQRBand* Banda(TQuickRep* r, TQRBandType tip, const QString& nume, double inaltime)
{
    auto* b = new TQRBand(r, nume);
    b->BandType = tip;
    b->Height = inaltime;
    return b;
}

TQRLabel* Eticheta(TQRBand* b, const QString& nume, const QString& text, double stanga, double sus, double puncte,
                   bool ingrosat, TAlignment aliniere)
{
    auto* l = new TQRLabel(b, nume);
    l->Caption = text;
    l->Left = stanga;
    l->Top = sus;
    l->Font.setPointSizeF(puncte);
    l->Font.setBold(ingrosat);
    l->Alignment = aliniere;
    return l;
}

TQRExpr* Expresie(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                  double latime, TAlignment aliniere, double puncte, const QString& masca)
{
    auto* e = new TQRExpr(banda, nume);
    e->Expression = expresie;
    e->Mask = masca;
    e->Left = stanga;
    e->Top = sus;
    e->Width = latime;
    // The width given is kept whatever the text, so that right-aligned or centred values line up
    // from row to row.
    e->AutoSize = false;
    e->WordWrap = false;
    e->Alignment = aliniere;
    e->Font.setPointSizeF(puncte);
    return e;
}

TQRExpr* Celula(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                double latime, double puncte, bool aldine, TAlignment aliniere)
{
    TQRExpr* e = Expresie(banda, nume, expresie, stanga, sus, latime, aliniere, puncte);
    // The height is in mm and the font in points: 7 points give 3.15 mm, a little more than the
    // 2.5 mm of the letters' size.
    e->Height = puncte * 0.45;
    e->Font.setBold(aldine);
    return e;
}

TQRSysData* DataListarii(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus,
                         double puncte)
{
    auto* d = new TQRSysData(banda, nume);
    d->Data = qrsDateTime;
    d->Text = text;
    d->Left = stanga;
    d->Top = sus;
    d->Font.setPointSizeF(puncte);
    return d;
}

TQRSysData* NumarulPaginii(TQRBand* banda, const QString& text, double stanga, double puncte)
{
    // The name is fixed, so a lookup by name returns the first such element it meets.
    auto* p = new TQRSysData(banda, QStringLiteral("Pagina"));
    p->Data = qrsPageNumber;
    p->Text = text;
    p->Font.setPointSizeF(puncte);
    p->Left = stanga;
    p->Top = 1;
    return p;
}


TQRShape* LinieOrizontala(TQRBand* b, const QString& nume, double stanga, double sus, double latime)
{
    auto* s = new TQRShape(b, nume);
    s->Shape = qrsHorLine;
    s->Left = stanga;
    // The box is 1 mm high and centred on `sus`, so that the line through its middle falls there:
    // 10 gives a box from 9.5 to 10.5.
    s->Top = sus - 0.5;
    s->Width = latime;
    s->Height = 1;
    return s;
}

TQRShape* LinieVerticala(TQRBand* b, const QString& nume, double stanga, double sus, double inaltime)
{
    auto* s = new TQRShape(b, nume);
    s->Shape = qrsVertLine;
    // The same centring sideways: 20 gives a box from 19.5 to 20.5.
    s->Left = stanga - 0.5;
    s->Top = sus;
    s->Width = 1;
    s->Height = inaltime;
    return s;
}

TQRDBText* Camp(TQRBand* b, const QString& nume, const QString& camp, double stanga, double sus, double puncte,
                bool ingrosat)
{
    auto* d = new TQRDBText(b, nume);
    d->DataField = camp;
    AseazaArial(d, stanga, sus, puncte, ingrosat);
    return d;
}

TQRSysData* ListatLaDreapta(TQRBand* b, double dreapta, double sus)
{
    // The box starts 60 mm before `dreapta` and is 60 mm wide, so 190 gives 130 to 190. The two
    // values must change together, or the right edge moves.
    TQRSysData* d = DataListarii(b, QStringLiteral("Datal"), QStringLiteral("Listat la "), dreapta - 60, sus, 7);
    d->Alignment = taRightJustify;
    d->AutoSize = false;
    d->Width = 60;
    return d;
}


EticheteSemnaturi BlocSemnaturi(TQRBand* b, const QString& nume1, const QString& nume2, const QString& nume3, double stanga,
                        double sus, double puncte)
{
    EticheteSemnaturi s;
    s.certifica = Eticheta(b, QStringLiteral("certifica"), QString(), stanga, sus, puncte);
    QFont fix(QStringLiteral("Courier New"));
    // The hint makes Qt look for another fixed-width font where Courier New is absent; the padded
    // cells of the signatories line up only when all characters are equally wide.
    fix.setStyleHint(QFont::TypeWriter);
    fix.setPointSizeF(puncte);
    const double pas = puncte * 0.5;
    // Pointers to the fields of s, so that the loop both creates the labels and fills the
    // structure returned.
    TQRLabel** linii[3] = {&s.l1, &s.l2, &s.l3};
    const QString nume[3] = {nume1, nume2, nume3};
    for (int i = 0; i < 3; ++i) {
        *linii[i] = Eticheta(b, nume[i], QString(), stanga, sus + (i + 1) * pas + 1, puncte);
        (*linii[i])->Font = fix;
    }
    return s;
}

TQRLabel* EtichetaCentrata(TQRBand* banda, const QString& nume, const QString& text, double sus, double puncte,
                           bool aldine)
{
    TQRLabel* l = Eticheta(banda, nume, text, 0, sus, puncte, aldine);
    l->AutoSize = false;
    // The width is read once, here; a page width changed later does not centre the label again.
    l->Width = banda->ParentReport()->BandWidth();
    l->Alignment = taCenter;
    return l;
}

TQRSysData* NumarPaginiiCentrat(TQuickRep* raport, TQRBand* banda, const QString& text)
{
    // Half of the 40 mm box lies on each side of the middle: a band of 190 gives 75 to 115.
    TQRSysData* p = NumarulPaginii(banda, text, raport->BandWidth() / 2 - 20, 7);
    p->AutoSize = false;
    p->Width = 40;
    p->Alignment = taCenter;
    p->Font.setItalic(true);
    return p;
}

// Keeps the expression as it stands now, so a cell must be added after its designed expression is
// set and before a run changes it. Only the pointer to the cell is kept, so the cell must outlive
// this object.
void CeluleProiectate::Adauga(TQRExpr* celula) { celule_.push_back({celula, celula->Expression}); }

void CeluleProiectate::Reface()
{
    for (const Proiect& p : celule_)
        p.celula->Expression = p.expresie;
}

// Tests the current expressions, including what a run has changed in them, and does not touch the
// saved ones. Without Reface before the next preparation, a blanked cell would stay blank even
// when its column is back.
void CeluleProiectate::FaraColoaneLipsa(const TQuickRep& raport)
{
    // Names in an expression: words outside quotes that are not followed by
    // "(" (functions).
    static const QRegularExpression nume(QStringLiteral("'[^']*'|([A-Za-z_][A-Za-z0-9_.]*)\\s*(\\()?"));
    for (const Proiect& p : celule_) {
        auto it = nume.globalMatch(p.celula->Expression);
        while (it.hasNext()) {
            const auto m = it.next();
            // In SUM(salbrut) + 'a b' the literal has no first capture and SUM has the bracket as
            // its second, so only salbrut is looked up.
            if (m.captured(1).isEmpty() || !m.captured(2).isEmpty())
                continue;
            const QString n = m.captured(1);
            // These words have the shape of a column name but belong to the expression language;
            // looked up as fields, they would blank valid cells.
            if (n.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("not"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0)
                continue;
            if (!raport.FindExpressionField(n)) {
                // One missing column blanks the whole cell, with an empty literal as its
                // expression, so the other names need no check.
                p.celula->Expression = QStringLiteral("''");
                break;
            }
        }
    }
}

// Searches the report itself, then one level below it; the first match in the order of the
// components wins.
TComponent* ElementRaport(const TQuickRep* raport, const QString& nume)
{
    if (TComponent* c = raport->FindComponent(nume))
        return c;
    for (TComponent* b : raport->ComponentList())
        if (TComponent* c = b->FindComponent(nume))
            return c;
    return nullptr;
}

QImage Foarfeca()
{
    QImage img(24, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before drawing; transparent lets the
    // paper show around the scissors.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // Two rings at the left are the handles; the two lines run from them to the right and cross at
    // (15, 8), the middle of their length.
    p.drawEllipse(QRectF(1, 1, 6, 5));
    p.drawEllipse(QRectF(1, 10, 6, 5));
    p.drawLine(QPointF(7, 5), QPointF(23, 11));
    p.drawLine(QPointF(7, 11), QPointF(23, 5));
    return img;
}
