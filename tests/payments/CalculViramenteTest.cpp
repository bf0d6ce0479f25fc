// The month's transfers computed from person rows: every figure below is
// worked by hand from the rules (rates in percent, amounts rounded half up
// once, at-least-1 rules, ceilings only over a complete selection).
#include "payments/Viramente.h"

#include <gtest/gtest.h>

using namespace payments;

namespace {

Currency P(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// A CAS, health and unemployment payer of an employee section with a
// gross pay of `brut` and that unemployment base.
RandViramente Salariat(int64_t brut, int grupa = 3)
{
    RandViramente r;
    r.salbrut = brut;
    r.seflucrat = brut;
    r.baza_somaj = brut;
    r.grupamunca = grupa;
    r.platestecas = r.platestesomaj = r.platestecass = r.plateste_fambp = r.plateste_cci = r.plateste_garantare =
        true;
    return r;
}

RezultatViramente Calc(const ParametriViramente& p, int luna, int anul, std::vector<SectieViramente> s,
                       std::vector<bool> bifate = {}, int centru = 0)
{
    if (bifate.empty())
        bifate.assign(s.size(), true);
    return CalculViramente(p, luna, anul, s, bifate, centru);
}

}  // namespace

TEST(CalculViramente, UnemploymentAtLeastOneWithAndWithoutRate)
{
    // Base 50 at 0.5 %: 0.25 rounds to 0, raised to 1; with the rate 0 the
    // at-least-1 rule still gives 1 (it has no rate test).
    struct Caz { const char* rata; int64_t somaj1; };
    for (const Caz& c : {Caz{"0.5", 1}, Caz{"0", 1}}) {
        ParametriViramente p;
        p.procentsomajangajator = P(c.rata);
        p.procentgarantare = P("0.25");  // ordinary contributors: base 1
        RandViramente r;
        r.platestesomaj = true;
        r.baza_somaj = 50;
        const auto rez = Calc(p, 3, 2012, {{1, 1, {r}}});
        EXPECT_EQ(rez.T.Somaj1, c.somaj1) << c.rata;
        EXPECT_EQ(rez.T.BazaSomaj1, 50);
    }
}

TEST(CalculViramente, TascaTwoPartLeavesNoAtLeastOne)
{
    // Base 1000 of a tasca-2 person at 0.5 %: U1 = 5, Sca1 = 5, base 0
    // afterwards, so U1 is not raised and Somaj1 = 0.
    ParametriViramente p;
    p.procentsomajangajator = P("0.5");
    p.procentgarantare = P("0.25");
    RandViramente r;
    r.platestesomaj = true;
    r.baza_somaj = 1000;
    r.tasca = 2;
    const auto rez = Calc(p, 3, 2012, {{1, 1, {r}}});
    EXPECT_EQ(rez.T.Sca1, 5);
    EXPECT_EQ(rez.T.BazaSomaj1, 0);
    EXPECT_EQ(rez.T.Somaj1, 0);
}

TEST(CalculViramente, CasByWorkGroupAndDeathAid)
{
    // Groups 1, 2, 3 with bases 1000 each at 5, 4 and 3 %: 50 + 40 + 30 = 120;
    // a death aid of 100 leaves 20. 2009: no ceiling.
    ParametriViramente p;
    p.procentcasgrupa1 = P("5");
    p.procentcasgrupa2 = P("4");
    p.procentcasangajator = P("3");
    RandViramente a = Salariat(1000, 1), b = Salariat(1000, 2), c = Salariat(1000, 3);
    c.ajutordeces = 100;
    const auto rez = Calc(p, 3, 2009, {{1, 1, {a, b, c}}});
    EXPECT_EQ(rez.T.BazaCas1, 1000);
    EXPECT_EQ(rez.T.BazaCas2, 1000);
    EXPECT_EQ(rez.T.BazaCas3, 1000);
    EXPECT_EQ(rez.T.CasGrupa1, 50);
    EXPECT_EQ(rez.T.CasGrupa2, 40);
    EXPECT_EQ(rez.T.CasGrupa3, 30);
    EXPECT_EQ(rez.T.CasInaintePlafon, 120);
    EXPECT_EQ(rez.T.CasAngajator, 20);
    EXPECT_FALSE(rez.T.PlafonDepasit);
}

TEST(CalculViramente, CasCeilingByYearAndSelection)
{
    // Two CAS payers, salmediu 2022, bases 10000 + 20000 = 30000 at 20.8 %:
    // before the ceiling round(6240) = 6240; ceiling 2 × 5 × 2022 = 20220;
    // 2011: 6240 × 20220 / 30000 = 4205.76 -> 4206. 2009 (and 2008-2010):
    // no ceiling. An unticked third section switches it off too.
    ParametriViramente p;
    p.procentcasangajator = P("20.8");
    p.salmediu = 2022;
    const SectieViramente s1{1, 1, {Salariat(10000), Salariat(20000)}};
    const SectieViramente s2{2, 1, {Salariat(100)}};
    struct Caz { int anul; std::vector<bool> bifate; int64_t cas; bool depasit; };
    const Caz cazuri[] = {
        {2011, {true, false}, 6240, false},  // selection not complete
        {2009, {true}, 6240, false},
        {2011, {true}, 4206, true},
    };
    for (const Caz& c : cazuri) {
        std::vector<SectieViramente> s{s1};
        if (c.bifate.size() == 2)
            s.push_back(s2);
        const auto rez = Calc(p, 5, c.anul, s, c.bifate);
        EXPECT_EQ(rez.T.CasInaintePlafon, 6240) << c.anul;
        EXPECT_EQ(rez.T.PlafonCas, 20220);
        EXPECT_EQ(rez.T.CasAngajator, c.cas) << c.anul;
        EXPECT_EQ(rez.T.PlafonDepasit, c.depasit) << c.anul;
    }
}

TEST(CalculViramente, CasUnderCeiling)
{
    // One payer of 3000, salmediu 2022: ceiling 10110 is not reached;
    // 3000 × 20.8 % = 624.
    ParametriViramente p;
    p.procentcasangajator = P("20.8");
    p.salmediu = 2022;
    const auto rez = Calc(p, 5, 2012, {{1, 1, {Salariat(3000)}}});
    EXPECT_EQ(rez.T.CasAngajator, 624);
    EXPECT_FALSE(rez.T.PlafonDepasit);
}

TEST(CalculViramente, CciCapOnlyOverTheWholeSelection)
{
    // 2012: one CCI payer of 10000, salminim 700: cap 700 × 1 × 12 = 8400,
    // CCI 0.85 % of 8400 = 71.4 -> 71. With a section unticked no cap:
    // 0.85 % of 10000 = 85.
    ParametriViramente p;
    p.procentcci = P("0.85");
    p.salminim = 700;
    const SectieViramente s1{1, 1, {Salariat(10000)}};
    const SectieViramente s2{2, 1, {}};
    auto rez = Calc(p, 3, 2012, {s1});
    EXPECT_EQ(rez.T.PlafonCci, 8400);
    EXPECT_EQ(rez.T.BazaCci, 8400);
    EXPECT_EQ(rez.T.Cci, 71);
    rez = Calc(p, 3, 2012, {s1, s2}, {true, false});
    EXPECT_FALSE(rez.SelectieCompleta);
    EXPECT_EQ(rez.T.BazaCci, 10000);
    EXPECT_EQ(rez.T.Cci, 85);
}

TEST(CalculViramente, CciAtLeastOneWhateverTheRate)
{
    // A base of 5 lei at rate 0: 1. Cap 390 × 1 × 12 is far above.
    ParametriViramente p;
    RandViramente r;
    r.salbrut = 5;
    r.plateste_cci = true;
    const auto rez = Calc(p, 3, 2012, {{1, 1, {r}}});
    EXPECT_EQ(rez.T.BazaCci, 5);
    EXPECT_EQ(rez.T.Cci, 1);
}

TEST(CalculViramente, HandicapFundByPeriod)
{
    // From December 2008: nr_mediu 50 -> quota 2.00, no disabled person ->
    // whole part of 2 × 700 × 0.5 = 700; 49.99 -> no fund. Before it the
    // quota is round(NrAngajati × 0.04): 62 persons -> round(2.48) = 2 and
    // the fund 2 × 600 / 2 = 600.
    ParametriViramente p;
    p.salminim = 700;
    p.nr_mediu = P("50");
    auto rez = Calc(p, 12, 2008, {{1, 1, {}}});
    EXPECT_EQ(rez.T.CotaHandicap100, 200);
    EXPECT_EQ(rez.T.FondHandicap, 700);
    p.nr_mediu = P("49.99");
    rez = Calc(p, 12, 2008, {{1, 1, {}}});
    EXPECT_EQ(rez.T.FondHandicap, 0);
    EXPECT_FALSE(rez.T.FondCalculat);

    ParametriViramente v;
    v.salminim = 600;
    std::vector<RandViramente> oameni(62, RandViramente{});
    rez = Calc(v, 11, 2008, {{1, 1, oameni}});
    EXPECT_EQ(rez.T.NrAngajati, 62);
    EXPECT_EQ(rez.T.CotaHandicap100, 200);
    EXPECT_EQ(rez.T.FondHandicap, 600);
    // One disabled person of 62: (2 - 1) × 600 / 2 = 300.
    oameni[0].handicapat = true;
    rez = Calc(v, 11, 2008, {{1, 1, oameni}});
    EXPECT_EQ(rez.T.FondHandicap, 300);
}

TEST(CalculViramente, HandicapQuotaWithFractionKeepsTwoDecimals)
{
    // nr_mediu 62.5: quota 2.50, one disabled: 1.50 × 671 × 0.5 = 503.25,
    // whole part 503.
    ParametriViramente p;
    p.salminim = 671;
    p.nr_mediu = P("62.5");
    RandViramente h;
    h.handicapat = true;
    const auto rez = Calc(p, 3, 2012, {{1, 1, {h}}});
    EXPECT_EQ(rez.T.CotaHandicap100, 250);
    EXPECT_EQ(rez.T.FondHandicap, 503);
}

TEST(CalculViramente, AverageHeadcountWarning)
{
    // 60 employees and nr_mediu 45 from December 2008: warn; 50: no warning.
    ParametriViramente p;
    p.nr_mediu = P("45");
    std::vector<RandViramente> oameni(60, RandViramente{});
    EXPECT_TRUE(Calc(p, 1, 2012, {{1, 1, oameni}}).AvertismentNrMediu);
    p.nr_mediu = P("50");
    EXPECT_FALSE(Calc(p, 1, 2012, {{1, 1, oameni}}).AvertismentNrMediu);
    p.nr_mediu = P("45");
    EXPECT_FALSE(Calc(p, 11, 2008, {{1, 1, oameni}}).AvertismentNrMediu);
}

TEST(CalculViramente, CollaboratorTypesSplitTheWithholdings)
{
    // Type 4: CAS and unemployment to the collaborators, health and tax to
    // the employees; types 2 and 3 wholly to the collaborators. Type 0 is
    // never counted, whatever the list says.
    ParametriViramente p;
    RandViramente r;
    r.cas = 105;
    r.somaj = 5;
    r.cass = 55;
    r.impozit = 120;
    const auto rez = Calc(p, 3, 2012, {{1, 4, {r}}, {2, 2, {r}}, {3, 3, {r}}, {4, 0, {r}}, {5, 1, {r}}});
    EXPECT_EQ(rez.T.CasCol, 3 * 105);
    EXPECT_EQ(rez.T.SomajCol, 3 * 5);
    EXPECT_EQ(rez.T.CassSal, 55 + 55);       // type 4 and type 1
    EXPECT_EQ(rez.T.ImpozitSal, 120 + 120);  // type 4 and type 1
    EXPECT_EQ(rez.T.CassCol, 2 * 55);
    EXPECT_EQ(rez.T.ImpozitCol, 2 * 120);
    EXPECT_EQ(rez.T.CasSal, 105);
    EXPECT_EQ(rez.T.NrColaboratori, 3);
    EXPECT_EQ(rez.T.NrAngajati, 1);
    EXPECT_EQ(rez.SectiiBifate, (std::vector<int>{1, 2, 3, 5}));
}

TEST(CalculViramente, CostCentreKeepsOnlyItsPersonsButNotTheCeilings)
{
    // Persons of centre 7 only; every section ticked, so the CCI cap still
    // applies: 2 × 1500 over centre 7 = 3000, cap 390 × 2 × 12 = 9360.
    ParametriViramente p;
    p.procentcci = P("1");
    RandViramente a = Salariat(1500), b = Salariat(1500), c = Salariat(9000);
    a.id_centru_cost = b.id_centru_cost = 7;
    c.id_centru_cost = 8;
    const auto rez = Calc(p, 3, 2012, {{1, 1, {a, b, c}}}, {}, 7);
    EXPECT_TRUE(rez.SelectieCompleta);
    EXPECT_EQ(rez.Ecran.TotalBrut, 3000);
    EXPECT_EQ(rez.T.BazaCci, 3000);
    EXPECT_EQ(rez.T.Cci, 30);
}

TEST(CalculViramente, SickDaysCasAndTaxOnInsurerPaidSickPay)
{
    // 2012: 5 insurer-paid sick days, salmediu 2117, 21 working days:
    // t = round(5 × 2117 × 0.35 / 21) = round(176.42) = 176; v = round(176 ×
    // 10.5 %) = round(18.48) = 18. r = 5/21; y = 600 - 18 - 250 × 5/21 =
    // 522.48; tax round(522.48 × 16 %) = round(83.6) = 84.
    // FAMBP sick-day base round(700 × 5 / 21) = round(166.67) = 167.
    ParametriViramente p;
    p.salmediu = 2117;
    p.salminim = 700;
    p.procentcasangajat = P("10.5");
    p.procentimpozit = P("16");
    p.procentfambp = P("0.2");
    RandViramente r = Salariat(2000);
    r.suma_cma = 600;
    r.zilecmbfunass = Currency(5);
    r.deducere = Currency(250);
    const auto rez = Calc(p, 3, 2012, {{1, 1, {r}}});
    EXPECT_EQ(rez.T.CasCmAsigurari, 18);
    EXPECT_EQ(rez.T.ImpozitCmAsigurari, 84);
    EXPECT_EQ(rez.T.BazaFambpCm, 167);
    // B = 2000 - 600 = 1400; FAMBP round((1400 + 167) × 0.2 %) = round(3.134) = 3.
    EXPECT_EQ(rez.T.BazaFambp, 1400);
    EXPECT_EQ(rez.T.Fambp, 3);
}

TEST(CalculViramente, PeriodRulesOfTheGuaranteeAndHealthBases)
{
    // Before 2012 the guarantee base is the unemployment base of ordinary
    // contributors outside type 2 plus the gross pay of pensioners without
    // unemployment from June 2009; from 2012 the gross of the guarantee
    // payers. Health base adds SumaCmru from August 2008 to December 2010.
    ParametriViramente p;
    p.procentgarantare = P("0.25");
    p.procentcassangajator = P("5.2");
    RandViramente a = Salariat(1000);
    RandViramente pens;
    pens.salbrut = 400;
    pens.pensionar = true;
    RandViramente cmru = Salariat(500);
    cmru.suma_cmru = 100;
    struct Caz { int luna, anul; int64_t garantare, sanatate; };
    const Caz cazuri[] = {
        {5, 2009, 1000 + 500, 1000 + 500 + 100},  // pensioner not yet counted; health + cmru
        {6, 2009, 1000 + 500 + 400, 1000 + 500 + 100},  // from June 2009; health + cmru
        {1, 2011, 1000 + 500 + 400, 1000 + 500},   // cmru no longer added
        {1, 2012, 1000 + 500, 1000 + 500},         // gross of the guarantee payers only
    };
    for (const Caz& c : cazuri) {
        const auto rez = Calc(p, c.luna, c.anul, {{1, 1, {a, pens, cmru}}});
        EXPECT_EQ(rez.T.BazaGarantare, c.garantare) << c.luna << "/" << c.anul;
        EXPECT_EQ(rez.T.BazaSanatate, c.sanatate) << c.luna << "/" << c.anul;
    }
}

TEST(CalculViramente, NoWorkingDaysComputesNothing)
{
    ParametriViramente p;
    p.zilelucratoare = 0;
    const auto rez = Calc(p, 3, 2012, {{1, 1, {Salariat(1000)}}});
    EXPECT_FALSE(rez.Calculat);
    EXPECT_EQ(rez.Ecran.TotalBrut, 0);
}

TEST(CalculViramente, ListLinesMapToSectionsOfTypeOtherThanZero)
{
    // Types 1, 0, 2, 1 and three lines: the passive section takes no line;
    // a fourth section past the list takes the last line.
    auto s = SectiiBifate({1, 0, 2, 1, 3}, {true, false, true});
    EXPECT_EQ(s.bifate, (std::vector<bool>{true, false, false, true, true}));
    EXPECT_FALSE(s.SelectieCompleta);
    s = SectiiBifate({1, 0, 2}, {true, true});
    EXPECT_TRUE(s.SelectieCompleta);
}

TEST(CalculViramente, PlainNoteAmountsByIdentifier)
{
    TotaluriViramente t;
    t.BazaSanatate = 5000;
    t.SumaCmu = 300;
    t.CasSal = 500;
    t.CasCol = 100;
    t.CasCmAsigurari = 20;
    t.CasAngajator = 1000;
    int64_t s = -1;
    EXPECT_TRUE(SumaObligatie(t, 1, &s));
    EXPECT_EQ(s, 4700);
    EXPECT_TRUE(SumaObligatie(t, 10, &s));
    EXPECT_EQ(s, 580);
    EXPECT_TRUE(SumaObligatie(t, 15, &s));
    EXPECT_EQ(s, 0);
    s = 77;
    EXPECT_FALSE(SumaObligatie(t, 0, &s));
    EXPECT_FALSE(SumaObligatie(t, 20, &s));
    EXPECT_EQ(s, 77);
}
