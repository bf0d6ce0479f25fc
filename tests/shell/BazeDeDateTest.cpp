// Two databases of the program on one server. Logins and groups are the
// server's, each database's users window and rights table its own: a login
// is let into the databases whose users window made it, with the rights each
// of them gives, and the public schema's script of one database touches no
// user of the other. The same login name made in both, with other rights in
// each, is held to each database's.
#include "BazeServer.h"
#include "ShellDb.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DbControls.h"
#include "shell/Legare.h"
#include "shell/uUtilizatori.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace tabel_drepturi;

namespace {

QString Script(const char* fisier) { return testsupport::DbScript(QString::fromLatin1(fisier)); }

// A user made by a database's users window: a new login with its password,
// or, with no password, a login another database made.
void Utilizator(testsupport::PgConn& db, const QString& rol, const QString& parola, Fel f)
{
    if (parola.isEmpty()) {
        auto b = [](bool v) { return QString::fromLatin1(v ? "t" : "f"); };
        db.scalar(QStringLiteral("select public.utilizator_aplicatie('adauga', $1, null, $2, $3, $4, $5)"),
                  {rol, b(f == Administrator), b(f == Salarizare), b(f == Personal), b(f == Vizitator)});
    } else {
        AdaugaUtilizator(db, rol, parola, f == Administrator, f == Salarizare, f == Personal, f == Vizitator);
    }
}

// The groups a login is in, in order; those of the database whose groups
// begin with `prefix` named without it ("administrare", "utilizatori").
QStringList Grupuri(testsupport::PgConn& db, const QString& rol, const QString& prefix)
{
    QStringList g;
    for (const QStringList& r : db.rows("select g.rolname from pg_auth_members a join pg_roles g on g.oid = a.roleid "
                                        "join pg_roles m on m.oid = a.member where m.rolname = $1",
                                        {rol}))
        g << (!prefix.isEmpty() && r.value(0).startsWith(prefix) ? r.value(0).mid(prefix.size()) : r.value(0));
    g.sort();
    return g;
}

QStringList Sortate(QStringList l)
{
    l.sort();
    return l;
}

}  // namespace

class DouaBaze : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        const int pid = getpid();
        baza[0] = QStringLiteral("t_doua_baze_a_%1").arg(pid);
        baza[1] = QStringLiteral("t_doua_baze_b_%1").arg(pid);
        for (const QString& b : baza)
            ASSERT_NO_THROW(baze_server::BazaDinScript(b, Script("public.sql")));
        A = std::make_unique<testsupport::PgConn>(baza[0]);
        B = std::make_unique<testsupport::PgConn>(baza[1]);
        for (testsupport::PgConn* db : {A.get(), B.get()}) {
            for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal"})
                EXPECT_NO_THROW(grupuri << db->scalar(
                                    QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru))));
            // Its owner and its sessions role, dropped with the groups.
            for (const char* rol : {"proprietar", "sesiuni"})
                EXPECT_NO_THROW(roluri << db->scalar(
                                    QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(rol))));
        }
        // Each database's users window makes one user of each kind.
        for (int d = 0; d < 2; ++d)
            for (int f = 0; f < kFeluri; ++f) {
                rol[d][f] = Rol(QStringLiteral("%1_%2").arg(QLatin1String(kNumeFel[f])).arg(QLatin1Char("ab"[d])));
                parola[d][f] = QStringLiteral("Parola%1%2x").arg(d).arg(f);
                ASSERT_NO_THROW(Utilizator(d ? *B : *A, rol[d][f], parola[d][f], Fel(f)));
            }
        // The same login in both: a payroll clerk in A, an administrator in
        // B, whose window adds the login A made.
        ion = Rol(QStringLiteral("ion"));
        ASSERT_NO_THROW(Utilizator(*A, ion, QStringLiteral("ParolaIon1"), Salarizare));
        EXPECT_NO_THROW(Utilizator(*B, ion, QString(), Administrator));
    }
    void TearDown() override
    {
        A.reset();
        B.reset();
        ShellDb::TearDown();
        testsupport::PgConn server(QStringLiteral("postgres"));
        for (const QString& b : baza)
            if (!b.isEmpty())
                server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
        for (const QString& r : roluri + grupuri)
            UtilizatoriFeluri::Sterge(server, QuoteIdent(r));
    }

    // The program started again on database `d` as that role, with the
    // rights the start-up reads from his row, the company chosen.
    void PornesteCa(int d, const QString& r, const QString& p)
    {
        ModuleNoi(baza[d]);
        ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(d ? *B : *A, r, p));
        Firma(QStringLiteral("salarii0001"));
        ASSERT_TRUE(AlegeFirma());
    }

    // The prefix of the groups of database `d` ("kelbo_..._").
    QString Prefix(int d) const
    {
        const QString utilizatori = grupuri.value(4 * d);
        return utilizatori.left(utilizatori.size() - std::min<qsizetype>(utilizatori.size(), 11));
    }

    QString Rol(const QString& nume)
    {
        const QString r = QStringLiteral("%1_%2").arg(nume).arg(getpid());
        roluri << r;
        return r;
    }

    // Whether a statement of `rol` (his password) goes through in the
    // database `d`; the connection refused counts as refused.
    bool Poate(int d, const QString& r, const QString& p, const QString& sql)
    {
        Sesiune s(baza[d], r, p);
        if (!s.Conectata())
            return false;
        s.Stare("begin");
        const bool reusit = s.Stare(sql).isEmpty();
        s.Stare("rollback");
        return reusit;
    }

    QString baza[2];
    std::unique_ptr<testsupport::PgConn> A, B;
    QString rol[2][kFeluri], parola[2][kFeluri];
    QString ion;
    QStringList roluri, grupuri;
};

// Every kind of one database is let into the other by none of its rights:
// the server refuses the connection; the login both windows made is a
// payroll clerk in A and an administrator in B, in his groups and on the
// server's functions alike.
TEST_F(DouaBaze, ALoginCountsOnlyInTheDatabaseWhoseUsersWindowMadeIt)
{
    for (int d = 0; d < 2; ++d)
        for (int f = 0; f < kFeluri; ++f) {
            Sesiune s(baza[1 - d], rol[d][f], parola[d][f]);
            EXPECT_FALSE(s.Conectata()) << rol[d][f].toStdString() << " in " << baza[1 - d].toStdString();
            EXPECT_TRUE(s.Eroare().contains(QStringLiteral("CONNECT"))) << s.Eroare().toStdString();
        }
    EXPECT_EQ(Grupuri(*A, ion, Prefix(0)), Sortate({"salarizare", "utilizatori", grupuri.value(4), grupuri.value(5)}));
    EXPECT_EQ(Grupuri(*B, ion, Prefix(1)), Sortate({"administrare", "utilizatori", grupuri.value(0), grupuri.value(2)}));
    struct Caz {
        const char* ce;
        const char* sql;
        bool inA, inB;
    } cazuri[] = {
        {"o firma noua", "select public.firma_noua(2, 2012)", false, true},
        {"un utilizator nou",
         "select public.utilizator_aplicatie('adauga', 'x_ion_nou', 'md5' || md5('x'), true, false, false, false)",
         false, true},
        {"numele salariatului", "update salarii0001.personal set nume = 'ALT' where id = 1", false, true},
        {"salariul net al lunii", "update salarii0001.salarizare set salnet = 1 where luna = 1 and anul = 2012", true,
         true},
        {"sarbatorile", "insert into public.sarbatori(data, sarbatoare) values ('2012-05-01', true)", true, true},
        {"lista CAEN", "insert into public.caen(caen, descriere) values ('0111', 'X')", false, true},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(Poate(0, ion, QStringLiteral("ParolaIon1"), QString::fromLatin1(c.sql)), c.inA) << c.ce << " in A";
        EXPECT_EQ(Poate(1, ion, QStringLiteral("ParolaIon1"), QString::fromLatin1(c.sql)), c.inB) << c.ce << " in B";
    }
}

// What each kind does, in each of the two databases alike: the kinds of
// one database's users keep their work there, whatever the other's users
// are (the same table for both).
TEST_F(DouaBaze, EachKindDoesItsWorkInBothDatabases)
{
    struct Caz {
        const char* ce;
        const char* sql;
        const char* cine;
    } cazuri[] = {
        {"citire", "select count(*) from salarii0001.personal, salarii0001.salarizare, public.scheme_salarii", "APSVN"},
        {"o firma noua", "select public.firma_noua(2, 2012)", "A----"},
        {"un utilizator nou",
         "select public.utilizator_aplicatie('adauga', 'x_nou', 'md5' || md5('x'), false, false, false, true)",
         "A----"},
        {"numele salariatului", "update salarii0001.personal set nume = 'ALT' where id = 1", "AP---"},
        {"tariful lunii", "update salarii0001.salarizare set tarifar = 2000 where luna = 1 and anul = 2012", "APS--"},
        {"salariul net al lunii", "update salarii0001.salarizare set salnet = 1 where luna = 1 and anul = 2012",
         "A-S--"},
        {"tariful lunii incheiate", "update salarii0001.salarizare set tarifar = 1 where luna = 12 and anul = 2011",
         "A-S--"},
        {"o sectie noua", "insert into salarii0001.sectii(denumire, tip) values ('S2', 1)", "AP---"},
        {"sarbatorile", "insert into public.sarbatori(data, sarbatoare) values ('2012-05-01', true)", "A-S--"},
    };
    for (int d = 0; d < 2; ++d)
        for (const Caz& c : cazuri)
            EXPECT_EQ(Cine([&](Fel f) { return Poate(d, rol[d][f], parola[d][f], QString::fromLatin1(c.sql)); }),
                      QString::fromLatin1(c.cine))
                << c.ce << " in " << baza[d].toStdString();

    // Through the program, connected to each database: the payroll clerk
    // saves the month's hours, the personnel clerk a person's name.
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(baza[d].toStdString());
        testsupport::PgConn& db = d ? *B : *A;
        ASSERT_NO_FATAL_FAILURE(PornesteCa(d, rol[d][Salarizare], parola[d][Salarizare]));
        TZQuery* q = dm->qSalarizare;
        q->Close();
        q->ParamByName("idsectie").SetAsInteger(1);
        q->Open();
        ASSERT_TRUE(q->Locate("idpers", {1}));
        q->Edit();
        q->FieldByName("orelucrate").SetAsInteger(160 + d);
        q->Post();
        EXPECT_EQ(db.scalar("select orelucrate from salarii0001.salarizare where idpers = 1 and luna = 1"),
                  QString::number(160 + d));
        ASSERT_NO_FATAL_FAILURE(PornesteCa(d, rol[d][Personal], parola[d][Personal]));
        TZTable* p = dm->tPersonal;
        ASSERT_TRUE(p->Locate("id", {1}));
        p->Edit();
        p->FieldByName("nume").SetAsString(d ? "IONESCU B" : "IONESCU A");
        p->Post();
        EXPECT_EQ(db.scalar("select nume from salarii0001.personal where id = 1"),
                  QString::fromLatin1(d ? "IONESCU B" : "IONESCU A"));
    }
}

// The public schema's script run on B (as ./run.sh runs it at every start
// of its own database, or a superuser to make or upgrade another) leaves
// every user of A as he was: in his groups, and held to his work in A (a
// guest and a login with nothing ticked rename no person and change no
// closed month's net pay, the payroll clerk renames nobody, the personnel
// clerk changes no net pay).
TEST_F(DouaBaze, OneDatabasesScriptTouchesNoUserOfTheOther)
{
    QList<QStringList> inainte;
    for (int f = 0; f < kFeluri; ++f)
        inainte << Grupuri(*A, rol[0][f], Prefix(0));
    inainte << Grupuri(*A, ion, Prefix(0));
    B->exec(QStringLiteral("set client_min_messages = warning"));
    B->exec(Script("public.sql"));
    QList<QStringList> dupa;
    for (int f = 0; f < kFeluri; ++f)
        dupa << Grupuri(*A, rol[0][f], Prefix(0));
    dupa << Grupuri(*A, ion, Prefix(0));
    EXPECT_EQ(dupa, inainte);
    const char* scrieri[] = {"update salarii0001.personal set nume = 'ALT' where id = 1",
                             "update salarii0001.salarizare set salnet = 1 where luna = 12 and anul = 2011"};
    const char* cine[] = {"AP---", "A-S--"};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Cine([&](Fel f) { return Poate(0, rol[0][f], parola[0][f], QString::fromLatin1(scrieri[i])); }),
                  QString::fromLatin1(cine[i]))
            << scrieri[i];
    EXPECT_FALSE(Poate(0, ion, QStringLiteral("ParolaIon1"), QString::fromLatin1(scrieri[0])));
}

// The two databases' scripts run at the same moment (two administrators
// converting after an upgrade), while a third database of the program is
// copied and dropped beside them: the server's roles and doors are
// changed by one script at a time, so each run ends as it would alone,
// round after round, and each database's users keep their groups.
TEST_F(DouaBaze, TwoDatabasesScriptsRunAtOnceEachEndsAsAlone)
{
    QList<QStringList> inainte;
    for (int d = 0; d < 2; ++d)
        for (int f = 0; f < kFeluri; ++f)
            inainte << Grupuri(d ? *B : *A, rol[d][f], Prefix(d));
    const QString script = Script("public.sql");
    const QString sursa = QStringLiteral("t_doua_baze_s_%1").arg(getpid());
    const QString copie = QStringLiteral("t_doua_baze_c_%1").arg(getpid());
    ASSERT_NO_THROW(baze_server::BazaDinScript(sursa, script));
    std::mutex m;
    QStringList erori;
    const auto noteaza = [&](const QString& cine, const std::exception& e) {
        const std::lock_guard<std::mutex> l(m);
        erori << cine + QStringLiteral(": ") + QString::fromUtf8(e.what()).left(300);
    };
    for (int runda = 0; runda < 4; ++runda) {
        std::vector<std::thread> fire;
        std::atomic<int> ruleaza{2};
        for (int d = 0; d < 2; ++d)
            fire.emplace_back([&, d] {
                try {
                    testsupport::PgConn db(baza[d]);
                    db.exec(QStringLiteral("set client_min_messages = error"));
                    db.exec(script);
                } catch (const std::exception& e) {
                    noteaza(baza[d], e);
                }
                --ruleaza;
            });
        fire.emplace_back([&] {
            try {
                testsupport::PgConn server(QStringLiteral("postgres"));
                while (ruleaza > 0) {
                    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(copie, sursa));
                    server.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(copie));
                }
            } catch (const std::exception& e) {
                noteaza(copie, e);
            }
        });
        for (std::thread& t : fire)
            t.join();
    }
    EXPECT_EQ(erori, QStringList());
    QList<QStringList> dupa;
    for (int d = 0; d < 2; ++d)
        for (int f = 0; f < kFeluri; ++f)
            dupa << Grupuri(d ? *B : *A, rol[d][f], Prefix(d));
    EXPECT_EQ(dupa, inainte);
    testsupport::PgConn server(QStringLiteral("postgres"));
    for (const QString& b : {copie, sursa})
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
}

// The users window of B takes the shared login from B only: A still lets him
// in as its payroll clerk; A's window then removes him, and the login goes.
// Adding a login A made asks first, and keeps his password.
TEST_F(DouaBaze, AUserLeavesOnlyTheDatabaseThatRemovesHim)
{
    auto sterge = [](testsupport::PgConn& db, const QString& r) {
        db.scalar("select public.utilizator_aplicatie('sterge', $1, null, null, null, null, null)", {r});
    };
    const QString exista = QStringLiteral("select count(*) from pg_roles where rolname = $1");
    sterge(*B, ion);
    EXPECT_FALSE(Sesiune(baza[1], ion, QStringLiteral("ParolaIon1")).Conectata());
    EXPECT_TRUE(Poate(0, ion, QStringLiteral("ParolaIon1"),
                      "update salarii0001.salarizare set salnet = 1 where luna = 1 and anul = 2012"));
    EXPECT_EQ(A->scalar(exista, {ion}), QStringLiteral("1"));

    // B's window adds him again, as a guest: asked, his password stays.
    ASSERT_NO_FATAL_FAILURE(PornesteCa(1, rol[1][Administrator], parola[1][Administrator]));
    auto* u = new TfUtilizatori(nullptr);
    dm->tUtilizatori->Open();
    int tasta = Qt::Key_Insert;
    u->dbgKeyDown(tasta, 0);
    u->nume->setText(ion);
    u->DBCheckBox1->click();
    {
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        u->jx1Click();
        EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Utilizatorul %1 exista deja pe server, la alta baza de "
                                                             "date a programului. Il adaugati si in aceasta baza de "
                                                             "date, cu drepturile bifate? Parola lui ramane cea pe "
                                                             "care o are.")
                                                  .arg(ion)});
    }
    delete u;
    EXPECT_EQ(Grupuri(*B, ion, Prefix(1)), Sortate({"utilizatori", grupuri.value(0), grupuri.value(2)}));
    EXPECT_TRUE(Poate(1, ion, QStringLiteral("ParolaIon1"), "select count(*) from salarii0001.personal"));
    EXPECT_FALSE(Poate(1, ion, QStringLiteral("ParolaIon1"), "update salarii0001.personal set nume = 'X'"));

    sterge(*B, ion);
    sterge(*A, ion);
    EXPECT_EQ(A->scalar(exista, {ion}), QStringLiteral("0"));
}

// A user of a database of an older release (its payroll clerk: of
// e2f6340, whose companies open to him through the older versions' group;
// of 16b7868, which lets him in through it and counts him by it), added by
// B's users window: asked first, B's administrator is told that in that
// database the older release's rules hold for him until it is converted.
// B lets him in with the rights ticked; his own database lets him in and
// he does his work there while B has him and after B's window removes him
// again, his login staying on the server.
TEST_F(DouaBaze, AnOlderDatabasesUserAddedByTheUsersWindowIsToldItsRulesHoldThereAndKeepsIt)
{
    const std::pair<const char*, QString> versiuni[] = {{"e2f6340", baze_server::ScriptPazaReferintei()},
                                                        {"16b7868", baze_server::ScriptVechi()}};
    const char* const lucru = "update salarii0001.salarizare set salnet = salnet where luna = 1 and anul = 2012";
    testsupport::PgConn server(QStringLiteral("postgres"));
    for (const auto& [versiune, script] : versiuni) {
        SCOPED_TRACE(versiune);
        const QString veche = QStringLiteral("t_doua_baze_%1_%2").arg(QLatin1String(versiune)).arg(getpid());
        const QString casier = Rol(QStringLiteral("casier_%1").arg(QLatin1String(versiune)));
        const QString parolaCasier = QStringLiteral("Casier1x");
        baze_server::BazeDeSters sterge{{veche}, {}};
        {
            const baze_server::RoluriNeschimbate neschimbate;
            ASSERT_NO_THROW(baze_server::BazaDinScript(veche, script));
            testsupport::PgConn db(veche);
            AdaugaUtilizator(db, casier, parolaCasier, false, true, false, false);
            sterge.RoluriDin(veche);
        }
        const auto inBazaLui = [&] {
            Sesiune ses(veche, casier, parolaCasier);
            return ses.Conectata() ? ses.Mesaj(QStringLiteral("begin; %1; rollback").arg(QLatin1String(lucru)))
                                   : ses.Eroare().trimmed();
        };
        ASSERT_EQ(inBazaLui(), QString());

        ASSERT_NO_FATAL_FAILURE(PornesteCa(1, rol[1][Administrator], parola[1][Administrator]));
        auto* u = new TfUtilizatori(nullptr);
        dm->tUtilizatori->Open();
        int tasta = Qt::Key_Insert;
        u->dbgKeyDown(tasta, 0);
        u->nume->setText(casier);
        u->c2->click();
        {
            MessageScript mesaje;
            mesaje.Answer(mrYes);
            u->jx1Click();
            EXPECT_EQ(mesaje.Texts(),
                      QStringList{QStringLiteral("Utilizatorul %1 exista deja pe server, la alta baza de date a "
                                                 "programului. Il adaugati si in aceasta baza de date, cu drepturile "
                                                 "bifate? Parola lui ramane cea pe care o are. In baza de date %2, a "
                                                 "unei versiuni anterioare a programului, pentru el raman regulile "
                                                 "acelei versiuni pana cand este convertita (pana cand ruleaza in ea "
                                                 "scriptul public.sql al acestei versiuni).")
                                      .arg(casier, veche)});
            std::printf("B's users window, adding %s's payroll clerk, asked:\n  %s\n", versiune,
                        qPrintable(mesaje.Texts().value(0)));
        }
        EXPECT_TRUE(Poate(1, casier, parolaCasier, QString::fromLatin1(lucru)));
        EXPECT_EQ(inBazaLui(), QString());

        {
            MessageScript confirmari;
            confirmari.Answer(mrOk).Answer(mrOk);
            dm->tUtilizatori->Refresh();
            ASSERT_TRUE(dm->tUtilizatori->Locate(QStringLiteral("nume"), {casier}));
            tasta = Qt::Key_Delete;
            u->dbgKeyDown(tasta, 0);
        }
        delete u;
        EXPECT_FALSE(Sesiune(baza[1], casier, parolaCasier).Conectata());
        EXPECT_EQ(server.scalar("select count(*) from pg_roles where rolname = $1", {casier}), QStringLiteral("1"));
        EXPECT_EQ(inBazaLui(), QString());
    }
}

// A database of an older version, whose users its users window made before
// it had groups of its own (every login of the server was let in, the
// program's group too): its script keeps each user's work, lets in no login
// of this version it does not name, and gives the older version's groups
// nothing here any more. A login of the older versions' group that it does
// not name was its administrator (as the first administrator ./run.sh makes
// has no row), or another older database's: which, its script cannot
// tell, even when no other database of the server is an older version's,
// and he is let in no more (the script names him, and the statement that
// lets him in).
TEST_F(DouaBaze, AnOlderDatabasesUsersKeepTheirWork)
{
    const QString vechi = grupuri.value(4);  // B's groups stand for the older version's
    B->exec("drop function public.grup_kelbo(text); drop function public.baza_kelbo();");
    B->exec(QStringLiteral("grant connect, temporary on database %1 to public, kelbo_clerks").arg(baza[1]));
    // A login of the older group the older database does not name.
    const QString strain = Rol(QStringLiteral("strain"));
    B->exec(QStringLiteral("create role %1 login password 'Strain1x' in role kelbo_clerks").arg(strain));
    ASSERT_TRUE(Sesiune(baza[1], strain, QStringLiteral("Strain1x")).Conectata());
    B->exec(QStringLiteral("set client_min_messages = error"));
    B->exec(Script("public.sql"));
    for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal"})
        grupuri << B->scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru)));
    for (const char* rol : {"proprietar", "sesiuni"})
        roluri << B->scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(rol)));
    EXPECT_NE(grupuri.value(8), vechi);
    const char* scrieri[] = {"select count(*) from salarii0001.personal",
                             "update salarii0001.personal set nume = 'ALT' where id = 1",
                             "update salarii0001.salarizare set salnet = 1 where luna = 1 and anul = 2012"};
    const char* cine[] = {"APSVN", "AP---", "A-S--"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Cine([&](Fel f) { return Poate(1, rol[1][f], parola[1][f], QString::fromLatin1(scrieri[i])); }),
                  QString::fromLatin1(cine[i]))
            << scrieri[i];
    EXPECT_TRUE(Poate(1, ion, QStringLiteral("ParolaIon1"), "select public.firma_noua(2, 2012)"));
    EXPECT_FALSE(Sesiune(baza[1], strain, QStringLiteral("Strain1x")).Conectata());
    EXPECT_FALSE(Sesiune(baza[1], rol[0][Vizitator], parola[0][Vizitator]).Conectata());
    EXPECT_EQ(B->scalar("select count(*) from pg_class c cross join lateral aclexplode(c.relacl) x "
                        "where c.relnamespace in ('public'::regnamespace, 'salarii0001'::regnamespace) "
                        "and x.grantee in (select oid from pg_roles where rolname = any(string_to_array($1, ' ')))",
                        {grupuri.mid(4, 4).join(u' ')}),
              QStringLiteral("0"));
}
