#pragma once
// What the payroll statements share in building their bands: labels, data
// cells and expressions placed in millimetres, the height units of the old
// layouts, and cells whose expression is kept as designed so that every
// preparation starts from it (a salary type changes it for one run only)
// and prints nothing for a column the rows do not have.
#include "platform/report/QuickRep.h"
#include "shell/BenziRaport.h"

#include <QString>
#include <vector>

// One unit of the old layouts' heights, in mm (their pixels at the design
// zoom).
constexpr double UnitateRaport = 0.189;

// A field of a dataset set later (the caller's current row).
TQRDBText* Camp(TQRBand* b, const QString& nume, const QString& camp, double stanga, double sus, double puncte,
                bool ingrosat = false);
// "Listat la " and the date and time of printing, right-aligned, ending at
// `dreapta`; named "Datal".
TQRSysData* ListatLa(TQRBand* b, double dreapta, double sus);

// The signature block of a statement: the certification line `certifica`
// and the three lines of signatories, in a fixed-width font so that their
// columns line up.
struct EticheteSemnaturi {
    TQRLabel *certifica, *l1, *l2, *l3;
};
EticheteSemnaturi BlocSemnaturi(TQRBand* b, const QString& nume1, const QString& nume2, const QString& nume3, double stanga,
                        double sus, double puncte = 8);

// The cells of a report whose expressions are designed once and set again
// at every preparation.
class CeluleProiectate {
public:
    void Adauga(TQRExpr* celula);
    // Every cell back to its designed expression.
    void Reface();
    // A cell naming a column that the report's rows lack prints nothing.
    void FaraColoaneLipsa(const TQuickRep& raport);

private:
    struct Proiect {
        TQRExpr* celula;
        QString expresie;
    };
    std::vector<Proiect> celule_;
};

// A printable or band of a report, by name (case-insensitive); null when none.
TComponent* ElementRaport(const TQuickRep* raport, const QString& nume);
template <class T>
T* Element(const TQuickRep* raport, const QString& nume)
{
    return dynamic_cast<T*>(ElementRaport(raport, nume));
}
