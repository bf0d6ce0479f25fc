#pragma once
// The builders every printed report shares: bands, captions and cells placed
// in millimetres, the date of listing and the page number. Each report sets
// on top of them what is its own (fonts, frames, widths).
#include "platform/report/QuickRep.h"

#include <QImage>
#include <QString>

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
// Thin rules: a horizontal one centred on `sus`, a vertical one on `stanga`.
TQRShape* LinieOrizontala(TQRBand* b, const QString& nume, double stanga, double sus, double latime);
TQRShape* LinieVerticala(TQRBand* b, const QString& nume, double stanga, double sus, double inaltime);
// A label across the band's width, its text centred.
TQRLabel* EtichetaCentrata(TQRBand* banda, const QString& nume, const QString& text, double sus, double puncte,
                           bool aldine = true);
// "Pagina: " (or `text`) and the page number, centred on the band, italic.
TQRSysData* NumarPagina(TQuickRep* raport, TQRBand* banda, const QString& text = QStringLiteral("Pagina: "));
// A small pair of scissors, beside the line a payslip is cut along.
QImage Foarfeca();
