#pragma once
// Further gross rights, debts and benefits of the month rows of one
// section's employees ("Alte drepturi"): other gross rights, the debts of
// contributions and tax, the 13th salary, gift vouchers and benefits in
// kind, edited on the joined row of dm's qSalarizare. "&De acord (F12)"
// saves the row and has the timesheet compensate its meal tickets.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QList>

class QLabel;
class QPushButton;
class QuenorGrid;
class TAction;
class TActionList;
class TDBEdit;

class TfAlteDrepturi : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfAlteDrepturi(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    QWidget* Panel1;
    // The fields in their Enter order ("Alte drepturi brute" first).
    QList<TDBEdit*> Campuri;
    QPushButton *j1, *j2;  // "&De acord (F12)", "A&nuleaza (Esc)"
    QLabel *LabelActNormativ, *LabelContract;  // the two captions kept hidden
    TActionList* ActionList1;
    TAction* Action1;  // F12

    void FormShow() override;
    // Nothing typed is left in the shared row for another screen to save.
    void FormClose(TCloseAction& action) override;
    void ModEditare(bool editare);
    void dbgKeyDown(int& key, int shift);
    void CampKeyDown(QWidget* camp, int& key, int shift);
    void j1Click();
    void j2Click();

private:
    Instanta<TForm> instanta_;
};
