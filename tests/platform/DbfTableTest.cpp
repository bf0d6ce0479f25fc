/*
 * Exercises TDbfTable from creation to copying, judging the results both through the class and by
 * the raw bytes on disk. The fixture prepares a temporary folder with an empty, closed
 * persoane.dbf, so a test opens t before it touches records. Records are written by Append or
 * Edit, then field setters, then Post; texts pass through the table's code page and numbers
 * through the field's width and decimals. Expected errors are compared by their message text.
 * shapelib serves as a second, independent reader and writer of the format.
 */
#include "platform/core/Exceptions.h"
#include "platform/files/DbfTable.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <shapefil.h>

#include <functional>

using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// The message of the error an action raises; empty when it raises none.
QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message;
    }
    // An action that should have failed but did not gives an empty text, which then fails the
    // comparison with the expected message.
    return {};
}

// Plain char may be signed, so each byte passes through uchar first; without that 0xC8 could read
// as -56. The wider readers take the low byte first, as dBase stores it: the bytes C1 00 give 193.
int U8(const QByteArray& b, int i) { return uchar(b[i]); }
int U16(const QByteArray& b, int i) { return uchar(b[i]) | uchar(b[i + 1]) << 8; }
int U32(const QByteArray& b, int i) { return U16(b, i) | U16(b, i + 2) << 16; }

// The bytes of one field of one record, as the file holds them.
QByteArray RawField(const QByteArray& file, int record, int offset, int width)
{
    // The header holds its own length at byte 8 and the record length at byte 10. Offset 0 within
    // a record is the deletion flag, so the first field starts at 1. In persoane.dbf, offset 26 of
    // record 1 is byte 193 + 43 + 26 = 262.
    return file.mid(U16(file, 8) + record * U16(file, 10) + offset, width);
}

// Each entry gives name, type, width and decimals. With the flag byte in front, the fields start
// at offsets 1, 21, 26, 34 and 42 and a record takes 43 bytes. The RawField calls below rely on
// these numbers, so a changed width or order means new offsets there.
const std::vector<TDbfFieldDef> kPersoane = {
    {"nume", 'C', 20, 0}, {"marca", 'N', 5, 0}, {"suma", 'N', 8, 2}, {"data", 'D', 8, 0}, {"activ", 'L', 1, 0}};

class DbfTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist first, because CreateTable puts its file inside it.
        QDir().mkpath(dir.file("Data"));
        t.DatabaseName = QStringLiteral(".\\Data");  // a Windows folder name, as the old tables had
        t.TableName = QStringLiteral("persoane.dbf");
        // The table stays closed after this, with a header and no records; tests call Open
        // themselves.
        t.CreateTable(kPersoane);
    }

    // Appends and posts one record; the table must already be open. NUME and Suma differ in case
    // from kPersoane, so the calls also rely on a field lookup that ignores case. An invalid QDate
    // is stored as a blank date.
    void Add(const QString& nume, int marca, double suma, const QDate& data, bool activ)
    {
        t.Append();
        t.FieldByName("NUME").SetAsString(nume);
        t.FieldByName("marca").SetAsInteger(marca);
        t.FieldByName("Suma").SetAsFloat(suma);
        t.FieldByName("data").SetAsDate(data);
        t.FieldByName("activ").SetAsBoolean(activ);
        t.Post();
    }

    // Declared before t, so t is destroyed first, while the folder it works in still exists.
    TempWorkDir dir;
    TDbfTable t{nullptr, QStringLiteral("tPersoane")};
};

// The bytes are checked before the table is opened again. Reading back through the class alone
// would not show a mistake that its writer and reader share.
TEST_F(DbfTable, WritesADBaseIIIFileInWindows1250AndReadsItBack)
{
    t.Open();
    Add(QStringLiteral("Ștefan Țăran îâ"), 12, 1234.5, QDate(2012, 3, 31), true);
    Add(QStringLiteral("Pop"), 7, -0.5, QDate(), false);
    t.Close();

    const QByteArray f = ReadFile(dir.file("Data/persoane.dbf"));
    EXPECT_EQ(U8(f, 0), 0x03);                          // dBase III without memo
    EXPECT_EQ(U32(f, 4), 2);                            // records
    EXPECT_EQ(U16(f, 8), 32 + 5 * 32 + 1);              // header with its terminator
    EXPECT_EQ(U16(f, 10), 1 + 20 + 5 + 8 + 8 + 1);      // deletion flag and fields
    EXPECT_EQ(U8(f, 29), 0xC8);                         // language driver: Windows-1250
    struct Descriptor { const char* name; char type; int width, decimals; };
    const Descriptor expected[] = {{"NUME", 'C', 20, 0}, {"MARCA", 'N', 5, 0}, {"SUMA", 'N', 8, 2},
                                   {"DATA", 'D', 8, 0}, {"ACTIV", 'L', 1, 0}};
    for (int i = 0; i < 5; ++i) {
        const QByteArray d = f.mid(32 + 32 * i, 32);
        SCOPED_TRACE(expected[i].name);
        // Building the array from the plain pointer stops at the first zero byte, so the name is
        // compared without the rest of the 32-byte descriptor.
        EXPECT_EQ(QByteArray(d.constData()), QByteArray(expected[i].name));
        EXPECT_EQ(d[11], expected[i].type);
        EXPECT_EQ(U8(d, 16), expected[i].width);
        EXPECT_EQ(U8(d, 17), expected[i].decimals);
    }
    EXPECT_EQ(f[32 + 5 * 32], '\x0D');
    // Header, two records and one end mark: 193 + 2 * 43 + 1 = 280 bytes.
    EXPECT_EQ(f.size(), U16(f, 8) + 2 * U16(f, 10) + 1);
    EXPECT_EQ(f.back(), '\x1A');
    // Comma-below letters become the cedilla letters of the code page.
    EXPECT_EQ(RawField(f, 0, 1, 20), QByteArray("\xAA" "tefan \xDE\xE3ran \xEE\xE2     "));
    EXPECT_EQ(RawField(f, 0, 21, 5), QByteArray("   12"));
    // Numbers are right-aligned and carry all the declared decimals, so 1234.5 fills its eight
    // places as a blank and 1234.50.
    EXPECT_EQ(RawField(f, 0, 26, 8), QByteArray(" 1234.50"));
    EXPECT_EQ(RawField(f, 0, 34, 9), QByteArray("20120331T"));
    // Seventeen bytes span three fields: the sum in 8, the missing date as 8 blanks and the
    // logical in 1.
    EXPECT_EQ(RawField(f, 1, 26, 17), QByteArray("   -0.50        F"));  // no date: blank

    t.Open();
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldNames(), (QStringList{"NUME", "MARCA", "SUMA", "DATA", "ACTIV"}));
    // The text does not come back exactly as it was given: the code page has the cedilla forms, so
    // those are what the reader returns.
    EXPECT_EQ(t.FieldByName("nume").AsString(), QStringLiteral("Ştefan Ţăran îâ"));
    EXPECT_EQ(t.FieldByName("marca").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("marca").AsVariant(), QVariant(qlonglong(12)));
    EXPECT_EQ(t.FieldByName("suma").AsCurrency(), Currency::FromString("1234.5"));
    // As text the number loses its padding and its trailing zero, although the file holds 1234.50.
    EXPECT_EQ(t.FieldByName("suma").AsString(), QStringLiteral("1234.5"));
    EXPECT_EQ(t.FieldByName("data").AsDate(), QDate(2012, 3, 31));
    EXPECT_EQ(t.FieldByName("data").AsString(), QStringLiteral("31/3/2012"));
    EXPECT_TRUE(t.FieldByName("activ").AsBoolean());
    // Both fields are of type N; the decimals decide. None makes the field an integer, two make it
    // a float.
    EXPECT_EQ(t.FieldByName("marca").DataType(), ftInteger);
    EXPECT_EQ(t.FieldByName("suma").DataType(), ftFloat);
    t.Next();
    // A blank date counts as null, while a stored F is a real value: false, but not null.
    EXPECT_TRUE(t.FieldByName("data").IsNull());
    EXPECT_FALSE(t.FieldByName("data").AsDate().isValid());
    EXPECT_FALSE(t.FieldByName("activ").IsNull());
    EXPECT_FALSE(t.FieldByName("activ").AsBoolean());
    EXPECT_DOUBLE_EQ(t.FieldByName("suma").AsFloat(), -0.5);
    // Stepping past the last record sets Eof but leaves the record number on 2.
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 2);
}

// The same seven letters are stored under two code pages. Each letter must take one byte, as the
// field is exactly seven wide.
TEST_F(DbfTable, TextsTakeTheCodePageOfTheTable)
{
    struct Case { CodePage cp; QByteArray bytes; int languageDriver; };
    const Case cases[] = {{CodePage::Windows1250, "\xE3\xE2\xEE\xBA\xFE\xAA\xDE", 0xC8},
                          {CodePage::Cp852, "\xC7\x83\x8C\xAD\xEE\xB8\xDD", 0x64}};
    for (const Case& c : cases) {
        TDbfTable dos;
        // Both passes use the same name, so the second CreateTable has to replace the file left by
        // the first. The full path in TableName works without a DatabaseName.
        dos.TableName = dir.file("cp.dbf");
        // Set before CreateTable, since the language driver byte in the new header follows from
        // it.
        dos.CodePage = c.cp;
        dos.CreateTable({{"T", 'C', 7, 0}});
        dos.Open();
        EXPECT_EQ(dos.LanguageDriver(), c.languageDriver);
        dos.Append();
        dos.FieldByName("t").SetAsString(QStringLiteral("ăâîșțȘȚ"));
        dos.Post();
        EXPECT_EQ(dos.FieldByName("t").AsString(), QStringLiteral("ăâîşţŞŢ"));
        dos.Close();
        EXPECT_EQ(RawField(ReadFile(dir.file("cp.dbf")), 0, 1, 7), c.bytes);
    }
}

TEST_F(DbfTable, NumbersHonourWidthAndDecimalsAndRefuseWhatDoesNotFit)
{
    t.Open();
    t.Append();
    // These references are used across many Post and Edit calls, so the field objects must stay in
    // place while the table is open.
    TDbfField& suma = t.FieldByName("suma");   // N 8,2
    TDbfField& marca = t.FieldByName("marca");  // N 5,0
    struct Written { std::function<void()> set; TDbfField* field; const char* stored; };
    // Rounding works on the decimal text and takes halves away from zero. The double nearest to
    // 2.675 lies slightly below it, so rounding the binary value would store 2.67. An empty text
    // stores blanks, and 99999 just fits, as 99999.00 takes all eight places.
    const Written written[] = {
        {[&] { suma.SetAsFloat(2.675); }, &suma, "    2.68"},       // the decimal the user sees, halves up
        {[&] { suma.SetAsFloat(-0.005); }, &suma, "   -0.01"},
        {[&] { suma.SetAsFloat(0.1 + 0.2); }, &suma, "    0.30"},
        {[&] { suma.SetAsString("12.345"); }, &suma, "   12.35"},
        {[&] { suma.SetAsCurrency(Currency::FromString("-9999.99")); }, &suma, "-9999.99"},
        {[&] { suma.SetAsInteger(99999); }, &suma, "99999.00"},
        {[&] { suma.SetAsString(""); }, &suma, "        "},
        {[&] { marca.SetAsFloat(2.5); }, &marca, "    3"},
        {[&] { marca.SetAsInteger(-9999); }, &marca, "-9999"},
        {[&] { marca.SetAsString(" 42 "); }, &marca, "   42"},
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.stored);
        w.set();
        // Post has to bring the record to disk at once, because the file is read while the table
        // is still open.
        t.Post();
        const QByteArray f = ReadFile(dir.file("Data/persoane.dbf"));
        EXPECT_EQ(RawField(f, 0, w.field == &suma ? 26 : 21, w.field->Width()), QByteArray(w.stored));
        // Post ended the change, so the record is put back into edit for the next setter. The last
        // pass leaves it ready for the two values set after the loop.
        t.Edit();
    }

    suma.SetAsFloat(12.5);
    marca.SetAsInteger(7);
    struct Refused { std::function<void()> set; const char* message; };
    // The stored form must fit, decimals included: 100000.00 and -10000.00 need nine places of
    // eight. 99999.999 has five whole digits but rounds to 100000.00 and is refused as well. A
    // text that is no number gets a different message from a number that is too wide.
    const Refused refused[] = {
        {[&] { suma.SetAsFloat(100000); }, "tPersoane: Valoarea 100000 nu incape in campul SUMA (N 8,2) al tabelei persoane.dbf"},
        {[&] { suma.SetAsFloat(-10000); }, "tPersoane: Valoarea -10000 nu incape in campul SUMA (N 8,2) al tabelei persoane.dbf"},
        {[&] { suma.SetAsFloat(99999.999); }, "tPersoane: Valoarea 99999.999 nu incape in campul SUMA (N 8,2) al tabelei persoane.dbf"},
        {[&] { marca.SetAsLargeInt(123456); }, "tPersoane: Valoarea 123456 nu incape in campul MARCA (N 5,0) al tabelei persoane.dbf"},
        {[&] { marca.SetAsString("12a"); }, "\"12a\" nu este o valoare buna pentru campul MARCA (N 5,0) al tabelei persoane.dbf"},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(MessageOf(r.set), QString::fromUtf8(r.message));
    }
    // What was refused left the record as it was.
    t.Post();
    EXPECT_DOUBLE_EQ(suma.AsFloat(), 12.5);
    EXPECT_EQ(marca.AsInteger(), 7);

    // Decimals read as whole numbers round halves to even, as the old float fields did.
    const std::pair<const char*, int> rounded[] = {{"2.50", 2}, {"3.50", 4}, {"-2.50", -2}, {"2.51", 3}};
    for (const auto& [stored, whole] : rounded) {
        t.Edit();
        suma.SetAsString(stored);
        t.Post();
        EXPECT_EQ(suma.AsInteger(), whole) << stored;
    }
}

// A text is measured in characters without its trailing blanks. Too long a text raises an error
// instead of being shortened silently, unless the caller passes TDbfTextFit::Cut.
TEST_F(DbfTable, TextsLongerThanTheFieldAreRefusedUnlessCutIsAsked)
{
    TDbfTable s;
    s.TableName = dir.file("scurt.dbf");
    s.CreateTable({{"COD", 'C', 5, 0}});
    s.Open();
    s.Append();
    EXPECT_EQ(MessageOf([&] { s.FieldByName("cod").SetAsString(QStringLiteral("Abcdefg")); }),
              QStringLiteral("Textul \"Abcdefg\" (7 caractere) nu incape in campul COD (C 5) al tabelei scurt.dbf"));
    // Nine characters for a field of five, yet accepted: without the six blanks three remain.
    s.FieldByName("cod").SetAsString(QStringLiteral("Abc      "));  // trailing blanks are padding
    EXPECT_EQ(s.FieldByName("cod").AsString(), QStringLiteral("Abc"));
    // Cut keeps the first five of seven characters, and in this code page they are also five
    // bytes.
    s.FieldByName("cod").SetAsString(QStringLiteral("Țăranul"), TDbfTextFit::Cut);
    s.Post();
    EXPECT_EQ(s.FieldByName("cod").AsString(), QStringLiteral("Ţăran"));
    s.Close();
    EXPECT_EQ(RawField(ReadFile(dir.file("scurt.dbf")), 0, 1, 5), QByteArray("\xDE\xE3ran"));
}

TEST_F(DbfTable, DatesAndLogicalsReadAndWriteInTheirForms)
{
    t.Open();
    t.Append();
    TDbfField& data = t.FieldByName("data");
    TDbfField& activ = t.FieldByName("activ");
    // The day comes first, so this is 1 February and not 2 January.
    data.SetAsString(QStringLiteral("1/2/2024"));
    EXPECT_EQ(data.AsDate(), QDate(2024, 2, 1));
    data.SetValue(QDate(1999, 12, 31));
    EXPECT_EQ(data.AsVariant(), QVariant(QDate(1999, 12, 31)));
    // A date field has no room for the time, so 13:00 is dropped.
    data.SetAsDateTime(QDateTime(QDate(2010, 5, 6), QTime(13, 0)));
    EXPECT_EQ(data.AsDate(), QDate(2010, 5, 6));
    EXPECT_EQ(MessageOf([&] { data.SetAsString(QStringLiteral("31/2/2024")); }),
              QStringLiteral("\"31/2/2024\" nu este o valoare buna pentru campul DATA (D) al tabelei persoane.dbf"));
    activ.SetAsString(QStringLiteral("T"));
    EXPECT_EQ(activ.AsVariant(), QVariant(true));
    activ.SetValue(QVariant(false));
    EXPECT_EQ(activ.AsString(), QStringLiteral("False"));
    // A logical has three states: true, false and blank. Clear gives the blank one, which reads as
    // null and as an invalid variant, not as false.
    activ.Clear();
    EXPECT_TRUE(activ.IsNull());
    EXPECT_FALSE(activ.AsVariant().isValid());
    data.SetValue(QVariant());
    EXPECT_TRUE(data.IsNull());
    // The setters changed just the pending record. Cancel discards it, so not even a deleted
    // record is left behind in the table.
    t.Cancel();
    EXPECT_EQ(t.PhysicalRecordCount(), 0);  // nothing posted
}

TEST_F(DbfTable, DeleteMarksTheRecordAndEmptyTableKeepsOnlyTheHeader)
{
    t.Open();
    for (int i = 1; i <= 3; ++i)
        Add(QStringLiteral("P%1").arg(i), i, i, QDate(2012, 1, i), true);
    // The cursor goes to the second record, P2. Deleting it sets its flag: two records stay
    // visible, three stay in the file, and the cursor moves to the one with marca 3.
    t.First();
    t.Next();
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.PhysicalRecordCount(), 3);
    EXPECT_EQ(t.FieldByName("marca").AsInteger(), 3);  // on the next record
    t.Close();
    const QByteArray f = ReadFile(dir.file("Data/persoane.dbf"));
    // The first byte of a record is its flag: an asterisk for deleted, a blank for live.
    EXPECT_EQ(RawField(f, 1, 0, 1), QByteArray("*"));
    EXPECT_EQ(RawField(f, 0, 0, 1), QByteArray(" "));

    // Set before Open, so the marked record is counted and can be reached by number again.
    t.ShowDeleted = true;
    t.Open();
    ASSERT_EQ(t.RecordCount(), 3);
    t.SetRecNo(2);
    EXPECT_TRUE(t.IsDeleted());
    EXPECT_EQ(t.FieldByName("nume").AsString(), QStringLiteral("P2"));

    // Zap while open: no record left, the fields and header as they were.
    t.EmptyTable();
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    Add(QStringLiteral("Nou"), 9, 1, QDate(), false);
    t.Close();
    QByteArray after = ReadFile(dir.file("Data/persoane.dbf"));
    EXPECT_EQ(U32(after, 4), 1);
    // Compares the field descriptors and the header's terminator, 193 - 32 = 161 bytes. The first
    // 32 bytes are left out because the record count in them has changed from 3 to 1.
    EXPECT_EQ(after.mid(32, U16(after, 8) - 32), f.mid(32, U16(f, 8) - 32));

    // And while closed, as the declarations empty their working copies.
    t.EmptyTable();
    after = ReadFile(dir.file("Data/persoane.dbf"));
    EXPECT_EQ(U32(after, 4), 0);
    // Nothing but the header and the end mark: 193 + 1 = 194 bytes.
    EXPECT_EQ(after.size(), U16(after, 8) + 1);
    EXPECT_EQ(after.back(), '\x1A');
    EXPECT_EQ(U8(after, 0), 0x03);
    EXPECT_EQ(U8(after, 29), 0xC8);
}

TEST_F(DbfTable, LocateAndFilterCompareByTheFieldsTypes)
{
    t.Open();
    Add(QStringLiteral("Popescu"), 3, 10, QDate(2012, 3, 1), true);
    Add(QStringLiteral("Ionescu"), 20, 20.5, QDate(2012, 4, 1), false);
    Add(QStringLiteral("Popa"), 21, 30, QDate(2012, 3, 15), true);

    // Locate moves the cursor to the match, so the field read next belongs to the found record.
    EXPECT_TRUE(t.Locate("marca", 20));
    EXPECT_EQ(t.FieldByName("nume").AsString(), QStringLiteral("Ionescu"));
    EXPECT_TRUE(t.Locate("MARCA", QStringLiteral("21")));  // a text read as the field's number
    EXPECT_EQ(t.RecNo(), 3);
    // Several fields are separated by semicolons and the values come in a list in the same order.
    // The cursor stands on record 3 and the match is record 1, so the search is not limited to the
    // records ahead.
    EXPECT_TRUE(t.Locate("nume;marca", QVariantList{QStringLiteral("POPESCU"), 3}, loCaseInsensitive));
    EXPECT_EQ(t.RecNo(), 1);
    // With loPartialKey the start of the text is enough: Ion finds Ionescu.
    EXPECT_TRUE(t.Locate("nume", QStringLiteral("Ion"), loPartialKey));
    EXPECT_EQ(t.RecNo(), 2);
    // A text that cannot be read as the field's number is simply not found. An unknown field name,
    // tested below, raises an error.
    EXPECT_FALSE(t.Locate("marca", QStringLiteral("x")));
    EXPECT_FALSE(t.Locate("data", QDate(2000, 1, 1)));
    EXPECT_TRUE(t.Locate("data", QDate(2012, 3, 15)));
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(MessageOf([&] { t.Locate("lipsa", 1); }),
              QStringLiteral("tPersoane: Campul \"lipsa\" nu exista in tabela persoane.dbf"));

    struct Case { const char* filter; QStringList names; };
    // Literals are read by the field's type: the quoted date is day first, so 1/4/2012 is 1 April
    // and leaves out the two March records. A star at the end of a text matches any ending.
    const Case cases[] = {
        {"marca = 3 or marca = 21", {"Popescu", "Popa"}},
        {"data >= '1/4/2012' and activ = false", {"Ionescu"}},
        {"nume = 'Pop*'", {"Popescu", "Popa"}},
        {"suma > 15 and suma < 25", {"Ionescu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        t.SetFilter(QString::fromUtf8(c.filter));
        t.SetFiltered(true);
        QStringList seen;
        for (t.First(); !t.Eof(); t.Next())
            seen << t.FieldByName("nume").AsString();
        EXPECT_EQ(seen, c.names);
        // RecordCount follows the filter and counts the matching records, not those in the file.
        EXPECT_EQ(t.RecordCount(), c.names.size());
        t.SetFiltered(false);
    }
    // A filter that cannot be applied leaves the whole table in view.
    t.SetFilter(QStringLiteral("luna = 3"));
    // The unknown field luna is reported when the filter is switched on, not when its text is set.
    EXPECT_TRUE(MessageOf([&] { t.SetFiltered(true); }).contains(QStringLiteral("Filtru gresit \"luna = 3\"")));
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(DbfTable, AReadOnlyTableReadsAcrossTheEdgesOfItsBlocks)
{
    // Records of 1 + 4 x 250 + 5 = 1006 bytes: 260 to a block of 256 KB
    // (262,144 / 1006 = 260.6), so 700 records make three blocks; the
    // records 259, 260 (the first of the second block) and 520 are deleted.
    TDbfTable w;
    w.SetFilePath(dir.file("lat.dbf"));
    w.CreateTable({{"a", 'C', 250, 0}, {"b", 'C', 250, 0}, {"c", 'C', 250, 0}, {"d", 'C', 250, 0}, {"marca", 'N', 5, 0}});
    w.Open();
    // The number i serves as both the position in the file and the marca, so a record read from
    // the wrong place shows up by its value.
    for (int i = 0; i < 700; ++i) {
        w.Append();
        w.FieldByName("marca").SetAsInteger(i);
        w.FieldByName("d").SetAsString(QStringLiteral("R%1").arg(i));
        w.Post();
        if (i == 259 || i == 260 || i == 520)
            w.Delete();
    }
    w.Close();

    // Hides the fixture's own t for the rest of this test.
    TDbfTable t;
    t.SetFilePath(dir.file("lat.dbf"));
    t.ReadOnly = true;
    t.Open();
    std::vector<int> asteptat;
    for (int i = 0; i < 700; ++i)
        if (i != 259 && i != 260 && i != 520)
            asteptat.push_back(i);
    ASSERT_EQ(t.RecordCount(), 697);
    std::vector<int> inainte, inapoi;
    for (t.First(); !t.Eof(); t.Next()) {
        inainte.push_back(t.FieldByName("marca").AsInteger());
        EXPECT_EQ(t.FieldByName("d").AsString(), QStringLiteral("R%1").arg(inainte.back()));
    }
    EXPECT_EQ(inainte, asteptat);
    // Walking backwards must give the same records; inserting at the front restores the ascending
    // order, so one expected list serves both directions.
    for (t.Last(); !t.Bof(); t.Prior())
        inapoi.insert(inapoi.begin(), t.FieldByName("marca").AsInteger());
    EXPECT_EQ(inapoi, asteptat);
    // The 600th visible record: three deleted before it, so marca 602.
    t.SetRecNo(600);
    EXPECT_EQ(t.FieldByName("marca").AsInteger(), 602);
    // Stored gives the field as it lies in the record, with its blanks up to 250 bytes, while
    // AsString drops them.
    EXPECT_EQ(t.FieldByName("d").Stored().toByteArray(), QByteArray("R602").leftJustified(250, ' '));
    t.SetRecNo(1);
    EXPECT_EQ(t.FieldByName("marca").AsInteger(), 0);
    EXPECT_TRUE(t.Locate("marca", 261));
    // Record numbers start at 1 and count visible records: marca 0 to 258 make 259, two deleted
    // ones are skipped, and 261 comes as number 260.
    EXPECT_EQ(t.RecNo(), 260);
    // The range straddles the start of the third block, whose first record, 520, is deleted and
    // must stay hidden under a filter too.
    t.SetFilter(QStringLiteral("marca >= 519 and marca <= 521"));
    t.SetFiltered(true);
    std::vector<int> filtrat;
    for (t.First(); !t.Eof(); t.Next())
        filtrat.push_back(t.FieldByName("marca").AsInteger());
    EXPECT_EQ(filtrat, (std::vector<int>{519, 521}));
}

TEST_F(DbfTable, ReadsAFileWrittenByShapelibAndShapelibReadsOurs)
{
    // Written by another writer, found although the folder and the file
    // differ in case from the names asked for.
    const QByteArray other = QFile::encodeName(dir.file("Data/MIN.DBF"));
    // 200 is 0xC8, the same Windows-1250 language driver that the class writes into its own
    // tables.
    DBFHandle h = DBFCreateEx(other.constData(), "LDID/200");
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "MARCA", FTInteger, 6, 0);
    DBFAddField(h, "MIN_ACORD", FTDouble, 10, 2);
    DBFAddField(h, "NUME", FTString, 15, 0);
    DBFAddField(h, "LUNA", FTInteger, 2, 0);
    for (int i = 0; i < 3; ++i) {
        DBFWriteIntegerAttribute(h, i, 0, 100 + i);
        DBFWriteDoubleAttribute(h, i, 1, 480.25 * (i + 1));
        // The literal is in two pieces because a hexadecimal escape takes in each hex digit that
        // follows, and the e of erban is one.
        DBFWriteStringAttribute(h, i, 2, i == 1 ? "\xAA" "erban" : "Ana");
        DBFWriteIntegerAttribute(h, i, 3, i == 2 ? 4 : 3);
    }
    DBFClose(h);
    // shapelib writes the file name it was given: MIN.dbf.
    const QString written = QFileInfo::exists(dir.file("Data/MIN.DBF")) ? "Data/MIN.DBF" : "Data/MIN.dbf";

    TDbfTable m;
    m.DatabaseName = QStringLiteral(".\\data");
    m.TableName = QStringLiteral("min.dbf");
    m.Open();
    // OpenPath reports the name as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(QFileInfo(m.OpenPath()).fileName(), QFileInfo(written).fileName());
    // shapelib's integer and double fields both arrive as type N and differ in their decimals.
    EXPECT_EQ(m.FieldDefs(), (std::vector<TDbfFieldDef>{
                                 {"MARCA", 'N', 6, 0}, {"MIN_ACORD", 'N', 10, 2}, {"NUME", 'C', 15, 0}, {"LUNA", 'N', 2, 0}}));
    m.SetFilter(QStringLiteral("luna = 3 and marca >= 100"));
    m.SetFiltered(true);
    ASSERT_EQ(m.RecordCount(), 2);
    // Last obeys the filter: the third record has luna 4, so the cursor stops on the second, with
    // marca 101 and 480.25 * 2 = 960.5.
    m.Last();
    EXPECT_EQ(m.FieldByName("marca").AsInteger(), 101);
    EXPECT_EQ(m.FieldByName("min_acord").AsCurrency(), Currency::FromString("960.5"));
    EXPECT_EQ(m.FieldByName("nume").AsString(), QStringLiteral("Şerban"));
    m.Close();

    // Ours, read through shapelib's own readers.
    t.Open();
    Add(QStringLiteral("Ţepeş"), 12345, 99.99, QDate(2012, 12, 1), true);
    t.Close();
    h = DBFOpen(QFile::encodeName(dir.file("Data/persoane.dbf")).constData(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DBFGetRecordCount(h), 1);
    EXPECT_EQ(DBFGetFieldCount(h), 5);
    EXPECT_STREQ(DBFReadStringAttribute(h, 0, 0), "\xDE" "epe\xBA");
    EXPECT_EQ(DBFReadIntegerAttribute(h, 0, 1), 12345);
    EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, 0, 2), 99.99);
    EXPECT_STREQ(DBFReadStringAttribute(h, 0, 3), "20121201");
    EXPECT_STREQ(DBFReadLogicalAttribute(h, 0, 4), "T");
    EXPECT_FALSE(DBFIsRecordDeleted(h, 0));
    DBFClose(h);
}

TEST_F(DbfTable, MissingOrForeignFilesAreNamedInTheMessage)
{
    TDbfTable m(nullptr, QStringLiteral("tMindbf"));
    m.DatabaseName = dir.file("lipsa");
    m.TableName = QStringLiteral("min.dbf");
    // The messages show paths with the platform's own separators, so the expected text is
    // converted in the same way.
    const QString missing = QDir::toNativeSeparators(dir.file("lipsa/min.dbf"));
    EXPECT_EQ(MessageOf([&] { m.Open(); }), QStringLiteral("tMindbf: Fisierul dBase \"%1\" nu exista").arg(missing));
    EXPECT_FALSE(m.Active());

    struct Case { const char* name; QByteArray bytes; const char* why; };
    // The fixture's table is just a header and an end mark. Claiming five records would need 5 *
    // 43 = 215 more bytes, which the file does not have.
    QByteArray truncated = ReadFile(dir.file("Data/persoane.dbf"));
    truncated[4] = 5;  // claims five records it does not hold
    // The first byte decides the version, and the m of marca is 0x6d.
    const Case cases[] = {
        {"text.dbf", "marca;nume;prenume\r\n1;Popescu;Ion\r\n2;Ionescu;Ana\r\n", "versiune necunoscuta 0x6d"},
        {"gol.dbf", "", "antet prea scurt"},
        {"trunchiat.dbf", truncated, "fisier trunchiat: are mai putine inregistrari decat arata antetul"},
    };
    // The same object is used again after each failure, so a failed Open must leave it closed and
    // ready for another name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.file(c.name), c.bytes);
        m.DatabaseName = dir.path();
        m.TableName = QString::fromUtf8(c.name);
        EXPECT_EQ(MessageOf([&] { m.Open(); }),
                  QStringLiteral("tMindbf: Fisierul \"%1\" nu este o tabela dBase (%2)")
                      .arg(QDir::toNativeSeparators(dir.file(c.name)), QString::fromUtf8(c.why)));
        EXPECT_FALSE(m.Active());
    }
    EXPECT_EQ(MessageOf([&] { CopyDbfFile(dir.file("text.dbf"), dir.file("copie.dbf")); }),
              QStringLiteral("Fisierul \"%1\" nu este o tabela dBase (versiune necunoscuta 0x6d)")
                  .arg(QDir::toNativeSeparators(dir.file("text.dbf"))));
    // The source is checked before a target is made, so a refused copy leaves no file behind.
    EXPECT_FALSE(QFile::exists(dir.file("copie.dbf")));
}

TEST_F(DbfTable, TemplatesAreCopiedByteForByteAndFilled)
{
    // A bank file: the template emptied, filled, then copied out whole.
    t.Open();
    Add(QStringLiteral("vechi"), 1, 1, QDate(), false);
    t.Close();
    TDbfTable banca;
    banca.DatabaseName = dir.path();
    banca.TableName = QStringLiteral("banca");  // ".dbf" added
    banca.CopyFrom(dir.file("Data/persoane.dbf"));
    // Compared before the emptying and opening below, which change the copy.
    EXPECT_EQ(ReadFile(dir.file("banca.dbf")), ReadFile(dir.file("Data/persoane.dbf")));
    banca.EmptyTable();
    banca.Open();
    banca.Append();
    banca.FieldByName("nume").SetValue(QStringLiteral("Nou"));
    banca.FieldByName("marca").SetValue(5);
    banca.FieldByName("suma").SetValue(12.345);
    // Moving on posts what was typed, as the old tables did.
    banca.First();
    EXPECT_EQ(banca.RecordCount(), 1);
    banca.Edit();
    banca.FieldByName("marca").SetAsInteger(6);
    // Without the post the copy would still hold marca 5; the reader below expects 6.
    banca.CopyTo(dir.file("fcard.dbf"));  // posts first
    banca.Close();
    EXPECT_EQ(ReadFile(dir.file("fcard.dbf")), ReadFile(dir.file("banca.dbf")));
    TDbfTable citit;
    citit.SetFilePath(dir.file("fcard.dbf"));
    citit.ReadOnly = true;
    citit.Open();
    EXPECT_EQ(citit.FieldByName("marca").AsInteger(), 6);
    EXPECT_EQ(citit.FieldByName("suma").AsString(), QStringLiteral("12.35"));
    // Two separate refusals: a read-only table takes no Append, and a field setter needs a record
    // that is being edited or appended.
    EXPECT_EQ(MessageOf([&] { citit.Append(); }), QStringLiteral("Tabela fcard.dbf este deschisa doar pentru citire"));
    EXPECT_EQ(MessageOf([&] { citit.FieldByName("marca").SetAsInteger(1); }),
              QStringLiteral("Tabela fcard.dbf nu este in modificare: campul MARCA se scrie dupa Edit sau Append"));

    EXPECT_EQ(MessageOf([&] { banca.CopyFrom(dir.file("Data/nu_exista.dbf")); }),
              QStringLiteral("Fisierul dBase \"%1\" nu exista").arg(QDir::toNativeSeparators(dir.file("Data/nu_exista.dbf"))));
}

TEST_F(DbfTable, CreateTableRefusesLayoutsDBaseCannotHold)
{
    TDbfTable n;
    n.TableName = dir.file("nou.dbf");
    // Names are compared without case, so A and a clash. N with width 4 and 3 decimals leaves one
    // place, which the point takes, and none for a digit before it.
    const std::pair<std::vector<TDbfFieldDef>, const char*> cases[] = {
        {{}, "Tabela nou.dbf trebuie sa aiba cel putin un camp"},
        {{{"NUME_PREA_LUNG", 'C', 5, 0}},
         "Numele de camp \"NUME_PREA_LUNG\" nu este bun pentru dBase (o litera, apoi litere, cifre sau _, cel mult 10)"},
        {{{"A", 'C', 5, 0}, {"a", 'N', 2, 0}}, "Campul A apare de doua ori in tabela nou.dbf"},
        {{{"A", 'C', 300, 0}}, "Latimea 300 cu 0 zecimale nu este buna pentru campul A de tip C"},
        {{{"A", 'N', 4, 3}}, "Latimea 4 cu 3 zecimale nu este buna pentru campul A de tip N"},
        {{{"A", 'X', 4, 0}}, "Tipul \"X\" al campului A nu este cunoscut (C, N, F, D sau L)"},
    };
    for (const auto& [fields, message] : cases) {
        EXPECT_EQ(MessageOf([&] { n.CreateTable(fields); }), QString::fromUtf8(message));
        // The layout is checked before a file is made, so a refusal leaves nothing on disk.
        EXPECT_FALSE(QFile::exists(dir.file("nou.dbf")));
    }
    t.Open();
    EXPECT_EQ(MessageOf([&] { t.CreateTable(kPersoane); }),
              QStringLiteral("tPersoane: Tabela persoane.dbf este deschisa: inchideti-o inainte de crearea ei"));
}

}  // namespace
