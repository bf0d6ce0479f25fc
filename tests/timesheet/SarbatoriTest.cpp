// The holidays calendar: each month Monday first, held whole by the
// calendar as it is shown (the server adds the days it lacks), a click
// written at once on the month held again, months of any year with their
// own length, the closing that keeps only the holidays and the weekends of
// the months shown, and Escape.
#include "ConcediiDb.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Taste.h"

#include <QCheckBox>

class Sarbatori : public ConcediiDb {
protected:
    static TfSarbatori* calendar() { return dynamic_cast<TfSarbatori*>(fSarbatori); }

    // The window shown as the special-operations hub shows it.
    void Arata(const std::function<void(TfSarbatori&)>& actiune)
    {
        ArataModal(fSarbatori, [&] { actiune(*calendar()); });
    }

    // The boxes shown, as "box:day", the ticked ones marked with "*".
    static QString Casete(const TfSarbatori& s)
    {
        QStringList c;
        for (int b = 0; b < 42; ++b)
            if (!s.z[size_t(b)]->isHidden())
                c << QStringLiteral("%1:%2%3").arg(b + 1).arg(s.z[size_t(b)]->text(),
                                                            s.z[size_t(b)]->isChecked() ? QStringLiteral("*") : QString());
        return c.join(u' ');
    }
    static QString PrimaUltima(const TfSarbatori& s)
    {
        const QStringList c = Casete(s).split(u' ');
        return c.first() + u' ' + c.last();
    }
    QString Zile(const char* luna)
    {
        return Valoare(QStringLiteral("select count(*) || ' ' || min(data) || ' ' || max(data) from public.sarbatori "
                                      "where to_char(data, 'YYYY-MM') = '%1'")
                           .arg(QString::fromLatin1(luna)));
    }
};

TEST_F(Sarbatori, MonthsAreLaidOutMondayFirstWithTheirLegalHolidaysTicked)
{
    Arata([&](TfSarbatori& s) {
        // October 2012 begins on a Monday: boxes 1 to 31, every day of it
        // held by the calendar as it is shown.
        EXPECT_EQ(s.nume_luna->text(), QStringLiteral("Octombrie 2012"));
        EXPECT_EQ(PrimaUltima(s), QStringLiteral("1:1 31:31"));
        EXPECT_EQ(Zile("2012-10"), QStringLiteral("31 2012-10-01 2012-10-31"));
        // July 2012 begins on a Sunday: boxes 7 to 37.
        s.PrecedentaClick();
        s.PrecedentaClick();
        s.PrecedentaClick();
        EXPECT_EQ(s.nume_luna->text(), QStringLiteral("Iulie 2012"));
        EXPECT_EQ(PrimaUltima(s), QStringLiteral("7:1 37:31"));
        // December 2012: the 1st a Saturday (box 6), ticked with the 25th
        // and 26th; then January 2013 after it, and back.
        for (int i = 0; i < 5; ++i)
            s.UrmatoareaClick();
        EXPECT_EQ(s.nume_luna->text(), QStringLiteral("Decembrie 2012"));
        QStringList bifate;
        for (QCheckBox* c : s.z)
            if (!c->isHidden() && c->isChecked())
                bifate << c->text();
        EXPECT_EQ(bifate, (QStringList{"1", "25", "26"}));
        EXPECT_EQ(s.z[5]->text(), QStringLiteral("1"));
        s.UrmatoareaClick();
        EXPECT_EQ(s.nume_luna->text(), QStringLiteral("Ianuarie 2013"));
        s.PrecedentaClick();
        EXPECT_EQ(s.nume_luna->text(), QStringLiteral("Decembrie 2012"));
        EXPECT_EQ(Zile("2012-12"), QStringLiteral("31 2012-12-01 2012-12-31"));
    });
    // Closed: the months shown keep their weekend days and their holidays,
    // nothing else. October 2012: the weekends 6-7, 13-14, 20-21, 27-28;
    // December: ten weekend days (Saturday the 1st a holiday too) and
    // Christmas, the 25th and the 26th, a Tuesday and a Wednesday.
    EXPECT_EQ(Zile("2012-10"), QStringLiteral("8 2012-10-06 2012-10-28"));
    EXPECT_EQ(Zile("2012-12"), QStringLiteral("12 2012-12-01 2012-12-30"));
    EXPECT_EQ(Valoare("select string_agg(extract(day from data)::text, ' ' order by data) from public.sarbatori "
                      "where sarbatoare and to_char(data, 'YYYY-MM') = '2012-12'"),
              QStringLiteral("1 25 26"));
    EXPECT_EQ(Valoare("select count(*) from public.sarbatori where extract(isodow from data) < 6 and not sarbatoare"),
              QStringLiteral("0"));
    // The working days of December counted on it: 21 weekdays less
    // Christmas.
    EXPECT_EQ(ZileLucratoare(QDate(2012, 12, 1), QDate(2012, 12, 31)), 19);
}

TEST_F(Sarbatori, AMonthTheCalendarHoldsIsShownAsItIsMarked)
{
    // December 2012 held with Christmas unmarked and the 12th marked; the
    // days it lacks added by the server as it is shown (the 1st and the
    // 26th, legal holidays).
    pg->exec("insert into public.sarbatori(data, sarbatoare) values ('2012-12-25', false), ('2012-12-12', true), "
             "('2012-12-08', null)");
    Arata([&](TfSarbatori& s) {
        s.AfiseazaLuna(12, 2012);
        QStringList bifate;
        for (QCheckBox* c : s.z)
            if (!c->isHidden() && c->isChecked())
                bifate << c->text();
        EXPECT_EQ(bifate, (QStringList{"1", "12", "26"}));
        EXPECT_EQ(PrimaUltima(s), QStringLiteral("6:1* 36:31"));
    });
    // Closed: October's 8 weekend days; December's 10 weekend days (the 8th
    // unmarked among them), the 12th and the 26th; the unmarked Tuesday 25th
    // goes with the ordinary weekdays.
    EXPECT_EQ(Valoare("select count(*) from public.sarbatori"), QStringLiteral("20"));
    EXPECT_EQ(Zile("2012-12"), QStringLiteral("12 2012-12-01 2012-12-30"));
}

TEST_F(Sarbatori, EscapeClosesTheCalendarFromADayAndFromTheMonthButtons)
{
    for (const char* control : {"z1", "Urmatoarea", "Precedenta", ""}) {
        SCOPED_TRACE(control);
        bool inchis = false;
        Arata([&](TfSarbatori& s) {
            if (auto* w = s.findChild<QWidget*>(QString::fromLatin1(control)); w && *control)
                w->setFocus();
            testsupport::ApasaTasta(s, Qt::Key_Escape);
            inchis = !s.Showing();
        });
        EXPECT_TRUE(inchis);
    }
    // October 2012 shown each time: its 8 weekend days are left.
    EXPECT_EQ(Valoare("select count(*) from public.sarbatori"), QStringLiteral("8"));
}

TEST_F(Sarbatori, EachYearsFebruaryHasItsOwnLengthAndTheSharedMonthTableStays)
{
    const int februarie = dm->ZileLuna[2];
    Arata([&](TfSarbatori& s) {
        // March 2013, then March 2012: the server is asked from the last
        // day of each year's February.
        s.AfiseazaLuna(2, 2013);
        EXPECT_EQ(PrimaUltima(s), QStringLiteral("5:1 32:28"));
        s.AfiseazaLuna(3, 2013);
        s.AfiseazaLuna(2, 2012);
        EXPECT_EQ(PrimaUltima(s), QStringLiteral("3:1 31:29"));
        s.AfiseazaLuna(3, 2012);
    });
    EXPECT_EQ(dm->ZileLuna[2], februarie);
    // Shown, each month was held by its own length; closed, its weekend
    // days are left: February 2013 from Saturday the 2nd to Sunday the
    // 24th, March 2013 from the 2nd to the 31st (ten), February 2012 from
    // the 4th to the 26th, March 2012 from the 3rd to the 31st (nine).
    EXPECT_EQ(Zile("2013-02"), QStringLiteral("8 2013-02-02 2013-02-24"));
    EXPECT_EQ(Zile("2013-03"), QStringLiteral("10 2013-03-02 2013-03-31"));
    EXPECT_EQ(Zile("2012-02"), QStringLiteral("8 2012-02-04 2012-02-26"));
    EXPECT_EQ(Zile("2012-03"), QStringLiteral("9 2012-03-03 2012-03-31"));
    // A click in each February: the server is asked from the last day of
    // each year's January, and each month gets its own days.
    Arata([&](TfSarbatori& s) {
        for (const int anul : {2013, 2012}) {
            s.AfiseazaLuna(2, anul);
            s.Caseta(10)->click();
            s.Caseta(10)->click();
        }
        EXPECT_EQ(Zile("2013-02"), QStringLiteral("28 2013-02-01 2013-02-28"));
        EXPECT_EQ(Zile("2012-02"), QStringLiteral("29 2012-02-01 2012-02-29"));
    });
    // What is left of each month once closed: the weekend days.
    // February 2013: 4 weekends; February 2012: 4 weekends.
    EXPECT_EQ(Zile("2013-02"), QStringLiteral("8 2013-02-02 2013-02-24"));
    EXPECT_EQ(Zile("2012-02"), QStringLiteral("8 2012-02-04 2012-02-26"));
}

TEST_F(Sarbatori, AClickIsWrittenAtOnceAndClosingKeepsHolidaysAndWeekendsOfTheMonthsShown)
{
    // Another window left an ordinary weekday of a month this one never
    // shows.
    pg->exec("insert into public.sarbatori(data, sarbatoare) values ('2013-05-15', false)");
    Arata([&](TfSarbatori& s) {
        s.AfiseazaLuna(12, 2012);
        QCheckBox* intai = s.Caseta(1);
        ASSERT_NE(intai, nullptr);
        // Unticked: an ordinary day, pale green.
        intai->click();
        EXPECT_EQ(Valoare("select sarbatoare from public.sarbatori where data = '2012-12-01'"), QStringLiteral("f"));
        EXPECT_EQ(TfSarbatori::Culoare(intai), QColor(205, 237, 214));
        intai->click();
        EXPECT_EQ(Valoare("select sarbatoare from public.sarbatori where data = '2012-12-01'"), QStringLiteral("t"));
        EXPECT_EQ(TfSarbatori::Culoare(intai), QColor(Qt::red));
        // Wednesday the 12th ticked, Wednesday the 5th left alone.
        s.Caseta(12)->click();
    });
    EXPECT_EQ(Valoare("select string_agg(extract(day from data) || (case when sarbatoare then '*' else '' end), ' ' "
                      "order by data) from public.sarbatori where data between '2012-12-01' and '2012-12-13'"),
              QStringLiteral("1* 2 8 9 12*"));
    EXPECT_EQ(Valoare("select count(*) from public.sarbatori where data = '2013-05-15'"), QStringLiteral("1"));
    // December 2012 counted on what is left: 21 weekdays, less the 12th
    // and Christmas.
    EXPECT_EQ(ZileLucratoare(QDate(2012, 12, 1), QDate(2012, 12, 31)), 18);
}

// Another workstation's calendar, closing, takes out the ordinary weekdays
// of a month this one still shows: a click on one of them is written all
// the same, on the month held again.
TEST_F(Sarbatori, AClickAfterAnotherCalendarClosedTheMonthIsWritten)
{
    Arata([&](TfSarbatori& s) {
        s.AfiseazaLuna(12, 2012);
        pg->exec("delete from public.sarbatori where sarbatoare is not true and extract(isodow from data) < 6 "
                 "and date_trunc('month', data)::date = '2012-12-01'");
        EXPECT_EQ(Zile("2012-12"), QStringLiteral("12 2012-12-01 2012-12-30"));
        s.Caseta(12)->click();
        EXPECT_EQ(Valoare("select sarbatoare from public.sarbatori where data = '2012-12-12'"), QStringLiteral("t"));
        EXPECT_EQ(Zile("2012-12"), QStringLiteral("31 2012-12-01 2012-12-31"));
    });
    // December 2012 counted on what is left: 21 weekdays less the 12th and
    // Christmas.
    EXPECT_EQ(ZileLucratoare(QDate(2012, 12, 1), QDate(2012, 12, 31)), 18);
}
