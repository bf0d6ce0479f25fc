#pragma once
// Test access to the throw-away PostgreSQL server that test.sh starts
// (PGHOST, PGPORT and PGUSER come from the environment).
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace testsupport {

// The database every suite copies: the public schema and one company.
inline constexpr const char* TemplateDatabase = "kelbo_template";
// The company schema of the template.
inline constexpr const char* TemplateSchema = "salarii0001";

// A plain libpq connection for setting up and checking rows directly.
class PgConn {
public:
    explicit PgConn(const QString& database);
    ~PgConn();
    PgConn(const PgConn&) = delete;
    PgConn& operator=(const PgConn&) = delete;

    PGconn* get() const { return conn_; }
    // The server process of this connection's session.
    int pid() const { return PQbackendPID(conn_); }
    // Runs statements; throws with the server's message on failure.
    void exec(const QString& sql);
    // The first column of the first row, as text (empty when no row).
    QString scalar(const QString& sql, const QStringList& params = {});
    // All rows, each as its columns' texts.
    QList<QStringList> rows(const QString& sql, const QStringList& params = {});

private:
    PGconn* conn_ = nullptr;
};

// The fixture of a suite that needs a database: each suite gets its own
// fresh copy of the template, dropped when the suite ends.
class DbSuite : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Name of the current suite's database.
    static QString DatabaseName();
    // A connection string for it (host, port and user from the environment).
    static QString ConnInfo();
};

// The fixture of tests that change rows freely: each test gets its own fresh
// copy of the template (a little slower than one per suite).
class DbPerTest : public ::testing::Test {
public:
    void SetUp() override;
    // True: the copy is a database whose locale is C (lower() and the
    // ordering of the server know no letter beyond ASCII).
    virtual bool LocaleC() const { return false; }
    void TearDown() override;
    static QString DatabaseName();
    static QString ConnInfo();
};

// Holds on until another session of the server waits for a lock that the
// session `pid` holds (true), or `stop` says the waiting is over or the
// deadline passed (false). A session that keeps a transaction open for
// another workstation to run into ends it after this, never after a time.
bool WaitForLockWaiter(int pid, const std::function<bool()>& stop);
// The same, asking through `asking` (a session of the same server), as a
// test that waits many times does.
bool WaitForLockWaiter(PgConn& asking, int pid, const std::function<bool()>& stop);

// The role that owns the program's schemas, tables and functions in the
// database `db` is connected to: each database has its own, made when its
// public script first ran (a copy shares its source's).
QString OwnerRoleOf(PgConn& db);

// Creates the template database from the public schema's script, which
// also carries the company script (its one company made by the server's
// function, as the program makes one).
void BuildTemplate(const QString& publicSql);

}  // namespace testsupport
