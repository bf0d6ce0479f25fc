#pragma once
// The site picker of the customer's attendance sheets: the research
// contracts by number; the chosen one is the current row of
// dm's tContrateCercetare.
#include "shell/uAspect.h"

class QuenorGrid;

class TfSelSectieTrelmax : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelSectieTrelmax(TComponent* owner = nullptr);
    ~TfSelSectieTrelmax() override;

    QuenorGrid* QuenorGrid1;

    void FormShow() override;
    void QuenorGrid1KeyDown(int& key, int shift);
};

extern TfSelSectieTrelmax* fSelSectieTrelmax;
