#pragma once
// The obligation rows of declaration 112 (table d100): the two fixed lists
// of the declaration screen's "&Initializare", one before July 2012 and one
// from July 2012, and the rebuild of the table from the list of a month.
#include <QString>
#include <vector>

class TZConnection;

namespace d112 {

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

}  // namespace d112
