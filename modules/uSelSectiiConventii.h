#pragma once
// The civil-agreement section picker ("Sectii conventii"): the chosen
// section is the current row of tSectiiConventii.
#include "platform/ui/Instanta.h"
#include "shell/SelectieGrila.h"

class TfSelSectiiConventii : public TSelectieGrila {
    Q_OBJECT
public:
    explicit TfSelSectiiConventii(TComponent* owner = nullptr);

private:
    Instanta<TForm> instanta_;
};
