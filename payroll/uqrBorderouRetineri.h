#pragma once
// "Borderou retineri": one deduction of the month, person by person, with
// what was to be deducted, what was deducted and what remains owed for the
// next month, by section with its totals, then the grand total. Rows:
// extra_dm's qBorderouRetinere.
#include "shell/BenziRaport.h"

class TqrBorderouRetineri : public TQuickRep {
public:
    explicit TqrBorderouRetineri(TComponent* owner = nullptr);
    ~TqrBorderouRetineri() override;

    TQRBand *Titlu, *QRBand3, *grupfuter, *Sumar, *Subsol;
    TQRGroup* QRGroup1;
    TQRLabel *numefirma, *QRLabel10, *QRLabel2, *lm, *QRLabel8, *sect, *totalsectie;
    TQRExpr *QRExpr5, *QRExpr8, *QRExpr3;

    void QRGroup1BeforePrint();
    void grupfuterBeforePrint();
};

extern TqrBorderouRetineri* qrBorderouRetineri;

// The name of a section of tSectii, which is left on it; empty for an id
// that no section has.
QString DenumireSectie(const QVariant& idsectie);
