#pragma once
// The unemployment declaration ("Declaratie A.J.O.F.M."): the subsidies,
// exemptions and reductions of the month typed into its chapter-2 row,
// chapter 1 and chapter 2 printed, and the two dBase files saved for the
// agency; every print and the save calculate the declaration first.
#include "declarations/EcranDeclaratie.h"

class QCheckBox;
class TDBEdit;

class TfSomaj : public TEcranDeclaratie {
    Q_OBJECT
public:
    explicit TfSomaj(TComponent* owner = nullptr);
    ~TfSomaj() override;

    QLabel *Label1, *Label2;  // the titles of the two boxes
    // The eighteen amounts, by column of cap2.
    std::vector<TDBEdit*> Sume;
    QCheckBox* cb;             // "Declaratie rectificativa"
    QCheckBox* cbsomajtehnic;  // "Rectific automat salariatii cu somaj tehnic" (March to July 2009)
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3;

    TDBEdit* Suma(const QString& coloana) const;

    void FormShow() override;
    // The calculation with the box's state.
    void CalculDeclaratieSomaj();
    void JvXPButton1Click();  // chapter 1
    void JvXPButton2Click();  // chapter 2
    void JvXPButton3Click();  // the files
};

extern TfSomaj* fSomaj;

namespace declarations {

// Chapters 1 (cap1 under the month's cap2 row) and 2 (that row), as the
// work tables stand; the multi-company cumulation prints them too.
void ListeazaCap1();
void ListeazaCap2();

}  // namespace declarations
