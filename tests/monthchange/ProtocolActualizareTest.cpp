// The live update's conversations with a fake update server on 127.0.0.1:
// the blocks, the identity record and the MD5 line byte for byte, each way
// a server can fail (silent, huge or negative lengths, dropped halfway, a
// wrong digest), and the detached signature a download must carry.
#include "ServerFals.h"

#include "monthchange/ProtocolActualizare.h"
#include "platform/sys/Semnatura.h"
#include "tests/support/Asteapta.h"
#include "tests/support/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::LegaturaFalsa;
using testsupport::ServerFals;
using namespace monthchange;

namespace {

// The client as the tests present it: a code longer than the record's 13
// characters, version 5.37.
Identitate Cine()
{
    // The code is 15 characters, two more than its field holds, so each test that compares the
    // identity also checks that the client cuts it.
    Identitate c;
    c.codClient = QStringLiteral("CLIENT-ABCDEFGH");
    c.versiuneMinora = 37;
    c.codProdus = QStringLiteral("14");
    c.versiuneMajora = 5;
    return c;
}

// The identity record written out by hand: the code cut to 13 characters
// and its zero at 13, "37" at 14, "14" at 47, "5" at 50, the rest zero.
QByteArray IdentitateAsteptata()
{
    // The record is 67 bytes, and the tests skip exactly that many to reach the first request.
    // Each replace swaps in as many bytes as it takes out, so later offsets hold; a text of
    // another length would shift everything after it.
    QByteArray r(67, '\0');
    r.replace(0, 13, "CLIENT-ABCDEF");
    r.replace(14, 2, "37");
    r.replace(47, 2, "14");
    r.replace(50, 1, "5");
    return r;
}

ServerActualizari La(const ServerFals& s) { return testsupport::Adresa(s); }

}  // namespace

TEST(ProtocolActualizare, TheCheckAsksTheStableChannelAndTakesTheDescriptionByteForByte)
{
    // The description in the system's code page: "ă" is 0xE3 in Windows-1250.
    const QByteArray descriere = "<b>Versiunea 5.38</b> cu declara\xE3ia noua";
    // The conversation captures the description by reference, which works because descriere is
    // declared before the server and so outlives it.
    ServerFals server({[&](LegaturaFalsa& l) {
        l.Deschide("cine esti? zise serverul");
        l.Citeste(260);
        // The block carries the length, and the text follows it raw, outside the 260 bytes.
        l.Scrie(LegaturaFalsa::Bloc("descriere", qint32(descriere.size())) + descriere);
    }});
    const RezultatVerificare r = VerificaActualizare(La(server), Cine(), 1);
    EXPECT_TRUE(r.disponibila);
    EXPECT_FALSE(r.eroareTransmisie);
    // One byte on the wire becomes one character here: 0xE3 must arrive as U+0103, which a Latin-1
    // or UTF-8 reading would not give.
    EXPECT_EQ(r.descriere, QStringLiteral("<b>Versiunea 5.38</b> cu declara\u0103ia noua"));
    // The client's call can return before the server has taken in its last block, so what was
    // received is compared only once the conversation has ended.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
    // Identity, the request and "termina-ma": every client block 260 bytes.
    EXPECT_EQ(server.Primit(0), IdentitateAsteptata() + LegaturaFalsa::Bloc("vreau modificarile la programe:stabil") + LegaturaFalsa::Bloc("termina-ma"));
}

TEST(ProtocolActualizare, AnyChannelButOneAsksTheTestChannelAndAnEmptyDescriptionIsStillAnUpdate)
{
    ServerFals server({[&](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        // The length is zero and nothing follows the block. The update is announced by the block
        // itself, not by there being text to show.
        l.Scrie(LegaturaFalsa::Bloc("descriere", 0));
    }});
    const RezultatVerificare r = VerificaActualizare(La(server), Cine(), 2);
    EXPECT_TRUE(r.disponibila);
    EXPECT_TRUE(r.descriere.isEmpty());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
    // Skips the 67-byte identity and takes only the request block; the last argument of the check,
    // 2 here and 1 above, decides between "test" and "stabil".
    EXPECT_EQ(server.Primit(0).mid(67, 260), LegaturaFalsa::Bloc("vreau modificarile la programe:test"));
}

TEST(ProtocolActualizare, ACheckThatFailsFindsNoUpdateAndSaysGoodbye)
{
    // Each row is one way for the server to fail. The outcome must be the same in all of them, no
    // update and an empty description; only the goodbye may differ.
    const struct {
        const char* caz;
        ServerFals::Conversatie conversatie;
        bool termina;  // the client's last block is "termina-ma"
    } cazuri[] = {
        {"another greeting", [](LegaturaFalsa& l) { l.Scrie(LegaturaFalsa::Bloc("buna ziua")); }, true},
        {"identity refused",
         [](LegaturaFalsa& l) {
             // The greeting is accepted and the refusal comes after the 67 identity bytes, so this
             // row fails one step later than the one before it.
             l.Scrie(LegaturaFalsa::Bloc("cine esti?"));
             l.Citeste(67);
             l.Scrie(LegaturaFalsa::Bloc("autentificare esuata"));
         },
         true},
        {"silent server", [](LegaturaFalsa& l) { l.Taci(); }, true},
        {"silent after the request",
         [](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             // The server has read the request and never answers, so the client has to give up
             // waiting by itself and still say goodbye.
             l.Taci();
         },
         true},
        {"length over 1 MiB",
         [](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             // 1048577, one byte past the limit, with no text sent after it.
             l.Scrie(LegaturaFalsa::Bloc("descriere", (1 << 20) + 1));
         },
         true},
        {"negative length",
         [](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             // The length is a signed 32-bit number, so a server can send one below zero; it must
             // be refused and not used as a size.
             l.Scrie(LegaturaFalsa::Bloc("descriere", -5));
         },
         true},
        {"dropped halfway",
         [](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             // Half of the 100 announced bytes arrive before the connection closes. The 50
             // received must not be shown as a description.
             l.Scrie(LegaturaFalsa::Bloc("descriere", 100) + QByteArray(50, 'x'));
             l.Inchide();
         },
         false},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.caz);
        // A new server for each row keeps the counts simple: one conversation to wait for, and its
        // bytes at index 0.
        ServerFals server({c.conversatie});
        const RezultatVerificare r = VerificaActualizare(La(server), Cine(), 1);
        EXPECT_FALSE(r.disponibila);
        EXPECT_TRUE(r.descriere.isEmpty());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
        // Only the ending is compared, because the rows stop at different points and some never
        // get as far as the request. After a drop there is no connection left to carry the
        // goodbye, so that row is not checked.
        if (c.termina) {
            EXPECT_TRUE(server.Primit(0).endsWith(LegaturaFalsa::Bloc("termina-ma")));
        }
    }
}

TEST(ProtocolActualizare, NoServerNamedOrNoneListeningMeansNoUpdateAndNoMessage)
{
    ServerActualizari fara;
    EXPECT_FALSE(VerificaActualizare(fara, Cine(), 1).disponibila);
    quint16 port = 0;
    {
        // This server exists only to obtain a port number. It is destroyed at the closing brace,
        // before the client tries that port.
        ServerFals inchis({});
        port = inchis.Port();
    }
    ServerActualizari nimeni;
    nimeni.gazda = QStringLiteral("127.0.0.1");
    nimeni.port = port;
    const RezultatVerificare r = VerificaActualizare(nimeni, Cine(), 1);
    EXPECT_FALSE(r.disponibila);
    // A server that cannot be reached is kept apart from a transmission that went wrong, so no
    // error is raised for it.
    EXPECT_FALSE(r.eroareTransmisie);
    EXPECT_EQ(DescarcaProgram(nimeni, Cine(), 1, QStringLiteral("/nu/se/scrie")), StareDescarcare::FaraConexiune);
}

namespace {

// A file of n bytes that differ from piece to piece.
QByteArray Continut(int n)
{
    // i * 7 alone repeats every 256 bytes, which would make all 1024-byte pieces identical. Adding
    // i / 1024 shifts each piece by one: byte 0 is 0, byte 1024 is 7169 & 0xFF = 1. Pieces swapped
    // or written twice therefore change the content.
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + i / 1024) & 0xFF);
    return b;
}

// The server's side of a download: the program, then "md5:" and its digest
// in `cifre` (upper-case hex unless the case says otherwise).
ServerFals::Conversatie Trimite(const QByteArray& program, const QByteArray& cifre)
{
    // Both arrays are captured by value, since the conversation runs after this function has
    // returned.
    return [program, cifre](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        l.Scrie(LegaturaFalsa::Bloc("vine programu", qint32(program.size())) + program);
        l.Scrie(LegaturaFalsa::Bloc("md5:" + cifre));
    };
}

// toHex gives lower-case digits, so toUpper is what makes this the form the client accepts; a test
// below sends the lower-case form and expects a refusal.
QByteArray Md5(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().toUpper(); }

}  // namespace

TEST(ProtocolActualizare, TheDownloadTakesWholePiecesAndTheRestAndAnswersTheDigest)
{
    testsupport::TempWorkDir dir;
    // 2048: two full pieces and an empty last one; 1500: one and 476; 10:
    // only the last piece; 0: nothing but the digest of nothing.
    for (int n : {2048, 1500, 10, 0}) {
        SCOPED_TRACE(n);
        const QByteArray program = Continut(n);
        ServerFals server({Trimite(program, Md5(program))});
        const QString fisier = dir.file(QStringLiteral("setup-%1.exe").arg(n));
        // These 19 bytes are longer than the 10 and 0 byte programs, so a download that did not
        // empty the old file first would leave a visible tail.
        testsupport::WriteFile(fisier, "an earlier download");
        QList<qint64> piese;
        ProgresDescarcare progres;
        bool conectat = false;
        progres.conectat = [&] { conectat = true; };
        // The first number is the running total received, not the size of the piece, and returning
        // true lets the download go on.
        progres.piesa = [&](qint64 primit, qint64 total) {
            EXPECT_EQ(total, n);
            piese << primit;
            return true;
        };
        EXPECT_EQ(DescarcaProgram(La(server), Cine(), 1, fisier, progres), StareDescarcare::Reusita);
        EXPECT_TRUE(conectat);
        QFile f(fisier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), program);
        // The expected totals: 2048 gives 1024 and 2048, 1500 gives 1024 and 1500, 10 gives just
        // 10, and 0 gives none, so an empty last piece must not be reported.
        QList<qint64> asteptate;
        for (qint64 p = 1024; p <= n; p += 1024)
            asteptate << p;
        if (n % 1024)
            asteptate << n;
        EXPECT_EQ(piese, asteptate);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
        // "md5 ok" goes out before the goodbye, and only a download whose digest matched may send
        // it.
        EXPECT_EQ(server.Primit(0), IdentitateAsteptata() + LegaturaFalsa::Bloc("vreau programul stabil") + LegaturaFalsa::Bloc("md5 ok") +
                                        LegaturaFalsa::Bloc("termina-ma"));
    }
}

TEST(ProtocolActualizare, ADownloadThatFailsSaysHowAndSchedulesNothing)
{
    testsupport::TempWorkDir dir;
    const QByteArray program = Continut(3000);
    // The rows separate the ways to fail: a complete program with a wrong digest, a length or
    // content that cannot be right, and a server that never offers the program at all.
    const struct {
        const char* caz;
        ServerFals::Conversatie conversatie;
        StareDescarcare stare;
    } cazuri[] = {
        {"lower-case digest", Trimite(program, Md5(program).toLower()), StareDescarcare::Md5Gresit},
        {"digest of another file", Trimite(program, Md5(program + "x")), StareDescarcare::Md5Gresit},
        {"dropped halfway",
         [&](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             // 1500 of the 3000 bytes is one full piece and 476 bytes of the next, so the drop
             // comes after some data has already been accepted.
             l.Scrie(LegaturaFalsa::Bloc("vine programu", 3000) + program.left(1500));
             l.Inchide();
         },
         StareDescarcare::DateIncorecte},
        {"length over 256 MiB",
         [](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             // 268435457, one byte past the limit, which still fits the signed 32-bit length.
             l.Scrie(LegaturaFalsa::Bloc("vine programu", (256 << 20) + 1));
         },
         StareDescarcare::DateIncorecte},
        {"negative length",
         [](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             l.Scrie(LegaturaFalsa::Bloc("vine programu", -1));
         },
         StareDescarcare::DateIncorecte},
        {"another answer",
         [](LegaturaFalsa& l) {
             l.Deschide();
             l.Citeste(260);
             l.Scrie(LegaturaFalsa::Bloc("nu am programe"));
         },
         StareDescarcare::Abandonata},
        {"silent server", [](LegaturaFalsa& l) { l.Taci(); }, StareDescarcare::Abandonata},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.caz);
        ServerFals server({c.conversatie});
        const QString fisier = dir.file(QStringLiteral("setup.exe"));
        EXPECT_EQ(DescarcaProgram(La(server), Cine(), 1, fisier), c.stare);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
        // The digest was never confirmed.
        EXPECT_FALSE(server.Primit(0).contains(LegaturaFalsa::Bloc("md5 ok")));
    }
}

TEST(ProtocolActualizare, ADownloadStoppedByItsCallerEndsAtTheNextPiece)
{
    testsupport::TempWorkDir dir;
    const QByteArray program = Continut(5000);
    ServerFals server({Trimite(program, Md5(program))});
    ProgresDescarcare progres;
    int piese = 0;
    // The first call returns true (1 < 2) and the second false (2 < 2). The 5000 bytes would make
    // five pieces, so the stop falls well before the end.
    progres.piesa = [&](qint64, qint64) { return ++piese < 2; };
    EXPECT_EQ(DescarcaProgram(La(server), Cine(), 2, dir.file(QStringLiteral("s.exe")), progres),
              StareDescarcare::Oprita);
    // Still 2: once the caller has refused, it is not called again.
    EXPECT_EQ(piese, 2);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
    EXPECT_EQ(server.Primit(0).mid(67, 260), LegaturaFalsa::Bloc("vreau programul test"));
}


TEST(ProtocolActualizare, ADownloadedProgramIsProvenOnlyByItsSignatureUnderTheConfiguredKey)
{
    testsupport::TempWorkDir dir;
    // Two separate keys: editor signs the program, and altcineva serves only to show that another
    // valid key does not prove it.
    const testsupport::CheieDeProba editor, altcineva;
    const QByteArray program = Continut(4000);
    const QByteArray semnatura = editor.Semneaza(program);
    ServerFals server({[&](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        l.Scrie(LegaturaFalsa::Bloc("vine semnatura", 64) + semnatura);
    }});
    const QString fisier = dir.file(QStringLiteral("14BrevantaSetup.exe"));
    // The program is written here directly; only its signature comes from the server in this test.
    testsupport::WriteFile(fisier, program);
    // The signature is saved under the name FisierSemnatura derives from the program's path, which
    // is where FisierSemnatValid finds it.
    ASSERT_TRUE(DescarcaSemnatura(La(server), Cine(), 1, FisierSemnatura(fisier)));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
    EXPECT_EQ(server.Primit(0), IdentitateAsteptata() + LegaturaFalsa::Bloc("vreau semnatura stabil") + LegaturaFalsa::Bloc("termina-ma"));

    const QString cheie = editor.publica;
    EXPECT_TRUE(FisierSemnatValid(fisier, cheie));
    EXPECT_FALSE(FisierSemnatValid(fisier, altcineva.publica));
    // A missing or malformed key refuses the file; it does not switch the check off.
    EXPECT_FALSE(FisierSemnatValid(fisier, QString()));
    EXPECT_FALSE(FisierSemnatValid(fisier, QStringLiteral("nu e base64!")));
    // One byte changed after the check: no longer proven.
    QByteArray schimbat = program;
    // Flipping the lowest bit keeps the size the same, so only a check over the content can notice
    // it.
    schimbat[100] = char(schimbat[100] ^ 1);
    testsupport::WriteFile(fisier, schimbat);
    EXPECT_FALSE(FisierSemnatValid(fisier, cheie));
    // The original program is put back after its signature is removed, so the missing signature is
    // the only reason left for the refusal.
    QFile::remove(FisierSemnatura(fisier));
    testsupport::WriteFile(fisier, program);
    EXPECT_FALSE(FisierSemnatValid(fisier, cheie));
}

TEST(ProtocolActualizare, AServerWithoutSignaturesGivesNone)
{
    testsupport::TempWorkDir dir;
    ServerFals server({[](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        l.Scrie(LegaturaFalsa::Bloc("nu stiu"));
    }});
    const QString sig = dir.file(QStringLiteral("a.sig"));
    EXPECT_FALSE(DescarcaSemnatura(La(server), Cine(), 1, sig));
    // A refused request must not leave a file behind at the signature's path.
    EXPECT_FALSE(QFileInfo::exists(sig));
}

TEST(ProtocolActualizare, TheDownloadFolderIsPrivateAndItsNamesUnpredictable)
{
    testsupport::TempWorkDir dir;
    // The test program's own data folder (its home's) is put back after.
    const QByteArray alProgramului = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString folder = FolderActualizari();
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and
    // would keep the changed folder for the tests that follow.
    qputenv("XDG_DATA_HOME", alProgramului);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(dir.path()));
    // The mask keeps only the group and other bits, and none of them may be set; the owner's own
    // rights are not compared.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    // Same folder and same product both times, so the difference must come from the part of the
    // name after the fixed prefix.
    const QString a = NumeFisierSetup(folder, QStringLiteral("14")), b = NumeFisierSetup(folder, QStringLiteral("14"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("14BrevantaSetup-")));
}
