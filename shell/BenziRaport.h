#pragma once
// The builders every printed report shares: bands, captions, data fields,
// lines and cells placed in millimetres, the date of listing, the page
// number and the signature block; and cells whose expression is kept as
// designed, so that every preparation starts from it (a salary type changes
// it for one run only) and prints nothing for a column the rows do not
// have. Each report sets on top of them what is its own (fonts, frames,
// widths).
#include "platform/report/QuickRep.h"

#include <QImage>
#include <QString>
#include <vector>

// One unit of the old layouts' heights, in mm (their pixels at the design
// zoom).
constexpr double UnitateRaport = 0.189;

TQRBand* Banda(TQuickRep* r, TQRBandType tip, const QString& nume, double inaltime);
// A fixed caption; left and top in mm.
TQRLabel* Eticheta(TQRBand* b, const QString& nume, const QString& text, double stanga, double sus,
                   double puncte = 7, bool ingrosat = false, TAlignment aliniere = taLeftJustify);
// An expression (a field or a formula) in a box of fixed width, on one line.
TQRExpr* Expresie(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                  double latime, TAlignment aliniere, double puncte, const QString& masca = QString());
// A cell of fixed width, its text right-aligned unless told otherwise.
TQRExpr* Celula(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                double latime, double puncte = 7, bool aldine = false, TAlignment aliniere = taRightJustify);
// `text` ("Listat la ") and the date and time of printing.
TQRSysData* DataListarii(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus,
                         double puncte);
// `text` ("Pagina: ") and the page number, from `stanga`, 1 mm down the band.
TQRSysData* NumarulPaginii(TQRBand* banda, const QString& text, double stanga, double puncte);


// A field of a dataset set later (the caller's current row).
TQRDBText* Camp(TQRBand* b, const QString& nume, const QString& camp, double stanga, double sus, double puncte,
                bool ingrosat = false);
TQRShape* LinieOrizontala(TQRBand* b, const QString& nume, double stanga, double sus, double latime);
TQRShape* LinieVerticala(TQRBand* b, const QString& nume, double stanga, double sus, double inaltime);
// "Listat la " and the date and time of printing, right-aligned, ending at
// `dreapta`; named "Datal".
TQRSysData* ListatLaDreapta(TQRBand* b, double dreapta, double sus);

// The signature block of a statement: the certification line `certifica`
// and the three lines of signatories, in a fixed-width font so that their
// columns line up.
struct EticheteSemnaturi {
    TQRLabel *certifica, *l1, *l2, *l3;
};
EticheteSemnaturi BlocSemnaturi(TQRBand* b, const QString& nume1, const QString& nume2, const QString& nume3, double stanga,
                        double sus, double puncte = 8);

// A label across the band's width, its text centred.
TQRLabel* EtichetaCentrata(TQRBand* banda, const QString& nume, const QString& text, double sus, double puncte,
                           bool aldine = true);
// "Pagina: " (or `text`) and the page number, centred on the band.
TQRSysData* NumarPaginiiCentrat(TQuickRep* raport, TQRBand* banda, const QString& text = QStringLiteral("Pagina: "));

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

// A small pair of scissors, beside the line a payslip is cut along.
QImage Foarfeca();
