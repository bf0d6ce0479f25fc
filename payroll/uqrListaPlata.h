#pragma once
// The cash payment list "LISTA PLATA CASIERIE": the employees paid at the
// cashier's desk, section by section, with the rest to pay, a place to
// sign, a total per section, a general total and the signatures. The rows
// are those of dm->qManevra, opened by the caller, who sets `luna`.
#include "platform/report/QuickRep.h"

class TqrListaPlata : public TQuickRep {
public:
    explicit TqrListaPlata(TComponent* owner = nullptr);
    ~TqrListaPlata() override;

    TQRBand *titlu0, *grup, *detaliu, *QRBand5, *subsol;
    TQRGroup* QRGroup1;
    TQRLabel *numefirma, *titlu, *luna, *sectia, *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    TQRExpr *totalGrup, *totalGeneral;

    void QRGroup1BeforePrint();
    void QRBand5BeforePrint();
};

extern TqrListaPlata* qrListaPlata;
