#pragma once
// The public functions with their hierarchical grade and reference salary.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uEditorCatalog.h"

class TDBCheckBox;
class TDBEdit;
class TPelornAutoCompletitionEdit;

class TfFunctii : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfFunctii(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    TDBCheckBox* DBCheckBox1;                           // management post
    TPelornAutoCompletitionEdit* PelornAutoCompletitionEdit1;  // the grade
    TDBEdit* DBEdit4;                                   // reference salary

protected:
    void InainteSalvareProprie() override;

private:
    Instanta<TfFunctii> instanta_;
    Instanta<TForm> ecran_{FerestreDeSetari.Functii, this};
};

extern TfFunctii* fFunctii;

// The functions table as its two editors (this catalogue and the salary
// grid) declare it.
DeclaratieCatalog DeclaratieFunctii(const QString& nume, const QString& caption);
