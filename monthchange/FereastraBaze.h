#pragma once
// The leave bases of one person (a row of bazacalcul) as the month change
// rolls them: the twelve most recent months of medical-leave bases and the
// three of holiday pay, slot 1 the most recent, and what the month that
// closes puts into them from its calculation.
#include <array>
#include <cstdint>
#include <optional>

namespace monthchange {

// A bazacalcul row's slots; index 0 is unused (slots are 1..12 and 1..3).
struct FereastraBaze {
    std::array<int, 13> luna{}, anul{}, zl{}, zc{}, bazacm{};
    std::array<int, 4> zco{}, bazaco{};
};

// The days a month row counts beside its hours.
struct ZileLuna {
    int64_t orelucrate = 0, ore_invoire_retribuite = 0;
    int64_t zileco = 0, zilecmu = 0, zilecmbfunass = 0, zilecmfambp = 0, zilecmriscu = 0, zlp = 0, zile_st = 0,
            zile_crestere_copil = 0;
};

// One person's row of the closing month's calculation.
struct CalculLuna {
    ZileLuna zile;
    // Hours per working day in ten-thousandths (8 hours: 80000); 0 when the
    // person has no daily norm.
    int64_t orepezi = 0;
    bool cs_st = false;
    int64_t salbrut = 0, stimulente = 0, bazaco = 0;
    // The person's row of the month in the other schema of a school's May
    // 2011 split, when that schema is read and holds one.
    std::optional<ZileLuna> altaSchema;
};

// The month that closes and what its parameters row gives.
struct LunaInchisa {
    int luna = 0, anul = 0;
    int zileLucratoare = 21;  // never 0
    int64_t salminim = 0;
};

// round(n / d) as the program rounds: half added, truncated toward zero
// (d > 0).
int64_t Rotunjeste(int64_t n, int64_t d);

// The days counted for the person in the month: the hours over the daily
// norm rounded, with the days of leave, certificates, paid free days,
// technical unemployment and child care, the other schema's alike, never
// more than the month's working days. Without a daily norm the hours count
// no day.
int64_t ZileContate(const CalculLuna& r, const LunaInchisa& l);

// Puts the closing month into the window: rewritten in place when a slot
// already holds it, otherwise every medical-leave slot moves one towards
// the oldest and slot 1 takes it; the holiday window moves in both cases.
// The base of a month whose daily average passes twelve minimum wages over
// the working days is cut to that cap.
void PuneLunaInchisa(FereastraBaze& f, const CalculLuna& r, const LunaInchisa& l);

}  // namespace monthchange
