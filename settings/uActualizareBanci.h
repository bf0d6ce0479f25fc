#pragma once
// The banks that pay salaries onto cards, with the format of their file.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uEditorCatalog.h"

class TDBComboBox;

class TfActualizareBanciForm : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizareBanciForm(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    TDBComboBox* JvDBComboBox1;  // the bank file's format

private:
    Instanta<TfActualizareBanciForm> instanta_;
    Instanta<TForm> ecran_{FerestreDeSetari.Banci, this};
};

extern TfActualizareBanciForm* fActualizareBanciForm;
