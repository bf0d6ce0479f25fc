#pragma once
// What the payroll statements share in building their bands: labels, data
// cells and expressions placed in millimetres, the height units of the old
// layouts, and cells whose expression is kept as designed so that every
// preparation starts from it (a salary type changes it for one run only)
// and prints nothing for a column the rows do not have.
#include "platform/report/QuickRep.h"

#include <QString>
#include <vector>

// One unit of the old layouts' heights, in mm (their pixels at the design
// zoom).
constexpr double UnitateRaport = 0.189;

TQRBand* Banda(TQuickRep* raport, TQRBandType tip, const QString& nume, double inaltime);
TQRLabel* Eticheta(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus,
                   double puncte = 7, bool aldine = false);
// A cell of fixed width, its text right-aligned unless told otherwise.
TQRExpr* Celula(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                double latime, double puncte = 7, bool aldine = false, TAlignment aliniere = taRightJustify);
// "Listat la " and the date and time of printing, right-aligned at `dreapta`.
TQRSysData* ListatLa(TQRBand* banda, double dreapta, double sus, const QString& nume = QStringLiteral("Datal"));
// "Pagina: " (or `text`) and the page number, centred on the band.
TQRSysData* NumarPagina(TQuickRep* raport, TQRBand* banda, const QString& text = QStringLiteral("Pagina: "));

// The signature area of a statement: the certification line and the three
// block lines (fixed-width type), from `sus` down.
struct BlocSemnaturi {
    TQRLabel *certifica, *linia1, *linia2, *linia3;
};
BlocSemnaturi AdaugaSemnaturi(TQRBand* banda, double sus, const QString& numeLinia1, const QString& numeLinia2,
                              const QString& numeLinia3);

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
