#pragma once
// A person's share of one kind of accounting note ("Note contabile"): the
// current row of dm's tPersoaneNote, appended or put into modify by the
// money-rights screen, which posts it after OK and cancels it otherwise.
// A person's shares total at most 100 %: the dialog refuses, with a message,
// a percent above what his other shares leave.
#include "personnel/DialogRand.h"
#include "platform/core/Currency.h"
#include "platform/ui/Instanta.h"

class TDBLookupComboBox;

class TfRepartizareNote : public personnel::TDialogRand {
    Q_OBJECT
public:
    explicit TfRepartizareNote(TComponent* owner = nullptr);

    TDBLookupComboBox* DBLookupComboBox1;  // "Tip nota contabile (activitate)"
    TDBEdit* DBEdit1;                      // "Procent"

    // False for a new share, whose caller has set the maximum to what is
    // left of 100; true for a change, whose maximum the dialog works out
    // from the person's other shares when it shows.
    bool ModificareCota = false;
    Currency Maxim() const { return maxim_; }
    void SetMaxim(Currency maxim) { maxim_ = maxim; }

    // The note list has the focus; a new share asks at most the maximum.
    void FormShow() override;
    // Enter in the percent accepts.
    void CampKeyDown(QWidget* camp, int& key, int shift) override;
    // Closes with OK when a note is chosen and the percent is above 0 and
    // within what the person's other shares, as stored now, leave of 100.
    void BitBtn1Click() override;

    // What the person's shares other than the one with this id (none: 0)
    // leave of 100; never below 0.
    static Currency RamasDin100(int idpers, int idExceptat);

private:
    Currency maxim_ = Currency(100);
    Instanta<TfRepartizareNote> instanta_;
};

extern TfRepartizareNote* fRepartizareNote;
