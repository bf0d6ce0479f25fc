#pragma once
// The pension declaration ("Declaratie C.N.P.A.S."): the kind (normal,
// technical unemployment, agreements) and whether it rectifies, the month's
// work-accident figures typed into its a12 row, annexes 1.1 and 1.2 printed
// and the two dBase files saved for the pension house; every action
// calculates the declaration first.
#include "declarations/CalculPensii.h"
#include "declarations/EcranDeclaratie.h"

class QCheckBox;
class QRadioButton;
class TDBEdit;

class TfPensii : public TEcranDeclaratie {
    Q_OBJECT
public:
    explicit TfPensii(TComponent* owner = nullptr);
    ~TfPensii() override;

    // "Tip declaratie": "Declaratie normala", "Declaratie pentru somaj
    // tehnic", "Declaratie conventii cod civil, drepturi de autor".
    QRadioButton* rg1[3];
    QCheckBox* cb;  // "Declaratie rectificativa"
    // The sixteen figures, row by row.
    std::vector<TDBEdit*> Cifre;
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3;

    declarations::FelPensii Fel() const;
    TDBEdit* Cifra(const QString& coloana) const;

    void FormShow() override;
    void Calculeaza();
    void JvXPButton1Click();  // annex 1.1
    void JvXPButton2Click();  // annex 1.2
    void JvXPButton3Click();  // the files
};

extern TfPensii* fPensii;

namespace declarations {

// The printed annexes 1.1 (a11 under the month's a12 row) and 1.2 (that
// row), as the work tables stand; the multi-company cumulation prints them
// too.
void ListeazaAnexa11(bool rectificativa);
void ListeazaAnexa12(bool rectificativa);

}  // namespace declarations
