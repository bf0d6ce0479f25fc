/*
 * Tests the filling of RTF templates, from pure byte functions up to files on disk. The lower
 * tests call the escaping, the replacement and the structure check on bytes in memory and compare
 * them with bytes written by hand, and one of them reads the result back through the real unrtf
 * program. The later tests go through the calls that look up a template, write its filled copy and
 * convert a document to HTML. Those depend on a TempWorkDir being the working folder, so the order
 * in which the folders are made matters.
 */
#include "platform/core/Exceptions.h"
#include "shell/SablonRtf.h"
#include "platform/sys/System.h"
#include "shell/Setari.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>
#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// The text unrtf reads from RTF bytes: its HTML (letters beyond ASCII as
// character references) read as plain text.
QString TextUnrtf(const QByteArray& rtf)
{
    TempWorkDir work;
    const QString cale = work.file("citit.rtf");
    WriteFile(cale, rtf);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/unrtf"), {QStringLiteral("--html"), cale});
    // The check is an EXPECT because a gtest ASSERT can't be used in a function that returns a
    // value. After a timeout the function still returns whatever text had arrived.
    EXPECT_TRUE(p.waitForFinished(60000));
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    return doc.toPlainText();
}

// The last field picks the scope: false fills one occurrence, true fills those still left. The
// value is passed as plain text, since CompleteazaRtf does the escaping.
InlocuireRtf Prima(const char* simbol, const QString& valoare) { return {QString::fromLatin1(simbol), valoare, false}; }
InlocuireRtf Toate(const char* simbol, const QString& valoare) { return {QString::fromLatin1(simbol), valoare, true}; }

}  // namespace

TEST(SablonRtf, EscapesBracesBackslashesAndLettersBeyondAscii)
{
    struct Caz { QString text; QByteArray rtf; } cazuri[] = {
        {QStringLiteral("Ion Pop"), "Ion Pop"},
        {QStringLiteral("a{b}c\\d"), "a\\{b\\}c\\\\d"},
        // ă U+0103 = 259, â U+00E2 = 226, î U+00EE = 238, ș U+0219 = 537, ț U+021B = 539
        {QStringLiteral("ă â î ș ț"), "\\u259\\'3f \\u226\\'3f \\u238\\'3f \\u537\\'3f \\u539\\'3f"},
        // Ș U+0218 = 536, Ț U+021A = 538, Ă U+0102 = 258
        {QStringLiteral("ȘȚĂ"), "\\u536\\'3f\\u538\\'3f\\u258\\'3f"},
        // a letter above U+7FFF is written as its signed 16-bit value: U+FB01 = 64257 - 65536
        {QStringLiteral("\uFB01"), "\\u-1279\\'3f"},
        {QStringLiteral("r1\nr2\tx\r"), "r1\\par r2\\tab x"},
        {QString(), QByteArray()},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(EscapeazaRtf(c.text), c.rtf) << c.text.toStdString();
}

// The template is scanned once and inserted values are not scanned again. With v01 giving "v02"
// and v02 giving "z", "v01 v02" becomes "v02 z"; replacing entry after entry would give "z v02".
// Entries for the same token are used up in list order, so "a" then "b" turn "v05 v05 v05" into "a
// b v05".
TEST(SablonRtf, FillsInOnePassAgainstBytesWrittenByHand)
{
    const QString lung(100000, u'x');
    struct Caz {
        const char* nume;
        QByteArray sablon;
        ListaInlocuiri lista;
        QByteArray rezultat;
    } cazuri[] = {
        {"first occurrence only", "{\\rtf1 A v01 B v01}", {Prima("v01", "x")}, "{\\rtf1 A x B v01}"},
        {"every occurrence", "{\\rtf1 A v01 B v01}", {Toate("v01", "x")}, "{\\rtf1 A x B x}"},
        {"a token listed twice fills its next occurrence", "{\\rtf1 v05 v05 v05}",
         {Prima("v05", "a"), Prima("v05", "b")}, "{\\rtf1 a b v05}"},
        {"a value holding a later token keeps it", "{\\rtf1 v01 v02}", {Prima("v01", "v02"), Prima("v02", "z")},
         "{\\rtf1 v02 z}"},
        {"an every-occurrence entry after a first one", "{\\rtf1 v03 v03 v03}",
         {Prima("v03", "p"), Toate("v03", "q")}, "{\\rtf1 p q q}"},
        {"braces and backslash escaped", "{\\rtf1 [v01]}", {Prima("v01", "a{b}\\par")},
         "{\\rtf1 [a\\{b\\}\\\\par]}"},
        {"Romanian letters", "{\\rtf1 v01}", {Prima("v01", "ăâîșț")},
         "{\\rtf1 \\u259\\'3f\\u226\\'3f\\u238\\'3f\\u537\\'3f\\u539\\'3f}"},
        {"a missing token changes nothing", "{\\rtf1 v01}", {Prima("v09", "z")}, "{\\rtf1 v01}"},
        {"an empty value removes the token", "{\\rtf1 [v01]}", {Prima("v01", "")}, "{\\rtf1 []}"},
        {"a long value", "{\\rtf1 v01.}", {Prima("v01", lung)}, "{\\rtf1 " + lung.toLatin1() + ".}"},
        {"tokens of different lengths", "{\\rtf1 v_loc v01}", {Prima("v01", "1"), Prima("v_loc", "Arad")},
         "{\\rtf1 Arad 1}"},
        {"paragraphs in a value", "{\\rtf1 v14}", {Prima("v14", "\nSpor 100\nSpor 200")},
         "{\\rtf1 \\par Spor 100\\par Spor 200}"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(CompleteazaRtf(c.sablon, c.lista), c.rezultat) << c.nume;
}

TEST(SablonRtf, UnrtfReadsEachValueOnce)
{
    // Two of the values contain token names themselves, so a second round of filling would change
    // them and their count would no longer be 1.
    const QString valori[] = {
        QStringLiteral("Popescu{Ion}"),
        QStringLiteral("C:\\dosar\\v02"),
        QStringLiteral("Ștefan Țură, Brașov, Râmnic, Iași"),
        QStringLiteral("v01 v03"),
        QString(3000, u'q'),
    };
    QByteArray sablon = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < 5; ++i)
        sablon += "Camp " + QByteArray::number(i) + ": v0" + QByteArray::number(i + 1) + "\\par\n";
    sablon += "}";
    ListaInlocuiri lista;
    for (int i = 0; i < 5; ++i)
        lista.push_back({QStringLiteral("v0%1").arg(i + 1), valori[i], false});
    const QByteArray rtf = CompleteazaRtf(sablon, lista);
    // VerificaRtf answers with an empty string when it accepts the bytes and with a message when
    // it refuses them.
    EXPECT_EQ(VerificaRtf(rtf), QString());
    const QString text = TextUnrtf(rtf);
    // QString::count also counts overlapping matches, so even one q too many after the 3000 would
    // give 2 here.
    for (const QString& v : valori)
        EXPECT_EQ(text.count(v), 1) << v.left(40).toStdString() << "\n" << text.left(400).toStdString();
}

TEST(SablonRtf, RefusesHostileTemplatesWithAMessage)
{
    // Escaped braces don't open or close groups. In the \bin3 row the three bytes after the space,
    // "}}{", are data, and the last two braces close both groups; counting braces blindly would
    // refuse it.
    struct Caz { const char* nume; QByteArray rtf; bool bun; } cazuri[] = {
        {"balanced", "{\\rtf1 {\\b x} \\{ \\} \\\\ }", true},
        {"an unbalanced group", "{\\rtf1 {\\b x}}}", false},
        {"a truncated group", "{\\rtf1 {\\b x", false},
        {"not RTF", "PK\x03\x04 binary", false},
        {"binary bytes after the header", QByteArray("{\\rtf1 \0\x01\x02}", 12), false},
        {"raw \\bin data with braces", "{\\rtf1 {\\bin3 }}{}}", true},
        {"text after the end", "{\\rtf1 x} y", false},
        {"empty", "", false},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(VerificaRtf(c.rtf).isEmpty(), c.bun) << c.nume;

    TempWorkDir work;
    QDir().mkpath(work.file("data"));
    WriteFile(work.file("data/trunchiat.rtf"), "{\\rtf1 {\\b v01");
    // The length is given because the data ends in zero bytes, at which a plain C string would
    // stop.
    WriteFile(work.file("data/binar.rtf"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    {
        // The inner block closes the file, and so flushes it, before it is read. Its content is
        // well formed, 20 MiB and 8 bytes long, so its size is the one reason to refuse it.
        QFile mare(work.file("data/mare.rtf"));
        ASSERT_TRUE(mare.open(QIODevice::WriteOnly));
        const QByteArray bucata(1024 * 1024, 'a');
        mare.write("{\\rtf1 ");
        for (int i = 0; i < 20; ++i)
            mare.write(bucata);
        mare.write("}");
    }
    // Returns the text of the error, or an empty string when the copy was made, which then fails
    // the contains checks below.
    const auto mesaj = [](const QString& nume) {
        try {
            ScrieCopieDinSablon(nume, QStringLiteral("copie.rtf"), {Prima("v01", "x")});
        } catch (const Exception& e) {
            return e.Message;
        }
        return QString();
    };
    EXPECT_TRUE(mesaj("trunchiat.rtf").contains("nu este un document RTF valid")) << mesaj("trunchiat.rtf").toStdString();
    EXPECT_TRUE(mesaj("binar.rtf").contains("binar.rtf"));
    EXPECT_TRUE(mesaj("mare.rtf").contains("prea mare"));
    EXPECT_TRUE(mesaj("lipsa.rtf").contains("lipsa.rtf"));
    EXPECT_TRUE(mesaj("lipsa.rtf").contains("nu exista"));
    // nothing was written for any of them
    EXPECT_FALSE(QFileInfo::exists(work.file("data/copie.rtf")));
}

TEST(SablonRtf, WorkingFolderTemplateTakesPrecedence)
{
    TempWorkDir program;
    QDir().mkpath(program.file("data"));
    // At first the template exists in the program folder alone. The copy must still land in the
    // working folder, whose path the call returns.
    WriteFile(program.file("data/a.rtf"), "{\\rtf1 program v01}");
    // the working folder is another folder than the program's
    TempWorkDir lucru;
    SetProgramFolder(program.path() + u'/');
    QDir().mkpath(lucru.file("data"));
    EXPECT_EQ(ScrieCopieDinSablon("a.rtf", "b.rtf", {Prima("v01", "x")}), lucru.file("data/b.rtf"));
    EXPECT_EQ(ReadFile(lucru.file("data/b.rtf")), QByteArray("{\\rtf1 program x}"));
    // With a template of the same name in the working folder, that one wins, and the copy left by
    // the first call is overwritten.
    WriteFile(lucru.file("data/a.rtf"), "{\\rtf1 local v01}");
    ScrieCopieDinSablon("a.rtf", "b.rtf", {Prima("v01", "y")});
    EXPECT_EQ(ReadFile(lucru.file("data/b.rtf")), QByteArray("{\\rtf1 local y}"));
}

TEST(SablonRtf, MissingConverterNamesTheSettingAndTheFolder)
{
    TempWorkDir work;
    WriteFile(work.file("d.rtf"), "{\\rtf1 x}");
    ScrieConfigurare(QLatin1String(kCheieUnrtf), work.file("nu-exista/unrtf"));
    try {
        RtfInHtml(work.file("d.rtf"));
        // ADD_FAILURE lets the test go on to the later cases, where FAIL would leave it.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains("cheia unrtf")) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(QDir::toNativeSeparators(work.path()))) << e.Message.toStdString();
    }
    // a converter that fails is reported with its exit code
    const QString fals = work.file("unrtf");
    WriteFile(fals, "#!/bin/sh\nexit 3\n");
    // Without the execute permission the script could not be started, and the test would meet a
    // start failure instead of exit code 3.
    QFile::setPermissions(fals, QFile::permissions(fals) | QFile::ExeOwner);
    ScrieConfigurare(QLatin1String(kCheieUnrtf), fals);
    try {
        RtfInHtml(work.file("d.rtf"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains("cod 3")) << e.Message.toStdString();
    }
    // The same process now converts successfully, which shows that the setting is read again at a
    // later call and not kept from the first one.
    ScrieConfigurare(QLatin1String(kCheieUnrtf), QStringLiteral("/usr/bin/unrtf"));
    EXPECT_TRUE(RtfInHtml(work.file("d.rtf")).contains("x"));
}
