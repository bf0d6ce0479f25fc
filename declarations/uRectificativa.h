#pragma once
// One person's rectification ("Rectificare"): the name and code he was
// declared under, the kind of change and the declarations to rectify; for
// the medical-leave declaration, the certificates of the month.
#include "shell/uAspect.h"

class QPushButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;

class TfRectificativa : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfRectificativa(TComponent* owner = nullptr);
    ~TfRectificativa() override;

    TDBEdit *numevechi, *prenumevechi, *cnpvechi;
    TDBComboBox* tipm;  // "Tip modificare"
    TDBCheckBox *rectsomaj, *rectpensii, *rectsanatate, *rectconcedii, *rectfiscala;
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3;  // "Alege &concedii", "De &acord", "A&nuleaza"

    void FormShow() override;
    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();
};

extern TfRectificativa* fRectificativa;
