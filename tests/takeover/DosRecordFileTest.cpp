// The DOS record files: finding a file whatever its case, reading records
// in sequence and by key, and the decoders of every field kind on bytes
// written by hand.
#include "takeover/DosRecordFile.h"
#include "tests/support/FisierDos.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace takeover;
using fisierdos::Inregistrare;

namespace {

QByteArray Hex(const char* h) { return QByteArray::fromHex(h); }

}  // namespace

TEST(DosDecoders, NumbersAreLittleEndianAndSignedWhereTheKindSaysSo)
{
    struct Caz {
        const char* octeti;
        int offset;
        int64_t int16, int32, octet, octetSemn;
    };
    // 34 12 -> 0x1234 = 4660; FF FF -> -1 as int16, 65535 never; C8 = 200
    // unsigned, 200 - 256 = -56 signed.
    const Caz cazuri[] = {
        {"3412000000", 0, 0x1234, 0x1234, 0x34, 0x34},
        {"ffffffffff", 0, -1, -1, 255, -1},
        {"00c8000000", 1, 200, 200, 200, -56},
        {"00ff7f0000", 1, 0x7fff, 0x7fff, 255, -1},
        {"0000000080", 1, 0, int64_t(INT32_MIN) + 0, 0, 0},
    };
    for (const Caz& c : cazuri) {
        const QByteArray r = Hex(c.octeti);
        EXPECT_EQ(Int16(r, c.offset), c.int16) << c.octeti;
        EXPECT_EQ(Int32(r, c.offset), c.int32) << c.octeti;
        EXPECT_EQ(Octet(r, c.offset), c.octet) << c.octeti;
        EXPECT_EQ(OctetSemn(r, c.offset), c.octetSemn) << c.octeti;
        EXPECT_EQ(Indicator(r, c.offset), c.octet != 0) << c.octeti;
    }
    // Past the end of the buffer the bytes read as zeros.
    EXPECT_EQ(Int32(Hex("ff"), 0), 0xff);
    EXPECT_EQ(Int16(Hex("ff"), 4), 0);
}

TEST(DosDecoders, FloatsAreTruncatedTowardZeroAndCodesPrintWhole)
{
    // 7.99 hours a day give 7; 1234.99 gives 1234, -7.8 gives -7, -2.9 gives -2.
    const QByteArray r = Inregistrare(20).F32(0, 7.99f).F64(4, 1234.99).F64(12, -7.8).Octeti();
    EXPECT_FLOAT_EQ(Float32(r, 0), 7.99f);
    EXPECT_EQ(Trunchiat(Float32(r, 0)), 7);
    EXPECT_EQ(Trunchiat(Float64(r, 4)), 1234);
    EXPECT_EQ(Trunchiat(Float64(r, 12)), -7);
    EXPECT_EQ(Trunchiat(-2.9), -2);
    // The bytes of 1.5 as a double, written out: 3FF8000000000000 little-endian.
    EXPECT_EQ(Float64(Hex("000000000000f83f"), 0), 1.5);
    // A 13-digit personal code: its digits, no point, no exponent.
    struct Caz {
        double v;
        const char* text;
    };
    const Caz cazuri[] = {{1790202123457.0, "1790202123457"}, {0, "0"}, {0.5, "0.5"}, {-12, "-12"}, {2.25, "2.25"}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(NumarGeneral(c.v), QString::fromLatin1(c.text)) << c.text;
}

TEST(DosDecoders, TextsEndAtTheirFirstNulOrTheirSpanAndAreCp852)
{
    const QByteArray r = Inregistrare(16).T(0, 4, "ABCD").T(4, 4, "EF").T(8, 8, fisierdos::Cp852("ŞTEFĂN")).Octeti();
    EXPECT_EQ(Text(r, 0, 4), QStringLiteral("ABCD"));  // the whole span, nothing of the next field
    EXPECT_EQ(Text(r, 4, 4), QStringLiteral("EF"));
    EXPECT_EQ(Text(Inregistrare(4).Octeti(), 0, 4), QString());  // begins with NUL: empty
    // CP852: B8 is Ş, C6 is Ă (the code page's table).
    EXPECT_EQ(OctetiText(r, 8, 8), Hex("b8544546c64e"));
    EXPECT_EQ(Text(r, 8, 8), QStringLiteral("ŞTEFĂN"));
    EXPECT_EQ(DinCp852(Hex("c783d78cadeedd27")), QStringLiteral("ăâÎîşţŢ'"));
}

TEST(DosDecoders, DateTextsAreCutByPosition)
{
    struct Caz {
        const char* text;
        DataDos::Stare stare;
        QDate data;
    };
    const Caz cazuri[] = {
        {"05.11.1998", DataDos::Valida, QDate(1998, 11, 5)},
        {"05/11/1998", DataDos::Valida, QDate(1998, 11, 5)},  // any separator
        {"31.02.2005", DataDos::Imposibila, {}},
        {"00.06.2005", DataDos::Imposibila, {}},
        {"ab.06.2005", DataDos::Imposibila, {}},
        {"15.06.0000", DataDos::Imposibila, {}},
    };
    for (const Caz& c : cazuri) {
        const DataDos d = DataDinText(QString::fromLatin1(c.text));
        EXPECT_EQ(d.stare, c.stare) << c.text;
        EXPECT_EQ(d.data, c.data) << c.text;
    }
}

TEST(DosRecordFiles, FoundWhateverTheCaseOfTheirNameAndReadInSequenceOrByKey)
{
    QTemporaryDir dosar;
    // Three records of 8 bytes: keys 7, 9, 7 at offset 4.
    fisierdos::Scrie(dosar.path(), "PERSONAL.SAT",
                     {Inregistrare(8).I16(0, 1).I32(4, 7), Inregistrare(8).I16(0, 2).I32(4, 9),
                      Inregistrare(8).I16(0, 3).I32(4, 7)});
    DosRecordFile f;
    ASSERT_TRUE(f.Deschide(dosar.path(), "personal.sat"));
    EXPECT_TRUE(f.Cale().endsWith("PERSONAL.SAT"));
    EXPECT_EQ(f.Lungime(), 24);
    EXPECT_EQ(f.Inregistrari(8), 3);
    // Sequential scan: every record in file order.
    QList<int> coduri;
    while (!f.LaSfarsit())
        coduri << Int16(f.Citeste(8), 0);
    EXPECT_EQ(coduri, (QList<int>{1, 2, 3}));
    // Keyed rescan: the first record of the key; none for a key no record has.
    EXPECT_EQ(f.Cauta(8, 4, 7), 0);
    EXPECT_EQ(f.Cauta(8, 4, 9), 1);
    EXPECT_EQ(f.Cauta(8, 4, 8), std::nullopt);
    // Fixed offsets: seek and read.
    f.Pozitioneaza(12);
    EXPECT_EQ(Int32(f.Citeste(4), 0), 9);
    // A name the folder does not hold cannot be opened; a folder path with a
    // separator at its end still finds the file.
    DosRecordFile lipsa;
    EXPECT_FALSE(lipsa.Deschide(dosar.path(), "ff1.sat"));
    EXPECT_TRUE(lipsa.Cale().endsWith("/ff1.sat"));
    EXPECT_TRUE(f.Deschide(dosar.path() + "/", "Personal.Sat"));
}
