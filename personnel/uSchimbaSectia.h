#pragma once
// The transfer of an employee to another section ("Transfer"): the
// employee is the current row of dm's tPersonal, the section chosen the
// current row of tSectii. A transfer into the section of passive employees
// ends the maintenance of the dependants he still has in care; every
// transfer zeroes the amounts computed in his row of the current month.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QPushButton;
class QuenorGrid;

class TfSchimbaSectia : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSchimbaSectia(TComponent* owner = nullptr);

    QuenorGrid* dbg;     // the employees
    QWidget* panel;      // "Sectia unde se transfera"
    QuenorGrid* sectie;  // the sections
    QPushButton* BitBtn1;  // "&De acord"
    QPushButton* BitBtn2;  // "Re&nunta"

    // Edit mode (the employee in edit, the sections open) or the list.
    void ModEditare(bool editare);

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void dbgKeyDown(int& key, int shift);
    void sectieKeyDown(int& key, int shift);
    // The transfer.
    void BitBtn1Click();
    void BitBtn2Click();

private:
    Instanta<TForm> instanta_;
};
