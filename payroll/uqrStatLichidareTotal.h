#pragma once
// "TOTAL GENERAL STATE", the closing page of a payroll-sheet run over
// several sections: a line per section, the sums of every money column of
// those sections in one framed block, and the month's totals per allowance
// and per deduction of the same sections. The rows are those of
// dm->qManevra (calcul_centralizator), opened by the caller.
#include "payroll/GrilaStat.h"
#include "payroll/LiniiDetaliu.h"
#include "payroll/ProiectRaport.h"
#include "platform/report/QuickRep.h"

#include <QList>
#include <memory>

class TqrStatLichidareTotal : public TQuickRep {
public:
    explicit TqrStatLichidareTotal(TComponent* owner = nullptr);
    ~TqrStatLichidareTotal() override;

    // The sections whose sheets were printed; empty: the whole company.
    QList<int> Sectii;

    TQRBand *QRBand1, *QRBand3, *QRBand7, *QRBand8;
    TQRLabel *QRLabel25, *QRLabel26;
    TQRExpr *QRExpr9, *QRExpr17;
    TQRSysData* Datal;
    std::unique_ptr<payroll::GrilaLinii> sporuri, retineri;

    void QuickRepBeforePrint();
    void QRBand7BeforePrint();

    // The statement of the allowance (or deduction) totals of the sections.
    static QString TextTotaluri(bool sporuri, const QString& prefix);

private:
    payroll::ProiectRaport proiect_;
};

extern TqrStatLichidareTotal* qrStatLichidareTotal;
