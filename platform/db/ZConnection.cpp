#include "platform/db/ZConnection.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// The hour-glass while a statement runs, in a program with windows.
class StatementCursor {
public:
    StatementCursor() : shown_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~StatementCursor()
    {
        if (shown_)
            QApplication::restoreOverrideCursor();
    }

private:
    bool shown_;
};

void ignoreNotice(void*, const char*) {}

QString trimmedMessage(const char* message) { return QString::fromUtf8(message).trimmed(); }

// A default written as a constant ("0", "'abc'::text", "false"), in the
// text the server would return for it.
std::optional<QByteArray> constantDefaultOf(const QString& expr)
{
    static const QRegularExpression quoted(
        QStringLiteral("^'((?:[^']|'')*)'::[a-z ]+(\\(\\d+(,\\d+)?\\))?$"));
    static const QRegularExpression number(QStringLiteral("^\\(?(-?) ?(\\d+(\\.\\d+)?)\\)?(::[a-z ]+)?$"));
    if (expr == QLatin1String("true") || expr == QLatin1String("false"))
        return pgtext::FromBool(expr == QLatin1String("true"));
    if (auto m = quoted.match(expr); m.hasMatch())
        return m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")).toUtf8();
    if (auto m = number.match(expr); m.hasMatch())
        return (m.captured(1) + m.captured(2)).toLatin1();
    return std::nullopt;
}

}  // namespace

int RowsAffectedOf(const TPgResult& result)
{
    if (!result)
        return 0;
    return QByteArray(PQcmdTuples(result.get())).toInt();
}

const TTableInfo::Column* TTableInfo::ColumnByNumber(int number) const
{
    for (const Column& c : columns)
        if (c.number == number)
            return &c;
    return nullptr;
}

TZConnection::TZConnection(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TZConnection::~TZConnection() { Disconnect(); }

void TZConnection::Connect()
{
    if (Connected())
        return;
    Disconnect();
    std::vector<QByteArray> keys, values;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            keys.emplace_back(key);
            values.push_back(value.toUtf8());
        }
    };
    add("host", HostName);
    add("port", Port > 0 ? QString::number(Port) : QString());
    add("user", User);
    add("password", Password);
    add("dbname", Database);
    add("client_encoding", ClientCodepage.isEmpty() ? QStringLiteral("UTF8") : ClientCodepage);
    add("application_name", QStringLiteral("kelbo"));
    // Dates come back as ISO text, which is what the datasets read.
    add("options", QStringLiteral("-c DateStyle=ISO"));
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* conn = nullptr;
    {
        StatementCursor cursor;
        conn = PQconnectdbParams(k.data(), v.data(), 0);
    }
    if (!conn)
        throw EZSQLException(QStringLiteral("Out of memory while connecting"));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = trimmedMessage(PQerrorMessage(conn));
        PQfinish(conn);
        throw EZSQLException(message);
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    conn_ = conn;
}

void TZConnection::Disconnect()
{
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    tables_.clear();
}

bool TZConnection::Connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

PGconn* TZConnection::RequireConnection()
{
    if (!Connected())
        Connect();
    return conn_;
}

TPgResult TZConnection::Checked(PGresult* raw)
{
    TPgResult result(raw, PQclear);
    if (!raw)
        throw EZSQLException(trimmedMessage(PQerrorMessage(conn_)));
    switch (PQresultStatus(raw)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return result;
    case PGRES_COPY_IN:
    case PGRES_COPY_OUT:
    case PGRES_COPY_BOTH:
        throw EZSQLException(QStringLiteral("COPY is not supported through this connection"));
    default: {
        const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
        throw EZSQLException(trimmedMessage(PQresultErrorMessage(raw)), QString::fromLatin1(state ? state : ""));
    }
    }
}

TPgResult TZConnection::Execute(const QString& sql)
{
    PGconn* conn = RequireConnection();
    StatementCursor cursor;
    return Checked(PQexec(conn, sql.toUtf8().constData()));
}

TPgResult TZConnection::ExecuteParams(const QString& sql, const TPgParams& params)
{
    PGconn* conn = RequireConnection();
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const TPgParam& p : params)
        values.push_back(p ? p->constData() : nullptr);
    StatementCursor cursor;
    return Checked(PQexecParams(conn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                                nullptr, 0));
}

int TZConnection::ExecuteDirect(const QString& sql) { return RowsAffectedOf(Execute(sql)); }

int TZConnection::Exec(const QString& sql, const QVariantList& params)
{
    TPgParams values;
    for (const QVariant& v : params)
        values.push_back(pgtext::FromVariant(v));
    return RowsAffectedOf(ExecuteParams(sql, values));
}

bool TZConnection::InTransaction() const
{
    return conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE && PQtransactionStatus(conn_) != PQTRANS_UNKNOWN;
}

void TZConnection::StartTransaction()
{
    RequireConnection();
    if (InTransaction())
        throw EZSQLException(QStringLiteral("A transaction is already active"));
    Execute(QStringLiteral("BEGIN"));
}

void TZConnection::Commit()
{
    if (!InTransaction())
        throw EZSQLException(QStringLiteral("No transaction is active"));
    // COMMIT of a failed transaction answers ROLLBACK without an error.
    const bool failed = PQtransactionStatus(conn_) == PQTRANS_INERROR;
    Execute(QStringLiteral("COMMIT"));
    if (failed)
        throw EZSQLException(QStringLiteral("The transaction was rolled back after an error"));
}

void TZConnection::Rollback()
{
    if (!InTransaction())
        throw EZSQLException(QStringLiteral("No transaction is active"));
    Execute(QStringLiteral("ROLLBACK"));
}

std::shared_ptr<const TTableInfo> TZConnection::TableInfo(unsigned tableOid)
{
    if (tableOid == 0)
        return nullptr;
    if (auto it = tables_.find(tableOid); it != tables_.end())
        return it->second;
    const TPgResult r = ExecuteParams(QStringLiteral(
        "select n.nspname, c.relname, a.attnum, a.attname, a.atttypid, a.attgenerated <> '', "
        "pg_get_expr(d.adbin, d.adrelid), coalesce(a.attnum = any(pk.conkey), false) "
        "from pg_catalog.pg_class c "
        "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
        "join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
        "left join pg_catalog.pg_attrdef d on d.adrelid = c.oid and d.adnum = a.attnum "
        "left join pg_catalog.pg_constraint pk on pk.conrelid = c.oid and pk.contype = 'p' "
        "where c.oid = $1::oid order by a.attnum"),
        {QByteArray::number(tableOid)});
    const int rows = PQntuples(r.get());
    if (rows == 0)
        return nullptr;
    auto info = std::make_shared<TTableInfo>();
    info->oid = tableOid;
    info->schema = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    info->name = QString::fromUtf8(PQgetvalue(r.get(), 0, 1));
    info->sqlName = QuoteIdent(info->schema) + u'.' + QuoteIdent(info->name);
    for (int i = 0; i < rows; ++i) {
        TTableInfo::Column c;
        c.number = QByteArray(PQgetvalue(r.get(), i, 2)).toInt();
        c.name = QString::fromUtf8(PQgetvalue(r.get(), i, 3));
        c.typeOid = QByteArray(PQgetvalue(r.get(), i, 4)).toUInt();
        c.generated = PQgetvalue(r.get(), i, 5)[0] == 't';
        if (!PQgetisnull(r.get(), i, 6))
            c.constantDefault = constantDefaultOf(QString::fromUtf8(PQgetvalue(r.get(), i, 6)));
        if (PQgetvalue(r.get(), i, 7)[0] == 't')
            info->primaryKey.push_back(c.number);
        info->columns.push_back(std::move(c));
    }
    tables_[tableOid] = info;
    return info;
}

void TZConnection::ClearMetadataCache() { tables_.clear(); }

TransactionGuard::TransactionGuard(TZConnection& connection) : connection_(connection)
{
    if (connection_.InTransaction()) {
        connection_.ExecuteDirect(QStringLiteral("SAVEPOINT kelbo_guard"));
    } else {
        connection_.StartTransaction();
        ownsTransaction_ = true;
    }
}

TransactionGuard::~TransactionGuard()
{
    if (done_)
        return;
    try {
        if (ownsTransaction_) {
            if (connection_.InTransaction())
                connection_.Rollback();
        } else {
            connection_.ExecuteDirect(QStringLiteral("ROLLBACK TO SAVEPOINT kelbo_guard; RELEASE SAVEPOINT kelbo_guard"));
        }
    } catch (...) {
        // Already failing; the error that brought us here is the one to report.
    }
}

void TransactionGuard::Commit()
{
    done_ = true;
    if (ownsTransaction_)
        connection_.Commit();
    else
        connection_.ExecuteDirect(QStringLiteral("RELEASE SAVEPOINT kelbo_guard"));
}
