#pragma once
// The card hub ("Carduri") and the bulk transfer of the month's card
// amounts ("Se transfera pe card").
#include "shell/FereastraDale.h"

class QCheckBox;
class QPushButton;
class QProgressBar;

class TfCeTransfera : public TForm {
    Q_OBJECT
public:
    explicit TfCeTransfera(TComponent* owner = nullptr);
    ~TfCeTransfera() override;

    QCheckBox *lichidare, *sal13, *avans, *prima, *stimulente, *avansco;
    QPushButton *b1, *b2, *JvXPButton1, *j4;
    QProgressBar* pb;

    void FormShow() override;
    // "Transfer(F12)".
    void b1Click();
    // "Anulare sume".
    void JvXPButton1Click();
};

class TfCarduri : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfCarduri(TComponent* owner = nullptr);
    ~TfCarduri() override;

    void QuenorButton1Click();
    void QuenorButton2Click();
    void QuenorButton3Click();
    void QuenorButton4Click();
};

extern TfCeTransfera* fCeTransfera;
