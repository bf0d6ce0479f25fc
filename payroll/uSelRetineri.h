#pragma once
// The deduction picker: the chosen deduction is the current row of tRetineri.
#include "payroll/SelectieGrila.h"
#include "platform/ui/Instanta.h"

class TfSelRetineri : public payroll::TSelectieGrila {
    Q_OBJECT
public:
    explicit TfSelRetineri(TComponent* owner = nullptr);

private:
    Instanta<TfSelRetineri> instanta_;
};

extern TfSelRetineri* fSelRetineri;
