/*
 * Works out the rest-leave amounts from the arguments alone, returning an absent value where there
 * is nothing to compute, as distinct from a computed 0.
 */
#include "timesheet/ConcediuOdihna.h"

#include "rules/Exact.h"

namespace timesheet {

std::optional<int64_t> PrimaVacanta(int zileco, std::optional<int64_t> salbaza, int zileLucratoare)
{
    if (zileLucratoare == 0)
        return std::nullopt;
    if (!salbaza)
        return 0;
    // The product comes before the division and is rounded once: 10 days of 2000 over 21 working
    // days are 952.38, so 952.
    return (Exact(zileco) * Exact(*salbaza) / Exact(zileLucratoare)).Rotunjit();
}

bool CoPeAvansScoala(int zileco, int64_t sumaco, int tipSalarizare, int luna, bool trecCoPeAvans)
{
    return zileco > 0 && sumaco == 0 && tipSalarizare == 1 && (luna == 7 || luna == 8) && trecCoPeAvans;
}

int64_t SumaCoPeZi(int64_t sumaco, int zileco) { return zileco == 0 ? 0 : sumaco / zileco; }

std::optional<int64_t> SumaCoLunaUrmatoare(int zile, int64_t sumaPeZi)
{
    if (sumaPeZi == 0)
        return std::nullopt;
    return int64_t(zile) * sumaPeZi;
}

Perioada LunaUrmatoare(int luna, int anul) { return luna >= 12 ? Perioada{1, anul + 1} : Perioada{luna + 1, anul}; }

}  // namespace timesheet
