#pragma once
// The university payslips one to a row on A4: each row of calcul_stat (dm's
// qManevra) printed with layout 1 of corespondente.
#include "payroll/FluturasConfigurabil.h"
#include "shell/BenziRaport.h"

class TqrFlutFeltrana : public TQuickRep {
public:
    explicit TqrFlutFeltrana(TComponent* owner = nullptr);
    ~TqrFlutFeltrana() override;

    int NrCrt = 1;
    TQRBand* QRBand1;
    payroll::BlocFluturas Bloc;

    void QRBand1BeforePrint();
};

extern TqrFlutFeltrana* qrFlutFeltrana;
