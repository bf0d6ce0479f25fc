/*
 * Checks a month's entered time against its norm in exact arithmetic.
 */
#include "timesheet/NormaPontaj.h"

#include "rules/Exact.h"

namespace timesheet {

bool Necorelat(const PontajLuna& p)
{
    // 21 days at 8 hours give 168, met by 152 hours plus 2 days.
    const Exact norma = p.normaProprie ? Exact(p.oreNorma) : Exact(p.zileLucratoare) * Exact(p.orePeZi);
    return !(norma == Exact(p.ore) + Exact(p.zile) * Exact(p.orePeZi));
}

}  // namespace timesheet
