#pragma once
// The rules of rest leave on the timesheet: the vacation bonus, the holiday
// pay of a school paid in advance, and the part of the leave that falls into
// the next month, valued at the same holiday pay a day.
#include <cstdint>
#include <optional>

namespace timesheet {

// The vacation bonus of `zileco` days on the base salary of the calculation:
// R(zileco x salbaza / zilelucratoare); nothing with no working days, 0
// when the calculation has no row for the employee.
std::optional<int64_t> PrimaVacanta(int zileco, std::optional<int64_t> salbaza, int zileLucratoare);

// A school's holiday pay in July or August goes into the advance when the
// month's gross is the holiday pay alone: whether the rule applies to the
// row as typed.
bool CoPeAvansScoala(int zileco, int64_t sumaco, int tipSalarizare, int luna, bool trecCoPeAvans);

// The holiday pay a day: the calculation's holiday pay div the days (0 when
// there are no days).
int64_t SumaCoPeZi(int64_t sumaco, int zileco);

// The holiday pay of `zile` days of the next month; nothing when there is no
// pay a day.
std::optional<int64_t> SumaCoLunaUrmatoare(int zile, int64_t sumaPeZi);

// The month after (luna, anul): January of the next year after December.
struct Perioada {
    int luna = 1;
    int anul = 0;
    friend bool operator==(const Perioada&, const Perioada&) = default;
};
Perioada LunaUrmatoare(int luna, int anul);

}  // namespace timesheet
