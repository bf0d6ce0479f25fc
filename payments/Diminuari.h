#pragma once
// The employer contributions due on the pay reductions of the ticked
// sections (order 1933/2010): the reductions' total and, at the month's
// rates, the unemployment, pension (by work group), health, CCI and FAMBP
// amounts, with the report that books them.
#include "platform/core/Currency.h"
#include "platform/report/QuickRep.h"

#include <QList>
#include <cstdint>

namespace payments {

struct Diminuari {
    Currency total, bazaSomaj, bazaCas1, bazaCas2, bazaCas3, bazaSanatate, bazaFambp;
    Currency procentSomaj, procentCas1, procentCas2, procentCas3, procentSanatate, procentCci, procentFambp;
    // base × rate %, rounded half up to whole lei; no at-least-1 rule here.
    static int64_t Suma(Currency baza, Currency procent);
};

// The bases over the payroll rows of the sections and the rates of the open
// month's parameters row; false (nothing computed) when the month has no
// parameters row or no working days.
bool CalculeazaDiminuari(const QList<int>& sectii, Diminuari& d);

}  // namespace payments

class TqrReducerilePulii : public TQuickRep {
public:
    TqrReducerilePulii();
    ~TqrReducerilePulii() override;
    TQRLabel *firma, *QRLabel17, *l[10];
    void Pune(const payments::Diminuari& d);
};

extern TqrReducerilePulii* qrReducerilePulii;
