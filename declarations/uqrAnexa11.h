#pragma once
// Annex 1.1 of the pension declaration, A4 landscape: the heading of the
// month's a12 row on the first page, then one framed block per a11 row in
// the order the calculation wrote them, the legends on every page.
#include "declarations/Casete.h"
#include "platform/report/QuickRep.h"

class TqrAnexa11 : public TQuickRep {
public:
    TqrAnexa11();
    ~TqrAnexa11() override;

    // The heading's values, after the a12 columns; "cod" is the tax-code
    // box (cf, or cnpa for an employer that is a person).
    declarations::EtichetePeNume Antet;
    TQRLabel* bifainit;  // "DECLARATIE initiala"
    TQRLabel* bifa;      // "rectificativa"
};

extern TqrAnexa11* qrAnexa11;
