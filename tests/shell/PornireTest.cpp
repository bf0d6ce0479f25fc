#include "platform/core/Application.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Asteapta.h"
#include "platform/files/IniFile.h"
#include "shell/Ecrane.h"
#include "tests/shell/BazeServer.h"
#include "tests/shell/SesiuneRol.h"
#include "shell/Pornire.h"
#include "shell/Setari.h"
#include "shell/uAspect.h"
#include "shell/uLogin.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"
#include "components/uQuenorButton.h"
#include "shell/uRetea.h"
#include "shell/uSplash.h"
#include "shell/udm.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using testsupport::WriteFile;

TEST(ServerDeIncredere, OnlyAnActiveLineAfterTheFirstTrusts)
{
    testsupport::TempWorkDir dir;
    struct Case { const char* text; bool trusted; } cases[] = {
        {"local all all trust\nhost all all 0.0.0.0/0 md5\n", false},  // the first line is not read
        {"# header\n# host all all trust\n", false},
        {"# header\n #host all all trust\n", true},  // a blank before "#" makes the line active
        {"# header\nhost all all 127.0.0.1/32 Trust\n", false},
        {"# header\nhost all all 127.0.0.1/32 trust\n", true},
        {"", false},
    };
    for (const auto& c : cases) {
        WriteFile(dir.file("pg_hba.conf"), c.text);
        EXPECT_EQ(ServerDeIncredere(dir.file("pg_hba.conf")), c.trusted) << c.text;
    }
    EXPECT_FALSE(ServerDeIncredere(dir.file("lipsa.conf")));
}

// The whole start-up against the suite's database, with the dialogs driven
// through the modal-show hook.
class Pornire : public testsupport::DbPerTest {
protected:
    void SetUp() override
    {
        DbPerTest::SetUp();
        work = std::make_unique<testsupport::TempWorkDir>();
        Setari(qEnvironmentVariable("PGPORT"), DatabaseName());
        WriteFile(work->file("pg_hba.conf"), "# hba\nhost all all 127.0.0.1/32 trust\n");
        TIniFile(work->file("app.ini")).WriteString("Configurari", "PgHba", work->file("pg_hba.conf"));
        new TfMain(nullptr);
    }
    void TearDown() override
    {
        // Everything the start-up made belongs to the application.
        while (Application->ComponentCount() > 0)
            delete Application->Components(Application->ComponentCount() - 1);
        work.reset();
        DbPerTest::TearDown();
    }
    void Setari(const QString& port, const QString& baza)
    {
        WriteFile(work->file("salarii.xml"),
                  QStringLiteral("<setari><aplicatie><baner_jos viteza=\"50\"/><fMain pont=\"Fereastra principala\"/>"
                                 "</aplicatie><aspect><culori><fundal valoare=\"12632256\"/><alpha valoare=\"255\"/>"
                                 "</culori></aspect><informatiiutilizator><gazda valoare=\"%1\"/><port valoare=\"%2\"/>"
                                 "<utilizator valoare=\"%3\"/><protocol valoare=\"postgresql-8.1\"/>"
                                 "<bazadedate valoare=\"%4\"/></informatiiutilizator><sql><scheme/></sql></setari>")
                      .arg(qEnvironmentVariable("PGHOST"), port, qEnvironmentVariable("PGUSER"), baza)
                      .toUtf8());
    }
    void Neincrezator() { WriteFile(work->file("pg_hba.conf"), "# hba\nhost all all 127.0.0.1/32 md5\n"); }
    // The suite's user's password, as the cluster's password file keeps it
    // ("*:*:*:user:password"): the server asks for it.
    static QString Parola()
    {
        const QByteArray utilizator = qgetenv("PGUSER");
        for (const QByteArray& linie : testsupport::ReadFile(qEnvironmentVariable("PGPASSFILE")).split('\n'))
            if (linie.startsWith("*:*:*:" + utilizator + ':'))
                return QString::fromUtf8(linie.mid(7 + utilizator.size()));
        return QString();
    }

    std::unique_ptr<testsupport::TempWorkDir> work;
};

TEST_F(Pornire, ATrustedServerNeedsNoLoginAndKeepsNoRights)
{
    ModalAsteptat hook([](TForm& f) {
        ASSERT_EQ(f.Name, QStringLiteral("fMonitor"));
        static_cast<TfMonitor&>(f).j2Click();
    });
    ASSERT_TRUE(PornesteAplicatia(fMain));
    EXPECT_EQ(hook.Shown(), QStringList{"fMonitor"});
    EXPECT_FALSE(dm->Logat);
    EXPECT_FALSE(dm->DreptAdministrare || dm->DreptSalarizare || dm->DreptPersonal || dm->DreptGuest);
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));
    EXPECT_TRUE(fMain->Caption().startsWith(QStringLiteral("   Zidizur v")));
    EXPECT_EQ(BanerPrincipal->Text(), fMain->Caption());
    EXPECT_EQ(BanerPrincipal->Interval(), 50);
    EXPECT_EQ(CuloareFundal, 12632256);
    EXPECT_EQ(fMain->toolTip(), QStringLiteral("Fereastra principala"));
    EXPECT_FALSE(fMain->ActionList1->Suspended);
    EXPECT_TRUE(fMain->liveupdatetm->Enabled());
    // The start-up window ends at 136 of its 141 steps, hidden.
    ASSERT_NE(fSplash, nullptr);
    EXPECT_EQ(fSplash->bara->maximum(), 141);
    EXPECT_EQ(fSplash->bara->value(), 136);
    EXPECT_EQ(fSplash->Label1->text(), QStringLiteral("96%"));
    EXPECT_FALSE(fSplash->isVisible());
}

TEST_F(Pornire, AnAlphaOutsideAByteIsRefusedAndTheWindowsStayOpaque)
{
    QByteArray xml = testsupport::ReadFile(work->file("salarii.xml"));
    xml.replace("<alpha valoare=\"255\"/>", "<alpha valoare=\"300\"/>");
    WriteFile(work->file("salarii.xml"), xml);
    AlphaFerestre = 100;
    MessageScript mesaje;
    ModalAsteptat hook([](TForm& f) { static_cast<TfMonitor&>(f).j2Click(); });
    ASSERT_TRUE(PornesteAplicatia(fMain));
    EXPECT_EQ(AlphaFerestre, 255);  // 300 would have wrapped to 44
    EXPECT_TRUE(mesaje.Shown(QStringLiteral(
        "Fisierul salarii.xml: valoarea \"300\" a elementului aspect/culori/alpha nu este intre 0 si 255")))
        << mesaje.Texts().join(u'|').toStdString();
}

TEST_F(Pornire, ALoggedInUserWithoutARowIsAnAdministrator)
{
    Neincrezator();
    ASSERT_FALSE(Parola().isEmpty());
    // A refused login offers the server's settings: told, not waited for.
    MessageScript mesaje;
    mesaje.Answer(mrNo);
    ModalAsteptat hook([](TForm& f) {
        if (f.Name == "fLogin") {
            auto& l = static_cast<TfLogin&>(f);
            EXPECT_TRUE(l.pass->hasFocus() || !l.nume->text().isEmpty());  // a stored user: the password's turn
            l.pass->setText(Parola());
            l.QuenorButton2Click();
        } else {
            static_cast<TfMonitor&>(f).j2Click();
        }
    });
    ASSERT_TRUE(PornesteAplicatia(fMain)) << mesaje.Texts().join(u'|').toStdString();
    EXPECT_TRUE(mesaje.Texts().isEmpty());
    EXPECT_EQ(hook.Shown(), (QStringList{"fLogin", "fMonitor"}));
    EXPECT_TRUE(dm->Logat);
    EXPECT_TRUE(dm->DreptAdministrare);
    EXPECT_FALSE(dm->DreptSalarizare);
}

TEST_F(Pornire, ALoggedInUserGetsTheRightsOfHisRow)
{
    Neincrezator();
    testsupport::PgConn(DatabaseName())
        .exec(QStringLiteral("insert into utilizatori(nume, administrare, salarizare, personal, guest) "
                             "values ('%1', false, true, false, true)")
                  .arg(qEnvironmentVariable("PGUSER")));
    // A table of the same name in a schema named after the user comes first
    // on the default search path; the rights are still those of the public one.
    testsupport::PgConn(DatabaseName())
        .exec(QStringLiteral("create schema \"%1\"; create table \"%1\".utilizatori (like public.utilizatori); "
                             "insert into \"%1\".utilizatori(id, nume, administrare, salarizare, personal, guest) "
                             "values (1, '%1', true, true, true, true)")
                  .arg(qEnvironmentVariable("PGUSER")));
    ModalAsteptat hook([](TForm& f) {
        if (f.Name == "fLogin")
            static_cast<TfLogin&>(f).QuenorButton2Click();
        else
            static_cast<TfMonitor&>(f).j2Click();
    });
    ASSERT_TRUE(PornesteAplicatia(fMain));
    EXPECT_FALSE(dm->DreptAdministrare);
    EXPECT_TRUE(dm->DreptSalarizare);
    EXPECT_TRUE(dm->DreptGuest);
}

// The program as ./run.sh starts it: a cluster that trusts nobody, and a
// password file holding the program's users only (its first user, an
// administrator). Each start logs in with the password left empty.
class PornireCaRunSh : public Pornire {
protected:
    void SetUp() override
    {
        Pornire::SetUp();
        Neincrezator();
        rol = QStringLiteral("administrator_%1").arg(QCoreApplication::applicationPid());
        testsupport::PgConn pg(DatabaseName());
        AdaugaUtilizator(pg, rol, QStringLiteral("Kept1parola"), true, false, false, false);
        WriteFile(work->file("pgpass"), QStringLiteral("*:*:*:%1:Kept1parola\n").arg(rol).toUtf8());
        QFile::setPermissions(work->file("pgpass"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        fisierServer = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", work->file("pgpass").toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PGPASSFILE", fisierServer);
        Pornire::TearDown();
        testsupport::PgConn(QStringLiteral("postgres")).exec("DROP ROLE IF EXISTS " + rol);
    }
    // The start-up with `utilizator` typed into the login and no password;
    // the server's settings are not asked for again.
    bool Porneste(const QString& utilizator)
    {
        MessageScript mesaje;
        mesaje.Answer(mrNo);
        ModalAsteptat hook([&](TForm& f) {
            if (f.Name == "fLogin") {
                auto& l = static_cast<TfLogin&>(f);
                indiciu = l.indiciu->isVisibleTo(&l);
                l.nume->setText(utilizator);
                l.pass->clear();
                l.QuenorButton2Click();
            } else {
                static_cast<TfMonitor&>(f).j2Click();
            }
        });
        const bool pornit = PornesteAplicatia(fMain);
        aratate = mesaje.Texts();
        return pornit;
    }

    // A statement of the server's superuser, with his own password file.
    void Superuser(const QString& baza, const QString& sql)
    {
        const QByteArray program = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", fisierServer);
        testsupport::PgConn(baza).exec(sql);
        qputenv("PGPASSFILE", program);
    }

    QString rol;
    QByteArray fisierServer;
    QStringList aratate;
    bool indiciu = true;
};

TEST_F(PornireCaRunSh, TheSuperuserWithAnEmptyPasswordIsRefusedAndNoHintSaysToTryIt)
{
    EXPECT_FALSE(Porneste(QStringLiteral("postgres")));
    EXPECT_FALSE(indiciu);
    ASSERT_EQ(aratate.size(), 1);
    EXPECT_TRUE(aratate[0].startsWith(QStringLiteral("Conectarea la server-ul de baze de date\na esuat")));
    EXPECT_FALSE(dm->db->Connected());
}

TEST_F(PornireCaRunSh, TheProgramsOwnUserLogsInWithHisKeptPassword)
{
    ASSERT_TRUE(Porneste(rol)) << aratate.join(u'|').toStdString();
    EXPECT_TRUE(aratate.isEmpty());
    EXPECT_FALSE(indiciu);
    EXPECT_EQ(dm->db->User, rol);
    EXPECT_TRUE(dm->DreptAdministrare);
}

// A database that lets in logins its users window did not make: a copy
// made with CREATE DATABASE ... TEMPLATE lets in every login of the server
// until its script runs, and a hand may let in a login by name. The
// start-up works in neither, for any login (its own users' too), and says
// what the server's administrator must do; the script closes the doors
// again, and the program's own user gets in.
TEST_F(PornireCaRunSh, ADatabaseWhoseDoorsAreNotItsOwnIsRefusedSayingWhatTheServersAdministratorMustDo)
{
    const QString strain = rol + QStringLiteral("_strain");
    Superuser(DatabaseName(), QStringLiteral("create role %1 login password 'Strain1parola'").arg(strain));
    struct Sterge {
        std::function<void()> f;
        ~Sterge() { f(); }
    } sterge{[&] { Superuser(QStringLiteral("postgres"), "DROP ROLE IF EXISTS " + strain); }};
    QFile pgpass(work->file("pgpass"));
    ASSERT_TRUE(pgpass.open(QIODevice::Append));
    pgpass.write(QStringLiteral("*:*:*:%1:Strain1parola\n").arg(strain).toUtf8());
    pgpass.close();
    const QString mesaj = QStringLiteral(
        "Baza de date %1 nu este inchisa doar pentru utilizatorii ei: in ea pot intra si %2.\n"
        "Administratorul serverului trebuie sa ruleze in ea, ca superuser, scriptul public.sql al acestei versiuni a "
        "programului (fisierul data/sql/public.sql de langa program, de exemplu: psql -d %1 -f public.sql); pana "
        "atunci programul nu lucreaza in ea.");

    // Open to every login, as a copy is.
    Superuser(DatabaseName(), QStringLiteral("grant connect, temporary on database %1 to public").arg(DatabaseName()));
    EXPECT_FALSE(Porneste(strain));
    EXPECT_EQ(aratate, QStringList{mesaj.arg(DatabaseName(), QStringLiteral("toti utilizatorii serverului"))});
    EXPECT_TRUE(fMain->PornireEsuata);
    EXPECT_FALSE(dm->Logat && dm->DreptAdministrare);
}

// A database of an older version, whose own script made it and whose own
// users window made its administrator, on a server where this version's
// script ran too (it closed the database to everybody but its own users):
// the start-up works in none, for the administrator it made, and says that
// the database is not yet this version's and what the server's
// administrator must run in it. This version's script makes it so, and its
// first administrator gets in.
TEST_F(PornireCaRunSh, AnOlderVersionsDatabaseIsRefusedSayingItsScriptOfThisVersionMustRun)
{
    const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
    const std::pair<const char*, QString> versiuni[] = {{"16b7868", baze_server::ScriptVechi()},
                                                        {"e2f6340", baze_server::ScriptPazaReferintei()},
                                                        {"9b52f28", baze_server::ScriptProprietarComun()}};
    for (const auto& [versiune, script] : versiuni) {
        const QString baza = QStringLiteral("t_pornire_%1_%2").arg(QLatin1String(versiune)).arg(getpid());
        const QString administrator = QStringLiteral("pornire_%1_%2").arg(QLatin1String(versiune)).arg(getpid());
        struct Sterge {
            QString baza, rol;
            QByteArray fisierServer;
            ~Sterge()
            {
                const QByteArray program = qgetenv("PGPASSFILE");
                qputenv("PGPASSFILE", fisierServer);
                {
                    testsupport::PgConn server(QStringLiteral("postgres"));
                    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baza));
                    server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(rol));
                }
                qputenv("PGPASSFILE", program);
            }
        } sterge{baza, administrator, fisierServer};
        const QByteArray program = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", fisierServer);
        {
            const baze_server::RoluriNeschimbate neschimbate;
            baze_server::BazaDinScript(baza, script);
            testsupport::PgConn db(baza);
            AdaugaUtilizator(db, administrator, QStringLiteral("Veche1parola"), true, false, false, false);
        }
        // This version's script, in another database of the server.
        baze_server::RuleazaScriptul(DatabaseName(), actual);
        qputenv("PGPASSFILE", program);
        WriteFile(work->file("pgpass"), QStringLiteral("*:*:*:%1:Veche1parola\n").arg(administrator).toUtf8());
        Setari(qEnvironmentVariable("PGPORT"), baza);
        EXPECT_FALSE(Porneste(administrator)) << versiune;
        EXPECT_EQ(aratate,
                  QStringList{QStringLiteral(
                                  "Baza de date %1 nu este inca a acestei versiuni a programului: scriptul public.sql "
                                  "al acestei versiuni nu a rulat in ea.\n"
                                  "Administratorul serverului trebuie sa ruleze in ea, ca superuser, scriptul "
                                  "public.sql al acestei versiuni a programului (fisierul data/sql/public.sql de langa "
                                  "program, de exemplu: psql -d %1 -f public.sql); pana atunci programul nu lucreaza "
                                  "in ea.")
                                  .arg(baza)})
            << versiune;
        EXPECT_TRUE(fMain->PornireEsuata) << versiune;
        EXPECT_FALSE(dm->Logat && dm->DreptAdministrare) << versiune;
        dm->db->Disconnect();

        // Converted, as ./run.sh converts it: its administrator gets in.
        qputenv("PGPASSFILE", fisierServer);
        baze_server::RuleazaScriptul(baza, actual, administrator);
        testsupport::PgConn(baza).scalar(QStringLiteral("select public.grupuri_utilizator($1)"), {administrator});
        qputenv("PGPASSFILE", program);
        fMain->PornireEsuata = false;
        EXPECT_TRUE(Porneste(administrator)) << versiune << ": " << aratate.join(u'|').toStdString();
        EXPECT_EQ(dm->db->Database, baza) << versiune;
        dm->db->Disconnect();
        WriteFile(work->file("pgpass"), QStringLiteral("*:*:*:%1:Kept1parola\n").arg(rol).toUtf8());
    }
}

// A login a hand let in by name is named; the public schema's script closes
// the door again.
TEST_F(PornireCaRunSh, ALoginLetInByAHandIsNamedAndTheScriptClosesTheDoorAgain)
{
    const QString strain = rol + QStringLiteral("_strain");
    Superuser(DatabaseName(), QStringLiteral("create role %1 login password 'Strain1parola'; "
                                             "grant connect on database %2 to %1")
                                  .arg(strain, DatabaseName()));
    struct Sterge {
        std::function<void()> f;
        ~Sterge() { f(); }
    } sterge{[&] {
        Superuser(DatabaseName(), "DROP OWNED BY " + strain);
        Superuser(QStringLiteral("postgres"), "DROP ROLE IF EXISTS " + strain);
    }};
    EXPECT_FALSE(Porneste(rol));
    ASSERT_EQ(aratate.size(), 1);
    EXPECT_TRUE(aratate[0].startsWith(
        QStringLiteral("Baza de date %1 nu este inchisa doar pentru utilizatorii ei: in ea pot intra si rolurile %2.\n")
            .arg(DatabaseName(), strain)))
        << aratate[0].toStdString();

    // The script closes it: the login is let in no more, and the program's
    // own user finds the doors its own.
    Superuser(DatabaseName(), testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_FALSE(Sesiune(DatabaseName(), strain, QStringLiteral("Strain1parola")).Conectata());
    Sesiune propriu(DatabaseName(), rol, QStringLiteral("Kept1parola"));
    ASSERT_TRUE(propriu.Conectata()) << propriu.Eroare().toStdString();
    EXPECT_EQ(propriu.Valoare("select coalesce(public.usi_straine(), 'nimeni')"), QStringLiteral("nimeni"));
}

TEST_F(Pornire, AFailedConnectionOffersTheServerSettingsAndTriesAgain)
{
    Setari(QStringLiteral("1"), DatabaseName());  // nothing listens on port 1
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([](TForm& f) {
        if (f.Name == "fRetea") {
            auto& r = static_cast<TfRetea&>(f);
            EXPECT_EQ(r.port->text(), QStringLiteral("1"));
            r.port->setText(qEnvironmentVariable("PGPORT"));
            r.QuenorButton2Click();
        } else {
            static_cast<TfMonitor&>(f).j2Click();
        }
    });
    ASSERT_TRUE(PornesteAplicatia(fMain));
    EXPECT_EQ(hook.Shown(), (QStringList{"fRetea", "fMonitor"}));
    ASSERT_EQ(mesaje.Texts().size(), 1);
    EXPECT_TRUE(mesaje.Texts()[0].startsWith(
        QStringLiteral("Conectarea la server-ul de baze de date\na esuat generand mesajul '")));
    EXPECT_TRUE(mesaje.Texts()[0].endsWith(QStringLiteral("'\nDoriti sa modificati setarile pentru server?")));
}

// The start-up's frame around every cause a connection fails with (libpq's
// words, the server's, the program's own for a limit): the way on it offers,
// with the login dialog shown and without it (a trusted server, whose user
// is the settings' own).
TEST(ConectareEsuata, EveryCauseOffersOnlyTheWayOnItNeeds)
{
    enum Cale { Setari, Reluare };
    struct Caz {
        const char* mesaj;
        const char* stare;
        Cale cuLogin, faraLogin;
    } cazuri[] = {
        // The server's address, the server itself: its settings.
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running on that "
         "host and accepting TCP/IP connections?", "", Setari, Setari},
        {"could not translate host name \"serverul\" to address: Name or service not known", "", Setari, Setari},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  the database system is starting up", "",
         Setari, Setari},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"salarii2\" does not exist", "",
         Setari, Setari},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  no pg_hba.conf entry for host "
         "\"10.0.0.9\", user \"pers\", database \"salarii\", no encryption", "", Setari, Setari},
        // The login: at the login again, where there is one.
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed for user "
         "\"pers\"", "", Reluare, Setari},
        {"connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied", "", Reluare,
         Setari},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  role \"pers\" does not exist", "",
         Reluare, Setari},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  role \"pers\" is not permitted to log in",
         "", Reluare, Setari},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  permission denied for database "
         "\"salarii\"\nDETAIL:  User does not have CONNECT privilege.", "", Reluare, Setari},
        // A limit of sessions, in libpq's words and in the connection's own.
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  too many connections for role \"pers\"", "",
         Reluare, Reluare},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  sorry, too many clients already", "",
         Reluare, Reluare},
        {"Utilizatorul pers are deschise la serverul de baze de date 127.0.0.1 (portul 5432) toate sesiunile pe care "
         "serverul i le permite: nu i se mai poate deschide inca una.", "53300", Reluare, Reluare},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mesaj);
        for (const bool cuLogin : {true, false}) {
            SCOPED_TRACE(cuLogin ? "with the login" : "without the login");
            const CadruConectare cadru =
                ConectareEsuata(QString::fromUtf8(c.mesaj), QString::fromLatin1(c.stare), cuLogin);
            const Cale cale = cuLogin ? c.cuLogin : c.faraLogin;
            EXPECT_EQ(cadru.setari, cale == Setari) << cadru.text.toStdString();
            EXPECT_EQ(cadru.text.endsWith(QStringLiteral("Doriti sa modificati setarile pentru server?")), cale == Setari)
                << cadru.text.toStdString();
            EXPECT_EQ(cadru.text.endsWith(QStringLiteral("Reluati conectarea acum?")) ||
                          cadru.text.endsWith(QStringLiteral("Reluati conectarea, cu alt utilizator sau alta parola?")),
                      cale == Reluare)
                << cadru.text.toStdString();
        }
    }
    // No message at all: the settings, as ever.
    const CadruConectare gol = ConectareEsuata(QString(), QString(), true);
    EXPECT_TRUE(gol.setari);
    EXPECT_EQ(gol.text, QStringLiteral("Conectarea la server-ul de baze de date\na esuat.\nDoriti sa modificati setarile?"));
}

// Every cause of a failed connection, with the way on it offers: the
// server-settings dialog only for the server's address, its database or
// the server itself; a limit of sessions and a login the server refused
// ask whether to connect again (the login again, where one is asked), and
// "Da" there never opens the settings. "Nu" ends the program.
TEST_F(Pornire, EveryFailedConnectionOffersTheWayOnItsCauseNeeds)
{
    enum class Fel { FaraServer, FaraBaza, Limita, Parola, ParolaFaraLogin };
    struct Caz {
        const char* nume;
        Fel fel;
        bool setari;          // the way on is the settings
        const char* incepe;   // the message begins so
        const char* sfarseste;  // and ends so
    };
    const Caz cazuri[] = {
        {"nothing listens on the port", Fel::FaraServer, true,
         "Conectarea la server-ul de baze de date\na esuat generand mesajul '",
         "'\nDoriti sa modificati setarile pentru server?"},
        {"the database is not there", Fel::FaraBaza, true,
         "Conectarea la server-ul de baze de date\na esuat generand mesajul '",
         "'\nDoriti sa modificati setarile pentru server?"},
        {"the login at its limit of sessions", Fel::Limita, false, "Utilizatorul %1 are deschise la serverul de baze "
         "de date 127.0.0.1 (portul %2) toate sesiunile pe care serverul i le permite",
         "reluati operatia!\nReluati conectarea acum?"},
        {"a wrong password typed at the login", Fel::Parola, false,
         "Conectarea la server-ul de baze de date\na esuat generand mesajul '",
         "'\nReluati conectarea, cu alt utilizator sau alta parola?"},
        {"a wrong password of the settings' user, no login", Fel::ParolaFaraLogin, true,
         "Conectarea la server-ul de baze de date\na esuat generand mesajul '",
         "'\nDoriti sa modificati setarile pentru server?"},
    };
    const QString rol = QStringLiteral("limita_%1").arg(QCoreApplication::applicationPid());
    const QString parola = QStringLiteral("Limita1parola");
    testsupport::PgConn server(QStringLiteral("postgres"));
    struct Sterge {
        testsupport::PgConn& s;
        QString rol;
        ~Sterge() { s.exec(QStringLiteral("drop role if exists %1").arg(rol)); }
    } sterge{server, rol};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        TearDown();
        SetUp();
        server.exec(QStringLiteral("drop role if exists %1").arg(rol));
        {
            testsupport::PgConn pg(DatabaseName());
            AdaugaUtilizator(pg, rol, parola, false, true, false, false);
        }
        const bool login = c.fel == Fel::Limita || c.fel == Fel::Parola;
        if (login)
            Neincrezator();
        if (c.fel == Fel::FaraServer)
            Setari(QStringLiteral("1"), DatabaseName());
        if (c.fel == Fel::FaraBaza)
            Setari(qEnvironmentVariable("PGPORT"), QStringLiteral("nu_este_%1").arg(QCoreApplication::applicationPid()));
        if (c.fel == Fel::ParolaFaraLogin)
            WriteFile(work->file("salarii.xml"), testsupport::ReadFile(work->file("salarii.xml"))
                                                     .replace(qgetenv("PGUSER") + "\"", rol.toUtf8() + "\""));
        if (c.fel == Fel::Limita)
            server.exec(QStringLiteral("alter role %1 connection limit 0").arg(rol));
        MessageScript mesaje;
        // "Da" where it connects again: the login's sessions are freed
        // meanwhile, and the second login goes through.
        mesaje.Answer(c.fel == Fel::Limita ? mrYes : mrNo);
        int loginuri = 0;
        ModalHookScope hook([&](TForm& f) {
            if (f.Name == "fLogin") {
                auto& l = static_cast<TfLogin&>(f);
                if (++loginuri == 2)
                    server.exec(QStringLiteral("alter role %1 connection limit -1").arg(rol));
                l.nume->setText(rol);
                l.pass->setText(c.fel == Fel::Parola ? QStringLiteral("alta") : parola);
                l.QuenorButton2Click();
            } else if (f.Name == "fMonitor") {
                static_cast<TfMonitor&>(f).j2Click();
            } else {
                static_cast<TfRetea&>(f).QuenorButton1Click();
            }
        });
        const bool pornit = PornesteAplicatia(fMain);
        ASSERT_GE(mesaje.Texts().size(), 1);
        const QString text = mesaje.Texts()[0];
        const QString incepe = c.fel == Fel::Limita
                                   ? QString::fromLatin1(c.incepe).arg(rol, qEnvironmentVariable("PGPORT"))
                                   : QString::fromLatin1(c.incepe);
        EXPECT_TRUE(text.startsWith(incepe))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(c.sfarseste))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("setarile")), c.setari) << text.toStdString();
        EXPECT_FALSE(hook.Shown().contains(QStringLiteral("fRetea"))) << hook.Shown().join(u' ').toStdString();
        if (c.fel == Fel::Limita) {
            EXPECT_TRUE(pornit);
            EXPECT_EQ(hook.Shown(), (QStringList{"fLogin", "fLogin", "fMonitor"}));
            EXPECT_EQ(mesaje.Texts().size(), 1);
        } else {
            EXPECT_FALSE(pornit);
            EXPECT_TRUE(fMain->PornireEsuata);
        }
    }
}

TEST_F(Pornire, EveryRefusalEndsTheProgram)
{
    {
        Setari(QStringLiteral("1"), DatabaseName());
        MessageScript mesaje;
        mesaje.Answer(mrNo);
        ModalHookScope hook([](TForm&) {});
        EXPECT_FALSE(PornesteAplicatia(fMain));
        EXPECT_TRUE(fMain->PornireEsuata);
        EXPECT_TRUE(hook.Shown().isEmpty());
    }
    TearDown();
    SetUp();
    {
        Neincrezator();
        ModalAsteptat hook([](TForm& f) { static_cast<TfLogin&>(f).QuenorButton1Click(); });
        EXPECT_FALSE(PornesteAplicatia(fMain));
        EXPECT_EQ(hook.Shown(), QStringList{"fLogin"});
    }
    TearDown();
    SetUp();
    {
        ModalAsteptat hook([](TForm& f) { static_cast<TfMonitor&>(f).j4Click(); });
        EXPECT_FALSE(PornesteAplicatia(fMain));
        EXPECT_TRUE(fMain->PornireEsuata);
    }
}

TEST_F(Pornire, TheCompanyTableGainsItsColumnsOnceWithoutMessages)
{
    testsupport::PgConn pg(DatabaseName());
    pg.exec("alter table scheme_salarii drop column codtara, drop column coditm; "
            "update scheme_salarii set numefirma = 'ACME'");
    MessageScript mesaje;
    ModalAsteptat hook([](TForm& f) { static_cast<TfMonitor&>(f).j2Click(); });
    ASSERT_TRUE(PornesteAplicatia(fMain));
    EXPECT_EQ(pg.scalar("select string_agg(codtara, ',') from scheme_salarii"), QStringLiteral("RO"));
    EXPECT_EQ(pg.scalar("select format_type(atttypid, atttypmod) from pg_attribute where attrelid = "
                        "'scheme_salarii'::regclass and attname = 'coditm' and not attisdropped"),
              QStringLiteral("character varying(20)"));
    EXPECT_TRUE(mesaje.Texts().isEmpty());
    EXPECT_EQ(fMain->Panel1->text(), QStringLiteral("ACME"));
}

// The month being worked keeps the workstation's Trelmax switch: the start-up
// writes it into the month's parameters when they hold another value (or
// none), and leaves a month that already holds it untouched.
class PornireTrelmax : public Pornire {
protected:
    // The start-up with the workstation's switch and the month's value
    // (SQL text) given; whether the month's row was written, and the value
    // it holds after.
    std::pair<bool, QString> Porneste(bool comutator, const char* inLuna)
    {
        testsupport::PgConn pg(DatabaseName());
        const QString rand = QStringLiteral(
            "from salarii0001.parametri p join scheme_salarii s on s.nume = 'salarii0001' "
            "and p.luna = s.luna and p.anul = s.anul");
        pg.exec(QStringLiteral("insert into salarii0001.parametri(luna, anul, trelmax) values (5, 2012, %1);"
                               "update scheme_salarii set luna = 5, anul = 2012 where nume = 'salarii0001'")
                    .arg(QLatin1String(inLuna)));
        const QString inainte = pg.scalar("select p.xmin::text " + rand);
        ScrieComutator(QStringLiteral("Trelmax"), comutator);
        ModalAsteptat hook([](TForm& f) { static_cast<TfMonitor&>(f).j2Click(); });
        EXPECT_TRUE(PornesteAplicatia(fMain));
        return {pg.scalar("select p.xmin::text " + rand) != inainte,
                pg.scalar("select coalesce(p.trelmax::text, 'null') " + rand)};
    }
};

TEST_F(PornireTrelmax, AMonthHoldingTheSwitchIsNotWritten)
{
    EXPECT_EQ(Porneste(false, "false"), std::make_pair(false, QStringLiteral("false")));
}

TEST_F(PornireTrelmax, AMonthWithAnotherValueOrNoneGetsTheSwitch)
{
    EXPECT_EQ(Porneste(true, "false"), std::make_pair(true, QStringLiteral("true")));
}

TEST_F(PornireTrelmax, AMonthWithoutAValueGetsTheSwitchOff)
{
    EXPECT_EQ(Porneste(false, "null"), std::make_pair(true, QStringLiteral("false")));
}

// Connection settings that cannot be read are offered for correction, the
// dialog refuses what a connection cannot use, and the start-up goes on with
// what was mended.
TEST_F(Pornire, UnreadableConnectionSettingsAreOfferedAndTheStartUpGoesOn)
{
    struct Caz { const char* nume; QByteArray inlocuit, cu; const char* mesaj; } cazuri[] = {
        {"a port that is no number", "<port valoare=\"" + qgetenv("PGPORT") + "\"/>", "<port valoare=\"abc\"/>",
         "Fisierul salarii.xml: valoarea \"abc\" a elementului informatiiutilizator/port nu este un numar intreg"},
        {"no protocol and no user", "<utilizator valoare=\"" + qgetenv("PGUSER") + "\"/><protocol valoare=\"postgresql-8.1\"/>",
         "", "Fisierul salarii.xml nu contine elementul informatiiutilizator/utilizator"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        TearDown();
        SetUp();
        Neincrezator();  // the settings are read before any login is asked
        QByteArray xml = testsupport::ReadFile(work->file("salarii.xml"));
        ASSERT_TRUE(xml.contains(c.inlocuit));
        WriteFile(work->file("salarii.xml"), xml.replace(c.inlocuit, c.cu));
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        ModalAsteptat hook([](TForm& f) {
            if (f.Name == "fRetea") {
                auto& r = static_cast<TfRetea&>(f);
                r.port->setText("abc");
                r.QuenorButton2Click();  // refused: the dialog stays
                EXPECT_TRUE(r.Showing());
                r.port->setText(qEnvironmentVariable("PGPORT"));
                r.utilizator->setText(qEnvironmentVariable("PGUSER"));
                r.QuenorButton2Click();
            } else if (f.Name == "fLogin") {
                static_cast<TfLogin&>(f).QuenorButton2Click();
            } else {
                static_cast<TfMonitor&>(f).j2Click();
            }
        });
        ASSERT_TRUE(PornesteAplicatia(fMain));
        EXPECT_EQ(hook.Shown(), (QStringList{"fRetea", "fLogin", "fMonitor"}));
        ASSERT_EQ(mesaje.Texts().size(), 2) << mesaje.Texts().join(u'|').toStdString();
        EXPECT_EQ(mesaje.Texts()[0], QStringLiteral("Setarile conexiunii din salarii.xml nu pot fi citite:\n%1\n"
                                                     "Doriti sa modificati setarile pentru server?")
                                         .arg(QString::fromLatin1(c.mesaj)));
        EXPECT_EQ(mesaje.Texts()[1],
                  QStringLiteral("Campul \"Port\" trebuie sa fie un numar intreg intre 1 si 65535!"));
        // Mended in the document that is written back when the program ends.
        const SetariConexiune s = CitesteConexiune(RadacinaSetari);
        EXPECT_EQ(s.port, qEnvironmentVariable("PGPORT").toInt());
        EXPECT_EQ(s.utilizator, qEnvironmentVariable("PGUSER"));
        EXPECT_FALSE(s.protocol.isEmpty());
        EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));
    }
}

TEST_F(Pornire, UnreadableSettingsLeftAsTheyAreEndTheProgram)
{
    for (const int raspuns : {mrNo, mrYes}) {
        TearDown();
        SetUp();
        QByteArray xml = testsupport::ReadFile(work->file("salarii.xml"));
        WriteFile(work->file("salarii.xml"), xml.replace("<port valoare=\"" + qgetenv("PGPORT") + "\"/>",
                                                         "<port valoare=\"abc\"/>"));
        MessageScript mesaje;
        mesaje.Answer(raspuns);
        // Yes, then the dialog cancelled: nothing changed, nothing to retry.
        ModalHookScope hook([](TForm& f) { static_cast<TfRetea&>(f).QuenorButton1Click(); });
        EXPECT_FALSE(PornesteAplicatia(fMain));
        EXPECT_TRUE(fMain->PornireEsuata);
        EXPECT_EQ(hook.Shown(), raspuns == mrYes ? QStringList{"fRetea"} : QStringList());
        EXPECT_EQ(mesaje.Texts().size(), 1);
        EXPECT_EQ(ValoareSetare(RadacinaSetari, {"informatiiutilizator", "port"}), QStringLiteral("abc"));
    }
}

TEST_F(Pornire, TheTrustFileIsTheOneOfTheClusterRunShStarted)
{
    TIniFile(work->file("app.ini")).DeleteKey("Configurari", "PgHba");
    const QByteArray inainte = qgetenv("KELBO_DATA_DIR");
    qputenv("KELBO_DATA_DIR", work->path().toUtf8());
    EXPECT_EQ(CalePgHba(), work->path() + QStringLiteral("/pgdata/pg_hba.conf"));
    // A workstation's own setting still comes first.
    TIniFile(work->file("app.ini")).WriteString("Configurari", "PgHba", "/alt/pg_hba.conf");
    EXPECT_EQ(CalePgHba(), QStringLiteral("/alt/pg_hba.conf"));
    if (inainte.isNull())
        qunsetenv("KELBO_DATA_DIR");
    else
        qputenv("KELBO_DATA_DIR", inainte);
}

// The chooser shown for real, in its own event loop inside the program's,
// and its button clicked with the mouse: the start-up goes on to the main
// window instead of the program ending when the chooser closes with no other
// window on the screen.
TEST_F(Pornire, ClickingTheChoosersButtonGoesOnInsteadOfEndingTheProgram)
{
    struct OprireInregistrata : QObject {
        int opriri = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == qApp && e->type() == QEvent::Quit) {
                ++opriri;
                return true;  // recorded, not obeyed: the test program goes on
            }
            return false;
        }
    } oprire;
    qApp->installEventFilter(&oprire);
    QGuiApplication::setQuitOnLastWindowClosed(true);

    bool apasat = false;
    QDeadlineTimer termen(30000);
    QTimer apasa;
    apasa.setInterval(20);
    QObject::connect(&apasa, &QTimer::timeout, [&] {
        // Once clicked, the chooser is gone: nothing of it is touched again.
        if (apasat || !fMonitor || !fMonitor->isVisible())
            return;
        if (fMonitor->j2->isVisible()) {
            apasat = true;
            apasa.stop();
            QTest::mouseClick(fMonitor->j2, Qt::LeftButton, {}, fMonitor->j2->rect().center());
        } else if (termen.hasExpired()) {
            apasa.stop();
            fMonitor->SetModalResult(mrCancel);
        }
    });
    apasa.start();
    // Inside the application's own loop, as the program starts: only then
    // does Qt end a program whose last window closed.
    bool pornit = false;
    QTimer::singleShot(0, [&] {
        pornit = PornesteAplicatia(fMain);
        apasa.stop();
        // A quit posted while the chooser closed would be delivered now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    qApp->removeEventFilter(&oprire);

    ASSERT_TRUE(apasat) << "the chooser never showed its button";
    EXPECT_TRUE(pornit);
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));
    EXPECT_EQ(oprire.opriri, 0);
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

namespace {

// A window of another part, registered for the start-up: it counts how many
// times it was made and lets go of its tile's pointer when it goes.
struct FereastraInregistrata : TForm {
    static inline int facute = 0;
    FereastraInregistrata() : TForm(nullptr, QStringLiteral("fProba"))
    {
        ++facute;
        fModule = this;
    }
    ~FereastraInregistrata() override
    {
        if (fModule == this)
            fModule = nullptr;
    }
};

void inregistreazaFereastraDeProba()
{
    static bool inregistrata = false;
    if (!inregistrata)
        InregistreazaFerestre({[] { new FereastraInregistrata; }});
    inregistrata = true;
    FereastraInregistrata::facute = 0;
}

}  // namespace

class PornireAmanata : public Pornire {
protected:
    void SetUp() override
    {
        Pornire::SetUp();
        QByteArray xml = testsupport::ReadFile(work->file("salarii.xml"));
        xml.replace("<fMain ", "<fProba pont=\"Fereastra de proba\"/><fMain ");
        WriteFile(work->file("salarii.xml"), xml);
        inregistreazaFereastraDeProba();
        ModalAsteptat hook([](TForm& f) { static_cast<TfMonitor&>(f).j2Click(); });
        ASSERT_TRUE(PornesteAplicatia(fMain));
    }
};

// The windows of the other parts are not made by the start-up; a tile asked
// for before the program was ever idle finds its window made, with the
// settings' hint, and opens it; nothing is made twice.
TEST_F(PornireAmanata, ATileAskedAtOnceFindsItsWindowMade)
{
    EXPECT_EQ(FereastraInregistrata::facute, 0);
    EXPECT_EQ(fModule, nullptr);
    ModalHookScope hook([](TForm&) {});
    fMain->QuenorButtonClick(9);
    EXPECT_EQ(FereastraInregistrata::facute, 1);
    EXPECT_EQ(hook.Shown(), QStringList{"fProba"});
    ASSERT_NE(fModule, nullptr);
    EXPECT_EQ(fModule->toolTip(), QStringLiteral("Fereastra de proba"));
    QCoreApplication::processEvents();
    fMain->QuenorButtonClick(9);
    EXPECT_EQ(FereastraInregistrata::facute, 1);
}

// Left alone, the program makes them once the main window shows.
TEST_F(PornireAmanata, TheWindowsAreMadeWhileTheProgramIsIdle)
{
    EXPECT_EQ(FereastraInregistrata::facute, 0);
    ASSERT_TRUE(testsupport::WaitUntil([] { return FereastraInregistrata::facute > 0; }));
    EXPECT_EQ(FereastraInregistrata::facute, 1);
    ASSERT_NE(fModule, nullptr);
    EXPECT_EQ(fModule->toolTip(), QStringLiteral("Fereastra de proba"));
}
