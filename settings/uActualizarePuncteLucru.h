#pragma once
// The work points and funding sources, each with its own tax code, to
// which sections belong.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class TfActualizarePuncteLucru : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizarePuncteLucru(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

    TDBEdit* DBEdit2;  // the tax code
    TDBEdit* DBEdit3;  // the tax of day labourers

    // Leaving the tax code tests it; the value stays either way.
    void JvgShadow1ControlExit();

private:
    Instanta<TfActualizarePuncteLucru> instanta_;
};

extern TfActualizarePuncteLucru* fActualizarePuncteLucru;
