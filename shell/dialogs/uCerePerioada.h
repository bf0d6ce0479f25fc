#pragma once
// The period dialog: a range of months of the current year and, unless
// FaraProcent is set, a percentage.
#include "shell/uAspect.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfCerePerioada : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCerePerioada(TComponent* owner = nullptr);
    ~TfCerePerioada() override;

    // true: the months only; false: the months and the percentage.
    bool FaraProcent = false;

    QLabel* Label1;  // "De la luna"
    QComboBox* luna1;
    QLabel* Label2;  // "Pana la luna"
    QComboBox* luna2;
    QLabel* Label3;  // "Procent"
    QLineEdit* procent;
    QLabel* Label4;  // "%"
    QPushButton* j1;  // "&De acord"
    QPushButton* j2;  // "Re&nunta"

    void FormShow() override;
    void j1Click();
    void j2Click();
    // Also the keys of procent and j1; Sender is the control pressed.
    void luna1KeyDown(QWidget* Sender, int& key, int shift);
    void luna2KeyDown(int& key, int shift);

private:
    // Enter moves on in this order (the hidden percentage passed over).
    void urmatorul(QWidget* w);
    std::vector<QWidget*> ordine_;
};

extern TfCerePerioada* fCerePerioada;
