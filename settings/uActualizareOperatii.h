#pragma once
// The piece-work operations, each with the value of one unit.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class TfActualizareOperatii : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizareOperatii(TComponent* owner = nullptr);

private:
    Instanta<TfActualizareOperatii> instanta_;
};

extern TfActualizareOperatii* fActualizareOperatii;
