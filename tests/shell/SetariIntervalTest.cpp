// Settings kept in one byte (the sort orders of app.ini, the alpha of
// salarii.xml): a value out of the byte's range is an error naming the key
// or the element, never a value wrapped into another.
#include "platform/core/Exceptions.h"
#include "shell/Setari.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

// Wrapping would turn 300 into 44, 256 into 0, -1 into 255 and $101 into 1, all of them believable
// orders, so the test asks for an error that quotes the value as it was typed.
TEST(SetariInterval, SortOrdersOfAppIniOutsideAByteAreRefusedByName)
{
    // A null eroare marks a row that must be read without error. The key a row leaves out is
    // expected at its default, 1. In refused rows the two numbers are not compared.
    struct Caz {
        const char* linie;
        int liste, selectie;  // what is read when there is no error
        const char* eroare;
    } cazuri[] = {
        {"sortareliste=0", 0, 1, nullptr},
        {"sortareliste=255", 255, 1, nullptr},
        {"sortareselectie=3", 1, 3, nullptr},  // no such order: the start-up sorts by name
        {"sortareliste=300", 0, 0, "Valoarea \"300\" a cheii sortareliste din app.ini nu este intre 0 si 255"},
        {"sortareliste=256", 0, 0, "Valoarea \"256\" a cheii sortareliste din app.ini nu este intre 0 si 255"},
        {"sortareselectie=-1", 0, 0, "Valoarea \"-1\" a cheii sortareselectie din app.ini nu este intre 0 si 255"},
        {"sortareselectie=$101", 0, 0,
         "Valoarea \"$101\" a cheii sortareselectie din app.ini nu este intre 0 si 255"},  // 257 in hexadecimal
        {"sortareliste=unu", 0, 0, "Valoarea \"unu\" a cheii sortareliste din app.ini nu este un numar intreg"},
    };
    // A new folder for each row keeps the app.ini of one row from being seen by the next.
    for (const Caz& c : cazuri) {
        testsupport::TempWorkDir dir;
        testsupport::WriteFile(dir.file("app.ini"), QByteArray("[Configurari]\r\n") + c.linie + "\r\n");
        OptiuniProgram o;
        // Both ways out are checked: a missing error fails on the comparison with nullptr, and an
        // unexpected one fails because its message is compared with "no error".
        try {
            CitesteOptiuni(o);
            EXPECT_EQ(c.eroare, nullptr) << c.linie;
            EXPECT_EQ(o.SortareListe, c.liste) << c.linie;
            EXPECT_EQ(o.SortareSelectie, c.selectie) << c.linie;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, QString::fromLatin1(c.eroare ? c.eroare : "no error")) << c.linie;
        }
    }
    // Keys read as a plain integer keep the whole range.
    testsupport::TempWorkDir dir;
    // Both values lie outside a byte, and -70000 outside 16 bits too. These two keys are switches
    // read as numbers, where a value other than 0 means true.
    testsupport::WriteFile(dir.file("app.ini"), "[Configurari]\r\nStimulenteAvans=300\r\nPrimeAvans=-70000\r\n");
    OptiuniProgram o;
    CitesteOptiuni(o);
    EXPECT_TRUE(o.StimulenteAvans);
    EXPECT_TRUE(o.PrimeAvans);
}

TEST(SetariInterval, AnAlphaOutsideAByteIsRefusedByTheElement)
{
    // Has the same layout as the table above: citit counts only where eroare is null. The limits 0
    // and 255 are accepted, and their neighbours -1 and 256 are refused.
    struct Caz {
        const char* alpha;
        int citit;
        const char* eroare;
    } cazuri[] = {
        {"0", 0, nullptr},
        {"155", 155, nullptr},
        {"255", 255, nullptr},
        {"256", 0, "Fisierul salarii.xml: valoarea \"256\" a elementului aspect/culori/alpha nu este intre 0 si 255"},
        {"300", 0, "Fisierul salarii.xml: valoarea \"300\" a elementului aspect/culori/alpha nu este intre 0 si 255"},
        {"-1", 0, "Fisierul salarii.xml: valoarea \"-1\" a elementului aspect/culori/alpha nu este intre 0 si 255"},
        {"opac", 0, "Fisierul salarii.xml: valoarea \"opac\" a elementului aspect/culori/alpha nu este un numar intreg"},
    };
    for (const Caz& c : cazuri) {
        TXMLDocument doc;
        // The background colour is valid, so alpha is the one value that can be refused. The
        // banner and font elements are left out, and CitesteAspect has to accept that.
        doc.LoadFromXml(QStringLiteral("<setari><aspect><culori><fundal valoare=\"255\"/><alpha valoare=\"%1\"/>"
                                       "</culori></aspect></setari>")
                            .arg(QString::fromLatin1(c.alpha)));
        try {
            const SetariAspect a = CitesteAspect(doc.DocumentElement());
            EXPECT_EQ(c.eroare, nullptr) << c.alpha;
            EXPECT_EQ(a.alpha, c.citit) << c.alpha;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, QString::fromLatin1(c.eroare ? c.eroare : "no error")) << c.alpha;
        }
    }
}
