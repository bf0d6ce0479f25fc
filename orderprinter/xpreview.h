#pragma once
// The payment-order printer's copy of the report preview: the program's
// preview without its export; its keys work as in the program's.
#include "components/uQuenorPreview.h"
#include "platform/ui/Instanta.h"

class Tfxpreview : public TfQuenorPreview {
    Q_OBJECT
public:
    explicit Tfxpreview(TComponent* owner = nullptr);

private:
    Instanta<Tfxpreview> instanta_;
};

extern Tfxpreview* fxpreview;
