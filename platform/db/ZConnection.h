#pragma once
// The one database connection of the program, over libpq. Datasets run
// their statements through it; it also keeps what they need to know of the
// tables they write (names, columns, primary keys), looked up once.
#include "platform/core/Component.h"
#include "platform/db/DbErrors.h"
#include "platform/db/PgText.h"
#include "platform/db/SqlText.h"

#include <QVariantList>
#include <libpq-fe.h>
#include <memory>
#include <unordered_map>

// A result shared by the datasets that read it, freed with the last one.
using TPgResult = std::shared_ptr<PGresult>;

// Rows touched by the statement of a result ("UPDATE 3" -> 3).
int RowsAffectedOf(const TPgResult& result);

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

    void Connect();
    void Disconnect();
    bool Connected() const;
    PGconn* Handle() const { return conn_; }

    // Runs a script (several statements allowed); rows touched by the last.
    int ExecuteDirect(const QString& sql);
    // One statement with $1..$n bound to the values; rows touched.
    int Exec(const QString& sql, const QVariantList& params);
    // The result of a script (the last statement's) or of one statement with
    // parameters. Server errors raise EZSQLException.
    TPgResult Execute(const QString& sql);
    TPgResult ExecuteParams(const QString& sql, const TPgParams& params);

    // Explicit transactions; a second StartTransaction is an error.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // The table of that oid (as PQftable gives it); cached until Disconnect
    // or ClearMetadataCache.
    std::shared_ptr<const TTableInfo> TableInfo(unsigned tableOid);
    void ClearMetadataCache();

private:
    PGconn* RequireConnection();
    TPgResult Checked(PGresult* result);

    PGconn* conn_ = nullptr;
    std::unordered_map<unsigned, std::shared_ptr<const TTableInfo>> tables_;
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
