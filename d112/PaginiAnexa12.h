#pragma once
// What every page of annex 1.2 shares: the codes turned into their
// meaning, the title band and page footer of the section A and C pages,
// the identity and co-insured block, and the item lines, each in a ruled
// box with its caption; converted codes and the contract's daily hours
// stand left-aligned in the middle of the line, every other figure
// right-aligned at its right edge.
#include "d112/PaginiAnexe.h"

class TDataSet;

namespace d112 {

// The value is trimmed and compared exactly; an unknown code prints as
// stored, except where a table has a row for any other value.
QString TextAsigurat(const QString& valoare);    // asigci, asigso
QString TextCategorie(const QString& valoare);   // a_1, b1_1
QString TextPensionar(const QString& valoare);   // a_2, b1_2
QString TextTimpLucru(const QString& valoare);   // a_3, b1_3
QString TextCategorieC(const QString& valoare);  // c_1

// The annex's title (first page only) and the page number at the foot.
TQRBand* TitluAnexa12(TQuickRep* r);
TQRBand* SubsolAnexa12(TQuickRep* r);

// The identity and co-insured block of the current row of `set`, from y;
// returns the y under it. The flags asigci and asigso are labels (the page
// converts them); the co-insured are labels too when `coasiguratiDinApelant`
// (the caller fills them), else fields of `set`.
double BlocIdentitate(TQRBand* b, TDataSet* set, double y, bool coasiguratiDinApelant);

// One item line: its caption, the column it prints and how.
enum FelValoare {
    Suma,       // right-aligned at the right edge
    LaMijloc,   // left-aligned in the middle of the line
    Convertit,  // in the middle, a label the page sets from a code table
};
struct LinieAnexa12 {
    const char* eticheta;
    const char* coloana;
    FelValoare fel = Suma;
};
// The lines from y, each value a field of `set`, or a label named after
// its column when `set` is null or the value is converted; returns the y
// under them.
double LiniiAnexa12(TQRBand* b, TDataSet* set, double y, std::initializer_list<LinieAnexa12> linii,
                    double punctValoare = 8);
// A group's heading (12 pt bold); returns the y under it.
double TitluGrupa(TQRBand* b, const QString& nume, const QString& text, double y, double puncte = 12);

// Every label of the report named after a column of the current row
// (the first column, the id, left out) gets that column's text.
void CompleteazaDupaColoane(TQuickRep* r, const TDataSet& set);
// The flags and the code columns the report shows, turned into their text
// from the current row.
void ConvertesteCoduri(TQuickRep* r, const TDataSet& set);

}  // namespace d112
