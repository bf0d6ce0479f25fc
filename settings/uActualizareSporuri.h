#pragma once
// The bonus types, to which people's money rights, the bonus bases and the
// payroll calculation refer.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class TDBCheckBox;
class TDBRadioGroup;
class TPelornAutoCompletitionEdit;

class TfActualizareSporuri : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizareSporuri(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    TDBCheckBox* DBCheckBox1;  // "spor permanent"
    TDBCheckBox* DBCheckBox3;  // "intra la plata cu ora"
    TDBCheckBox* DBCheckBox4;  // "intra la cumul"
    TDBCheckBox* DBCheckBox2;  // "intra la calcul CO"
    TDBRadioGroup* rg1;        // " Calcul: "
    TPelornAutoCompletitionEdit* PelornAutoCompletitionEdit1;  // the calculation base

    void DBCheckBox2KeyDown(int& key, int shift);
    void rg1Change();

protected:
    void DeschidereProprie() override;

private:
    Instanta<TfActualizareSporuri> instanta_;
};

extern TfActualizareSporuri* fActualizareSporuri;
