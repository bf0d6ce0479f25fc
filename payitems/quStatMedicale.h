#pragma once
// "Stat concedii medicale": the month's medical leave of each employee, by
// section: the days and amounts by who pays them, the gross, the
// contributions and tax, the deductions and the rest to pay, with section
// totals and a grand total. With DetaliiStat every line, section total and
// grand total also lists the deductions one by one, three to a line.
#include "platform/report/QuickRep.h"

#include <array>
#include <vector>

class TqrStatMedicale : public TQuickRep {
public:
    TqrStatMedicale();

    // Only the leave paid from insurance: the employer's columns are blank.
    bool DoarAsigurari = false;
    // The section of the last line printed; the totals of the current
    // section and of the report.
    int SectieCurenta = 0;
    qint64 RetineriSectie = 0, RestSectie = 0, RetineriTotal = 0, RestTotal = 0;

    TQRBand *Titlu, *Detaliu, *SubsolGrupa, *Rezumat, *SubsolPagina;
    TQRGroup* Grupa;
    TQRLabel *Firma, *retineri, *rest, *tretineri, *trest, *ttretineri, *ttrest;
    // The deduction grids of a line, of a section and of the report.
    std::array<TQRLabel*, 15> r{}, tr{}, ttr{};
    // The employer's days and amounts, on the lines and in both totals.
    std::vector<TQRPrintable*> Unitate;

    // The height of a line and of a section's total for n deduction types
    // (mm): one line and a line of the grid for every three types.
    static double InaltimeCuDetalii(int tipuri);
};

extern TqrStatMedicale* qrStatMedicale;
