// The printers' reading of a hand-off file (a line of any length, only its
// end dropped, missing lines empty, the file refused only when a line cannot
// be a value) and of each line's value (trimmed, upper-cased a to z, control
// characters shown).
#include "shell/predare/CodBarePredare.h"
#include "shell/predare/FisierePredare.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

const QChar kInlocuit(QChar::ReplacementCharacter);

CitirePredare citeste(const QByteArray& continut, int linii)
{
    TempWorkDir dir;
    WriteFile(dir.file(QStringLiteral("fv.txt")), continut);
    return CitesteFisierPredare(dir.file(QStringLiteral("fv.txt")), linii);
}

}  // namespace

TEST(CititorPredare, ReadsTheLinesAsWrittenWithOnlyTheirEndsDropped)
{
    const QString lunga(600, u'x');
    struct Caz {
        const char* caz;
        QByteArray continut;
        QStringList linii;
    };
    const Caz cazuri[] = {
        {"CR LF", "a\r\nb\r\nc\r\nd\r\n", {"a", "b", "c", "d"}},
        {"LF", "a\nb\nc\nd\n", {"a", "b", "c", "d"}},
        // The last line keeps its last character when no line end follows.
        {"no end on the last line", "a\r\nb\r\nc\r\nultima", {"a", "b", "c", "ultima"}},
        {"missing lines", "a\r\n", {"a", "", "", ""}},
        {"empty file", "", {"", "", "", ""}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x", ""}},
        {"lines after those asked for", "a\nb\nc\nd\ne\nf\n", {"a", "b", "c", "d"}},
        // A carriage return alone is no line end.
        {"lone CR", "a\rb\r\nc", {"a\rb", "c", "", ""}},
        // A long line is one line: the next one stays the next field.
        {"600 characters", lunga.toLatin1() + "\r\nurmatoarea\r\n", {lunga, "urmatoarea", "", ""}},
        {"blanks kept", "  101  \r\n\t2500 \r\n", {"  101  ", "\t2500 ", "", ""}},
        // Windows-1250 letters; bytes it leaves undefined read as U+FFFD.
        {"Romanian letters", "\xAA\xBA\xDE\xFE\xC3\xE3\xCE\xEE\xC2\xE2\r\n", {"ŞşŢţĂăÎîÂâ", "", "", ""}},
        {"undefined bytes", "a\x81z\x98\r\n", {QStringLiteral("a") + kInlocuit + u'z' + kInlocuit, "", "", ""}},
        {"NUL", QByteArray("a\0b\r\n", 5), {QStringLiteral("a") + QChar(0) + u'b', "", "", ""}},
    };
    for (const Caz& c : cazuri) {
        const CitirePredare r = citeste(c.continut, 4);
        ASSERT_EQ(r.stare, CitirePredare::Citit) << c.caz;
        EXPECT_EQ(r.linii, c.linii) << c.caz;
    }
}

TEST(CititorPredare, ALineLongerThanAnyValueRefusesTheFile)
{
    const QByteArray lungimeaMaxima(LungimeMaximaLinie, 'x');
    EXPECT_EQ(citeste(lungimeaMaxima + "\r\nb\r\n", 2).linii, (QStringList{QString::fromLatin1(lungimeaMaxima), "b"}));
    EXPECT_EQ(citeste(lungimeaMaxima, 2).linii, (QStringList{QString::fromLatin1(lungimeaMaxima), ""}));

    const CitirePredare aTreia = citeste("a\r\nb\r\n" + lungimeaMaxima + "y\r\nd\r\n", 4);
    EXPECT_EQ(aTreia.stare, CitirePredare::LinieLunga);
    EXPECT_EQ(aTreia.linieLunga, 3);
    EXPECT_TRUE(aTreia.linii.isEmpty());
    // A long line after the lines asked for is never read.
    EXPECT_EQ(citeste("a\r\nb\r\n" + lungimeaMaxima + "y\r\n", 2).stare, CitirePredare::Citit);
}

TEST(CititorPredare, AHundredMegabyteFileIsReadOnlyAsFarAsTheLinesGo)
{
    TempWorkDir dir;
    const qint64 oSutaMb = 100LL * 1024 * 1024;
    // NULs without a line end: the first line is no value.
    const QString fara = dir.file(QStringLiteral("nuluri.txt"));
    {
        QFile f(fara);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(oSutaMb));
    }
    QElapsedTimer ceas;
    ceas.start();
    const CitirePredare nuluri = CitesteFisierPredare(fara, LiniiFoaie);
    EXPECT_EQ(nuluri.stare, CitirePredare::LinieLunga);
    EXPECT_EQ(nuluri.linieLunga, 1);

    // Twelve good lines, then a hundred megabytes nobody reads.
    const QString cu = dir.file(QStringLiteral("fv.txt"));
    WriteFile(cu, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
    {
        QFile f(cu);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(oSutaMb));
    }
    const CitirePredare douasprezece = CitesteFisierPredare(cu, LiniiFoaie);
    ASSERT_EQ(douasprezece.stare, CitirePredare::Citit);
    EXPECT_EQ(douasprezece.linii.first(), QStringLiteral("1"));
    EXPECT_EQ(douasprezece.linii.last(), QStringLiteral("12"));
}

TEST(CititorPredare, AMissingFileOrAFolderInItsPlaceIsSaidApart)
{
    TempWorkDir dir;
    EXPECT_EQ(CitesteFisierPredare(dir.file(QStringLiteral("fv.txt")), LiniiFoaie).stare, CitirePredare::Lipsa);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("op.txt")));
    const CitirePredare dosar = CitesteFisierPredare(dir.file(QStringLiteral("op.txt")), LiniiOrdin);
    EXPECT_EQ(dosar.stare, CitirePredare::Necitibil);
    EXPECT_FALSE(dosar.motiv.isEmpty());
}

TEST(CititorPredare, ALineIsTrimmedAndUpperCasedAsItsRuleSays)
{
    const RegulaLinie asa{false, false}, taiata{true, false}, mari{false, true}, ambele{true, true};
    struct Caz {
        QString linie;
        RegulaLinie regula;
        QString valoare;
    };
    const Caz cazuri[] = {
        {"  101  ", taiata, "101"},
        {"  101  ", asa, "  101  "},
        // Trimming drops blanks and control characters at both ends.
        {QStringLiteral("\t x ") + QChar(1), taiata, "x"},
        // Only a to z: letters with diacritics pass unchanged.
        {"alfa srl", mari, "ALFA SRL"},
        {"ştefan şi ţăran îşi âr", mari, "şTEFAN şI ţăRAN îşI âR"},
        {" alfa ", mari, " ALFA "},
        // Trimmed first, then upper-cased.
        {" abcdrobu ", ambele, "ABCDROBU"},
        // A no-break space is no blank.
        {QStringLiteral("\u00A0x\u00A0"), taiata, QStringLiteral("\u00A0x\u00A0")},
        // Control characters inside a value are shown as U+FFFD.
        {QStringLiteral("a") + QChar(1) + u'b', asa, QStringLiteral("a") + kInlocuit + u'b'},
        {"a\tb", taiata, QStringLiteral("a") + kInlocuit + u'b'},
        {QStringLiteral("a") + QChar(0) + u'b', ambele, QStringLiteral("A") + kInlocuit + u'B'},
        {QStringLiteral("x") + QChar(0x7F), asa, QStringLiteral("x") + kInlocuit},
        {"", ambele, ""},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ValoareLinie(c.linie, c.regula), c.valoare) << c.linie.toStdString();
}
