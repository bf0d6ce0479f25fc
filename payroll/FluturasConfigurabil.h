#pragma once
// What the two payslips whose lines the table corespondente lists share: a
// block of one person (section, name and function lines, then up to thirty
// caption-value lines), filled from a row of the payslip rows with the
// layout's lines whose value is not 0, the person's allowances and
// deductions at their marker lines and, on the four-per-row form, his card
// amounts.
#include <QString>
#include <array>

class TDataSet;
class TQRBand;
class TQRLabel;

namespace payroll {

struct BlocFluturas {
    static constexpr int Linii = 30;
    TQRLabel *sectie = nullptr, *nume = nullptr, *functia = nullptr;
    std::array<TQRLabel*, Linii> c{}, z{};
    // The next free line, 1-based.
    int liber = 1;

    // Blanks every line.
    void Goleste();
    // Writes the next free line; past the last one nothing is written.
    void Scrie(const QString& text, const QString& valoare);
};

// How a form fills its blocks.
struct ReguliFluturas {
    // The four-per-row form: allowances at the research line with their
    // percents, deductions but union dues, captions for union dues, the
    // personal deduction and part-time work, the card amounts. Otherwise
    // the one-per-row form: allowances before the gross, every deduction,
    // the layout's captions as they stand, no card amounts.
    bool patruPeRand = true;
};

// Fills block b from the position of the row whose columns carry `sufix`
// ("" or "2".."4"), with the lines of layout `layout` (read into qManevra2).
// nrCrt numbers the persons printed.
void UmpleBloc(BlocFluturas& b, const TDataSet& rand, const QString& sufix, int layout, const ReguliFluturas& reguli,
               int& nrCrt, const QString& antetSectie, const QString& prefixFunctie);

// Creates a block's labels on a band: sectie<k>, nume<k>, f<k> and the
// line pairs c<K>_<n>, z<K>_<n> from `susLinii` down, `liniiPeColoana` lines
// a column, each caption followed by its value right-aligned.
BlocFluturas CreeazaBloc(TQRBand* banda, int k, int K, double stanga, double latime, double susLinii, double pas,
                         int liniiPeColoana, double latimeColoana);

// "Repunere corespondente": the payslip lines of the company become the
// standard ones again (47 for each of the four layouts); returns how many.
int RepunereCorespondente();

}  // namespace payroll
