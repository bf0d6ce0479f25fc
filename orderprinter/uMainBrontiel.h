#pragma once
// The payment-order printer's main window, without a border: `op.txt`, the
// order report and its own copy of the preview.
#include "platform/ui/Instanta.h"
#include "shell/tiparitor/uMainTiparitor.h"

class Tqorop;
class Tfxpreview;

class TfMainBrontiel : public TfMainTiparitor {
    Q_OBJECT
public:
    explicit TfMainBrontiel(TComponent* owner = nullptr);

    Tqorop* qorop;
    Tfxpreview* fxpreview;

    using TfMainTiparitor::Tipareste;
    int Tipareste() override;

private:
    Instanta<TfMainBrontiel> instanta_;
};

extern TfMainBrontiel* fMainBrontiel;
