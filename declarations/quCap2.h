#pragma once
// Chapter 2 of the unemployment declaration, one A4 landscape page from the
// month's cap2 row: the totals, the employer's identification and address,
// the subsidies recouped and to be refunded, the signatory. The
// multi-company cumulation prints it as well.
#include "declarations/Casete.h"
#include "platform/report/QuickRep.h"

class TqCap2 : public TQuickRep {
public:
    TqCap2();
    ~TqCap2() override;

    // Every value of the page, named after its column of cap2; besides
    // them "tcad" (set by the screen) and the company's "iban" and "banca".
    declarations::EtichetePeNume Valori;
};

extern TqCap2* qCap2;
