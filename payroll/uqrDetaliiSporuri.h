#pragma once
// "Centralizator sporuri": the month's allowances section by section, each
// with the amount the section's payroll holds for it, and at the end the
// total of every allowance: every kind of the catalogue (" = 0" when no
// section has it), then any kind the rows hold that the catalogue no longer
// lists. Rows: extra_dm's qDesfasuratorSporuri, grouped by section.
#include "shell/BenziRaport.h"

#include <QHash>
#include <QSet>

class TqrDetaliiSporuri : public TQuickRep {
public:
    explicit TqrDetaliiSporuri(TComponent* owner = nullptr);
    ~TqrDetaliiSporuri() override;

    TQRBand *Titlu, *QRBand3, *QRBand2;
    TQRGroup* QRGroup1;
    TQRLabel *numefirma, *QRLabel3;
    // The total labels ql1, ql2, ... of the last preparation, in three
    // columns, top to bottom.
    std::vector<TQRLabel*> TotalSporuri;

    void QuickRepBeforePrint();

private:
    std::vector<TQRLabel*> etichete_;
};

extern TqrDetaliiSporuri* qrDetaliiSporuri;
