// The users of the program on the server: the roles that the users window
// makes log in with their passwords as clerks of one group, do the clerks'
// work, and reach nothing beyond it.
#include "ShellDb.h"

#include "components/uQuenorGrid.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbControls.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/uMonitor.h"
#include "shell/uUtilizatori.h"

#include <unistd.h>

namespace {

const QString kGrup = QString::fromLatin1(ClerksGroupRole);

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

QString SirDe(const QString& litera, int ori) { return litera.repeated(ori); }

// A script of db/ as the program carries it.
QString Script(const char* fisier) { return testsupport::DbScript(QString::fromLatin1(fisier)); }

// The chooser's schema script is the real one of a company.
void ScriptulFirmei() { NodSetare(RadacinaSetari, {"sql", "scheme"}).SetText(Script("company.sql")); }

}  // namespace

class Roluri : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        functionar = Rol(QStringLiteral("functionar"));
        sef = Rol(QStringLiteral("sef"));
        AlegePrimaFirma();
        u = new TfUtilizatori(nullptr);
    }
    void TearDown() override
    {
        delete u;
        ShellDb::TearDown();
        // Roles belong to the whole server; the database is gone by now.
        testsupport::PgConn server(QStringLiteral("postgres"));
        for (const QString& rol : roluri)
            if (!rol.isEmpty())
                server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(QuoteIdent(rol)));
    }

    // A role name of this process (tests of other programs run meanwhile on
    // the same server), dropped at the end.
    QString Rol(const QString& nume)
    {
        const QString rol = QStringLiteral("%1_%2").arg(nume).arg(getpid());
        roluri << rol;
        return rol;
    }

    void AlegePrimaFirma()
    {
        Firma(QStringLiteral("salarii0001"));
        ASSERT_TRUE(AlegeFirma());
    }

    void Tasta(int key)
    {
        int k = key;
        u->dbgKeyDown(k, 0);
    }

    // A new user typed into the window and saved.
    void Adauga(const QString& nume, const QString& parola, bool administrare = false)
    {
        Tasta(Qt::Key_Insert);
        u->nume->setText(nume);
        u->parola->setText(parola);
        u->reparola->setText(parola);
        if (administrare)
            u->c1->click();
        u->jx1Click();
    }

    // The program started again, logged in as that role.
    void PornesteCa(const QString& rol, const QString& parola)
    {
        delete u;
        u = nullptr;
        delete dmFluturas;
        delete extra_dm;
        delete dm;
        new Tdm(nullptr);
        new Textra_dm(nullptr);
        new TdmFluturas(nullptr);
        dm->db->HostName = QStringLiteral("127.0.0.1");
        dm->db->Port = qEnvironmentVariableIntValue("PGPORT");
        dm->db->User = rol;
        dm->db->Password = parola;
        dm->db->Database = DatabaseName();
        dm->db->Connect();
        AlegePrimaFirma();
        u = new TfUtilizatori(nullptr);
    }

    // What the server holds of a role: superuser, createrole, login, member
    // of the group, with its admin option, and the role its sessions take.
    QString Atribute(const QString& rol)
    {
        return pg->scalar(
            "select r.rolsuper || ' ' || r.rolcreaterole || ' ' || r.rolcanlogin || ' ' || "
            "coalesce((select 'membru ' || m.admin_option from pg_auth_members m where m.member = r.oid "
            "and m.roleid = $2::regrole), 'nemembru') || ' ' || coalesce(array_to_string(r.rolconfig, ','), '-') "
            "from pg_roles r where r.rolname::text = $1",
            {rol, kGrup});
    }
    QString NumarRanduri(const QString& nume) { return pg->scalar("select count(*) from utilizatori where nume = $1", {nume}); }
    QString NumarRoluri(const QString& nume) { return pg->scalar("select count(*) from pg_roles where rolname::text = $1", {nume}); }

    QString functionar, sef;
    QStringList roluri;
    TfUtilizatori* u = nullptr;
};

TEST_F(Roluri, AUserMadeByTheWindowIsAClerkWhoLogsInOnlyWithHisPassword)
{
    Adauga(functionar, QStringLiteral("Parola'1 \"ș"));
    Adauga(sef, QStringLiteral("alta"), true);
    const QString rolGrup = QStringLiteral("role=") + kGrup;
    EXPECT_EQ(Atribute(functionar), QStringLiteral("false false true membru false ") + rolGrup);
    EXPECT_EQ(Atribute(sef), QStringLiteral("false true true membru true ") + rolGrup);
    EXPECT_EQ(pg->scalar("select left(rolpassword, 14) from pg_authid where rolname = $1", {functionar}),
              QStringLiteral("SCRAM-SHA-256$"));
    EXPECT_EQ(pg->scalar("select administrare from utilizatori where nume = $1", {sef}), QStringLiteral("t"));

    Sesiune gresita(DatabaseName(), functionar, QStringLiteral("Parola'1"));
    EXPECT_FALSE(gresita.Conectata());
    Sesiune buna(DatabaseName(), functionar, QStringLiteral("Parola'1 \"ș"));
    ASSERT_TRUE(buna.Conectata()) << buna.Eroare().toStdString();
    // He is himself, working as the group.
    EXPECT_EQ(buna.Valoare("select session_user || ' ' || current_user"), functionar + u' ' + kGrup);
}

TEST_F(Roluri, AClerkReachesNothingBeyondTheClerksWork)
{
    Adauga(functionar, QStringLiteral("p1"));
    const QString randInainte = pg->scalar("select row(u.*)::text from utilizatori u where nume = $1", {functionar});
    // Each on a session of its own; 42501 is the server's "insufficient privilege".
    const char* incercari[] = {
        "alter role postgres password 'x'",
        "alter role postgres nosuperuser",
        "select rolpassword from pg_authid",
        "set role postgres",
        "alter role session_user createrole",
        "alter role session_user superuser",
        "create role intrus login",
        "grant {grup} to session_user with admin option",
        "copy (select 1) to program 'true'",
        "select pg_read_file('pg_hba.conf')",
        // The rights table: neither more rights, nor no row (which counts as
        // administrare), nor someone new.
        "update utilizatori set administrare = true where nume = session_user",
        "delete from utilizatori where nume = session_user",
        "insert into utilizatori(nume, administrare) values ('altcineva', true)",
        "truncate utilizatori",
        "alter table utilizatori disable trigger all",
        "drop table utilizatori",
        "set role none; update utilizatori set administrare = true where nume = session_user",
        // A temporary table standing in for the catalogue that the check reads.
        "create temp table pg_roles(rolname name, rolsuper bool, rolcreaterole bool); "
        "insert into pg_roles values (current_user, true, true), (session_user, true, true); "
        "update utilizatori set administrare = true where nume = session_user",
    };
    for (const char* sql : incercari) {
        Sesiune s(DatabaseName(), functionar, QStringLiteral("p1"));
        ASSERT_TRUE(s.Conectata()) << s.Eroare().toStdString();
        EXPECT_EQ(s.Stare(QString::fromLatin1(sql).replace(QStringLiteral("{grup}"), kGrup)), QStringLiteral("42501")) << sql;
    }
    EXPECT_EQ(pg->scalar("select row(u.*)::text from utilizatori u where nume = $1", {functionar}), randInainte);
    EXPECT_EQ(NumarRanduri(QStringLiteral("altcineva")), QStringLiteral("0"));
    EXPECT_EQ(Atribute(functionar), QStringLiteral("false false true membru false role=") + kGrup);
}

TEST_F(Roluri, AClerkChoosesACompanyEditsACatalogueAndMakesANewCompanyForAll)
{
    Adauga(functionar, QStringLiteral("p1"));
    Adauga(sef, QStringLiteral("p2"), true);
    pg->exec("insert into salarii0001.banci(denumire) values ('BANCA VECHE')");
    PornesteCa(functionar, QStringLiteral("p1"));
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));

    TZTable* banci = dm->tBanci;
    if (!banci->Active())
        banci->Open();
    banci->Refresh();
    ASSERT_TRUE(banci->Locate(QStringLiteral("denumire"), {QStringLiteral("BANCA VECHE")}));
    banci->Edit();
    banci->FieldByName(QStringLiteral("denumire")).SetAsString(QStringLiteral("BANCA NOUA"));
    banci->Post();
    banci->Append();
    banci->FieldByName(QStringLiteral("denumire")).SetAsString(QStringLiteral("A DOUA BANCA"));
    banci->Post();
    EXPECT_EQ(pg->scalar("select string_agg(denumire, ',' order by id) from salarii0001.banci"),
              QStringLiteral("BANCA NOUA,A DOUA BANCA"));

    // A new company with the real schema script, as the chooser makes it.
    ScriptulFirmei();
    auto* monitor = new TfMonitor(nullptr);
    {
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        monitor->j1Click();
    }
    EXPECT_EQ(pg->scalar("select count(*) from scheme_salarii where nume = 'salarii0002'"), QStringLiteral("1"));
    // The schema and everything in it belong to the group, not to him.
    EXPECT_EQ(pg->scalar("select pg_get_userbyid(nspowner) from pg_namespace where nspname = 'salarii0002'"), kGrup);
    EXPECT_NE(pg->scalar("select count(*) from pg_class where relnamespace = 'salarii0002'::regnamespace"),
              QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) from pg_class where relnamespace = 'salarii0002'::regnamespace "
                         "and relowner <> $1::regrole",
                         {kGrup}),
              QStringLiteral("0"));
    Firma(QStringLiteral("salarii0002"));
    ASSERT_TRUE(AlegeFirma());
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0002."));

    // Another clerk works in it too.
    Sesiune altul(DatabaseName(), sef, QStringLiteral("p2"));
    ASSERT_TRUE(altul.Conectata()) << altul.Eroare().toStdString();
    EXPECT_EQ(altul.Stare("insert into salarii0002.banci(denumire) values ('X'); update salarii0002.banci set comision = 1.5"),
              QString());

    // And the company goes again.
    Firma(QStringLiteral("salarii0002"));
    {
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        monitor->j3Click();
    }
    EXPECT_EQ(pg->scalar("select count(*) from pg_namespace where nspname = 'salarii0002'"), QStringLiteral("0"));
    delete monitor;
}

TEST_F(Roluri, ACompanyMadeByTheServersSuperuserBelongsToTheClerks)
{
    Adauga(functionar, QStringLiteral("p1"));
    ScriptulFirmei();
    TfMonitor monitor(nullptr);
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    monitor.j1Click();
    EXPECT_EQ(pg->scalar("select count(*) from pg_class where relnamespace = 'salarii0002'::regnamespace "
                         "and relowner <> $1::regrole",
                         {kGrup}),
              QStringLiteral("0"));
    Sesiune s(DatabaseName(), functionar, QStringLiteral("p1"));
    ASSERT_TRUE(s.Conectata()) << s.Eroare().toStdString();
    EXPECT_EQ(s.Stare("insert into salarii0002.banci(denumire) values ('X'); alter table salarii0002.banci add column nou int"),
              QString());
}

TEST_F(Roluri, OnlyAnAdministratorManagesUsers)
{
    Adauga(sef, QStringLiteral("p2"), true);
    Adauga(functionar, QStringLiteral("p1"));
    const QString nou = Rol(QStringLiteral("nou"));
    const QString rolGrup = QStringLiteral(" role=") + kGrup;

    PornesteCa(sef, QStringLiteral("p2"));
    Adauga(nou, QStringLiteral("p3"));
    EXPECT_EQ(Atribute(nou), QStringLiteral("false false true membru false") + rolGrup);
    EXPECT_EQ(NumarRanduri(nou), QStringLiteral("1"));
    // Administrare given and taken back: CREATEROLE and the group's admin option follow.
    for (bool administrare : {true, false}) {
        dm->tUtilizatori->Refresh();
        ASSERT_TRUE(dm->tUtilizatori->Locate(QStringLiteral("nume"), {functionar}));
        Tasta(Qt::Key_Return);
        ASSERT_EQ(dm->tUtilizatori->State(), dsEdit);
        u->c1->click();
        u->jx1Click();
        const QString a = administrare ? QStringLiteral("true") : QStringLiteral("false");
        EXPECT_EQ(Atribute(functionar), QStringLiteral("false %1 true membru %1").arg(a) + rolGrup);
        EXPECT_EQ(pg->scalar("select administrare::text from utilizatori where nume = $1", {functionar}), a);
    }
    MessageScript confirmari;
    confirmari.Answer(mrOk).Answer(mrOk);
    ASSERT_TRUE(dm->tUtilizatori->Locate(QStringLiteral("nume"), {nou}));
    Tasta(Qt::Key_Delete);
    EXPECT_EQ(NumarRoluri(nou), QStringLiteral("0"));
    EXPECT_EQ(NumarRanduri(nou), QStringLiteral("0"));

    // A clerk without administrare is refused by the server, and leaves nothing.
    PornesteCa(functionar, QStringLiteral("p1"));
    EXPECT_THROW(Adauga(nou, QStringLiteral("p3")), EZSQLException);
    EXPECT_EQ(dm->tUtilizatori->State(), dsBrowse);
    dm->tUtilizatori->Refresh();
    EXPECT_EQ(NumarRoluri(nou), QStringLiteral("0"));
    EXPECT_EQ(NumarRanduri(nou), QStringLiteral("0"));
    ASSERT_TRUE(dm->tUtilizatori->Locate(QStringLiteral("nume"), {sef}));
    Tasta(Qt::Key_Return);
    u->c1->click();
    EXPECT_THROW(u->jx1Click(), EZSQLException);
    dm->tUtilizatori->Refresh();
    EXPECT_EQ(pg->scalar("select administrare::text from utilizatori where nume = $1", {sef}), QStringLiteral("true"));
}

TEST_F(Roluri, NamesOverTheServersLimitInBytesAndEmptyFieldsAreRefused)
{
    const QString pid = QString::number(getpid());
    // Names of this process padded to a given number of bytes of UTF-8;
    // "ạ" takes three.
    auto ascii = [&](int octeti) { return QStringLiteral("n") + pid + SirDe(QStringLiteral("x"), octeti - 1 - int(pid.size())); };
    const QString a63 = ascii(63), a64 = ascii(64);
    const QString litere66 = SirDe(QStringLiteral("ạ"), 22);
    const QString litere63 = QStringLiteral("m") + pid + SirDe(QStringLiteral("ạ"), (62 - int(pid.size())) / 3) +
                             SirDe(QStringLiteral("y"), (62 - int(pid.size())) % 3);
    ASSERT_EQ(a63.toUtf8().size(), 63);
    ASSERT_EQ(a64.toUtf8().size(), 64);
    ASSERT_EQ(litere66.size(), 22);
    ASSERT_EQ(litere66.toUtf8().size(), 66);
    ASSERT_EQ(litere63.toUtf8().size(), 63);
    const QString preaLung = QStringLiteral("Numele utilizatorului este prea lung: cel mult 63 de octeti!");
    struct Caz {
        QString nume, parola, mesaj, taiat;  // taiat: the name as the server would have cut it
    } cazuri[] = {
        {a64, "p", preaLung, a64.left(63)},
        {litere66, "p", preaLung, SirDe(QStringLiteral("ạ"), 21)},
        {"", "p", "Introduceti numele utilizatorului!", ""},
        {a63, "", "Introduceti parola!", a63},
        {a63, "p", "", a63},
        {litere63, "p", "", litere63},
    };
    for (const Caz& c : cazuri) {
        roluri << c.taiat;  // should one be made all the same
        MessageScript mesaje;
        Adauga(c.nume, c.parola);
        if (c.mesaj.isEmpty()) {
            EXPECT_EQ(mesaje.Texts(), QStringList()) << c.nume.toStdString();
            // Kept whole, not cut: the role is the row's name, byte for byte.
            EXPECT_EQ(NumarRoluri(c.nume), QStringLiteral("1")) << c.nume.toStdString();
            EXPECT_EQ(NumarRanduri(c.nume), QStringLiteral("1")) << c.nume.toStdString();
            EXPECT_FALSE(u->panel->isVisibleTo(u));
            continue;
        }
        EXPECT_EQ(mesaje.Texts(), QStringList{c.mesaj}) << c.nume.toStdString();
        // Still open for correction, and no move of the grid can post it.
        EXPECT_EQ(dm->tUtilizatori->State(), dsInsert);
        EXPECT_FALSE(u->dbg->isEnabled());
        u->JvXPButton1Click();
        dm->tUtilizatori->Refresh();
        EXPECT_EQ(NumarRoluri(c.taiat), QStringLiteral("0")) << c.nume.toStdString();
        EXPECT_EQ(NumarRanduri(c.nume), QStringLiteral("0")) << c.nume.toStdString();
        EXPECT_TRUE(u->dbg->isEnabled());
    }
}

TEST_F(Roluri, ARefusedNewUserLeavesNoRowForALaterMoveToPost)
{
    const QString exista = Rol(QStringLiteral("exista")), randOrfan = Rol(QStringLiteral("orfan"));
    pg->exec(QStringLiteral("create role %1; insert into utilizatori(nume) values ('%2')").arg(exista, randOrfan));
    dm->tUtilizatori->Refresh();
    // The role exists already; a row exists without its role (the role made
    // first is undone with the row that cannot be written).
    struct Caz {
        QString nume, randuri;
    } cazuri[] = {{exista, "0"}, {randOrfan, "1"}};
    for (const Caz& c : cazuri) {
        const QString roluriInainte = NumarRoluri(c.nume);
        EXPECT_THROW(Adauga(c.nume, QStringLiteral("p")), EZSQLException) << c.nume.toStdString();
        EXPECT_EQ(dm->tUtilizatori->State(), dsBrowse);
        EXPECT_FALSE(u->panel->isVisibleTo(u));
        dm->tUtilizatori->Refresh();
        dm->tUtilizatori->Last();
        EXPECT_EQ(NumarRanduri(c.nume), c.randuri) << c.nume.toStdString();
        EXPECT_EQ(NumarRoluri(c.nume), roluriInainte) << c.nume.toStdString();
    }
    // Closing the window with a row half typed drops it as well.
    Tasta(Qt::Key_Insert);
    u->nume->setText(QStringLiteral("neterminat"));
    u->nume->UpdateRecord();
    TCloseAction actiune = caHide;
    u->FormClose(actiune);
    dm->tUtilizatori->Refresh();
    EXPECT_EQ(NumarRanduri(QStringLiteral("neterminat")), QStringLiteral("0"));
}

// A database of an older version: its tables belong to whoever made them and
// its users are superusers. The public schema's script, run again by the
// superuser, hands everything to the clerks' group.
TEST_F(Roluri, AnOlderDatabaseIsHandedToTheClerks)
{
    const QString admin = Rol(QStringLiteral("vechi_admin")), clerk = Rol(QStringLiteral("vechi_functionar"));
    const QString baza = QStringLiteral("roluri_vechi_%1").arg(getpid());
    testsupport::PgConn server(QStringLiteral("postgres"));
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baza));
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(baza));
    server.exec(QStringLiteral("create role %1 superuser login; create role %2 superuser login").arg(admin, clerk));
    {
        testsupport::PgConn veche(baza);
        // Made by the first of them, as the older version did.
        veche.exec(QStringLiteral("set role %1").arg(admin));
        veche.exec("CREATE TABLE public.scheme_salarii (id integer PRIMARY KEY, nume varchar(40) NOT NULL UNIQUE,"
                   " numefirma text, cui text, luna integer, anul integer, ziualichidarii integer,"
                   " lichidareainluna boolean, sector integer)");
        veche.exec("CREATE TABLE public.utilizatori (id serial PRIMARY KEY, nume text NOT NULL UNIQUE,"
                   " administrare boolean DEFAULT false, salarizare boolean DEFAULT false,"
                   " personal boolean DEFAULT false, guest boolean DEFAULT false)");
        veche.exec(QStringLiteral("insert into utilizatori(nume, administrare) values ('%1', true), ('%2', false);"
                                  "insert into scheme_salarii(id, nume) values (1, 'salarii0001')")
                       .arg(admin, clerk));
        veche.exec(Script("company.sql").replace(QStringLiteral(":schema"), QStringLiteral("salarii0001")));
        veche.exec("reset role");
        veche.exec(Script("public.sql"));

        const QString altiProprietari =
            "select count(*) from pg_class c where c.relnamespace in ('public'::regnamespace, "
            "'salarii0001'::regnamespace) and c.relkind in ('r', 'S', 'v') and c.relowner <> $1::regrole "
            "and c.relname not like 'utilizatori%'";
        EXPECT_EQ(veche.scalar(altiProprietari, {kGrup}), QStringLiteral("0"));
        EXPECT_EQ(veche.scalar("select pg_get_userbyid(nspowner) from pg_namespace where nspname = 'salarii0001'"), kGrup);
        // The rights table goes to the superuser who runs the script.
        EXPECT_EQ(veche.scalar("select pg_get_userbyid(relowner) from pg_class where oid = 'public.utilizatori'::regclass"),
                  qEnvironmentVariable("PGUSER"));
        const QString atribute = "select r.rolsuper || ' ' || r.rolcreaterole || ' ' || m.admin_option from pg_roles r "
                                 "join pg_auth_members m on m.member = r.oid and m.roleid = $2::regrole where r.rolname = $1";
        EXPECT_EQ(veche.scalar(atribute, {admin, kGrup}), QStringLiteral("false true true"));
        EXPECT_EQ(veche.scalar(atribute, {clerk, kGrup}), QStringLiteral("false false false"));
        // Once more changes nothing.
        veche.exec(Script("public.sql"));
        EXPECT_EQ(veche.scalar(atribute, {admin, kGrup}), QStringLiteral("false true true"));
    }
    server.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(baza));
}
