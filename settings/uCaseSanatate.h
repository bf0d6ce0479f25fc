#pragma once
// The health-insurance houses with their address and contract data.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

class TfCaseSanatate : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfCaseSanatate(TComponent* owner = nullptr);
    using TfEditorCatalog::AdaugaNou;

private:
    Instanta<TfCaseSanatate> instanta_;
};

extern TfCaseSanatate* fCaseSanatate;
