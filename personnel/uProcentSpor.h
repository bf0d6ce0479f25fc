#pragma once
// One line of a person for the current month: an allowance line of
// tPersoaneSporuri or a deduction or net-right line of tPersoaneRetineri,
// which the caller has appended or put into modify. The dialog writes the
// item, the percent, the amount and (deductions) the "mandat" mark or
// (allowances) the date into the line and never saves it: EditeazaLinie
// shows it and posts the line after OK, cancels it otherwise.
#include "platform/ui/Form.h"
#include "platform/ui/Instanta.h"

class QLabel;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;
class TZTable;

class QPushButton;

class TfProcentSpor : public TForm {
    Q_OBJECT
public:
    explicit TfProcentSpor(TComponent* owner = nullptr);

    // The line is a deduction line (else an allowance line).
    bool PentruRetineri = false;
    // A new line, whose item is chosen in the list (else the item's name shows).
    bool LinieNoua = false;
    // The caller's list of these lines: the dialog shows over it.
    QWidget* Langa = nullptr;

    QLabel* Label4;                        // "Sporuri:" / "Retineri:"
    TDBLookupComboBox* DBLookupComboBox1;  // the item of a new line
    QLabel* spor;                          // the item of an existing line
    QLabel* Gol;                           // a new line, and no item at all: where they are made
    TDBEdit* DBEdit1;                      // "Procent:"
    TDBCheckBox* DBCheckBox1;              // "mandat"
    TDBEdit* DBEdit2;                      // "Suma:"
    QLabel* Label3;                        // "Data acordarii:"
    TDBEdit* DBEdit3;
    QPushButton* BitBtn1;                  // "&De acord"
    QPushButton* BitBtn2;                  // "A&nuleaza"

    void FormShow() override;
    // Enter moves on (and in the last field accepts), Esc cancels.
    void CampKeyDown(QWidget* camp, int& key, int shift);
    // Closes with OK when the line names its item, an allowance line has
    // no negative percent or amount and the person has no other line of it
    // this month; otherwise says which and stays open.
    void Accepta();

    // The line being edited.
    TZTable* Linie() const;
    // "Alegeti sporul !" and the like, for this kind of line.
    QString MesajFaraItem() const;
    QString MesajDublura() const;

    // Over the middle of `Langa`, wholly on its screen.
    void AseazaLangaLista();

private:
    QString campItem() const;
    QLabel* procentSemn_;
    QLabel* etichetaSuma_;
    Instanta<TfProcentSpor> instanta_;
};

extern TfProcentSpor* fProcentSpor;

// Shows the dialog over the current line of the deductions (pentruRetineri)
// or of the allowances, appended or put into modify by the caller, over
// the caller's list of them (`langa`), and
// posts the line after OK, cancels it otherwise (SalveazaDinDialog): a line
// another workstation changed meanwhile is said and shown again with what
// was typed over it; a second line of the same item that another
// workstation wrote meanwhile is dropped with a message. True when the line
// was saved.
bool EditeazaLinie(bool pentruRetineri, bool linieNoua, QWidget* langa = nullptr);
