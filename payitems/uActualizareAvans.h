#pragma once
// The advance entry of one section's employees ("Avansuri salariati"): the
// hours, the amount (computed from the hours) and the card part of each
// employee's advance, the batch of advance hours and tickets, and the
// advance statement and payslips of the section.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QuenorGrid;
class QPushButton;
class QWidget;
class TDBEdit;

class TfActualizareAvans : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfActualizareAvans(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    QWidget *panel, *butoane;
    TDBEdit *DBEdit4, *DBEdit2, *DBEdit3;
    QPushButton *j1, *j2, *j3, *JvXPButton1, *j4;

    void FormShow() override;
    void FormActivate() override;

    void ModEditare(bool editare);
    bool InEditare() const { return editare_; }
    void dbgKeyDown(int& key, int shift);
    void CampKeyDown(TDBEdit* camp, int& key, int shift);
    // Leaving the hours: the amount from them; leaving the amount: the card
    // part when the employee has a bank row this month.
    void DBEdit4Exit();
    void DBEdit2Exit();
    // Saves the row and writes the card part into the bank rows, together.
    void Salveaza();
    void JvXPButton1Click();
    void j1Click();
    void j3Click();

private:
    bool editare_ = false;
    Instanta<TForm> instanta_;
};
