#pragma once
// Databases of the program made on the test server as ./run.sh or the
// server's administrator makes them: from this release's public schema's
// script, or from an earlier release's.
#include "tests/shell/SesiuneRol.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include "platform/db/SqlText.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <stdexcept>

namespace baze_server {

// The public schema's script of an earlier release, with the company
// scripts it carries: db/ as it stood at that release's commit, joined as
// db/CMakeLists.txt joins it, kept compressed beside the tests
// (tests/shell/date/public_<commit>.sql.bz2).
inline QString ScriptDeLaVersiunea(const char* commit)
{
    const QString fisier =
        testsupport::SourceDir() + QStringLiteral("/tests/shell/date/public_%1.sql.bz2").arg(QLatin1String(commit));
    QProcess bzip2;
    bzip2.start(QStandardPaths::findExecutable(QStringLiteral("bzip2")), {QStringLiteral("-dc"), fisier});
    if (!bzip2.waitForFinished(60000) || bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0)
        throw std::runtime_error(std::string("cannot read the script of the release ") + commit + ": " +
                                 bzip2.readAllStandardError().toStdString());
    return QString::fromUtf8(bzip2.readAllStandardOutput());
}

// The release before this one, whose databases are the likeliest to stand
// on a server: its databases have this release's roles and the record of
// what its script measured; its companies record the last upgrade step.
inline constexpr const char* kVersiuneaPrecedenta = "67c11e2";
inline QString ScriptPrecedent() { return ScriptDeLaVersiunea(kVersiuneaPrecedenta); }

// The release whose check of a deduction line runs its callers' code as the
// owner its databases share (e2f6340): each database has groups of its own,
// its users are in the older versions' group kelbo_clerks too, and one
// owner, kelbo_owner, serves all its databases.
inline QString ScriptPazaReferintei() { return ScriptDeLaVersiunea("e2f6340"); }

// The release before each database had an owner and a sessions role of its
// own (9b52f28): as e2f6340's, one owner, kelbo_owner, serves all its
// databases and reads and ends every session of the server.
inline QString ScriptProprietarComun() { return ScriptDeLaVersiunea("9b52f28"); }

// An earlier release (892facf): each database has an owner, a
// sessions role and groups of its own, and the users windows of all its
// databases share the role manager kelbo_role_admin, which makes and changes
// roles.
inline QString ScriptAnterior() { return ScriptDeLaVersiunea("892facf"); }

// An older release's (16b7868): every database lets in kelbo_clerks and
// counts a member without a row as its administrator.
inline QString ScriptVechi() { return ScriptDeLaVersiunea("16b7868"); }

// The release whose companies' attendance sheets had no key on a person's
// day (4e31bf7): a day typed on a workstation that had not read its split
// got a second split beside the first. Its companies record step 15.
inline QString ScriptFaraCheiaZilei() { return ScriptDeLaVersiunea("4e31bf7"); }

// The release before 67c11e2 (0a8c590): its databases have this
// release's roles, and the record of what its script measured; its
// companies' tools of the upgrade steps and that record's table are as it
// made them.
inline QString ScriptVersiuneaDinainte() { return ScriptDeLaVersiunea("0a8c590"); }
// The release before a company was converted at a time (0a8c590): it
// converted an older release's database in one transaction.
inline QString ScriptInainteDeFirmePeRand() { return ScriptDeLaVersiunea("0a8c590"); }

// The statements through which a login of a database of e2f6340 runs `cod` (PL/pgSQL statements) as the owner the
// databases of that release share: that release's check of a deduction
// line, a trigger's function that runs with the owner's rights, reads a
// table the trigger names, whose row policy calls a function of the
// login's, which runs `cod` when it finds itself run as another role.
inline QString PrinPazaReferintei(const QString& cod)
{
    return QStringLiteral("create function pg_temp.rau() returns boolean language plpgsql as $f$ begin "
                          "if current_user <> session_user then %1 end if; return true; end $f$; "
                          "create temp table tinta(id int); alter table tinta enable row level security; "
                          "create policy p on tinta using (pg_temp.rau()); grant all on tinta to public; "
                          "insert into tinta values (1); create temp table sursa(x int); "
                          "create trigger t after insert on sursa for each row "
                          "execute function public.paza_referinta_firma('tinta', 'x', 'mesaj'); "
                          "insert into sursa values (1)")
        .arg(cod);
}

// The role a database's users window runs as (the owner of its function),
// by its OID: in an older release's database, a role manager the older
// releases share, whatever it is named now.
inline QString RolulFerestreiDeUtilizatori(testsupport::PgConn& db)
{
    return db.scalar("select p.proowner::text from pg_proc p where p.oid = "
                     "'public.utilizator_aplicatie(text, text, text, boolean, boolean, boolean, boolean)'::regprocedure");
}

// The name the role of OID `oid` bears now (empty when it is gone).
inline QString NumeleRolului(testsupport::PgConn& db, const QString& oid)
{
    return db.scalar("select coalesce((select r.rolname::text from pg_roles r where r.oid = $1::oid), '')", {oid});
}

// Databases a test makes, with the roles their scripts made for them: gone
// when the test ends, whatever it found.
struct BazeDeSters {
    QStringList baze, roluri;
    ~BazeDeSters()
    {
        testsupport::PgConn server(QStringLiteral("postgres"));
        for (const QString& b : baze)
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
        for (const QString& r : roluri)
            tabel_drepturi::UtilizatoriFeluri::Sterge(server, QuoteIdent(r));
    }
    // The roles the script made for database `baza`, those of them it has
    // (none for a release without roles of each database).
    void RoluriDin(const QString& baza)
    {
        testsupport::PgConn db(baza);
        if (db.scalar("select to_regprocedure('public.grup_kelbo(text)') is not null") != QLatin1String("t"))
            return;
        for (const QStringList& r : db.rows("select r.rolname::text from pg_roles r "
                                            "where r.rolname in (select public.grup_kelbo(k) from unnest($1::text[]) k)",
                                            {QStringLiteral("{utilizatori,administrare,salarizare,personal,proprietar,"
                                                            "sesiuni}")}))
            roluri << r[0];
    }
};

// The server's roles held still while it lives: this release's public
// script takes the catalogues' lock at its start (the roles are the whole
// server's), so no other test program's database, made or upgraded by it
// meanwhile, takes from the roles an older release shares what that
// release's own script just gave them (its role manager's making of roles,
// its owner's roles of the server) before the test has used or read it.
// The older scripts take no such lock, and CREATE ROLE, GRANT and CREATE
// or DROP DATABASE do not wait for it.
class RoluriNeschimbate {
public:
    RoluriNeschimbate() : server_(QStringLiteral("postgres"))
    {
        server_.exec(QStringLiteral("begin; lock table pg_catalog.pg_authid, pg_catalog.pg_auth_members, "
                                    "pg_catalog.pg_database in share update exclusive mode"));
    }
    ~RoluriNeschimbate()
    {
        try {
            server_.exec(QStringLiteral("commit"));
        } catch (const std::runtime_error&) {
        }
    }
    RoluriNeschimbate(const RoluriNeschimbate&) = delete;
    RoluriNeschimbate& operator=(const RoluriNeschimbate&) = delete;

private:
    testsupport::PgConn server_;
};

// A database of the program made from nothing with the public schema's
// script `script` (told its first administrator `administrator`, when
// given, as ./run.sh tells it): then a company as the chooser makes one,
// with a person and his month rows (January 2012, the company's month, and
// the closed December 2011) and the two months' parameters.
inline void BazaDinScript(const QString& baza, const QString& script, const QString& administrator = {})
{
    testsupport::PgConn server(QStringLiteral("postgres"));
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baza));
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(baza));
    testsupport::PgConn db(baza);
    db.exec(QStringLiteral("set client_min_messages = error"));
    if (!administrator.isEmpty())
        db.scalar(QStringLiteral("select set_config('kelbo.administrator', $1, false)"), {administrator});
    db.exec(script);
    db.exec(QStringLiteral("reset search_path"));
    db.scalar(QStringLiteral("select public.firma_noua(1, 2012)"));
    db.exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'S1', 1);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (1, 'ION', 'A', '1', 1);"
            "insert into salarii0001.salarizare(idpers, luna, anul, salnet) values (1, 1, 2012, 1000), "
            "(1, 12, 2011, 900);"
            "insert into salarii0001.parametri(luna, anul) values (12, 2011), (1, 2012);"
            "select setval('salarii0001.sectii_id_seq', 10), setval('salarii0001.personal_id_seq', 10)");
}

// The public schema's script run on `baza` by the server's superuser, as
// ./run.sh runs it (naming the program's first user, `administrator`,
// when given) or as the server's administrator runs it by hand; the
// warnings it gives, each as the server words it.
inline QStringList RuleazaScriptul(const QString& baza, const QString& script, const QString& administrator = {})
{
    testsupport::PgConn db(baza);
    QStringList avertismente;
    PQsetNoticeProcessor(
        db.get(),
        [](void* lista, const char* mesaj) {
            const QString m = QString::fromUtf8(mesaj).trimmed();
            if (m.startsWith(QStringLiteral("WARNING:  ")))
                static_cast<QStringList*>(lista)->append(m.mid(10));
        },
        &avertismente);
    if (!administrator.isEmpty())
        db.scalar(QStringLiteral("select set_config('kelbo.administrator', $1, false)"), {administrator});
    db.exec(script);
    PQsetNoticeProcessor(db.get(), [](void*, const char*) {}, nullptr);
    return avertismente;
}

// The program's first user as ./run.sh makes him after the script (a login,
// his password, no row of rights: an administrator), made a user of the
// database by its script's function; `clerks` puts him first in the older
// versions' group, as their ./run.sh did.
inline void PrimulAdministrator(testsupport::PgConn& db, const QString& rol, const QString& parola, bool clerks)
{
    db.exec(db.scalar(QStringLiteral("select format('CREATE ROLE %I LOGIN PASSWORD %L', $1::text, $2::text)"),
                      {rol, parola}));
    if (clerks)
        db.exec(db.scalar(QStringLiteral("select format('GRANT kelbo_clerks TO %I', $1::text)"), {rol}));
    db.scalar(QStringLiteral("select public.grupuri_utilizator($1)"), {rol});
}

}  // namespace baze_server
