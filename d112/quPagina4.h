#pragma once
// Annex 1.2 of declaration 112, section A: every person of asigurata, one a
// page, with the identity and co-insured block and the fifteen lines of the
// section.
#include "platform/report/QuickRep.h"

class TqPagina4 : public TQuickRep {
public:
    TqPagina4();
    TQRBand *QRBand1, *QRBand2, *QRBand3;
};

extern TqPagina4* qPagina4;
