#pragma once
// Annex 1.2 of declaration 112, section B, page 1 of a person: the identity
// and co-insured block, B.1, B.1.1 and B.2 items 1 to 4. One title band for
// the person the caller has made current in tAsiguratb; its values are
// labels named after the columns of asiguratb, which the caller fills
// (the identity lines are read from the row itself).
#include "platform/report/QuickRep.h"

class TqPagina5 : public TQuickRep {
public:
    TqPagina5();
    TQRBand* QRBand1;
};

extern TqPagina5* qPagina5;
