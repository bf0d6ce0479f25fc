#pragma once
// "Desfasurator calcul numar mediu angajati": the headcount of each day of
// the month and the average.
#include "payments/NumarMediu.h"
#include "platform/report/QuickRep.h"

class TqrCalculNumarMediu : public TQuickRep {
public:
    TqrCalculNumarMediu();
    ~TqrCalculNumarMediu() override;
    TQRLabel *firma, *QRLabel32, *QRLabel34;
    TQRLabel *z[31], *n[31];
    // The last computation, printed by the band.
    payments::NumarMediu ValoriZilnice;
};

extern TqrCalculNumarMediu* qrCalculNumarMediu;
