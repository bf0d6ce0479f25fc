#pragma once
// Annex 1.1 of declaration 112, page 1: section A (identification), section
// B (statistical indicators), C.1 (working conditions) and C.2 (health
// indemnities), all in one title band, printed even when empty.
#include "d112/PaginiAnexe.h"

class TqPagina1 : public d112::TqPaginaValori {
public:
    TqPagina1();
    TQRBand* QRBand1;
};

extern TqPagina1* qPagina1;
