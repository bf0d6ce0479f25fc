#pragma once
// The staff annex for the school inspectorate: for each person of the
// ticked sections the pay of the month before ("ANUL 2009 luna
// decembrie") beside the pay of the month ("ANUL 2010 luna ianuarie"),
// column by column, with the totals and the share of the allowances outside
// the new base salary.
#include "personnel/RaportPersonal.h"

#include <QList>

class TqrAnexaInspectorat : public TQuickRep {
public:
    TqrAnexaInspectorat();

    TQRLabel *unitatea, *ordonator, *cui, *QRLabel2;

    // Opens dm's qManevra on the rows of the sections given (none: no row).
    static void Deschide(const QList<int>& sectii);
};
