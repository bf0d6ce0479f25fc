// The seniority recalculation and the salary indexation: their rules as
// tables of hand-worked cases, and their effect on a company.
#include "LunaDb.h"
#include "monthchange/OperatiiFirma.h"

#include <gtest/gtest.h>

using monthchange::Vechime;

// Only a month and a year are given to count to, so the day of hiring plays no part: 31 December
// 2011 already makes 3 months in March 2012.
TEST(VechimeLa, YearsAndMonthsFromTheHiringMonth)
{
    struct Caz {
        QDate angajare;
        // Empty means that no seniority can be worked out, which is not the same as 0 years 0
        // months.
        std::optional<Vechime> v;  // at 3/2012
    } cazuri[] = {
        {QDate(2005, 5, 15), Vechime{6, 10}},  // 2012 - 2005 = 7, March before May: 12 - 5 + 3 = 10 months, 6 years
        {QDate(2005, 3, 20), Vechime{7, 0}},   // March to March: 7 years, 3 - 3 = 0 months
        {QDate(2012, 1, 1), Vechime{0, 2}},    // 3 - 1 = 2 months
        {QDate(2012, 5, 1), Vechime{0, 10}},   // later this year: 12 - 5 + 3 = 10, years not below 0
        {QDate(2011, 12, 31), Vechime{0, 3}},  // 1 year lowered to 0, 12 - 12 + 3 = 3 months
        {QDate(2013, 1, 1), std::nullopt},     // hired after the period
        {QDate(), std::nullopt},               // no hiring date
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(monthchange::VechimeLa(c.angajare, 3, 2012), c.v) << c.angajare.toString().toStdString();
}

// The raise is v x p / 1000000, taken up to a whole leu, with p in ten-thousandths of a percent.
// For 999 at 10 %: p = 100000, 99.9 becomes 100, the result is 1099. An exact raise of 50 must
// stay 50.
TEST(Indexare, TheRaiseIsRoundedUpToTheWholeLeu)
{
    struct Caz {
        qint64 v;
        const char* procent;
        qint64 rezultat;
    } cazuri[] = {
        {1000, "5", 1050},       // 50 exactly
        {1001, "5", 1052},       // 50.05 -> 51
        {999, "10", 1099},       // 99.9 -> 100
        {1050, "5", 1103},       // 52.5 -> 53: 1000 indexed twice at 5 %
        {1000, "2,5", 1025},     // 25 exactly, a decimal comma
        {1001, "2.5", 1027},     // 25.025 -> 26
        {3, "33.3333", 4},       // 0.999999 -> 1
        {0, "100", 0},           // nothing to raise
        {1234567, "100", 2469134},
    };
    for (const Caz& c : cazuri) {
        const std::optional<qint64> p = monthchange::ProcentIndexare(QString::fromLatin1(c.procent));
        // ASSERT and not EXPECT: the next line dereferences p, which must not be empty there.
        ASSERT_TRUE(p) << c.procent;
        EXPECT_EQ(monthchange::Indexeaza(c.v, *p), c.rezultat) << c.v << " " << c.procent;
    }
    // The range is 1 to 100, both ends included, with at most four decimals: 0,9999 and 100,0001
    // fall just outside, and 1,23456 has a fifth decimal.
    for (const char* gresit : {"0", "0.5", "0,9999", "100.5", "100,0001", "101", "abc", "", "1,23456", "-5", "5%"})
        EXPECT_FALSE(monthchange::ProcentIndexare(QString::fromLatin1(gresit))) << gresit;
    EXPECT_EQ(monthchange::ProcentIndexare(QStringLiteral("1")), 10000);
    EXPECT_EQ(monthchange::ProcentIndexare(QStringLiteral("100")), 1000000);
}

class OperatiiFirmaDb : public LunaDb {};

TEST_F(OperatiiFirmaDb, SeniorityFromTheHiringDateThenTheAllowanceOfItsBand)
{
    // The seniority allowance is found by this parameter, not by its name.
    Luna(3, 2012, "idsporvechime = 1");
    // Neighbouring bands share an end, which belongs to the upper one: Ana's 3 years fall in 3-5,
    // not in 0-3. Eva's only line is of February, so March needs a new one.
    pg->exec("set search_path = salarii0001, public;"
             "insert into sporuri(id, denumire) values (1, 'Spor vechime'), (2, 'Spor toxic');"
             "insert into transev(id, dela, panala, procvech) values (1, 0, 3, 5), (2, 3, 5, 10), (3, 5, 100, 15),"
             " (4, 100, 200, 0);"
             "insert into personal(id, nume, prenume, dataangajarii, vechime_aa, vechime_ll) values"
             " (1, 'ALBU', 'Ana', '2009-03-10', 0, 0),"    // 3 years 0 months: the band 3-5, 10 %
             " (2, 'BALAN', 'Bia', '2011-01-01', 0, 0),"   // 1 year 2 months: 5 %
             " (3, 'CODRU', 'Cezar', null, 20, 4),"        // no date: kept at 20 years, 15 %
             " (4, 'DOBRE', 'Dan', '2013-02-01', 150, 1)," // hired later: kept, band of 0 %
             " (5, 'ENE', 'Eva', '1999-07-01', 0, 0);"     // 12 years 8 months: 15 %
             "insert into persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values"
             " (1, 1, 3, 2012, 5, 77, 3), (1, 2, 3, 2012, 9, 10, 0), (5, 1, 2, 2012, 1, 0, 0);");
    // Returns the persons whose seniority could not be worked out; theirs stays as it was.
    const QStringList sarite = monthchange::RecalculeazaVechimea(*db, QStringLiteral("salarii0001"), 3, 2012);
    EXPECT_EQ(sarite, (QStringList{"CODRU Cezar", "DOBRE Dan"}));
    EXPECT_EQ(Randuri("select id, vechime_aa, vechime_ll from salarii0001.personal order by id"),
              QStringLiteral("1 3 0;2 1 2;3 20 4;4 150 1;5 12 8"));
    int persoane = 0;
    // Has to follow RecalculeazaVechimea, as the band is chosen from the years stored in personal:
    // run first, it would find Ana at 0 years and give 5 % instead of 10 %.
    EXPECT_EQ(monthchange::RecalculeazaSporulDeVechime(*db, QStringLiteral("salarii0001"), 3, 2012, &persoane),
              monthchange::RezultatSporVechime::Facut);
    // Dan is not counted, as he gets no line. New lines have no nrore, hence the blank that ends
    // their rows in the text below.
    EXPECT_EQ(persoane, 4);
    // Ana's line keeps its sum and hours; the others get new lines with 0;
    // Dan (band of 0 %) none; other allowances and months untouched.
    EXPECT_EQ(Randuri("select idpers, idspor, luna, procent::int, suma, nrore from salarii0001.persoanesporuri "
                      "order by idpers, idspor, luna"),
              QStringLiteral("1 1 3 10 77 3;1 2 3 9 10 0;2 1 3 5 0 ;3 1 3 15 0 ;5 1 2 1 0 0;5 1 3 15 0 "));

    // March still has its parameters row, but it names no allowance; April has no row at all. Each
    // case has its own result.
    pg->exec("update salarii0001.parametri set idsporvechime = 0");
    EXPECT_EQ(monthchange::RecalculeazaSporulDeVechime(*db, QStringLiteral("salarii0001"), 3, 2012),
              monthchange::RezultatSporVechime::FaraSporVechime);
    EXPECT_EQ(monthchange::RecalculeazaSporulDeVechime(*db, QStringLiteral("salarii0001"), 4, 2012),
              monthchange::RezultatSporVechime::FaraParametri);
}

TEST_F(OperatiiFirmaDb, IndexationRaisesOnlyTheChosenPersonsRowsOfTheMonth)
{
    Luna(3, 2012);
    // Person 3 is left out of the first run and person 1 also has a February row: both must stay
    // as they are.
    pg->exec("set search_path = salarii0001, public;"
             "insert into personal(id, nume) values (1, 'A'), (2, 'B'), (3, 'C');"
             "insert into salarizare(idpers, luna, anul, tarifar, bazaplora) values"
             " (1, 3, 2012, 1000, 20), (2, 3, 2012, 1001, 0), (3, 3, 2012, 999, 30), (1, 2, 2012, 1000, 20);");
    const qint64 p = *monthchange::ProcentIndexare(QStringLiteral("5"));
    // The last argument tells whether bazaplora is raised too; the result counts the rows changed.
    EXPECT_EQ(monthchange::IndexeazaSalarii(*db, QStringLiteral("salarii0001"), 3, 2012, {1, 2}, p, false), 2);
    // 1000 + 50; 1001 + 50.05 -> 1052; the grid base kept.
    EXPECT_EQ(Randuri("select idpers, luna, tarifar, bazaplora from salarii0001.salarizare order by idpers, luna"),
              QStringLiteral("1 2 1000 20;1 3 1050 20;2 3 1052 0;3 3 999 30"));
    // A second run builds on the first: person 2 starts from 1052, not from 1001. Person 1, not
    // chosen now, stays at 1050.
    EXPECT_EQ(monthchange::IndexeazaSalarii(*db, QStringLiteral("salarii0001"), 3, 2012, {3, 2}, p, true), 2);
    // 999 + 49.95 -> 1049, 30 + 1.5 -> 32; 1052 + 52.6 -> 1105, 0 stays 0.
    EXPECT_EQ(Randuri("select idpers, luna, tarifar, bazaplora from salarii0001.salarizare order by idpers, luna"),
              QStringLiteral("1 2 1000 20;1 3 1050 20;2 3 1105 0;3 3 1049 32"));
    // An empty choice changes nobody; it is not taken as everyone.
    EXPECT_EQ(monthchange::IndexeazaSalarii(*db, QStringLiteral("salarii0001"), 3, 2012, {}, p, true), 0);
}
