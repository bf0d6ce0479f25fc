#include "shell/BenziRaport.h"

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
    auto* p = new TQRSysData(banda, QStringLiteral("Pagina"));
    p->Data = qrsPageNumber;
    p->Text = text;
    p->Font.setPointSizeF(puncte);
    p->Left = stanga;
    p->Top = 1;
    return p;
}
