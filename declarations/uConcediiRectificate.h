#pragma once
// The person's medical-leave certificates of the month to rectify
// ("Selectare concedii de rectificat"): each marked or not, with the kind of
// change (M, A or S).
#include "shell/uAspect.h"

class QPushButton;
class QuenorGrid;
class TDBCheckBox;
class TDBComboBox;

class TfConcediiRectificate : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfConcediiRectificate(TComponent* owner = nullptr);
    ~TfConcediiRectificate() override;

    QuenorGrid* dbg;
    TDBCheckBox* rectificare;  // "Se rectifica"
    TDBComboBox* tipm;         // "Tip modificare"
    QPushButton* JvXPButton1;  // "De &acord"

    void FormShow() override;
    void JvXPButton1Click();
};

extern TfConcediiRectificate* fConcediiRectificate;
