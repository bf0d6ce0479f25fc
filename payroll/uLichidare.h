#pragma once
// The settlement menu ("Lichidare" of the main window): sixteen tiles that
// prepare the month, open the month's entry screens section by section, run
// the payroll sheet, the payslips and the summaries and open the other
// statements. Each tile has a handler of its own, named after its button.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"

class TfLichidare : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfLichidare(TComponent* owner = nullptr);

    // Captions by salary type and month; the payroll sheet leaves its
    // difference mode.
    void FormShow() override;
    // K opens the card hub (amounts to the cards and the bank files).

    // ---- the tiles with more than one step (key in brackets) ----
    void QuenorButton1Click();   // [1] "Pontaj lichidare"
    void QuenorButton3Click();   // [8] "Lista viramente"
    void QuenorButton4Click();   // [2] "Retineri / Drepturi nete"
    void QuenorButton7Click();   // [6] "Operatii acord" / "Stat luna mai" / "Plata cu ora/Cumul"
    void QuenorButton10Click();  // [C] "Stimulente" / "Stat plata cu ora/Cumul"
    void QuenorButton11Click();  // [A] "Prime"
    void QuenorButton12Click();  // [D] "Alte drepturi"

    // The captions of buttons 7 and 10 for a salary type and period.
    struct Captiuni {
        QString buton7, buton10;
    };
    static Captiuni CaptiuniDupaTip(int tipSalarizare, int luna, int anul);

    // The tiles whose work is not in this version say so.
    static void Indisponibil();

private:
    // Statements or summaries of hourly, I.D.D. and cumulated pay (salary
    // type 3), through the other-statements dialog.
    void StatePlataCuOra();

    // The main window knows the menu only as a form.
    Instanta<TForm> instanta_;
};
