#pragma once
// The allowance hours of the timesheet's person ("Calcul sporuri"): the
// company's allowances and, for the one chosen, the person's line of the
// current month, whose percent, amount and hours (for universities hours a
// day and days worked) are changed here. Lines are made in the money
// rights; an allowance the person has no line of shows "nedefinit".
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QuenorGrid;
class TDBEdit;

class TfOreSporuri : public TDialogKelbo, public EcranOreSporuri {
    Q_OBJECT
public:
    explicit TfOreSporuri(TComponent* owner = nullptr);

    QuenorGrid* DBGrid1;  // the allowances
    QWidget* Panel1;      // the person's line
    TDBEdit* DBEdit1;     // "Procent spor"
    TDBEdit* DBEdit2;     // "Suma"
    QLabel *Label5, *Label6;         // "nedefinit" under them
    QStackedWidget* PageControl1;    // general, universities
    TDBEdit* DBEdit3;                // "Numar de ore"
    TDBEdit* DBEdit4;                // "Ore pe zi"
    TDBEdit* DBEdit5;                // "Zile lucrate"
    QPushButton *BitBtn1, *BitBtn2;  // "&De acord", "Re&nunta"
    QPushButton* BitBtn3;            // closes

    // The person has a line of the allowance chosen this month.
    bool AreSporul = false;
    void ArataSporul(bool areSporul) override;

    void FormShow() override;
    // A line left half typed is dropped.
    void FormClose(TCloseAction& action) override;
    void ModEditare(bool editare);
    void DBGrid1KeyDown(int& key, int shift);
    void CampKeyDown(QWidget* camp, int& key, int shift);
    void BitBtn1Click();
    void BitBtn2Click();

private:
    QList<QWidget*> campuri_;
    QList<QLabel*> etichete_;
    Instanta<TForm> instanta_;
};
