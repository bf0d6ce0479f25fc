/*
 * Builds the labels, expression cells and page number of the payroll statements, and keeps cells
 * able to return to their designed expression. Cells registered through Adauga are restored by
 * Reface, after which FaraColoaneLipsa blanks those whose columns are missing. That order matters,
 * because a blanked cell stays blank until the next Reface.
 */
#include "payroll/BenziRaport.h"

#include <QRegularExpression>

TQRLabel* EtichetaCentrata(TQRBand* banda, const QString& nume, const QString& text, double sus, double puncte,
                           bool aldine)
{
    // The label starts at 0 and takes the whole band width, with AutoSize off so that taCenter has
    // that full width to centre in.
    TQRLabel* l = Eticheta(banda, nume, text, 0, sus, puncte, aldine);
    l->AutoSize = false;
    l->Width = banda->ParentReport()->BandWidth();
    l->Alignment = taCenter;
    return l;
}

TQRExpr* Celula(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                double latime, double puncte, bool aldine, TAlignment aliniere)
{
    auto* e = new TQRExpr(banda, nume);
    e->Expression = expresie;
    e->Left = stanga;
    e->Top = sus;
    e->Width = latime;
    e->Height = puncte * 0.45;
    e->AutoSize = false;
    e->WordWrap = false;
    e->Alignment = aliniere;
    e->Font.setPointSizeF(puncte);
    e->Font.setBold(aldine);
    return e;
}

TQRSysData* NumarPagina(TQuickRep* raport, TQRBand* banda, const QString& text)
{
    auto* p = new TQRSysData(banda, QStringLiteral("Pagina"));
    p->Data = qrsPageNumber;
    p->Text = text;
    p->AutoSize = false;
    p->Width = 40;
    // Half the box width is taken off the middle: on a 190 mm band the 40 mm box runs from 75 to
    // 115.
    p->Left = raport->BandWidth() / 2 - 20;
    p->Top = 1;
    p->Alignment = taCenter;
    p->Font.setPointSizeF(7);
    p->Font.setItalic(true);
    return p;
}

// The expression is copied as it stands now, so register a cell only after its designed expression
// is set. The cell itself is not owned.
void CeluleProiectate::Adauga(TQRExpr* celula) { celule_.push_back({celula, celula->Expression}); }

void CeluleProiectate::Reface()
{
    for (const Proiect& p : celule_)
        p.celula->Expression = p.expresie;
}

void CeluleProiectate::FaraColoaneLipsa(const TQuickRep& raport)
{
    // Names in an expression: words outside quotes that are not followed by
    // "(" (functions).
    static const QRegularExpression nume(QStringLiteral("'[^']*'|([A-Za-z_][A-Za-z0-9_.]*)\\s*(\\()?"));
    // Quoted text matches the first alternative and leaves group 1 empty, so it is skipped. In
    // IF(salnet > 0, 'net', '') only salnet is looked up, as IF is followed by a bracket.
    for (const Proiect& p : celule_) {
        auto it = nume.globalMatch(p.celula->Expression);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.captured(1).isEmpty() || !m.captured(2).isEmpty())
                continue;
            const QString n = m.captured(1);
            if (n.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("not"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0)
                continue;
            if (!raport.FindExpressionField(n)) {
                // One missing column is enough to blank the cell, so the remaining names are not
                // checked.
                p.celula->Expression = QStringLiteral("''");
                break;
            }
        }
    }
}

TComponent* ElementRaport(const TQuickRep* raport, const QString& nume)
{
    // The report's own components win over those of its children, which are searched one level
    // down.
    if (TComponent* c = raport->FindComponent(nume))
        return c;
    for (TComponent* b : raport->ComponentList())
        if (TComponent* c = b->FindComponent(nume))
            return c;
    return nullptr;
}
