#pragma once
// The premiums of the month ("Prime"): each employee's premium and vacation
// premium, for the rows of one section or for the employee the employee hub
// chose; when premiums go with the advance their contributions, tax and net
// are worked out as the gross is left, and a wanted net premium ("Prima
// neta") gives the gross premium that leaves it.
#include "payitems/EcranSuma.h"

class QLineEdit;

class TfPrime : public payitems::TEcranSuma {
    Q_OBJECT
public:
    explicit TfPrime(TComponent* owner = nullptr);

    // The wanted net premium: a plain field, "0" in either mode.
    QLineEdit* Edit1;

    void FormShow() override;
    void ModEditare(bool editare) override;
    void JvgShadow1ControlExit() override;
    // Enter searches the gross of the net typed, Esc cancels.
    void Edit1KeyDown(int& key, int shift);
    // The gross premium of the net typed in Edit1 (see the rules in
    // SumeSeparate.h), written with its contributions; the focus moves on.
    void CautaBrutDinNet();

protected:
    // The meal tickets follow the pay just saved.
    void DupaSalvare() override;
};
