#pragma once
// A session of its own as a role of the program's users, for the tests of
// what the server lets each of them do.
#include "shell/udm.h"
#include "tests/support/PgTest.h"

#include <QString>
#include <gtest/gtest.h>
#include <libpq-fe.h>

// A user of the program made as the users window makes one (his role, its
// password sent as a SCRAM verifier, his row of rights).
inline void AdaugaUtilizator(testsupport::PgConn& pg, const QString& rol, const QString& parola, bool administrare,
                             bool salarizare, bool personal, bool guest)
{
    char* criptata =
        PQencryptPasswordConn(pg.get(), parola.toUtf8().constData(), rol.toUtf8().constData(), "scram-sha-256");
    ASSERT_NE(criptata, nullptr);
    const QString verificator = QString::fromLatin1(criptata);
    PQfreemem(criptata);
    auto b = [](bool v) { return QString::fromLatin1(v ? "t" : "f"); };
    pg.scalar(QStringLiteral("select public.utilizator_aplicatie('adauga', $1, $2, $3, $4, $5, $6)"),
              {rol, verificator, b(administrare), b(salarizare), b(personal), b(guest)});
}

// The program's connection opened again as a user's role (TCP, his
// password), with the rights the start-up reads from his row.
inline void ConecteazaProgramulCa(testsupport::PgConn& pg, const QString& rol, const QString& parola)
{
    dm->db->Disconnect();
    dm->db->HostName = QStringLiteral("127.0.0.1");
    dm->db->Port = qEnvironmentVariableIntValue("PGPORT");
    dm->db->User = rol;
    dm->db->Password = parola;
    dm->db->Connect();
    const QStringList r =
        pg.rows("select administrare, salarizare, personal, guest from utilizatori where nume = $1", {rol}).value(0);
    ASSERT_EQ(r.size(), 4);
    dm->Logat = true;
    dm->DreptAdministrare = r[0] == "t";
    dm->DreptSalarizare = r[1] == "t";
    dm->DreptPersonal = r[2] == "t";
    dm->DreptGuest = r[3] == "t";
}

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
        PQsetNoticeProcessor(
            conn_,
            [](void* lista, const char* mesaj) {
                static_cast<QStringList*>(lista)->append(QString::fromUtf8(mesaj).trimmed());
            },
            &avertismente_);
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
    // The server's message of a statement refused: empty when it succeeds.
    QString Mesaj(const QString& sql)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        const char* mesaj = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        const QString m = mesaj ? QString::fromUtf8(mesaj) : QString();
        PQclear(r);
        return m;
    }
    QString Valoare(const QString& sql)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        const QString v = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }
    // A statement sent without waiting for its end (it may wait for
    // another session's lock); MesajTrimis gives its refusal once it ended.
    bool Trimite(const QString& sql) { return PQsendQuery(conn_, sql.toUtf8().constData()) == 1; }
    QString MesajTrimis()
    {
        QString m;
        while (PGresult* r = PQgetResult(conn_)) {
            if (const char* mesaj = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
                m = QString::fromUtf8(mesaj);
            PQclear(r);
        }
        return m;
    }
    int Pid() const { return PQbackendPID(conn_); }
    // The notices and warnings the server sent the session, as it words them.
    const QStringList& Avertismente() const { return avertismente_; }

private:
    PGconn* conn_ = nullptr;
    QStringList avertismente_;
};
