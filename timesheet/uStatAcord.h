#pragma once
// The individual piece-work sheet: the date range dialog (TfSelAcord) and
// the report of the operations an employee did in it ("Raport operatii
// executate"), with a total per day and a general total.
#include "shell/uAspect.h"
#include "shell/RaportTabel.h"

class QDateEdit;
class QPushButton;

class TqrStatAcord : public RaportTabel {
public:
    TqrStatAcord();
    TQRLabel *QRLabel5, *QRLabel8;  // the person, the interval
    TQRLabel* Data;                 // the entry's date on each detail line
};

class TfSelAcord : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelAcord(TComponent* owner = nullptr);
    ~TfSelAcord() override;

    QDateEdit *DeLa, *PanaLa;
    QPushButton *Afiseaza, *Terminare;

    void FormShow() override;
    // The sheet of the current employee of tPersonal between the two dates.
    void AfiseazaClick();
};

extern TForm* fSelAcord;
TfSelAcord* SelAcord();
