#pragma once
// Pickers of another period of the same firm: the earlier or later schemas
// that share the current company's tax code; and the month picker that the
// start-up creates.
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

class QuenorGrid;

class TfSelLunaPrecedenta : public TDialogKelbo, public EcranAltaPerioada {
    Q_OBJECT
public:
    explicit TfSelLunaPrecedenta(TComponent* owner = nullptr);

    // True: the later periods; false: the earlier ones. Set before showing.
    bool LuniUlterioare = false;
    QuenorGrid* dbg;

    void FormShow() override;
    void dbgKeyDown(int& key, int shift);
    void ListeazaLuniUlterioare(bool ulterioare) override { LuniUlterioare = ulterioare; }
};

class Tfselluna : public TDialogKelbo {
    Q_OBJECT
public:
    explicit Tfselluna(TComponent* owner = nullptr);
    QuenorGrid* dbg;
};

extern TfSelLunaPrecedenta* fSelLunaPrecedenta;
extern Tfselluna* fselluna;
