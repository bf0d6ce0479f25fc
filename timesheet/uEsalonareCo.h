#pragma once
// The holiday split: the part of the rest leave that falls into the next
// month goes into the employee's row of that month, valued at the same
// holiday pay a day. Nothing is written until "De acord", which writes the
// next month's row (making it when there is none) and saves the current
// month's row in one transaction.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <cstdint>

class QLineEdit;
class QPushButton;

class TfEsalonareCo : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfEsalonareCo(TComponent* owner = nullptr);

    // The holiday pay a day; set by the timesheet before the dialog shows.
    int64_t SumaPeZi = 0;

    QLineEdit *ZileCo, *SumaBruta, *Avans;  // "Zile CO", "Suma bruta", "Avans"
    QPushButton *DeAcord, *Anuleaza;

    void FormShow() override;
    void TastaCamp(QWidget* camp, int& key, int shift);
    // Enter on "Zile CO": the days at the pay a day.
    void ZileCoEnter();
    void DeAcordClick();
    void AnuleazaClick();

private:
    int idpers_ = 0;
    Instanta<TForm> instanta_;
};
