#pragma once
// The payment-slip printer's main window: `fv.txt`, the slip report and the
// program's preview without its export.
#include "shell/tiparitor/uMainTiparitor.h"

class Tqfv;
class TfQuenorPreview;

class TfMainVanelop : public TfMainTiparitor {
    Q_OBJECT
public:
    explicit TfMainVanelop(TComponent* owner = nullptr);
    ~TfMainVanelop() override;

    Tqfv* qfv;
    TfQuenorPreview* fQuenorPreview;

    using TfMainTiparitor::Tipareste;
    int Tipareste() override;
};

extern TfMainVanelop* fMainVanelop;
