#pragma once
// The kinds of deductions and net rights, with the switches the payroll
// calculation reads; each kind has its payment obligation, kept by the
// data module's statements.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class TfActualizareRetineriForm : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizareRetineriForm(TComponent* owner = nullptr);

private:
    Instanta<TfActualizareRetineriForm> instanta_;
};

extern TfActualizareRetineriForm* fActualizareRetineriForm;
