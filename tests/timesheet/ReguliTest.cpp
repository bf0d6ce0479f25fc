// The timesheet's rule sets on their own: every figure below is worked out
// here from the rule, by hand.
#include "timesheet/ConcediuOdihna.h"
#include "rules/NetBrut.h"
#include "timesheet/NormaPontaj.h"
#include "timesheet/Realizari.h"
#include "timesheet/Tichete.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace timesheet;

namespace {

Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Rates of a month: 0.5 % unemployment, 10.5 % pension, 5.5 % health, 16 %
// tax, a base deduction of 250 lei.
DateNetBrut luna2012(VariantaNetBrut v = VariantaNetBrut::RealizariNete)
{
    DateNetBrut d;
    d.varianta = v;
    d.procentSomaj = C("0.5");
    d.procentCas = C("10.5");
    d.procentCass = C("5.5");
    d.procentImpozit = C("16");
    d.deducerePersonala = C("250");
    d.salMediu = 2117;
    return d;
}

// Only the contribution of interest, nothing else taken.
DateNetBrut doarPensia()
{
    DateNetBrut d;
    d.platesteSomaj = d.platesteCass = d.platesteImpozit = false;
    d.procentCas = C("10.5");
    return d;
}

}  // namespace

// ---- net to gross -----------------------------------------------------------------

TEST(NetBrut, PersonalDeductionByGrossAndDependants)
{
    struct Caz {
        int persoane;
        int64_t G, I;
        bool functieDeBaza;
        int64_t asteptat;
    };
    const Caz cazuri[] = {
        {2, 1500, 5000, true, 340},  // 450 x 0.75 = 337.5 -> 338 -> 340
        {2, 1000, 5000, true, 450},  // at 1000 the whole deduction
        {2, 3000, 5000, true, 0},    // at 3000 none
        {2, 2999, 5000, true, 10},   // 450 x 1 / 2000 = 0.225 -> 1 -> 10
        {5, 1000, 5000, true, 650},  // five dependants count as four: 250 + 400
        {0, 800, 5000, false, 0},    // another job: none
        {2, 1000, 300, true, 300},   // never above the net income
    };
    for (const Caz& c : cazuri) {
        DateNetBrut d = luna2012();
        d.persoane = c.persoane;
        d.functieDeBaza = c.functieDeBaza;
        EXPECT_EQ(DeducerePersonala(d, c.G, c.I), c.asteptat) << c.persoane << " " << c.G;
    }
}

TEST(NetBrut, NetOfACandidateGross)
{
    // X = 2000: U = R(10) = 10, C = R(210) = 210, H = R(110) = 110,
    // I = 1670; G = 2000: 250 x 1000 / 2000 = 125 -> 130; Q = R(1540 x 0.16
    // = 246.4) = 246; N = 1424.
    EXPECT_EQ(NetPentruBrut(luna2012(), 2000), 1424);
    // The other gross counts the same as X; sick pay M stays outside the
    // health base: B = 1500 with M = 500, X = 500: U = R(2000 x 0.005) = 10
    // (M in the base while NetBrutFaraConcedii is off), C = R(2000 x 0.105)
    // with P = M added back = 210, H = R(1500 x 0.055 = 82.5) = 83,
    // I = 2000 - 303 = 1697, D = 130, Q = R(1567 x 0.16 = 250.72) = 251,
    // N = 1446.
    DateNetBrut d = luna2012();
    d.B = 1500;
    d.M = 500;
    d.P = 500;
    EXPECT_EQ(NetPentruBrut(d, 500), 1446);
    // Leaving leave amounts out of the unemployment base: U = R(1500 x
    // 0.005 = 7.5) = 8, I = 1699, Q = R(1569 x 0.16 = 251.04) = 251, N = 1448.
    d.bazaSomajFaraConcedii = true;
    EXPECT_EQ(NetPentruBrut(d, 500), 1448);
}

TEST(NetBrut, PensionBaseCappedOnlyForTheNetOfTheMonth)
{
    // 5 x 400 = 2000 caps a base of 3000: C = R(2000 x 0.105) = 210 for
    // "Relizari nete", R(3000 x 0.105) = 315 for "Adaos net".
    DateNetBrut d = doarPensia();
    d.salMediu = 400;
    EXPECT_EQ(NetPentruBrut(d, 3000), 3000 - 210);
    d.varianta = VariantaNetBrut::AdaosNet;
    EXPECT_EQ(NetPentruBrut(d, 3000), 3000 - 315);
    // Who does not pay it pays nothing in either variant.
    d.platesteCas = false;
    EXPECT_EQ(NetPentruBrut(d, 3000), 3000);
    d.varianta = VariantaNetBrut::RealizariNete;
    EXPECT_EQ(NetPentruBrut(d, 3000), 3000);
}

TEST(NetBrut, UnemploymentOfAtLeastOneLeuOnlyForAnAddition)
{
    // R(50 x 0.005 = 0.25) = 0.
    DateNetBrut d;
    d.platesteCas = d.platesteCass = d.platesteImpozit = false;
    d.procentSomaj = C("0.5");
    EXPECT_EQ(NetPentruBrut(d, 50), 50);
    d.varianta = VariantaNetBrut::AdaosNet;
    EXPECT_EQ(NetPentruBrut(d, 50), 49);
    d.platesteSomaj = false;
    EXPECT_EQ(NetPentruBrut(d, 50), 50);
}

TEST(NetBrut, DeductionAboveTheNetIncomeLeavesTheDebtAndTheTaxOnTheTickets)
{
    // I = 300, D = 500 lowered to 300, Q = 7 + R(100 x 0.16) = 23.
    DateNetBrut d;
    d.platesteSomaj = d.platesteCas = d.platesteCass = false;
    d.procentImpozit = C("16");
    d.deducerePersonala = C("500");
    d.K = 100;
    d.debitImpozit = 7;
    EXPECT_EQ(NetPentruBrut(d, 300), 277);
    // Who pays no tax owes neither the tax nor the debt.
    d.platesteImpozit = false;
    EXPECT_EQ(NetPentruBrut(d, 300), 300);
}

TEST(NetBrut, SearchStepsAndDirections)
{
    // No contribution and no tax: N(X) = X.
    DateNetBrut d;
    d.platesteSomaj = d.platesteCas = d.platesteCass = d.platesteImpozit = false;
    // Down from 2 x 1500: 3000 -> 2000 (step 1000, then a change of
    // direction makes it 100) -> 1900 -> ... -> 1500: found at the 7th look.
    RezultatNetBrut r = CautaBrut(d, 1500, 1500);
    EXPECT_TRUE(r.gasit);
    EXPECT_EQ(r.brut, 1500);
    EXPECT_EQ(r.iteratii, 7);
    // Up from 600 to 1600 (the step stays 1000 going the same way), back to
    // 600 (a turn: the step becomes 100), up to 700 (another: 10), then by
    // 10 to 1000 after the 33rd look; found at the 34th.
    r = CautaBrut(d, 1000, 300);
    EXPECT_TRUE(r.gasit);
    EXPECT_EQ(r.brut, 1000);
    EXPECT_EQ(r.iteratii, 34);
    // The same road to 1010 (34th look), back to 1000 (step 1), and up by 1:
    // 1001 ... 1005 after the 40th look, found at the 41st; a step of 1
    // stays 1 at a turn.
    r = CautaBrut(d, 1005, 300);
    EXPECT_TRUE(r.gasit);
    EXPECT_EQ(r.brut, 1005);
    EXPECT_EQ(r.iteratii, 41);
}

TEST(NetBrut, SearchReachesATargetOfTheRealRates)
{
    // 2000 and 2001 both give 1424 (2001: I = 1671, Q = R(1541 x 0.16 =
    // 246.56) = 247); the search stops at either, and its message loop runs
    // once a look.
    int pasi = 0;
    const RezultatNetBrut r = CautaBrut(luna2012(), 1424, 1424, [&] { ++pasi; });
    ASSERT_TRUE(r.gasit);
    EXPECT_TRUE(r.brut == 2000 || r.brut == 2001) << r.brut;
    EXPECT_EQ(pasi, r.iteratii);
}

TEST(NetBrut, TargetNoWholeGrossGivesStopsAfterAThousandLooks)
{
    // Pension and health at 50 % each: N(2k) = 0 and N(2k + 1) = -1, so a
    // net of 5 is never reached.
    DateNetBrut d;
    d.platesteSomaj = d.platesteImpozit = false;
    d.procentCas = C("50");
    d.procentCass = C("50");
    d.salMediu = 1000000000;  // no cap within reach
    int pasi = 0;
    const RezultatNetBrut r = CautaBrut(d, 5, 5, [&] { ++pasi; });
    EXPECT_FALSE(r.gasit);
    EXPECT_EQ(r.iteratii, 1000);
    EXPECT_EQ(pasi, 1000);
}

TEST(NetBrut, WhatIsWritten)
{
    using V = VariantaNetBrut;
    EXPECT_TRUE(SeScrieBrutul(V::RealizariNete, 1, false));
    EXPECT_FALSE(SeScrieBrutul(V::RealizariNete, 0, true));
    EXPECT_FALSE(SeScrieBrutul(V::RealizariNete, -5, true));
    EXPECT_TRUE(SeScrieBrutul(V::AdaosNet, 5, false));
    EXPECT_FALSE(SeScrieBrutul(V::AdaosNet, -5, false));
    EXPECT_TRUE(SeScrieBrutul(V::AdaosNet, -5, true));
}

TEST(NetBrut, OtherGrossPayOfEachVariant)
{
    // Each column a power of two, so that the sum says which were taken.
    const char* const coloane[] = {"seflucrat", "sporuri1", "sporuri2", "sumaoresuplim", "sumaoresd", "sumanoapte",
                                   "primabruta", "salariul13", "sumastopproducetie", "drepturibrute", "primavacanta",
                                   "ajutorunitate", "participarelaprofit", "diferente", "penalizari_suma", "suma_cmu",
                                   "suma_cma", "suma_cml", "suma_cmr", "sumaco", "suma_zlp", "sumaacord", "sumaplora",
                                   "sumacumul", "suma_min_acord", "suma_min_regie", "suma_min_pauza", "bonus",
                                   "prima8"};
    QMap<QString, int64_t> rand;
    int64_t v = 1;
    for (const char* c : coloane) {
        rand[QString::fromLatin1(c)] = v;
        v *= 2;
    }
    rand[QStringLiteral("tarifar")] = 2100;
    rand[QStringLiteral("zlp")] = 2;
    SumeCalculNetBrut s;
    s.suma = [&](const char* c) { return rand.value(QString::fromLatin1(c)); };
    s.zileLucratoare = 21;
    auto bit = [&](const char* c) { return rand.value(QString::fromLatin1(c)); };
    // seflucrat .. diferente are bits 0..13, the penalty bit 14, the leave
    // amounts (suma_cmu .. suma_zlp) bits 15..20.
    const int64_t baza = ((int64_t(1) << 14) - 1) - bit("penalizari_suma");
    const int64_t concedii = ((int64_t(1) << 21) - 1) - ((int64_t(1) << 15) - 1);
    EXPECT_EQ(AlteVenituriBrute(VariantaNetBrut::RealizariNete, s), baza + concedii);
    s.acord = true;
    EXPECT_EQ(AlteVenituriBrute(VariantaNetBrut::RealizariNete, s), baza + concedii - bit("seflucrat"));
    // Without leave amounts the paid free days come out of the salary:
    // 2100 x 2 div 21 = 200.
    s.acord = false;
    s.faraConcedii = true;
    EXPECT_EQ(AlteVenituriBrute(VariantaNetBrut::RealizariNete, s), baza - 200);
    s.trelmax = true;
    EXPECT_EQ(AlteVenituriBrute(VariantaNetBrut::RealizariNete, s), baza);
    // "Adaos net": its own list, with the piece-work amount, without the
    // premium and maternity pay, whatever the switches.
    int64_t adaos = 0;
    for (const char* c : {"seflucrat", "sporuri1", "sporuri2", "sumaoresuplim", "sumaoresd", "sumanoapte", "sumaacord",
                          "salariul13", "sumastopproducetie", "sumaco", "suma_cmu", "suma_cma", "suma_cmr",
                          "drepturibrute", "primavacanta", "ajutorunitate", "participarelaprofit", "diferente",
                          "sumaplora", "sumacumul", "suma_min_acord", "suma_min_regie", "suma_min_pauza", "suma_zlp",
                          "bonus", "prima8"})
        adaos += bit(c);
    EXPECT_EQ(AlteVenituriBrute(VariantaNetBrut::AdaosNet, s), adaos - bit("penalizari_suma"));
}

// ---- holiday pay --------------------------------------------------------------------

TEST(ConcediuOdihna, VacationBonus)
{
    EXPECT_EQ(PrimaVacanta(3, 2100, 21), 300);           // 3 x 2100 / 21
    EXPECT_EQ(PrimaVacanta(3, 1750, 20), 263);           // 262.5 goes up
    EXPECT_EQ(PrimaVacanta(2, 1000, 21), 95);            // 95.24
    EXPECT_EQ(PrimaVacanta(3, std::nullopt, 21), 0);     // no calculation row
    EXPECT_EQ(PrimaVacanta(3, 2100, 0), std::nullopt);   // no working days: nothing written
}

TEST(ConcediuOdihna, SplitIntoTheNextMonth)
{
    EXPECT_EQ(SumaCoPeZi(1000, 4), 250);
    EXPECT_EQ(SumaCoPeZi(1000, 3), 333);  // whole-number division
    EXPECT_EQ(SumaCoPeZi(1000, 0), 0);
    EXPECT_EQ(SumaCoLunaUrmatoare(3, 250), 750);
    EXPECT_EQ(SumaCoLunaUrmatoare(3, 0), std::nullopt);
    EXPECT_EQ(LunaUrmatoare(10, 2012), (Perioada{11, 2012}));
    EXPECT_EQ(LunaUrmatoare(12, 2012), (Perioada{1, 2013}));
}

TEST(ConcediuOdihna, SchoolHolidayPayInTheAdvance)
{
    struct Caz {
        int zile;
        int64_t suma;
        int tip, luna;
        bool trec, asteptat;
    };
    const Caz cazuri[] = {
        {20, 0, 1, 8, true, true},    {20, 0, 1, 7, true, true},   {20, 0, 1, 9, true, false},
        {20, 0, 0, 8, true, false},   {20, 0, 1, 8, false, false}, {20, 500, 1, 8, true, false},
        {0, 0, 1, 8, true, false},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(CoPeAvansScoala(c.zile, c.suma, c.tip, c.luna, c.trec), c.asteptat) << c.luna << " " << c.tip;
}

// ---- achievement, output, technical unemployment -------------------------------------------

TEST(Realizari, AchievementAmount)
{
    // 168 x 2100 x 110 / (8 x 21 x 100) = 2310.
    EXPECT_EQ(SumaRealizari(0, C("110"), 168, 2100, C("8"), 21), 2310);
    // 100 x 1000 x 33.333 / 16000 = 208.33.
    EXPECT_EQ(SumaRealizari(0, C("33.333"), 100, 1000, C("8"), 20), 208);
    // 150 x 1500 x 100 / (7.5 x 20 x 100) = 1500.
    EXPECT_EQ(SumaRealizari(0, C("100"), 150, 1500, C("7.5"), 20), 1500);
    EXPECT_EQ(SumaRealizari(2, C("110"), 168, 2100, C("8"), 21), std::nullopt);
    EXPECT_EQ(SumaRealizari(0, C("0"), 168, 2100, C("8"), 21), std::nullopt);
    EXPECT_EQ(SumaRealizari(0, C("110"), 168, 2100, C("0"), 21), std::nullopt);
    EXPECT_EQ(SumaRealizari(0, C("110"), 168, 2100, C("8"), 0), std::nullopt);
}

TEST(Realizari, PauseMinutes)
{
    // 148 hours of piece-work at 8 a day: 18 whole days, 360 minutes; pro
    // rata 148 x 20 div 8 = 370.
    EXPECT_EQ(MinutePauzaZileIntregi(168, 20, C("8")), 360);
    EXPECT_EQ(MinutePauzaProRata(168, 20, C("8")), 370);
    // 7.5 hours a day: 148 / 7.5 = 19.7 -> 19 days, 380; 2960 / 7.5 = 394.7.
    EXPECT_EQ(MinutePauzaZileIntregi(168, 20, C("7.5")), 380);
    EXPECT_EQ(MinutePauzaProRata(168, 20, C("7.5")), 394);
    EXPECT_EQ(MinutePauzaZileIntregi(168, 20, C("0")), std::nullopt);
    EXPECT_EQ(MinutePauzaProRata(168, 20, C("0")), std::nullopt);
}

TEST(Realizari, OutputBonusOnBothSidesOfSeptember2010)
{
    // 8 x 21 x 60 = 10080 minutes; A = R(1008 x 2100 / 10080) = 210,
    // P = R(360 x 2100 / 10080) = 75, V = R(0.25 x 8000) = 2000; S = 2285.
    DateBonus d;
    d.salbaza = 2100;
    d.orePeZi = C("8");
    d.zileLucratoare = 21;
    d.minRegie = 1008;
    d.minPauza = 360;
    d.minAcord = 8000;
    d.valoareMinutAcord = C("0.25");
    d.pragRandament = C("95");
    EXPECT_EQ(ValoareMinute(d), 2285);
    struct Caz {
        int luna, anul;
        const char* randament;
        bool scara1, dublu;
        std::optional<int64_t> bonus;
    };
    const Caz cazuri[] = {
        // August 2010: the threshold; 10 % of 2285 = 228.5 -> 229, doubled 458.
        {8, 2010, "95", false, false, 229},
        {8, 2010, "95", false, true, 458},
        {8, 2010, "94.99", false, false, std::nullopt},
        {12, 2009, "120", true, false, 229},
        // September 2010: the bands.
        {9, 2010, "79.999", false, false, std::nullopt},
        {9, 2010, "80", false, false, 229},
        {9, 2010, "89.999", true, false, 229},
        {9, 2010, "90", true, false, 343},   // 15 %: 342.75
        {9, 2010, "90", false, false, 457},  // 20 %
        {9, 2010, "99.999", false, true, 457},
        {9, 2010, "100", true, false, 457},  // 20 %
        {1, 2012, "100", false, false, 686},  // 30 %: 685.5
    };
    for (const Caz& c : cazuri) {
        d.luna = c.luna;
        d.anul = c.anul;
        d.randament = C(c.randament);
        d.scara1 = c.scara1;
        d.bonusDublu = c.dublu;
        EXPECT_EQ(Bonus(d), c.bonus) << c.luna << "/" << c.anul << " " << c.randament;
    }
    // A month with no minutes computes nothing.
    d.orePeZi = C("0");
    EXPECT_EQ(Bonus(d), std::nullopt);
}

TEST(Realizari, TechnicalUnemployment)
{
    EXPECT_EQ(SumaSomajTehnic(5, 2100, 21), 375);       // 5 x 2100 x 0.75 / 21
    EXPECT_EQ(SumaSomajTehnic(1, 1000, 21), 36);        // 35.71
    EXPECT_EQ(SumaSomajTehnic(5, 2100, 0), std::nullopt);
}

// ---- meal tickets -----------------------------------------------------------------------

namespace {

// Minimum wage 600, 20 working days, 8 hours a day; 64 hours worked and two
// days of leave: 80 hours, m = 600 x 80 / 160 = 300.
DateTichete tichete(int numar, int avans, const char* valoare)
{
    DateTichete d;
    d.numarTichete = numar;
    d.ticheteAvans = avans;
    d.orePeZi = C("8");
    d.oreLucrate = 64;
    d.zileCo = 2;
    d.salMinim = 600;
    d.zileLucratoare = 20;
    d.tichetBrut = C(valoare);
    return d;
}

}  // namespace

TEST(Tichete, MinimumWageProRata)
{
    DateTichete d = tichete(10, 2, "8.7");
    EXPECT_EQ(MinimProRata(d), 300);
    // 7.5 hours a day: 100 + 7.5 = 107.5 -> 107 hours of 150, 428.
    d.orePeZi = C("7.5");
    d.oreLucrate = 100;
    d.zileCo = 1;
    EXPECT_EQ(MinimProRata(d), 428);
    // A person or a month without a norm has no minimum.
    d.orePeZi = C("0");
    EXPECT_EQ(MinimProRata(d), std::nullopt);
    d = tichete(10, 2, "8.7");
    d.zileLucratoare = 0;
    EXPECT_EQ(MinimProRata(d), std::nullopt);
}

TEST(Tichete, Compensation)
{
    struct Caz {
        int numar, retinute, avans;
        const char* valoare;
        int64_t g;
        std::optional<CompensareRezultat> rezultat;
    };
    const Caz cazuri[] = {
        // 50 / 8.7 = 5.75 + 0.5 -> 6 retained, 52.2 + 0.5 -> 52.
        {10, 0, 2, "8.7", 250, CompensareRezultat{2, 6, 52, 50}},
        // Tickets retained before are given back first: t = 4 + 6.
        {4, 6, 2, "8.7", 250, CompensareRezultat{2, 6, 52, 50}},
        // At or above the minimum nothing is retained.
        {10, 0, 2, "8.7", 300, CompensareRezultat{8, 0, 0, 0}},
        {10, 0, 2, "8.7", 400, CompensareRezultat{8, 0, 0, 0}},
        // 300 / 8.7 = 34.5 -> 34 tickets wanted; all 10 are retained.
        {10, 0, 0, "8.7", 0, CompensareRezultat{0, 10, 87, 300}},
        // Then those given with the advance are more than remain.
        {10, 0, 2, "8.7", 0, std::nullopt},
        // 13 / 8.7 = 1.49 + 0.5 -> 1.
        {10, 0, 0, "8.7", 287, CompensareRezultat{9, 1, 9, 13}},
        // A ticket of no value retains nothing.
        {10, 0, 2, "0", 250, CompensareRezultat{8, 0, 0, 50}},
    };
    for (const Caz& c : cazuri) {
        DateTichete d = tichete(c.numar, c.avans, c.valoare);
        d.ticheteRetinute = c.retinute;
        EXPECT_EQ(CompensareTichete(d, 300, c.g), c.rezultat) << c.numar << " " << c.g << " " << c.valoare;
    }
}

// ---- the norm check ----------------------------------------------------------------------

TEST(NormaPontaj, HoursAndDaysAgainstTheNorm)
{
    struct Caz {
        bool proprie;
        int oreNorma, zileLucr;
        const char* orePeZi;
        int ore, zile;
        bool necorelat;
    };
    const Caz cazuri[] = {
        {false, 0, 21, "8", 160, 1, false},    // 160 + 8 = 168 = 21 x 8
        {false, 0, 21, "8", 159, 1, true},
        {false, 0, 21, "8", 168, 1, true},
        {true, 150, 21, "8", 150, 0, false},   // the employee's own norm
        {true, 150, 21, "8", 168, 0, true},
        {false, 0, 20, "7.5", 135, 2, false},  // 135 + 15 = 150
        {false, 0, 21, "0", 0, 3, false},      // no norm, nothing to add up
    };
    for (const Caz& c : cazuri) {
        PontajLuna p{c.proprie, c.oreNorma, c.zileLucr, C(c.orePeZi), c.ore, c.zile};
        EXPECT_EQ(Necorelat(p), c.necorelat) << c.ore << " " << c.zile;
    }
}
