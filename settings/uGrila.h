#pragma once
// The salary grid of budget institutions: the functions table with the
// grid's columns (grade or seniority band, studies, staff type, norm,
// coefficient and sum ranges, reference salary, order).
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uEditorCatalog.h"

class QLabel;
class TDBComboBox;
class TPelornAutoCompletitionEdit;

class TfGrila : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfGrila(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    TPelornAutoCompletitionEdit* PelornAutoCompletitionEdit1;  // the grade
    QLabel* LabelTreapta;                               // "Grad" or "Transa vechime"
    TDBComboBox* ComboTip;                              // "Tip personal"

protected:
    void DupaDeschidere() override;
    void InainteSalvareProprie() override;

private:
    Instanta<TfGrila> instanta_;
    Instanta<TForm> ecran_{FerestreDeSetari.Grila, this};
};

extern TfGrila* fGrila;
