#pragma once
// One bank account of a person for the current month: the current row of
// dm's tConturiLaBanci, which the money-rights screen has appended (with
// the person and the month) or put into modify; it posts the row when the
// dialog closes with OK and cancels it otherwise. A bank the catalogue
// lacks is added through the bank editor.
#include "personnel/DialogRand.h"
#include "platform/ui/Instanta.h"

class TPelornAutoCompletitionEdit;

class TfContBancar : public personnel::TDialogRand {
    Q_OBJECT
public:
    explicit TfContBancar(TComponent* owner = nullptr);

    TDBEdit* DBEdit1;  // "Simbol cont"
    TDBEdit* DBEdit2;  // "Nr /ID cont"
    TPelornAutoCompletitionEdit* PelornAutoCompletitionEdit1;  // "Banca"

    // Enter in "Banca" accepts, once the edit has written its bank.
    void CampKeyDown(QWidget* camp, int& key, int shift) override;
    // Closes with OK when the account names its bank: one without would
    // not show in the person's list.
    void BitBtn1Click() override;
    // A bank the catalogue lacks: its editor adds it.
    void PelornAutoCompletitionEdit1NotInListSource();

private:
    Instanta<TfContBancar> instanta_;
};

extern TfContBancar* fContBancar;
