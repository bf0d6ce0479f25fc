#pragma once
// The record sheet of one employee ("FISA DE EVIDENTA NR:"): identity,
// address and identity card in the title (dm's qManevra), the dependants and
// then the studies as lines (dm's qManevra2), languages and function in the
// summary.
#include "platform/report/QuickRep.h"

class TqrFisaEvidenta : public TQuickRep {
public:
    TqrFisaEvidenta();

    TQRLabel* Firma;
    TQRExpr *cnp, *Liniuta;

    // Fills qManevra and qManevra2 with the employee's rows and opens them.
    static void Deschide(int idpers);

private:
    void InainteLinie();
};
