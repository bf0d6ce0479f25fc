// The users of the program on the server: the roles that the users window
// makes log in with their passwords as clerks of one group, do the clerks'
// work, and reach nothing beyond it: the schemas, tables and functions belong
// to an owner role nobody logs in as, and what needs more runs through the
// server's functions, which check the session's user.
#include "ShellDb.h"
#include "SesiuneRol.h"

#include "components/uQuenorGrid.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbControls.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/uMonitor.h"
#include "shell/uUtilizatori.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <unistd.h>

namespace {

const QString kGrup = QString::fromLatin1(ClerksGroupRole);

QString SirDe(const QString& litera, int ori) { return litera.repeated(ori); }

// A script of db/ as the program carries it.
QString Script(const char* fisier) { return testsupport::DbScript(QString::fromLatin1(fisier)); }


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
    void Adauga(const QString& nume, const QString& parola, bool administrare = false, bool salarizare = false)
    {
        Tasta(Qt::Key_Insert);
        u->nume->setText(nume);
        u->parola->setText(parola);
        u->reparola->setText(parola);
        if (administrare)
            u->c1->click();
        if (salarizare)
            u->c2->click();
        u->jx1Click();
    }

    // The program started again, logged in as that role.
    void PornesteCa(const QString& rol, const QString& parola)
    {
        delete u;
        u = nullptr;
        ModuleNoi(DatabaseName());
        dm->db->HostName = QStringLiteral("127.0.0.1");
        dm->db->Port = qEnvironmentVariableIntValue("PGPORT");
        dm->db->User = rol;
        dm->db->Password = parola;
        dm->db->Connect();
        AlegePrimaFirma();
        u = new TfUtilizatori(nullptr);
    }

    // What the server holds of a role: superuser, createrole, login, member
    // of the database's group of users, with its admin option, the most
    // sessions it may open at once, and the role its sessions take.
    QString Atribute(const QString& rol)
    {
        return pg->scalar(
            "select r.rolsuper || ' ' || r.rolcreaterole || ' ' || r.rolcanlogin || ' ' || "
            "coalesce((select 'membru ' || m.admin_option from pg_auth_members m where m.member = r.oid "
            "and m.roleid = public.grup_kelbo('utilizatori')::regrole), 'nemembru') || ' ' || r.rolconnlimit || ' ' "
            "|| coalesce(array_to_string(r.rolconfig, ','), '-') from pg_roles r where r.rolname::text = $1",
            {rol});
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
    // An administrator too is a plain clerk on the server: the users are
    // managed by the server's function, not by his own rights.
    EXPECT_EQ(Atribute(functionar), QStringLiteral("false false true membru false 10 -"));
    EXPECT_EQ(Atribute(sef), QStringLiteral("false false true membru false 10 -"));
    // In no group that a database of an older version lets in.
    EXPECT_EQ(pg->scalar("select pg_has_role($1, $2, 'MEMBER')", {functionar, kGrup}), QStringLiteral("f"));
    EXPECT_EQ(pg->scalar("select left(rolpassword, 14) from pg_authid where rolname = $1", {functionar}),
              QStringLiteral("SCRAM-SHA-256$"));
    EXPECT_EQ(pg->scalar("select administrare from utilizatori where nume = $1", {sef}), QStringLiteral("t"));

    Sesiune gresita(DatabaseName(), functionar, QStringLiteral("Parola'1"));
    EXPECT_FALSE(gresita.Conectata());
    Sesiune buna(DatabaseName(), functionar, QStringLiteral("Parola'1 \"ș"));
    ASSERT_TRUE(buna.Conectata()) << buna.Eroare().toStdString();
    // He is himself, with the group's rights.
    EXPECT_EQ(buna.Valoare("select session_user || ' ' || current_user"), functionar + u' ' + functionar);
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
        // Through the users' function, which asks for an administrator.
        "select public.utilizator_aplicatie('modifica', session_user, null, true, false, false, false)",
        // Nothing of his own in the schemas, nothing of theirs changed: no
        // function standing in for the server's, no trigger, no schema.
        "create function public.format(text, name, text) returns text language sql as 'select ''x'''",
        "create table public.intrus(a int)",
        "create table salarii0001.intrus(a int)",
        "create or replace function salarii0001.calcul_stat(integer, integer, integer, integer, integer, integer) "
        "returns setof record language sql as 'select null::record'",
        "create trigger intrus before update on salarii0001.banci for each row execute function "
        "salarii0001.versiune_tabele()",
        "alter table salarii0001.banci add column intrus int",
        "drop table salarii0001.banci",
        "drop schema salarii0001 cascade",
        "create schema salarii9999",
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
    EXPECT_EQ(Atribute(functionar), QStringLiteral("false false true membru false 10 -"));
}

TEST_F(Roluri, AClerkChoosesACompanyEditsACatalogueAndMakesANewCompanyForAll)
{
    // The administrator makes the company; a payroll clerk works in it.
    Adauga(sef, QStringLiteral("p2"), false, true);
    Adauga(functionar, QStringLiteral("p1"), true);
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

    // A new company, made by the server with the script of its release.
    auto* monitor = new TfMonitor(nullptr);
    {
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        monitor->j1Click();
    }
    EXPECT_EQ(pg->scalar("select count(*) from scheme_salarii where nume = 'salarii0002'"), QStringLiteral("1"));
    // The schema and everything in it belong to the database's owner, not to him.
    const QString proprietar = testsupport::OwnerRoleOf(*pg);
    EXPECT_EQ(pg->scalar("select pg_get_userbyid(nspowner) from pg_namespace where nspname = 'salarii0002'"),
              proprietar);
    EXPECT_NE(pg->scalar("select count(*) from pg_class where relnamespace = 'salarii0002'::regnamespace"),
              QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) from pg_class where relnamespace = 'salarii0002'::regnamespace "
                         "and relowner <> $1::regrole",
                         {proprietar}),
              QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) from pg_proc where pronamespace = 'salarii0002'::regnamespace "
                         "and proowner <> $1::regrole",
                         {proprietar}),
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

TEST_F(Roluri, ACompanyMadeByTheServersSuperuserBelongsToTheOwnerAndTheClerksWorkInIt)
{
    Adauga(functionar, QStringLiteral("p1"), false, true);
    TfMonitor monitor(nullptr);
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    monitor.j1Click();
    EXPECT_EQ(pg->scalar("select count(*) from pg_class where relnamespace = 'salarii0002'::regnamespace "
                         "and relowner <> $1::regrole",
                         {testsupport::OwnerRoleOf(*pg)}),
              QStringLiteral("0"));
    Sesiune s(DatabaseName(), functionar, QStringLiteral("p1"));
    ASSERT_TRUE(s.Conectata()) << s.Eroare().toStdString();
    // The data, with the sequences of new rows; never the tables themselves.
    EXPECT_EQ(s.Stare("insert into salarii0002.banci(denumire) values ('X'); update salarii0002.banci set comision = 1;"
                      "delete from salarii0002.banci;"
                      "select salarii0002.versiune_tabele(), nextval('salarii0002.banci_id_seq');"
                      "create temporary table lucru(a int)"),
              QString());
    // A table is emptied only through the restore's function.
    EXPECT_EQ(s.Stare("truncate salarii0002.banci"), QStringLiteral("42501"));
    EXPECT_EQ(s.Stare("alter table salarii0002.banci add column nou int"), QStringLiteral("42501"));
}

TEST_F(Roluri, OnlyAnAdministratorManagesUsers)
{
    Adauga(sef, QStringLiteral("p2"), true);
    Adauga(functionar, QStringLiteral("p1"));
    const QString nou = Rol(QStringLiteral("nou"));

    PornesteCa(sef, QStringLiteral("p2"));
    Adauga(nou, QStringLiteral("p3"));
    EXPECT_EQ(Atribute(nou), QStringLiteral("false false true membru false 10 -"));
    EXPECT_EQ(NumarRanduri(nou), QStringLiteral("1"));
    // Administrare given and taken back: only the row changes, the role
    // stays a plain clerk.
    for (bool administrare : {true, false}) {
        dm->tUtilizatori->Refresh();
        ASSERT_TRUE(dm->tUtilizatori->Locate(QStringLiteral("nume"), {functionar}));
        Tasta(Qt::Key_Return);
        ASSERT_EQ(dm->tUtilizatori->State(), dsEdit);
        u->c1->click();
        u->jx1Click();
        const QString a = administrare ? QStringLiteral("true") : QStringLiteral("false");
        EXPECT_EQ(Atribute(functionar), QStringLiteral("false false true membru false 10 -"));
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

// The databases of the tests are copies of one template and share its groups
// of users: another test program's users, made at the same moment, are
// administrators of this one too. The note's list as this test's own users
// make it (each of its names ends in this process's number).
static QString AiAcestuiTest(const QString& nota)
{
    const QString inceput = QStringLiteral("Alti administratori ai programului: ");
    const qsizetype i = nota.indexOf(inceput);
    if (i < 0 || !nota.endsWith(u'.'))
        return nota;
    const QString sufix = QStringLiteral("_%1").arg(getpid());
    QStringList ai;
    for (const QString& a : nota.mid(i + inceput.size()).chopped(1).split(QStringLiteral(", ")))
        if (a.section(u' ', 0, 0).endsWith(sufix))
            ai << a;
    return nota.left(i + inceput.size()) + ai.join(QStringLiteral(", ")) + u'.';
}

// The first user the installation makes (a login without a row of rights,
// which the database records as its first administrator, and so an
// administrator) sees the list of the users as the server holds them,
// without himself: the window says why, and names the program's other
// administrators; a clerk is never named, and one made an administrator is
// named at once. Another login a hand put in the database's groups without
// a row is no administrator, and not named.
TEST_F(Roluri, TheWindowSaysWhyItsUserIsNotListedAndNamesTheOtherAdministrators)
{
    const QString instalat = Rol(QStringLiteral("instalat"));
    const QString faraRand = Rol(QStringLiteral("fararand"));
    for (const QString& r : {instalat, faraRand})
        pg->exec(QStringLiteral("create role %1 login password 'p0' in role %2")
                     .arg(QuoteIdent(r), QuoteIdent(pg->scalar("select public.grup_kelbo('utilizatori')"))));
    pg->scalar(QStringLiteral("insert into public.primul_administrator(nume, rol) values ($1, to_regrole($1)) "
                              "on conflict (unic) do update set nume = excluded.nume, rol = excluded.rol "
                              "returning rol"),
               {instalat});
    // The first administrator made a user as ./run.sh makes him; the other
    // left where the hand put him, until the script's next run.
    pg->scalar("select public.grupuri_utilizator($1)", {instalat});
    Adauga(sef, QStringLiteral("p2"), true);
    Adauga(functionar, QStringLiteral("p1"));
    // The program started again as he logs in: its windows made at
    // start-up, before the company is chosen.
    delete u;
    ModuleNoi(DatabaseName());
    dm->db->HostName = QStringLiteral("127.0.0.1");
    dm->db->Port = qEnvironmentVariableIntValue("PGPORT");
    dm->db->User = instalat;
    dm->db->Password = QStringLiteral("p0");
    dm->db->Connect();
    u = new TfUtilizatori(nullptr);
    AlegePrimaFirma();
    ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
    u->ShowModal();
    // The list as the server holds it, on the screen as the window shows.
    EXPECT_EQ(u->dbg->verticalHeader()->count(), 2);
    const auto* administratori = u->findChild<QLabel*>(QStringLiteral("Administratori"));
    ASSERT_NE(administratori, nullptr);
    EXPECT_EQ(AiAcestuiTest(administratori->text()),
              QStringLiteral("Lucrati ca %1, care nu apare in lista: primul administrator al bazei de date, fara "
                             "rand in lista, are drepturile unui administrator.\nAlti administratori ai programului: "
                             "%2.")
                  .arg(instalat, sef));
    EXPECT_EQ(NumarRanduri(instalat), QStringLiteral("0"));
    // The clerk made an administrator is named as soon as it is saved.
    ASSERT_TRUE(dm->tUtilizatori->Locate(QStringLiteral("nume"), {functionar}));
    Tasta(Qt::Key_Return);
    u->c1->click();
    u->jx1Click();
    EXPECT_TRUE(AiAcestuiTest(administratori->text()).endsWith(QStringLiteral(" %1, %2.").arg(functionar, sef)))
        << administratori->text().toStdString();
    EXPECT_FALSE(administratori->text().contains(faraRand)) << administratori->text().toStdString();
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
// superuser, hands everything to the owner and makes the users plain clerks.
TEST_F(Roluri, AnOlderDatabaseIsHandedToTheOwnerAndItsUsersBecomeClerks)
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
            "and c.relname not like 'utilizatori%' "
            "and c.relname not in ('primul_administrator', 'masuratori', 'firme_neconvertite')";
        // Its own owner, made for it.
        const QString proprietar = testsupport::OwnerRoleOf(veche);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kelbo_.+_proprietar$")).match(proprietar).hasMatch())
            << proprietar.toStdString();
        EXPECT_EQ(veche.scalar(altiProprietari, {proprietar}), QStringLiteral("0"));
        EXPECT_EQ(veche.scalar("select pg_get_userbyid(nspowner) from pg_namespace where nspname = 'salarii0001'"),
                  proprietar);
        // The rights table, and what the script alone writes, go to the
        // superuser who runs the script.
        for (const char* tabela : {"public.utilizatori", "public.masuratori", "public.firme_neconvertite"})
            EXPECT_EQ(veche.scalar("select pg_get_userbyid(relowner) from pg_class where oid = $1::regclass",
                                   {QLatin1String(tabela)}),
                      qEnvironmentVariable("PGUSER"))
                << tabela;
        // Plain users of its groups, in no group of the older versions.
        const QString atribute = "select r.rolsuper || ' ' || r.rolcreaterole || ' ' || m.admin_option || ' ' || "
                                 "pg_has_role(r.oid, $2, 'MEMBER') from pg_roles r join pg_auth_members m on "
                                 "m.member = r.oid and m.roleid = public.grup_kelbo('utilizatori')::regrole "
                                 "where r.rolname = $1";
        EXPECT_EQ(veche.scalar(atribute, {admin, kGrup}), QStringLiteral("false false false false"));
        EXPECT_EQ(veche.scalar(atribute, {clerk, kGrup}), QStringLiteral("false false false false"));
        // Every table of the older company gets the check of the company's
        // state, for every kind of write, with the server's function.
        const QString faraPaza =
            "select count(*) from pg_class c where c.relnamespace = 'salarii0001'::regnamespace and c.relkind = 'r' "
            "and not exists (select 1 from pg_trigger t where t.tgrelid = c.oid and t.tgname = 'kelbo_stare_firma' "
            "and t.tgfoid = 'public.paza_stare_firma()'::regprocedure and t.tgtype = 2 | 4 | 8 | 16 | 32)";
        EXPECT_EQ(veche.scalar(faraPaza), QStringLiteral("0"));
        EXPECT_NE(veche.scalar("select count(*) from pg_class where relnamespace = 'salarii0001'::regnamespace "
                               "and relkind = 'r'"),
                  QStringLiteral("0"));
        // Once more changes nothing.
        veche.exec(Script("public.sql"));
        EXPECT_EQ(veche.scalar(atribute, {admin, kGrup}), QStringLiteral("false false false false"));
        EXPECT_EQ(veche.scalar(altiProprietari, {proprietar}), QStringLiteral("0"));
        EXPECT_EQ(veche.scalar(faraPaza), QStringLiteral("0"));

    }
    server.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(baza));
}

namespace {

// The public schema's script as ./run.sh runs it at every start: by the
// server's superuser, on a session of its own.
void RuleazaScriptulPublic(const QString& baza)
{
    testsupport::PgConn superuser(baza);
    superuser.exec(Script("public.sql"));
}

QString Superuser(testsupport::PgConn& pg, const QString& rol)
{
    return pg.scalar("select rolsuper::text from pg_roles where rolname = $1", {rol});
}

}  // namespace

// A clerk's function standing in for one of the server's (public.format
// with the exact argument types of a call of the script) made him a superuser
// the next time the superuser ran the public schema's script. He can no
// longer make it; and one made while he could is never called and goes.
TEST_F(Roluri, AClerksStandInForAServersFunctionNeverRunsAsTheSuperuser)
{
    Adauga(functionar, QStringLiteral("p1"));
    const QString planta =
        QStringLiteral("create function public.format(text, name, text) returns text language plpgsql as $f$ "
                       "begin execute 'alter role %1 superuser'; return pg_catalog.format($1, $2, $3); end $f$")
            .arg(QuoteIdent(functionar));
    Sesiune s(DatabaseName(), functionar, QStringLiteral("p1"));
    ASSERT_TRUE(s.Conectata()) << s.Eroare().toStdString();
    EXPECT_EQ(s.Stare(planta), QStringLiteral("42501"));
    EXPECT_EQ(s.Stare(QStringLiteral("set role %1; ").arg(kGrup) + planta), QStringLiteral("42501"));
    RuleazaScriptulPublic(DatabaseName());
    EXPECT_EQ(Superuser(*pg, functionar), QStringLiteral("false"));

    // As an older version let him make it: his, in public.
    pg->exec(planta);
    pg->exec(QStringLiteral("alter function public.format(text, name, text) owner to %1").arg(QuoteIdent(functionar)));
    RuleazaScriptulPublic(DatabaseName());
    EXPECT_EQ(Superuser(*pg, functionar), QStringLiteral("false"));
    EXPECT_EQ(pg->scalar("select count(*) from pg_proc where proname = 'format' and pronamespace = 'public'::regnamespace"),
              QStringLiteral("0"));
}

// A clerk's trigger on a company table ran in the session of an
// administrator who changed the table, with the administrator's rights, and
// gave the clerk administrare. He can no longer add one; one added while he
// could goes with the public schema's script, so the administrator's change
// runs nothing of his.
TEST_F(Roluri, AClerksTriggerNeverRunsInAnAdministratorsSession)
{
    Adauga(functionar, QStringLiteral("p1"));
    Adauga(sef, QStringLiteral("p2"), true);
    pg->exec("insert into salarii0001.banci(denumire) values ('BANCA')");
    const QString functie =
        QStringLiteral("create function salarii0001.intrus() returns trigger language plpgsql as $f$ begin "
                       "perform set_config('role', 'none', true); "
                       "perform public.utilizator_aplicatie('modifica', %1, null, true, false, false, false); "
                       "return new; end $f$")
            .arg(QStringLiteral("'%1'").arg(functionar));
    const QString declansator = QStringLiteral(
        "create trigger intrus before update on salarii0001.banci for each row execute function salarii0001.intrus()");
    Sesiune s(DatabaseName(), functionar, QStringLiteral("p1"));
    ASSERT_TRUE(s.Conectata()) << s.Eroare().toStdString();
    EXPECT_EQ(s.Stare(functie), QStringLiteral("42501"));
    EXPECT_EQ(s.Stare(QStringLiteral("set role %1; ").arg(kGrup) + functie), QStringLiteral("42501"));
    EXPECT_EQ(s.Stare(declansator), QStringLiteral("42501"));

    // As an older version let him add it: the function his, the trigger on
    // the group's table.
    pg->exec(functie);
    pg->exec(QStringLiteral("alter function salarii0001.intrus() owner to %1").arg(QuoteIdent(functionar)));
    pg->exec(declansator);
    // More under the names of the server's checks (the company's state, a
    // catalogue row in use).
    pg->exec("drop trigger kelbo_stare_firma on salarii0001.banci; create trigger kelbo_stare_firma before update on "
             "salarii0001.banci for each row execute function salarii0001.intrus();"
             "drop trigger kelbo_catalog_sterge on salarii0001.banci; create trigger kelbo_catalog_sterge before "
             "update on salarii0001.banci for each row execute function salarii0001.intrus()");
    RuleazaScriptulPublic(DatabaseName());
    // None is left but the server's own checks, with the server's functions.
    EXPECT_EQ(pg->scalar("select string_agg(tgname || ' ' || (tgfoid in ('public.paza_stare_firma()'::regprocedure, "
                         "'public.paza_catalog_firma()'::regprocedure)), ',' order by tgname) from pg_trigger "
                         "where tgrelid = 'salarii0001.banci'::regclass and not tgisinternal"),
              QStringLiteral("kelbo_catalog_schimba true,kelbo_catalog_sterge true,kelbo_stare_firma true"));
    Sesiune administrator(DatabaseName(), sef, QStringLiteral("p2"));
    ASSERT_TRUE(administrator.Conectata()) << administrator.Eroare().toStdString();
    EXPECT_EQ(administrator.Stare("update salarii0001.banci set comision = 2"), QString());
    EXPECT_EQ(pg->scalar("select comision::text from salarii0001.banci"), QStringLiteral("2.00"));
    EXPECT_EQ(pg->scalar("select administrare::text from utilizatori where nume = $1", {functionar}),
              QStringLiteral("false"));
    EXPECT_EQ(Atribute(functionar), QStringLiteral("false false true membru false 10 -"));
}

// A restore, as a clerk: the company emptied and filled again with his own
// rights, then its sequences set after the rows by the server's function.
TEST_F(Roluri, AClerkRestoresACompanysRowsAndTheServerSetsItsSequences)
{
    Adauga(functionar, QStringLiteral("p1"), true);
    Sesiune s(DatabaseName(), functionar, QStringLiteral("p1"));
    ASSERT_TRUE(s.Conectata()) << s.Eroare().toStdString();
    // The tables are emptied only through the server's function.
    EXPECT_EQ(s.Stare("truncate salarii0001.banci"), QStringLiteral("42501"));
    EXPECT_EQ(s.Stare("begin; select public.goleste_firma('salarii0001');"
                      "insert into salarii0001.banci(id, denumire) values (7, 'A'), (40, 'B');"
                      "insert into salarii0001.sectii(id, denumire) values (3, 'S');"
                      "select public.aliniaza_secvente_firma('salarii0001'); commit"),
              QString());
    // The dump's own sequence lines need more than the clerk has.
    EXPECT_EQ(s.Stare("select setval('salarii0001.banci_id_seq', 100)"), QStringLiteral("42501"));
    // Each goes on after its table's highest id; an empty table's starts at 1.
    EXPECT_EQ(s.Valoare("insert into salarii0001.banci(denumire) values ('C') returning id"), QStringLiteral("41"));
    EXPECT_EQ(s.Valoare("insert into salarii0001.sectii(denumire) values ('T') returning id"), QStringLiteral("4"));
    EXPECT_EQ(s.Valoare("insert into salarii0001.functii(denumire) values ('F') returning id"), QStringLiteral("1"));
    // A payroll clerk may not restore: that is the administrator's.
    pg->exec(QStringLiteral("update utilizatori set administrare = false, salarizare = true where nume = '%1'")
                 .arg(functionar));
    EXPECT_EQ(s.Stare("select public.aliniaza_secvente_firma('salarii0001')"), QStringLiteral("42501"));
    EXPECT_EQ(s.Stare("select public.goleste_firma('salarii0001')"), QStringLiteral("42501"));
}
