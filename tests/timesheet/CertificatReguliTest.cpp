// The rules of a certificate on their own: the percent of each code, the
// amount of a payer's days, the stored form of an average, the window of
// the base moved to another month. Every figure is worked out here.
#include "timesheet/CertificatMedical.h"

#include <gtest/gtest.h>

using namespace timesheet;

TEST(CertificatReguli, PercentOfEachCode)
{
    struct Caz {
        int cod;
        bool cu80;
        int procent;  // of 100
    };
    const Caz cazuri[] = {
        {1, false, 75}, {1, true, 75},   {2, false, 100}, {2, true, 80},  {3, false, 100}, {3, true, 80},
        {4, false, 100}, {4, true, 80},  {5, false, 100}, {6, false, 100}, {7, false, 75},  {8, false, 85},
        {9, false, 85},  {10, false, 25}, {11, false, 25}, {12, false, 100}, {13, false, 75}, {14, true, 100},
        {15, false, 75}, {16, false, 0},  {0, false, 0},   {17, false, 0},  {-1, false, 0},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ProcentCod(c.cod, c.cu80), Exact(c.procent) / Exact(100)) << c.cod << (c.cu80 ? " cu 80%" : "");
    EXPECT_EQ(TextProcentCod(2, true), QStringLiteral("0.8"));
    EXPECT_EQ(TextProcentCod(5, false), QStringLiteral("1"));
    EXPECT_EQ(TextProcentCod(16, false), QString());
    EXPECT_EQ(DescriereCod(3, true), QStringLiteral("80% Accident de munca"));
    EXPECT_EQ(DescriereCod(3, false), QStringLiteral("100% Accident de munca"));
    EXPECT_EQ(DescriereCod(16, false), QString());
    EXPECT_EQ(NumarCod(QStringLiteral("08")), 8);
    EXPECT_EQ(NumarCod(QString()), 0);
    EXPECT_EQ(NumarCod(QStringLiteral("0x")), std::nullopt);
}

TEST(CertificatReguli, AmountIsDaysTimesAverageTimesPercentHalfUp)
{
    const Exact medie(Currency::FromString(QStringLiteral("123.456")));
    struct Caz {
        int zile;
        int cod;
        bool cu80;
        int64_t suma;
    };
    const Caz cazuri[] = {
        // 3 x 123.456 x 0.75 = 277.776.
        {3, 1, false, 278},
        // 2 x 123.456 x 0.80 = 197.5296; at 100 %: 246.912.
        {2, 2, true, 198},
        {2, 2, false, 247},
        // 5 x 123.456 x 0.85 = 524.688.
        {5, 8, false, 525},
        // 4 x 123.456 x 0.25 = 123.456.
        {4, 10, false, 123},
        {4, 16, false, 0},
        {0, 1, false, 0},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(SumaZile(c.zile, medie, ProcentCod(c.cod, c.cu80)), c.suma) << c.zile << " zile, cod " << c.cod;
    // An exact half goes up: 2 x 0.25 x 1 = 0.5.
    EXPECT_EQ(SumaZile(2, Exact(1), ProcentCod(10, false)), 1);
}

TEST(CertificatReguli, AverageIsKeptToFourDecimalsBeforeMarch2011AndToTwoFrom)
{
    // 12345 / 126 = 97.976190...
    const Exact medie = Exact(12345) / Exact(126);
    EXPECT_EQ(FormaStocata(medie, 2, 2011), Currency::FromString(QStringLiteral("97.9762")));
    EXPECT_EQ(FormaStocata(medie, 3, 2011), Currency::FromString(QStringLiteral("97.98")));
    EXPECT_EQ(FormaStocata(medie, 12, 2010), Currency::FromString(QStringLiteral("97.9762")));
    const Exact x(Currency::FromString(QStringLiteral("123.45678")));
    EXPECT_EQ(FormaStocata(x, 1, 2011), Currency::FromString(QStringLiteral("123.4568")));
    EXPECT_EQ(FormaStocata(x, 10, 2012), Currency::FromString(QStringLiteral("123.46")));
    // A half at the third decimal goes up: 10.125 -> 10.13; below it stays.
    EXPECT_EQ(FormaStocata(Exact(10125) / Exact(1000), 10, 2012), Currency::FromString(QStringLiteral("10.13")));
    EXPECT_EQ(FormaStocata(Exact(101249) / Exact(10000), 10, 2012), Currency::FromString(QStringLiteral("10.12")));
    // Used as read before March 2011, rounded from then on.
    EXPECT_EQ(MedieFolosita(medie, 2, 2011), medie);
    EXPECT_EQ(MedieFolosita(medie, 3, 2011), Exact(9798) / Exact(100));
}

TEST(CertificatReguli, TheWindowStartsWithTheSlotAskedAndEndsInEmptySlots)
{
    FereastraCm f{};
    for (int k = 1; k <= 12; ++k)
        f[size_t(k - 1)] = {k, 2012, k, 20 + k, 1000 * k};
    const FereastraCm g = FereastraDeLa(f, 3);
    // Slot k holds former slot k + 2; the last two are empty.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(g[size_t(k - 1)], f[size_t(k + 1)]) << k;
    EXPECT_EQ(g[10], LunaStagiu{});
    EXPECT_EQ(g[11], LunaStagiu{});
    EXPECT_EQ(FereastraDeLa(f, 1), f);
    EXPECT_EQ(SlotulLunii(f, 5, 2012), 5);
    EXPECT_EQ(SlotulLunii(f, 7, 2012, 6), std::nullopt);
    EXPECT_EQ(SlotulLunii(f, 5, 2011), std::nullopt);
}
