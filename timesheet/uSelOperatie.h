#pragma once
// One piece-work entry: the operation done and the number of pieces, over
// the current row of dm's tAcord, which the caller has put into insert or
// edit and posts on OK, cancels otherwise.
#include "shell/uAspect.h"

class TDBEdit;
class TDBLookupComboBox;

class TfSelOperatie : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelOperatie(TComponent* owner = nullptr);
    ~TfSelOperatie() override;

    TDBLookupComboBox* Operatie;  // "Operatie executata"
    TDBEdit* Bucati;              // "Nr.Bucati"

    void FormShow() override;
    void OperatieKeyDown(int& key, int shift);
    void BucatiKeyDown(int& key, int shift);
};

extern TForm* fSelOperatie;
TfSelOperatie* SelOperatie();
