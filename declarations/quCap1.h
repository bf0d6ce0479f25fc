#pragma once
// Chapter 1 of the unemployment declaration, A4 landscape: the insured
// persons' lines of cap1 in their order, under the heading of the month's
// chapter-2 row, with the totals of the base and the contribution. The
// multi-company cumulation prints it as well.
#include "declarations/Casete.h"
#include "platform/report/QuickRep.h"

class TqCap1 : public TQuickRep {
public:
    TqCap1();
    ~TqCap1() override;

    // The heading: the month, the year, the codes and the name of the
    // chapter-2 row.
    declarations::EtichetePeNume Antet;
};

extern TqCap1* qCap1;
