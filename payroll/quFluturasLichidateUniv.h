#pragma once
// The payslips in the customer's piece-work layout: one block per
// employee down portrait pages, the piece-work minutes and counters, the
// pay as captions and values in three columns, the allowances and the
// deductions two a line, and a cut line.
#include "payroll/LiniiDetaliu.h"
#include "platform/report/QuickRep.h"

#include <memory>

class TqrFluturasLichidateUniv : public TQuickRep {
public:
    explicit TqrFluturasLichidateUniv(TComponent* owner = nullptr);
    ~TqrFluturasLichidateUniv() override;

    int NumarSporuri = 0;
    int NumarRetineri = 0;

    static double Unitate(double v) { return v * 25.4 / 96; }

    void QuickRepBeforePrint(bool& PrintReport);
    void QRBand1BeforePrint(bool& PrintBand);

    TQRBand* QRBand1;
    TQRLabel *QRLabel3, *numefirma, *decupati;
    TQRShape *QRShape2, *QRShape38, *QRShape28, *QRShape44;
    TQRImage* QRImage1;
    // ql11.. on the left half, ql51.. on the right, two a line.
    std::unique_ptr<payroll::GrilaLinii> Sporuri, Retineri;

private:
    payroll::LiniiDetaliu detalii_{payroll::CatalogRetineri::Toate};
};

extern TqrFluturasLichidateUniv* qrFluturasLichidateUniv;

// The allowance and deduction values of a row of the piece-work layouts:
// the hours as given, the tariff as stored, the net salary as it stands.
payroll::RandLinii RandLiniiAcord(const TDataSet& rand, qint64 ore);
// "Spor (10% pt. 8 ore)  150": the percent as a whole number.
QString TextSporIntreg(const payroll::FelDetaliu& f, const Currency& procent, int modcalcul, const Currency& nrore,
                       qint64 sumastat);
