#pragma once
// The norm check of the timesheet: the hours and days entered for a month
// must add up to the month's norm.
#include "platform/core/Currency.h"

namespace timesheet {

struct PontajLuna {
    bool normaProprie = false;  // "Ore norma" is shown: the employee's own norm of the month
    int oreNorma = 0;
    int zileLucratoare = 0;
    Currency orePeZi;
    // "Ore lucrate", unpaid and paid leave, unexcused, production stop, L329.
    int ore = 0;
    // CFS, ZLP, rest leave, days outside the unit, child care, technical
    // unemployment, unpaid medical leave and the certificates' days.
    int zile = 0;
};

// True when the norm differs from the hours plus the days at the hours of a
// day: the sheet does not add up.
bool Necorelat(const PontajLuna& p);

}  // namespace timesheet
