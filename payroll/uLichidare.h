#pragma once
// The settlement menu ("Lichidare" of the main window): sixteen tiles that
// prepare the month, open the month's entry screens section by section, run
// the payroll sheet, the payslips and the summaries and open the other
// statements. Two tiles change with the salary type and the month (hourly
// pay, May 2011 of a school).
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"

class TfLichidare : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfLichidare(TComponent* owner = nullptr);

    // The tiles' faces by salary type and month; the payroll sheet leaves
    // its difference mode.
    void FormShow() override;
    // K opens the card hub (amounts to the cards and the bank files).

    // ---- the tiles with more than one step (key in brackets) ----
    void QuenorButton1Click();   // [1] "Pontaj lichidare"
    void QuenorButton3Click();   // [8] "Lista viramente"
    void QuenorButton4Click();   // [2] "Retineri / Drepturi nete"
    void QuenorButton11Click();  // [A] "Prime"
    void QuenorButton12Click();  // [D] "Alte drepturi"

    // The tiles whose work is not in this version say so.
    static void Indisponibil();

private:
    // Statements or summaries of hourly, I.D.D. and cumulated pay (salary
    // type 3), through the other-statements dialog.
    void StatePlataCuOra();

    // The main window knows the menu only as a form.
    Instanta<TForm> instanta_;
};
