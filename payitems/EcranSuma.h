#pragma once
// What the bonuses and the premiums screens share: the month rows of one
// section (dm's qSalarizare) in a grid over a panel of the item's fields,
// browse mode on the grid and edit mode on the panel of one row, Enter from
// field to field, Esc giving the row up, "&De acord (F12)" saving the row
// and standing again on the same person, and the gross-to-net of the item
// when the focus leaves its gross field.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include "payitems/SumeSeparate.h"

#include <QList>
#include <array>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QuenorGrid;
class TAction;
class TActionList;
class TDBEdit;

namespace payitems {

class TEcranSuma : public TDialogKelbo {
    Q_OBJECT
public:
    QuenorGrid* dbg;
    QWidget* panel;
    // The gross of the item (the shadowed field of the old screens).
    TDBEdit* DBEdit28 = nullptr;
    // The data-aware fields in the order they were laid out.
    QList<TDBEdit*> Campuri;
    QPushButton *b2, *b3;  // "&De acord (F12)", "A&nuleaza (Esc)"
    TActionList* ActionList1;
    TAction* Action1;  // F12

    bool InEditare() const { return editare_; }
    virtual void ModEditare(bool editare);

    void FormClose(TCloseAction& action) override;
    void dbgKeyDown(int& key, int shift);
    // Enter goes to the next control (a button is pressed), Esc cancels.
    void DBEdit1KeyDown(QWidget* camp, int& key, int shift);
    // The item's gross-to-net, on the row being edited.
    virtual void JvgShadow1ControlExit() = 0;
    void b2Click();
    void b3Click();

protected:
    // `titlu`: the caption in browse mode, and before the person's name in
    // edit mode ("<titlu> pentru : NUME PRENUME"). The grid's columns are
    // nume, prenume and cnp with the widths given.
    TEcranSuma(TComponent* owner, TForm*& global, const QString& nume, const QString& titlu, int latNume,
               int latPrenume);

    // A field of the month row on the panel's grid, its caption on its left.
    TDBEdit* Camp(const QString& nume, const QString& eticheta, const QString& coloana, int rand, int coloanaGrila);
    // A plain control with its caption on the panel's grid.
    void Pune(QWidget* control, const QString& eticheta, int rand, int coloanaGrila);
    // The two buttons under the fields, and the Enter order: the controls
    // given, in that order (the buttons among them).
    void Butoane(int rand, const QList<QWidget*>& ordine);
    // Standing on the current row of qSalarizare: runs after each accept.
    virtual void DupaSalvare() {}
    // Edit mode on the employee hub's person when the hub shows the screen,
    // otherwise the grid on its first row in browse mode.
    void InceputRasfoire();
    // The gross-to-net of the row being edited, with the current month's
    // rates and the person's switches: `coloane` are the gross, the
    // unemployment, pension and health contributions, the tax and the net.
    // False (nothing written) when the row is not being edited or the month
    // has no parameters.
    bool BrutLaNetRand(FelSuma fel, const std::array<const char*, 6>& coloane);

    QGridLayout* grila_;
    QList<QWidget*> ordine_;

private:
    QString titlu_;
    bool editare_ = false;
    Instanta<TForm> instanta_;
};

}  // namespace payitems
