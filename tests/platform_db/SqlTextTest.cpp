/*
 * Checks the handling of SQL as plain text, without a database: named parameters, script
 * splitting, name quoting, the line list that holds a statement, and the trimming of an UPDATE.
 * Most tests walk a table of inputs and expected outputs and print the input when a row fails. The
 * parsing functions share one difficulty: a colon, semicolon or comma inside quotes, dollar quotes
 * or comments is not syntax and has to be stepped over.
 */
#include "platform/db/SqlText.h"
#include "platform/db/ZSqlStrings.h"

#include <gtest/gtest.h>

// Markers are numbered by first appearance, and a name used again takes its first number whatever
// its case: ":id", ":ID" and ":id" all become $1. The list of names keeps the spelling met first.
TEST(SqlText, ParamsBecomeNumberedMarkersOutsideQuotesAndComments)
{
    // The rows cover the places where a colon is no parameter. A doubled quote does not end a
    // literal, nor does a backslashed one in an E string; $x$ does not close $tag$; block comments
    // nest as in PostgreSQL. Casts, the slice [1:2] and a colon with no name after it stay as
    // written.
    struct Case {
        const char* sql;
        const char* text;
        QStringList names;
    } cases[] = {
        {"select * from t where a = :a and b = :B", "select * from t where a = $1 and b = $2", {"a", "B"}},
        {"where x = :id or y = :ID or z = :id", "where x = $1 or y = $1 or z = $1", {"id"}},
        {"select ':no', 'it''s :no', :yes", "select ':no', 'it''s :no', $1", {"yes"}},
        {"select \"col:x\", \"a\"\":b\" from t where c = :c", "select \"col:x\", \"a\"\":b\" from t where c = $1", {"c"}},
        {"select $$ :no $$, $tag$ :no $x$ $tag$, :p", "select $$ :no $$, $tag$ :no $x$ $tag$, $1", {"p"}},
        {"select x::integer, '1'::date, :v::text", "select x::integer, '1'::date, $1::text", {"v"}},
        {"select 1 -- :no\n, :a /* :no /* nested :no */ :no */ + :b",
         "select 1 -- :no\n, $1 /* :no /* nested :no */ :no */ + $2", {"a", "b"}},
        {"select E'\\' :no', :a", "select E'\\' :no', $1", {"a"}},
        {"update t set a = :OLD_id, b = :x_1 where c = :x", "update t set a = $1, b = $2 where c = $3",
         {"OLD_id", "x_1", "x"}},
        {"select a[1:2], f(:a)", "select a[1:2], f($1)", {"a"}},
        {"select ':' || :a", "select ':' || $1", {"a"}},
        {"select 5 :", "select 5 :", {}},
    };
    for (const Case& c : cases) {
        const TParsedSql parsed = ParseParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}

TEST(SqlText, ScriptsSplitAtStatementEndsOnly)
{
    const QString script = QStringLiteral(
        "insert into t values ('a;b');\n"
        "create function f() returns int as $$ begin return 1; end; $$ language plpgsql;\n"
        "-- a comment; with a semicolon\n"
        "select \";\" from t /* ; */;;\n"
        "   ;\n"
        "select 2");
    // Four statements come out of the script. The empty ones between semicolons are dropped, a
    // comment ahead of a statement stays with it, the blanks around a statement are trimmed, and
    // the last one needs no semicolon.
    EXPECT_EQ(SplitStatements(script),
              QStringList({QStringLiteral("insert into t values ('a;b')"),
                           QStringLiteral("create function f() returns int as $$ begin return 1; end; $$ language plpgsql"),
                           QStringLiteral("-- a comment; with a semicolon\nselect \";\" from t /* ; */"),
                           QStringLiteral("select 2")}));
    // A piece made of blanks and comments alone does not count as a statement.
    EXPECT_TRUE(SplitStatements(QStringLiteral("  ;\n-- only a comment\n")).isEmpty());
}

TEST(SqlText, IdentifiersAreQuotedOnlyWhenTheyMustBe)
{
    // PostgreSQL folds unquoted names to lower case, so Nume needs quotes to keep its capital.
    // Reserved words, blanks and a leading digit need them too, and a quote inside the name is
    // doubled.
    struct Case {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"denumire", "denumire"}, {"id_1", "id_1"}, {"Nume", "\"Nume\""}, {"user", "\"user\""},
        {"order", "\"order\""},   {"a b", "\"a b\""}, {"x\"y", "\"x\"\"y\""}, {"1a", "\"1a\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteIdent(QString::fromUtf8(c.name)), QString::fromUtf8(c.quoted)) << c.name;

    EXPECT_TRUE(IsValidSchemaName(QStringLiteral("salarii0001")));
    EXPECT_TRUE(IsValidSchemaName(QStringLiteral("salarii123456")));
    // The whole string has to fit: a capital, three digits in place of four, a trailing blank or
    // more text after the digits is refused.
    for (const char* bad : {"salarii001", "Salarii0001", "salarii0001;drop", "public", "salarii0001 ", ""})
        EXPECT_FALSE(IsValidSchemaName(QString::fromUtf8(bad))) << bad;

    EXPECT_TRUE(IsPlainIdentifier(QStringLiteral("_Nume2")));
    for (const char* bad : {"2nume", "a.b", "a-b", "", "x;y"})
        EXPECT_FALSE(IsPlainIdentifier(QString::fromUtf8(bad))) << bad;

    // Unlike QuoteIdent, which keeps capitals by quoting them, this folds the name to lower case
    // first and then quotes what is still reserved.
    EXPECT_EQ(TableNameToSql(QStringLiteral("salarii0001.Sectii")), QStringLiteral("salarii0001.sectii"));
    EXPECT_EQ(TableNameToSql(QStringLiteral("user")), QStringLiteral("\"user\""));
    // An empty result is the sign of refusal, so a caller has to test for it before building a
    // statement.
    for (const char* bad : {"x; drop table y", "a.b.c", "a.", "\"x\"", "t where 1=1", ""})
        EXPECT_TRUE(TableNameToSql(QString::fromUtf8(bad)).isEmpty()) << bad;
}

TEST(SqlText, StringsKeepLinesAsTheOldListsDid)
{
    TZSQLStrings sql;
    int changes = 0;
    sql.OnChange = [&] { ++changes; };
    sql.Add(QStringLiteral("select *"));
    sql.Add(QStringLiteral("from t"));
    EXPECT_EQ(sql.Count(), 2);
    EXPECT_EQ(sql[1], QStringLiteral("from t"));
    EXPECT_EQ(sql.Text(), QStringLiteral("select *\nfrom t\n"));
    // The newline at the end of Text() closes the last line and does not open a third, so text and
    // lines survive the round trip.
    sql.SetText(sql.Text());
    EXPECT_EQ(sql.Count(), 2);
    sql.SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(sql.Lines(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    sql.SetText(QStringLiteral("\n"));
    EXPECT_EQ(sql.Count(), 1);  // one empty line
    sql.Clear();
    EXPECT_EQ(sql.Count(), 0);
    EXPECT_EQ(sql.Text(), QString());
    // Two Add, three SetText and one Clear make six. Setting the text it already holds counts as a
    // change; reading does not.
    EXPECT_EQ(changes, 6);
}

// The assignments "column = :field" that a post did not change leave an
// UPDATE's SET list; everything else of the statement stays as written.
TEST(SqlText, UnchangedAssignmentsLeaveAnUpdatesSetList)
{
    const QStringList neschimbate{QStringLiteral("b"), QStringLiteral("c")};
    // True means that the assignment stays. Case is ignored, so "B" = :B is dropped just like b =
    // :b.
    auto pastreaza = [&](const QString& nume) { return !neschimbate.contains(nume, Qt::CaseInsensitive); };
    struct Caz {
        const char* sql;
        const char* ramas;
    } cazuri[] = {
        {"update t set a = :a, b = :b where id = :OLD_id", "update t set a = :a where id = :OLD_id"},
        {"UPDATE t SET \"B\" = :B, a=:a WHERE id = :OLD_id", "UPDATE t SET a=:a WHERE id = :OLD_id"},
        // Nothing left to set.
        {"update t set b = :b, c = :c where id = :OLD_id", ""},
        // Expressions, literals and parentheses are not assignments of a field.
        {"update t set b = upper(:b), c = coalesce(:c, 0), d = 'x, b = :b' where id = :OLD_id",
         "update t set b = upper(:b), c = coalesce(:c, 0), d = 'x, b = :b' where id = :OLD_id"},
        {"update t set (a, b) = (:a, :b) where id = 1", "update t set (a, b) = (:a, :b) where id = 1"},
        {"update t set a = :a, b = :b from u where t.id = u.id returning t.id",
         "update t set a = :a from u where t.id = u.id returning t.id"},
        // Not an UPDATE: as written.
        {"insert into t(b) values (:b)", "insert into t(b) values (:b)"},
        {"with x as (select 1) update t set b = :b", "with x as (select 1) update t set b = :b"},
    };
    for (const Caz& c : cazuri) {
        const QString ramas = DropAssignments(QString::fromLatin1(c.sql), pastreaza);
        // Both sides are reduced to single blanks, because the blanks left around a removed
        // assignment do not matter. An empty result means that there is no update to run.
        EXPECT_EQ(ramas.simplified(), QString::fromLatin1(c.ramas).simplified()) << c.sql;
    }
}
