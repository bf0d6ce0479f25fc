#include "tests/support/PgTest.h"

#include "tests/support/Asteapta.h"

#include "platform/db/SqlText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

QString g_database;



QString quoteLiteral(PGconn* c, const QString& s)
{
    const QByteArray b = s.toUtf8();
    char* q = PQescapeLiteral(c, b.constData(), size_t(b.size()));
    QString r = QString::fromUtf8(q);
    PQfreemem(q);
    return r;
}

PGresult* run(PGconn* c, const QString& sql, const QStringList& params);

// A text of several statements, run as psql runs a script (a CALL of a
// procedure that commits as it goes on its own: ScriptInParts); the result
// of its last part.
PGresult* runScript(PGconn* c, const QString& sql)
{
    const QStringList parts = ScriptInParts(sql);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        PQclear(run(c, parts[i], {}));
    return run(c, parts.isEmpty() ? sql : parts.last(), {});
}

PGresult* run(PGconn* c, const QString& sql, const QStringList& params)
{
    QList<QByteArray> values;
    std::vector<const char*> ptrs;
    for (const QString& p : params)
        values << p.toUtf8();
    for (const QByteArray& v : values)
        ptrs.push_back(v.constData());
    PGresult* r = params.isEmpty() ? PQexec(c, sql.toUtf8().constData())
                                   : PQexecParams(c, sql.toUtf8().constData(), int(ptrs.size()), nullptr,
                                                  ptrs.data(), nullptr, nullptr, 0);
    const auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(msg + " in: " + sql.left(300).toStdString());
    }
    return r;
}

}  // namespace

PgConn::PgConn(const QString& database)
{
    const QByteArray info = ("dbname=" + database).toUtf8();
    conn_ = PQconnectdb(info.constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw std::runtime_error("cannot connect to " + database.toStdString() + ": " + msg);
    }
    PQclear(PQexec(conn_, "SET client_min_messages TO warning"));
}

PgConn::~PgConn()
{
    if (conn_)
        PQfinish(conn_);
}

void PgConn::exec(const QString& sql) { PQclear(runScript(conn_, sql)); }

QString PgConn::scalar(const QString& sql, const QStringList& params)
{
    PGresult* r = run(conn_, sql, params);
    QString v = PQntuples(r) > 0 && PQnfields(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

QList<QStringList> PgConn::rows(const QString& sql, const QStringList& params)
{
    PGresult* r = run(conn_, sql, params);
    QList<QStringList> out;
    for (int i = 0; i < PQntuples(r); ++i) {
        QStringList row;
        for (int j = 0; j < PQnfields(r); ++j)
            row << QString::fromUtf8(PQgetvalue(r, i, j));
        out << row;
    }
    PQclear(r);
    return out;
}

// The template's content in the new, empty database `name`, through the
// server's own dump and its client: a database whose locale differs from
// the template's cannot be a copy of it.
static void fillFromTemplate(const QString& name)
{
    QProcess dump, psql;
    dump.setStandardOutputProcess(&psql);
    psql.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    psql.setStandardOutputFile(QProcess::nullDevice());
    dump.start(QStandardPaths::findExecutable(QStringLiteral("pg_dump")), {QString::fromLatin1(TemplateDatabase)});
    psql.start(QStandardPaths::findExecutable(QStringLiteral("psql")),
               {QStringLiteral("-q"), QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-d"), name});
    const bool ended = dump.waitForFinished(WaitDeadlineMs * 4) && psql.waitForFinished(WaitDeadlineMs * 4);
    if (!ended || dump.exitCode() != 0 || psql.exitCode() != 0)
        throw std::runtime_error("cannot fill " + name.toStdString() + " from the template: " +
                                 dump.readAllStandardError().toStdString());
}

// A fresh copy of the template named after the program, the suite and the
// process; with `localeC`, a database of the same content whose ordering
// and letter cases are the C locale's (as some servers are set up).
static QString createCopy(const char* suiteName, bool localeC = false)
{
    static int counter = 0;
    QString name = QStringLiteral("t_%1_%2_%3_%4")
                       .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName(), QString::fromUtf8(suiteName))
                       .arg(getpid())
                       .arg(++counter)
                       .toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    name = name.right(63);
    PgConn admin(QStringLiteral("postgres"));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    if (localeC) {
        admin.exec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                  "LC_CTYPE 'C'")
                       .arg(name));
        fillFromTemplate(name);
    } else {
        admin.exec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE %2").arg(name, QString::fromLatin1(TemplateDatabase)));
    }
    // A copy does not inherit the template's database rights (it lets in
    // every login of the server, which the program refuses): the template's
    // users (the group its script made, which the copy shares) and nobody
    // else work here, and the owner makes new companies (schemas), as in
    // the template. Another test program's public script closing the copy
    // at the same moment is waited for.
    PgConn copie(name);
    const QString utilizatori = copie.scalar(QStringLiteral("select public.grup_kelbo('utilizatori')"));
    const QString proprietar = OwnerRoleOf(copie);
    for (int incercare = 1;; ++incercare) {
        try {
            admin.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE \"%1\" TO %2; "
                                      "GRANT CREATE ON DATABASE \"%1\" TO %3; "
                                      "REVOKE CONNECT, TEMPORARY ON DATABASE \"%1\" FROM PUBLIC")
                           .arg(name, QuoteIdent(utilizatori), QuoteIdent(proprietar)));
            break;
        } catch (const std::runtime_error& e) {
            if (incercare == 10 || !QString::fromUtf8(e.what()).contains(QStringLiteral("concurrently")))
                throw;
            usleep(50000);
        }
    }
    return name;
}

static void dropCopy(QString& name)
{
    if (name.isEmpty())
        return;
    PgConn admin(QStringLiteral("postgres"));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    name.clear();
}

void DbSuite::SetUpTestSuite()
{
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    g_database = createCopy(suite ? suite->name() : "suite");
}

void DbSuite::TearDownTestSuite() { dropCopy(g_database); }

void DbPerTest::SetUp()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    g_database = createCopy(test ? test->test_suite_name() : "test", LocaleC());
}

void DbPerTest::TearDown() { dropCopy(g_database); }

QString DbPerTest::DatabaseName() { return g_database; }

QString DbPerTest::ConnInfo() { return QStringLiteral("dbname=") + g_database; }

QString DbSuite::DatabaseName() { return g_database; }

QString DbSuite::ConnInfo() { return QStringLiteral("dbname=") + g_database; }

QString OwnerRoleOf(PgConn& db) { return db.scalar(QStringLiteral("select public.grup_kelbo('proprietar')")); }

bool WaitForLockWaiter(int pid, const std::function<bool()>& stop)
{
    PgConn admin(QStringLiteral("postgres"));
    return WaitForLockWaiter(admin, pid, stop);
}

bool WaitForLockWaiter(PgConn& asking, int pid, const std::function<bool()>& stop)
{
    const QStringList pidText{QString::number(pid)};
    bool waiting = false;
    WaitUntil([&] {
        waiting = asking.scalar(QStringLiteral("select count(*) from pg_stat_activity where $1::int = "
                                               "any(pg_blocking_pids(pid))"),
                                pidText) != QLatin1String("0");
        return waiting || stop();
    });
    return waiting;
}

void BuildTemplate(const QString& publicSql)
{
    QFile f(publicSql);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + publicSql.toStdString());
    const QString pub = QString::fromUtf8(f.readAll());
    {
        PgConn admin(QStringLiteral("postgres"));
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QString::fromLatin1(TemplateDatabase)));
        admin.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(QString::fromLatin1(TemplateDatabase)));
    }
    PgConn db(QString::fromLatin1(TemplateDatabase));
    db.exec(pub);
    db.exec(QStringLiteral("RESET search_path"));
    // The one company of the template, made as the company chooser makes one.
    db.exec(QStringLiteral("BEGIN"));
    const QString schema = db.scalar(QStringLiteral("select public.firma_noua(1, 2012)"));
    if (schema != QString::fromLatin1(TemplateSchema))
        throw std::runtime_error("unexpected schema name " + schema.toStdString());
    db.exec(QStringLiteral("update public.scheme_salarii set numefirma = 'FIRMA TEST SRL', cui = '18547290' where nume = %1")
                .arg(quoteLiteral(db.get(), schema)));
    db.exec(QStringLiteral("COMMIT"));
}

}  // namespace testsupport
