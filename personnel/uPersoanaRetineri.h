#pragma once
// The deductions and net rights of the month of the employees of one
// section ("Retineri / drepturi nete salariati"): the person's lines are
// added, changed and deleted one at a time through the line dialog, each
// saved at once. The opener has opened qSalarizare on the section.
#include "personnel/LiniiPersoana.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QPushButton;
class QuenorGrid;
class TAction;
class TActionList;
class TDBGrid;

class TfPersoanaRetineri : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfPersoanaRetineri(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    QWidget* panel;  // the right panel, disabled while browsing
    // "Retineri/drepturi operate (denumire/procent/suma):"
    TDBGrid* DBLookupListBox1;
    QPushButton *j1, *j2;      // "&De acord (F12)", "A&nuleaza (Esc)"
    QPushButton *b1, *b2, *b3;  // add, modify, delete a line
    TActionList* ActionList1;
    TAction* Action1;  // F12

    void FormShow() override;
    void FormActivate() override;
    // A line left half typed is dropped.
    void FormClose(TCloseAction& action) override;

    void ModEditare(bool editare);
    void QuenorGrid1KeyDown(int& key, int shift);
    void DBLookupListBox1KeyDown(int& key, int shift);
    void j1Click();
    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();

private:
    void DeschideRetineri();
    void activeazaButoane();
    int idpers() const;

    personnel::LiniiPersoana retineri_;
    Instanta<TForm> instanta_;
};
