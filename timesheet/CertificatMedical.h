#pragma once
// The rules of a medical-leave certificate, apart from its window: the
// percent and the printed description of each code, the form in which a
// daily average is stored, the amount of a payer's days, and the window of
// the calculation base moved to another month.
#include "platform/core/Currency.h"
#include "rules/Exact.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace timesheet {

// The share of the daily average a code pays: 75 % for 01, 07, 13, 15;
// 80 % (with "cu 80%") or 100 % for 02, 03, 04; 100 % for 05, 06, 12, 14;
// 85 % for 08, 09; 25 % for 10, 11; 0 for any other code.
Exact ProcentCod(int cod, bool cu80);
// The percent as the stage report prints it ("0.75", "0.8", "1", "0.85",
// "0.25"); empty for a code without a percent.
QString TextProcentCod(int cod, bool cu80);
// The description printed for a code on the contribution stage; empty for
// a code without one.
QString DescriereCod(int cod, bool cu80);
// The code as typed ("01", " 8 "); nothing when it is not a whole number.
std::optional<int> NumarCod(const QString& cod);

// The average as the certificate keeps it: before March 2011 half up to
// four decimals, from March 2011 (the current period) half up to two.
Currency FormaStocata(const Exact& medie, int luna, int anul);
// From March 2011 the average read from the server is used rounded; before,
// as it came.
Exact MedieFolosita(const Exact& medie, int luna, int anul);

// A payer's amount: days x average x percent, half up to whole lei.
int64_t SumaZile(int zile, const Exact& medie, const Exact& procent);

// One month of the medical-leave window: slot 1 the most recent.
struct LunaStagiu {
    int luna = 0;
    int anul = 0;
    int zc = 0;
    int zl = 0;
    int64_t bazacm = 0;
    friend bool operator==(const LunaStagiu&, const LunaStagiu&) = default;
};
using FereastraCm = std::array<LunaStagiu, 12>;

// The window that starts with slot `s` (1..12): slot k takes slot s + k - 1,
// the slots past the old last one are empty.
FereastraCm FereastraDeLa(const FereastraCm& f, int s);
// The first slot (1..12) holding that month, or nothing.
std::optional<int> SlotulLunii(const FereastraCm& f, int luna, int anul, int panaLa = 12);

}  // namespace timesheet
