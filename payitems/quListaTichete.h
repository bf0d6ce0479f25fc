#pragma once
// The meal-ticket reports: the distribution list of a section with the
// series handed to each person (qrListaTichete), the ticket counts per
// person (qrNumarTichete), the compensated tickets (qrTicheteCompensate)
// and the tickets per section (qrCentralizatorTichete).
#include "payitems/RaportLista.h"
#include "platform/core/Currency.h"

class TqrListaTichete : public RaportTabel {
public:
    TqrListaTichete();
    // The advance tickets; otherwise those of the settlement.
    bool TicheteAvans = false;
    TQRLabel *QRLabel2, *Sectia, *serii1, *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    TQRSysData* Datal;
};

class TqrNumarTichete : public RaportTabel {
public:
    TqrNumarTichete();
    TQRLabel* QRLabel2;
};

class TqrTicheteCompensate : public RaportTabel {
public:
    TqrTicheteCompensate();
    // The month; the value of a line's withheld tickets.
    TQRLabel *QRLabel11, *QRLabel9;

private:
    Currency tichetBrut_;
};

class TqrCentralizatorTichete : public RaportTabel {
public:
    TqrCentralizatorTichete();
    TQRLabel *QRLabel2, *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    TQRSysData* Datal;
};

extern TqrListaTichete* qrListaTichete;
extern TqrNumarTichete* qrNumarTichete;
extern TqrTicheteCompensate* qrTicheteCompensate;
extern TqrCentralizatorTichete* qrCentralizatorTichete;
void CreeazaRapoarteleTichete();


