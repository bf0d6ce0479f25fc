#pragma once
// Which of the two "Stat lichidare" prints: the payroll sheet or the cash
// payment list. The choice stays from one showing to the next.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QRadioButton;
class QGroupBox;
class QPushButton;

class TfIntrebareStat : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfIntrebareStat(TComponent* owner = nullptr);

    QGroupBox* rg1;
    QRadioButton *stat, *lista;  // items 0 and 1 of rg1
    QPushButton *j1, *j2;

    // 0: "&Stat plata lichidare", 1: "&Lista lichidare".
    int ItemIndex() const;
    void SetItemIndex(int i);

    void FormKeyDown(int& key, int shift) override;
    void j1Click();
    void j2Click();

private:
    Instanta<TfIntrebareStat> instanta_;
};

extern TfIntrebareStat* fIntrebareStat;
