/*
 * Pins down how text becomes numbers and numbers become text, mostly through tables of inputs with
 * their expected results. The parsing tests pair accepted text with text that must throw
 * EConvertError. The formatting tests fix the rounding, the switch to an exponent and the sign of
 * zero, comparing whole strings so that a stray blank or digit fails.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

TEST(StrToInt, AcceptsWhatThePlatformAcceptsAndNothingElse)
{
    // Leading blanks are accepted and trailing ones are not: "  12" gives 12, "12 " is refused.
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    struct Case { const char* text; bool ok; int value; } cases[] = {
        {"0", true, 0}, {"42", true, 42}, {"-17", true, -17}, {"+5", true, 5}, {"  12", true, 12},
        {"$1F", true, 31}, {"0x10", true, 16}, {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"", false, 0}, {" ", false, 0}, {"12 ", false, 0}, {"1.5", false, 0},
        {"abc", false, 0}, {"1e3", false, 0}, {"--1", false, 0},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        if (c.ok)
            EXPECT_EQ(StrToInt(t), c.value) << c.text;
        else
            EXPECT_THROW(StrToInt(t), EConvertError) << c.text;
        // No row expects -99, so getting it back can only mean the text was refused.
        EXPECT_EQ(StrToIntDef(t, -99), c.ok ? c.value : -99) << c.text;
    }
    try {
        StrToInt(QStringLiteral("x1"));
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("'x1' is not a valid integer value"));
    }
}

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    // Fifteen significant digits hide the binary error of 0.1 + 0.2. A whole number of fifteen
    // digits stays plain, while 1e15, with sixteen, takes an exponent; on the small side the
    // change comes between 1e-5 and 1e-6.
    struct Case { double v; const char* text; } cases[] = {
        {0, "0"}, {2.5, "2.5"}, {-2.5, "-2.5"}, {0.125, "0.125"}, {100, "100"}, {1234567.891, "1234567.891"},
        {0.1 + 0.2, "0.3"}, {1e-5, "0.00001"}, {1e-6, "1E-6"}, {1.5e-7, "1.5E-7"}, {1e15, "1E15"},
        {123456789012345.0, "123456789012345"}, {2.45, "2.45"}, {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.v), QString::fromLatin1(c.text)) << c.text;
}

TEST(StrToFloat, ReadsThePointAndRefusesTheRest)
{
    // Blanks on both sides are accepted here, unlike in StrToInt.
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral(" 12.5 ")), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("-3")), -3);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1.5E3")), 1500);
    for (const char* bad : {"", "1,5", "abc", "1.2.3", "e5", "1e"})
        EXPECT_THROW(StrToFloat(QString::fromLatin1(bad)), EConvertError) << bad;
}

TEST(FormatFloat, PicturesAsReportsUseThem)
{
    // Semicolons part the pictures for positive, negative and zero values. The negative picture
    // supplies its own sign, so -5 under "0;(0)" gives "(5)". The zero picture is chosen after
    // rounding: 0.001 becomes 0.00 at two decimals and prints as the quoted blank.
    struct Case { const char* fmt; double v; const char* text; } cases[] = {
        {"0.00", 2.675, "2.68"},           // read as 2.675, though the double lies just below it
        {"0.00", 0.125, "0.13"},           // exact half goes away from zero
        {"0.00", -0.125, "-0.13"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", -0.4, "0"},                   // no minus sign on a zero result
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0, "0.00"},
        {"#.##", 0.5, ".5"},
        {"0.##", 3, "3"},
        {"0.0#", 3.14159, "3.14"},
        {"000", 7, "007"},
        {"0;(0)", -5, "(5)"},
        {"0.00;-0.00;' '", 0, " "},
        {"0.00;-0.00;' '", 0.001, " "},
        {"#,##0.00 'lei'", 1500, "1,500.00 lei"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"", 2.5, "2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.fmt), c.v), QString::fromLatin1(c.text)) << c.fmt << " " << c.v;
}

TEST(FloatToStrF2, FixedDecimalsHalfUp)
{
    EXPECT_EQ(FloatToStrF2(2.345, 2), QStringLiteral("2.35"));
    // Rounds to zero, so the minus sign is dropped.
    EXPECT_EQ(FloatToStrF2(-0.001, 2), QStringLiteral("0.00"));
    EXPECT_EQ(FloatToStrF2(99.995, 2), QStringLiteral("100.00"));
    EXPECT_EQ(FloatToStrF2(7, 0), QStringLiteral("7"));
}
