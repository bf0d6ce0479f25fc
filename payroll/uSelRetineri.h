#pragma once
// The deduction picker: the chosen deduction is the current row of tRetineri.
#include "shell/SelectieGrila.h"
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"

class TfSelRetineri : public TSelectieGrila {
    Q_OBJECT
public:
    explicit TfSelRetineri(TComponent* owner = nullptr);

private:
    Instanta<TfSelRetineri> instanta_;
    Instanta<TForm> selector_{SelectorRetineri, this};
};

extern TfSelRetineri* fSelRetineri;
