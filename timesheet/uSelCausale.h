#pragma once
// The choice of one code of the time clock ("Sel. causale"): its codes and
// descriptions, the chosen one the current line.
#include "shell/uAspect.h"
#include "shell/uTrelmax_dm.h"

class QTableWidget;

class TfSelCausale : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelCausale(TComponent* owner = nullptr);
    ~TfSelCausale() override;

    QTableWidget* dbg;
    std::vector<Causala> Causali;

    void FormShow() override;
    // The code of the current line; empty when none.
    Causala Aleasa() const;
};

extern TForm* fSelCausale;
TfSelCausale* SelCausale();
