/*
 * Helpers that build report bands and their contents in code. Each creates one element, or a small
 * group, under the report or band given as its owner, sets its place and look, and returns the
 * pointers so that the caller can adjust them further. Texts are set in Arial, except for the
 * three signature lines, which need a fixed pitch.
 */
#include "payroll/Raport.h"

namespace raport {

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
    l->Font = QFont(QStringLiteral("Arial"));
    l->Font.setPointSizeF(puncte);
    l->Font.setBold(ingrosat);
    l->Alignment = aliniere;
    return l;
}

TQRExpr* Expresie(TQRBand* b, const QString& nume, const QString& expresie, double stanga, double sus, double latime,
                  double puncte, TAlignment aliniere, const QString& masca)
{
    auto* e = new TQRExpr(b, nume);
    e->Expression = expresie;
    e->Mask = masca;
    e->Left = stanga;
    e->Top = sus;
    e->Width = latime;
    // AutoSize is off so that the given width holds and right or centre alignment has a fixed box
    // to work in; without wrapping the value stays on one line.
    e->AutoSize = false;
    e->WordWrap = false;
    e->Alignment = aliniere;
    e->Font = QFont(QStringLiteral("Arial"));
    e->Font.setPointSizeF(puncte);
    // The height follows the font size: 8 points give 3.6, 10 points give 4.5.
    e->Height = puncte * 0.45;
    return e;
}

TQRShape* LinieOrizontala(TQRBand* b, const QString& nume, double stanga, double sus, double latime)
{
    auto* s = new TQRShape(b, nume);
    s->Shape = qrsHorLine;
    s->Left = stanga;
    // The box is 1 high and starts half a unit higher, so its middle falls on sus: 20 gives a box
    // from 19.5 to 20.5.
    s->Top = sus - 0.5;
    s->Width = latime;
    s->Height = 1;
    return s;
}

TQRShape* LinieVerticala(TQRBand* b, const QString& nume, double stanga, double sus, double inaltime)
{
    auto* s = new TQRShape(b, nume);
    s->Shape = qrsVertLine;
    // The same centring sideways: the middle of the box, 1 wide, falls on stanga.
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
    d->Left = stanga;
    d->Top = sus;
    d->Font = QFont(QStringLiteral("Arial"));
    d->Font.setPointSizeF(puncte);
    d->Font.setBold(ingrosat);
    return d;
}

TQRSysData* ListatLa(TQRBand* b, double dreapta, double sus)
{
    // The name is fixed, unlike in the other helpers, so code can look for Datal whatever the
    // report.
    auto* d = new TQRSysData(b, QStringLiteral("Datal"));
    d->Data = qrsDateTime;
    d->Text = QStringLiteral("Listat la ");
    d->Font = QFont(QStringLiteral("Arial"), 7);
    d->Alignment = taRightJustify;
    d->AutoSize = false;
    // The caller gives the right edge: with dreapta 190 the box runs from 130 to 190 and the text
    // ends at 190.
    d->Left = dreapta - 60;
    d->Width = 60;
    d->Top = sus;
    return d;
}

TQRSysData* Pagina(TQRBand* b, const QString& nume, double stanga, double sus, double puncte)
{
    auto* p = new TQRSysData(b, nume);
    p->Data = qrsPageNumber;
    p->Text = QStringLiteral("Pagina: ");
    p->Left = stanga;
    p->Top = sus;
    p->Font = QFont(QStringLiteral("Arial"));
    p->Font.setPointSizeF(puncte);
    return p;
}

Semnaturi BlocSemnaturi(TQRBand* b, const QString& nume1, const QString& nume2, const QString& nume3, double stanga,
                        double sus, double puncte)
{
    Semnaturi s;
    s.certifica = Eticheta(b, QStringLiteral("certifica"), QString(), stanga, sus, puncte);
    QFont fix(QStringLiteral("Courier New"));
    // The hint lets Qt choose another fixed-pitch font where Courier New is not installed, so text
    // aligned with blanks keeps its columns.
    fix.setStyleHint(QFont::TypeWriter);
    fix.setPointSizeF(puncte);
    // The line step grows with the font. At 8 points it is 4, which places the three lines at 5, 9
    // and 13 below sus, under the certifica label.
    const double pas = puncte * 0.5;
    // Pointers to the members of s let one loop create the three labels and fill l1, l2 and l3.
    // Eticheta sets Arial, so the fixed font has to be assigned after it; the captions start
    // empty.
    TQRLabel** linii[3] = {&s.l1, &s.l2, &s.l3};
    const QString nume[3] = {nume1, nume2, nume3};
    for (int i = 0; i < 3; ++i) {
        *linii[i] = Eticheta(b, nume[i], QString(), stanga, sus + (i + 1) * pas + 1, puncte);
        (*linii[i])->Font = fix;
    }
    return s;
}

}  // namespace raport
