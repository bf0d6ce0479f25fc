#pragma once
// The printed attendance listings of a section and month: the collective
// sheet, filled from the attendance rows or blank (the section's employees,
// to be filled by hand), and the list of employees whose sick-leave days on
// the sheet differ from their medical certificates.
#include "shell/RaportTabel.h"

#include <array>

class TqrFisaPrezenta : public RaportTabel {
public:
    TqrFisaPrezenta();

    TQRLabel *luna, *Sectia, *Certificare, *Semnatura1, *Semnatura2, *Semnatura3;
    TQRGroup* GrupaFunctie;
    // The day heads ln1..ln31 and the day cells c1..c31 (index 1..31).
    std::array<TQRLabel*, 32> ln{};
    std::array<TQRExpr*, 32> c{};

    // Filled from extra_dm's qPrezenta, or blank over dm's tPersonal.
    void Pregateste(bool completata);
    // Before each print: the weekend and past-the-month colours, the
    // signature band.
    void InaintePrint();
};

class TqrAnomaliiConcedii : public RaportTabel {
public:
    TqrAnomaliiConcedii();
    TQRLabel* Sectia;
};

// The menu's listings, each run to the end of its preview.
void ListeazaFoaiePrezenta(bool completata);
void ListeazaAnomaliiConcedii();
