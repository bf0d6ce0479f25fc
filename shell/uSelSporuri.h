#pragma once
// The bonus picker: the chosen bonus is the current row of tSporuri.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class TDBLookupListBox;

class TfSelSporuri : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelSporuri(TComponent* owner = nullptr);

    TDBLookupListBox* DBLookupListBox1;

    void FormShow() override;
    void DBLookupListBox1KeyDown(int& key, int shift);

private:
    Instanta<TfSelSporuri> instanta_;
};

extern TfSelSporuri* fSelSporuri;
