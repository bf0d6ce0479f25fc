/*
 * Checks opening, moving through, refreshing and closing datasets, along with field lookup and the
 * order of events. One table of four rows and one empty table are created for the whole suite.
 * SetUp names the table but leaves it closed, so each test opens it itself and can set handlers or
 * an order first. A test that changes the rows has to put them back, because the others count on
 * four.
 */
#include "DbFixture.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"

// Gives each test a closed table bound to the four-row nav; the empty-result checks point a table
// at nav_empty instead.
class NavigationTest : public DbFixture {
protected:
    // Runs once per suite. The base's static version is hidden by this one and must be called
    // before connecting to DatabaseName().
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        c.exec(QStringLiteral("create table salarii0001.nav(id int primary key, nume text);"
                              "insert into salarii0001.nav values (1,'Ana'),(2,'Bogdan'),(3,'Cristi'),(4,'Dan');"
                              "create table salarii0001.nav_empty(id int primary key)"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.nav"));
    }

    TZTable table{nullptr, QStringLiteral("tNav")};
};

// Record numbers run from one. Last sets Eof at once, without a further Next, and Prior clears it
// again.
TEST_F(NavigationTest, WalksForwardAndBackWithEofAndBof)
{
    table.Open();
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(Column(table, QStringLiteral("nume")),
              QStringList({"Ana", "Bogdan", "Cristi", "Dan"}));

    table.Last();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 4);
    table.Next();  // past the end: stays on the last record
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 4);
    table.Prior();
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(table.RecNo(), 3);
    // MoveBy returns the signed distance really covered, not the one asked for. From record 3, -10
    // stops at record 1 and returns -2; later, 5 from record 3 stops at record 4 and returns 1.
    EXPECT_EQ(table.MoveBy(-10), -2);
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.RecNo(), 1);
    table.SetRecNo(3);
    EXPECT_EQ(table.FieldByName(QStringLiteral("NUME")).AsString(), QStringLiteral("Cristi"));
    EXPECT_EQ(table.MoveBy(5), 1);
    EXPECT_TRUE(table.Eof());
}

// On a closed dataset the counts answer zero, while moving and editing raise an error.
TEST_F(NavigationTest, EmptyAndClosedDatasets)
{
    EXPECT_EQ(table.RecordCount(), 0);
    try {
        table.First();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("tNav: Cannot perform this operation on a closed dataset"));
    }
    EXPECT_THROW(table.Edit(), EDatabaseError);
    EXPECT_EQ(table.FieldCount(), 0);

    // Open but without rows, a dataset is at Bof and Eof together and its RecNo is 0. Its fields
    // still exist and read as null, and Next does nothing, but Delete raises an error because
    // there is no record.
    TZTable empty;
    empty.Connection = &db;
    empty.SetTableName(QStringLiteral("salarii0001.nav_empty"));
    empty.Open();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.FieldByName(QStringLiteral("id")).IsNull());
    EXPECT_THROW(empty.Delete(), EDatabaseError);
    empty.Next();
    EXPECT_TRUE(empty.Eof());
}

// FieldByName raises an error for an unknown name, whereas FindField returns null, so its callers
// must test the result. Comparing addresses shows that both ways of reaching a field give the same
// object.
TEST_F(NavigationTest, FieldsAreFoundByNameInAnyCase)
{
    table.Open();
    EXPECT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.FieldNames(), QStringList({"id", "nume"}));
    EXPECT_EQ(&table.FieldByName(QStringLiteral("Nume")), &table.Fields(1));
    EXPECT_EQ(table.Fields(1).Index(), 1);
    EXPECT_EQ(table.Fields(1).DataSet(), &table);
    EXPECT_EQ(table.FindField(QStringLiteral("absent")), nullptr);
    try {
        table.FieldByName(QStringLiteral("absent"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("tNav: Field 'absent' not found"));
    }
}

// The first column keeps its name and each repeat gets the next number for that name: three
// columns called id become id, id_1 and id_2. In the first row a.id is 1, so the joined b.id, read
// as id_1, is 2.
TEST_F(NavigationTest, RepeatedColumnNamesGetNumbered)
{
    TZQuery q;
    q.Connection = &db;
    q.SQL.SetText(QStringLiteral("select a.id, a.nume, b.id, b.nume, 7 as id from salarii0001.nav a "
                                 "join salarii0001.nav b on b.id = a.id + 1 order by a.id"));
    q.Open();
    EXPECT_EQ(q.FieldNames(), QStringList({"id", "nume", "id_1", "nume_1", "id_2"}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("id_1")).AsInteger(), 2);
    EXPECT_EQ(q.FieldByName(QStringLiteral("id_2")).AsInteger(), 7);
}

// Unquoted names fold to lower case, so SALARII0001.Nav opens the same table. Quoted names, extra
// words and empty text are refused.
TEST_F(NavigationTest, TableNamesAreValidatedAndFoldedLikeTheServer)
{
    struct Case {
        const char* name;
        bool opens;
    } cases[] = {
        {"salarii0001.nav", true},       {"SALARII0001.Nav", true},   {"sectii", false} /* not on the path */,
        {"x; drop table y", false},      {"salarii0001.nav n", false}, {"salarii0001.nav where 1=1", false},
        {"salarii0001.\"nav\"", false},  {"", false},
    };
    for (const Case& c : cases) {
        TZTable t;
        t.Connection = &db;
        t.SetTableName(QString::fromUtf8(c.name));
        if (c.opens) {
            EXPECT_NO_THROW(t.Open()) << c.name;
            EXPECT_EQ(t.RecordCount(), 4) << c.name;
        } else {
            EXPECT_THROW(t.Open(), EDatabaseError) << c.name;
            EXPECT_FALSE(t.Active()) << c.name;
        }
    }
    // Confirms that none of the odd names changed the real table.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.nav")), QStringLiteral("4"));
    TZTable t;
    t.Connection = &db;
    t.SetTableName(QStringLiteral("x; drop table y"));
    try {
        t.Open();
        FAIL();
    } catch (const EZSQLException&) {
        FAIL() << "the name reached the server";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Invalid table name 'x; drop table y'"));
    }
}

// The rows in memory belong to the old name, so the dataset closes and the next Open reads the new
// table.
TEST_F(NavigationTest, ChangingTheTableNameCloses)
{
    table.Open();
    table.SetTableName(QStringLiteral("salarii0001.nav_empty"));
    EXPECT_FALSE(table.Active());
    table.Open();
    EXPECT_TRUE(table.IsEmpty());
}

TEST_F(NavigationTest, EventsOfOpeningAndScrollingComeInOrder)
{
    QStringList log;
    // Builds a handler that appends its name to the log. Keeping only the pointer is fine because
    // string literals live as long as the program.
    auto record = [&log](const char* what) { return [&log, what](TDataSet&) { log << QString::fromLatin1(what); }; };
    table.BeforeOpen = record("BeforeOpen");
    table.AfterOpen = record("AfterOpen");
    table.BeforeScroll = record("BeforeScroll");
    table.AfterScroll = record("AfterScroll");
    table.BeforeClose = record("BeforeClose");
    table.AfterClose = record("AfterClose");
    table.Open();
    table.Next();
    table.Last();
    table.Next();
    table.Close();
    // Opening fires AfterScroll with no BeforeScroll, as there is no record to leave. The three
    // pairs that follow come from Next, Last and Next; the final Next fires both events although
    // it is already on the last record.
    EXPECT_EQ(log, QStringList({"BeforeOpen", "AfterOpen", "AfterScroll", "BeforeScroll", "AfterScroll",
                                "BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll", "BeforeClose",
                                "AfterClose"}));

    // An Abort in BeforeOpen leaves the table closed and is silent.
    table.BeforeOpen = [](TDataSet&) { Abort(); };
    // EAbort still reaches the caller of Open, so code that opens a table must expect it.
    EXPECT_THROW(table.Open(), EAbort);
    EXPECT_FALSE(table.Active());
}

// The current record is found again by its identity, not by position or by the sorted column: id 3
// moves from place 3 to place 4 and its name changes, yet it stays current.
TEST_F(NavigationTest, RefreshRereadsAndStaysOnTheSameRecord)
{
    table.SetSortedFields(QStringLiteral("nume"));
    table.Open();
    table.Locate(QStringLiteral("id"), {3});
    Sql(QStringLiteral("insert into salarii0001.nav values (5, 'Aaron'); update salarii0001.nav set nume = 'Cezar' "
                       "where id = 3"));
    int refreshes = 0;
    table.AfterRefresh = [&](TDataSet&) { ++refreshes; };
    table.Refresh();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(table.RecordCount(), 5);
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 3);
    EXPECT_EQ(table.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Cezar"));
    EXPECT_EQ(table.RecNo(), 4);  // Aaron now sorts first
    // Restores the four rows and the old name for the other tests, which share this table.
    Sql(QStringLiteral("delete from salarii0001.nav where id = 5; update salarii0001.nav set nume = 'Cristi' "
                       "where id = 3"));
}

// A statement of only white space is not an error: the query becomes active with no fields and no
// records.
TEST_F(NavigationTest, AnEmptyStatementOpensWithNoColumnsAndNoRows)
{
    TZQuery q;
    q.Connection = &db;
    q.SQL.SetText(QStringLiteral("\n"));
    q.Open();
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.FieldCount(), 0);
    EXPECT_TRUE(q.IsEmpty());
}
