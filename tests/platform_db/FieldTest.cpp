/*
 * Checks how dataset fields map PostgreSQL column types, convert values, format and parse text,
 * and write changes back. Each test starts with an open table sorted by id, so the current record
 * is row 1, and reaches the fields by name. Reads are checked on the field objects; writes are
 * checked through the separate libpq connection, which sees only what was posted. Tests that need
 * no stored result end with Cancel, because the rows are created once and shared by the suite.
 */
#include "DbFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZTable.h"

class FieldTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        // Row 1 fills every column, row 2 is null except for its key, and row 3 holds text that is
        // no number in num and a "t" in s for the boolean conversion.
        c.exec(QStringLiteral(
            "create table salarii0001.types(id int primary key, s varchar(20), c char(5), t text, i2 smallint, "
            "i4 integer, i8 bigint, f8 double precision, n numeric(14,4), b boolean, d date, tm time, "
            "ts timestamp, tz timestamptz, by bytea, j jsonb, num text);"
            "insert into salarii0001.types values (1, 'abc', 'ab', 'lung', -5, 123456, 9000000000, 2.5, "
            "'1234567.8901', true, '2024-02-29', '13:45:10', '2024-02-29 13:45:10.5', '2024-02-29 13:45:10+00', "
            "'\\x00ff41', '{\"a\": 1}', '42');"
            "insert into salarii0001.types(id) values (2);"
            "insert into salarii0001.types(id, s, num) values (3, 't', 'abc')"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.types"));
        table.SetSortedFields(QStringLiteral("id"));
        table.Open();
    }

    TField& F(const char* name) { return table.FieldByName(QString::fromLatin1(name)); }

    // The component name matters: it is the prefix of the error message checked further down.
    TZTable table{nullptr, QStringLiteral("tTypes")};
};

TEST_F(FieldTest, TypesComeFromTheColumns)
{
    // Both text and jsonb become memo fields, and both timestamp kinds become ftDateTime.
    struct Case {
        const char* field;
        TFieldType type;
    } cases[] = {
        {"s", ftString}, {"c", ftString},    {"t", ftMemo},      {"i2", ftSmallint},   {"i4", ftInteger},
        {"i8", ftLargeint}, {"f8", ftFloat}, {"n", ftBCD},       {"b", ftBoolean},     {"d", ftDate},
        {"tm", ftTime},  {"ts", ftDateTime}, {"tz", ftDateTime}, {"by", ftBlob},       {"j", ftMemo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F(c.field).DataType(), c.type) << c.field;
    EXPECT_EQ(F("s").Size, 20);
    // For numeric(14,4) the size is the scale, 4, not the precision; for varchar(20) it is the
    // length.
    EXPECT_EQ(F("n").Size, 4);
    EXPECT_EQ(F("n").Alignment, taRightJustify);
    EXPECT_EQ(F("s").DisplayLabel, QStringLiteral("s"));
}

TEST_F(FieldTest, ReadsEachTypeAsTheOldLayerDid)
{
    EXPECT_EQ(F("s").AsString(), QStringLiteral("abc"));
    EXPECT_EQ(F("c").AsString(), QStringLiteral("ab"));  // char(5) padding dropped
    EXPECT_EQ(F("i2").AsInteger(), -5);
    EXPECT_EQ(F("i4").Value(), QVariant(123456));
    EXPECT_EQ(F("i8").AsLargeInt(), 9000000000LL);
    // 9000000000 is above the 32-bit limit of 2147483647, so the read throws instead of cutting
    // the value off.
    EXPECT_THROW(F("i8").AsInteger(), EConvertError);
    EXPECT_EQ(F("f8").AsFloat(), 2.5);
    EXPECT_EQ(F("f8").AsString(), QStringLiteral("2.5"));
    // Raw() counts ten-thousandths, so 1234567.8901 is held as 12345678901.
    EXPECT_EQ(F("n").AsCurrency().Raw(), 12345678901LL);
    EXPECT_EQ(F("n").AsString(), QStringLiteral("1234567.8901"));
    // Rounded to the nearest integer, not truncated: .8901 goes up.
    EXPECT_EQ(F("n").AsInteger(), 1234568);
    EXPECT_TRUE(F("b").AsBoolean());
    EXPECT_EQ(F("b").AsString(), QStringLiteral("True"));
    EXPECT_EQ(F("d").AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(F("d").AsString(), QStringLiteral("29/2/2024"));
    EXPECT_EQ(F("tm").AsDateTime().time(), QTime(13, 45, 10));
    EXPECT_EQ(F("ts").AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 500)));
    // Only the date is compared, since PostgreSQL shows a timestamptz in the session's time zone
    // and the hour can differ.
    EXPECT_EQ(F("tz").AsDateTime().date(), QDate(2024, 2, 29));
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // literal.
    EXPECT_EQ(F("by").AsBytes(), QByteArray("\x00\xff\x41", 3));
    EXPECT_EQ(F("j").AsString(), QStringLiteral("{\"a\": 1}"));
    EXPECT_EQ(F("num").AsInteger(), 42);
    EXPECT_EQ(F("num").AsCurrency(), Currency(42));
    EXPECT_THROW(F("d").AsInteger(), EConvertError);
}

TEST_F(FieldTest, NullsReadAsEmptyZeroAndFalse)
{
    table.Locate(QStringLiteral("id"), {2});
    for (const char* name : {"s", "i4", "f8", "n", "b", "d", "ts", "by"}) {
        TField& f = F(name);
        EXPECT_TRUE(f.IsNull()) << name;
        EXPECT_EQ(f.AsString(), QString()) << name;
        // Null is settled before the type: the date field d gives 0 here, while a date that is set
        // throws on AsInteger.
        EXPECT_EQ(f.AsInteger(), 0) << name;
        EXPECT_EQ(f.AsFloat(), 0.0) << name;
        EXPECT_EQ(f.AsCurrency(), Currency()) << name;
        EXPECT_FALSE(f.AsBoolean()) << name;
        EXPECT_FALSE(f.AsDateTime().isValid()) << name;
        EXPECT_FALSE(f.Value().isValid()) << name;
        EXPECT_EQ(f.DisplayText(), QString()) << name;
    }
}

TEST_F(FieldTest, TextThatIsNoNumberRaisesConvertError)
{
    table.Locate(QStringLiteral("id"), {3});
    EXPECT_THROW(F("num").AsInteger(), EConvertError);
    EXPECT_THROW(F("num").AsFloat(), EConvertError);
    EXPECT_THROW(F("num").AsCurrency(), EConvertError);
    // Text converts to a boolean only when it is recognised: "abc" throws, while "t" below reads
    // as true.
    EXPECT_THROW(F("num").AsBoolean(), EConvertError);
    EXPECT_TRUE(F("s").AsBoolean());  // "t"
}

TEST_F(FieldTest, DisplayTextFollowsTheFormats)
{
    EXPECT_EQ(F("n").DisplayText(), QStringLiteral("1234567.8901"));
    F("n").DisplayFormat = QStringLiteral("#,##0.00");
    EXPECT_EQ(F("n").DisplayText(), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(F("n").Text(), QStringLiteral("1,234,567.89"));  // no EditFormat: the display picture
    F("n").EditFormat = QStringLiteral("0.0000");
    EXPECT_EQ(F("n").Text(), QStringLiteral("1234567.8901"));
    F("d").DisplayFormat = QStringLiteral("dd.mm.yyyy");
    EXPECT_EQ(F("d").DisplayText(), QStringLiteral("29.02.2024"));
    // Unlike the numeric field above, a date without an EditFormat ignores the DisplayFormat and
    // keeps the plain day/month/year text.
    EXPECT_EQ(F("d").Text(), QStringLiteral("29/2/2024"));
    EXPECT_EQ(F("b").DisplayText(), QStringLiteral("True"));
    // The first argument picks the record, counted from 1, so row 3 is read below without moving
    // the table there.
    EXPECT_EQ(table.DisplayTextAt(1, F("n").Index()), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(table.ValueAt(3, F("s").Index()), QVariant(QStringLiteral("t")));
}

TEST_F(FieldTest, SettingNeedsEditStateAndReadOnlyFieldsRefuse)
{
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared; FAIL()
    // ends the test if nothing is thrown.
    try {
        F("s").SetAsString(QStringLiteral("x"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("tTypes: Dataset not in edit or insert mode"));
    }
    table.Edit();
    // ReadOnly refuses the change even though the table is now in edit mode, and the old value
    // stays.
    F("s").ReadOnly = true;
    EXPECT_THROW(F("s").SetAsString(QStringLiteral("x")), EDatabaseError);
    EXPECT_EQ(F("s").AsString(), QStringLiteral("abc"));
    table.Cancel();
}

TEST_F(FieldTest, EditTextIsReadPerType)
{
    table.Edit();
    // The cases run in order on one record, and the checks after the loop rely on what the last
    // case for each field left: d holds 5/3/2024, i4 and s were given empty text.
    struct Case {
        const char* field;
        const char* text;
        const char* asString;
    } cases[] = {
        {"n", "12.5", "12.5"},        {"n", "-0.0001", "-0.0001"},  {"f8", "1e3", "1000"},
        {"i4", " 42 ", "42"},         {"d", "1/3/2024", "1/3/2024"}, {"d", "2024-03-05", "5/3/2024"},
        {"ts", "2/3/2024 10:11", "2/3/2024 10:11:00"},              {"b", "false", "False"},
        {"i4", "", ""},               {"s", "", ""},
    };
    for (const Case& c : cases) {
        F(c.field).SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(F(c.field).AsString(), QString::fromUtf8(c.asString)) << c.field << " " << c.text;
    }
    // Empty text means null for a number but stays an empty, non-null string for a text field.
    EXPECT_TRUE(F("i4").IsNull());
    EXPECT_FALSE(F("s").IsNull());
    for (const char* bad : {"abc", "1,5,0", "12x"})  // one decimal comma is read as the point
        EXPECT_THROW(F("n").SetText(QString::fromUtf8(bad)), EConvertError) << bad;
    // The form is right but February has no 31st day, so the text is refused rather than rolled
    // over into March.
    EXPECT_THROW(F("d").SetText(QStringLiteral("31/2/2024")), EConvertError);
    EXPECT_EQ(F("d").AsString(), QStringLiteral("5/3/2024"));  // unchanged after a refusal
    table.Cancel();
    EXPECT_EQ(F("n").AsCurrency().Raw(), 12345678901LL);
}

TEST_F(FieldTest, ValuesWrittenBackArriveUnchanged)
{
    // The server turns the whole row into one text, so a change in any column, even in the last
    // digit, shows up in the comparison.
    const QString before = Rows(QStringLiteral("select row(t.*)::text from salarii0001.types t where id = 1"))[0][0];
    table.UpdateAllColumns = true;  // every value goes to the server
    table.Edit();
    // Starts at 1 to leave out the key column id.
    for (int i = 1; i < table.FieldCount(); ++i) {
        TField& f = table.Fields(i);
        if (f.DataType() == ftTime || f.FieldName() == QLatin1String("tz"))
            continue;  // read as wall-clock values, written back as such below
        f.SetValue(f.Value());
    }
    // Sends n through Currency as well; its four decimals match the column's scale, so nothing is
    // lost.
    F("n").SetAsCurrency(F("n").AsCurrency());
    table.Post();
    EXPECT_EQ(Rows(QStringLiteral("select row(t.*)::text from salarii0001.types t where id = 1"))[0][0], before);
}

TEST_F(FieldTest, OldValueValidationAndChangeEvents)
{
    table.Edit();
    int changes = 0;
    F("i4").OnChange = [&](TField&) { ++changes; };
    // The handler reads the new value from the field itself, so validation runs once the value is
    // readable there. Throwing puts the previous value back: after -1 is refused, i4 is 7 again.
    F("i4").OnValidate = [](TField& f) {
        if (f.AsInteger() < 0)
            throw Exception(QStringLiteral("negativ"));
    };
    F("i4").SetAsInteger(7);
    EXPECT_EQ(F("i4").AsInteger(), 7);
    // OldValue is the value from before the edit began, not the one before the latest assignment.
    EXPECT_EQ(F("i4").OldValue(), QVariant(123456));
    EXPECT_THROW(F("i4").SetAsInteger(-1), Exception);
    EXPECT_EQ(F("i4").AsInteger(), 7);
    // Only the accepted 7 counts; the refused -1 never reaches OnChange.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(table.Modified());
    table.Cancel();
    EXPECT_EQ(F("i4").AsInteger(), 123456);
    EXPECT_EQ(F("i4").OldValue(), QVariant(123456));
    EXPECT_FALSE(table.Modified());
}

TEST_F(FieldTest, BytesAndDatesRoundTripThroughTheServer)
{
    table.Locate(QStringLiteral("id"), {2});
    table.Edit();
    // A zero byte, a high byte and a backslash, which is the escape character in bytea text; the
    // server must hold exactly 0001fe5c.
    F("by").SetAsBytes(QByteArray("\x00\x01\xfe\\", 4));
    // Seven milliseconds must arrive as .007, with the leading zeros kept.
    F("ts").SetAsDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 7)));
    F("d").SetAsDate(QDate(2000, 1, 1));
    F("b").SetAsBoolean(false);
    F("f8").SetAsFloat(0.1);
    F("i8").SetAsString(QStringLiteral("-9000000000"));
    table.Post();
    EXPECT_EQ(Rows(QStringLiteral("select encode(by, 'hex'), ts::text, d::text, b::text, f8::text, i8::text "
                                  "from salarii0001.types where id = 2"))[0],
              QStringList({"0001fe5c", "1999-12-31 23:59:58.007", "2000-01-01", "false", "0.1", "-9000000000"}));
    table.Edit();
    // Clear must store real SQL nulls, not zeros or empty values, which is why the query below
    // tests each column with "is null".
    for (const char* name : {"by", "ts", "d", "b", "f8", "i8"})
        F(name).Clear();
    table.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.types where id = 2 and by is null and "
                                    "ts is null and d is null and b is null and f8 is null and i8 is null")),
              QStringLiteral("1"));
}
