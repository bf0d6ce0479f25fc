#pragma once
// The obligation rows of declaration 112 (table d100): the two fixed lists
// of the declaration screen's "&Initializare", one before July 2012 and one
// from July 2012, and the rebuild of the table from the list of a month.
#include <QString>
#include <vector>

class TZConnection;

namespace d112 {

struct SumaObligatie;

struct ObligatieD100 {
    const char* rand;
    const char* cod;  // ten characters of budget code, "-", the obligation code
    bool valNul;      // declared even when its amounts are nil
    const char* denumire;
};

// The list of the month: 29 rows before July 2012, 39 from July 2012.
const std::vector<ObligatieD100>& ListaD100(int luna, int anul);

// The code of a row number in either list (the same in both); empty when
// neither has it.
QString CodDupaRand(const QString& rand);

// Empties d100 and fills it with the month's list, every amount 0, in one
// transaction: the table is either rebuilt whole or left as it was.
// `prefix` is the company schema followed by ".".
void InitializeazaD100(TZConnection& db, const QString& prefix, int luna, int anul);

// The obligation code of a d100 code: the three characters after the dash.
QString CodObligatieD100(const QString& cod);

// Writes the run's amounts into d100, each on the row of its obligation
// code, so a table rebuilt by either list (this screen's or the D100
// window's, whose budget accounts differ) receives them. An obligation
// with an amount that finds no row, or finds two, stops the run with a
// message naming it, before anything is written. Inside the caller's
// transaction.
void ScrieSumeD100(TZConnection& db, const QString& prefix, int luna, int anul, const std::vector<SumaObligatie>& sume);

}  // namespace d112
