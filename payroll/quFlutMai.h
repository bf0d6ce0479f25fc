#pragma once
// The payslips of May 2011 of a school whose month is split in two company
// schemas: one under the other on portrait pages, each with the first
// part's rights beside the second's, its allowance lines with the first
// part's amounts, its deduction lines, and a cut line.
#include "payroll/LiniiDetaliu.h"
#include "platform/report/QuickRep.h"

#include <memory>

class TqrFlutMai : public TQuickRep {
public:
    explicit TqrFlutMai(TComponent* owner = nullptr);
    ~TqrFlutMai() override;

    // The first part's schema, already checked and quoted by the caller.
    QString SchemaPrimaParte;

    static double Unitate(double v) { return v * 25.4 / 96; }

    void QuickRepBeforePrint(bool& PrintReport);
    void QRBand1BeforePrint(bool& PrintBand);

    TQRBand* QRBand1;
    TQRLabel *QRLabel3, *QRLabel6, *QRLabel11, *comp1, *numefirma;
    TQRExpr* comp2;
    TQRLabel *tarifar1, *plora1, *cumul1, *brut1;
    TQRShape *QRShape2, *QRShape38, *QRShape39, *QRShape44;
    TQRImage* QRImage1;
    // ql11.. (allowances, two a line on the left half) and ql51.. (deductions).
    std::unique_ptr<payroll::GrilaLinii> Sporuri, Retineri;

private:
    payroll::LiniiDetaliu detalii_{payroll::CatalogRetineri::Toate};
};

extern TqrFlutMai* qrFlutMai;
