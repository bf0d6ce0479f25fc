/*
 * Computes pay amounts and pause minutes through Exact, testing for a zero divisor before each
 * division and answering nullopt there. Bonus takes its base from ValoareMinute, then picks a
 * percentage by period and output.
 */
#include "timesheet/Realizari.h"

#include "rules/Exact.h"

namespace timesheet {

std::optional<int64_t> SumaRealizari(int tipSalarizare, Currency procRealizari, int oreLucrate, int64_t tarifar,
                                     Currency orePeZi, int zileLucratoare)
{
    if (tipSalarizare == 2 || procRealizari <= Currency(0) || zileLucratoare == 0 || orePeZi == Currency(0))
        return std::nullopt;
    // 80 hours at 3000 and 110 percent, in a month of 20 days of 8 hours, give 1650.
    return (Exact(oreLucrate) * Exact(tarifar) * Exact(procRealizari) /
            (Exact(orePeZi) * Exact(zileLucratoare) * Exact(100)))
        .Rotunjit();
}

std::optional<int> MinutePauzaZileIntregi(int oreLucrate, int oreRegie, Currency orePeZi)
{
    if (orePeZi == Currency(0))
        return std::nullopt;
    // The quotient is cut before the multiplication, so a part day earns nothing: 30 hours at 8 a
    // day are 3 days, 60 minutes.
    return int(20 * (Exact(oreLucrate - oreRegie) / Exact(orePeZi)).Trunchiat());
}

std::optional<int> MinutePauzaProRata(int oreLucrate, int oreRegie, Currency orePeZi)
{
    if (orePeZi == Currency(0))
        return std::nullopt;
    // Here the multiplication comes first, so the same 30 hours give 75 minutes.
    return int((Exact(20 * (oreLucrate - oreRegie)) / Exact(orePeZi)).Trunchiat());
}

std::optional<int64_t> ValoareMinute(const DateBonus& d)
{
    const Exact minuteLuna = Exact(d.orePeZi) * Exact(d.zileLucratoare) * Exact(60);
    if (minuteLuna.EsteZero())
        return std::nullopt;
    // Each part is rounded by itself, so the sum can differ from the rounded total: three parts of
    // 0.4 add up to 0.
    const int64_t A = (Exact(d.minRegie) * Exact(d.salbaza) / minuteLuna).Rotunjit();
    const int64_t P = (Exact(d.minPauza) * Exact(d.salbaza) / minuteLuna).Rotunjit();
    const int64_t V = (Exact(d.valoareMinutAcord) * Exact(d.minAcord)).Rotunjit();
    return V + A + P;
}

std::optional<int64_t> Bonus(const DateBonus& d)
{
    const std::optional<int64_t> S = ValoareMinute(d);
    if (!S)
        return std::nullopt;
    auto procent = [&](int p) { return (Exact(*S) * Exact(p) / Exact(100)).Rotunjit(); };
    // Year and month become one running month number: August 2010 is 24128, just under the limit
    // of 24129.
    if (d.anul * 12 + d.luna < 2010 * 12 + 9) {
        if (d.randament < d.pragRandament)
            return std::nullopt;
        // Doubling follows the rounding: 1004 gives 100, then 200, where 20 percent at once would
        // give 201.
        return procent(10) * (d.bonusDublu ? 2 : 1);
    }
    if (d.randament < Currency(80))
        return std::nullopt;
    // Each band includes its lower bound, so exactly 90 falls through to the next one.
    if (d.randament < Currency(90))
        return procent(10);
    if (d.randament < Currency(100))
        return procent(d.scara1 ? 15 : 20);
    return procent(d.scara1 ? 20 : 30);
}

std::optional<int64_t> SumaSomajTehnic(int zileSt, int64_t tarifar, int zileLucratoare)
{
    if (zileLucratoare == 0)
        return std::nullopt;
    return (Exact(zileSt) * Exact(tarifar) * Exact(75) / (Exact(100) * Exact(zileLucratoare))).Rotunjit();
}

}  // namespace timesheet
