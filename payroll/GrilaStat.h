#pragma once
// The grid of figures of the payroll sheet, which the payslips and the
// other sheets follow: group 0 holds the employee's identity and time
// figures, groups 1 to 10 are columns of amounts of five lines each. The
// captions stand in the title and page header, the values in the person
// band, the totals in the summary, all at the same places.
//
// A cell of groups 1 to 10 is named by its key k (its value column as a
// rule): caption "c_k" (title) and "h_k" (page header), value "d_k", its
// hours "o_k" and the slash "b_k" where it has them, total "s_k" and, for
// the cells whose hours are totalled too, "so_k" and "sb_k".
#include "platform/report/QuickRep.h"

#include <QHash>
#include <vector>

namespace payroll {

struct CelulaStat {
    const char* cheie;
    int grup, linie;         // 1..10, 1..5
    const char* cap;         // caption
    const char* capAntet;    // caption in the page header, when another
    const char* ore;         // the value before the slash, or none
    const char* valoare;     // the value (an expression over calcul_stat's row)
    bool totalOre;           // the value before the slash is totalled too
};
// The cells as designed.
const std::vector<CelulaStat>& CeluleStat();

class GrilaStat {
public:
    // Places of the grid, in mm from the band's left edge.
    static constexpr double LatimeGrup0 = 64;
    static constexpr double LatimeGrup = 20.75;
    static constexpr double PasLinie = 4.6;
    static constexpr double Puncte = 6;
    static constexpr double PuncteCap = 5;
    static double StangaGrup(int g) { return g == 0 ? 0 : LatimeGrup0 + (g - 1) * LatimeGrup; }
    static double SusLinie(double sus, int linie) { return sus + (linie - 1) * PasLinie; }

    // Lays the grid out: captions on the title and page header at `susCap`,
    // values on the person band at `susVal`, totals on the summary at
    // `susTot` (any band may be null).
    GrilaStat(TDataSet* rows, TQRBand* titlu, double susCapTitlu, TQRBand* antet, double susCapAntet, TQRBand* persoana,
              double susVal, TQRBand* total, double susTot);

    // ---- changes of a preparation ----
    // The caption in the title and page header.
    void Cap(const char* cheie, const QString& text);
    // The value and its total.
    void Valoare(const char* cheie, const QString& expresie);
    void Ore(const char* cheie, const QString& expresie);
    // The value before the slash hidden; the slash stays unless told.
    void AscundeOre(const char* cheie, bool siBara = false);
    // The whole cell shown or hidden: caption, values, total.
    void Arata(const char* cheie, bool vizibil);

    // The printable of that name (e.g. "d_tarifar"); null when none.
    TQRPrintable* Element(const QString& nume) const { return elemente_.value(nume); }
    TQRLabel* Eticheta(const QString& nume) const;
    TQRExpr* Expr(const QString& nume) const;

    // The three vertical lines between the groups that run the band's full
    // height, and the lines between the groups of the grid.
    double JosGrila(double sus) const { return sus + 5 * PasLinie + 0.5; }

private:
    void Adauga(TQRPrintable* p) { elemente_.insert(p->Name, p); }
    QHash<QString, TQRPrintable*> elemente_;
};

}  // namespace payroll
