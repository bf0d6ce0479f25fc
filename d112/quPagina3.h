#pragma once
// Annex 1.1 of declaration 112, page 3: E.2 and E.3 (nil for an employer),
// section F: the income tax of the main seat (F.1) and, one line each, the
// secondary seats (F.2) over the work points as the annex filters them.
#include "d112/PaginiAnexe.h"

class TqPagina3 : public d112::TqPaginaValori {
public:
    TqPagina3();
    TQRBand *QRBand1, *QRBand2;
    // "Suma de plata" of F.1.
    TQRLabel* lF1;
    TQRSysData* NrCrt;
    TQRDBText* codfiscal;
    // The work point's tax as the declaration states it: its own tax and
    // the tax of its day labourers.
    TQRLabel* impozit;
};

extern TqPagina3* qPagina3;
