// Datasets that open when first used, and whole tables read by COPY.
#include "DbFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"

// Each test starts with a closed table on tarziu and an empty event log. An empty log is the
// evidence that nothing has been opened yet.
class OpenWhenUsedTest : public DbFixture {
protected:
    // Backslashes pass through two readers here, C++ and then SQL. In row 4 the four backslashes
    // of the last column become two in the SQL text, and the E'' string stores one. The rows also
    // set empty strings beside nulls, which a reader could easily confuse.
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        c.exec(QStringLiteral(
            "create table salarii0001.tarziu(id int primary key, nume text);"
            "insert into salarii0001.tarziu values (1,'Ana'),(2,'Bogdan'),(3,'Cristi');"
            // Values that COPY's text format escapes, beside plain ones.
            "create table salarii0001.copiat(id int primary key, t text, n numeric(12,2), d date, b boolean, "
            "o bytea, v varchar(20));"
            "insert into salarii0001.copiat values "
            "(1, E'tab\\there', 12.50, '2012-12-31', true, '\\x00ff5c0a09'::bytea, 'plain'),"
            "(2, E'line\\nbreak\\r\\nand back\\\\slash', -0.01, null, false, null, ''),"
            "(3, '\\N', null, '2009-01-01', null, ''::bytea, null),"
            "(4, 'Știință țară', 0, '2000-02-29', true, '\\x5c4e'::bytea, E'\\\\'),"
            "(5, '', 1e9, null, null, null, E'\\x01\\x1f');"
            "create view salarii0001.copiat_vedere as select id, t from salarii0001.copiat where id > 3"));
    }

    // The three events share one type, so a single loop sets them all. Each handler captures the
    // address of its own event and compares it to choose the name to log; the pointer is captured
    // by value because the loop variable changes.
    void SetUp() override
    {
        DbFixture::SetUp();
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.tarziu"));
        for (auto* e : {&table.BeforeOpen, &table.AfterOpen, &table.AfterScroll})
            *e = [this, e](TDataSet&) { log << (e == &table.BeforeOpen ? "BeforeOpen" : e == &table.AfterOpen ? "AfterOpen" : "AfterScroll"); };
    }

    TZTable table{nullptr, QStringLiteral("tTarziu")};
    QStringList log;
};

// OpenWhenUsed makes the table report itself as active and browsing, but it reads nothing and
// fires no events. The read happens at the first use, here RecordCount, which is why it sees the
// row added in between and returns 4.
TEST_F(OpenWhenUsedTest, CountsAsOpenAndReadsTheRowsOfItsFirstUse)
{
    table.OpenWhenUsed();
    EXPECT_TRUE(table.Active());
    EXPECT_TRUE(table.OpenPending());
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_TRUE(log.isEmpty());
    // Another workstation adds a row after the wish and before the use.
    Sql(QStringLiteral("insert into salarii0001.tarziu values (4, 'Dan')"));
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_FALSE(table.OpenPending());
    EXPECT_EQ(log, QStringList({"BeforeOpen", "AfterOpen", "AfterScroll"}));
    EXPECT_EQ(table.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Ana"));
    // Takes the added row away again, because the suite shares the table and the next test expects
    // three rows.
    Sql(QStringLiteral("delete from salarii0001.tarziu where id = 4"));
}

// Covers the lookups, state queries, moves and edits that need rows or fields. Edit and Append are
// cancelled at once so that no row is written.
TEST_F(OpenWhenUsedTest, EveryKindOfUseOpensIt)
{
    const std::vector<std::pair<const char*, std::function<void(TZTable&)>>> uses = {
        {"FieldByName", [](TZTable& t) { t.FieldByName(QStringLiteral("id")); }},
        {"FindField", [](TZTable& t) { t.FindField(QStringLiteral("id")); }},
        {"FieldCount", [](TZTable& t) { t.FieldCount(); }},
        {"IsEmpty", [](TZTable& t) { t.IsEmpty(); }},
        {"Eof", [](TZTable& t) { t.Eof(); }},
        {"RecNo", [](TZTable& t) { t.RecNo(); }},
        {"First", [](TZTable& t) { t.First(); }},
        {"Locate", [](TZTable& t) { t.Locate(QStringLiteral("id"), {2}); }},
        {"Edit", [](TZTable& t) { t.Edit(); t.Cancel(); }},
        {"Append", [](TZTable& t) { t.Append(); t.Cancel(); }},
        {"GetBookmark", [](TZTable& t) { t.GetBookmark(); }},
        {"Refresh", [](TZTable& t) { t.Refresh(); }},
    };
    for (const auto& [name, use] : uses) {
        // Each round begins from a closed table with a new wish. Clearing the log then leaves only
        // the events caused by the use under test.
        table.Close();
        table.OpenWhenUsed();
        log.clear();
        use(table);
        // This has to be checked before RecordCount, which is itself a use and would open a table
        // that the tested call had left pending.
        EXPECT_FALSE(table.OpenPending()) << name;
        // Exactly one AfterOpen means the use did not open the table twice, which matters most for
        // Refresh, as it reads rows itself.
        EXPECT_EQ(log.count(QStringLiteral("AfterOpen")), 1) << name;
        EXPECT_EQ(table.RecordCount(), 3) << name;
    }
}

// A wish can be withdrawn. After Close, RecordCount answers 0 and does not open the table, since
// nothing is pending any more; a new table name drops the wish in the same way.
TEST_F(OpenWhenUsedTest, CloseOrANewNameDropsTheWishWithoutOpening)
{
    table.OpenWhenUsed();
    table.Close();
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.RecordCount(), 0);
    table.OpenWhenUsed();
    table.SetTableName(QStringLiteral("salarii0001.copiat"));
    EXPECT_FALSE(table.Active());
    EXPECT_TRUE(log.isEmpty());
}

// Setting a filter or an order does not count as a use, so the log stays empty until Column reads
// the records.
TEST_F(OpenWhenUsedTest, FilterAndOrderSetBeforeTheUseApplyToIt)
{
    table.OpenWhenUsed();
    table.SetFilter(QStringLiteral("id >= 2"));
    table.SetFiltered(true);
    table.SetSortedFields(QStringLiteral("nume desc"));
    EXPECT_TRUE(log.isEmpty());
    // Ids 2 and 3 pass the filter; "Cristi" sorts after "Bogdan", so first.
    EXPECT_EQ(Column(table, QStringLiteral("nume")), QStringList({"Cristi", "Bogdan"}));
}

// OpenWhenUsed does not report the missing table; the server's error comes out of the first call
// that needs the data. Callers must therefore expect database errors from something as plain as
// FieldByName. The failed attempt also clears the wish, so the table ends up closed rather than
// pending.
TEST_F(OpenWhenUsedTest, ATableThatCannotBeReadRaisesAtItsUseAndStaysClosed)
{
    table.SetTableName(QStringLiteral("salarii0001.nu_exista"));
    table.OpenWhenUsed();
    EXPECT_THROW(table.FieldByName(QStringLiteral("id")), EZSQLException);
    EXPECT_FALSE(table.Active());
    EXPECT_FALSE(table.OpenPending());
}

// A whole table comes by COPY: every value, escaped or not, must read as a
// query's result gives it (libpq's own reading of the same rows).
TEST_F(OpenWhenUsedTest, ATableReadByCopyHoldsWhatAQueryReads)
{
    // The view gets its own pass because PostgreSQL's COPY TO does not take a plain view by name,
    // yet opening one must give the same values. It holds rows 4 and 5.
    for (const QString& name : {QStringLiteral("salarii0001.copiat"), QStringLiteral("salarii0001.copiat_vedere")}) {
        TZTable t(nullptr, QStringLiteral("tCopiat"));
        t.Connection = &db;
        t.SetTableName(name);
        // Rows read without an ORDER BY come in no promised order. Sorting by id here lines them
        // up with the query, which orders by id on the server.
        t.SetSortedFields(QStringLiteral("id"));
        t.Open();
        const QList<QStringList> expected =
            Rows(QStringLiteral("select * from %1 order by id").arg(name));
        // Fatal on failure, because the loops below compare row by row and mean nothing if the
        // counts differ.
        ASSERT_EQ(t.RecordCount(), expected.size()) << name.toStdString();
        TZQuery q(nullptr, QStringLiteral("qCopiat"));
        q.Connection = &db;
        q.SQL.SetText(QStringLiteral("select * from %1 order by id").arg(name));
        q.Open();
        ASSERT_EQ(t.FieldCount(), q.FieldCount());
        // ValueAt counts rows from one and columns from zero, hence the different bounds of the
        // two loops.
        for (int r = 1; r <= t.RecordCount(); ++r)
            for (int c = 0; c < t.FieldCount(); ++c) {
                EXPECT_EQ(t.ValueAt(r, c), q.ValueAt(r, c)) << name.toStdString() << " row " << r << " col " << c;
                // Nulls are compared separately because Qt treats a null QString and an empty one
                // as equal. Without this, the empty v of row 2 could come back as null unnoticed.
                EXPECT_EQ(t.ValueAt(r, c).isNull(), q.ValueAt(r, c).isNull()) << r << ' ' << c;
            }
    }
}

// The escapes of COPY's text format, checked against values written by hand.
TEST_F(OpenWhenUsedTest, CopyEscapesAreUndoneOnce)
{
    TZTable t(nullptr, QStringLiteral("tCopiat"));
    t.Connection = &db;
    t.SetTableName(QStringLiteral("salarii0001.copiat"));
    t.Open();
    // Rows are found by id because no order is set on this table. ASSERT stops the test if the row
    // is missing, as the checks after it would read another record.
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), {2}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("t")).AsString(), QStringLiteral("line\nbreak\r\nand back\\slash"));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("d")).IsNull());
    // An empty string must stay distinct from null: v is empty in row 2 and null in row 3.
    EXPECT_FALSE(t.FieldByName(QStringLiteral("v")).IsNull());
    EXPECT_EQ(t.FieldByName(QStringLiteral("v")).AsString(), QString());
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), {3}));
    // The two characters \N are a value, not NULL.
    EXPECT_FALSE(t.FieldByName(QStringLiteral("t")).IsNull());
    EXPECT_EQ(t.FieldByName(QStringLiteral("t")).AsString(), QStringLiteral("\\N"));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("v")).IsNull());
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), {1}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("t")).AsString(), QStringLiteral("tab\there"));
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), {4}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("t")).AsString(), QStringLiteral("Știință țară"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("\\"));
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), {5}));
    // The length is given explicitly so that exactly these two control characters are compared;
    // they must arrive unchanged.
    EXPECT_EQ(t.FieldByName(QStringLiteral("v")).AsString(), QString::fromLatin1("\x01\x1f", 2));
}
