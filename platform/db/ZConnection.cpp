#include "platform/db/ZConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <poll.h>

namespace {

// The hour-glass while a statement runs, in a program with windows (on
// their thread only: work may run on another).
class StatementCursor {
public:
    StatementCursor()
        : shown_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
                 QThread::currentThread() == QCoreApplication::instance()->thread())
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

const char* const kLostRestored = "Legatura cu serverul de baze de date s-a intrerupt si a fost refacuta. "
                                  "Operatia nu a fost efectuata, reluati-o!";
const char* const kLostTransaction = "Legatura cu serverul de baze de date s-a intrerupt. Operatia a fost anulata "
                                     "in intregime, reluati-o!";
const char* const kLostNotRestored = "Legatura cu serverul de baze de date s-a intrerupt si nu a putut fi refacuta. "
                                     "Reluati operatia cand serverul este din nou disponibil!";
const char* const kConnectionFailure = "08006";
const char* const kStatementOut = "Programul asteapta inca raspunsul serverului la alta operatie. Reluati dupa ce se "
                                  "termina!";
// SQLSTATE of a statement cancelled on the server.
const char* const kCancelled = "57014";
// How often a wait shown is told to go on.
constexpr int kWaitStepMs = 50;

std::atomic<int> statementsWaiting{0};

[[noreturn]] void connectionLost(const QString& message)
{
    throw EConnectionLost(message, QString::fromLatin1(kConnectionFailure));
}

// SQLSTATE of a session refused by a limit of the server's (too_many_connections).
const char* const kTooManySessions = "53300";

// A session that broke and could not be opened again: why, when the
// server is there but refused a new one by its limit of sessions.
QString notRestored(const EZSQLException& e)
{
    if (e.SQLState == QLatin1String(kTooManySessions))
        return QString::fromLatin1(kLostNotRestored) + u'\n' + e.Message;
    return QString::fromLatin1(kLostNotRestored);
}

// libpq takes texts up to their first NUL: a value holding one would be
// written cut short without a word.
QByteArray withoutNul(QByteArray text)
{
    if (text.contains('\0'))
        throw EDatabaseError(QStringLiteral("Valoarea contine caracterul NUL (cod 0), care nu poate fi salvat in baza "
                                            "de date!"));
    return text;
}

std::vector<const char*> checkedValues(const TPgParams& params)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const TPgParam& p : params) {
        if (p)
            withoutNul(*p);
        values.push_back(p ? p->constData() : nullptr);
    }
    return values;
}

bool failed(PGresult* r)
{
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR || s == PGRES_FATAL_ERROR;
}

// Sends the statements in one pipeline closed by one sync, so the server
// runs them as it runs a script: in one implicit transaction, skipping the
// rest after an error. The last result, or the error; null when the script
// could not be sent or the connection broke before its end.
PGresult* runPipeline(PGconn* conn, const std::vector<QByteArray>& texts,
                      const std::vector<std::vector<const char*>>& values,
                      const std::function<PGresult*(PGconn*)>& nextResult)
{
    if (!PQenterPipelineMode(conn))
        return nullptr;
    bool sent = true;
    for (size_t i = 0; i < texts.size() && sent; ++i)
        sent = PQsendQueryParams(conn, texts[i].constData(), int(values[i].size()), nullptr, values[i].data(),
                                 nullptr, nullptr, 0) == 1;
    // Even after a failed send, what went is ended and read, so that the
    // connection leaves the pipeline.
    const bool synced = PQpipelineSync(conn) == 1;
    PGresult* kept = nullptr;
    bool error = false, ended = false;
    while (synced && !ended) {
        PGresult* r = nextResult(conn);
        if (!r) {
            // Between two statements' results; a broken connection ends it.
            if (PQstatus(conn) == CONNECTION_BAD)
                break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(r);
        ended = status == PGRES_PIPELINE_SYNC;
        if (ended || error || status == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
            continue;
        }
        error = failed(r);
        PQclear(kept);
        kept = r;
    }
    PQexitPipelineMode(conn);
    if (!sent || !ended) {
        PQclear(kept);
        return nullptr;
    }
    return kept;
}

QString trimmedMessage(const char* message) { return QString::fromUtf8(message).trimmed(); }

// Whether a script begins, ends or marks a transaction in any of its
// statements: run again, part of it could run twice.
bool controlsTransaction(const QString& sql)
{
    static const QRegularExpression control(
        QStringLiteral("^(?:\\s*(?:--[^\\n]*(?:\\n|$)|/\\*[\\s\\S]*?\\*/))*\\s*"
                       "(begin|start|commit|end|rollback|abort|savepoint|release|prepare|set\\s+transaction)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : SplitStatements(sql))
        if (control.match(statement).hasMatch())
            return true;
    return false;
}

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

const char* const kAsteptareAbandonata = "Ati renuntat sa asteptati celalalt calculator. Operatia nu a fost "
                                         "efectuata, reluati-o cand acesta termina!";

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

TZConnection::~TZConnection()
{
    Disconnect();
    PQfinish(TakeBackgroundSession({}));
}

namespace {

PGconn* connectWith(const std::vector<std::pair<QByteArray, QByteArray>>& parameters)
{
    std::vector<const char*> k, v;
    for (const auto& [key, value] : parameters) {
        k.push_back(key.constData());
        v.push_back(value.constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    return PQconnectdbParams(k.data(), v.data(), 0);
}

}  // namespace

std::vector<std::pair<QByteArray, QByteArray>> TZConnection::Parameters() const
{
    std::vector<std::pair<QByteArray, QByteArray>> parameters;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            parameters.emplace_back(key, value.toUtf8());
    };
    add("host", HostName);
    add("port", Port > 0 ? QString::number(Port) : QString());
    add("user", User);
    add("password", Password);
    add("dbname", Database);
    add("client_encoding", ClientCodepage.isEmpty() ? QStringLiteral("UTF8") : ClientCodepage);
    add("application_name", ApplicationName);
    // Dates come back as ISO text, which is what the datasets read.
    add("options", QStringLiteral("-c DateStyle=ISO") +
                       (LockWaitMs > 0 ? QStringLiteral(" -c lock_timeout=%1").arg(LockWaitMs) : QString()));
    return parameters;
}

void TZConnection::ConnectInBackground()
{
    PQfinish(TakeBackgroundSession({}));
    backgroundParameters_ = Parameters();
    background_ = std::async(std::launch::async, connectWith, backgroundParameters_);
}

PGconn* TZConnection::TakeBackgroundSession(const std::vector<std::pair<QByteArray, QByteArray>>& parameters)
{
    if (!background_.valid())
        return nullptr;
    PGconn* conn = nullptr;
    {
        StatementCursor cursor;
        conn = background_.get();
    }
    const bool usable = conn && PQstatus(conn) == CONNECTION_OK && parameters == backgroundParameters_;
    backgroundParameters_.clear();
    if (usable)
        return conn;
    PQfinish(conn);
    return nullptr;
}

void TZConnection::Connect()
{
    if (Connected())
        return;
    CloseHandle();
    const auto parameters = Parameters();
    PGconn* conn = TakeBackgroundSession(parameters);
    if (!conn) {
        StatementCursor cursor;
        conn = connectWith(parameters);
    }
    if (!conn)
        throw EZSQLException(QStringLiteral("Out of memory while connecting"));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = trimmedMessage(PQerrorMessage(conn));
        PQfinish(conn);
        // A limit of sessions is told as what it is, with its SQLSTATE.
        const CauzaEroare cauza = CauzaErorii(message);
        if (cauza == CauzaEroare::SesiuniUtilizator || cauza == CauzaEroare::SesiuniServer)
            throw EZSQLException(MesajServer(message), QString::fromLatin1(kTooManySessions));
        throw EZSQLException(message);
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    conn_ = conn;
    ApplySessionParameters();
    broken_ = false;
}

void TZConnection::ApplySessionParameters()
{
    for (const auto& [name, value] : session_) {
        const QByteArray n = name.toUtf8(), v = value.toUtf8();
        const char* values[] = {n.constData(), v.constData()};
        PGresult* r = PQexecParams(conn_, "select pg_catalog.set_config($1, $2, false)", 2, nullptr, values, nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const QString message = trimmedMessage(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
            PQclear(r);
            CloseHandle();
            throw EZSQLException(message);
        }
        PQclear(r);
    }
}

void TZConnection::SetSessionParameter(const QString& name, const QString& value)
{
    ExecuteParams(QStringLiteral("select pg_catalog.set_config($1, $2, false)"), {name.toUtf8(), value.toUtf8()});
    auto same = [&name](const auto& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; };
    if (auto it = std::find_if(session_.begin(), session_.end(), same); it != session_.end())
        it->second = value;
    else
        session_.emplace_back(name, value);
}

void TZConnection::SetSessionParameters(const std::vector<std::pair<QString, QString>>& parameters)
{
    session_ = parameters;
    for (const auto& [name, value] : parameters)
        SetSessionParameter(name, value);
}

void TZConnection::CloseHandle()
{
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
}

void TZConnection::Disconnect()
{
    CloseHandle();
    tables_.clear();
    session_.clear();
    transactionLost_ = false;
    broken_ = false;
}

bool TZConnection::Connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

PGconn* TZConnection::RequireConnection()
{
    // A new session now would run the rest of a broken transaction's work
    // outside it.
    if (transactionLost_)
        connectionLost(QString::fromLatin1(kLostTransaction));
    if (!Connected()) {
        // A session that broke under the program is said so in its words,
        // whatever libpq answers when it cannot open a new one.
        broken_ = broken_ || conn_ != nullptr;
        if (!broken_) {
            Connect();
        } else {
            try {
                Connect();
            } catch (const EZSQLException& e) {
                connectionLost(notRestored(e));
            }
        }
    }
    return conn_;
}

// A statement out to the server, from its sending to its last result.
// Past the moment, its wait is shown (Wait) and may be given up.
class TZConnection::Outstanding {
public:
    explicit Outstanding(TZConnection& connection) : connection_(connection), wait_(connection.Wait)
    {
        if (connection_.outstanding_)
            throw EZSQLException(QString::fromLatin1(kStatementOut));
        connection_.outstanding_ = this;
        connection_.givenUp_ = false;
        since_.start();
    }
    ~Outstanding()
    {
        connection_.outstanding_ = nullptr;
        if (!shown_)
            return;
        --statementsWaiting;
        try {
            wait_->End();
        } catch (...) {
        }
    }
    Outstanding(const Outstanding&) = delete;
    Outstanding& operator=(const Outstanding&) = delete;

    // How long the next look at the socket may block: to the end of the
    // moment, then a step of the wait shown; without a Wait, until the
    // answer comes.
    int Slice() const
    {
        if (!wait_)
            return -1;
        if (!shown_)
            return int(std::max<qint64>(1, connection_.WaitMomentMs - since_.elapsed()));
        return kWaitStepMs;
    }

    // The wait past its moment: shown, told to go on, given up when the
    // user says so (the statement cancelled on the server, its answer then
    // waited for).
    void Step(PGconn* conn)
    {
        if (!wait_ || givenUp_ || since_.elapsed() < connection_.WaitMomentMs ||
            (shown_ && step_.elapsed() < kWaitStepMs))
            return;
        step_.start();
        try {
            if (!shown_) {
                shown_ = true;
                ++statementsWaiting;
                wait_->Begin(PQbackendPID(conn));
            }
            if (wait_->Continue())
                return;
        } catch (...) {
            return;  // what the wait shows failed: the statement is still waited for
        }
        givenUp_ = true;
        connection_.givenUp_ = true;
        if (PGcancel* cancel = PQgetCancel(conn)) {
            char error[256];
            PQcancel(cancel, error, int(sizeof error));
            PQfreeCancel(cancel);
        }
    }

private:
    TZConnection& connection_;
    std::shared_ptr<TServerWait> wait_;
    QElapsedTimer since_, step_;
    bool shown_ = false;
    bool givenUp_ = false;
};

bool TZConnection::StatementWaiting() { return statementsWaiting > 0; }

bool TZConnection::Await(PGconn* conn, bool copyData)
{
    for (;;) {
        if (!copyData && !PQisBusy(conn))
            return true;
        pollfd socket{PQsocket(conn), POLLIN, 0};
        if (socket.fd < 0)
            return false;
        const int ready = ::poll(&socket, 1, outstanding_ ? outstanding_->Slice() : -1);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && !PQconsumeInput(conn))
            return false;  // the connection failed: the next result says so
        if (outstanding_)
            outstanding_->Step(conn);
        if (ready > 0 && copyData)
            return true;
    }
}

PGresult* TZConnection::NextResult(PGconn* conn)
{
    Await(conn, false);
    return PQgetResult(conn);
}

PGresult* TZConnection::LastResult(PGconn* conn)
{
    PGresult* last = nullptr;
    while (PGresult* r = NextResult(conn)) {
        PQclear(last);
        last = r;
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH ||
            PQstatus(conn) == CONNECTION_BAD)
            break;
    }
    return last;
}

TPgResult TZConnection::Run(const std::function<PGresult*(PGconn*)>& send, bool again)
{
    PGconn* conn = RequireConnection();
    const bool inTransaction = InTransaction();
    for (bool asked = false;;) {
        PGresult* raw = nullptr;
        {
            StatementCursor cursor;
            const Outstanding out(*this);
            raw = send(conn);
        }
        if (PQstatus(conn) == CONNECTION_BAD && failed(raw)) {
            PQclear(raw);
            ConnectionLost(inTransaction);
        }
        const char* state = failed(raw) ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
        if (asked || !OnLockTimeout || !state || qstrcmp(state, "55P03") != 0)
            return Checked(raw);
        // The program's own refusal names what it would not wait for.
        const char* source = PQresultErrorField(raw, PG_DIAG_SOURCE_FUNCTION);
        const bool own = source && qstrcmp(source, "exec_stmt_raise") == 0;
        const bool runAgain = again && !inTransaction && PQtransactionStatus(conn) == PQTRANS_IDLE;
        try {
            Checked(raw);
        } catch (const EZSQLException& e) {
            QString message = e.Message;
            asked = true;
            if (OnLockTimeout(message, own, runAgain) && runAgain)
                continue;
            throw EZSQLException(message, e.SQLState);
        }
    }
}

// Whether the statement ran before the connection broke is unknown, so it is
// never run again: the user is told, and the session is opened again with
// its parameters unless a transaction was open.
void TZConnection::ConnectionLost(bool inTransaction)
{
    CloseHandle();
    broken_ = true;
    if (inTransaction) {
        transactionLost_ = true;
        connectionLost(QString::fromLatin1(kLostTransaction));
    }
    try {
        Connect();
    } catch (const EZSQLException& e) {
        connectionLost(notRestored(e));
    }
    connectionLost(QString::fromLatin1(kLostRestored));
}

namespace {

// Whether the object the server names in its refusal ("permission denied
// for table causale") is one of the program's, as `own` says.
bool refuzatAlProgramului(const char* primar,
                          const std::function<bool(const QString&, const QString&)>& own)
{
    static const QRegularExpression refuz(QStringLiteral("^permission denied for ([a-z ]+) (.+)$"));
    const QRegularExpressionMatch m = refuz.match(QString::fromUtf8(primar));
    return m.hasMatch() && own(m.captured(1), m.captured(2));
}

}  // namespace

TPgResult TZConnection::Checked(PGresult* raw)
{
    TPgResult result(raw, PQclear);
    if (!raw) {
        const QString message = trimmedMessage(PQerrorMessage(conn_));
        if (EsteLegaturaPierduta(message))
            throw EConnectionLost(QString::fromLatin1(kServerIndisponibil), QString::fromLatin1(kConnectionFailure));
        throw EZSQLException(message);
    }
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
        const QString message = trimmedMessage(PQresultErrorMessage(raw));
        const QString sqlState = QString::fromLatin1(state ? state : "");
        if (givenUp_ && sqlState == QLatin1String(kCancelled))
            throw EZSQLException(QString::fromLatin1(kAsteptareAbandonata), sqlState);
        // A server going down answers the statement with its own words.
        if (EsteLegaturaPierduta(state ? QString() : message, sqlState))
            throw EConnectionLost(QString::fromLatin1(kServerIndisponibil), sqlState);
        // A statement of the program refused to the user's role (the
        // program's rights are the groups' rights on its objects) is told
        // in the program's words; a refusal raised by the program's own
        // server functions already says what was refused. A refusal met
        // inside a function or a trigger is told in the program's words
        // when what it refused is the program's (OwnObject: a right of the
        // program the login lacks, met in one of its functions); of
        // another's object (the server's administrator's trigger writing to
        // a table of his) it is the server's: told in the server's words,
        // which name the object.
        const char* sursa = PQresultErrorField(raw, PG_DIAG_SOURCE_FUNCTION);
        const bool refuzPropriu = sursa && qstrcmp(sursa, "exec_stmt_raise") == 0;
        const char* context = PQresultErrorField(raw, PG_DIAG_CONTEXT);
        const bool inFunctie = context && *context;
        const char* primar = PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY);
        if (!refuzPropriu && EsteLipsaDrepturi(message, sqlState) &&
            (!inFunctie || (OwnObject && primar && refuzatAlProgramului(primar, OwnObject))))
            throw EZSQLException(QString::fromLatin1(kFaraDrepturi), sqlState);
        if (sqlState == QLatin1String("23503")) {
            const char* cheie = PQresultErrorField(raw, PG_DIAG_CONSTRAINT_NAME);
            const auto m = cheie ? ForeignKeyMessages.find(QString::fromUtf8(cheie)) : ForeignKeyMessages.end();
            if (m != ForeignKeyMessages.end()) {
                // "Key (column)=(value) ...", whatever the server's language.
                const char* detaliu = PQresultErrorField(raw, PG_DIAG_MESSAGE_DETAIL);
                const bool lipsa = detaliu && QString::fromUtf8(detaliu).contains(QStringLiteral("(%1)=(").arg(m->second.column));
                throw EZSQLException(lipsa ? m->second.missing : m->second.inUse, sqlState);
            }
        }
        // ... and is told in its own words only, without the server's
        // prefix and the functions it passed through.
        if ((refuzPropriu || EsteLipsaDrepturi(message, sqlState)) && primar)
            throw EZSQLException(QString::fromUtf8(primar), sqlState);
        throw EZSQLException(message, sqlState);
    }
    }
}

TPgResult TZConnection::Execute(const QString& sql)
{
    const QByteArray text = withoutNul(sql.toUtf8());
    return Run([&](PGconn* conn) { return PQsendQuery(conn, text.constData()) ? LastResult(conn) : nullptr; },
               !controlsTransaction(sql));
}

TPgResult TZConnection::ExecuteParams(const QString& sql, const TPgParams& params)
{
    const QByteArray text = withoutNul(sql.toUtf8());
    const std::vector<const char*> values = checkedValues(params);
    return Run(
        [&](PGconn* conn) {
            return PQsendQueryParams(conn, text.constData(), int(values.size()), nullptr, values.data(), nullptr,
                                     nullptr, 0)
                       ? LastResult(conn)
                       : nullptr;
        },
        true);
}

TPgRows TZConnection::ExecuteTable(const QString& sqlName)
{
    const QByteArray text = withoutNul(QStringLiteral("select * from %1 limit 0; copy (select * from %1) to stdout")
                                           .arg(sqlName)
                                           .toUtf8());
    std::shared_ptr<TCopiedRows> rows;
    bool malformed = false;
    TPgResult description = Run([&](PGconn* conn) -> PGresult* {
        // Sent again after a wait for a lock: nothing of the first time.
        rows.reset();
        malformed = false;
        if (!PQsendQuery(conn, text.constData()))
            return nullptr;
        PGresult* kept = nullptr;
        bool error = false, ended = false;
        while (PGresult* r = NextResult(conn)) {
            const ExecStatusType status = PQresultStatus(r);
            ended = ended || (kept && !error && status == PGRES_COMMAND_OK);
            if (status == PGRES_COPY_OUT) {
                PQclear(r);
                char* line = nullptr;
                for (;;) {
                    const int n = PQgetCopyData(conn, &line, 1);
                    if (n == 0 && Await(conn, true))
                        continue;
                    if (n <= 0)
                        break;
                    if (rows && !malformed)
                        malformed = !rows->AddLine(line, n);
                    PQfreemem(line);
                }
                continue;
            }
            if (!error && (failed(r) || (!kept && status == PGRES_TUPLES_OK))) {
                // The description, or the first error in its place.
                error = failed(r);
                PQclear(kept);
                kept = r;
                if (!error)
                    rows = std::make_shared<TCopiedRows>(PQnfields(r));
                continue;
            }
            PQclear(r);
        }
        // Rows cut short without an error (the connection gone) are no rows.
        if (kept && !error && !ended) {
            PQclear(kept);
            return nullptr;
        }
        return kept;
    }, true);
    if (malformed)
        throw EZSQLException(QStringLiteral("The rows of %1 could not be read").arg(sqlName));
    return {std::move(description), std::move(rows)};
}

TPgResult TZConnection::ExecuteScript(const std::vector<TPgStatement>& statements)
{
    if (statements.size() == 1)
        return ExecuteParams(statements[0].sql, statements[0].params);
    // Everything is checked before anything is sent.
    std::vector<QByteArray> texts;
    std::vector<std::vector<const char*>> values;
    for (const TPgStatement& s : statements) {
        texts.push_back(withoutNul(s.sql.toUtf8()));
        values.push_back(checkedValues(s.params));
    }
    bool again = true;
    for (const TPgStatement& s : statements)
        again = again && !controlsTransaction(s.sql);
    return Run([&](PGconn* conn) {
        return runPipeline(conn, texts, values, [this](PGconn* c) { return NextResult(c); });
    }, again);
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
    return transactionLost_ ||
           (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE && PQtransactionStatus(conn_) != PQTRANS_UNKNOWN);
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
    if (transactionLost_) {
        transactionLost_ = false;
        connectionLost(QString::fromLatin1(kLostTransaction));
    }
    if (!InTransaction())
        throw EZSQLException(QStringLiteral("No transaction is active"));
    // COMMIT of a failed transaction answers ROLLBACK without an error.
    const bool failed = PQtransactionStatus(conn_) == PQTRANS_INERROR;
    try {
        Execute(QStringLiteral("COMMIT"));
    } catch (const EConnectionLost&) {
        // The transaction ended with the connection.
        transactionLost_ = false;
        throw;
    }
    if (failed)
        throw EZSQLException(QStringLiteral("The transaction was rolled back after an error"));
}

void TZConnection::Rollback()
{
    // The server dropped the transaction with the connection.
    if (transactionLost_) {
        transactionLost_ = false;
        return;
    }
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

// ---- COPY FROM STDIN --------------------------------------------------------------

namespace {
// Sent to the server in blocks of this size: one call of libpq a line
// would cost more than the line.
constexpr qsizetype kCopyBlock = 256 * 1024;
}  // namespace

TCopyIn::TCopyIn(TZConnection& connection, const QString& copySql)
    : connection_(connection), conn_(connection.RequireConnection())
{
    const QByteArray text = withoutNul(copySql.toUtf8());
    const bool inTransaction = connection_.InTransaction();
    PGresult* r = nullptr;
    {
        const TZConnection::Outstanding out(connection_);
        r = PQsendQuery(conn_, text.constData()) ? connection_.LastResult(conn_) : nullptr;
    }
    if (PQresultStatus(r) == PGRES_COPY_IN) {
        PQclear(r);
        open_ = true;
        buffer_.reserve(kCopyBlock);
        return;
    }
    if (PQstatus(conn_) == CONNECTION_BAD && failed(r)) {
        PQclear(r);
        connection_.ConnectionLost(inTransaction);
    }
    connection_.Checked(r);
    throw EZSQLException(QStringLiteral("COPY nu a pornit"));
}

TCopyIn::~TCopyIn()
{
    // A session opened again meanwhile has no COPY of this one.
    if (!open_ || connection_.Handle() != conn_)
        return;
    // Cancelled: the server refuses the COPY and keeps nothing of it.
    PQputCopyEnd(conn_, "oprit");
    while (PGresult* r = PQgetResult(conn_))
        PQclear(r);
}

void TCopyIn::Failed()
{
    open_ = false;
    const bool inTransaction = connection_.InTransaction();
    PGresult* last = nullptr;
    {
        const TZConnection::Outstanding out(connection_);
        while (PGresult* r = connection_.NextResult(conn_)) {
            PQclear(last);
            last = r;
        }
    }
    if (PQstatus(conn_) == CONNECTION_BAD) {
        PQclear(last);
        connection_.ConnectionLost(inTransaction);
    }
    if (last && PQresultStatus(last) == PGRES_FATAL_ERROR)
        connection_.Checked(last);
    PQclear(last);
    throw EZSQLException(trimmedMessage(PQerrorMessage(conn_)));
}

void TCopyIn::Flush()
{
    if (buffer_.isEmpty())
        return;
    if (PQputCopyData(conn_, buffer_.constData(), int(buffer_.size())) != 1)
        Failed();
    buffer_.clear();
}

void TCopyIn::Put(const char* data, qsizetype size)
{
    if (!open_)
        throw EZSQLException(QStringLiteral("COPY nu este deschis"));
    if (buffer_.size() + size > kCopyBlock)
        Flush();
    if (size >= kCopyBlock) {
        if (PQputCopyData(conn_, data, int(size)) != 1)
            Failed();
        return;
    }
    buffer_.append(data, size);
}

qint64 TCopyIn::End()
{
    if (!open_)
        throw EZSQLException(QStringLiteral("COPY nu este deschis"));
    Flush();
    if (PQputCopyEnd(conn_, nullptr) != 1)
        Failed();
    open_ = false;
    const bool inTransaction = connection_.InTransaction();
    // The COPY's own result: its row count, or the first refusal.
    PGresult* result = nullptr;
    {
        const TZConnection::Outstanding out(connection_);
        while (PGresult* r = connection_.NextResult(conn_)) {
            if (!result || (PQresultStatus(result) == PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_COMMAND_OK))
                std::swap(result, r);
            PQclear(r);
        }
    }
    if (PQstatus(conn_) == CONNECTION_BAD && failed(result)) {
        PQclear(result);
        connection_.ConnectionLost(inTransaction);
    }
    const TPgResult checked = connection_.Checked(result);
    return QByteArray(PQcmdTuples(checked.get())).toLongLong();
}
