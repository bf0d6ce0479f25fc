#pragma once
// Annex 1.2 of declaration 112, section C: every person of asiguratc, one a
// page, with the identity and co-insured block and the fourteen lines of
// the section.
#include "platform/report/QuickRep.h"

class TqPagina7 : public TQuickRep {
public:
    TqPagina7();
    TQRBand *QRBand1, *QRBand2, *QRBand3;
};

extern TqPagina7* qPagina7;
