#pragma once
// The income sheet of one employee: a block for every month of the sheet's
// query (extra_dm's qSalarizare: the closed months as stored, the open one
// as the payroll computes it now) with the month's hours, days, amounts,
// contributions and net pay, and, on request, its allowance and deduction
// lines.
#include "platform/report/QuickRep.h"

#include <array>

class TqrFisaSalariat : public TQuickRep {
public:
    TqrFisaSalariat();

    // Every block lists its allowance and deduction lines.
    bool CuDefalcare = false;
    // The lines of the block being printed.
    int NrSporuri = 0;
    int NrRetineri = 0;

    TQRBand* QRBand1;  // the block
    TQRLabel *Persoana, *Luna;
    TQRSysData* NrBloc;
    // The hours and the two amount lines that change with the payroll kind.
    TQRLabel *EtichetaOre, *EtichetaSuma1, *EtichetaSuma2, *EtichetaCompensatii;
    TQRExpr *CampOre, *CampSuma1, *CampSuma2, *CampOre1, *CampOre2, *CampCompensatii;
    // ql11..ql30 (allowances) and ql51..ql70 (deductions).
    std::array<TQRLabel*, 20> ql1{}, ql5{};

    // The block's height in pixels: 225 without lines, else 243 and 18 for
    // every second line of the longer list.
    static int InaltimeBloc(bool cuDefalcare, int sporuri, int retineri);

private:
    void InaintePrint();
    void InainteBloc();
};
