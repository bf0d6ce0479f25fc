#pragma once
// The payment-order printer's main window, without a border: `op.txt`, the
// order report and its own copy of the preview.
#include "shell/tiparitor/uMainTiparitor.h"

class Tqorop;
class Tfxpreview;

class TfMainBrontiel : public TfMainTiparitor {
    Q_OBJECT
public:
    explicit TfMainBrontiel(TComponent* owner = nullptr);
    ~TfMainBrontiel() override;

    Tqorop* qorop;
    Tfxpreview* fxpreview;

    using TfMainTiparitor::Tipareste;
    int Tipareste() override;
};

extern TfMainBrontiel* fMainBrontiel;
