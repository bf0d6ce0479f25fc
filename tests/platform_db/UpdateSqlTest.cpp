/*
 * Tests datasets that write through an update object, which holds one list of SQL statements each
 * for modify, insert and delete. Post and Delete on the dataset choose the list and run its
 * statements in order within one transaction. Parameters named after fields take the current
 * values, those with the prefix OLD_ take the values as read, and others are set on the update
 * object itself. Many of the statements also write to a log table, so the tests can tell from the
 * database what ran and what it saw.
 */
#include "DbFixture.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/db/ZUpdateSQL.h"

class UpdateSqlTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        // The serial n numbers the log rows, so they can be listed in the order in which they were
        // written. There is no foreign key on main_id, so a log row does not need its main row.
        c.exec(QStringLiteral("create table salarii0001.us_main(id serial primary key, nume text, suma numeric(10,2));"
                              "create table salarii0001.us_log(n serial, main_id int, what text)"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        Sql(QStringLiteral("truncate salarii0001.us_main, salarii0001.us_log restart identity;"
                           "insert into salarii0001.us_main(nume, suma) values ('Unu', 1), ('Doi', 2)"));
        // The second statement reads the row back under :id, the new key, so it works only after
        // the first has stored that key. An unset motiv is null and is logged as '-'. The
        // parameter :NUME has to find the field nume despite its case.
        update.ModifySQL.SetText(QStringLiteral(
            "update salarii0001.us_main set id = :id, nume = :NUME, suma = :suma where id = :OLD_id;\n"
            "insert into salarii0001.us_log(main_id, what)\n"
            "  select id, 'now ' || nume || ' was ' || :OLD_nume::text || ' ' || coalesce(:motiv::text, '-')\n"
            "  from salarii0001.us_main where id = :id"));
        // The highest id belongs to the new row only once the first statement has inserted it, so
        // the order matters here too.
        update.InsertSQL.SetText(QStringLiteral(
            "insert into salarii0001.us_main(nume, suma) values (:nume, :suma);\n"
            "insert into salarii0001.us_log(main_id, what) values ((select max(id) from salarii0001.us_main), 'insert')"));
        update.DeleteSQL.SetText(QStringLiteral("delete from salarii0001.us_log where main_id = :OLD_id;"
                                                "delete from salarii0001.us_main where id = :OLD_id;"));
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.us_main"));
        table.SetSortedFields(QStringLiteral("id"));
        table.SetUpdateObject(&update);
        table.Open();
    }

    // An aggregate without group by gives one row even for an empty table, so element 0 is there.
    // The entries come as a single string, such as "1:nume|1:suma".
    QStringList Log() { return Rows(QStringLiteral("select string_agg(main_id || ':' || what, '|' order by n) "
                                                   "from salarii0001.us_log"))[0]; }

    // Declared before the table and so destroyed after it: the update object outlives the dataset
    // that is linked to it.
    TZUpdateSQL update{nullptr, QStringLiteral("uMain")};
    TZTable table;
};

TEST_F(UpdateSqlTest, StatementsRunInOrderWithOldAndCurrentValues)
{
    // The link was made from the table's side and has to be visible from this side as well.
    EXPECT_EQ(update.DataSet(), &table);
    EXPECT_EQ(update.ParamByName(QStringLiteral("motiv")).Name(), QStringLiteral("motiv"));
    // The table has no field motiv, so the value given here is the one that the statement gets.
    update.ParamByName(QStringLiteral("motiv")).SetAsString(QStringLiteral("corectie"));
    table.Edit();
    // The update finds the row by :OLD_id, still 1, while :id is already 10. Searching by the new
    // id would find nothing.
    table.FieldByName(QStringLiteral("id")).SetAsInteger(10);  // the key itself may change
    table.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("Unul"));
    table.Post();
    // Only the first row is looked at, and by id that is now 2; the edited row has moved behind it
    // as 10.
    EXPECT_EQ(Rows(QStringLiteral("select id || ' ' || nume || ' ' || suma from salarii0001.us_main order by id"))[0],
              QStringList({"2 Doi 2.00"}));
    EXPECT_EQ(Scalar(QStringLiteral("select nume from salarii0001.us_main where id = 10")), QStringLiteral("Unul"));
    // The second statement saw the first one's work.
    EXPECT_EQ(Log(), QStringList({"10:now Unul was Unu corectie"}));
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 10);
}

TEST_F(UpdateSqlTest, AFailingStatementUndoesTheEarlierOnesAndKeepsTheEdit)
{
    // The leading semicolon ends the last statement of the list, which has none. The added one
    // divides by zero on the server, after an update and an insert have already run.
    update.ModifySQL.Add(QStringLiteral(";insert into salarii0001.us_log(main_id, what) values (:OLD_id, (1/0)::text)"));
    table.Edit();
    table.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("Nou"));
    EXPECT_THROW(table.Post(), EZSQLException);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Nou"));
    // The old value stays what was read, so another Post would still fill the :OLD_ parameters
    // correctly.
    EXPECT_EQ(table.FieldByName(QStringLiteral("nume")).OldValue(), QVariant(QStringLiteral("Unu")));
    EXPECT_EQ(Scalar(QStringLiteral("select nume from salarii0001.us_main where id = 1")), QStringLiteral("Unu"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.us_log")), QStringLiteral("0"));
    EXPECT_FALSE(db.InTransaction());
}

TEST_F(UpdateSqlTest, InsertKeepsTheTypedValuesUntilRefreshed)
{
    table.Append();
    table.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("Trei"));
    table.FieldByName(QStringLiteral("suma")).SetAsString(QStringLiteral("3.5"));
    table.Post();
    // The insert list returns no row, so the record cannot know its id until the data is read
    // again.
    EXPECT_TRUE(table.FieldByName(QStringLiteral("id")).IsNull());
    EXPECT_EQ(table.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Trei"));
    // SetUp has used the ids 1 and 2, so the serial gives 3.
    EXPECT_EQ(Log(), QStringList({"3:insert"}));
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 3);
    table.Last();
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 3);
    EXPECT_EQ(table.FieldByName(QStringLiteral("suma")).AsString(), QStringLiteral("3.5"));
}

TEST_F(UpdateSqlTest, DeleteRunsItsListAndAMissingListRefuses)
{
    Sql(QStringLiteral("insert into salarii0001.us_log(main_id, what) values (1, 'x'), (2, 'y')"));
    // The current record is the first, id 1; both statements of the list take that as :OLD_id,
    // which leaves the log entry of row 2 alone.
    table.Delete();
    EXPECT_EQ(Log(), QStringList({"2:y"}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.us_main")), QStringLiteral("1"));

    // A change that no statement would write must not vanish quietly.
    update.DeleteSQL.Clear();
    try {
        table.Delete();
        FAIL();
    } catch (const EDatabaseError& e) {
        // The message carries the name of the update object, where the statement is lacking, and
        // not that of the table.
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("uMain: "))) << e.Message.toStdString();
    }
    EXPECT_EQ(table.RecordCount(), 1);
}

TEST_F(UpdateSqlTest, AJoinedQueryWritesThroughItsUpdateObject)
{
    Sql(QStringLiteral("insert into salarii0001.us_log(main_id, what) values (2, 'log')"));
    TZQuery q;
    q.Connection = &db;
    // The result has two columns called id, the first from m.id and the second from m.*. The
    // second becomes the field id_1, which the update statement below uses as its key.
    q.SQL.SetText(QStringLiteral("select m.id, l.*, m.* from salarii0001.us_log l join salarii0001.us_main m on m.id = l.main_id"));
    TZUpdateSQL u;
    u.ModifySQL.SetText(QStringLiteral("update salarii0001.us_main set suma = :suma where id = :id_1"));
    // Linking from this side has the same effect as SetUpdateObject on the dataset.
    u.SetDataSet(&q);
    EXPECT_EQ(q.UpdateObject(), &u);
    q.Open();
    // The join can be modified because its update object says how to write it. Once the link is
    // taken away below, it is read-only again.
    EXPECT_TRUE(q.CanModify());
    q.Edit();
    q.FieldByName(QStringLiteral("suma")).SetAsFloat(7.25);
    q.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select suma from salarii0001.us_main where id = 2")), QStringLiteral("7.25"));
    u.SetDataSet(nullptr);
    EXPECT_EQ(q.UpdateObject(), nullptr);
    EXPECT_FALSE(q.CanModify());
}

TEST_F(UpdateSqlTest, ARowReturnedByAnInsertStatementFillsTheNewRecord)
{
    // Parent and child in one statement: the child gets the parent's new id
    // from RETURNING, and so does the record.
    update.InsertSQL.SetText(QStringLiteral(
        "with m as (insert into salarii0001.us_main(nume, suma) values (:nume, :suma) returning id)\n"
        "insert into salarii0001.us_log(main_id, what) select id, 'insert' from m returning main_id as id"));
    table.Append();
    table.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("Trei"));
    table.Post();
    // The alias in "returning main_id as id" names the field to fill; the table has no field
    // called main_id.
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 3);
    EXPECT_EQ(Log(), QStringList({"3:insert"}));
}

// A modify writes what the post changed: an assignment "column = :field" of
// a field that holds what was read leaves the statement (its column is not
// even named: a trigger on it does not fire, a right on it is not needed),
// one of another form stays, and a post that changed nothing runs no update.
TEST_F(UpdateSqlTest, AModifySetsOnlyTheColumnsThePostChanged)
{
    // A trigger "after update of nume" fires when the SET list names nume, even if the value stays
    // the same, so the log tells which columns the statement named. Triggers for the same event
    // fire in order of their names, which puts nume before suma in the expected strings.
    Sql(QStringLiteral(
        "create or replace function salarii0001.us_scris() returns trigger language plpgsql as $$ begin "
        "insert into salarii0001.us_log(main_id, what) values (new.id, tg_argv[0]); return new; end $$;"
        "create or replace trigger us_nume after update of nume on salarii0001.us_main for each row "
        "execute function salarii0001.us_scris('nume');"
        "create or replace trigger us_suma after update of suma on salarii0001.us_main for each row "
        "execute function salarii0001.us_scris('suma');"));
    TZUpdateSQL simplu(nullptr, QStringLiteral("uSimplu"));
    // The quotes around "suma" must not keep the assignment from being recognised as that of the
    // field suma.
    simplu.ModifySQL.SetText(
        QStringLiteral("update salarii0001.us_main set nume = :nume, \"suma\" = :suma where id = :OLD_id"));
    table.SetUpdateObject(&simplu);
    struct Caz {
        const char* nume;  // null: not typed
        double suma;       // negative: not typed
        const char* scrise;
    } cazuri[] = {
        {nullptr, -1, nullptr},  // nothing typed: no update at all
        {"Unu", -1, nullptr},    // typed as it was
        {"Unul", -1, "1:nume"},
        {nullptr, 7.5, "1:suma"},
        {"Prim", 8, "1:nume|1:suma"},
    };
    // All cases work on row 1, and each starts from what the one before left. "Unu" counts as
    // unchanged because no earlier case has renamed the row.
    for (const Caz& c : cazuri) {
        Sql(QStringLiteral("truncate salarii0001.us_log"));
        table.Edit();
        if (c.nume)
            table.FieldByName(QStringLiteral("nume")).SetAsString(QString::fromLatin1(c.nume));
        if (c.suma >= 0)
            table.FieldByName(QStringLiteral("suma")).SetAsFloat(c.suma);
        table.Post();
        // When nothing was written the log is empty, and its null total compares equal to an empty
        // QString.
        EXPECT_EQ(Log(), QStringList{c.scrise ? QString::fromLatin1(c.scrise) : QString()})
            << (c.nume ? c.nume : "-") << " " << c.suma;
    }
    EXPECT_EQ(Scalar(QStringLiteral("select nume || ' ' || suma from salarii0001.us_main where id = 1")),
              QStringLiteral("Prim 8.00"));
    // An expression is written whatever changed.
    simplu.ModifySQL.SetText(
        QStringLiteral("update salarii0001.us_main set nume = upper(:nume), suma = :suma where id = :OLD_id"));
    Sql(QStringLiteral("truncate salarii0001.us_log"));
    table.Edit();
    // Only suma is typed, but nume = upper(:nume) is no plain assignment and stays in the
    // statement. Its trigger fires, and "Prim" is stored as "PRIM".
    table.FieldByName(QStringLiteral("suma")).SetAsFloat(9);
    table.Post();
    EXPECT_EQ(Log(), QStringList{QStringLiteral("1:nume|1:suma")});
    EXPECT_EQ(Scalar(QStringLiteral("select nume from salarii0001.us_main where id = 1")), QStringLiteral("PRIM"));
}
