/*
 * Checks a money type that stores an amount as a whole number of ten-thousandths, through parsing,
 * arithmetic, rounding and printing. Raw() exposes the stored integer where the last digit
 * matters, ToString the printed text. The tests share no state and can run in any order.
 */
#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesExactDecimalsAndRoundsTheFifth)
{
    // 12.5 is stored as 125000. A fifth decimal of 5 moves away from zero on both sides, while
    // 0.00004 drops to 0.
    struct Case { const char* text; int64_t raw; } cases[] = {
        {"0", 0}, {"12.5", 125000}, {"-3.0001", -30001}, {"  7 ", 70000},
        {"0.00005", 1}, {"-0.00005", -1}, {"0.00004", 0}, {"1234567890.1234", 12345678901234},
        {".5", 5000}, {"+2", 20000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromString(QString::fromLatin1(c.text)).Raw(), c.raw) << c.text;
    // A sign or point without digits is an error, not zero, and a comma is no decimal separator.
    for (const char* bad : {"", "abc", "1.2.3", "1,5", "-", "."})
        EXPECT_THROW(Currency::FromString(QString::fromLatin1(bad)), EConvertError) << bad;
}

TEST(Currency, SumsStayExactWhereDoublesDrift)
{
    Currency sum;
    double dsum = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += Currency::FromString(QStringLiteral("0.1"));
        dsum += 0.1;
    }
    EXPECT_EQ(sum, Currency(100));
    EXPECT_NE(dsum, 100.0);
}

TEST(Currency, ProductsAndQuotientsRoundHalfAwayFromZero)
{
    const Currency a = Currency::FromString(QStringLiteral("0.0001"));
    // Raw 1 x 5000 / 10000 = 0.5, a tie that goes to 1.
    EXPECT_EQ((a * Currency::FromString(QStringLiteral("0.5"))).Raw(), 1);
    EXPECT_EQ((-a * Currency::FromString(QStringLiteral("0.5"))).Raw(), -1);
    EXPECT_EQ((Currency(1) / Currency(3)).ToString(), QStringLiteral("0.3333"));
    EXPECT_EQ((Currency(2) / Currency(3)).ToString(), QStringLiteral("0.6667"));
    EXPECT_EQ((Currency(1234) * Currency::FromString(QStringLiteral("0.165"))).ToString(), QStringLiteral("203.61"));
    EXPECT_THROW(Currency(1) / Currency(0), Exception);
}

TEST(Currency, RoundsToDecimalsAndPrints)
{
    EXPECT_EQ(Currency::FromString(QStringLiteral("2.5")).Round(0), Currency(3));
    EXPECT_EQ(Currency::FromString(QStringLiteral("-2.5")).Round(0), Currency(-3));
    EXPECT_EQ(Currency::FromString(QStringLiteral("2.345")).Round(2).ToString(2), QStringLiteral("2.35"));
    // An amount rounded to zero loses its minus sign.
    EXPECT_EQ(Currency::FromString(QStringLiteral("-0.004")).ToString(2), QStringLiteral("0.00"));
    EXPECT_EQ(Currency::FromString(QStringLiteral("-0.005")).ToString(2), QStringLiteral("-0.01"));
    EXPECT_EQ(Currency(-3).ToString(), QStringLiteral("-3"));
    // The double nearest 1.005 lies just below it, so conversion must round, not cut.
    EXPECT_EQ(Currency::FromDouble(1.005).Raw(), 10050);
    EXPECT_EQ(Currency::FromDouble(-19.99).ToString(), QStringLiteral("-19.99"));
    EXPECT_EQ(Currency::FromString(QStringLiteral("7.99")).Trunc(), Currency(7));
}
