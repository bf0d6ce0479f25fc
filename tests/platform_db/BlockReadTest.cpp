#include "DbFixture.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZReadOnlyQuery.h"

#include <functional>

// A query read in blocks through a cursor of its own: the rows come as they
// are walked, everything that needs every row reads the rest first, and a
// forward walk lets the rows behind it go.
class BlockReadTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn(DatabaseName())
            .exec(QStringLiteral("create table salarii0001.q_blocuri(id int primary key, n int, nume text);"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        Sql(QStringLiteral("truncate salarii0001.q_blocuri;"
                           "insert into salarii0001.q_blocuri select g, g * 10, 'P' || g from generate_series(1, 250) g"));
        q.Connection = &db;
        q.BlockRows = 100;
        q.SQL.SetText(QStringLiteral("select * from salarii0001.q_blocuri where id >= :dela order by id"));
        q.ParamByName(QStringLiteral("dela")).SetAsInteger(1);
    }

    // Cursors open in the dataset's own session.
    int Cursors()
    {
        const TPgResult r = db.Execute(QStringLiteral("select count(*) from pg_cursors"));
        return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    }

    TZQuery q{nullptr, QStringLiteral("qBlocuri")};
};

TEST_F(BlockReadTest, TheRowsComeInBlocksAsTheyAreWalkedAndTheCursorEndsWithThem)
{
    q.Open();
    EXPECT_EQ(Cursors(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 1);
    QStringList ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QStringLiteral("id")).AsString();
    ASSERT_EQ(ids.size(), 250);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(ids[i], QString::number(i + 1));
    EXPECT_EQ(Cursors(), 0);
    // Going back over the blocks read stays possible when nothing let them go.
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("P1"));
    EXPECT_EQ(q.RecordCount(), 250);

    // Closed before its end, the cursor goes with it; a result shorter than
    // a block needs none.
    q.Close();
    q.Open();
    EXPECT_EQ(Cursors(), 1);
    q.Close();
    EXPECT_EQ(Cursors(), 0);
    q.ParamByName(QStringLiteral("dela")).SetAsInteger(200);
    q.Open();
    EXPECT_EQ(Cursors(), 0);
    EXPECT_EQ(Column(q, QStringLiteral("id")).size(), 51);
}

// Whatever needs every row reads the rest first, and gives what the whole
// result gives.
TEST_F(BlockReadTest, WhatNeedsEveryRowReadsTheRestFirst)
{
    struct Caz {
        const char* ce;
        std::function<QString(TZQuery&)> fa;
        QString asteptat;
    };
    const auto id = [](TZQuery& x) { return x.FieldByName(QStringLiteral("id")).AsString(); };
    const std::vector<Caz> cazuri = {
        {"RecordCount", [](TZQuery& x) { return QString::number(x.RecordCount()); }, QStringLiteral("250")},
        {"Last", [&](TZQuery& x) { x.Last(); return id(x); }, QStringLiteral("250")},
        {"Locate", [&](TZQuery& x) { x.Locate(QStringLiteral("n"), {2400}); return id(x); }, QStringLiteral("240")},
        {"Lookup", [](TZQuery& x) { return x.Lookup(QStringLiteral("id"), {230}, QStringLiteral("nume")).toString(); },
         QStringLiteral("P230")},
        {"SetRecNo", [&](TZQuery& x) { x.SetRecNo(201); return id(x); }, QStringLiteral("201")},
        {"SortedFields", [&](TZQuery& x) { x.SetSortedFields(QStringLiteral("n desc")); x.First(); return id(x); },
         QStringLiteral("250")},
        {"Filter",
         [](TZQuery& x) {
             x.SetFilter(QStringLiteral("n > 2450"));
             x.SetFiltered(true);
             return QString::number(x.RecordCount());
         },
         QStringLiteral("5")},
        {"ValueAt", [](TZQuery& x) { return x.ValueAt(222, 0).toString(); }, QStringLiteral("222")},
        {"Append",
         [](TZQuery& x) {
             x.Append();
             x.FieldByName(QStringLiteral("id")).SetAsInteger(251);
             x.Post();
             return QString::number(x.RecordCount());
         },
         QStringLiteral("251")},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        TZQuery x(nullptr, QStringLiteral("qCaz"));
        x.Connection = &db;
        x.BlockRows = 100;
        x.SQL.SetText(q.SQL.Text());
        x.ParamByName(QStringLiteral("dela")).SetAsInteger(1);
        x.Open();
        EXPECT_EQ(c.fa(x), c.asteptat);
        x.Close();
        Sql(QStringLiteral("delete from salarii0001.q_blocuri where id > 250"));
    }
    EXPECT_EQ(Cursors(), 0);
}

// A walk forward lets the blocks behind it go, but for the row before the
// current one; going further back, or using the rows after the walk, reads
// them again from the server.
TEST_F(BlockReadTest, AForwardWalkLetsThePassedRowsGoAndTheyAreReadAgainWhenUsed)
{
    q.Open();
    q.BeginForwardWalk();
    int randuri = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        ++randuri;
        if (q.FieldByName(QStringLiteral("id")).AsInteger() == 201) {
            // The row before the first of a block is still there.
            q.Prior();
            EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 200);
            q.Next();
        }
    }
    EXPECT_EQ(randuri, 250);
    // Back to the first row: read again.
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 1);
    for (int i = 0; i < 160; ++i)
        q.Next();
    q.EndForwardWalk();
    EXPECT_TRUE(q.OpenPending());
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(Cursors(), 0);
    // Read again when used.
    Sql(QStringLiteral("update salarii0001.q_blocuri set nume = 'Nou' where id = 1"));
    EXPECT_EQ(q.RecordCount(), 250);
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Nou"));

    // A walk that let nothing go leaves the dataset as it was.
    q.Close();
    q.Open();
    q.BeginForwardWalk();
    q.Next();
    q.EndForwardWalk();
    EXPECT_FALSE(q.OpenPending());
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 2);
}

// Inside a transaction, a script, or a query without blocks: the whole
// result at once, as always.
TEST_F(BlockReadTest, WithoutACursorWhereOneCannotServe)
{
    db.StartTransaction();
    q.Open();
    EXPECT_EQ(Cursors(), 0);
    EXPECT_EQ(q.RecordCount(), 250);
    q.Close();
    db.Rollback();

    TZReadOnlyQuery script(nullptr, QStringLiteral("qScript"));
    script.Connection = &db;
    script.BlockRows = 10;
    script.SQL.SetText(QStringLiteral("set local work_mem = '8MB'; select * from salarii0001.q_blocuri order by id"));
    script.Open();
    EXPECT_EQ(Cursors(), 0);
    EXPECT_EQ(script.RecordCount(), 250);
}
