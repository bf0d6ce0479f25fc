#pragma once
// "Luna start stagiu...": a bare list to choose from, with OK and Cancel.
// The caller fills the list, shows it and reads the chosen item's index.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QListWidget;
class QPushButton;

class TfSelectezaluna : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelectezaluna(TComponent* owner = nullptr);
    ~TfSelectezaluna() override;

    QListWidget* lb;
    QPushButton *Ok, *Cancel;

    void FormShow() override;

private:
    Instanta<TfSelectezaluna> instanta_;
};

extern TfSelectezaluna* fSelectezaluna;
