/*
 * Tests how datasets write to a live server: what Post and Delete send, what comes back into the
 * record, and what is left after a refusal. Each test starts on the first of three rows with the
 * ids 1 to 3. A change that has something to write runs in one transaction: first the connection's
 * BeforeApply, then the statement, then the dataset's AfterApply. An exception from any of them
 * rolls everything back and leaves a post in its edit state with the typed values. Checks compare
 * the record, through F, with the stored row, through Db.
 */
#include "DbFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"

#include <QCoreApplication>

namespace {
// Holds the characters that quoting and encoding have to get right: a quote, a backslash, a
// semicolon and letters outside ASCII, in both cases for the search that ignores case.
const QString kTricky = QStringLiteral("O'Brien\\; ăâîșț ĂÂÎȘȚ");
}

class UpdateTest : public DbFixture {
protected:
    // Hides the inherited function, so the base version is called explicitly and has to come
    // first.
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        // The defaults are of two kinds on purpose: suma and activ have constants, which the
        // client can show at once, while creat calls a function, whose result only the server
        // knows. The missing value for nume is what the error tests rely on.
        c.exec(QStringLiteral(
            "create table salarii0001.upd(id serial primary key, nume text not null, prenume text, "
            "suma numeric(12,2) default 0, activ boolean default true, creat date default make_date(2024, 2, 29), "
            "note text)"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        // Restarting the identity gives these rows the ids 1 to 3, so the next insert that takes a
        // default id gets 4.
        Sql(QStringLiteral("truncate salarii0001.upd restart identity;"
                           "insert into salarii0001.upd(nume, prenume, suma) values "
                           "('Avram', 'Ion', 10), ('Bratu', 'Ana', 20), ('Cazan', 'Vlad', 30)"));
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.upd"));
        table.SetSortedFields(QStringLiteral("id"));
        // Opened after the rows are in place, which leaves the cursor on id 1.
        table.Open();
    }

    TField& F(const char* name) { return table.FieldByName(QString::fromLatin1(name)); }
    QString Db(const QString& sql) { return Scalar(sql); }

    // A post that a hook refuses after writing a note 'partial': the record
    // keeps what was typed, and neither the post nor the note is written.
    void ExpectRefusedPostWritesNothing()
    {
        // Works on the current record and expects a hook that throws to be in place already.
        table.Edit();
        F("suma").SetAsInteger(99);
        EXPECT_THROW(table.Post(), Exception);
        EXPECT_EQ(table.State(), dsEdit);
        EXPECT_EQ(F("suma").AsInteger(), 99);
        // One count covers both writes: 'partial' would come from the hook, 99 from the post.
        EXPECT_EQ(Db(QStringLiteral("select count(*) from salarii0001.upd where note = 'partial' or suma = 99")),
                  QStringLiteral("0"));
        // The refused post leaves the record in dsEdit; this puts it back for the caller's next
        // step.
        table.Cancel();
    }

    TZTable table{nullptr, QStringLiteral("tUpd")};
};

TEST_F(UpdateTest, InsertTakesTheSerialIdAndServerDefaultsBack)
{
    table.Append();
    EXPECT_EQ(table.State(), dsInsert);
    // Constant defaults show as soon as the row is added; expressions wait.
    EXPECT_EQ(F("suma").AsString(), QStringLiteral("0"));
    EXPECT_TRUE(F("activ").AsBoolean());
    EXPECT_TRUE(F("creat").IsNull());
    EXPECT_TRUE(F("id").IsNull());
    F("nume").SetAsString(QStringLiteral("Dobre"));
    table.Post();
    EXPECT_EQ(table.State(), dsBrowse);
    // Null until the post; the serial's value comes back with the stored row.
    EXPECT_EQ(F("id").AsInteger(), 4);
    // The server's expression, make_date(2024, 2, 29), taken back.
    EXPECT_EQ(F("creat").AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(table.RecNo(), 4);
    // The shown "0" is stored as 0.00, since the column is numeric(12,2).
    EXPECT_EQ(Db(QStringLiteral("select nume || '/' || suma || '/' || activ from salarii0001.upd where id = 4")),
              QStringLiteral("Dobre/0.00/true"));
}

// A column nobody set is left to the server's own default, shown or not: a
// role that may add only some columns (a clerk adding a bank account without
// its amounts) adds its row.
TEST_F(UpdateTest, InsertWritesOnlyTheColumnsSetSoARoleGrantedThoseAddsTheRow)
{
    // Roles belong to the whole server and not to one database, so the process id keeps test runs
    // at the same time from sharing one.
    const QString rol = QStringLiteral("upd_doar_nume_%1").arg(QCoreApplication::applicationPid());
    // The insert right covers nume and prenume alone. The right on the sequence is needed as well,
    // because the default of the serial id calls nextval.
    Sql(QStringLiteral("drop role if exists %1; create role %1; grant usage on schema salarii0001 to %1; "
                       "grant select, insert (nume, prenume) on salarii0001.upd to %1; "
                       "grant usage on sequence salarii0001.upd_id_seq to %1")
            .arg(rol));
    // The role is set for the session of db and lasts until the reset below.
    db.ExecuteDirect(QStringLiteral("set role %1").arg(rol));
    table.Append();
    EXPECT_EQ(F("suma").AsString(), QStringLiteral("0"));
    F("nume").SetAsString(QStringLiteral("Enache"));
    // Were the shown 0 of suma sent along, the server would refuse the insert, as the role has no
    // right to that column.
    EXPECT_NO_THROW(table.Post());
    EXPECT_EQ(table.State(), dsBrowse);
    // A default the clerk typed over is written like any value; this role may not.
    table.Append();
    F("nume").SetAsString(QStringLiteral("Florea"));
    F("suma").SetAsInteger(5);
    EXPECT_THROW(table.Post(), EZSQLException);
    table.Cancel();
    db.ExecuteDirect(QStringLiteral("reset role"));
    db.Disconnect();
    // One row above id 3 means that the refused insert left nothing. Its suma and activ are the
    // server's own defaults.
    EXPECT_EQ(Db(QStringLiteral("select string_agg(nume || '/' || suma || '/' || activ, ',' order by id) "
                                "from salarii0001.upd where id > 3")),
              QStringLiteral("Enache/0.00/true"));
    // PostgreSQL does not drop a role that still holds rights, so they are revoked first.
    Sql(QStringLiteral("revoke all on salarii0001.upd from %1; revoke all on sequence salarii0001.upd_id_seq from %1; "
                       "revoke usage on schema salarii0001 from %1; drop role %1")
            .arg(rol));
}

TEST_F(UpdateTest, InsertGoesBeforeTheCurrentRecordAppendAfterTheLast)
{
    table.SetRecNo(2);
    table.Insert();
    // Record numbers start at 1. The new record takes place 2 and pushes Bratu to 3.
    EXPECT_EQ(table.RecNo(), 2);
    F("nume").SetAsString(QStringLiteral("Nou"));
    // A grid sees the new row in its place while it is typed.
    EXPECT_EQ(table.DisplayTextAt(2, F("nume").Index()), QStringLiteral("Nou"));
    EXPECT_EQ(table.DisplayTextAt(3, F("nume").Index()), QStringLiteral("Bratu"));
    table.Post();
    // The row stays where it was inserted, although the table is sorted by id and its id, 4, is
    // the highest.
    EXPECT_EQ(Column(table, QStringLiteral("nume")), QStringList({"Avram", "Nou", "Bratu", "Cazan"}));
    table.Append();
    table.Cancel();  // nothing reaches the server
    EXPECT_EQ(table.RecordCount(), 4);
    // Cancelling the append goes back to the record that was current before it.
    EXPECT_EQ(table.FieldByName(QStringLiteral("nume")).AsString(), QStringLiteral("Nou"));
    EXPECT_EQ(Db(QStringLiteral("select count(*) from salarii0001.upd")), QStringLiteral("4"));
}

TEST_F(UpdateTest, TrickyTextRoundTripsThroughInsertUpdateFilterAndLocate)
{
    table.Append();
    F("nume").SetAsString(kTricky);
    F("prenume").SetAsString(kTricky);
    table.Post();
    const QString id = F("id").AsString();
    // Asks the server itself, so a mistake made alike in writing and in reading could not hide.
    EXPECT_EQ(Db(QStringLiteral("select nume from salarii0001.upd where id = ") + id), kTricky);

    table.Edit();
    F("prenume").SetAsString(kTricky + kTricky);
    table.Post();
    EXPECT_EQ(Db(QStringLiteral("select prenume from salarii0001.upd where id = ") + id), kTricky + kTricky);

    // Moves off the wanted row, so that Locate has to find it again.
    table.First();
    ASSERT_TRUE(table.Locate(QStringLiteral("nume"), {kTricky}));
    EXPECT_EQ(F("id").AsString(), id);
    table.First();
    // The search text is in lower case throughout, so the match needs case folding for the letters
    // outside ASCII too.
    ASSERT_TRUE(table.Locate(QStringLiteral("nume"), {kTricky.toLower()}, loCaseInsensitive));
    EXPECT_EQ(F("id").AsString(), id);

    // A filter is an expression, so the quote inside the text is doubled. The copy is needed
    // because replace changes the string in place and kTricky is const.
    QString literal = kTricky;
    table.SetFilter(QStringLiteral("nume = '") + literal.replace(QStringLiteral("'"), QStringLiteral("''")) +
                    QStringLiteral("'"));
    table.SetFiltered(true);
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(F("prenume").AsString(), kTricky + kTricky);

    table.Refresh();
    EXPECT_EQ(F("nume").AsString(), kTricky);
}

TEST_F(UpdateTest, UpdateWritesOnlyTheChangedColumnsUnlessAllAreAsked)
{
    table.Edit();
    F("suma").SetAsCurrency(Currency::FromString(QStringLiteral("11.25")));
    // Changes another column of the same row while the edit is open. The post sends suma alone, so
    // this value is not overwritten by the old 'Ion'.
    Sql(QStringLiteral("update salarii0001.upd set prenume = 'Altcineva' where id = 1"));
    table.Post();
    EXPECT_EQ(Db(QStringLiteral("select prenume || '/' || suma from salarii0001.upd where id = 1")),
              QStringLiteral("Altcineva/11.25"));

    EXPECT_EQ(F("prenume").AsString(), QStringLiteral("Altcineva"));  // the record shows the row as stored

    // Datasets that write whole rows write what the record holds.
    table.UpdateAllColumns = true;
    table.Edit();
    F("suma").SetAsInteger(12);
    table.Post();
    // The whole row is written now, and prenume stays 'Altcineva' because the previous post had
    // brought it into the record. A record still holding 'Ion' would have put that back.
    EXPECT_EQ(Db(QStringLiteral("select prenume || '/' || suma from salarii0001.upd where id = 1")),
              QStringLiteral("Altcineva/12.00"));
}

// A window that posts its row on the way out writes nothing when nobody
// changed it, also where whole rows are written: a user without the right
// to change the table can still leave the window.
TEST_F(UpdateTest, ARowNobodyChangedIsNotWritten)
{
    int scrise = 0;
    // The hook runs only when there is something to write, so the counter tells whether the post
    // got that far.
    db.BeforeApply = [&scrise](TDataSet&) { ++scrise; };
    for (bool toate : {false, true}) {
        SCOPED_TRACE(toate);
        table.UpdateAllColumns = toate;
        table.Edit();
        // Setting a field is not a change by itself; the new value is compared with the one that
        // was read.
        F("nume").SetAsString(F("nume").AsString());  // typed over with the same value
        table.Post();
        EXPECT_EQ(table.State(), dsBrowse);
        EXPECT_EQ(scrise, 0);
        table.Edit();
        // Gives "Altul0" and then "Altul1", so the second round is a real change as well.
        F("prenume").SetAsString(QStringLiteral("Altul%1").arg(int(toate)));
        table.Post();
        EXPECT_EQ(scrise, 1);
        scrise = 0;
    }
    // The handler refers to a local variable, so it is removed before that goes out of scope.
    db.BeforeApply = nullptr;
    EXPECT_EQ(Db(QStringLiteral("select prenume from salarii0001.upd where id = 1")), QStringLiteral("Altul1"));
}

// A row found changed is first put to the connection's own check again: a
// change of the whole data that the save waited for is told in its words,
// not as another user's change of the record.
TEST_F(UpdateTest, ARowFoundChangedAsksTheConnectionsCheckAgainFirst)
{
    int verificari = 0;
    bool schimbata = false;
    // The first call comes before the write and passes. A second one comes only after the row was
    // found changed, and that one throws while schimbata is set.
    db.BeforeApply = [&](TDataSet&) {
        if (++verificari > 1 && schimbata)
            throw Exception(QStringLiteral("Firma a fost schimbata pe alt calculator"));
    };
    table.Edit();
    F("suma").SetAsInteger(77);
    // This hits the very column being edited: the record was read with suma 10 and the row now has
    // 5. A change to a column that the post does not write would have let it through, as the test
    // of the changed columns shows.
    Sql(QStringLiteral("update salarii0001.upd set suma = 5 where id = 1"));
    schimbata = true;
    try {
        table.Post();
        ADD_FAILURE() << "the post went through";
    } catch (const ERecordChanged&) {
        ADD_FAILURE() << "told as a change of the record";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Firma a fost schimbata pe alt calculator"));
    }
    // One call before the update and one after it found no matching row.
    EXPECT_EQ(verificari, 2);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(F("suma").AsInteger(), 77);
    // Where the check passes, the row's own refusal stands.
    schimbata = false;
    verificari = 0;
    // The same edit is posted again and still expects the old 10, so it fails again. With the
    // counter back at 0, two calls are due once more.
    EXPECT_THROW(table.Post(), ERecordChanged);
    EXPECT_EQ(verificari, 2);
    db.BeforeApply = nullptr;
    table.Cancel();
}

TEST_F(UpdateTest, ALostUpdateIsReportedAndTheEditKept)
{
    table.SetRecNo(2);
    table.Edit();
    F("nume").SetAsString(QStringLiteral("Schimbat"));
    Sql(QStringLiteral("delete from salarii0001.upd where id = 2"));
    // An update that meets no row is no error to the server; the dataset has to notice the count
    // of zero and raise one.
    EXPECT_THROW(table.Post(), EZSQLException);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(F("nume").AsString(), QStringLiteral("Schimbat"));
    EXPECT_FALSE(db.InTransaction());
    table.Cancel();
    EXPECT_THROW(table.Delete(), EZSQLException);  // nor is a delete of a row that is gone
    // The record stays in the dataset although the server has only two rows left: a failed delete
    // does not remove it locally.
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(UpdateTest, AServerErrorLeavesTheRecordBeingEdited)
{
    table.Edit();
    F("nume").Clear();  // not null
    F("prenume").SetAsString(QStringLiteral("Ionel"));
    try {
        table.Post();
        FAIL();
    } catch (const EZSQLException& e) {
        // 23502 is PostgreSQL's code for a null in a column that is not null.
        EXPECT_EQ(e.SQLState, QStringLiteral("23502"));
    }
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(F("prenume").AsString(), QStringLiteral("Ionel"));
    // The record is still in dsEdit, so the mistake can be corrected and posted without another
    // Edit.
    F("nume").SetAsString(QStringLiteral("Avramescu"));
    table.Post();
    EXPECT_EQ(Db(QStringLiteral("select nume || ' ' || prenume from salarii0001.upd where id = 1")),
              QStringLiteral("Avramescu Ionel"));

    table.Append();
    EXPECT_THROW(table.Post(), EZSQLException);  // nume missing
    EXPECT_EQ(table.State(), dsInsert);
    // A failed insert must not leave an id in the record, as no such row exists.
    EXPECT_TRUE(F("id").IsNull());
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(UpdateTest, DeleteRemovesTheRowAndMovesToTheNext)
{
    table.SetRecNo(2);
    table.Delete();
    EXPECT_EQ(table.RecordCount(), 2);
    // The record after the deleted one moves up into its place and becomes current.
    EXPECT_EQ(F("nume").AsString(), QStringLiteral("Cazan"));
    table.Delete();
    // Cazan was the last record, so there is no next one and the cursor steps back to Avram.
    EXPECT_EQ(F("nume").AsString(), QStringLiteral("Avram"));
    EXPECT_EQ(Db(QStringLiteral("select string_agg(nume, ',') from salarii0001.upd")), QStringLiteral("Avram"));
}

TEST_F(UpdateTest, AbortInBeforePostStopsQuietly)
{
    // Abort raises EAbort. BeforePost runs ahead of the write, so the stored name is untouched,
    // and the exception still reaches the caller of Post.
    table.BeforePost = [](TDataSet&) { Abort(); };
    table.Edit();
    F("nume").SetAsString(QStringLiteral("Nu"));
    EXPECT_THROW(table.Post(), EAbort);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(F("nume").AsString(), QStringLiteral("Nu"));
    EXPECT_EQ(Db(QStringLiteral("select nume from salarii0001.upd where id = 1")), QStringLiteral("Avram"));
    table.Cancel();
}

TEST_F(UpdateTest, AfterApplyRunsInsideThePostsTransaction)
{
    bool inTransaction = false;
    // The handler only notes what it sees; the flag is checked after Post, which also proves that
    // the handler was called at all.
    table.AfterApply = [&](TDataSet& ds, TUpdateKind kind) {
        inTransaction = db.InTransaction();
        EXPECT_EQ(kind, ukInsert);
        // The record already shows what the server stored.
        db.Exec(QStringLiteral("update salarii0001.upd set note = 'id ' || id where id = $1 and note is null"),
                {ds.FieldByName(QStringLiteral("id")).AsInteger()});
    };
    table.Append();
    F("nume").SetAsString(QStringLiteral("Enache"));
    table.Post();
    EXPECT_TRUE(inTransaction);
    // "id 4" means that the serial's value was in the record before the commit, and that the
    // handler's own update was committed with the post.
    EXPECT_EQ(Db(QStringLiteral("select note from salarii0001.upd where nume = 'Enache'")), QStringLiteral("id 4"));

    // A failure there undoes the post and the handler's own statements.
    table.AfterApply = [&](TDataSet&, TUpdateKind) {
        // There is no where clause, so every row would carry the note if this were not rolled
        // back.
        db.ExecuteDirect(QStringLiteral("update salarii0001.upd set note = 'partial'"));
        throw Exception(QStringLiteral("stop"));
    };
    ExpectRefusedPostWritesNothing();

    // A delete goes the same way.
    table.AfterApply = [](TDataSet&, TUpdateKind kind) {
        // Throws for deletes alone, which also checks that the kind passed in is the right one.
        if (kind == ukDelete)
            throw Exception(QStringLiteral("keep it"));
    };
    EXPECT_THROW(table.Delete(), Exception);
    // Three rows from SetUp and the one added above: the refused delete took none away, here or on
    // the server.
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(Db(QStringLiteral("select count(*) from salarii0001.upd")), QStringLiteral("4"));
}

// The connection's own check runs first inside every change's transaction;
// raising refuses the change and leaves what was typed.
TEST_F(UpdateTest, TheConnectionsCheckRunsBeforeEveryPostAndDelete)
{
    QStringList vazute;
    db.BeforeApply = [&](TDataSet& ds) {
        EXPECT_EQ(&ds, &table);
        // One entry for each call, so the list shows both how often the check ran and whether a
        // transaction was open.
        vazute << (db.InTransaction() ? QStringLiteral("in") : QStringLiteral("out"));
        // Writes to row 2 while row 1 is being posted, so the note can only come from the check
        // and has to be committed together with the post.
        db.ExecuteDirect(QStringLiteral("update salarii0001.upd set note = 'verificat' where id = 2"));
    };
    table.Edit();
    F("suma").SetAsInteger(7);
    table.Post();
    EXPECT_EQ(vazute, QStringList{"in"});
    EXPECT_EQ(Db(QStringLiteral("select note from salarii0001.upd where id = 2")), QStringLiteral("verificat"));

    db.BeforeApply = [&](TDataSet&) {
        db.ExecuteDirect(QStringLiteral("update salarii0001.upd set note = 'partial' where id = 3"));
        throw Exception(QStringLiteral("refused"));
    };
    ExpectRefusedPostWritesNothing();
    const int randuri = table.RecordCount();
    // A delete passes through the same check, and its refusal keeps the record in the dataset.
    EXPECT_THROW(table.Delete(), Exception);
    EXPECT_EQ(table.RecordCount(), randuri);
    db.BeforeApply = nullptr;
}

TEST_F(UpdateTest, TablesWithoutKeyAreFoundByEveryOldValue)
{
    // Without a primary key, the row to update has to be found by all the values that were read.
    Sql(QStringLiteral("create table if not exists salarii0001.nokey(a int, b text);"
                       "truncate salarii0001.nokey; insert into salarii0001.nokey values (1, null), (2, 'x'), (2, 'x')"));
    TZTable t;
    t.Connection = &db;
    t.SetTableName(QStringLiteral("salarii0001.nokey"));
    t.SetSortedFields(QStringLiteral("a"));
    t.Open();
    t.Edit();
    t.FieldByName(QStringLiteral("b")).SetAsString(QStringLiteral("y"));
    t.Post();
    // The old b of this row was null. A plain "b = null" matches nothing, so the search has to
    // compare nulls in a way that finds them.
    EXPECT_EQ(Scalar(QStringLiteral("select b from salarii0001.nokey where a = 1")), QStringLiteral("y"));
    // Two identical rows: changing "one" would change both.
    t.Next();
    t.Edit();
    t.FieldByName(QStringLiteral("b")).SetAsString(QStringLiteral("z"));
    // The old values (2, 'x') fit two rows, so the update would touch both; it is refused, and the
    // count below shows that both kept 'x'.
    EXPECT_THROW(t.Post(), EZSQLException);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.nokey where b = 'x'")), QStringLiteral("2"));
}

TEST_F(UpdateTest, QueriesWriteToTheirOneTableOrNotAtAll)
{
    TZQuery one;
    one.Connection = &db;
    // The column mare is an expression and cannot be written, but id and nume come from one table,
    // so the query can still be modified through them.
    one.SQL.SetText(QStringLiteral("select id, nume, upper(nume) as mare from salarii0001.upd where id = :id"));
    one.ParamByName(QStringLiteral("id")).SetAsInteger(3);
    one.Open();
    EXPECT_TRUE(one.CanModify());
    one.Edit();
    one.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("Cazacu"));
    one.Post();
    EXPECT_EQ(Db(QStringLiteral("select nume from salarii0001.upd where id = 3")), QStringLiteral("Cazacu"));

    TZQuery join;
    join.Name = QStringLiteral("qJoin");
    join.Connection = &db;
    join.SQL.SetText(QStringLiteral("select a.id, b.denumire from salarii0001.upd a join salarii0001.sectii b on true"));
    // The join pairs every row with every row, so it would be empty without at least one here.
    Sql(QStringLiteral("insert into salarii0001.sectii(denumire) values ('S1')"));
    join.Open();
    EXPECT_FALSE(join.CanModify());
    try {
        join.Edit();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("qJoin: Cannot modify a read-only dataset"));
    }
    EXPECT_THROW(join.Append(), EDatabaseError);

    TZReadOnlyQuery ro;
    ro.Connection = &db;
    ro.SQL.SetText(QStringLiteral("select * from salarii0001.upd"));
    ro.Open();
    EXPECT_THROW(ro.Edit(), EDatabaseError);
    EXPECT_THROW(ro.Delete(), EDatabaseError);
    // A refused Edit or Delete does not change the state.
    EXPECT_EQ(ro.State(), dsBrowse);
}

TEST_F(UpdateTest, EditingEventsComeInTheOldOrder)
{
    QStringList log;
    // Makes a handler that adds one fixed word to the shared log, so the order of the calls can be
    // compared as a list.
    auto rec = [&log](const char* what) { return [&log, what](TDataSet&) { log << QString::fromLatin1(what); }; };
    table.BeforeEdit = rec("BeforeEdit");
    table.AfterEdit = rec("AfterEdit");
    table.BeforeInsert = rec("BeforeInsert");
    table.AfterInsert = rec("AfterInsert");
    table.OnNewRecord = rec("OnNewRecord");
    table.BeforePost = rec("BeforePost");
    table.AfterPost = rec("AfterPost");
    table.BeforeCancel = rec("BeforeCancel");
    table.AfterCancel = rec("AfterCancel");
    table.BeforeDelete = rec("BeforeDelete");
    table.AfterDelete = rec("AfterDelete");
    table.BeforeScroll = rec("BeforeScroll");
    table.AfterScroll = rec("AfterScroll");
    table.Edit();
    F("nume").SetAsString(QStringLiteral("X"));
    table.Post();
    table.Append();
    table.Cancel();
    table.Delete();
    // Edit, Post, Append, Cancel and Delete are traced in turn. Append and Delete change the
    // current record and so bring scroll events, as does cancelling an insert, which goes back to
    // the former record; a post in place brings none. OnNewRecord comes before AfterInsert.
    EXPECT_EQ(log, QStringList({"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeInsert",
                                "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel",
                                "BeforeScroll", "AfterCancel", "AfterScroll", "BeforeDelete", "BeforeScroll",
                                "AfterDelete", "AfterScroll"}));

    // Moving away posts what was typed, and drops a new record left empty.
    log.clear();
    table.Edit();
    F("nume").SetAsString(QStringLiteral("Y"));
    // Leaving an edited record posts it, so 'Y' is stored without a call to Post.
    table.Next();
    EXPECT_EQ(Db(QStringLiteral("select count(*) from salarii0001.upd where nume = 'Y'")), QStringLiteral("1"));
    table.Append();
    // Nothing was typed into the new record, so leaving it discards it. Posting it would have
    // failed, since nume may not be null.
    table.First();
    // Three rows less the one deleted above.
    EXPECT_EQ(table.RecordCount(), 2);
}
