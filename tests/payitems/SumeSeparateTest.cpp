// The rules of bonuses and premiums paid on their own: the gross-to-net of a
// premium and of a bonus, the gross of a wanted net premium from the rates,
// and the search of the gross against the person's month, each against
// figures worked out by hand from the rule.
#include "payitems/SumeSeparate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace payitems;

namespace {

// Unemployment 0.5 %, pension 10.5 %, health 5.5 %, tax 16 %.
Cote cote2012()
{
    return {Currency::FromString(QStringLiteral("0.5")), Currency::FromString(QStringLiteral("10.5")),
            Currency::FromString(QStringLiteral("5.5")), Currency(16)};
}

}  // namespace

TEST(SumeSeparate, GrossToNetOfPremiumsAndBonuses)
{
    struct Caz {
        const char* descriere;
        FelSuma fel;
        int64_t brut;
        Comutatoare plateste;
        Retineri asteptat;  // somaj, cas, cass, impozit, neta
    };
    const Comutatoare toate;
    Comutatoare faraImpozit;
    faraImpozit.impozit = false;
    Comutatoare faraSomaj;
    faraSomaj.somaj = false;
    const Caz cazuri[] = {
        // 1000: 5, 105, 55; tax R(835 x 0.16 = 133.6) = 134; 1000 - 165 - 134 = 701.
        {"prima 1000", FelSuma::Prima, 1000, toate, {5, 105, 55, 134, 701}},
        {"stimulente 1000", FelSuma::Stimulente, 1000, toate, {5, 105, 55, 134, 701}},
        // 50: R(0.25) = 0 raised to 1; R(5.25) = 5; R(2.75) = 3; tax R(41 x
        // 0.16 = 6.56) = 7; 50 - 1 - 5 - 3 - 7 = 34.
        {"prima 50, minimum of 1 leu", FelSuma::Prima, 50, toate, {1, 5, 3, 7, 34}},
        // The bonus keeps the 0: tax R(42 x 0.16 = 6.72) = 7; 50 - 5 - 3 - 7 = 35.
        {"stimulente 50, no minimum", FelSuma::Stimulente, 50, toate, {0, 5, 3, 7, 35}},
        // No tax for the person: the premium is not taxed, 1000 - 165 = 835;
        // the bonus is, whatever the switch.
        {"prima, person without tax", FelSuma::Prima, 1000, faraImpozit, {5, 105, 55, 0, 835}},
        {"stimulente, person without tax", FelSuma::Stimulente, 1000, faraImpozit, {5, 105, 55, 134, 701}},
        // No unemployment: tax R(840 x 0.16 = 134.4) = 134; 1000 - 160 - 134 = 706.
        {"prima, person without unemployment", FelSuma::Prima, 1000, faraSomaj, {0, 105, 55, 134, 706}},
        // 1001: R(5.005) = 5, R(105.105) = 105, R(55.055) = 55; tax
        // R(836 x 0.16 = 133.76) = 134; 1001 - 165 - 134 = 702.
        {"stimulente 1001", FelSuma::Stimulente, 1001, toate, {5, 105, 55, 134, 702}},
        // Nothing granted, nothing taken: the minimum is for a gross above 0.
        {"prima 0", FelSuma::Prima, 0, toate, {0, 0, 0, 0, 0}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.descriere);
        const Retineri r = BrutLaNet(c.fel, c.brut, cote2012(), c.plateste);
        EXPECT_EQ(r.somaj, c.asteptat.somaj);
        EXPECT_EQ(r.cas, c.asteptat.cas);
        EXPECT_EQ(r.cass, c.asteptat.cass);
        EXPECT_EQ(r.impozit, c.asteptat.impozit);
        EXPECT_EQ(r.neta, c.asteptat.neta);
    }
}

TEST(SumeSeparate, ARateOfNothingTakesNothingEvenFromAPremium)
{
    // Unemployment at 0 %: nothing owed, so no minimum of 1 leu either; tax
    // R((50 - 5 - 3) x 0.16 = 6.72) = 7; 50 - 5 - 3 - 7 = 35.
    Cote c = cote2012();
    c.somaj = Currency();
    const Retineri r = BrutLaNet(FelSuma::Prima, 50, c, Comutatoare{});
    EXPECT_EQ(r.somaj, 0);
    EXPECT_EQ(r.impozit, 7);
    EXPECT_EQ(r.neta, 35);
}

TEST(SumeSeparate, GrossOfAWantedNetPremiumFromTheRates)
{
    // (1 - 16.5 / 100) x (1 - 16 / 100) = 0.835 x 0.84 = 0.7014.
    // 701 / 0.7014 = 999.43: 999; 1000 / 0.7014 = 1425.72: 1426.
    EXPECT_EQ(BrutPrimaAvans(701, cote2012()), std::optional<int64_t>(999));
    EXPECT_EQ(BrutPrimaAvans(1000, cote2012()), std::optional<int64_t>(1426));
    // Rates that take the whole gross leave no gross to find.
    Cote toata = cote2012();
    toata.impozit = Currency(100);
    EXPECT_EQ(BrutPrimaAvans(701, toata), std::nullopt);
}

namespace {

// A person's row of the month's calculation, by column.
struct RandCalculLuna {
    std::map<std::string, int64_t> coloane;
    std::function<int64_t(const char*)> Functie() const
    {
        return [this](const char* c) {
            const auto it = coloane.find(c);
            return it == coloane.end() ? int64_t(0) : it->second;
        };
    }
};

LunaPrima luna(const RandCalculLuna& rand, int64_t net)
{
    LunaPrima l;
    l.calcul = rand.Functie();
    l.netDorit = net;
    l.cote = cote2012();
    l.deducerePersonala = Currency(250);
    return l;
}

}  // namespace

TEST(SumeSeparate, TheMonthTheSearchStartsFrom)
{
    // Salary worked 2000, allowances 300, vacation premium 100, penalties 50,
    // piece work 500; medical leave 80 + 20 + 10 + 5; on call 120 + 80; net 1424,
    // technical unemployment 200.
    RandCalculLuna rand{{{"seflucrat", 2000}, {"sporuri1", 300}, {"primavacanta", 100}, {"penalizari_suma", 50},
                   {"sumaacord", 500}, {"suma_cmu", 80}, {"suma_cma", 20}, {"suma_cmr", 10}, {"suma_cml", 5},
                   {"sumagarda1", 120}, {"sumagarda2", 80}, {"plusbazacas", 40}, {"salnet", 1424}, {"suma_st", 200}}};
    struct Caz {
        const char* descriere;
        bool cuRealizari, acord, csSt;
        int tip;
        int64_t A, tinta;
    };
    // The other gross: 2000 + 300 + 100 + 500 + 80 + 20 + 10 - 50 = 2960 (the
    // maternity pay 5 is not among them).
    const Caz cazuri[] = {
        // Target: 1424 - 200 (technical unemployment not in the net) + 701 = 1925.
        {"plain month", false, false, false, 0, 2960, 1925},
        {"technical unemployment counted", false, false, true, 0, 2960, 2125},
        // Output paid: the salary worked is not, 2960 - 2000 = 960.
        {"output percentage", true, false, false, 0, 960, 1925},
        // Hospitals: output does not count, the on-call hours do: 2960 + 200.
        {"hospital with output", true, false, false, 2, 3160, 1925},
        // Piece work paid with an amount: 960.
        {"piece work", false, true, false, 0, 960, 1925},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.descriere);
        LunaPrima l = luna(rand, 701);
        l.cuRealizari = c.cuRealizari;
        l.acord = c.acord;
        l.csSt = c.csSt;
        l.tipSalarizare = c.tip;
        const CautarePrima p = PregatesteCautarea(l);
        EXPECT_EQ(p.date.B, c.A);
        EXPECT_EQ(p.tinta, c.tinta);
        // Medical leave 80 + 20 + 10 + 5 = 115 out of the bases; the pension
        // base adds 40.
        EXPECT_EQ(p.date.M, 115);
        EXPECT_EQ(p.date.P, 40);
    }
}

TEST(SumeSeparate, SearchFindsTheGrossThatLeavesTheWantedNet)
{
    // A salary of 2000 alone: 10 + 210 + 110 of contributions, 1670 before
    // tax; deduction 250 x (3000 - 2000) / 2000 = 125, to 130; tax
    // R(1540 x 0.16 = 246.4) = 246; net 1424.
    const RandCalculLuna rand{{{"seflucrat", 2000}, {"salnet", 1424}}};
    const CautarePrima p = PregatesteCautarea(luna(rand, 701));
    EXPECT_EQ(NetPentruBrut(p.date, 0), 1424);
    // With a premium of 1030 the gross is 3030 (no deduction): 15, R(318.15)
    // = 318, R(166.65) = 167, 2530 before tax, tax R(404.8) = 405, net 2125 =
    // 1424 + 701; 1029 leaves 2124 and 1031 leaves 2126.
    EXPECT_EQ(p.tinta, 2125);
    const RezultatNetBrut r = CautaBrut(p.date, p.tinta, 701);
    EXPECT_TRUE(r.gasit);
    EXPECT_EQ(r.brut, 1030);
    EXPECT_LE(r.iteratii, 1000);
    EXPECT_EQ(NetPentruBrut(p.date, 1029), 2124);
    EXPECT_EQ(NetPentruBrut(p.date, 1031), 2126);
}

TEST(SumeSeparate, SearchTakesEveryContributionWhateverTheSwitches)
{
    // A person who pays no unemployment contribution: the search still
    // deducts it. Premium 1000 on a salary of 2000: R(15) = 15, R(315) =
    // 315, R(165) = 165, 2505 before tax, tax R(400.8) = 401, net 2104.
    const RandCalculLuna rand{{{"seflucrat", 2000}, {"salnet", 1424}}};
    LunaPrima l = luna(rand, 680);
    l.platesteSomaj = false;
    EXPECT_EQ(NetPentruBrut(PregatesteCautarea(l).date, 1000), 2104);
    // Not his main job: no deduction. Salary alone: 1670 before tax, tax
    // R(267.2) = 267, net 1403.
    l.functieDeBaza = false;
    EXPECT_EQ(NetPentruBrut(PregatesteCautarea(l).date, 0), 1403);
}

TEST(SumeSeparate, ATargetNoGrossReachesEndsTheSearchUnfound)
{
    // A tax of 100 %: whatever the gross, the net is what the deduction
    // leaves untaxed (130 with the salary alone, nothing from 3000 on), so
    // 130 + 701 is never reached.
    const RandCalculLuna rand{{{"seflucrat", 2000}, {"salnet", 130}}};
    LunaPrima l = luna(rand, 701);
    l.cote.impozit = Currency(100);
    const CautarePrima p = PregatesteCautarea(l);
    EXPECT_EQ(NetPentruBrut(p.date, 0), 130);
    const RezultatNetBrut r = CautaBrut(p.date, p.tinta, 701);
    EXPECT_FALSE(r.gasit);
    EXPECT_EQ(r.iteratii, 1000);
}

TEST(SumeSeparate, DeductionOfTheSearch)
{
    // 250 and two dependants, income 1500: 450 x (1 - 500 / 2000) = 337.5,
    // up to 338, then to 340; 3000 or more: nothing; six dependants count as 4.
    DateNetBrut d;
    d.deducerePersonala = Currency(250);
    d.persoane = 2;
    EXPECT_EQ(DeducerePersonala(d, 1500, 100000), 340);
    EXPECT_EQ(DeducerePersonala(d, 3000, 100000), 0);
    d.persoane = 6;
    EXPECT_EQ(DeducerePersonala(d, 900, 100000), 650);
}
