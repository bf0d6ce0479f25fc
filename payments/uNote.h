#pragma once
// The accounting note's lines ("Configurare note contabile"): the list of
// the lines with their obligation and accounts, and the navigator's panel
// over the line under the list's cursor (obligation, debit and credit
// accounts, amount).
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class TDBLookupComboBox;

class TfNote : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfNote(TComponent* owner = nullptr);

    TDBLookupComboBox* cb;  // the obligation
    TDBEdit *DBEdit2, *DBEdit3;  // debit account, amount (DBEdit1: credit account)

    // The lookup's keys: Enter copies the chosen obligation's accounts into
    // the line and moves on; Esc cancels.
    void cbKeyDown(int& key, int shift);

protected:
    void InainteActiuneProprie() override;
    void DeschidereProprie() override;
    void InainteSalvareProprie() override;
    void DupaActiuneProprie() override;

private:
    // The line under the list's cursor, read anew when another workstation
    // changed the lines; false (and said) when it is no longer there.
    bool LiniaListei();

    bool liniaRecitita_ = false;
    Instanta<TForm> instanta_;
};

namespace payments {

// "Configurare note contabile": the list of the lines (those of a note kind
// when the note is split, all the company's otherwise) and the editor.
void ConfigurareNoteContabile();

}  // namespace payments
