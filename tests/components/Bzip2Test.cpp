// The bzip2 wrapper: round trips, the countdown window, damaged archives,
// the bzip2 command's archives both ways, decompression on threads, a missing
// or failing library.
#include "components/uBzip2.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Asteapta.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSlider>
#include <QStandardPaths>
#include <algorithm>
#include <future>
#include <gtest/gtest.h>

using testsupport::TempWorkDir;

namespace bzip2_test {

// Compressing goes through the window's countdown; the hook lets the start
// timer fire at once instead of after ten seconds.
QByteArray Compress(Tbzip2& bz, const QByteArray& data, QByteArray prefix = QByteArray())
{
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    in.seek(in.size());  // read from its beginning whatever its position
    QBuffer out(&prefix);
    out.open(QIODevice::ReadWrite);
    out.seek(out.size());
    ModalAsteptat hook([&](TForm&) { bz.tm->OnTimer(); });
    bz.Comprima(in, out);
    return out.data();
}

QByteArray Decompress(Tbzip2& bz, const QByteArray& archive)
{
    QBuffer in;
    in.setData(archive);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    bz.Decomprima(in, out);
    return out.data();
}

// Decompresses an archive that must be refused with that code and message,
// into an output that held "INAINTE"; returns what the output then holds.
QByteArray DecompressRefused(Tbzip2& bz, const QByteArray& archive, int code, const QString& message)
{
    QBuffer in;
    in.setData(archive);
    in.open(QIODevice::ReadOnly);
    QByteArray target("INAINTE");
    QBuffer out(&target);
    out.open(QIODevice::ReadWrite);
    out.seek(out.size());
    try {
        bz.Decomprima(in, out);
        ADD_FAILURE() << "no error";
    } catch (const EBzip2Error& e) {
        EXPECT_EQ(e.Code, code);
        EXPECT_EQ(e.Message, message);
    }
    return target;
}

QByteArray Text(int bytes)
{
    QByteArray t;
    for (int i = 0; t.size() < bytes; ++i)
        t += "Linia " + QByteArray::number(i) + ": INSERT INTO salarii0001.personal VALUES (" +
             QByteArray::number(i * 7919 % 100003) + ");\n";
    t.truncate(bytes);
    return t;
}

QByteArray Noise(int bytes)
{
    QByteArray n(bytes, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (char& c : n)
        c = char(gen.generate() & 0xff);
    return n;
}

// Runs the bzip2 command with stdin and returns its stdout.
QByteArray Bzip2Command(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable("bzip2"), args);
    EXPECT_TRUE(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(testsupport::WaitDeadlineMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    return p.readAllStandardOutput();
}

// Archives made from a good one that a reading refuses: damaged, cut
// short, empty, not bzip2 at all.
struct RefusedCase {
    const char* name;
    QByteArray archive;
    int code;
    QString message;
    bool soundPrefix;  // what came out before the error is the data's beginning
};

std::vector<RefusedCase> RefusedCases(const QByteArray& good)
{
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
    return {
        {"not bzip2", "nu este o arhiva", -5,
         "Eroare bzip2 la decomprimare: datele nu sunt in format bzip2 (cod -5)", true},
        // A damaged block is found out by its checksum, maybe after some of
        // its text went out.
        {"damaged", flipped, -4, "Eroare bzip2 la decomprimare: date deteriorate (cod -4)", false},
        {"cut short", good.left(good.size() / 2), -7,
         "Eroare bzip2 la decomprimare: arhiva se termina neasteptat (cod -7)", true},
        {"empty", QByteArray(), -7, "Eroare bzip2 la decomprimare: arhiva se termina neasteptat (cod -7)", true},
    };
}

struct LoaderScope {
    explicit LoaderScope(std::function<std::optional<TBzip2Api>()> loader) : previous(Tbzip2::LibraryLoader)
    {
        Tbzip2::LibraryLoader = std::move(loader);
    }
    ~LoaderScope() { Tbzip2::LibraryLoader = previous; }
    std::function<std::optional<TBzip2Api>()> previous;
};

TEST(Bzip2, PropertiesTakeOnlyValuesInTheirRange)
{
    Tbzip2 bz;
    EXPECT_EQ(bz.BlockSize(), 1);
    EXPECT_EQ(bz.BufferSize(), 32);
    EXPECT_EQ(bz.Culoare(), QColor(0, 0, 0));
    EXPECT_TRUE(bz.LibraryLoaded());
    for (int v : {0, 10, -1})
        bz.SetBlockSize(v);
    EXPECT_EQ(bz.BlockSize(), 1);
    bz.SetBlockSize(9);
    EXPECT_EQ(bz.BlockSize(), 9);
    for (int v : {0, 4097})
        bz.SetBufferSize(v);
    EXPECT_EQ(bz.BufferSize(), 32);
    bz.SetBufferSize(4096);
    EXPECT_EQ(bz.BufferSize(), 4096);
}

TEST(Bzip2, CodEroareBzipPassesKnownCodesAndMapsTheRestTo5)
{
    const std::pair<int, int> cases[] = {{0, 0}, {4, 4}, {-1, -1}, {-8, -8}, {7, 5}, {-9, 5}, {5, 5}};
    for (auto [code, expected] : cases)
        EXPECT_EQ(Tbzip2::CodEroareBzip(code), expected) << code;
}

TEST(Bzip2, RoundTrips)
{
    struct Case {
        const char* name;
        QByteArray data;
        int block;
        int buffer;
    } cases[] = {
        {"empty", QByteArray(), 1, 32},
        {"one byte", QByteArray("x"), 1, 1},
        {"large text, default buffer", Text(3'000'000), 1, 32},
        // The last block compresses to many output buffers.
        {"noise, block 9, buffer 1k", Noise(1'200'000), 9, 1},
        {"text, block 9, buffer 1k", Text(2'000'000), 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tbzip2 bz;
        bz.SetBlockSize(c.block);
        bz.SetBufferSize(c.buffer);
        const QByteArray archive = Compress(bz, c.data);
        ASSERT_TRUE(archive.startsWith("BZh" + QByteArray::number(c.block)));
        EXPECT_FALSE(bz.forma->Showing());
        EXPECT_EQ(Decompress(bz, archive), c.data);
        if (c.data.size() > 100000 && c.data[0] == 'L') {
            EXPECT_LT(archive.size(), c.data.size() / 4);
        }
    }
}

TEST(Bzip2, CompressionWritesAtTheOutputsPosition)
{
    Tbzip2 bz;
    const QByteArray out = Compress(bz, "abc", "HEAD");
    ASSERT_TRUE(out.startsWith("HEADBZh1"));
    EXPECT_EQ(Decompress(bz, out.mid(4)), QByteArray("abc"));
}

TEST(Bzip2, TheCountdownWaitsTenSecondsAndASliderStartsItAgain)
{
    Tbzip2 bz;
    bz.SetCuloare(QColor(10, 20, 30));
    const QByteArray data = Text(50000);
    QBuffer in, out;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::ReadWrite);
    bool hooked = false;
    ModalAsteptat hook([&](TForm& f) {
        hooked = true;
        EXPECT_EQ(&f, bz.forma);
        EXPECT_EQ(f.height(), 120);
        EXPECT_EQ(f.width(), 500);
        EXPECT_EQ(bz.lb->text(), QStringLiteral("10 sec pana incep ......"));
        EXPECT_TRUE(bz.tm->Enabled());
        EXPECT_EQ(bz.tm->Interval(), 10000);
        EXPECT_TRUE(bz.tmL->Enabled());
        EXPECT_EQ(bz.tmL->Interval(), 1000);
        EXPECT_FALSE(bz.trBuffer->isHidden());
        EXPECT_EQ(bz.trBuffer->value(), 32);
        EXPECT_EQ(bz.trBlock->value(), 1);
        EXPECT_EQ(bz.lbtrBuffer->text(), QStringLiteral("Buffer de memorie: 32k"));
        EXPECT_EQ(bz.lbtrBlock->text(), QStringLiteral("Nivel compresie: 1"));

        bz.tmL->OnTimer();
        EXPECT_EQ(bz.lb->text(), QStringLiteral("10 sec pana incep ......"));  // 10 at the first tick too
        bz.tmL->OnTimer();
        EXPECT_EQ(bz.lb->text(), QStringLiteral("9 sec pana incep ......"));
        EXPECT_EQ(bz.Countdown(), 8);

        bz.trBuffer->setValue(64);  // the user moves a slider: ten seconds again
        EXPECT_EQ(bz.BufferSize(), 64);
        EXPECT_EQ(bz.lbtrBuffer->text(), QStringLiteral("Buffer de memorie: 64k"));
        EXPECT_EQ(bz.Countdown(), 10);
        EXPECT_EQ(bz.lb->text(), QStringLiteral("10 sec pana incep ......"));
        EXPECT_TRUE(bz.tm->Enabled());
        EXPECT_EQ(bz.tm->Interval(), 10000);
        EXPECT_TRUE(bz.tmL->Enabled());
        bz.trBlock->setValue(9);
        EXPECT_EQ(bz.BlockSize(), 9);
        EXPECT_EQ(bz.lbtrBlock->text(), QStringLiteral("Nivel compresie: 9"));

        bz.tm->OnTimer();  // the ten seconds are up
        EXPECT_EQ(bz.lb->text(), QStringLiteral("Asteptati se comprima ......"));
        EXPECT_TRUE(bz.trBuffer->isHidden());
        EXPECT_TRUE(bz.lbtrBlock->isHidden());
        EXPECT_EQ(f.height(), 60);
        EXPECT_FALSE(bz.tm->Enabled());
        EXPECT_FALSE(bz.tmL->Enabled());
        EXPECT_EQ(bz.pb->maximum(), data.size());
    });
    bz.Comprima(in, out);
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(out.data().startsWith("BZh9"));
    EXPECT_EQ(Decompress(bz, out.data()), data);
    EXPECT_EQ(bz.lb->text(), QStringLiteral("Asteptati se decomprima ......"));
    EXPECT_TRUE(bz.forma->isVisible());  // stays shown after decompressing
}

TEST(Bzip2, DamagedArchivesAreRefusedKeepingWhatCameBefore)
{
    Tbzip2 bz;
    const QByteArray data = Text(400'000);
    const QByteArray good = Compress(bz, data);
    for (const RefusedCase& c : RefusedCases(good)) {
        SCOPED_TRACE(c.name);
        const QByteArray target = DecompressRefused(bz, c.archive, c.code, c.message);
        EXPECT_TRUE(target.startsWith("INAINTE"));
        if (c.soundPrefix) {
            EXPECT_TRUE(data.startsWith(target.mid(7)));
        }
    }
    // The component goes on serving after an error.
    EXPECT_EQ(Decompress(bz, good), data);
}

TEST(Bzip2, ConcatenatedStreamsAreReadOneAfterAnother)
{
    // As parallel compressors (pbzip2, lbzip2) write: whole streams back to
    // back, here made by compressing the parts separately.
    Tbzip2 bz;
    const QByteArray parts[] = {Text(300'000), Noise(70'000), QByteArray(), QByteArray("sfarsit")};
    QByteArray archive, data;
    for (const QByteArray& part : parts) {
        archive += Compress(bz, part);
        data += part;
    }
    // Stream ends falling inside a read buffer and on its edges alike.
    for (int kb : {1, 4, 32, 1024}) {
        SCOPED_TRACE(kb);
        bz.SetBufferSize(kb);
        EXPECT_EQ(Decompress(bz, archive), data);
    }

    // After the last stream comes another stream or nothing.
    const QString garbage = QStringLiteral("Eroare bzip2 la decomprimare: date straine dupa sfarsitul arhivei, "
                                           "de la octetul %1 (cod -5)")
                                .arg(archive.size() + 1);
    struct Case {
        const char* name;
        QByteArray after;
        int code;
        QString message;
    } cases[] = {
        {"a line end", "\n", -5, garbage},
        {"text", "nu este bzip2", -5, garbage},
        {"zeros", QByteArray(600, '\0'), -5, garbage},
        {"a header of no level", "BZh0", -5, garbage},
        {"a stream cut after its header", "BZh9", -7,
         QStringLiteral("Eroare bzip2 la decomprimare: arhiva se termina neasteptat (cod -7)")},
        {"a stream damaged after its header", "BZh9 nu este bzip2", -4,
         QStringLiteral("Eroare bzip2 la decomprimare: date deteriorate (cod -4)")},
    };
    bz.SetBufferSize(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every whole stream before went out.
        EXPECT_EQ(DecompressRefused(bz, archive + c.after, c.code, c.message), "INAINTE" + data);
    }
}

// An archive of very many tiny streams costs little more than its bytes:
// 20,000 streams once took over a minute, each paying for a window update
// and a fresh decompressor; the bound only catches such a cost.
TEST(Bzip2, ManyTinyStreamsAreReadWithinABound)
{
    // Ten different streams, in turn: the order of what comes out shows.
    QByteArray streams[10];
    for (int i = 0; i < 10; ++i) {
        const QByteArray part = QByteArray::number(i) + ';';
        char out[256];
        unsigned size = sizeof out;
        ASSERT_EQ(BZ2_bzBuffToBuffCompress(out, &size, const_cast<char*>(part.constData()), unsigned(part.size()), 1,
                                           0, 0),
                  BZ_OK);
        streams[i] = QByteArray(out, int(size));
    }
    QByteArray archive, data;
    for (int i = 0; i < 20000; ++i) {
        archive += streams[i % 10];
        data += QByteArray::number(i % 10) + ';';
    }
    Tbzip2 bz;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Decompress(bz, archive), data);
    const qint64 ms = timer.elapsed();
    RecordProperty("ms", int(ms));
    EXPECT_LT(ms, 20000);
}

TEST(Bzip2, ArchivesAreThoseOfTheBzip2Command)

{
    // scripts/install-deps.sh installs it.
    ASSERT_FALSE(QStandardPaths::findExecutable("bzip2").isEmpty()) << "the bzip2 command is missing";
    TempWorkDir dir;
    const QByteArray data = Text(700'000);
    Tbzip2 bz;
    bz.SetBufferSize(4);
    // Ours to the command, through a file as the backup writes it.
    {
        QFile in(dir.file("dump.sql")), out(dir.file("dump.bz2"));
        testsupport::WriteFile(in.fileName(), data);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ModalAsteptat hook([&](TForm&) { bz.tm->OnTimer(); });
        bz.Comprima(in, out);
    }
    EXPECT_EQ(Bzip2Command({"-dc"}, testsupport::ReadFile(dir.file("dump.bz2"))), data);
    // The command's to ours.
    for (const char* level : {"-1", "-9"})
        EXPECT_EQ(Decompress(bz, Bzip2Command({"-c", level}, data)), data) << level;
}

// Pieces compressed on several threads at once and written one after
// another: the bzip2 command tests and reads the whole (every stream), and
// so does the wrapper; the countdown before them leaves the block size the
// user chose.
TEST(Bzip2, PiecesCompressedOnThreadsMakeOneArchive)
{
    Tbzip2 bz;
    bool hooked = false;
    ModalAsteptat hook([&](TForm& f) {
        hooked = true;
        EXPECT_EQ(&f, bz.forma);
        EXPECT_EQ(bz.lb->text(), QStringLiteral("10 sec pana incep ......"));
        bz.trBlock->setValue(3);
        bz.tm->OnTimer();
    });
    bz.Numara();
    EXPECT_TRUE(hooked);
    EXPECT_FALSE(bz.forma->Showing());
    EXPECT_EQ(bz.BlockSize(), 3);

    // Pieces of unequal length (the last short, one empty), noise among them.
    const QList<QByteArray> pieces = {Text(900'000), Noise(70'000), QByteArray(), Text(1'300'000).mid(11),
                                      QByteArray("x")};
    std::vector<std::future<QByteArray>> work;
    for (const QByteArray& piece : pieces)
        work.push_back(std::async(std::launch::async, [&bz, &piece] { return bz.ComprimaBloc(piece.constData(), piece.size()); }));
    QByteArray archive, data;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray stream = work[size_t(i)].get();
        EXPECT_TRUE(stream.startsWith("BZh3")) << i;
        archive += stream;
        data += pieces[i];
    }
    EXPECT_EQ(Bzip2Command({"-t"}, archive), QByteArray());
    EXPECT_EQ(Bzip2Command({"-dc"}, archive), data);
    EXPECT_EQ(Decompress(bz, archive), data);
    // Cut inside its last stream, the archive is refused.
    DecompressRefused(bz, archive.left(archive.size() - 10), -7,
                      "Eroare bzip2 la decomprimare: arhiva se termina neasteptat (cod -7)");
    // Without the countdown, no window.
    Tbzip2 quiet;
    quiet.Numaratoare = false;
    quiet.Numara();
    EXPECT_FALSE(quiet.forma->Showing());
}

TEST(Bzip2, AMissingLibraryIsSaidAndNothingIsCalled)
{
    LoaderScope missing([] { return std::optional<TBzip2Api>(); });
    MessageScript messages;
    Tbzip2 bz;
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].text, QStringLiteral("Lipseste biblioteca bzip2 (libbz2) !!!"));
    EXPECT_EQ(messages.Log()[0].buttons, int(mbOK));
    EXPECT_FALSE(bz.LibraryLoaded());

    QBuffer in, out;
    in.setData("abc");
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::ReadWrite);
    bool shown = false;
    ModalHookScope hook([&](TForm&) { shown = true; });
    for (bool compress : {true, false}) {
        try {
            compress ? bz.Comprima(in, out) : bz.Decomprima(in, out);
            ADD_FAILURE() << "no error";
        } catch (const EBzip2Error& e) {
            EXPECT_EQ(e.Message, QStringLiteral("Lipseste biblioteca bzip2 (libbz2) !!!"));
        }
    }
    EXPECT_FALSE(shown);
    EXPECT_TRUE(out.data().isEmpty());
}

int g_compressEnds = 0;
int FailingCompress(bz_stream*, int) { return BZ_PARAM_ERROR; }
// Says it runs but neither takes input nor gives output.
int StuckCompress(bz_stream*, int) { return BZ_RUN_OK; }
int CountingCompressEnd(bz_stream* s)
{
    ++g_compressEnds;
    return BZ2_bzCompressEnd(s);
}

TEST(Bzip2, ACompressionErrorEndsTheLoopWithAMessage)
{
    struct Case {
        const char* name;
        int (*compress)(bz_stream*, int);
        QString message;
    } cases[] = {
        {"error code", FailingCompress, "Eroare bzip2 la comprimare: parametru gresit (cod -2)"},
        {"no progress", StuckCompress, "Eroare bzip2 la comprimare: rezultat neasteptat (cod 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoaderScope failing([&] {
            auto api = Tbzip2::LinkedLibrary();
            api->bzCompress = c.compress;
            api->bzCompressEnd = CountingCompressEnd;
            return api;
        });
        g_compressEnds = 0;
        Tbzip2 bz;
        try {
            Compress(bz, Text(10000));
            ADD_FAILURE() << "no error";
        } catch (const EBzip2Error& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        EXPECT_EQ(g_compressEnds, 1);
        EXPECT_FALSE(bz.forma->Showing());
        EXPECT_FALSE(bz.tm->Enabled());
    }
}

// The text of an archive decompressed on threads, with the progress it
// reports; the refusal's code and message when there is one.
struct InParalel {
    QByteArray text;
    std::vector<qint64> citit;
    int code = 1;
    QString message;
};

InParalel DecompressInParallel(const Tbzip2& bz, const QByteArray& archive)
{
    InParalel r;
    try {
        bz.DecomprimaInParalel(archive, [&](const char* p, qsizetype n, qint64 citit) {
            r.text.append(p, n);
            r.citit.push_back(citit);
        });
    } catch (const EBzip2Error& e) {
        r.code = e.Code;
        r.message = e.Message;
    }
    return r;
}

// Decompressed a stream to a thread, the text comes out whole and in order,
// with the progress of the archive read; damaged, cut or foreign archives
// are refused as one reading from start to end refuses them.
TEST(Bzip2, StreamsDecompressedOnThreadsComeOutInOrder)
{
    Tbzip2 bz;
    // Pieces of a few megabytes (as the backup writes) and tiny ones; where
    // each stream begins.
    QByteArray archive, data;
    std::vector<qsizetype> starts;
    for (int i = 0; i < 12; ++i) {
        const QByteArray part = i % 3 == 2 ? QByteArray::number(i) + ';' : Text(1'000'000 + i * 97'001);
        starts.push_back(archive.size());
        archive += bz.ComprimaBloc(part.constData(), part.size());
        data += part;
    }
    EXPECT_EQ(Tbzip2::InceputuriFluxuri(archive), starts);
    std::vector<qint64> ends;
    InParalel r;
    bz.DecomprimaInParalel(
        archive,
        [&](const char* p, qsizetype n, qint64 citit) {
            r.text.append(p, n);
            r.citit.push_back(citit);
        },
        [&](qint64 octet) { ends.push_back(octet); });
    EXPECT_TRUE(r.text == data);
    // Each stream's end told where it is, in order.
    std::vector<qint64> endsExpected;
    for (size_t i = 1; i <= starts.size(); ++i)
        endsExpected.push_back(i < starts.size() ? starts[i] : archive.size());
    EXPECT_EQ(ends, endsExpected);
    EXPECT_TRUE(std::is_sorted(r.citit.begin(), r.citit.end()));
    EXPECT_EQ(r.citit.back(), archive.size());

    // Twenty thousand tiny streams, handed to the threads together: their order.
    QByteArray mici, textMici;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray part = QByteArray::number(i % 10) + ';';
        mici += bz.ComprimaBloc(part.constData(), part.size());
        textMici += part;
    }
    EXPECT_TRUE(DecompressInParallel(bz, mici).text == textMici);

    // Damage inside a stream names the stream: where it begins.
    auto inStream = [&](qsizetype at) { return *(std::upper_bound(starts.begin(), starts.end(), at) - 1) + 1; };
    std::vector<RefusedCase> cases = RefusedCases(archive);
    cases[1].message = QStringLiteral("Eroare bzip2 la decomprimare: date deteriorate in fluxul bzip2 care incepe la "
                                      "octetul %1 al arhivei (cod -4)")
                           .arg(inStream(archive.size() / 2));
    cases[2].message = QStringLiteral("Eroare bzip2 la decomprimare: arhiva se termina neasteptat in fluxul bzip2 care "
                                      "incepe la octetul %1 al arhivei (cod -7)")
                           .arg(inStream(archive.size() / 2));
    cases.push_back(
        {"text after the end", archive + "nu este bzip2", -5,
         QStringLiteral("Eroare bzip2 la decomprimare: date straine dupa sfarsitul arhivei, de la octetul %1 (cod -5)")
             .arg(archive.size() + 1),
         true});
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        r = DecompressInParallel(bz, c.archive);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.message, c.message);
        if (c.soundPrefix) {
            EXPECT_TRUE(data.startsWith(r.text));
        }
    }

    // The reader stops it: the threads stop too and its error comes back.
    int bucati = 0;
    EXPECT_THROW(bz.DecomprimaInParalel(archive,
                                        [&](const char*, qsizetype, qint64) {
                                            if (++bucati == 2)
                                                throw std::runtime_error("oprit");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(bucati, 2);

    LoaderScope missing([] { return std::optional<TBzip2Api>(); });
    MessageScript messages;
    Tbzip2 fara;
    r = DecompressInParallel(fara, archive);
    EXPECT_EQ(r.message, QStringLiteral("Lipseste biblioteca bzip2 (libbz2) !!!"));
    EXPECT_TRUE(r.text.isEmpty());
}

}  // namespace bzip2_test
