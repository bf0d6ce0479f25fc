// The two programs' rules for their date texts and the bank codes of
// Melsin's card accounts.
#include "takeover/PreluareDos.h"

#include <gtest/gtest.h>

using namespace takeover;

namespace {

constexpr DataDos::Stare G = DataDos::Goala, V = DataDos::Valida, I = DataDos::Imposibila;

}  // namespace

TEST(ReguliDos, HireAndLeavingDatesOfEachProgram)
{
    struct Caz {
        const char* text;
        DataDos::Stare kelbo, melsin;
    };
    const Caz cazuri[] = {
        {"05.11.1998", V, V},
        {"05/11/1998", V, V},
        {"31.02.2005", I, I},   // no such day
        {"00.06.2005", I, G},   // KELBO tests the year (2005), Melsin the day (0)
        {"15.06.0000", G, I},   // KELBO: year 0 is empty; Melsin: no year 0
        {"ab.06.2005", I, I},   // a day that is no number
        {"05.11.199", G, G},    // 9 characters
        {"05.11.1998 ", G, V},  // 11 for KELBO, 10 once trimmed for Melsin
        {"", G, G},
    };
    for (const Caz& c : cazuri) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(DataPersonalKelbo(t).stare, c.kelbo) << c.text;
        EXPECT_EQ(DataPersonalMelsin(t).stare, c.melsin) << c.text;
    }
    EXPECT_EQ(DataPersonalKelbo("05.11.1998").data, QDate(1998, 11, 5));
    EXPECT_EQ(DataPersonalMelsin("05.11.1998 ").data, QDate(1998, 11, 5));
}

TEST(ReguliDos, AgreementAndDependantDates)
{
    // The agreement's 07.11.2003 is the 7th of November; any length but 10
    // once trimmed is no date.
    EXPECT_EQ(DataConventie("07.11.2003").data, QDate(2003, 11, 7));
    EXPECT_EQ(DataConventie("7.11.2003").stare, G);
    EXPECT_EQ(DataConventie("07.11.20031").stare, G);
    EXPECT_EQ(DataConventie("").stare, G);
    EXPECT_EQ(DataConventie("31.02.2005").stare, I);
    // A dependant's start: 15.03.2005 and 15/03/2005 the same day; 31.02 none.
    EXPECT_EQ(DataIntretinere("15.03.2005").data, QDate(2005, 3, 15));
    EXPECT_EQ(DataIntretinere("15/03/2005").data, QDate(2005, 3, 15));
    EXPECT_EQ(DataIntretinere("").stare, G);
    EXPECT_EQ(DataIntretinere("31.02.2005").stare, I);
}

TEST(ReguliDos, BankCodes)
{
    struct Caz {
        int cod;
        const char* denumire;
        int tip;
    };
    const Caz cazuri[] = {{1, "Bancpost", 7},     {2, "Banca Tiriac", 5}, {3, "Raiffeisen", 10},
                          {4, "B.C.R.", 4},       {5, "B.R.D.", 3},       {6, "Banca Transilvania", 6},
                          {7, "Romexterra", 9},   {8, "C.E.C.", 2},       {9, "I.N.G.", 1},
                          {10, "Unicredit", 8},   {11, "Banca LEUMI", 10}, {12, "AlphaBankI", 10},
                          {13, "", 0},            {40, "", 0},            {255, "", 0}};
    for (const Caz& c : cazuri) {
        EXPECT_EQ(BancaDupaCod(c.cod).denumire, QString::fromLatin1(c.denumire)) << c.cod;
        EXPECT_EQ(BancaDupaCod(c.cod).tipRaportare, c.tip) << c.cod;
    }
}
