#pragma once
// The payroll sheet "Stat plata lichidare" of one section.
#include "platform/report/QuickRep.h"

class TqrStatLichidare : public TQuickRep {
public:
    explicit TqrStatLichidare(TComponent* owner = nullptr);
    ~TqrStatLichidare() override;

    // Print the allowance and deduction lines of each employee.
    bool ArataDetalii = false;
    // Difference mode: allowances against the company period of
    // SchemaDiferenta, no deduction lines.
    bool StatDiferenta = false;
    QString SchemaDiferenta;
};

extern TqrStatLichidare* qrStatLichidare;
