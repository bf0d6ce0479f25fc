#include "payroll/BenziRaport.h"

#include <QRegularExpression>

TQRBand* Banda(TQuickRep* raport, TQRBandType tip, const QString& nume, double inaltime)
{
    auto* b = tip == rbGroupHeader ? new TQRGroup(raport, nume) : new TQRBand(raport, nume);
    b->BandType = tip;
    b->Height = inaltime;
    return b;
}

TQRLabel* Eticheta(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus, double puncte,
                   bool aldine)
{
    auto* l = new TQRLabel(banda, nume);
    l->Caption = text;
    l->Left = stanga;
    l->Top = sus;
    l->Height = puncte * 0.45;
    l->Font.setPointSizeF(puncte);
    l->Font.setBold(aldine);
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

TQRSysData* ListatLa(TQRBand* banda, double dreapta, double sus, const QString& nume)
{
    auto* d = new TQRSysData(banda, nume);
    d->Data = qrsDateTime;
    d->Text = QStringLiteral("Listat la ");
    d->AutoSize = false;
    d->Width = 60;
    d->Left = dreapta - d->Width;
    d->Top = sus;
    d->Alignment = taRightJustify;
    d->Font.setPointSizeF(7);
    d->Font.setItalic(true);
    return d;
}

TQRSysData* NumarPagina(TQuickRep* raport, TQRBand* banda, const QString& text)
{
    auto* p = new TQRSysData(banda, QStringLiteral("Pagina"));
    p->Data = qrsPageNumber;
    p->Text = text;
    p->AutoSize = false;
    p->Width = 40;
    p->Left = raport->BandWidth() / 2 - 20;
    p->Top = 1;
    p->Alignment = taCenter;
    p->Font.setPointSizeF(7);
    p->Font.setItalic(true);
    return p;
}

BlocSemnaturi AdaugaSemnaturi(TQRBand* banda, double sus, const QString& numeLinia1, const QString& numeLinia2,
                              const QString& numeLinia3)
{
    BlocSemnaturi b;
    b.certifica = Eticheta(banda, QStringLiteral("certifica"),
                           QStringLiteral("Certificam corectitudinea si exactitatea datelor,"), 0, sus, 8, true);
    QFont fix(QStringLiteral("Courier New"), 8);
    fix.setStyleHint(QFont::TypeWriter);
    b.linia1 = Eticheta(banda, numeLinia1, QString(), 0, sus + 5, 8);
    b.linia2 = Eticheta(banda, numeLinia2, QString(), 0, sus + 9, 8);
    b.linia3 = Eticheta(banda, numeLinia3, QString(), 0, sus + 13, 8);
    for (TQRLabel* l : {b.linia1, b.linia2, b.linia3})
        l->Font = fix;
    return b;
}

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
                p.celula->Expression = QStringLiteral("''");
                break;
            }
        }
    }
}

TComponent* ElementRaport(const TQuickRep* raport, const QString& nume)
{
    if (TComponent* c = raport->FindComponent(nume))
        return c;
    for (TComponent* b : raport->ComponentList())
        if (TComponent* c = b->FindComponent(nume))
            return c;
    return nullptr;
}
