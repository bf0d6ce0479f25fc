#pragma once
// The month's pension declaration: annex 1.1 (a11, one row per insured
// person) rebuilt and annex 1.2 (the month's a12 row, the employer's
// figures) written, in one of its three kinds: the normal declaration, the
// one of the persons in technical unemployment, and the one of the persons
// paid under civil-code and author's-rights agreements.
#include <QString>
#include <functional>

namespace declarations {

enum class FelPensii { Normala = 0, SomajTehnic = 1, Conventii = 2 };

struct OptiuniPensii {
    FelPensii fel = FelPensii::Normala;
    // Only the persons marked for the pension declaration get an annex 1.1
    // row; the employer's figures still cover everyone. Not for agreements.
    bool rectificativa = false;
    // The customer switches: both on, the days of leave with permission are
    // not insured days.
    bool trelmax = false;
    bool zabrel = false;
};

OptiuniPensii OptiuniPensiiProgram(FelPensii fel, bool rectificativa);

// The kind's calculation for the open company and month: reads everything
// first, then writes a11 and the month's a12 row (made when missing) in one
// transaction; the work-accident figures typed into the row stay. Throws
// Exception with a message for the clerk (a month without working days, a
// code that is not a number...); nothing is written then.
void CalculeazaPensii(const OptiuniPensii& o);

// The normal and the technical-unemployment declarations, from the month's
// payroll, one row per personal numeric code.
void CalculDeclaratiePensii(const OptiuniPensii& o);
// The agreements' declaration (always an initial one).
void CompletareDeclaratiePensii();

}  // namespace declarations
