#pragma once
// The grid of figures of the wide statements: columns of headings, values
// and totals, line by line, laid on a report's bands.
#include "platform/report/QuickRep.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <initializer_list>
#include <span>

namespace payroll {

QFont LiteraRaport(double puncte = 6, bool bold = false, bool italic = false);

// The left of the heading `i` of line `l` of the first column, its cells
// `pas` wide: the name stands after the row number.
inline double StangaCap(int l, int i, double pas) { return l == 0 && i == 1 ? 6 : i * pas + 0.5; }

// The small pair of scissors beside the cut line of the payslips.
QImage ImagineFoarfeca();

// Labels and expressions of one fixed height, placed in mm.
class ConstructorRaport {
public:
    explicit ConstructorRaport(TQuickRep* raport, double linie) : raport_(raport), linie_(linie) {}

    TQRBand* Banda(TQRBandType tip, const char* nume, double inaltime);
    TQRLabel* Eticheta(TQRBand* b, const QString& nume, const QString& text, double x, double y, double latime,
                       TAlignment aliniere = taLeftJustify, const QFont& f = LiteraRaport());
    TQRExpr* Expresie(TQRBand* b, const QString& text, double x, double y, double latime,
                      TAlignment aliniere = taRightJustify, const QFont& f = LiteraRaport());
    // A fresh component name.
    QString Nume(const char* prefix);
    // A caption and its value on one line of a block `latime` wide: the
    // value an expression, or "@name", a label the report fills (then put
    // in `etichete`). The caption.
    TQRLabel* Pereche(TQRBand* b, double x, double y, double latime, const QString& titlu, const QString& valoare,
                      bool bold = false, QHash<QString, TQRLabel*>* etichete = nullptr, double puncte = 7);
    double Linie() const { return linie_; }

private:
    TQuickRep* raport_;
    double linie_;
    int numar_ = 0;
};

// A column: its headings, the row's values and the totals, top to bottom.
// A value "a|b" prints a / b; "@name" is a label the report's handlers
// fill; "name:=text" gives a heading or an expression that name; an empty
// one prints nothing.
struct ColoanaGrila {
    double x = 0, latime = 0;
    QStringList titluri, valori, totaluri;
    QString cadru;  // a framed heading above the column
};

class GrilaRaport {
public:
    GrilaRaport(ConstructorRaport& c, double sus) : c_(c), sus_(sus) {}

    std::vector<ColoanaGrila> Coloane;
    // The next column of that width, after the last one (or at x).
    ColoanaGrila& Adauga(double latime, QStringList titluri, QStringList valori, QStringList totaluri = {},
                          QString cadru = {});
    void IncepeLa(double x) { x_ = x; }

    // Headings (and the framed ones above), values, totals on a band.
    void Antet(TQRBand* b, double y);
    // The heading box at `y`: a frame `linii` lines tall across the band,
    // the captions of the first column (`latime` wide) line by line, and the
    // headings above.
    void AntetCuCutie(TQRBand* b, double y, int linii, double latime, std::span<const QStringList> capete);
    void Valori(TQRBand* b, double y);
    void Totaluri(TQRBand* b, double y);
    // The heading labels whose text is `titlu`, in the order they were laid.
    QList<TQRLabel*> Titluri(const QString& titlu) const { return titluri_.values(titlu); }
    // The "@" labels by name.
    TQRLabel* Eticheta(const QString& nume) const { return etichete_.value(nume); }
    // The printables given a name with ":=", every one laid under it.
    QList<TQRCustomLabel*> Numite(const QString& nume) const { return numite_.values(nume); }

private:
    void rand(TQRBand* b, const ColoanaGrila& col, const QString& text, double y, bool bold);
    void valoare(TQRBand* b, const QString& text, double x, double y, double latime, const QFont& f);

    ConstructorRaport& c_;
    double sus_;
    double x_ = 0;
    QHash<QString, TQRLabel*> etichete_;
    QMultiHash<QString, TQRLabel*> titluri_;
    QMultiHash<QString, TQRCustomLabel*> numite_;
};

// The printables of the previous and the next month's debits the grids laid
// (named debit1..debit4, sdebit1, sdebit2, ssdebit1, ssdebit2).
QList<TQRCustomLabel*> NumiteDebite(std::initializer_list<const GrilaRaport*> grile);

// The signature block under a statement's totals: the certification line,
// three lines of signatories and the listing date, from `y` down.
struct SemnaturiRaport {
    TQRLabel *certifica, *QRLabel75, *QRLabel76, *QRLabel77;
    TQRSysData* Datal;
};
SemnaturiRaport AdaugaSemnaturi(ConstructorRaport& c, TQRBand* b, double y, double latime);

// The dotted cut line at the bottom of a payslip, its caption and the
// scissors.
struct LinieDecupare {
    TQRShape* linie;
    TQRLabel* text;
    TQRImage* foarfeca;
};
LinieDecupare AdaugaLinieDecupare(ConstructorRaport& c, TQRBand* b, double latime);

}  // namespace payroll
