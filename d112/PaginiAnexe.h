#pragma once
// What the printed annexes of declaration 112 share: the A4 page with its
// margins, and ruled boxes laid out in millimetres, alone or as grids of a
// heading row and rows of a caption and values. A box of a value is a
// label named as the value; the annexes set its caption before printing.
#include "platform/report/QuickRep.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace d112 {

// A4 portrait, 12.7 mm margins, Arial.
void PaginaAnexa(TQuickRep* r);
// The width between the margins.
double LatimeAnexa();

// The height a text of that size needs in a box of that width: its wrapped
// lines and a little air, never below `minim`.
double InaltimeCaseta(const QString& text, double latime, double puncte, double minim, bool aldine = false);

// A ruled box with a text inside it, wrapped to the box and centred
// vertically (one line when the text comes later). The label is named
// `nume`; the rectangle's lines are named after it with "_r".
TQRLabel* Caseta(TQRBand* b, const QString& nume, const QString& text, const QRectF& loc, double puncte,
                 TAlignment aliniere = taLeftJustify, bool aldine = false);
// The same box over a field of a dataset, named after the field.
TQRDBText* CasetaCamp(TQRBand* b, TDataSet* set, const QString& camp, const QRectF& loc, double puncte,
                      TAlignment aliniere = taLeftJustify, bool aldine = false);
// Puts a text printable of the caller's into a ruled box.
void Incadreaza(TQRBand* b, TQRCustomLabel* l, const QString& text, const QRectF& loc, double puncte,
                TAlignment aliniere = taLeftJustify, bool aldine = false);

// A text without a box.
TQRLabel* TextAnexa(TQRBand* b, const QString& nume, const QString& text, double x, double y, double latime,
                    double puncte, bool aldine = false, TAlignment aliniere = taLeftJustify);

struct ColoanaGrila {
    QString titlu;
    double latime;
};
// A row of a grid: its caption, then one box a value column, named by the
// label that prints there; an empty name is an empty box, a name starting
// with "=" a fixed text ("=0").
struct RandGrila {
    QString eticheta;
    QStringList valori;
};
// A grid from `y`: the heading row (omitted when every title is empty) and
// the rows, each as tall as its caption needs. The first column holds the
// captions, the others the values (right-aligned unless told otherwise).
// Returns the y under the grid. Fixed texts are named `prefix` + "_f" + a
// number, captions `prefix` + "_e" + a number.
double Grila(TQRBand* b, const QString& prefix, double y, const std::vector<ColoanaGrila>& coloane,
             const std::vector<RandGrila>& randuri, double puncte = 7, TAlignment aliniere = taRightJustify);
// Rows of a caption `latime` wide and one value across the rest of the
// width (an empty name: an empty box), right-aligned unless told otherwise.
double RanduriValori(TQRBand* b, const QString& prefix, double y, double latime,
                     std::initializer_list<std::pair<const char*, const char*>> randuri,
                     TAlignment aliniere = taRightJustify);

// The grid of health indemnities (C.2, and E.2 of the assimilated
// institutions): five kinds and the total, six columns; the values a row each.
double GrilaIndemnizatiiSanatate(TQRBand* b, const QString& prefix, double y, const std::vector<QStringList>& valori);
// The grid of work-accident indemnities (C.3, E.3): four kinds and the
// total, four columns.
double GrilaAccidenteMunca(TQRBand* b, const QString& prefix, double y, const std::vector<QStringList>& valori);

}  // namespace d112

namespace d112 {

// A page of annex 1.1: its values are labels named "l" and a number, set
// from the declaration file before it prints.
class TqPaginaValori : public TQuickRep {
public:
    explicit TqPaginaValori(const QString& nume);

    // One blank in every value label: nothing of an earlier listing remains.
    void Reseteaza();
    // The values the file has, by label name.
    void Completeaza(const QHash<QString, QString>& valori);
    // The value label of that name; null when the page has none.
    TQRLabel* Valoare(const QString& nume) const;

protected:
    // Collects the value labels once the bands are built.
    void IndexeazaValori();

private:
    QHash<QString, TQRLabel*> valori_;
};

}  // namespace d112
