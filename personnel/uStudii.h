#pragma once
// One studies row of an employee: the current row of dm's tStudii, which
// the personal-data window has appended or put into modify.
#include "personnel/DialogRand.h"
#include "platform/ui/Instanta.h"

class TfStudii : public personnel::TDialogRand {
    Q_OBJECT
public:
    explicit TfStudii(TComponent* owner = nullptr);

    TDBEdit* DBEdit1;  // "Denumire"

private:
    Instanta<TfStudii> instanta_;
};

extern TfStudii* fStudii;
