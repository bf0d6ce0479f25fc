// Two workstations on one database: the suite's connection and a second one
// of its own. A record changed or deleted by one since the other read it is
// never written over by the other.
#include "DbFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/db/ZUpdateSQL.h"

namespace {

const QString kChangedByAnother = QStringLiteral("Inregistrarea a fost modificata de alt utilizator");

}  // namespace

class ConcurrencyTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        c.exec(QStringLiteral("create table salarii0001.conc(id serial primary key, nume text, suma numeric(12,2), "
                              "note text, versiune int default 0, extra json);"
                              "create table salarii0001.conc_tag(id int, tag text);"
                              "create table salarii0001.conc_luna(id serial primary key, idconc int, ore int)"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        other.Database = DatabaseName();
        other.Connect();
        Reset();
    }

    // The three rows as first written, read by both workstations.
    void Reset()
    {
        Sql(QStringLiteral("truncate salarii0001.conc, salarii0001.conc_tag, salarii0001.conc_luna restart identity;"
                           "insert into salarii0001.conc(nume, suma, note, extra) values "
                           "('Avram', 10, 'a', '{\"k\": 1}'), ('Bratu', 20, 'b', null), ('Cazan', 30, null, null);"
                           "insert into salarii0001.conc_tag values (3, 't');"
                           "insert into salarii0001.conc_luna(idconc, ore) values (2, 160)"));
        Open(mine, db);
        Open(theirs, other);
    }

    static void Open(TZTable& t, TZConnection& connection)
    {
        t.Close();
        t.Connection = &connection;
        t.SetTableName(QStringLiteral("salarii0001.conc"));
        t.SetSortedFields(QStringLiteral("id"));
        t.Open();
    }

    // The other workstation reads row `id` as it is now and saves one value
    // into it.
    void TheyChange(int id, const QString& field, const QVariant& value)
    {
        theirs.Refresh();
        ASSERT_TRUE(theirs.Locate(QStringLiteral("id"), {id}));
        theirs.Edit();
        theirs.FieldByName(field).SetValue(value);
        theirs.Post();
    }

    QString Row(int id)
    {
        return Scalar(QStringLiteral("select concat_ws('/', nume, suma, note, versiune) from salarii0001.conc "
                                     "where id = %1")
                          .arg(id));
    }

    TZConnection other;
    TZTable mine{nullptr, QStringLiteral("tMine")};
    TZTable theirs{nullptr, QStringLiteral("tTheirs")};
};

// A save is refused exactly when it would write a column the other
// workstation changed; a column that only a statement of its own writes is
// neither written nor checked.
TEST_F(ConcurrencyTest, AStaleSaveIsRefusedOnlyWhenItWouldOverwriteTheOtherChange)
{
    struct Case {
        const char* name;
        bool allColumns;
        const char* theirField;
        QVariant theirValue;
        bool refused;
        const char* stored;  // row 1 afterwards: nume/suma/note/versiune
    } cases[] = {
        // Both changed suma: theirs stays.
        {"same column", false, "suma", 11, true, "Avram/11.00/a/0"},
        // They changed note, we only suma: both go in.
        {"other column", false, "note", "n", false, "Avram/15.00/n/0"},
        // Writing the whole row would put their note back.
        {"whole row", true, "note", "n", true, "Avram/10.00/n/0"},
        // The version is written by its own statements only.
        {"not written", true, "versiune", 7, false, "Avram/15.00/a/7"},
        // A json column is compared by its text.
        {"json", true, "extra", "{\"k\": 2}", true, "Avram/10.00/a/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        mine.UpdateAllColumns = c.allColumns;
        mine.NotWrittenFields = {QStringLiteral("versiune")};
        mine.Edit();  // read before the other save
        TheyChange(1, QString::fromLatin1(c.theirField), c.theirValue);
        mine.FieldByName(QStringLiteral("suma")).SetAsInteger(15);
        if (c.refused) {
            try {
                mine.Post();
                ADD_FAILURE() << "saved over the other change";
            } catch (const ERecordChanged& e) {
                EXPECT_EQ(e.Message, kChangedByAnother);
            }
            EXPECT_EQ(mine.State(), dsEdit);
            EXPECT_EQ(mine.FieldByName(QStringLiteral("suma")).AsInteger(), 15);
            EXPECT_FALSE(db.InTransaction());
            EXPECT_EQ(Row(1), QString::fromLatin1(c.stored));
            // Read again, typed again: the save goes in over the fresh row.
            mine.Cancel();
            mine.Refresh();
            mine.Edit();
            mine.FieldByName(QStringLiteral("suma")).SetAsInteger(15);
            mine.Post();
            EXPECT_TRUE(Row(1).startsWith(QStringLiteral("Avram/15.00/"))) << Row(1).toStdString();
        } else {
            mine.Post();
            EXPECT_EQ(Row(1), QString::fromLatin1(c.stored));
        }
    }
}

TEST_F(ConcurrencyTest, AStaleDeleteIsRefused)
{
    TheyChange(2, QStringLiteral("note"), QStringLiteral("schimbat"));
    ASSERT_TRUE(mine.Locate(QStringLiteral("id"), {2}));
    EXPECT_THROW(mine.Delete(), ERecordChanged);
    EXPECT_EQ(mine.RecordCount(), 3);
    EXPECT_EQ(mine.FieldByName(QStringLiteral("id")).AsInteger(), 2);
    EXPECT_EQ(Row(2), QStringLiteral("Bratu/20.00/schimbat/0"));
    EXPECT_FALSE(db.InTransaction());

    mine.Refresh();
    mine.Delete();
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(id::text, ',' order by id) from salarii0001.conc")),
              QStringLiteral("1,3"));
}

// What the server stores (its rounding, what AfterApply adds) is what the
// record holds, so the next save of the same record is not taken for a
// stale one.
TEST_F(ConcurrencyTest, TheRecordHoldsWhatWasStoredSoTheNextSaveGoesIn)
{
    mine.UpdateAllColumns = true;
    mine.Edit();
    mine.FieldByName(QStringLiteral("suma")).SetAsString(QStringLiteral("1.005"));  // numeric(12,2): 1.01
    mine.Post();
    EXPECT_EQ(mine.FieldByName(QStringLiteral("suma")).AsString(), QStringLiteral("1.01"));

    mine.AfterApply = [this](TDataSet& ds, TUpdateKind) {
        db.Exec(QStringLiteral("update salarii0001.conc set note = note || '+' where id = $1"),
                {ds.FieldByName(QStringLiteral("id")).AsInteger()});
    };
    mine.Edit();
    mine.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("Avramescu"));
    mine.Post();
    EXPECT_EQ(mine.FieldByName(QStringLiteral("note")).AsString(), QStringLiteral("a+"));
    mine.Edit();
    mine.FieldByName(QStringLiteral("suma")).SetAsInteger(2);
    mine.Post();
    EXPECT_EQ(Row(1), QStringLiteral("Avramescu/2.00/a++/0"));
}

TEST_F(ConcurrencyTest, OnPostErrorDecidesBetweenTheErrorAndAQuietStop)
{
    int calls = 0;
    TDataAction answer = daFail;
    mine.OnPostError = [&](TDataSet& ds, const EDatabaseError& e, TDataAction& action) {
        ++calls;
        EXPECT_NE(dynamic_cast<const ERecordChanged*>(&e), nullptr);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Nou"));  // what was typed
        action = answer;
    };
    mine.Edit();
    TheyChange(1, QStringLiteral("nume"), QStringLiteral("Altul"));
    mine.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("Nou"));
    EXPECT_THROW(mine.Post(), ERecordChanged);
    answer = daAbort;
    EXPECT_THROW(mine.Post(), EAbort);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mine.State(), dsEdit);
    EXPECT_EQ(Row(1), QStringLiteral("Altul/10.00/a/0"));
}

// The statements of an update object write a row that is still as read in
// the columns they bind; a list that touches no row at all is refused too.
TEST_F(ConcurrencyTest, AnUpdateObjectWritesOnlyARowStillAsRead)
{
    TZUpdateSQL update;
    update.ModifySQL.SetText(QStringLiteral("update salarii0001.conc set suma = :suma where id = :OLD_id"));
    update.DeleteSQL.SetText(QStringLiteral("delete from salarii0001.conc where id = :OLD_id"));
    mine.SetUpdateObject(&update);

    mine.Edit();
    TheyChange(1, QStringLiteral("note"), QStringLiteral("n"));  // not bound by the list
    mine.FieldByName(QStringLiteral("suma")).SetAsInteger(12);
    mine.Post();
    EXPECT_EQ(Row(1), QStringLiteral("Avram/12.00/n/0"));
    EXPECT_EQ(mine.FieldByName(QStringLiteral("note")).AsString(), QStringLiteral("n"));  // read back

    mine.Edit();
    TheyChange(1, QStringLiteral("suma"), 13);
    mine.FieldByName(QStringLiteral("suma")).SetAsInteger(14);
    EXPECT_THROW(mine.Post(), ERecordChanged);
    EXPECT_EQ(Row(1), QStringLiteral("Avram/13.00/n/0"));
    mine.Cancel();

    ASSERT_TRUE(mine.Locate(QStringLiteral("id"), {2}));
    TheyChange(2, QStringLiteral("note"), QStringLiteral("x"));
    EXPECT_THROW(mine.Delete(), ERecordChanged);
    EXPECT_EQ(Row(2), QStringLiteral("Bratu/20.00/x/0"));

    // A joined query cannot be checked beforehand; its row gone, its list
    // touches nothing.
    TZQuery join;
    join.Connection = &db;
    join.SQL.SetText(QStringLiteral("select c.id, c.suma, t.tag from salarii0001.conc c "
                                    "join salarii0001.conc_tag t on t.id = c.id"));
    TZUpdateSQL joinUpdate;
    joinUpdate.ModifySQL.SetText(QStringLiteral("update salarii0001.conc set suma = :suma where id = :OLD_id"));
    joinUpdate.SetDataSet(&join);
    join.Open();
    join.Edit();
    join.FieldByName(QStringLiteral("suma")).SetAsInteger(31);
    Sql(QStringLiteral("delete from salarii0001.conc where id = 3"));
    EXPECT_THROW(join.Post(), ERecordChanged);
    EXPECT_EQ(join.State(), dsEdit);
    mine.SetUpdateObject(nullptr);
}

// A joined query, as a month row shown with its person: each joined row that
// the statements write must still hold what was read in the columns they
// bind, and after a save the record holds what the server stored, so that
// the next save is not refused for a value the server changed itself.
TEST_F(ConcurrencyTest, AJoinedQueryWritesEachJoinedRowOnlyWhileStillAsRead)
{
    TZQuery join;
    join.Connection = &db;
    join.SQL.SetText(QStringLiteral("select c.id, c.nume, c.suma, l.id as idluna, l.ore from salarii0001.conc c "
                                    "join salarii0001.conc_luna l on l.idconc = c.id"));
    TZUpdateSQL update;
    update.ModifySQL.SetText(QStringLiteral("update salarii0001.conc set suma = :suma where id = :OLD_id;"
                                            "update salarii0001.conc_luna set ore = :ore where id = :OLD_idluna"));
    update.SetDataSet(&join);
    // What the month row's save does after the statements: a value the
    // server sets on its own (here: whole hours rounded up to a multiple of 8).
    join.AfterApply = [this](TDataSet&, TUpdateKind) {
        db.ExecuteParams(QStringLiteral("update salarii0001.conc_luna set ore = (ore + 7) / 8 * 8"), {});
    };
    join.Open();

    // The person's written column changed by the other station: refused,
    // still in edit with the typed value.
    join.Edit();
    join.FieldByName(QStringLiteral("suma")).SetAsInteger(21);
    Sql(QStringLiteral("update salarii0001.conc set suma = 22 where id = 2"));
    EXPECT_THROW(join.Post(), ERecordChanged);
    EXPECT_EQ(join.State(), dsEdit);
    EXPECT_EQ(join.FieldByName(QStringLiteral("suma")).AsInteger(), 21);
    EXPECT_EQ(Row(2), QStringLiteral("Bratu/22.00/b/0"));
    join.Cancel();
    join.Refresh();

    // A column the statements do not write, changed meanwhile: the save goes in.
    join.Edit();
    join.FieldByName(QStringLiteral("ore")).SetAsInteger(161);
    Sql(QStringLiteral("update salarii0001.conc set nume = 'Altul' where id = 2"));
    join.Post();
    // 161 rounded up to a multiple of 8 is 168, and the record shows it.
    EXPECT_EQ(Scalar(QStringLiteral("select ore from salarii0001.conc_luna")), QStringLiteral("168"));
    EXPECT_EQ(join.FieldByName(QStringLiteral("ore")).AsInteger(), 168);
    EXPECT_EQ(join.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Altul"));

    // So the next save of the same column is not refused.
    join.Edit();
    join.FieldByName(QStringLiteral("ore")).SetAsInteger(170);
    join.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select ore from salarii0001.conc_luna")), QStringLiteral("176"));

    // The month row's written column changed by the other station: refused.
    join.Edit();
    join.FieldByName(QStringLiteral("ore")).SetAsInteger(100);
    Sql(QStringLiteral("update salarii0001.conc_luna set ore = 8"));
    EXPECT_THROW(join.Post(), ERecordChanged);
    EXPECT_EQ(Scalar(QStringLiteral("select ore from salarii0001.conc_luna")), QStringLiteral("8"));
    join.Cancel();
}

// The month row's table read under two names (its key as itself and under
// another name, as the timesheet's query reads it), once, or not at all: the
// save finds the row by its key whatever the column list and refuses it when
// the other station changed what it writes; a save whose row it cannot find
// again is refused, never written unchecked.
TEST_F(ConcurrencyTest, AJoinedRowIsCheckedByItsKeyWhateverTheColumnListOrTheSaveIsRefused)
{
    const QString from = QStringLiteral(" from salarii0001.conc c join salarii0001.conc_luna l on l.idconc = c.id");
    struct Case {
        const char* name;
        const char* columns;
        const char* modify;
        bool checkable;
    } cases[] = {
        {"key twice", "select l.id as idluna, c.*, l.*",
         "update salarii0001.conc_luna set ore = :ore where id = :OLD_idluna", true},
        {"key once", "select c.*, l.id as idluna, l.ore",
         "update salarii0001.conc_luna set ore = :ore where id = :OLD_idluna", true},
        {"key not read", "select c.*, l.ore",
         "update salarii0001.conc_luna set ore = :ore where idconc = :OLD_id", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        TZQuery join;
        join.Connection = &db;
        join.SQL.SetText(QString::fromLatin1(c.columns) + from);
        TZUpdateSQL update;
        update.ModifySQL.SetText(QString::fromLatin1(c.modify));
        update.SetDataSet(&join);
        join.Open();
        // Both read the row; the other station saves its hours first.
        join.Edit();
        Sql(QStringLiteral("update salarii0001.conc_luna set ore = 170"));
        join.FieldByName(QStringLiteral("ore")).SetAsInteger(100);
        if (c.checkable) {
            EXPECT_THROW(join.Post(), ERecordChanged);
        } else {
            try {
                join.Post();
                ADD_FAILURE() << "written unchecked";
            } catch (const ERecordChanged&) {
                ADD_FAILURE() << "a row it could not find was taken as changed";
            } catch (const EZSQLException& e) {
                EXPECT_TRUE(e.Message.contains(QStringLiteral("conc_luna"))) << e.Message.toStdString();
            }
        }
        EXPECT_EQ(join.State(), dsEdit);
        EXPECT_FALSE(db.InTransaction());
        EXPECT_EQ(Scalar(QStringLiteral("select ore from salarii0001.conc_luna")), QStringLiteral("170"));
        join.Cancel();
        if (!c.checkable)
            continue;
        // Read again: the save goes in, and a column the other station
        // changed meanwhile but the statements do not write is no reason
        // to refuse it.
        join.Refresh();
        join.Edit();
        Sql(QStringLiteral("update salarii0001.conc set note = 'alta' where id = 2"));
        join.FieldByName(QStringLiteral("ore")).SetAsInteger(100);
        join.Post();
        EXPECT_EQ(Scalar(QStringLiteral("select ore from salarii0001.conc_luna")), QStringLiteral("100"));
        EXPECT_EQ(Row(2), QStringLiteral("Bratu/20.00/alta/0"));
    }
}

// One table with its key read twice, written by generated statements: the
// row is found by its key, so a column the other station changed and this
// save does not write stays as they saved it, and the same column is
// refused.
TEST_F(ConcurrencyTest, ATableWhoseKeyIsReadTwiceIsStillCheckedByItsKey)
{
    for (bool sameColumn : {false, true}) {
        SCOPED_TRACE(sameColumn ? "same column" : "other column");
        Reset();
        TZQuery q;
        q.Connection = &db;
        q.SQL.SetText(QStringLiteral("select id as cheie, * from salarii0001.conc order by id"));
        q.Open();
        ASSERT_TRUE(q.Locate(QStringLiteral("cheie"), {1}));
        q.Edit();
        TheyChange(1, sameColumn ? QStringLiteral("suma") : QStringLiteral("note"),
                   sameColumn ? QVariant(11) : QVariant(QStringLiteral("n")));
        q.FieldByName(QStringLiteral("suma")).SetAsInteger(15);
        if (sameColumn) {
            EXPECT_THROW(q.Post(), ERecordChanged);
            EXPECT_EQ(Row(1), QStringLiteral("Avram/11.00/a/0"));
            q.Cancel();
        } else {
            q.Post();
            EXPECT_EQ(Row(1), QStringLiteral("Avram/15.00/n/0"));
        }
    }
}
