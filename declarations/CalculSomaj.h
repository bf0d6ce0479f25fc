#pragma once
// The month's unemployment-insurance declaration: chapter 1 (cap1, one line
// per labour contract or agreement) rebuilt from the payroll of every active
// section and the agreements, and chapter 2 (the month's cap2 row) filled
// with the employer's data, contributions, counts and balance. A rectifying
// declaration lists in chapter 1 only the persons marked for it, its totals
// still cover the whole payroll.
#include <QString>
#include <functional>

namespace declarations {

struct OptiuniSomaj {
    bool rectificativa = false;
    // app.ini: leave out persons whose contribution is 0.
    bool sumeNule = false;
    // app.ini: one line per personal numeric code, the further contracts
    // merged into the first.
    bool asiguratUnic = false;
    // The customer switch: hours worked without the leave with permission.
    bool zabrel = false;
    // The order of the lists (calcul_stat's ordering).
    int sortare = 0;
};

// The options as the program's settings hold them.
OptiuniSomaj OptiuniSomajProgram(bool rectificativa);

// Runs for the open company and month. Reads everything first, then writes
// chapter 1 and the month's chapter-2 row (made when missing) in one
// transaction. `persoana` hears the name of each person taken. Throws
// Exception with a message for the clerk (a code that is not a number...);
// nothing is written then.
void CalculDeclaratieSomaj(const OptiuniSomaj& o, const std::function<void(const QString&)>& persoana = {});

}  // namespace declarations
