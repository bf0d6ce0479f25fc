#pragma once
// The sections catalogue: the groups of employees by which the monthly
// screens, statements and declarations work.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TPelornAutoCompletitionEdit;

class TfActualizareSectii : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizareSectii(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    TDBComboBox* JvDBComboBox1;                         // tip
    TDBCheckBox* cb1;                                   // "impozitare cu 10%"
    TPelornAutoCompletitionEdit* PelornAutoCompletitionEdit1;  // the work point
    TDBEdit* DBEdit2;                                   // "Cod ordine"
    TDBEdit* DBEdit3;                                   // "Cod capitol", not edited

    void JvDBComboBox1KeyDown(int& key, int shift);

protected:
    void InainteActiuneProprie() override;

private:
    // The 10% tax applies only to the allowances section kind.
    void ArataImpozit10();

    // The global of the data module's events, which know the window only as a form.
    Instanta<TForm> instanta_;
};
