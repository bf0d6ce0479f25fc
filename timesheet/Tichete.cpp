/*
 * Works out the pro rata minimum, then how many tickets cover a gross below it; the caller carries
 * the first result into the second as m.
 */
#include "timesheet/Tichete.h"

#include "rules/Exact.h"

#include <algorithm>

namespace timesheet {

std::optional<int64_t> MinimProRata(const DateTichete& d)
{
    const Exact norma = Exact(d.zileLucratoare) * Exact(d.orePeZi);
    if (norma.EsteZero())
        return std::nullopt;
    const int64_t ore =
        (Exact(d.oreLucrate) + Exact(d.zileCo + d.zlp) * Exact(d.orePeZi) + Exact(d.oreInvoire)).Trunchiat();
    // 2100 over 168 hours, with 136 accounted for, gives 1700.
    return (Exact(d.salMinim) * Exact(ore) / norma).Trunchiat();
}

std::optional<CompensareRezultat> CompensareTichete(const DateTichete& d, int64_t m, int64_t g)
{
    // Tickets retained earlier are added back, so a repeated calculation starts from the full
    // count.
    int t = d.numarTichete + d.ticheteRetinute;
    int64_t r = 0;
    if (g < m && d.tichetBrut > Currency(0)) {
        // Adding a half before the cut rounds to the nearest ticket: a shortfall of 100 at 15 each
        // retains 7, capped by those available.
        r = (Exact(m - g) / Exact(d.tichetBrut) + Exact(Currency::FromRaw(Currency::Scale / 2))).Trunchiat();
        r = std::min<int64_t>(r, t);
        t -= int(r);
    }
    if (d.ticheteAvans > t)
        return std::nullopt;
    CompensareRezultat c;
    c.numarTichete = t - d.ticheteAvans;
    c.ticheteRetinute = int(r);
    c.sumaCompensata = (Exact(d.tichetBrut) * Exact(r) + Exact(Currency::FromRaw(Currency::Scale / 2))).Trunchiat();
    c.compensareN = g < m ? m - g : 0;
    return c;
}

}  // namespace timesheet
