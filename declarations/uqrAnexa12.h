#pragma once
// Annex 1.2 of the pension declaration, one sheet from the month's a12 row:
// the front (the employer's lettered figures A. to V.) and the back (the
// address, the statement and the signatory).
#include "declarations/Casete.h"
#include "platform/report/QuickRep.h"

class TqrAnexa12 : public TQuickRep {
public:
    TqrAnexa12();
    ~TqrAnexa12() override;

    // The values, named after the a12 columns.
    declarations::EtichetePeNume Valori;
    TQRLabel *bifinit, *bifrec;  // initial / rectifying
    TQRLabel *bifda, *bifnu;     // work-accident contribution owed
    // The signatory, beside "Numele", "Prenumele" and "Functia *)".
    TQRLabel *numesemn, *prenumesemn, *functiesemn;
};

extern TqrAnexa12* qrAnexa12;
