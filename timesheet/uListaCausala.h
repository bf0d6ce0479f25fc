#pragma once
// The per-code listing of the time clock: for the sheet's site and month,
// each employee's hours of one code, day by day, read from the time clock's
// database into arhiva and laid out by the server's prezenta_pe_causale().
#include "shell/RaportTabel.h"

class TqrListaCausala : public RaportTabel {
public:
    TqrListaCausala();
    TQRLabel *causala, *Sectia;
};

// The menu's "Listare prezenta /causal (tip de ore)". False when the
// database could not be opened or no code was chosen (arhiva untouched).
bool ListeazaPeCauzal();
// Replaces arhiva's rows by the minutes of the code in the site's month, in
// one transaction. The number of rows written.
int UmpleArhiva(const QString& sediu, const QString& cod);
