#pragma once
// One dependant or co-insured person of an employee: the current row of
// dm's tCoasigurati, which the employee card has appended or put into
// modify; the card posts it when the dialog closes with OK and cancels it
// otherwise.
#include "personnel/DialogRand.h"
#include "platform/ui/Instanta.h"

class TPelornAutoCompletitionEdit;

class TfCoasigurati : public personnel::TDialogRand {
    Q_OBJECT
public:
    explicit TfCoasigurati(TComponent* owner = nullptr);

    QWidget* Panel1;
    TDBEdit* DBEdit1;    // "Nume"
    TDBEdit* DBEditCnp;  // "CNP"
    // "Localitate": one of the company's localities, none typed here. A
    // name the list lacks is refused as it is left, and again by "De
    // acord", saying so and where localities are added; it stays typed.
    TPelornAutoCompletitionEdit* Localitate;

    // The panel is enabled at every show.
    void FormShow() override;
    // Enter in "CNP" tests it before moving on.
    void CampKeyDown(QWidget* camp, int& key, int shift) override;
    // Closes with OK only when the name, trimmed, has two letters or more.
    void BitBtn1Click() override;

private:
    Instanta<TfCoasigurati> instanta_;
};

extern TfCoasigurati* fCoasigurati;

// The CNP check of the record screens: a text CodFiscalValid rejects shows
// "CNP eronat !!!"; it only warns, once for each text typed.
void VerificaCnp(TDBEdit* camp);
// The same check when the field is left with a text in it.
void VerificaCnpLaIesire(TDBEdit* camp);
