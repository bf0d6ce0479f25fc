#pragma once
// The choice of a summary's kind, shared by the payroll summaries, the
// allowance breakdown and the deduction slips: general, selective (ticked
// sections), by staff type, by work point, and the insured-leave kind that
// only the deduction slips print.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QGroupBox>
#include <QList>

class QPushButton;
class QRadioButton;

namespace payroll {

// A group of radio buttons, one of them chosen; a hidden one is not offered.
class TRadioLista : public QGroupBox {
    Q_OBJECT
public:
    TRadioLista(QWidget* parent, const QString& name);

    void Adauga(const QString& text);
    // The items offered.
    int Numar() const;
    QString Text(int index) const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    const QList<QRadioButton*>& Butoane() const { return butoane_; }

private:
    QList<QRadioButton*> butoane_;
};

}  // namespace payroll

class TfIntrebare : public TDialogKelbo {
    Q_OBJECT
public:
    // The kinds, by their index in rg1.
    enum Fel { General = 0, Selectiv = 1, PeTipuriPersonal = 2, PePuncteLucru = 3, ConcediiAsigurari = 4 };

    explicit TfIntrebare(TComponent* owner = nullptr);

    // Set by the caller before every show: true offers only the first three
    // kinds (the allowance breakdown).
    bool PentruSporuri = false;
    // Set by the caller before every show: false leaves out the kind that
    // the caller would print nothing for ("Centralizator concedii
    // asigurari", which only the deduction slips print).
    bool CuConcediiAsigurari = true;

    payroll::TRadioLista* rg1;
    QPushButton *j1, *j2;

    void FormShow() override;
    void DBEdit1KeyDown(int& key, int shift);
    void j1Click();
    void j2Click();

    // The kind chosen with OK.
    int Fel() const { return rg1->ItemIndex(); }

private:
    Instanta<TfIntrebare> instanta_;
};

extern TfIntrebare* fIntrebare;
