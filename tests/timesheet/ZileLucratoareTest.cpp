// Working days as every screen counts them: Monday to Friday less the
// holidays of the calendar, each month on its own rows, over the real dates
// of a period that crosses months.
#include "ConcediiDb.h"

class ZileLucratoareDb : public ConcediiDb {};

TEST_F(ZileLucratoareDb, WeekendsAndTheMonthsHolidays)
{
    // October 2012 starts on a Monday and has no legal holiday; the clerk
    // marked Wednesday the 3rd.
    Calendar(10, 2012, {3});
    struct Caz {
        QDate dela, panala;
        int zile;
        const char* ce;
    };
    const Caz cazuri[] = {
        // 1..31: four whole weeks (20) and Monday to Wednesday (3), less the 3rd.
        {QDate(2012, 10, 1), QDate(2012, 10, 31), 22, "the whole month"},
        {QDate(2012, 10, 1), QDate(2012, 10, 5), 4, "Monday to Friday with the Wednesday marked"},
        {QDate(2012, 10, 8), QDate(2012, 10, 12), 5, "a week without holidays"},
        {QDate(2012, 10, 6), QDate(2012, 10, 7), 0, "Saturday and Sunday"},
        {QDate(2012, 10, 9), QDate(2012, 10, 9), 1, "one Tuesday"},
        {QDate(2012, 10, 9), QDate(2012, 10, 8), 0, "an end before the start"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ZileLucratoare(c.dela, c.panala), c.zile) << c.ce;
}

TEST_F(ZileLucratoareDb, APeriodAcrossMonthsReadsEachMonthsCalendar)
{
    // November 2012 holds 30 November (a legal holiday from 2012), December
    // the 1st (a Saturday) and Monday the 3rd, which the clerk marked.
    Calendar(11, 2012, {30});
    Calendar(12, 2012, {1, 3});
    // 26..30 November are Monday to Friday (5), 3 and 4 December Monday and
    // Tuesday (2): 7 weekdays, less the 30th and the 3rd.
    EXPECT_EQ(ZileLucratoare(QDate(2012, 11, 26), QDate(2012, 12, 4)), 5);
    // 29 November to 4 December: Thursday the 29th and Tuesday the 4th; the
    // 30th and the 3rd are holidays, the 1st and 2nd a weekend.
    EXPECT_EQ(ZileLucratoare(QDate(2012, 11, 29), QDate(2012, 12, 4)), 2);
    // Over the turn of the year: 27, 28 and 31 December 2012 are Thursday,
    // Friday and Monday, 1 and 2 January 2013 legal holidays (January never
    // shown: the law's), 3 and 4 January Thursday and Friday.
    EXPECT_EQ(ZileLucratoare(QDate(2012, 12, 27), QDate(2013, 1, 4)), 5);
}

TEST_F(ZileLucratoareDb, AMonthNeverShownCountsTheLegalHolidaysOfItsYear)
{
    // 23..27 December 2013, Monday to Friday, with Christmas on the 25th
    // and 26th: nothing of December 2013 in the calendar yet.
    EXPECT_EQ(ZileLucratoare(QDate(2013, 12, 23), QDate(2013, 12, 27)), 3);
    // Once shown, the calendar rules: the clerk left the 26th unmarked.
    Calendar(12, 2013, {25});
    EXPECT_EQ(ZileLucratoare(QDate(2013, 12, 23), QDate(2013, 12, 27)), 4);
    // A weekday row left unmarked (a calendar still open on the month) is a
    // working day like any other.
    pg->exec("insert into public.sarbatori(data, sarbatoare) values ('2013-12-23', false), ('2013-12-24', false)");
    EXPECT_EQ(ZileLucratoare(QDate(2013, 12, 23), QDate(2013, 12, 27)), 4);
}

TEST_F(ZileLucratoareDb, LeapYearsCountTheirOwnFebruary)
{
    struct Caz {
        QDate dela, panala;
        int zile;
    };
    const Caz cazuri[] = {
        // 2012: Monday 27 February to Friday 2 March, through the 29th.
        {QDate(2012, 2, 27), QDate(2012, 3, 2), 5},
        // 2013: Wednesday 27 February, Thursday 28, Friday 1 March, Saturday 2.
        {QDate(2013, 2, 27), QDate(2013, 3, 2), 3},
        // The whole February: 2012 begins on a Wednesday, four weeks and the
        // 29th (a Wednesday) make 21.
        {QDate(2012, 2, 1), QDate(2012, 2, 29), 21},
        // 2013's four weeks make 20.
        {QDate(2013, 2, 1), QDate(2013, 2, 28), 20},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ZileLucratoare(c.dela, c.panala), c.zile) << c.dela.toString(Qt::ISODate).toStdString();
}
