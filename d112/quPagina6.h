#pragma once
// Annex 1.2 of declaration 112, section B, page 2 of a person: B.2 items 5
// to 7, B.3 and B.4 from the current row of tAsiguratb (title band
// QRBand1), then one block a certificate of section D (detail band QRBand2
// over dm's qManevra, which the caller fills with the person's rows).
#include "platform/report/QuickRep.h"

class TqPagina6 : public TQuickRep {
public:
    TqPagina6();
    TQRBand *QRBand1, *QRBand2;
};

extern TqPagina6* qPagina6;
