#pragma once
// The payment-slip printer's main window: `fv.txt`, the slip report and the
// program's preview without its export.
#include "platform/ui/Instanta.h"
#include "shell/tiparitor/uMainTiparitor.h"

class Tqfv;
class TfQuenorPreview;

class TfMainVanelop : public TfMainTiparitor {
    Q_OBJECT
public:
    explicit TfMainVanelop(TComponent* owner = nullptr);

    Tqfv* qfv;
    TfQuenorPreview* fQuenorPreview;

    using TfMainTiparitor::Tipareste;
    int Tipareste() override;

private:
    Instanta<TfMainVanelop> instanta_;
};

extern TfMainVanelop* fMainVanelop;
