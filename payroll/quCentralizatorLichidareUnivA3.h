#pragma once
// The summary of the month's payroll sheets in the customer's piece-work
// layout: one block per section (or work point) with the piece-work
// minutes and amounts beside the pay columns, the totals, the day and hour
// counters and the signatures.
#include "platform/report/QuickRep.h"

class TqrCentralizatorLichidareUnivA3 : public TQuickRep {
public:
    explicit TqrCentralizatorLichidareUnivA3(TComponent* owner = nullptr);
    ~TqrCentralizatorLichidareUnivA3() override;

    void QuickRepBeforePrint(bool& PrintReport);
    void QRBand3BeforePrint(bool& PrintBand);

    TQRBand *QRBand1, *QRBand2, *QRBand4, *QRBand3, *QRBand5;
    TQRLabel *numefirma, *QRLabel2, *certifica, *QRLabel75, *QRLabel76, *QRLabel77;
    TQRSysData* Datal;
    // The debit headings, values and totals, printed with restplata_pozitiv.
    QList<TQRCustomLabel*> Debite;
};

extern TqrCentralizatorLichidareUnivA3* qrCentralizatorLichidareUnivA3;
