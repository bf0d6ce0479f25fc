#pragma once
// The piece-work checks of the time clock's month (shown after the anomaly
// view with Trelmax): three printed lists of person-month rows whose minutes
// do not fit the pay form or the presence, and the piece-work employees
// missing from the outside file min.dbf.
#include "shell/uAspect.h"
#include "shell/RaportTabel.h"

class QPushButton;

class TfIntrebareTrelmax : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfIntrebareTrelmax(TComponent* owner = nullptr);
    ~TfIntrebareTrelmax() override;

    QPushButton *Lista1, *Lista2, *Lista3, *Mindbf;

    // Lists 1 to 3, each shown through the preview.
    void Listeaza(int lista);
    // The piece-work employees of production sections missing from min.dbf.
    void VerificaMindbf();
};

// The report of list 1, 2 or 3 (A4 portrait, a group per section).
class TqrAnomaliiTrelmax : public RaportTabel {
public:
    explicit TqrAnomaliiTrelmax(int lista);
    TQRLabel* QRLabel7;  // the month
};

// The text of list 1, 2 or 3 over the current month; luna and anul bound.
QString TextAnomaliiTrelmax(int lista);

extern TForm* fIntrebareTrelmax;
TfIntrebareTrelmax* IntrebareTrelmax();
