#pragma once
// Annex 1.1 of declaration 112, page 2: C.3 (work-accident indemnities and
// death grants), C.4, C.5 (subsidies), C.6 and C.7 (unemployment and
// guarantee-fund contributions), section D and E.1, in one title band.
#include "d112/PaginiAnexe.h"

class TqPagina2 : public d112::TqPaginaValori {
public:
    TqPagina2();
    TQRBand* QRBand1;
};

extern TqPagina2* qPagina2;
