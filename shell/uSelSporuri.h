#pragma once
// The bonus picker: the chosen bonus is the current row of tSporuri.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class TDBLookupListBox;

class TfSelSporuri : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelSporuri(TComponent* owner = nullptr);

    TDBLookupListBox* DBLookupListBox1;
    QLabel* Gol;  // shown while there is no bonus: where bonuses are made

    void FormShow() override;
    void DBLookupListBox1KeyDown(int& key, int shift);

private:
    void ArataGol();
    Instanta<TfSelSporuri> instanta_;
};

extern TfSelSporuri* fSelSporuri;
