// The small functions of a company schema that the program calls.
#include "CalculDb.h"

#include <cmath>

class FunctiiMici : public CalculDb {};

TEST_F(FunctiiMici, DailyAverageOfTheSixLatestMonthsOnceTheStageIsComplete)
{
    // Slots 1 to 6 hold 2000 lei each over 20, 21, 20, 22, 21 and 20 days;
    // slots 7 to 12 are older and stay out of the average.
    pg->exec("insert into bazacalcul(idpers, bazacm1, zc1, bazacm2, zc2, bazacm3, zc3, bazacm4, zc4, bazacm5, zc5, "
             "bazacm6, zc6, bazacm7, zc7) values (1, 2000, 20, 2000, 21, 2000, 20, 2000, 22, 2000, 21, 2000, 20, "
             "9000, 21);"
             // Five months with contributions: the stage is incomplete from 2011 on.
             "insert into bazacalcul(idpers, bazacm1, zc1, bazacm2, zc2, bazacm3, zc3, bazacm4, zc4, bazacm5, zc5) "
             "values (2, 1000, 20, 1000, 20, 1000, 20, 1000, 20, 1000, 20)");
    const auto a = Stat("calcul_mediecocm(1, 3, 2012)");
    ASSERT_EQ(a.size(), 1u);
    // 12000 lei over 124 days: 96.774...
    EXPECT_EQ(a[0].Lei("bazacm"), 12000);
    EXPECT_EQ(a[0].Lei("zilecm"), 124);
    EXPECT_NEAR(a[0].Text("mediecm").toDouble(), 12000.0 / 124, 1e-9);
    const auto b = Stat("calcul_mediecocm(2, 3, 2012)");
    EXPECT_EQ(b[0].Text("mediecm").toDouble(), 0);
    EXPECT_EQ(b[0].Lei("bazacm"), 5000);
    EXPECT_EQ(b[0].Lei("zilecm"), 100);
    // Before 2011 one month with contributions is enough: 5000 / 100.
    EXPECT_EQ(Stat("calcul_mediecocm(2, 12, 2010)")[0].Text("mediecm").toDouble(), 50);
    // Without a base row: one row of zeros.
    const auto c = Stat("calcul_mediecocm(3, 3, 2012)");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Lei("bazacm") + c[0].Lei("zilecm"), 0);
}

TEST_F(FunctiiMici, DailyAverageOfAWindowGivenSlotBySlot)
{
    // The stored row of person 1 above, given as arrays: the same average.
    pg->exec("insert into bazacalcul(idpers, bazacm1, zc1, bazacm2, zc2, bazacm3, zc3, bazacm4, zc4, bazacm5, zc5, "
             "bazacm6, zc6, bazacm7, zc7) values (1, 2000, 20, 2000, 21, 2000, 20, 2000, 22, 2000, 21, 2000, 20, "
             "9000, 21)");
    const auto a = Stat("calcul_mediecocm_fereastra(array[2000, 2000, 2000, 2000, 2000, 2000, 9000, 0, 0, 0, 0, 0], "
                        "array[20, 21, 20, 22, 21, 20, 21, 0, 0, 0, 0, 0], 2012)");
    const auto b = Stat("calcul_mediecocm(1, 3, 2012)");
    EXPECT_EQ(a[0].Text("mediecm"), b[0].Text("mediecm"));
    EXPECT_EQ(a[0].Lei("bazacm"), 12000);
    // The window moved one slot: slots 2..7 make the six months, 2000 x 5 +
    // 9000 = 19000 lei over 21 + 20 + 22 + 21 + 20 + 21 = 125 days: 152.
    const auto c = Stat("calcul_mediecocm_fereastra(array[2000, 2000, 2000, 2000, 2000, 9000, 0, 0, 0, 0, 0, 0], "
                        "array[21, 20, 22, 21, 20, 21, 0, 0, 0, 0, 0, 0], 2012)");
    EXPECT_EQ(c[0].Text("mediecm").toDouble(), 152);
    EXPECT_EQ(c[0].Lei("zilecm"), 125);
    // Five months with contributions from 2011 on: incomplete, 0; the base
    // is still told.
    const auto d = Stat("calcul_mediecocm_fereastra(array[1000, 1000, 1000, 1000, 1000], array[20, 20, 20, 20, 20], "
                        "2012)");
    EXPECT_EQ(d[0].Text("mediecm").toDouble(), 0);
    EXPECT_EQ(d[0].Lei("bazacm"), 5000);
    // The stored row was only read.
    EXPECT_EQ(pg->scalar("select bazacm1 || ' ' || bazacm7 from bazacalcul where idpers = 1"), QStringLiteral("2000 9000"));
}

TEST_F(FunctiiMici, Null2NumericTakesEmptyAsZeroWhateverTheNumberType)
{
    pg->exec("insert into salarizare(idpers, luna, anul, numartichete) values (1, 3, 2012, 20), (2, 3, 2012, null)");
    const auto r = Randuri(*pg, "select null2numeric(null) as a, null2numeric(7) as b, "
                                "null2numeric((select sum(numartichete) from salarizare where idpers = 9)) as c, "
                                "null2numeric(2.5) as d, (select SUM(null2numeric(sal.numartichete)) from "
                                "salarizare sal) as e");
    EXPECT_EQ(r[0].valori, QStringList({"0", "7", "0", "2.5", "20"}));
}

TEST_F(FunctiiMici, HolidayCalendarGetsEveryDayOfTheShownMonthAndKeepsItsMarks)
{
    // 8 March is already a holiday; the call is unqualified, as the calendar
    // screen sends it.
    pg->exec("delete from public.sarbatori; insert into public.sarbatori(data, sarbatoare) values ('2012-03-08', true)");
    pg->exec("select * from sarbatori('2012-2-29',31)");
    EXPECT_EQ(pg->scalar("select count(*) || ' ' || min(data) || ' ' || max(data) from public.sarbatori"),
              QStringLiteral("31 2012-03-01 2012-03-31"));
    EXPECT_EQ(pg->scalar("select string_agg(extract(day from data)::text, ',') from public.sarbatori where sarbatoare"),
              QStringLiteral("8"));
    pg->exec("select * from sarbatori('2012-2-29',31)");
    EXPECT_EQ(pg->scalar("select count(*) from public.sarbatori"), QStringLiteral("31"));
}

// Orthodox Easter by year, from the church calendars: 19 April 2009, 15 April
// 2012, 8 April 2018, 16 April 2023, 5 May 2024, 20 April 2025.
TEST_F(FunctiiMici, OrthodoxEasterOfAYear)
{
    const auto r = Randuri(*pg, "select pastele_ortodox(2009), pastele_ortodox(2012), pastele_ortodox(2018), "
                                "pastele_ortodox(2023), pastele_ortodox(2024), pastele_ortodox(2025)");
    EXPECT_EQ(r[0].valori, QStringList({"2009-04-19", "2012-04-15", "2018-04-08", "2023-04-16", "2024-05-05",
                                        "2025-04-20"}));
}

// The legal holidays as the law had them each year: 2012 had the days of
// Pentecost (Easter + 49 and + 50: 3 and 4 June) and Saint Andrew, not yet 24
// January or 1 June; 2024 adds 6, 7 and 24 January, 1 June and Good Friday
// (Easter - 2: 3 May), with Pentecost on 23 and 24 June.
TEST_F(FunctiiMici, LegalHolidaysOfAYearFollowTheLawOfThatYear)
{
    struct Caz {
        int anul;
        const char* zile;
    } cazuri[] = {
        {2012, "01-01,01-02,04-15,04-16,05-01,06-03,06-04,08-15,11-30,12-01,12-25,12-26"},
        {2024, "01-01,01-02,01-06,01-07,01-24,05-01,05-03,05-05,05-06,06-01,06-23,06-24,08-15,11-30,12-01,12-25,"
               "12-26"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(pg->scalar(QStringLiteral("select string_agg(to_char(data, 'MM-DD'), ',' order by data) "
                                            "from sarbatori_legale(%1)")
                                 .arg(c.anul)),
                  QString::fromLatin1(c.zile))
            << c.anul;
}

// A month first shown gets its legal holidays marked; May 2024 has 1 May,
// Good Friday on the 3rd and the two days of Easter on the 5th and 6th.
TEST_F(FunctiiMici, ANewMonthOfTheCalendarHasItsLegalHolidaysMarked)
{
    pg->exec("delete from public.sarbatori");
    pg->exec("select * from sarbatori('2024-4-30',31)");
    EXPECT_EQ(pg->scalar("select string_agg(extract(day from data)::text, ',' order by data) from public.sarbatori "
                         "where sarbatoare"),
              QStringLiteral("1,3,5,6"));
    EXPECT_EQ(pg->scalar("select count(*) from public.sarbatori"), QStringLiteral("31"));
}

TEST_F(FunctiiMici, PersonalNumericCodeCheckDigit)
{
    // 1800101226709: the weights 2,7,9,1,4,6,3,5,8,2,7,9 give 2 + 56 + 4 + 3 +
    // 10 + 16 + 12 + 49 = 152, 152 mod 11 = 9. 1800101000001: 2 + 56 + 4 + 3 =
    // 65, 65 mod 11 = 10, which counts as 1.
    const auto r = Randuri(*pg, "select check_cui('1800101226709'), check_cui('1800101226708'), "
                                "check_cui('1800101000001'), check_cui('1800101000000'), check_cui('180010122670'), "
                                "check_cui('18001012267091'), check_cui('18001O1226709'), check_cui(null)");
    EXPECT_EQ(r[0].valori, QStringList({"t", "f", "t", "f", "f", "f", "f", "f"}));
    // The fiscal sheet's check, as it writes it.
    pg->exec("insert into personal(id, nume, cnp, idsectie) values (1, 'BUN', '1800101226709', 1), "
             "(2, 'GRESIT', '1800101226708', 1)");
    EXPECT_EQ(pg->scalar("select string_agg(p.nume, ',') from salarii0001.personal p, salarii0001.sectii s where "
                         "(select * from salarii0001.check_cui(cnp))='f' and p.idsectie=s.id"),
              QStringLiteral("GRESIT"));
}

TEST_F(FunctiiMici, WorkstationsInUseByAddress)
{
    // The test's own connection comes from the address it connects to.
    const QString adresa = pg->scalar("select host(inet_client_addr())");
    if (adresa.isEmpty())
        GTEST_SKIP() << "connected through a socket";
    EXPECT_GE(pg->scalar(QStringLiteral("select count(*) from statii_in_lucru('%1')").arg(adresa)).toInt(), 1);
    EXPECT_EQ(pg->scalar("select count(*) from statii_in_lucru('10.255.255.254')"), QStringLiteral("0"));
    EXPECT_GE(pg->scalar("select count(*) from salarii0001.statii_in_lucru(null)").toInt(), 1);
}
