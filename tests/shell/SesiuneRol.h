#pragma once
// A session of its own as a role of the program's users, for the tests of
// what the server lets each of them do.
#include <QString>
#include <libpq-fe.h>

// A session of its own as a role, over TCP with its password, as a clerk
// would open one with another client.
class Sesiune {
public:
    Sesiune(const QString& baza, const QString& rol, const QString& parola)
    {
        const QByteArray port = qgetenv("PGPORT"), b = baza.toUtf8(), r = rol.toUtf8(), p = parola.toUtf8();
        const char* chei[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char* valori[] = {"127.0.0.1", port.constData(), b.constData(), r.constData(), p.constData(), nullptr};
        conn_ = PQconnectdbParams(chei, valori, 0);
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    }
    ~Sesiune() { PQfinish(conn_); }
    Sesiune(const Sesiune&) = delete;
    Sesiune& operator=(const Sesiune&) = delete;

    bool Conectata() const { return PQstatus(conn_) == CONNECTION_OK; }
    QString Eroare() const { return QString::fromUtf8(PQerrorMessage(conn_)); }
    // The SQLSTATE of a script: empty when every statement succeeds.
    QString Stare(const QString& sql)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        const char* stare = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QString s = stare ? QString::fromLatin1(stare) : QString();
        PQclear(r);
        return s;
    }
    QString Valoare(const QString& sql)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        const QString v = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }

private:
    PGconn* conn_ = nullptr;
};
