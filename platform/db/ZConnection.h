#pragma once
// The one database connection of the program, over libpq. Datasets run
// their statements through it; it also keeps what they need to know of the
// tables they write (names, columns, primary keys), looked up once.
#include "platform/core/Component.h"
#include "platform/db/CopyRows.h"
#include "platform/db/DbErrors.h"
#include "platform/db/PgText.h"
#include "platform/db/SqlText.h"

#include <QVariantList>
#include <functional>
#include <future>
#include <libpq-fe.h>
#include <memory>
#include <unordered_map>

class TDataSet;

// A result shared by the datasets that read it, freed with the last one.
using TPgResult = std::shared_ptr<PGresult>;

// What a dataset reads: a result with its rows, or, for a whole table, the
// result describing its columns and the rows COPY sent.
struct TPgRows {
    TPgRows(TPgResult r = {}, std::shared_ptr<const TCopiedRows> c = {}) : result(std::move(r)), copied(std::move(c)) {}
    TPgResult result;
    std::shared_ptr<const TCopiedRows> copied;
};

// Rows touched by the statement of a result ("UPDATE 3" -> 3).
int RowsAffectedOf(const TPgResult& result);

// One statement of a script with its bound values.
struct TPgStatement {
    QString sql;
    TPgParams params;
};

struct TTableInfo {
    struct Column {
        int number = 0;  // attnum, as PQftablecol reports it
        QString name;
        unsigned typeOid = 0;
        bool generated = false;  // computed by the server, never written
        // A default that is a plain constant, in text format; defaults that
        // are expressions (nextval, now()) are left to the server.
        std::optional<QByteArray> constantDefault;
    };
    unsigned oid = 0;
    QString schema;
    QString name;
    QString sqlName;  // "schema"."table", quoted where needed
    std::vector<Column> columns;
    std::vector<int> primaryKey;  // column numbers

    const Column* ColumnByNumber(int number) const;
};

// What a program with windows does while a statement waits for the
// server's answer longer than a moment (TZConnection::WaitMomentMs): it
// keeps its windows painted, says what the statement waits for and lets the
// user give the wait up. Begin comes once the moment has passed, with the
// session's process on the server; then Continue, about twenty times a
// second, until the answer comes; false gives the wait up: the statement is
// cancelled on the server (nothing of it stays; a transaction it ran in is
// left failed, for its owner to undo) and raises kAsteptareAbandonata.
// End follows, whatever way the statement ended. None of them may raise.
class TServerWait {
public:
    virtual ~TServerWait() = default;
    virtual void Begin(int serverPid) = 0;
    virtual bool Continue() = 0;
    virtual void End() = 0;
};

// The refusal of a statement whose wait the user gave up.
extern const char* const kAsteptareAbandonata;

class TZConnection : public TComponent {
public:
    explicit TZConnection(TComponent* owner = nullptr, const QString& name = QString());
    ~TZConnection() override;

    // Empty HostName, User or Database and Port 0 leave the choice to
    // libpq's environment (PGHOST, PGPORT, PGUSER...).
    QString HostName;
    int Port = 0;
    QString User;
    QString Password;
    QString Database;
    QString Protocol = QStringLiteral("postgresql-8.1");  // kept for the settings; only PostgreSQL is spoken
    QString ClientCodepage = QStringLiteral("UTF8");
    // The longest a statement of the session waits for a lock another
    // session holds, in milliseconds (the session's lock_timeout, set when
    // it is opened); 0 leaves the server's setting.
    int LockWaitMs = 0;
    // The name the server lists the session under (pg_stat_activity's
    // application_name): the program's, or that of a session of its own
    // work.
    QString ApplicationName = QStringLiteral("kelbo");

    void Connect();
    // Starts opening a session with the settings as they are now, on a
    // thread of its own, while the program does other work (a new server
    // process takes tens of milliseconds to start). The next Connect takes
    // it when the settings are still the same, and otherwise closes it and
    // connects as always; a session that could not be opened is tried again
    // by Connect, which reports the error.
    void ConnectInBackground();
    // Closes the session; the session parameters go with it.
    void Disconnect();
    bool Connected() const;
    PGconn* Handle() const { return conn_; }

    // Sets a run-time parameter of the session (search_path...) and keeps
    // it: a session opened again after the connection broke gets it back
    // before any statement runs.
    void SetSessionParameter(const QString& name, const QString& value);
    // The parameters kept, in the order they were first set; kept again as
    // a whole (a change given up puts back those it found) and set on the
    // session open now, where a parameter they do not name keeps its value.
    // Kept even when setting them raises: a session opened again gets them.
    std::vector<std::pair<QString, QString>> SessionParameters() const { return session_; }
    void SetSessionParameters(const std::vector<std::pair<QString, QString>>& parameters);

    // Runs a script (several statements allowed); rows touched by the last.
    int ExecuteDirect(const QString& sql);
    // One statement with $1..$n bound to the values; rows touched.
    int Exec(const QString& sql, const QVariantList& params);
    // The result of a script (the last statement's) or of one statement with
    // parameters. Server errors raise EZSQLException.
    TPgResult Execute(const QString& sql);
    TPgResult ExecuteParams(const QString& sql, const TPgParams& params);
    // Statements with bound values run as a script runs: sent together, in
    // one implicit transaction (unless the script's own BEGIN/COMMIT say
    // otherwise), stopping at the first error. The last statement's result.
    TPgResult ExecuteScript(const std::vector<TPgStatement>& statements);
    // Every row of a table or view (its name as SQL) as "select *" gives
    // them, read by the server's COPY: the columns are described once and
    // each value is sent and kept as text once, without a result's
    // per-row bookkeeping. Both in one statement's snapshot of the columns.
    TPgRows ExecuteTable(const QString& sqlName);

    // Explicit transactions; a second StartTransaction is an error. A
    // transaction whose connection broke stays open here until it is
    // ended: until then statements raise instead of running outside it, its
    // Commit raises and its Rollback only ends it.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Told when a statement gave up waiting for a lock (SQLSTATE 55P03: the
    // session's lock wait ran out, or the server's own refusal of a lock it
    // would not wait for, `own` then). It may change the message the
    // caller's error carries; returning true runs the statement once more,
    // which is offered (`again`) only when nothing of it stayed behind: one
    // statement, or a script without transaction control, outside a
    // transaction.
    std::function<bool(QString& message, bool own, bool again)> OnLockTimeout;

    // The program's words for a write the server refused by a foreign key
    // (SQLSTATE 23503), by the key's name: `missing` when the row written
    // names one that is gone (the server's detail shows the key's own
    // column, `column`), `inUse` when the row deleted or renumbered is
    // still named.
    struct ForeignKeyMessage {
        QString column;
        QString missing;
        QString inUse;
    };
    std::unordered_map<QString, ForeignKeyMessage> ForeignKeyMessages;

    // Whether an object the server refused the user by name (its kind as
    // the server says it: "table", "sequence", "schema"...) is one of the
    // program's. A refusal met inside a function or a trigger is told in
    // the program's words when it is (a right of the program the user
    // lacks), in the server's when it is not (another's object), and when
    // the server's words do not name it.
    std::function<bool(const QString& kind, const QString& name)> OwnObject;

    // What a wait for the server past WaitMomentMs shows (none: the
    // statement is simply waited for). While one of its statements waits,
    // the connection sends no other: one sent meanwhile (by a timer of the
    // windows kept painted) is refused.
    std::shared_ptr<TServerWait> Wait;
    int WaitMomentMs = 500;
    // Whether a statement of any connection waits past its moment now:
    // work that would send statements (a timer's) is better left for later.
    static bool StatementWaiting();

    // Runs inside the transaction of every post or delete that a dataset
    // applies through this connection, before its statements: raising
    // refuses the change (it is rolled back and the error reaches the
    // caller of Post or Delete).
    std::function<void(TDataSet&)> BeforeApply;

    // The table of that oid (as PQftable gives it); cached until Disconnect
    // or ClearMetadataCache.
    std::shared_ptr<const TTableInfo> TableInfo(unsigned tableOid);
    void ClearMetadataCache();

private:
    friend class TCopyIn;
    class Outstanding;
    PGconn* RequireConnection();
    // The next result of what was sent, waited for as Wait says; the last
    // result of what was sent, as PQexec gives it.
    PGresult* NextResult(PGconn* conn);
    PGresult* LastResult(PGconn* conn);
    // Waits until the answer is in (`copyData`: until more of COPY's rows
    // came); false when the connection failed meanwhile.
    bool Await(PGconn* conn, bool copyData);
    // Runs what `send` sends and checks its result; a connection that broke
    // under it is handled here.
    TPgResult Run(const std::function<PGresult*(PGconn*)>& send, bool again = false);
    TPgResult Checked(PGresult* result);
    [[noreturn]] void ConnectionLost(bool inTransaction);
    void CloseHandle();
    void ApplySessionParameters();
    // The libpq keywords and values of the settings, in order.
    std::vector<std::pair<QByteArray, QByteArray>> Parameters() const;
    // The session opened in the background with `parameters`, or null.
    PGconn* TakeBackgroundSession(const std::vector<std::pair<QByteArray, QByteArray>>& parameters);

    PGconn* conn_ = nullptr;
    std::future<PGconn*> background_;
    std::vector<std::pair<QByteArray, QByteArray>> backgroundParameters_;
    std::unordered_map<unsigned, std::shared_ptr<const TTableInfo>> tables_;
    std::vector<std::pair<QString, QString>> session_;
    bool transactionLost_ = false;
    // The statement out now, and whether the user gave up the wait of the
    // last one.
    Outstanding* outstanding_ = nullptr;
    bool givenUp_ = false;
    // The session broke under the program (not closed by it) and is not
    // open again yet.
    bool broken_ = false;
};

// Rows sent to a table by "COPY ... FROM STDIN" on the connection's session
// (inside its transaction when one is open): the rows as COPY's text lines,
// in pieces of any size; the server checks every value. A COPY not ended
// is cancelled, so the server keeps none of its rows.
class TCopyIn {
public:
    // Starts the COPY; raises the server's refusal.
    TCopyIn(TZConnection& connection, const QString& copySql);
    ~TCopyIn();
    TCopyIn(const TCopyIn&) = delete;
    TCopyIn& operator=(const TCopyIn&) = delete;

    void Put(const char* data, qsizetype size);
    // Ends the COPY: the rows the server stored; raises its refusal.
    qint64 End();

private:
    void Flush();
    [[noreturn]] void Failed();

    TZConnection& connection_;
    PGconn* conn_;
    QByteArray buffer_;
    bool open_ = false;
};

// Makes a group of statements all-or-nothing: begins a transaction unless
// one is open (then it sets a savepoint inside it) and undoes the work on
// destruction unless Commit was called.
class TransactionGuard {
public:
    explicit TransactionGuard(TZConnection& connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void Commit();

private:
    TZConnection& connection_;
    bool ownsTransaction_ = false;
    bool done_ = false;
};
