// The leave bases' slots as the month change rolls them, as a table of
// hand-worked cases: a month already in the window is rewritten in place,
// any other shifts the window; the cap of twelve minimum wages a day.
#include "monthchange/FereastraBaze.h"

#include <gtest/gtest.h>

using namespace monthchange;

TEST(Rotunjire, HalfUpTruncatedTowardZero)
{
    EXPECT_EQ(Rotunjeste(21, 2), 11);   // 10.5 -> 11
    EXPECT_EQ(Rotunjeste(43, 4), 11);   // 10.75 -> 11
    EXPECT_EQ(Rotunjeste(41, 4), 10);   // 10.25 -> 10
    EXPECT_EQ(Rotunjeste(-3, 2), -1);   // -1.5 + 0.5 = -1
    EXPECT_EQ(Rotunjeste(-1, 4), 0);    // -0.25 + 0.5 = 0.25 -> 0
}

namespace {

// October 2012 with 20 working days and a minimum wage of 600: a day's cap
// is 12 x 600 / 20 = 360 lei.
const LunaInchisa kOctombrie{10, 2012, 20, 600};

// A month of 8 hours a day with the hours and the gross given.
CalculLuna luna(int64_t ore, int64_t salbrut, int64_t stimulente = 0)
{
    CalculLuna c;
    c.orepezi = 80000;
    c.zile.orelucrate = ore;
    c.salbrut = salbrut;
    c.stimulente = stimulente;
    c.bazaco = 1000;
    return c;
}

// A window whose slot 1 is September and slot 2 August 2012, and whose
// holiday window holds 900, 800, 700.
FereastraBaze fereastraSeptembrie()
{
    FereastraBaze f;
    f.luna[1] = 9, f.anul[1] = 2012, f.zl[1] = 20, f.zc[1] = 20, f.bazacm[1] = 1500;
    f.luna[2] = 8, f.anul[2] = 2012, f.zl[2] = 23, f.zc[2] = 23, f.bazacm[2] = 1400;
    f.luna[12] = 10, f.anul[12] = 2011, f.bazacm[12] = 999;
    f.bazaco = {0, 900, 800, 700};
    f.zco = {0, 20, 23, 21};
    return f;
}

// The same with October already in slot 2 (a change run again).
FereastraBaze fereastraCuOctombrie()
{
    FereastraBaze f = fereastraSeptembrie();
    f.luna[1] = 11, f.anul[1] = 2012, f.bazacm[1] = 1700;
    f.luna[2] = 10, f.anul[2] = 2012, f.zl[2] = 19, f.zc[2] = 1, f.bazacm[2] = 1;
    f.luna[3] = 9, f.anul[3] = 2012, f.bazacm[3] = 1500;
    return f;
}

}  // namespace

TEST(FereastraBaze, DaysCountedFromTheHoursAndTheDaysOfLeave)
{
    struct Caz {
        const char* nume;
        CalculLuna calcul;
        int64_t zile;
    } cazuri[] = {
        // 172 / 8 = 21.5 -> 22, cut to the month's 20 working days.
        {"hours over the month", luna(172, 0), 20},
        // 84 / 8 = 10.5 -> 11.
        {"half a day rounds up", luna(84, 0), 11},
        // 60 / 7.5 = 8.
        {"a norm of 7.5 hours", [] { CalculLuna c = luna(60, 0); c.orepezi = 75000; return c; }(), 8},
        // 40 hours and no norm: only the 3 days of holiday count.
        {"no daily norm", [] { CalculLuna c = luna(40, 0); c.orepezi = 0; c.zile.zileco = 3; return c; }(), 3},
        // 80 / 8 = 10, paid leave 8 / 8 = 1, and 1 + 2 + 1 + 1 + 1 + 1 + 1 + 1 days of the rest.
        {"every kind of day",
         [] {
             CalculLuna c = luna(80, 0);
             c.zile.ore_invoire_retribuite = 8;
             c.zile.zileco = 1, c.zile.zilecmu = 2, c.zile.zilecmbfunass = 1, c.zile.zilecmfambp = 1;
             c.zile.zilecmriscu = 1, c.zile.zlp = 1, c.zile.zile_st = 1, c.zile.zile_crestere_copil = 1;
             return c;
         }(),
         20},
        // May 2011 paid in two schemas: 40 + 20 hours here and there over this
        // schema's 8 hours: 5 + R(2.5) = 3 days, and 2 days of holiday there.
        {"the other schema's days",
         [] {
             CalculLuna c = luna(40, 0);
             ZileLuna alta;
             alta.orelucrate = 20;
             alta.zileco = 2;
             c.altaSchema = alta;
             return c;
         }(),
         10},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ZileContate(c.calcul, kOctombrie), c.zile) << c.nume;
}

TEST(FereastraBaze, SlotsInPlaceAndShifted)
{
    struct Caz {
        const char* nume;
        FereastraBaze inainte;
        CalculLuna calcul;
        int slot;            // where October lands
        int bazacm, zc;      // its base and days
        int bazacm1, luna1;  // slot 1 afterwards
        int bazacm12;        // the oldest slot afterwards
    };
    auto cuIngrijire = [](CalculLuna c, int64_t zile) {
        c.zile.zile_crestere_copil = zile;
        return c;
    };
    auto cuSomaj = [](CalculLuna c, int64_t zile, bool contributii) {
        c.zile.zile_st = zile;
        c.cs_st = contributii;
        return c;
    };
    const Caz cazuri[] = {
        // A window without October: everything moves; slot 1 takes October
        // with the gross, the oldest slot (October 2011, 999) falls out.
        {"shift", fereastraSeptembrie(), luna(160, 3000), 1, 3000, 20, 3000, 10, 0},
        // October already in slot 2: rewritten there, nothing moves.
        {"in place", fereastraCuOctombrie(), luna(160, 3000), 2, 3000, 20, 1700, 11, 999},
        // 7000 + 400 bonuses over 20 days: 370 a day over the cap of 360.
        // In place only the gross is cut, to R(20 x 360) = 7200, and the
        // bonuses come on top: 7600. Shifted, the whole slot is 7200.
        {"cap in place", fereastraCuOctombrie(), luna(160, 7000, 400), 2, 7600, 20, 1700, 11, 999},
        {"cap shifted", fereastraSeptembrie(), luna(160, 7000, 400), 1, 7200, 20, 7200, 10, 0},
        // Exactly 360 a day: not cut.
        {"at the cap", fereastraSeptembrie(), luna(160, 7200), 1, 7200, 20, 7200, 10, 0},
        // Over the cap but no day counted: in place the base is 0 plus the
        // bonuses; shifted it keeps the whole sum.
        {"cap without days in place", fereastraCuOctombrie(), luna(0, 7000, 400), 2, 400, 0, 1700, 11, 999},
        {"cap without days shifted", fereastraSeptembrie(), luna(0, 7000, 400), 1, 7400, 0, 7400, 10, 0},
        // 10 days of child care at 600 over 20 days: R(10 x 600 / 20) = 300 on
        // top of the gross, both ways (80 hours and 10 days: 20 days).
        {"child care shifted", fereastraSeptembrie(), cuIngrijire(luna(80, 1000), 10), 1, 1300, 20, 1300, 10, 0},
        {"child care in place", fereastraCuOctombrie(), cuIngrijire(luna(80, 1000), 10), 2, 1300, 20, 1700, 11, 999},
        // 4 days of technical unemployment without contributions: R(4 x 600 /
        // 20) = 120 more, only when shifting; 80 + 32 hours = 14 days + 4.
        {"unemployment shifted", fereastraSeptembrie(), cuSomaj(luna(112, 1000), 4, false), 1, 1120, 18, 1120, 10, 0},
        {"unemployment in place", fereastraCuOctombrie(), cuSomaj(luna(112, 1000), 4, false), 2, 1000, 18, 1700, 11, 999},
        {"unemployment with contributions", fereastraSeptembrie(), cuSomaj(luna(112, 1000), 4, true), 1, 1000, 18, 1000,
         10, 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        FereastraBaze f = c.inainte;
        PuneLunaInchisa(f, c.calcul, kOctombrie);
        EXPECT_EQ(f.luna[size_t(c.slot)], 10);
        EXPECT_EQ(f.anul[size_t(c.slot)], 2012);
        EXPECT_EQ(f.bazacm[size_t(c.slot)], c.bazacm);
        EXPECT_EQ(f.zc[size_t(c.slot)], c.zc);
        EXPECT_EQ(f.zl[size_t(c.slot)], 20);
        EXPECT_EQ(f.bazacm[1], c.bazacm1);
        EXPECT_EQ(f.luna[1], c.luna1);
        EXPECT_EQ(f.bazacm[12], c.bazacm12);
        if (c.slot == 1) {
            // September moved to slot 2, August to slot 3.
            EXPECT_EQ(f.luna[2], 9);
            EXPECT_EQ(f.bazacm[2], 1500);
            EXPECT_EQ(f.zl[3], 23);
            EXPECT_EQ(f.bazacm[3], 1400);
        } else {
            EXPECT_EQ(f.luna[3], 9);
            EXPECT_EQ(f.bazacm[3], 1500);
        }
        // The holiday window moves either way: the month's base 1000 and
        // its 20 days in front, 900 and 800 behind, 700 gone.
        EXPECT_EQ((std::array<int, 4>{0, 1000, 900, 800}), f.bazaco);
        EXPECT_EQ((std::array<int, 4>{0, 20, 20, 23}), f.zco);
    }
}
