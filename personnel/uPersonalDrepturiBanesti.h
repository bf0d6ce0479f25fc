#pragma once
// The money rights of the employees of one section for the current month
// ("Actualizare drepturi banesti"): the salary fields of the person's month
// row and record (the joined row of dm's qSalarizare, its page chosen by
// the payroll kind), his allowance lines and bank accounts of the month and
// his shares of the accounting notes. The opener has opened qSalarizare on
// the section; the employee hub has also put its person's row into modify.
// Lines, accounts and shares are saved at once by their own buttons; the
// person's fields by "&De acord (F12)", and Esc drops what was typed.
#include "personnel/LiniiPersoana.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <memory>
#include <vector>

namespace personnel { class PanouCampuri; }
class QLabel;
class QPushButton;
class QStackedWidget;
class QuenorGrid;
class TAction;
class TActionList;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;

class TfPersonalDrepturiBanesti : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfPersonalDrepturiBanesti(TComponent* owner = nullptr);
    ~TfPersonalDrepturiBanesti() override;

    QuenorGrid* dbg;
    // Every control but the person list.
    QWidget* panel;
    TDBEdit* DBEditTarifar;  // "Salariul de incadrare"
    QLabel* LabelVechime;
    // The standard, schools and universities pages, without tabs.
    QStackedWidget* PageControl1;
    TDBCheckBox* BonusDublu;  // "bonus dublu"
    TDBGrid *DBGrid1, *DBGrid2, *DBGrid3;  // allowances, accounts, note shares
    QPushButton *j1, *j2;                  // "&De acord (F12)", "A&nuleaza (Esc)"
    QPushButton *b1, *b2, *b3;             // allowance lines
    QPushButton *bc1, *bc2, *bc3;          // accounts
    QPushButton *bn1, *bn2, *bn3;          // note shares
    QPushButton* JvXPButton1;              // "Info sal minim"
    TActionList* ActionList1;
    TAction* Action1;  // F12

    void FormShow() override;
    void FormActivate() override;
    // Nothing typed is left in the shared row for another screen to save.
    void FormClose(TCloseAction& action) override;

    void ModEditare(bool editare);
    void QuenorGrid1KeyDown(int& key, int shift);
    // Enter moves on, Esc drops what was typed.
    void CampKeyDown(QWidget* camp, int& key, int shift);
    void j1Click();
    void j2Click();
    void b1Click();
    void b2Click();
    void b3Click();
    void bc1Click();
    void bc2Click();
    void bc3Click();
    void bn1Click();
    void bn2Click();
    void bn3Click();
    void DBGrid1KeyDown(int& key, int shift);
    void DBGrid2KeyDown(int& key, int shift);
    void JvXPButton1Click();

private:
    void construiestePanoul();
    QWidget* construiestePagini();
    void DeschideSporuriSiNote();
    void DeschideConturi();
    void activeazaButoaneLinii();
    int idpers() const;

    std::vector<std::unique_ptr<personnel::PanouCampuri>> panouri_;
    std::vector<QWidget*> ordine_;
    personnel::LiniiPersoana sporuri_, conturi_;
    Instanta<TForm> instanta_;
};
