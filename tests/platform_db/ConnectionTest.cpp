#include "DbFixture.h"

#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "tests/support/Asteapta.h"

#include <QApplication>
#include <functional>
#include <vector>

class ConnectionTest : public DbFixture {};

TEST_F(ConnectionTest, ConnectFailureCarriesLibpqMessage)
{
    TZConnection bad;
    bad.Database = DatabaseName();
    bad.HostName = QStringLiteral("127.0.0.1");
    bad.Port = 1;
    try {
        bad.Connect();
        FAIL() << "connected to port 1";
    } catch (const EZSQLException& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("port 1"))) << e.Message.toStdString();
        EXPECT_EQ(e.Message, e.Message.trimmed());
    }
    EXPECT_FALSE(bad.Connected());

    TZConnection noDatabase;
    noDatabase.Database = QStringLiteral("no_such_database_kelbo");
    EXPECT_THROW(noDatabase.Connect(), EZSQLException);
}

TEST_F(ConnectionTest, ConnectsThroughTheEnvironmentAndReconnectsOnDemand)
{
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(db.Protocol, QStringLiteral("postgresql-8.1"));
    EXPECT_EQ(QString::fromUtf8(PQparameterStatus(db.Handle(), "client_encoding")), QStringLiteral("UTF8"));
    EXPECT_EQ(QString::fromUtf8(PQparameterStatus(db.Handle(), "application_name")), QStringLiteral("kelbo"));
    db.Disconnect();
    EXPECT_FALSE(db.Connected());
    // A statement on a closed connection opens it again, as datasets expect.
    EXPECT_EQ(db.ExecuteDirect(QStringLiteral("select 1")), 1);
    EXPECT_TRUE(db.Connected());
}

TEST_F(ConnectionTest, ScriptsAndBoundStatementsReportRowsTouched)
{
    EXPECT_EQ(db.ExecuteDirect(QStringLiteral("create temp table conn_t(a int, b text); "
                                              "insert into conn_t values (1,'x'),(2,'y'),(3,'z'); "
                                              "update conn_t set b = 'w' where a >= 2")),
              2);
    EXPECT_EQ(db.Exec(QStringLiteral("update conn_t set b = $1 where a = $2 or b = $3"),
                      {QStringLiteral("it's; \\ ăș"), 1, QVariant()}),
              1);
    const TPgResult r = db.Execute(QStringLiteral("select b from conn_t where a = 1"));
    EXPECT_EQ(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)), QStringLiteral("it's; \\ ăș"));
}

TEST_F(ConnectionTest, ServerErrorsRaiseWithTheServersMessage)
{
    try {
        db.ExecuteDirect(QStringLiteral("select * from no_such_table_kelbo"));
        FAIL();
    } catch (const EZSQLException& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("no_such_table_kelbo"))) << e.Message.toStdString();
        EXPECT_EQ(e.SQLState, QStringLiteral("42P01"));
        EXPECT_FALSE(e.Message.endsWith(u'\n'));
    }
    // The connection is usable after the error.
    EXPECT_EQ(db.ExecuteDirect(QStringLiteral("select 1")), 1);
}

// A statement the user's role may not run is told in the program's words
// (the server's name of the table helps no clerk); a refusal the program's
// own server functions raise keeps what it says.
TEST_F(ConnectionTest, AStatementRefusedToTheRoleIsToldInTheProgramsWords)
{
    const QString rol = QStringLiteral("cl_fara_drepturi_%1").arg(QCoreApplication::applicationPid());
    Sql(QStringLiteral("drop role if exists %1; create role %1").arg(rol));
    db.ExecuteDirect(QStringLiteral("create temp table conn_refuz(a int)"));
    db.ExecuteDirect(QStringLiteral("set role %1").arg(rol));
    const std::pair<const char*, const char*> cazuri[] = {
        {"insert into conn_refuz values (1)", "Nu aveti drepturi pentru a accesa aceasta prelucrare !"},
        {"do $$ begin raise exception 'Doar administratorii' using errcode = 'insufficient_privilege'; end $$",
         "Doar administratorii"},
    };
    for (const auto& [sql, mesaj] : cazuri) {
        try {
            db.ExecuteDirect(QString::fromLatin1(sql));
            ADD_FAILURE() << sql;
        } catch (const EZSQLException& e) {
            if (QByteArray(mesaj).startsWith("Nu aveti"))
                EXPECT_EQ(e.Message, QString::fromLatin1(mesaj)) << sql;
            else
                EXPECT_TRUE(e.Message.contains(QString::fromLatin1(mesaj))) << e.Message.toStdString();
            EXPECT_EQ(e.SQLState, QStringLiteral("42501")) << sql;
        }
    }
    db.ExecuteDirect(QStringLiteral("reset role"));
    EXPECT_EQ(db.ExecuteDirect(QStringLiteral("insert into conn_refuz values (1)")), 1);
    db.Disconnect();
    Sql(QStringLiteral("drop role %1").arg(rol));
}

// A write a foreign key refuses is told in the words the program gave that
// key: a row that names one gone, or a row still named that is deleted or
// renumbered. A key the program gave no words keeps the server's.
TEST_F(ConnectionTest, AForeignKeysRefusalIsToldInTheWordsGivenForIt)
{
    db.ExecuteDirect(QStringLiteral("create temp table conn_catalog(id int primary key); "
                                    "create temp table conn_linie(id int, idcatalog int constraint conn_linie_cheie "
                                    "references conn_catalog (id), idalt int constraint conn_linie_alta "
                                    "references conn_catalog (id)); "
                                    "insert into conn_catalog values (1), (2); insert into conn_linie values (1, 1, 2)"));
    db.ForeignKeyMessages[QStringLiteral("conn_linie_cheie")] = {QStringLiteral("idcatalog"), QStringLiteral("GONE"),
                                                                 QStringLiteral("IN USE")};
    const auto refuz = [this](const char* sql) {
        try {
            db.ExecuteDirect(QString::fromLatin1(sql));
        } catch (const EZSQLException& e) {
            return e.SQLState + u' ' + e.Message;
        }
        return QString();
    };
    EXPECT_EQ(refuz("insert into conn_linie values (2, 3, null)"), QStringLiteral("23503 GONE"));
    EXPECT_EQ(refuz("update conn_linie set idcatalog = 9"), QStringLiteral("23503 GONE"));
    EXPECT_EQ(refuz("delete from conn_catalog where id = 1"), QStringLiteral("23503 IN USE"));
    EXPECT_EQ(refuz("update conn_catalog set id = 5 where id = 1"), QStringLiteral("23503 IN USE"));
    EXPECT_TRUE(refuz("delete from conn_catalog where id = 2").contains(QStringLiteral("conn_linie_alta")));
    EXPECT_EQ(db.ExecuteDirect(QStringLiteral("delete from conn_linie")), 1);
}

TEST_F(ConnectionTest, ExplicitTransactionsCommitAndRollBack)
{
    Sql(QStringLiteral("create table salarii0001.conn_tx(a int)"));
    db.StartTransaction();
    EXPECT_TRUE(db.InTransaction());
    EXPECT_THROW(db.StartTransaction(), EZSQLException);
    db.ExecuteDirect(QStringLiteral("insert into salarii0001.conn_tx values (1)"));
    db.Rollback();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.conn_tx")), QStringLiteral("0"));

    db.StartTransaction();
    db.ExecuteDirect(QStringLiteral("insert into salarii0001.conn_tx values (2)"));
    db.Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.conn_tx")), QStringLiteral("1"));
    EXPECT_THROW(db.Commit(), EZSQLException);
    EXPECT_THROW(db.Rollback(), EZSQLException);

    // A failed statement poisons the transaction; committing it must not
    // look like success.
    db.StartTransaction();
    db.ExecuteDirect(QStringLiteral("insert into salarii0001.conn_tx values (3)"));
    EXPECT_THROW(db.ExecuteDirect(QStringLiteral("select 1/0")), EZSQLException);
    EXPECT_THROW(db.Commit(), EZSQLException);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.conn_tx")), QStringLiteral("1"));
}

TEST_F(ConnectionTest, TransactionGuardUndoesUnlessCommittedAndNestsWithSavepoints)
{
    Sql(QStringLiteral("create table salarii0001.conn_guard(a int)"));
    {
        TransactionGuard guard(db);
        db.ExecuteDirect(QStringLiteral("insert into salarii0001.conn_guard values (1)"));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.conn_guard")), QStringLiteral("0"));
    {
        TransactionGuard guard(db);
        db.ExecuteDirect(QStringLiteral("insert into salarii0001.conn_guard values (1)"));
        guard.Commit();
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.conn_guard")), QStringLiteral("1"));

    // Inside the caller's transaction a guard undoes only its own work.
    db.StartTransaction();
    db.ExecuteDirect(QStringLiteral("insert into salarii0001.conn_guard values (2)"));
    {
        TransactionGuard guard(db);
        db.ExecuteDirect(QStringLiteral("insert into salarii0001.conn_guard values (3)"));
        EXPECT_THROW(db.ExecuteDirect(QStringLiteral("select 1/0")), EZSQLException);
    }
    EXPECT_TRUE(db.InTransaction());
    db.Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(a::text, ',' order by a) from salarii0001.conn_guard")),
              QStringLiteral("1,2"));
}

TEST_F(ConnectionTest, TableInfoKnowsKeysAndConstantDefaults)
{
    Sql(QStringLiteral("create table salarii0001.\"Conn Info\"(a int, b int, c text default 'x''y', "
                       "d numeric(10,2) default 0, e date default now(), f boolean default false, "
                       "g serial, primary key (b, a))"));
    const TPgResult r = db.Execute(QStringLiteral("select * from salarii0001.\"Conn Info\""));
    const auto info = db.TableInfo(PQftable(r.get(), 0));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sqlName, QStringLiteral("salarii0001.\"Conn Info\""));
    EXPECT_EQ(info->primaryKey, (std::vector<int>{1, 2}));
    ASSERT_EQ(info->columns.size(), 7u);
    EXPECT_EQ(info->columns[2].constantDefault, std::optional<QByteArray>("x'y"));
    EXPECT_EQ(info->columns[3].constantDefault, std::optional<QByteArray>("0"));
    EXPECT_FALSE(info->columns[4].constantDefault);  // now() is the server's business
    EXPECT_EQ(info->columns[5].constantDefault, std::optional<QByteArray>("f"));
    EXPECT_FALSE(info->columns[6].constantDefault);  // nextval
    EXPECT_EQ(db.TableInfo(PQftable(r.get(), 0)), info);  // cached
}

TEST_F(ConnectionTest, TheHourGlassShowsWhileAStatementRuns)
{
    // A notice arrives while the statement runs: the cursor is the wait
    // cursor then, and is given back afterwards, errors included.
    static bool waitCursorSeen = false;
    PQsetNoticeProcessor(
        db.Handle(),
        [](void*, const char*) {
            waitCursorSeen = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        },
        nullptr);
    db.ExecuteDirect(QStringLiteral("do $$ begin raise notice 'busy'; end $$"));
    EXPECT_TRUE(waitCursorSeen);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_THROW(db.ExecuteDirect(QStringLiteral("select 1/0")), EZSQLException);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A session opened in the background: the server's own list of sessions
// says which one a connection got.
class BackgroundConnectTest : public DbFixture {
protected:
    QStringList Sessions()
    {
        return Scalar(QStringLiteral("select coalesce(string_agg(pid::text, ',' order by pid), '') from "
                                     "pg_stat_activity where datname = current_database() and application_name = "
                                     "'kelbo'"))
            .split(u',', Qt::SkipEmptyParts);
    }

    // The session the background opened for `c`, once the server lists it.
    QString BackgroundSession(const QStringList& before)
    {
        QString pid;
        testsupport::WaitUntil([&] {
            for (const QString& p : Sessions())
                if (!before.contains(p))
                    pid = p;
            return !pid.isEmpty();
        });
        return pid;
    }

    static QString Pid(TZConnection& c) { return QString::number(PQbackendPID(c.Handle())); }
};

TEST_F(BackgroundConnectTest, ConnectTakesTheSessionOpenedWithTheSameSettings)
{
    TZConnection c;
    c.Database = DatabaseName();
    const QStringList before = Sessions();
    c.ConnectInBackground();
    const QString opened = BackgroundSession(before);
    ASSERT_FALSE(opened.isEmpty());
    c.Connect();
    EXPECT_EQ(Pid(c), opened);
    EXPECT_EQ(Sessions().size(), before.size() + 1);
    EXPECT_EQ(c.ExecuteDirect(QStringLiteral("select 1")), 1);
}

TEST_F(BackgroundConnectTest, OtherSettingsAtConnectCloseItAndOpenTheirOwn)
{
    // A session in another encoding would read and write every text wrong.
    TZConnection c;
    c.Database = DatabaseName();
    c.ClientCodepage = QStringLiteral("LATIN1");
    const QStringList before = Sessions();
    c.ConnectInBackground();
    const QString opened = BackgroundSession(before);
    ASSERT_FALSE(opened.isEmpty());
    c.ClientCodepage = QStringLiteral("UTF8");
    c.Connect();
    EXPECT_NE(Pid(c), opened);
    EXPECT_EQ(QString::fromUtf8(PQparameterStatus(c.Handle(), "client_encoding")), QStringLiteral("UTF8"));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !Sessions().contains(opened); }));
}

TEST_F(BackgroundConnectTest, ASessionThatCouldNotOpenIsReportedByConnect)
{
    TZConnection c;
    c.Database = DatabaseName();
    c.HostName = QStringLiteral("127.0.0.1");
    c.Port = 1;
    c.ConnectInBackground();
    try {
        c.Connect();
        FAIL() << "connected to port 1";
    } catch (const EZSQLException& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("port 1"))) << e.Message.toStdString();
    }
    EXPECT_FALSE(c.Connected());
}

TEST_F(BackgroundConnectTest, ASessionNeverTakenIsClosedWithTheConnection)
{
    const QStringList before = Sessions();
    QString opened;
    {
        TZConnection c;
        c.Database = DatabaseName();
        c.ConnectInBackground();
        opened = BackgroundSession(before);
        ASSERT_FALSE(opened.isEmpty());
    }
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !Sessions().contains(opened); }));
}

// A connection broken under the program (the server restarted, an
// administrator ended the session): the statement is reported, never run
// again blindly, and the next one runs in a session set up as before.
class ConnectionLossTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        station.Database = DatabaseName();
        station.Connect();
    }

    // Ends the station's session from outside and waits until it is gone.
    void EndSession()
    {
        const QString pid = QString::number(PQbackendPID(station.Handle()));
        ASSERT_EQ(Scalar(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(pid)), QStringLiteral("t"));
    }

    QString Where()
    {
        return QString::fromUtf8(PQgetvalue(station.Execute(QStringLiteral("select v from cl_where")).get(), 0, 0));
    }

    TZConnection station;
};

TEST_F(ConnectionLossTest, TheSessionComesBackWithItsParametersAndTheUserIsTold)
{
    Sql(QStringLiteral("create table public.cl_where(v text); insert into public.cl_where values ('public');"
                       "create table salarii0001.cl_where(v text); insert into salarii0001.cl_where values ('firma')"));
    station.SetSessionParameter(QStringLiteral("search_path"), QStringLiteral("salarii0001, public"));
    EXPECT_EQ(Where(), QStringLiteral("firma"));
    EndSession();
    try {
        Where();
        FAIL() << "a broken connection went unnoticed";
    } catch (const EConnectionLost& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt si a fost refacuta. "
                                            "Operatia nu a fost efectuata, reluati-o!"));
    }
    // The unqualified name still means the company's table.
    EXPECT_EQ(Where(), QStringLiteral("firma"));
    EXPECT_EQ(QString::fromUtf8(PQgetvalue(station.Execute(QStringLiteral("show search_path")).get(), 0, 0)),
              QStringLiteral("salarii0001, public"));
    // A deliberate disconnect starts afresh.
    station.Disconnect();
    EXPECT_EQ(Where(), QStringLiteral("public"));
}

TEST_F(ConnectionLossTest, NothingOfABrokenTransactionRunsOutsideIt)
{
    Sql(QStringLiteral("create table salarii0001.cl_tx(a int)"));
    const QString lost = QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt. Operatia a fost anulata "
                                        "in intregime, reluati-o!");
    auto insert = [this](int a) {
        station.ExecuteDirect(QStringLiteral("insert into salarii0001.cl_tx values (%1)").arg(a));
    };
    {
        TransactionGuard guard(station);
        insert(1);
        EndSession();
        for (int a : {2, 3}) {
            try {
                insert(a);
                ADD_FAILURE() << a << " ran in a new session";
            } catch (const EConnectionLost& e) {
                EXPECT_EQ(e.Message, lost);
            }
        }
        EXPECT_TRUE(station.InTransaction());
        EXPECT_THROW(TransactionGuard inner(station), EConnectionLost);
    }
    EXPECT_FALSE(station.InTransaction());
    insert(4);
    {
        // Broken just before its commit.
        TransactionGuard guard(station);
        insert(5);
        EndSession();
        EXPECT_THROW(guard.Commit(), EConnectionLost);
    }
    insert(6);
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(a::text, ',' order by a) from salarii0001.cl_tx")),
              QStringLiteral("4,6"));
}

// A session waits for another session's lock no longer than LockWaitMs.
// What gave up is told to OnLockTimeout, which may change the message the
// caller's error carries; asked to, a statement that left nothing behind
// (one statement outside a transaction) runs again, while one inside a
// transaction, or a script that ends a transaction of its own, is only
// refused. The program's own refusal of a lock (a function raising
// lock_not_available) is told as its own.
TEST_F(ConnectionTest, AWaitForALockEndsAndRunsAgainOnlyWhenNothingStayedBehind)
{
    Sql(QStringLiteral("create table if not exists conn_blocare(a int)"));
    TZConnection c;
    c.Database = DatabaseName();
    c.LockWaitMs = 200;
    c.Connect();
    EXPECT_EQ(QByteArray(PQgetvalue(c.Execute(QStringLiteral("show lock_timeout")).get(), 0, 0)), QByteArray("200ms"));
    testsupport::PgConn tine(DatabaseName());
    const auto ia = [&] { tine.exec(QStringLiteral("begin; lock table conn_blocare in access exclusive mode")); };
    struct Apel {
        QString mesaj;
        bool propriu, dinNou;
    };
    std::vector<Apel> apeluri;
    c.OnLockTimeout = [&](QString& mesaj, bool propriu, bool dinNou) {
        apeluri.push_back({mesaj, propriu, dinNou});
        mesaj = QStringLiteral("tinut de altcineva");
        if (dinNou && !propriu)
            tine.exec(QStringLiteral("rollback"));
        return !propriu;
    };
    const auto refuz = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const EZSQLException& e) {
            EXPECT_EQ(e.SQLState, QStringLiteral("55P03"));
            return e.Message;
        }
        return QStringLiteral("<nerefuzat>");
    };
    // A lone statement: run again once the holder has let go.
    ia();
    EXPECT_EQ(PQntuples(c.ExecuteParams(QStringLiteral("select * from conn_blocare"), {}).get()), 0);
    ASSERT_EQ(apeluri.size(), 1u);
    EXPECT_TRUE(apeluri[0].dinNou);
    EXPECT_FALSE(apeluri[0].propriu);
    EXPECT_TRUE(apeluri[0].mesaj.contains(QStringLiteral("lock timeout"))) << apeluri[0].mesaj.toStdString();
    // Inside a transaction: refused with the answer's message.
    ia();
    c.StartTransaction();
    EXPECT_EQ(refuz([&] { c.Execute(QStringLiteral("select * from conn_blocare")); }),
              QStringLiteral("tinut de altcineva"));
    c.Rollback();
    ASSERT_EQ(apeluri.size(), 2u);
    EXPECT_FALSE(apeluri[1].dinNou);
    // A script that ends a transaction of its own.
    EXPECT_EQ(refuz([&] { c.Execute(QStringLiteral("insert into conn_blocare values (1); commit")); }),
              QStringLiteral("tinut de altcineva"));
    ASSERT_EQ(apeluri.size(), 3u);
    EXPECT_FALSE(apeluri[2].dinNou);
    tine.exec(QStringLiteral("rollback"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from conn_blocare")), QStringLiteral("0"));
    // The program's own refusal.
    EXPECT_EQ(refuz([&] {
                  c.Execute(QStringLiteral("do $$ begin raise exception 'ocupat' using errcode = 'lock_not_available'; "
                                           "end $$"));
              }),
              QStringLiteral("tinut de altcineva"));
    ASSERT_EQ(apeluri.size(), 4u);
    EXPECT_TRUE(apeluri[3].propriu);
    EXPECT_EQ(apeluri[3].mesaj, QStringLiteral("ocupat"));
}

// libpq reads a value up to its first NUL: such a value would be saved cut
// short, so it is refused, wherever it is bound.
TEST_F(ConnectionTest, ANulInAValueIsRefusedWhereverItIsBound)
{
    Sql(QStringLiteral("create table salarii0001.cl_nul(id serial primary key, t text)"));
    const QString cuNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    TZTable table;
    table.Connection = &db;
    table.SetTableName(QStringLiteral("salarii0001.cl_nul"));
    table.Open();
    TZQuery query;
    query.Connection = &db;
    query.SQL.SetText(QStringLiteral("insert into salarii0001.cl_nul(t) values (:t); select 1"));
    struct Case { const char* name; std::function<void()> bind; } cases[] = {
        {"field", [&] {
             table.Append();
             table.FieldByName(QStringLiteral("t")).SetAsString(cuNul);
             table.Post();
         }},
        {"query parameter", [&] {
             query.ParamByName(QStringLiteral("t")).SetAsString(cuNul);
             query.ExecSQL();
         }},
        {"statement value", [&] { db.Exec(QStringLiteral("insert into salarii0001.cl_nul(t) values ($1)"), {cuNul}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.bind();
            ADD_FAILURE() << "saved";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("Valoarea contine caracterul NUL (cod 0), care nu poate fi salvat in "
                                                "baza de date!"));
        }
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.cl_nul")), QStringLiteral("0"));
        EXPECT_FALSE(db.InTransaction());
    }
    // The record keeps what was typed, to be mended.
    EXPECT_EQ(table.State(), dsInsert);
    EXPECT_EQ(table.FieldByName(QStringLiteral("t")).AsString(), cuNul);
    table.FieldByName(QStringLiteral("t")).SetAsString(QStringLiteral("abcd"));
    table.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select t from salarii0001.cl_nul")), QStringLiteral("abcd"));
}

TEST_F(ConnectionLossTest, AScriptCutOffByTheBreakIsReportedAndLeavesNothing)
{
    Sql(QStringLiteral("create table salarii0001.cl_script(a int)"));
    TZQuery script;
    script.Connection = &station;
    script.SQL.SetText(QStringLiteral("insert into salarii0001.cl_script values (:a);\n"
                                      "insert into salarii0001.cl_script values (:a::int + 1)"));
    script.ParamByName(QStringLiteral("a")).SetAsInteger(1);
    EndSession();
    EXPECT_THROW(script.ExecSQL(), EConnectionLost);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from salarii0001.cl_script")), QStringLiteral("0"));
    script.ExecSQL();  // run again by the user, on the new session
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(a::text, ',' order by a) from salarii0001.cl_script")),
              QStringLiteral("1,2"));
}

// Every way a server failure reaches the program (libpq, a client tool, the
// server's own shutdown codes) is told in one text, and so is a statement
// refused to the user's role; other errors keep theirs.
TEST(MesajServer, ALostServerIsToldInOneTextOtherErrorsKeepTheirs)
{
    const QString pierdut = QString::fromLatin1(kServerIndisponibil);
    const QString refuz = QString::fromLatin1(kFaraDrepturi);
    struct Caz {
        const char* mesaj;
        const char* stare;
        const QString* asteptat;  // null: the message itself
    } cazuri[] = {
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally", "", &pierdut},
        {"FATAL:  terminating connection due to administrator command", "", &pierdut},
        {"anything", "57P01", &pierdut},
        {"anything", "08006", &pierdut},
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused", "", &pierdut},
        {"pg_dump: error: query failed: no connection to the server", "", &pierdut},
        {"FATAL:  the database system is shutting down", "", &pierdut},
        {"duplicate key value violates unique constraint \"personal_pkey\"", "23505", nullptr},
        {"password authentication failed for user \"x\"", "28P01", nullptr},
        {"permission denied for table personal", "42501", &refuz},
        {"permisiune refuzata pentru tabelul personal", "42501", &refuz},
        {"must be owner of table personal", "42501", &refuz},
        {"pg_dump: error: query failed: ERROR:  permission denied for table personal", "", &refuz},
        {"pg_dump: error: query failed: ERROR:  relation \"x\" does not exist", "", nullptr},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(MesajServer(QString::fromLatin1(c.mesaj), QString::fromLatin1(c.stare)),
                  c.asteptat ? *c.asteptat : QString::fromLatin1(c.mesaj))
            << c.mesaj;
}

// Every error the program turns into a message, by the cause it is told as:
// libpq's refusals of a new session (for the program's connection, its
// question sessions and pg_dump alike), the server's, the tools'. A limit
// of sessions is a limit, named with the login and the server; a refusal by
// the server's rules of who may connect keeps its own words; only a server
// that stopped, broke the session or cannot be reached is told as such.
TEST(MesajServer, EveryErrorIsToldAsItsCause)
{
    using C = CauzaEroare;
    const QString pierdut = QString::fromLatin1(kServerIndisponibil);
    struct Caz {
        const char* mesaj;
        const char* stare;
        C cauza;
        const char* inceput;  // how the message told begins; null: the message itself
    } cazuri[] = {
        // A login's limit of sessions (CONNECTION LIMIT), as pg_dump and libpq word it.
        {"pg_dump: error: connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  too many connections for "
         "role \"pers\"",
         "", C::SesiuniUtilizator,
         "Utilizatorul pers are deschise la serverul de baze de date 127.0.0.1 (portul 5432) toate sesiunile pe care "
         "serverul i le permite"},
        {"connection to server at \"db.firma.ro\" (10.0.0.5), port 5433 failed: FATAL:  too many connections for role "
         "\"sal\"",
         "", C::SesiuniUtilizator,
         "Utilizatorul sal are deschise la serverul de baze de date db.firma.ro (portul 5433) toate sesiunile"},
        {"connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  too many connections for "
         "role \"x\"",
         "", C::SesiuniUtilizator, "Utilizatorul x are deschise la serverul de baze de date de pe acest calculator"},
        // The server's or the database's limit.
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  sorry, too many clients already", "",
         C::SesiuniServer, "Serverul de baze de date are deschise toate sesiunile pe care le primeste"},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  remaining connection slots are reserved "
         "for roles with the SUPERUSER attribute",
         "", C::SesiuniServer, "Serverul de baze de date are deschise toate sesiunile"},
        {"FATAL:  too many connections for database \"salarii\"", "", C::SesiuniServer,
         "Serverul de baze de date are deschise toate sesiunile"},
        {"anything", "53300", C::SesiuniServer, "Serverul de baze de date are deschise toate sesiunile"},
        // The server's rules of who may connect: its own words.
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed for user "
         "\"pers\"",
         "", C::Alta, nullptr},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  no pg_hba.conf entry for host "
         "\"10.0.0.9\", user \"pers\", database \"salarii\", no encryption",
         "", C::Alta, nullptr},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"salarii2\" does not exist", "",
         C::Alta, nullptr},
        {"connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied", "", C::Alta,
         nullptr},
        // A server that is not there.
        {"connection to server at \"127.0.0.1\", port 5432 failed: Connection refused\n\tIs the server running on "
         "that host and accepting TCP/IP connections?",
         "", C::LegaturaPierduta, ""},
        {"server closed the connection unexpectedly", "", C::LegaturaPierduta, ""},
        {"FATAL:  terminating connection due to administrator command", "57P01", C::LegaturaPierduta, ""},
        {"pg_dump: error: query failed: no connection to the server", "", C::LegaturaPierduta, ""},
        // A refusal of a statement to the role.
        {"permission denied for table personal", "42501", C::FaraDrepturi, kFaraDrepturi},
        {"pg_dump: error: query failed: ERROR:  permission denied for table personal", "", C::FaraDrepturi,
         kFaraDrepturi},
        // Anything else, in its own words.
        {"duplicate key value violates unique constraint \"personal_pkey\"", "23505", C::Alta, nullptr},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mesaj);
        const QString mesaj = QString::fromUtf8(c.mesaj), stare = QString::fromLatin1(c.stare);
        EXPECT_EQ(int(CauzaErorii(mesaj, stare)), int(c.cauza));
        EXPECT_EQ(EsteLegaturaPierduta(mesaj, stare), c.cauza == C::LegaturaPierduta);
        const QString spus = MesajServer(mesaj, stare);
        if (!c.inceput)
            EXPECT_EQ(spus, mesaj);
        else if (c.cauza == C::LegaturaPierduta)
            EXPECT_EQ(spus, pierdut);
        else
            EXPECT_TRUE(spus.startsWith(QString::fromUtf8(c.inceput))) << spus.toStdString();
    }
}

// The program's connection refused a session by the login's limit: the
// clerk is told that, not that the server stopped, and a session that
// broke under it is told why it could not be opened again.
TEST_F(ConnectionTest, ALoginAtItsLimitOfSessionsIsToldSoWhenConnectingAndReconnecting)
{
    const QString rol = QStringLiteral("limita_%1").arg(QCoreApplication::applicationPid());
    testsupport::PgConn server(QStringLiteral("postgres"));
    server.exec(QStringLiteral("create role %1 login password 'parola limita' connection limit 1; "
                               "grant connect on database %2 to %1")
                    .arg(rol, DatabaseName()));
    struct Sterge {
        testsupport::PgConn& s;
        QString rol;
        ~Sterge()
        {
            s.exec(QStringLiteral("select pg_terminate_backend(pid, 5000) from pg_stat_activity where usename = '%1'")
                       .arg(rol));
            s.exec(QStringLiteral("drop owned by %1; drop role if exists %1").arg(rol));
        }
    } sterge{server, rol};
    auto conexiune = [&](TZConnection& c) {
        c.HostName = QStringLiteral("127.0.0.1");
        c.Port = qEnvironmentVariableIntValue("PGPORT");
        c.User = rol;
        c.Password = QStringLiteral("parola limita");
        c.Database = DatabaseName();
    };
    TZConnection prima, a_doua;
    conexiune(prima);
    conexiune(a_doua);
    prima.Connect();
    try {
        a_doua.Connect();
        ADD_FAILURE() << "a second session was opened";
    } catch (const EZSQLException& e) {
        EXPECT_EQ(e.SQLState, QStringLiteral("53300"));
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Utilizatorul %1 are deschise la serverul de baze de date "
                                                        "127.0.0.1 (portul %2) toate sesiunile pe care serverul i le "
                                                        "permite")
                                             .arg(rol)
                                             .arg(qEnvironmentVariableIntValue("PGPORT"))))
            << e.Message.toStdString();
    }
    // The first session ended under the program while another took the
    // only place left.
    const int pid = PQbackendPID(prima.Handle());
    server.exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid));
    a_doua.Connect();
    try {
        prima.Execute(QStringLiteral("select 1"));
        ADD_FAILURE() << "the statement ran";
    } catch (const EConnectionLost& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt si nu a "
                                                        "putut fi refacuta. Reluati operatia cand serverul este din "
                                                        "nou disponibil!\nUtilizatorul %1 are deschise")
                                             .arg(rol)))
            << e.Message.toStdString();
    }
}
