// The note split by note kind, worked by hand: March 2012, rates CAS 20.8
// (group 3), health 5.2, CCI 0.85, FAMBP 0.15, guarantee 0.25,
// unemployment 0.5; salminim 700.
#include "payments/NotaDefalcata.h"

#include <gtest/gtest.h>

using namespace payments;

namespace {

ParametriViramente Cote()
{
    ParametriViramente p;
    auto c = [](const char* t) { return Currency::FromString(QString::fromLatin1(t)); };
    p.procentcasangajator = c("20.8");
    p.procentcassangajator = c("5.2");
    p.procentcci = c("0.85");
    p.procentfambp = c("0.15");
    p.procentgarantare = c("0.25");
    p.procentsomajangajator = c("0.5");
    p.salminim = 700;
    return p;
}

// 2000 lei paying everything; withheld CAS 210, unemployment 10, health
// 110, tax 200; advance 500.
RandNota Persoana(std::map<int, Currency> cote, bool handicapat = false)
{
    RandNota x;
    RandViramente& r = x.r;
    r.salbrut = r.baza_somaj = 2000;
    r.grupamunca = 3;
    r.platestecas = r.platestesomaj = r.platestecass = true;
    r.cas = 210;
    r.somaj = 10;
    r.cass = 110;
    r.impozit = 200;
    r.avans = 500;
    r.handicapat = handicapat;
    x.cote = std::move(cote);
    return x;
}

}  // namespace

TEST(NotaDefalcata, SharesSplitEveryAmount)
{
    ParametriViramente p = Cote();
    p.nr_mediu = Currency(50);
    const auto n = CalculNotaDefalcata(p, 3, 2012, {Persoana({{1, Currency(60)}, {2, Currency(40)}}, true)}, {1, 2, 3});
    struct Linie { int id; int64_t k1, k2, k3; };
    // Kind 1 (0.6): base 1200; kind 2 (0.4): base 800; kind 3: nobody.
    const Linie linii[] = {
        {1, 1200, 800, 0},
        {3, 62, 42, 0},     // 62.4, 41.6
        {4, 6, 4, 0},       // 1200 × 0.5 % = 6; 800 × 0.5 % = 4
        {5, 3, 2, 0},       // 3; 2
        {6, 250, 166, 0},   // 249.6; 166.4
        {7, 2, 1, 0},       // 1.8; 1.2
        {8, 0, 0, 0},
        // The handicap fund, the same in every kind: quota 2.00, one
        // disabled person: (2 - 1) × 700 × 0.5 = 350.
        {9, 350, 350, 350},
        {10, 126, 84, 0}, {11, 6, 4, 0}, {12, 66, 44, 0}, {13, 120, 80, 0},
        {15, 0, 0, 0},
        {17, 10, 7, 0},     // 10.2; 6.8 (cap 700 × 1 × 12 not reached)
        {19, 300, 200, 0},
    };
    for (const Linie& l : linii) {
        EXPECT_EQ(n.at(1).at(l.id), l.k1) << l.id;
        EXPECT_EQ(n.at(2).at(l.id), l.k2) << l.id;
        EXPECT_EQ(n.at(3).at(l.id), l.k3) << l.id;
    }
}

TEST(NotaDefalcata, FullShareInTwoKindsAndTheHandicapThreshold)
{
    ParametriViramente p = Cote();
    p.nr_mediu = Currency::FromString(QStringLiteral("49.99"));
    // 100 in both kinds: whole in each.
    auto n = CalculNotaDefalcata(p, 3, 2012, {Persoana({{1, Currency(100)}, {2, Currency(100)}})}, {1, 2});
    EXPECT_EQ(n.at(1).at(1), 2000);
    EXPECT_EQ(n.at(2).at(1), 2000);
    EXPECT_EQ(n.at(1).at(9), 0);
    // nr_mediu 50 and two disabled persons: none owed.
    p.nr_mediu = Currency(50);
    n = CalculNotaDefalcata(p, 3, 2012, {Persoana({{1, Currency(100)}}, true), Persoana({}, true)}, {1});
    EXPECT_EQ(n.at(1).at(9), 0);
}

TEST(NotaDefalcata, AtLeastOneRulesAndCollaborators)
{
    ParametriViramente p = Cote();
    p.procentcci = Currency();
    // A base of 5 lei: FAMBP 0.0075 -> 1 (rate not 0); CCI 0 at rate 0 -> 1
    // whatever the rate; health 0.26 -> 0 (no at-least-1 rule).
    RandNota x = Persoana({{1, Currency(100)}});
    x.r.salbrut = x.r.baza_somaj = 5;
    auto n = CalculNotaDefalcata(p, 3, 2012, {x}, {1});
    EXPECT_EQ(n.at(1).at(7), 1);
    EXPECT_EQ(n.at(1).at(17), 1);
    EXPECT_EQ(n.at(1).at(3), 0);
    // A collaborator (type 3) with insurer-paid sick days gets no CAS or tax
    // on them: lines 16 and 18 stay 0, his withholdings count.
    RandNota c = Persoana({{1, Currency(100)}});
    c.tipSectie = 3;
    c.r.zilecmbfunass = Currency(5);
    c.r.suma_cma = 600;
    p.procentcasangajat = Currency::FromString(QStringLiteral("10.5"));
    p.procentimpozit = Currency(16);
    n = CalculNotaDefalcata(p, 3, 2012, {c}, {1});
    EXPECT_EQ(n.at(1).at(16), 0);
    EXPECT_EQ(n.at(1).at(18), 0);
    EXPECT_EQ(n.at(1).at(10), 210);
    EXPECT_EQ(n.at(1).at(14), 600);
}
