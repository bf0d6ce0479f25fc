// Numbers and text convert the same way whatever locale the C library has:
// every conversion of the program run with the clerks' ro_RO.UTF-8 (whose
// decimal separator is a comma) gives what the program's own formats say.
#include "LocaleRomanesc.h"

#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/files/IniFile.h"
#include "shell/Functii.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>

namespace {

// The text of a key as it stands in the file.
QString scrisInIni(double valoare)
{
    testsupport::TempWorkDir dir;
    const QString cale = dir.file("t.ini");
    TIniFile(cale).WriteFloat("s", "k", valoare);
    return TIniFile(cale).ReadString("s", "k", QString());
}

double cititDinIni(const char* text)
{
    testsupport::TempWorkDir dir;
    const QString cale = dir.file("t.ini");
    testsupport::WriteFile(cale, QByteArray("[s]\r\nk=") + text + "\r\n");
    return TIniFile(cale).ReadFloat("s", "k", -1);
}

// Puts the program's decimal separator back at the end of a test.
struct SeparatorProgram {
    QChar vechi = FormatSettings.DecimalSeparator;
    ~SeparatorProgram() { FormatSettings.DecimalSeparator = vechi; }
};

}  // namespace

TEST(NumereFaraLocale, TheApplicationKeepsTheNumericLocaleC)
{
    // Whatever LANG says (the tests run under ro_RO.UTF-8), the application
    // object has put the numeric part back to "C".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", 0.75);
    EXPECT_STREQ(buf, "0.75");
}

TEST(NumereFaraLocale, EveryConversionUnderRoRo)
{
    LocaleRomanesc ro;
    ASSERT_TRUE(ro.Activ());
    ASSERT_EQ(FormatSettings.DecimalSeparator, u'.');

    struct Text {
        const char* ce;
        std::function<QString()> calcul;
        const char* asteptat;
    } texte[] = {
        {"FloatToStr 0.75", [] { return FloatToStr(0.75); }, "0.75"},
        {"FloatToStr -19.5", [] { return FloatToStr(-19.5); }, "-19.5"},
        {"FloatToStr 1234567.891", [] { return FloatToStr(1234567.891); }, "1234567.891"},
        {"FloatToStr 1.5e-7", [] { return FloatToStr(1.5e-7); }, "1.5E-7"},
        {"FloatToStr 2e15", [] { return FloatToStr(2e15); }, "2E15"},
        {"FormatFloat #,##0.00", [] { return FormatFloat("#,##0.00", 1234.5); }, "1,234.50"},
        {"FormatFloat 0.00 on 2.675", [] { return FormatFloat("0.00", 2.675); }, "2.68"},
        {"FormatFloat scientific", [] { return FormatFloat("0.00E+00", 12345); }, "1.23E+04"},
        {"FormatFloat zero section", [] { return FormatFloat("0.00;-0.00;' '", 0.001); }, " "},
        {"FloatToStrF2 99.995", [] { return FloatToStrF2(99.995, 2); }, "100.00"},
        {"Currency text", [] { return Currency::FromString("-1234.5678").ToString(); }, "-1234.5678"},
        {"Currency of a double", [] { return Currency::FromDouble(19.5).ToString(2); }, "19.50"},
        {"Currency rounded text", [] { return Currency::FromString("2.675").ToString(2); }, "2.68"},
        {"app.ini WriteFloat", [] { return scrisInIni(0.85); }, "0.85"},
    };
    for (const Text& c : texte)
        EXPECT_EQ(c.calcul(), QString::fromLatin1(c.asteptat)) << c.ce;

    struct Numar {
        const char* ce;
        std::function<double()> calcul;
        double asteptat;
    } numere[] = {
        {"StrToFloat 19.5", [] { return StrToFloat("19.5"); }, 19.5},
        {"StrToFloat blanks and sign", [] { return StrToFloat(" -0.25 "); }, -0.25},
        {"StrToFloat exponent", [] { return StrToFloat("+1.5E3"); }, 1500},
        {"StrToFloatDef", [] { return StrToFloatDef("0.75", 0); }, 0.75},
        {"TryStrToFloat",
         [] {
             double v = -1;
             EXPECT_TRUE(TryStrToFloat("0.85", v));
             return v;
         },
         0.85},
        {"RotunjesteZecimal 9.995", [] { return RotunjesteZecimal(9.995, 2); }, 10},
        {"RotunjesteZecimal 2.345", [] { return RotunjesteZecimal(2.345, 2); }, 2.35},
        {"RotunjesteZecimal -9.95", [] { return RotunjesteZecimal(-9.95, 1); }, -10},
        {"RotunjesteZecimal 1234.5", [] { return RotunjesteZecimal(1234.5, 0); }, 1235},
        // FloatToStr ends in 5, so the half goes up.
        {"Rotunjeste 0.125", [] { return Rotunjeste(0.125, 2); }, 0.13},
        {"Rotunjeste 2.45", [] { return Rotunjeste(2.45, 1); }, 2.5},
        {"app.ini ReadFloat", [] { return cititDinIni("0.85"); }, 0.85},
        {"Currency of a text", [] { return Currency::FromString("19.5").ToDouble(); }, 19.5},
    };
    for (const Numar& c : numere)
        EXPECT_DOUBLE_EQ(c.calcul(), c.asteptat) << c.ce;

    // The locale's comma is not the program's separator.
    for (const char* rau : {"19,5", "0,75", "1.5.", "1E400", "", "1e"}) {
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(rau, v)) << rau;
        EXPECT_EQ(v, 7) << rau;
        EXPECT_THROW(StrToFloat(rau), EConvertError) << rau;
    }
    EXPECT_THROW(Currency::FromString("19,5"), EConvertError);
    EXPECT_EQ(cititDinIni("0,85"), -1);
}

TEST(NumereFaraLocale, TheSeparatorIsTheProgramsNotTheLocales)
{
    SeparatorProgram inapoi;
    FormatSettings.DecimalSeparator = u',';
    // The C library on "C": the comma still comes from the program.
    EXPECT_EQ(FloatToStr(0.75), QStringLiteral("0,75"));
    EXPECT_EQ(FloatToStr(1.5e-7), QStringLiteral("1,5E-7"));
    EXPECT_EQ(FormatFloat("0.00", 2.675), QStringLiteral("2,68"));
    EXPECT_DOUBLE_EQ(StrToFloat("19,5"), 19.5);
    double v = 0;
    EXPECT_FALSE(TryStrToFloat("19.5", v));
    // And the other way round: ro_RO with the program's point.
    FormatSettings.DecimalSeparator = u'.';
    LocaleRomanesc ro;
    EXPECT_EQ(FloatToStr(0.75), QStringLiteral("0.75"));
    EXPECT_DOUBLE_EQ(StrToFloat("19.5"), 19.5);
}
