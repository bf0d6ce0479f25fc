#pragma once
// The meal-ticket compensation: when the gross of the month without medical
// leave falls below the minimum wage pro rata to the hours accounted for,
// tickets are retained and their value covers the shortfall.
#include "platform/core/Currency.h"

#include <cstdint>
#include <optional>

namespace timesheet {

struct DateTichete {
    int numarTichete = 0, ticheteRetinute = 0, ticheteAvans = 0;
    Currency orePeZi;
    int oreLucrate = 0, zileCo = 0, zlp = 0, oreInvoire = 0;
    int64_t salMinim = 0;
    int zileLucratoare = 0;
    Currency tichetBrut;  // gross value of one ticket
};

// m = salminim x h / (zilelucratoare x orepezi), the fraction dropped, with h
// the hours accounted for (fraction dropped); nothing for a person or a
// month with no norm.
std::optional<int64_t> MinimProRata(const DateTichete& d);

struct CompensareRezultat {
    int numarTichete = 0, ticheteRetinute = 0;
    int64_t sumaCompensata = 0, compensareN = 0;
    friend bool operator==(const CompensareRezultat&, const CompensareRezultat&) = default;
};

// What the row takes for a gross g (without medical leave) against the
// minimum m; nothing when more tickets went with the advance than remain.
// A ticket of no value retains nothing.
std::optional<CompensareRezultat> CompensareTichete(const DateTichete& d, int64_t m, int64_t g);

}  // namespace timesheet
