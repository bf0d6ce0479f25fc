/*
 * Checks, mostly through tables of literal cases, how small helpers replace and escape text,
 * validate codes, round, take remainders and convert, and then how others deal with temporary
 * files, sockets and a label's picture. The loops use EXPECT and stream the input, so one failing
 * row names itself and the rest still run. No fixture is shared: the tests that need sockets, a
 * folder or a changed environment set these up themselves.
 */
#include "platform/core/Exceptions.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/Functii.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Asteapta.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

TEST(InlocuiesteText, ReplacesLeftToRightWithoutRescanning)
{
    // With primul true just the first match is replaced; an empty vechi leaves the text as it is.
    // Inserted text is not searched again: in "aa" each a becomes "ba", giving "baba", though the
    // new text holds an a itself. Matches don't overlap either, so "aaa" uses up its first two
    // letters and gives "ba".
    struct Case { const char* text; const char* vechi; const char* nou; bool primul; const char* rezultat; } cases[] = {
        {"a:schema.b:schema.c", ":schema.", "s1.", false, "as1.bs1.c"},
        {":anul_curent,:anul_curent", ":anul_curent", "2012", false, "2012,2012"},
        {"aa", "a", "ba", false, "baba"},
        {"x:luna_curenta y :luna_curenta", ":luna_curenta", "5", true, "x5 y :luna_curenta"},
        {"abc", "b", "b", false, "abc"},
        {"abc", "", "z", false, "abc"},
        {"aaa", "aa", "b", false, "ba"},
        // Every occurrence goes, also one that a shorter new text brings
        // next to the scan: the binding needs it (two placeholders a comma
        // apart above), and so does a text stripped of its blanks.
        {"a  b c", " ", "", false, "abc"},
        {"ABC", "b", "x", false, "ABC"},  // case-sensitive
        {"", "a", "b", false, ""},
        {"ştiinţă", "ţ", "t", false, "ştiintă"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InlocuiesteText(QString::fromUtf8(c.text), QString::fromUtf8(c.vechi), QString::fromUtf8(c.nou), c.primul),
                  QString::fromUtf8(c.rezultat))
            << c.text;
}

TEST(EscapeazaSql, DoublesApostrophesAndBackslashes)
{
    // The C++ literal doubles each backslash too: the input holds one and the result two. Quotes,
    // semicolons and letters with diacritics pass unchanged.
    EXPECT_EQ(EscapeazaSql(QStringLiteral("O'Brien\\x")), QStringLiteral("O''Brien\\\\x"));
    EXPECT_EQ(EscapeazaSql(QStringLiteral("ăşţ;\"")), QStringLiteral("ăşţ;\""));
}

TEST(CodFiscalValid, CompanyAndPersonalCodes)
{
    // Blanks and underscores are tolerated at the ends but not inside. The last digit of a company
    // code checks the others: for "19" the 1 weighs 2, and 2 * 10 modulo 11 leaves 9. Eleven,
    // twelve and fourteen digits are refused, while thirteen are checked as a personal code, with
    // a rule of its own for remainder 10.
    struct Case { const char* cod; bool valid; } cases[] = {
        {"18547290", true}, {"18547291", false}, {" 18547290  ", true}, {"18547290__", true}, {"__18547290", true},
        {"19", true}, {"18", false}, {"124", true}, {"1", false}, {"", false},
        {"1234567897", true},        // ten digits: valid codes go up to ten
        {"0018547290", true},        // the same code padded to ten digits
        {"1234567896", false},
        {"12345678970", false}, {"123456789701", false}, {"18547290123456", false},
        {"1854A290", false}, {"18 47290", false}, {"-18547290", false},
        {"1800101221144", true}, {"1800101221145", false},
        {"1800101000001", true},     // remainder 10 accepts a final 1 ...
        {"1800101000000", false},    // ... and not 0
        {"2850505000083", true}, {"285050500008X", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodFiscalValid(QString::fromLatin1(c.cod)), c.valid) << c.cod;
}

TEST(Rotunjiri, HalfUpOnTheDecimalDigits)
{
    // Halves go away from zero here, so -9.95 gives -10.0. The row 1.2449 pins the result of
    // rounding digit by digit from the right: 1.245 first, then 1.25, where a single rounding
    // would give 1.24. 1.005 has no exact double and lies slightly below its text, yet must still
    // round up as written.
    struct Case { double v; int dec; double r; } zecimal[] = {
        {2.345, 2, 2.35}, {9.995, 2, 10.00}, {-9.95, 1, -10.0}, {1.2449, 2, 1.25}, {0.5, 0, 1}, {-0.05, 1, -0.1},
        {2.344, 2, 2.34}, {0, 2, 0}, {99999.5, 0, 100000}, {1.005, 2, 1.01},
    };
    for (const auto& c : zecimal)
        EXPECT_DOUBLE_EQ(RotunjesteZecimal(c.v, c.dec), c.r) << c.v << " " << c.dec;
    // This function differs from the one above on negative halves: they go up, so -2.5 gives -2
    // and not -3. Swapping one for the other would change negative amounts.
    struct Case2 { double v; unsigned char dec; double r; } rot[] = {
        {2.5, 0, 3}, {2.45, 1, 2.5}, {0.125, 2, 0.13}, {-2.5, 0, -2}, {3.5, 0, 4}, {2.675, 2, 2.68},
        {2.4, 0, 2}, {1234.5678, 2, 1234.57},
    };
    // The cast prints dec as a number; an unsigned char would be streamed as a character.
    for (const auto& c : rot)
        EXPECT_NEAR(Rotunjeste(c.v, c.dec), c.r, 1e-9) << c.v << " " << int(c.dec);
}

TEST(RestImpartire, RemainderOfLongNumbers)
{
    EXPECT_EQ(RestImpartire(QStringLiteral("5"), 97), 5);
    // These 28 digits fit in no 64-bit integer, so the number is passed as text. A remainder of 1
    // modulo 97 is what makes an IBAN valid.
    EXPECT_EQ(RestImpartire(QStringLiteral("3214282912345698765432161182"), 97), 1);  // a valid IBAN
    EXPECT_EQ(RestImpartire(QStringLiteral("123456789"), 97), 123456789 % 97);
    EXPECT_EQ(RestImpartire(QStringLiteral(""), 97), 0);
    // Same number with its last two digits set to 00: the remainder is 16, and 98 - 16 gives back
    // the 82 that stood there.
    EXPECT_EQ(98 - RestImpartire(QStringLiteral("3214282912345698765432161100"), 97), 82);  // check digits
}

TEST(MiciConversii, TextLaIntSpatiuDacaGolDataValida)
{
    EXPECT_EQ(TextLaInt(QString()), 0);
    EXPECT_EQ(TextLaInt(QStringLiteral("-12")), -12);
    // Empty text counts as 0, but a lone blank is an error, so callers can't treat the two alike.
    EXPECT_THROW(TextLaInt(QStringLiteral(" ")), EConvertError);
    EXPECT_THROW(TextLaInt(QStringLiteral("7a")), EConvertError);
    EXPECT_EQ(SpatiuDacaGol(QString()), QStringLiteral(" "));
    EXPECT_EQ(SpatiuDacaGol(QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(SpatiuDacaGol(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_TRUE(DataValida(29, 2, 2012));
    EXPECT_FALSE(DataValida(29, 2, 2011));
    EXPECT_FALSE(DataValida(31, 4, 2012));
    EXPECT_FALSE(DataValida(1, 1, 0));
}

TEST(FisierTemporar, MakesAnEmptyFileOrSaysSystemError)
{
    const QString path = FisierTemporar();
    QFileInfo fi(path);
    EXPECT_TRUE(fi.exists());
    EXPECT_EQ(fi.size(), 0);
    EXPECT_TRUE(fi.fileName().startsWith(QStringLiteral("zel")));
    QFile::remove(path);

    const QByteArray old = qgetenv("TMPDIR");
    // A folder that doesn't exist makes creation fail; the caller then gets the fixed name
    // "kk.tmp" and one message, not an exception.
    qputenv("TMPDIR", "/nonexistent/folder");
    MessageScript script;
    EXPECT_EQ(FisierTemporar(), QStringLiteral("kk.tmp"));
    EXPECT_EQ(script.Texts(), QStringList{"System error"});
    // The environment belongs to the whole process, so the old value goes back for the tests that
    // run later.
    qputenv("TMPDIR", old);
}

TEST(TransferTot, MovesEverythingAndStopsWhenThePeerCloses)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(testsupport::WaitDeadlineMs));
    ASSERT_TRUE(server.waitForNewConnection(testsupport::WaitDeadlineMs));
    QTcpSocket* peer = server.nextPendingConnection();

    QByteArray data(300000, '\0');
    // 31 is odd, so the bytes repeat only after 256 positions; a lost or shifted piece shows up in
    // the comparison.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 31);
    EXPECT_EQ(TrimiteTot(client, data.constData(), int(data.size())), int(data.size()));
    QByteArray got(data.size(), '\0');
    EXPECT_EQ(PrimesteTot(*peer, got.data(), int(got.size()), 5000), int(data.size()));
    EXPECT_EQ(got, data);

    // Fewer bytes than asked, then the peer goes: the loop ends with what came.
    EXPECT_EQ(TrimiteTot(client, "0123456789", 10), 10);
    client.disconnectFromHost();
    char buf[20];
    // Twenty bytes are asked for and ten were sent before the close, so the count returned, not
    // the size asked for, says how much of buf is filled.
    EXPECT_EQ(PrimesteTot(*peer, buf, 20, 2000), 10);
}

TEST(IncarcaFundal, FallsBackToFundalJpgAndReportsWhenBothFail)
{
    testsupport::TempWorkDir dir;
    QLabel label;
    // Neither the named file nor fundal.jpg exists yet, which is why this call must come before
    // the picture is saved.
    EXPECT_THROW(IncarcaFundal(&label, dir.file("lipsa.bmp"), false), Exception);
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(dir.file("fundal.jpg"), "JPG"));
    IncarcaFundal(&label, dir.file("lipsa.bmp"), true);
    // The pixmap keeps the 4 by 3 size of fundal.jpg; the stretching is left to the label.
    EXPECT_EQ(label.pixmap().size(), QSize(4, 3));
    EXPECT_TRUE(label.hasScaledContents());
}
