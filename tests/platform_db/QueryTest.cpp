/*
 * Runs the query classes against a live PostgreSQL server, checking parameter binding, scripts of
 * several statements, read-only queries and master-detail links. The suite creates its tables
 * once; before a test the rows of q_sal are put back and q is tied to the connection db. A test
 * sets the SQL text, which decides the parameter list, then gives values by name, and calls Open
 * for rows or ExecSQL for statements. Results are read through the dataset's fields, and what the
 * tables really hold through separate SQL.
 */
#include "DbFixture.h"

#include "platform/db/DataSource.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"

class QueryTest : public DbFixture {
protected:
    // GoogleTest calls the SetUpTestSuite of the most derived class, and this one hides the
    // inherited one. It therefore has to call the base version itself, before it connects to
    // DatabaseName().
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        c.exec(QStringLiteral(
            "create table salarii0001.q_pers(id int primary key, nume text);"
            "insert into salarii0001.q_pers values (1, 'Ana'), (2, 'Dan'), (3, 'Ion');"
            "create table salarii0001.q_sal(id serial primary key, idpers int, luna int, suma numeric(10,2))"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        // Person 1 has two months (10 and 11), person 2 has one (20) and person 3 has none. The
        // expected counts and the total of 41 in the tests rest on these rows.
        Sql(QStringLiteral("truncate salarii0001.q_sal restart identity;"
                           "insert into salarii0001.q_sal(idpers, luna, suma) values (1, 1, 10), (1, 2, 11), (2, 1, 20)"));
        // GoogleTest builds a new fixture object for each test, so q starts without a connection
        // every time.
        q.Connection = &db;
    }

    // The name is the prefix of the component's error messages, as in "qTest: Parameter 'anul' not
    // found".
    TZQuery q{nullptr, QStringLiteral("qTest")};
};

TEST_F(QueryTest, ParametersAreBoundByTypeNeverSpliced)
{
    // Each marker is followed by a cast, so the parser has to tell the single colon of ":i" from
    // the double one of "::int". The last use, ":S", differs from ":s" in case alone and has to
    // share its value.
    q.SQL.SetText(QStringLiteral(
        "select :i::int as i, :s::text as s, :b::boolean as b, :d::date as d, :ts::timestamp as ts, "
        ":c::numeric as c, :f::float8 as f, :n::text as n, :S || '' as again"));
    EXPECT_EQ(q.ParamCount(), 8);  // :s and :S are one parameter
    q.ParamByName(QStringLiteral("i")).SetAsInteger(-7);
    // Pasted into the statement, this text would end the literal and drop q_pers. Bound as a value
    // it comes back unchanged, and the count of 3 at the end shows that the table is still there.
    q.ParamByName(QStringLiteral("s")).SetAsString(QStringLiteral("x'); drop table salarii0001.q_pers; --"));
    q.ParamByName(QStringLiteral("b")).SetAsBoolean(true);
    q.ParamByName(QStringLiteral("d")).SetAsDate(QDate(2024, 2, 29));
    q.ParamByName(QStringLiteral("ts")).SetAsDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)));
    q.ParamByName(QStringLiteral("c")).SetAsCurrency(Currency::FromString(QStringLiteral("12345678901.2345")));
    q.ParamByName(QStringLiteral("f")).SetAsFloat(0.1);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("i")).AsInteger(), -7);
    EXPECT_EQ(q.FieldByName(QStringLiteral("s")).AsString(), QStringLiteral("x'); drop table salarii0001.q_pers; --"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("again")).AsString(), q.FieldByName(QStringLiteral("s")).AsString());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("b")).AsBoolean());
    EXPECT_EQ(q.FieldByName(QStringLiteral("d")).AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ts")).AsDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)));
    // Raw() counts ten-thousandths: 12345678901.2345 * 10000 = 123456789012345. All four decimals
    // have to survive the way through numeric.
    EXPECT_EQ(q.FieldByName(QStringLiteral("c")).AsCurrency().Raw(), 123456789012345LL);
    // Compared without a tolerance: 0.1 has no exact binary form, so the very same double has to
    // come back.
    EXPECT_EQ(q.FieldByName(QStringLiteral("f")).AsFloat(), 0.1);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("n")).IsNull());  // never set: NULL
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.q_pers")), QStringLiteral("3"));
}

TEST_F(QueryTest, ParamByNameAndTheTextLifecycle)
{
    q.SQL.SetText(QStringLiteral("select * from salarii0001.q_sal where idpers = :idpers and luna = :luna"));
    EXPECT_EQ(q.Params(0).Name(), QStringLiteral("idpers"));
    // The lookup ignores case: the text says :idpers.
    q.ParamByName(QStringLiteral("IDPERS")).SetAsInteger(1);
    q.ParamByName(QStringLiteral("luna")).SetAsInteger(2);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    try {
        q.ParamByName(QStringLiteral("anul"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("qTest: Parameter 'anul' not found"));
    }
    // A new text closes the query; parameters that stay keep their values.
    q.SQL.SetText(QStringLiteral("select * from salarii0001.q_sal where idpers = :idpers order by luna"));
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.ParamCount(), 1);
    // The value 1 was given under the first text. The parameter luna is gone because the new text
    // does not name it.
    EXPECT_EQ(q.ParamByName(QStringLiteral("idpers")).Value(), QVariant(1));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    q.Close();
    // Clear makes the value null, and in SQL "idpers = null" is not true for any row, so the where
    // clause keeps none.
    q.ParamByName(QStringLiteral("idpers")).Clear();
    q.Open();
    EXPECT_TRUE(q.IsEmpty());  // an unset parameter matches nothing
}

TEST_F(QueryTest, ExecSqlRunsStatementsAndScripts)
{
    q.SQL.SetText(QStringLiteral("update salarii0001.q_sal set suma = suma + :delta where idpers = :idpers"));
    q.ParamByName(QStringLiteral("delta")).SetAsCurrency(Currency::FromString(QStringLiteral("0.05")));
    q.ParamByName(QStringLiteral("idpers")).SetAsInteger(1);
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    // Both rows of person 1 are raised: 10.05 + 11.05 = 21.10.
    EXPECT_EQ(Scalar(QStringLiteral("select sum(suma) from salarii0001.q_sal where idpers = 1")),
              QStringLiteral("21.10"));

    // A script without parameters goes as one.
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("create table salarii0001.q_tmp(a int);"));
    q.SQL.Add(QStringLiteral("insert into salarii0001.q_tmp values (1), (2);"));
    q.SQL.Add(QStringLiteral("update salarii0001.q_tmp set a = a * 10;"));
    q.ExecSQL();
    // The count is that of the update, which turns 1 and 2 into 10 and 20. The next script starts
    // from these two rows.
    EXPECT_EQ(q.RowsAffected(), 2);
    // With parameters, each statement gets its own.
    q.SQL.SetText(QStringLiteral("insert into salarii0001.q_tmp values (:a);\n"
                                 "delete from salarii0001.q_tmp where a = :b;\n"
                                 "select sum(a) as s from salarii0001.q_tmp where a <> :a"));
    // The table holds 10 and 20. The insert adds 5, the delete removes 10, and the sum leaves out
    // 5, so s is 20. The value of :a serves the first and the third statement, and Open shows the
    // rows of the last one.
    q.ParamByName(QStringLiteral("a")).SetAsInteger(5);
    q.ParamByName(QStringLiteral("b")).SetAsInteger(10);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("s")).AsInteger(), 20);
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(a::text, ',' order by a) from salarii0001.q_tmp")),
              QStringLiteral("5,20"));
}

// A script with parameters stands or falls as one, as it does without: a
// failing statement leaves nothing of those before it, whichever it is.
TEST_F(QueryTest, AParameterisedScriptIsAllOrNothing)
{
    // The third statement stores a + b, so b alone decides whether the check holds: 1 + 200 = 201
    // is refused, 1 + 2 = 3 is stored. Because the last statement is the one that fails, two
    // earlier ones, on two tables, have work to undo.
    Sql(QStringLiteral("create table salarii0001.q_all(a int check (a < 100))"));
    const QString script = QStringLiteral("insert into salarii0001.q_all values (:a);\n"
                                          "update salarii0001.q_sal set suma = suma + :a;\n"
                                          "insert into salarii0001.q_all values (:a::int + :b::int)");
    q.SQL.SetText(script);
    q.ParamByName(QStringLiteral("a")).SetAsInteger(1);
    // The failing case has to come first: it expects an empty q_all and the untouched sum of
    // 41.00. The value of :a is set once and has to outlive the failed run.
    struct Case { int b; bool fails; } cases[] = {{200, true}, {2, false}};  // 1 + 200 breaks the check
    for (const Case& c : cases) {
        q.ParamByName(QStringLiteral("b")).SetAsInteger(c.b);
        if (c.fails) {
            try {
                q.ExecSQL();
                ADD_FAILURE() << "the check held";
            } catch (const EZSQLException& e) {
                // 23514 is PostgreSQL's code for a check violation, so an error of another kind
                // does not pass for the expected one.
                EXPECT_EQ(e.SQLState, QStringLiteral("23514"));
            }
            EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.q_all")), QStringLiteral("0"));
            EXPECT_EQ(Scalar(QStringLiteral("select sum(suma) from salarii0001.q_sal")), QStringLiteral("41.00"));
        } else {
            q.ExecSQL();
            EXPECT_EQ(q.RowsAffected(), 1);  // the last statement's
            EXPECT_EQ(Scalar(QStringLiteral("select string_agg(a::text, ',' order by a) from salarii0001.q_all")),
                      QStringLiteral("1,3"));
            // 10 + 11 + 20, each raised by 1.
            EXPECT_EQ(Scalar(QStringLiteral("select sum(suma) from salarii0001.q_sal")), QStringLiteral("44.00"));
        }
        // Holds after both outcomes: the script ends the transaction it ran in, by commit or by
        // rollback.
        EXPECT_FALSE(db.InTransaction());
    }
    // The connection is usable after the failed script.
    EXPECT_EQ(db.ExecuteDirect(QStringLiteral("select 1")), 1);
}

TEST_F(QueryTest, ParamCheckOffSendsColonsAsWritten)
{
    q.SetParamCheck(false);
    q.SQL.SetText(QStringLiteral("select :x as a"));
    EXPECT_EQ(q.ParamCount(), 0);
    EXPECT_THROW(q.Open(), EZSQLException);  // the server saw ":x"
    // Switching the check back on reads the present text again; no new SetText is needed for the
    // parameter to appear.
    q.SetParamCheck(true);
    EXPECT_EQ(q.ParamCount(), 1);
    q.ParamByName(QStringLiteral("x")).SetAsString(QStringLiteral("y"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("a")).AsString(), QStringLiteral("y"));
}

TEST_F(QueryTest, ReadOnlyQueriesLeaveColonsAloneAndRunScripts)
{
    TZReadOnlyQuery ro(nullptr, QStringLiteral("qry"));
    ro.Connection = &db;
    ro.SQL.SetText(QStringLiteral("select last_value from public.scheme_id_seq"));
    EXPECT_EQ(ro.ParamCount(), 0);
    ro.Open();
    EXPECT_EQ(ro.FieldCount(), 1);
    ro.Close();

    // Here colons stand in a literal, in casts and as a string of their own, and the do block has
    // semicolons inside its dollar quotes. No value is given for any of them, and Open has to
    // reach the rows of the final select.
    ro.SQL.SetText(QStringLiteral(
        "create table salarii0001.ro_t(a int, b text);\n"
        "insert into salarii0001.ro_t values (1, ':not_a_param'), (2, 'x'::text);\n"
        "do $$ begin perform 1::int; end $$;\n"
        "select a, b, a::text || ':' as c from salarii0001.ro_t order by a"));
    ro.Open();
    EXPECT_EQ(ro.RecordCount(), 2);
    EXPECT_EQ(ro.FieldByName(QStringLiteral("b")).AsString(), QStringLiteral(":not_a_param"));
    EXPECT_EQ(ro.FieldByName(QStringLiteral("c")).AsString(), QStringLiteral("1:"));
    try {
        ro.Edit();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("qry: Cannot modify a read-only dataset"));
    }

    // The search path belongs to the server session, so the table t below finds the bare name ro_t
    // only because it uses the same connection.
    ro.SQL.SetText(QStringLiteral("SET DateStyle TO 'ISO'; SET search_path to salarii0001,public"));
    ro.ExecSQL();
    TZTable t;
    t.Connection = &db;
    t.SetTableName(QStringLiteral("ro_t"));  // found through the search path
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(QueryTest, DetailQueriesFollowTheirMaster)
{
    TZTable master(nullptr, QStringLiteral("tPers"));
    master.Connection = &db;
    master.SetTableName(QStringLiteral("salarii0001.q_pers"));
    master.SetSortedFields(QStringLiteral("id"));
    TDataSource source(nullptr, QStringLiteral("sPers"));
    source.SetDataSet(&master);

    // No value is given to :id by hand: it comes from the field id of the master's current record.
    q.SQL.SetText(QStringLiteral("select * from salarii0001.q_sal s where s.idpers = :id order by luna"));
    q.SetMasterSource(&source);
    master.Open();
    EXPECT_FALSE(q.Active());  // the master does not open its details
    q.Open();
    EXPECT_EQ(Column(q, QStringLiteral("suma")), QStringList({"10", "11"}));

    int reopened = 0;
    // Set after the first Open, so the counter takes in the reopenings alone.
    q.AfterOpen = [&](TDataSet&) { ++reopened; };
    master.Next();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(Column(q, QStringLiteral("suma")), QStringList({"20"}));
    master.Next();
    EXPECT_TRUE(q.IsEmpty());
    // While the master's controls are disabled its details wait for the end.
    master.DisableControls();
    master.First();
    master.Next();
    // The master has moved twice, but the detail still shows person 3, who has no rows.
    EXPECT_TRUE(q.IsEmpty());
    master.EnableControls();
    EXPECT_EQ(Column(q, QStringLiteral("suma")), QStringList({"20"}));
    // Two moves under disabled controls cost one reopening: two from the earlier Next calls and
    // one from EnableControls.
    EXPECT_EQ(reopened, 3);

    q.SetMasterSource(nullptr);
    master.First();
    // Without a master source the query no longer follows the master's moves.
    EXPECT_EQ(reopened, 3);
}
