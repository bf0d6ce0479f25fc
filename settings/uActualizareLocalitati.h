#pragma once
// The localities catalogue: places with their county, which the personnel
// screens pick (the locality of residence).
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uEditorCatalog.h"

class TDBLookupComboBox;

class TfActualizareLocalitati : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizareLocalitati(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    TDBLookupComboBox* DBLookupComboBox1;  // the county

private:
    Instanta<TfActualizareLocalitati> instanta_;
    Instanta<TForm> ecran_{FerestreDeSetari.Localitati, this};
};

extern TfActualizareLocalitati* fActualizareLocalitati;
