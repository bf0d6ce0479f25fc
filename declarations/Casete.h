#pragma once
// The framed boxes the printed declarations are drawn with: a caption
// wrapped and centred in a box, a value in a box, a table's columns.
#include "platform/report/QuickRep.h"

#include <QHash>
#include <QString>
#include <vector>

namespace declarations {

// A caption in a framed box, wrapped to its width and centred.
TQRLabel* Caseta(TQRBand* b, const QString& nume, const QString& text, double x, double y, double w, double h,
                 double puncte = 6, bool ingrosat = false);
// A field (or an expression) of the report's dataset in a framed box.
TQRExpr* CasetaCamp(TQRBand* b, const QString& nume, const QString& expresie, double x, double y, double w, double h,
                    double puncte = 7, TAlignment aliniere = taRightJustify);
// The running number of the detail row ("nrcrt") in a framed box.
TQRSysData* NumarRand(TQRBand* b, double x, double y, double w, double h, double puncte = 7);
// A tick mark ("X" in a small box), shown or hidden by its Visible.
TQRLabel* Bifa(TQRBand* b, const QString& nume, double x, double y);
// A plain caption, wrapped in a box of fixed width when w is given.
TQRLabel* Text(TQRBand* b, const QString& nume, const QString& text, double x, double y, double puncte = 8,
               bool ingrosat = false, double w = 0, TAlignment aliniere = taLeftJustify);

// The labels of a report that print a row's values, by name; each takes the
// text of the row's column of the same name when filled.
class EtichetePeNume {
public:
    // A box as high as its text unless h is given.
    TQRLabel* Adauga(TQRBand* b, const QString& nume, double x, double y, double w, double puncte = 8,
                     bool cuCadru = true, TAlignment aliniere = taLeftJustify, double h = 0);
    TQRLabel* operator[](const QString& nume) const { return etichete_.value(nume); }
    // Every label takes the value of the row's column of its name, empty
    // when the row has none there (nothing of an earlier print stays).
    void Umple(const QHash<QString, QString>& rand);

private:
    QHash<QString, TQRLabel*> etichete_;
};

}  // namespace declarations
