#pragma once
// The payroll sheet of one section in the customer's piece-work layout:
// the piece-work minutes and their amounts beside the pay columns, each
// employee's allowances (four a line) and deductions (three a line) under
// his figures, and the section's totals.
#include "payroll/LiniiDetaliu.h"
#include "platform/report/QuickRep.h"

#include <memory>

class TqrStatLichidareUnivA3 : public TQuickRep {
public:
    explicit TqrStatLichidareUnivA3(TComponent* owner = nullptr);
    ~TqrStatLichidareUnivA3() override;

    // The catalogues' sizes, taken at each preparation.
    int NumarSporuri = 0;
    int NumarRetineri = 0;

    static double Unitate(double v) { return v * 25.4 / 96; }

    void QuickRepBeforePrint(bool& PrintReport);
    void QRBand4BeforePrint(bool& PrintBand);
    void QRBand7BeforePrint(bool& PrintBand);

    TQRBand *QRBand1, *QRBand2, *QRBand4, *QRBand7, *QRBand3;
    // The company lines the run fills (address, registration, inspectorate).
    TQRLabel *t1, *t2, *t3;
    TQRLabel *numefirma, *QRLabel2, *QRLabel49, *certifica, *QRLabel75, *QRLabel76, *QRLabel77;
    TQRSysData* Datal;
    TQRShape *QRShape11, *QRShape49, *QRShape58, *QRShape17, *QRShape50;
    // ql11.. four a line on the left half; ql51.. three a line on the right.
    std::unique_ptr<payroll::GrilaLinii> Sporuri, Retineri;
    // The debit headings, values and totals, printed with restplata_pozitiv.
    QList<TQRCustomLabel*> Debite;

private:
    payroll::LiniiDetaliu detalii_{payroll::CatalogRetineri::Toate};
};

extern TqrStatLichidareUnivA3* qrStatLichidareUnivA3;
