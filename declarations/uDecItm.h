#pragma once
// The labour-inspectorate declaration ("Raportare Inspectoratul Teritorial
// de Munca"): the month's number of employees, salary fund and commission,
// computed when the screen shows and open to correction, printed on the
// statutory form or saved into the month's file of the inspectorate. The
// record is validated before either: a refused field stops both.
#include "declarations/EcranDeclaratie.h"
#include "declarations/LinieItm.h"

class QCheckBox;
class QLineEdit;

class TfDecItm : public TEcranDeclaratie {
    Q_OBJECT
public:
    explicit TfDecItm(TComponent* owner = nullptr);
    ~TfDecItm() override;

    QCheckBox* cb;  // "Declaratie rectificativa"
    QLineEdit *m1, *m2, *m3, *m4;  // employees, fund, commission due, commission paid
    QPushButton *JvXPButton1, *JvXPButton2;

    // The employees of the sections of labour contracts, their fund and the
    // commission at the month's rate, into the four edits.
    void FormShow() override;
    // The record of the screen and the company; raises with a message
    // naming what is not a whole number.
    declarations::DateItm DateDeclaratie() const;
    QString LinieDeclaratieItm() const;
    // The labels of the form from the validated fields; false when a stored
    // number is not one (the labels set so far keep their text).
    bool CompleteazaFormularItm();
    void JvXPButton1Click();  // print
    void JvXPButton2Click();  // save

private:
    // The record built and validated (its message shown when refused, then
    // `refuz`); false when it may not go further.
    bool Valideaza(declarations::DateItm& d, const QString& refuz);
};

extern TfDecItm* fDecItm;
