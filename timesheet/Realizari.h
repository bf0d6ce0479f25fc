#pragma once
// The timesheet's rules of achievement and piece-work: the achievement
// amount, the pause minutes of a piece-worker, the output bonus (a threshold
// before September 2010, bands after) and the technical-unemployment
// allowance. Each gives the value to write, or nothing when the rule leaves
// the field as it is.
#include "platform/core/Currency.h"

#include <cstdint>
#include <optional>

namespace timesheet {

// R(orelucrate x tarifar x procrealizari / (orepezi x zilelucratoare x 100));
// never for hospitals (type 2), with no percent, or with no norm.
std::optional<int64_t> SumaRealizari(int tipSalarizare, Currency procRealizari, int oreLucrate, int64_t tarifar,
                                     Currency orePeZi, int zileLucratoare);

// 20 minutes of pause for each whole day of piece-work (leaving "Ore
// lucrate"), or pro rata (leaving "Ore lucrate regie"); nothing with no
// daily norm.
std::optional<int> MinutePauzaZileIntregi(int oreLucrate, int oreRegie, Currency orePeZi);
std::optional<int> MinutePauzaProRata(int oreLucrate, int oreRegie, Currency orePeZi);

struct DateBonus {
    int luna = 1, anul = 2010;   // the current period
    Currency randament;
    Currency pragRandament;      // the threshold of the older rule
    bool bonusDublu = false;     // the older rule's bonus is doubled
    bool scara1 = false;         // normaprescolar = 1: the first band scale
    int minAcord = 0, minRegie = 0, minPauza = 0;
    Currency valoareMinutAcord;
    int64_t salbaza = 0;
    Currency orePeZi;
    int zileLucratoare = 0;
};

// S = V + A + P: the value of the piece-work, of the other work and of the
// pause minutes; nothing when the month has no minutes.
std::optional<int64_t> ValoareMinute(const DateBonus& d);
// The output bonus, or nothing when it stays as it is.
std::optional<int64_t> Bonus(const DateBonus& d);

// R(zile_st x tarifar x 0.75 / zilelucratoare); nothing with no working days.
std::optional<int64_t> SumaSomajTehnic(int zileSt, int64_t tarifar, int zileLucratoare);

}  // namespace timesheet
