#pragma once
// The value dialog: one whole number (days of holiday, days worked, the
// month up to which a takeover runs, or a number whose prompt the caller
// writes into Label1).
#include "shell/uAspect.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfCereValoare : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCereValoare(TComponent* owner = nullptr);
    ~TfCereValoare() override;

    // The modes, set by each caller; on when 1 (ZileLucrate when set).
    int ZileConcediu = 0;
    bool ZileLucrate = false;
    int LunaPreluare = 0;
    // The result; -1 when the text typed is not a whole number.
    int ValoareIntrodusa = 0;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* JvXPButton3;  // "&De acord"
    QToolButton* j4;           // cancels

    void FormShow() override;
    void JvXPButton3Click();
    void Edit1KeyDown(int& key, int shift);
    void j4Click();

private:
    int zileLucratoare() const;
};

extern TfCereValoare* fCereValoare;
