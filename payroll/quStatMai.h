#pragma once
// The payroll sheet of May 2011 of a school whose month is split in two
// company schemas: the rights of days 1 to 12 come from the other schema
// (its calcul_stat and calcul_sporuri, by the same person and allowance
// ids), those of days 13 to 31 from the current one (the rows of qCalcul).
// Each person prints the first part's figures beside the second's; the
// allowance lines add the first part's amount; the summary gives the first
// part's totals.
#include "payroll/LiniiDetaliu.h"
#include "platform/report/QuickRep.h"

#include <array>
#include <cstdint>

class TqStatMai : public TQuickRep {
public:
    explicit TqStatMai(TComponent* owner = nullptr);
    ~TqStatMai() override;

    // The allowance and deduction lines under each person.
    bool ArataDetalii = false;
    // The first part's schema, already checked and quoted by the caller.
    QString SchemaPrimaParte;

    // The running totals of the printed persons: the first part's tariff,
    // gross, hourly-pay hours and amount, cumulation hours and amount,
    // penalties, increases, salary worked, and the second part's own
    // activities with hourly pay and cumulation.
    enum Total { Tarifar, Salbrut, Oreplora, Sumaplora, Orecumul, Sumacumul, Penalizari, Majorari, Seflucrat, Salbrut2 };
    std::array<int64_t, 10> Totaluri{};
    void ZeroTotaluri() { Totaluri.fill(0); }

    // The design unit of the bands' heights (a screen pixel), in mm.
    static double Unitate(double v) { return v * 25.4 / 96; }

    void QuickRepBeforePrint(bool& PrintReport);
    void QRBand4BeforePrint(bool& PrintBand);
    void QRBand7BeforePrint(bool& PrintBand);

    TQRBand *QRBand1, *QRBand2, *QRBand4, *QRBand7, *QRBand3;
    TQRLabel *numefirma, *QRLabel2, *QRLabel49, *QRLabel157, *QRLabel163, *certifica, *QRLabel75, *QRLabel76,
        *QRLabel77;
    // The penalty column's heading in the title and in the page header.
    TQRLabel *penalizari1, *penalizari2;
    TQRSysData* Datal;
    // The first part of the person and the second part's gross.
    TQRLabel *oreluc1, *tarifar1, *diminuari, *majorari, *oreplora1, *sumaplora1, *orecumul1, *sumacumul1, *salluc1,
        *salbaza1, *salbrut2;
    TQRLabel *Ttarifar1, *Tsalbaza1, *Toreplora1, *Tsumaplora1, *Torecumul1, *Tsumacumul1, *tdiminuari, *tmajorari,
        *tsalluc1, *tsalbrut2;
    // ql11..ql31 and ql51..ql71.
    std::array<TQRLabel*, 21> sporuri{}, retineri{};
    TQRShape *QRShape11, *QRShape49, *QRShape58, *QRShape17, *QRShape50;

private:
    payroll::LiniiDetaliu detalii_;
};

extern TqStatMai* qStatMai;
