#pragma once
// The advance dialog: hours and tickets of the advance and the advance
// percentage; or, for piece-work, the percentage of results.
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QLineEdit;

class TfOreAvans : public TForm {
    Q_OBJECT
public:
    explicit TfOreAvans(TComponent* owner = nullptr);
    ~TfOreAvans() override;

    // true: piece-work results; false: the advance.
    bool PentruAcord = false;
    // The advance percentage accepted in Edit3.
    double ProcentAvans = 0;

    QFrame* Panel1;
    QLabel* Label1;  // "Procent realizari" / "Numar ore avans"
    QLineEdit* Edit1;
    QLabel* Label2;  // "Tichete avans"
    QLineEdit* Edit2;
    QLabel* Label3;  // "Procent calcul avans"
    QLineEdit* Edit3;

    void FormShow() override;
    void Edit1KeyDown(int& key, int shift);
    void Edit2KeyDown(int& key, int shift);
    void Edit3KeyDown(int& key, int shift);
    void FormClose(TCloseAction& action) override;

private:
    // Shows the message and keeps the focus in the field when its text is
    // not a whole number.
    bool intreg(QLineEdit* camp);
    // A percentage was accepted in Edit3 during this showing.
    bool procentAcceptat_ = false;
};

extern TfOreAvans* fOreAvans;
