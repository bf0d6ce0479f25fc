#pragma once
// Small builders the statements share: bands, labels, fields, expressions
// and lines placed in millimetres, and the signature block under a
// statement.
#include "platform/report/QuickRep.h"

namespace raport {

TQRBand* Banda(TQuickRep* r, TQRBandType tip, const QString& nume, double inaltime);
TQRLabel* Eticheta(TQRBand* b, const QString& nume, const QString& text, double stanga, double sus,
                   double puncte = 7, bool ingrosat = false, TAlignment aliniere = taLeftJustify);
// An expression in a box of the given width (right-aligned amounts keep
// their right edge).
TQRExpr* Expresie(TQRBand* b, const QString& nume, const QString& expresie, double stanga, double sus, double latime,
                  double puncte = 7, TAlignment aliniere = taRightJustify, const QString& masca = QString());
TQRShape* LinieOrizontala(TQRBand* b, const QString& nume, double stanga, double sus, double latime);
TQRShape* LinieVerticala(TQRBand* b, const QString& nume, double stanga, double sus, double inaltime);
// A field of a dataset set later (the caller's current row).
TQRDBText* Camp(TQRBand* b, const QString& nume, const QString& camp, double stanga, double sus, double puncte,
                bool ingrosat = false);
// "Listat la " and the date and time of printing, right-aligned, ending at
// `dreapta`; named "Datal".
TQRSysData* ListatLa(TQRBand* b, double dreapta, double sus);
// "Pagina: " and the page number.
TQRSysData* Pagina(TQRBand* b, const QString& nume, double stanga, double sus, double puncte = 8);

// The signature block of a statement: the certification line `certifica`
// and the three lines of signatories, in a fixed-width font so that their
// columns line up.
struct Semnaturi {
    TQRLabel *certifica, *l1, *l2, *l3;
};
Semnaturi BlocSemnaturi(TQRBand* b, const QString& nume1, const QString& nume2, const QString& nume3, double stanga,
                        double sus, double puncte = 8);

}  // namespace raport
