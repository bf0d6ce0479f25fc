/*
 * Checks the date helpers against fixed values: calendar rules, day-first text, picture formats
 * and day serials. The tests share no state. Impossible dates are refused in two ways:
 * DaysInAMonth and IsValidDate answer 0 or false, while EncodeDate and StrToDate raise
 * EConvertError.
 */
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

TEST(Dates, CalendarRules)
{
    EXPECT_TRUE(IsLeapYear(2012));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_EQ(DaysInAMonth(2011, 2), 28);
    EXPECT_EQ(DaysInAMonth(2012, 2), 29);
    EXPECT_EQ(DaysInAMonth(2012, 13), 0);
    EXPECT_TRUE(IsValidDate(2012, 2, 29));
    EXPECT_FALSE(IsValidDate(2011, 2, 29));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
    EXPECT_THROW(EncodeDate(2011, 2, 29), EConvertError);
    // The day is held to the length of the target month: 31 January plus one month lands on 29
    // February in leap year 2012.
    EXPECT_EQ(IncMonth(QDate(2012, 1, 31), 1), QDate(2012, 2, 29));
    EXPECT_EQ(EndOfMonth(2013, 2), QDate(2013, 2, 28));
}

TEST(Dates, ShortFormatBothWays)
{
    EXPECT_EQ(DateToStr(QDate(2012, 3, 5)), QStringLiteral("5/3/2012"));
    EXPECT_EQ(StrToDate(QStringLiteral("05/03/2012")), QDate(2012, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.2012")), QDate(2012, 3, 5));
    // Two-digit years fall on either side of a century pivot: 12 becomes 2012, 75 becomes 1975.
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/12")), QDate(2012, 1, 1));
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/75")), QDate(1975, 1, 1));
    for (const char* bad : {"", "31/2/2012", "1/13/2012", "a/b/c", "1/2"})
        EXPECT_THROW(StrToDate(QString::fromLatin1(bad)), EConvertError) << bad;
}

TEST(Dates, PictureFormats)
{
    const QDateTime dt(QDate(2012, 3, 5), QTime(14, 7, 9));
    // The letters mm mean the month, except after an hour, where hh:mm gives the minutes 07 and
    // not the month 03.
    struct Case { const char* fmt; const char* text; } cases[] = {
        {"dd.mm.yyyy", "05.03.2012"}, {"d/m/yy", "5/3/12"}, {"yyyymmdd", "20120305"},
        {"hh:nn:ss", "14:07:09"}, {"hh:mm", "14:07"}, {"mmmm yyyy", "Martie 2012"},
        {"'Data' dd", "Data 05"}, {"yyyy-mm-dd hh:nn", "2012-03-05 14:07"}, {"h am/pm", "2 pm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.fmt), dt), QString::fromLatin1(c.text)) << c.fmt;
}

TEST(Dates, SerialDayNumbers)
{
    EXPECT_DOUBLE_EQ(DateTimeToSerial(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // Whole days count from 30 December 1899 and the fraction is the time of day, so noon adds
    // 0.5.
    EXPECT_DOUBLE_EQ(DateTimeToSerial(QDateTime(QDate(2012, 1, 1), QTime(12, 0))), 40909.5);
    EXPECT_EQ(SerialToDateTime(40909.5), QDateTime(QDate(2012, 1, 1), QTime(12, 0)));
}
