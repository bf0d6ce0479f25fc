#pragma once
// The university payslips four to a row on A3: each position of a row of
// prepare_fluturasi_norvila (dm's qManevra) printed with its own layout of
// corespondente (1 to 4), and a summary of the section at the end.
#include "payroll/FluturasConfigurabil.h"
#include "shell/BenziRaport.h"

#include <array>

class TqrFlutNorvila : public TQuickRep {
public:
    explicit TqrFlutNorvila(TComponent* owner = nullptr);
    ~TqrFlutNorvila() override;

    // The running number of the payslips; 1 at every preparation.
    int NrCrt = 1;

    TQRBand *QRBand3, *QRBand4, *QRBand2;
    std::array<payroll::BlocFluturas, 4> Blocuri;
    TQRLabel* total;
    std::array<TQRLabel*, 10> ts{}, st{}, sr{}, tr{};
    std::array<TQRLabel*, 2> sind{}, ssind{};
    std::array<TQRLabel*, 3> LB{}, SLB{};

    void QuickRepBeforePrint();
    void QRBand3BeforePrint();
    void QRBand4BeforePrint();
};

extern TqrFlutNorvila* qrFlutNorvila;

// The section's line of a payslip: its name, the month and the year.
QString AntetSectieFluturas();
