#pragma once
// The split of one day's hours of an employee (a row of justificari): hours
// within the norm, overtime, unexcused absences, night hours, paid time off,
// production stop and late hours. The caller puts dm's tJustificari into
// edit or insert, shows the dialog and posts on OK, cancels otherwise.
#include "shell/uAspect.h"

#include <vector>

class QLabel;
class QPushButton;
class TDBEdit;

class TfJustificare : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfJustificare(TComponent* owner = nullptr);
    ~TfJustificare() override;

    // Set by the caller before showing.
    QString NumeAngajat;
    int ZiuaCurenta = 0;

    QLabel *Ziua, *Marca, *Sectia, *Functia;
    // In tab order: lucr, suplim1, suplim2, nem, noapte, ivr, stp, intarzieri.
    std::vector<TDBEdit*> Campuri;
    QPushButton *DeAcord, *Renunta;

    void FormShow() override;
    // Enter moves to the next control, Esc cancels.
    void CampKeyDown(TDBEdit* camp, int& key, int shift);
};

extern TForm* fJustificare;
TfJustificare* Justificare();
