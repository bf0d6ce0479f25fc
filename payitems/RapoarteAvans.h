#pragma once
// The advance statements: the statement of a section (qrStatAvans), the
// advance payslips (qrFluturasAvans), the holiday-pay advances (qrAvansCo)
// and the company's summary by section (qrCentralizatorAvans).
#include "payitems/RaportLista.h"

#include <array>

// The titles of the advance deduction columns: the first four advance
// deductions by id, "" for those missing; the columns past the last title
// are switched off with their sums.
void TitluriRetineriAvans(const std::array<TQRLabel*, 4>& titluri,
                          const std::vector<std::vector<TQRPrintable*>>& sumeDupaColoana);

// The statement of a section: the four deduction columns titled with the
// advance deductions' names (and a fifth for those past the fourth, shown
// only when there are any), the rest of the advance, the card part and the
// cash part.
class TqrStatAvans : public RaportTabel {
public:
    TqrStatAvans();
    TQRLabel *QRLabel2, *QRLabel9, *l_tarifar;
    TQRLabel *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    TQRExpr *d_tarifar, *s_tarifar;
    TQRSysData* Datal;
    std::array<TQRLabel*, 5> r{};
    // Shows or hides the base-rate column with its total.
    void ArataTarifar(bool arata);
};

class TqrFluturasAvans : public TqrFluturasSume {
public:
    TqrFluturasAvans();
};

class TqrAvansCo : public RaportTabel {
public:
    TqrAvansCo();
    TQRLabel *QRLabel222, *QRLabel9;
    TQRLabel *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    TQRSysData* Datal;
};

class TqrCentralizatorAvans : public RaportTabel {
public:
    TqrCentralizatorAvans();
    TQRLabel *QRLabel3, *QRLabel7, *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    std::array<TQRLabel*, 4> r{};
    std::array<TQRExpr*, 4> e{}, t{};
    TQRSysData* Datal;
    // The section lines printed so far in this preparation.
    int Contor = 0;
};

extern TqrStatAvans* qrStatAvans;
extern TqrFluturasAvans* qrFluturasAvans;
extern TqrAvansCo* qrAvansCo;
extern TqrCentralizatorAvans* qrCentralizatorAvans;

void CreeazaRapoarteleAvans();
