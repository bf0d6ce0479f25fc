// Every wait the program can meet for another session, each as the clerk
// sees it and ends it: a statement of its own (held by a row, a table, a
// company's work, a prepared transaction) and the backup's pg_dump (held by
// a table or a prepared transaction). Past a moment the wait window names
// the holder; given up, the wait leaves nothing on the server (no session
// waiting, no archive, not even half of one) and the same work goes through
// once the holder is gone. Left to the end of the wait, the administrator
// is asked whether to end the holder and the work runs again; a prepared
// transaction, which nobody of the program may end, is named without the
// question.
#include "BancaDateFixture.h"

#include "platform/db/DbErrors.h"
#include "platform/ui/Dialogs.h"
#include "shell/StareFirma.h"
#include "shell/uAsteptareBlocare.h"
#include "tests/shell/SesiuneRol.h"
#include "tests/support/Asteapta.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>

using namespace banca_test;

using testsupport::InTimp;

namespace {

// What waits: a statement of the program's connection, its backup, or the
// start of a change of the whole company (a month change, a restore, a
// takeover), which the server tries again and again rather than waits.
enum class Lucru { Instructiune, Salvare, Schimbare };

struct Caz {
    const char* nume;
    // The holder's statements, in a session of his own (prepared: its
    // transaction left prepared, its session ended).
    const char* tine;
    bool pregatita;
    Lucru lucru;
    const char* instructiune;  // the statement that waits
};

// %1 the company, %2 the prepared transaction's name; the row is a
// person's month row, which a payroll clerk holds.
const Caz kCazuri[] = {
    {"a row", "begin; update %1.salarizare set stimulente = 1 where idpers = 1", false, Lucru::Instructiune,
     "update %1.salarizare set stimulente = 2 where idpers = 1"},
    {"a table", "begin; lock table %1.salarizare in access exclusive mode", false, Lucru::Instructiune,
     "select count(*) from %1.salarizare"},
    {"a company's work", "begin; select public.blocheaza_lucrare('%1', 'prezenta', 201201)", false,
     Lucru::Instructiune, "select public.blocheaza_lucrare('%1', 'prezenta', 201201)"},
    {"a prepared transaction", "begin; lock table %1.salarizare in access exclusive mode; prepare transaction '%2'",
     true, Lucru::Instructiune, "select count(*) from %1.salarizare"},
    {"the backup, a table", "begin; lock table %1.salarizare in access exclusive mode", false, Lucru::Salvare,
     nullptr},
    {"the backup, a prepared transaction",
     "begin; lock table %1.salarizare in access exclusive mode; prepare transaction '%2'", true, Lucru::Salvare,
     nullptr},
    {"a month change's start, a row", "begin; update %1.salarizare set stimulente = 1 where idpers = 1", false,
     Lucru::Schimbare, nullptr},
    {"a month change's start, a prepared transaction",
     "begin; update %1.salarizare set stimulente = 1 where idpers = 1; prepare transaction '%2'", true,
     Lucru::Schimbare, nullptr},
};

const char kSchema[] = "salarii0001";

}  // namespace

class Asteptari : public BancaDateDb {
protected:
    void SetUp() override
    {
        BancaDateDb::SetUp();
        tinator = QStringLiteral("tinator_%1").arg(QCoreApplication::applicationPid());
        gid = QStringLiteral("tine_%1").arg(QCoreApplication::applicationPid());
        pg->exec(QStringLiteral("create role %1 login password 'parola tinator'; "
                                "insert into utilizatori(nume, salarizare) values ('%1', true); "
                                "select public.grupuri_utilizator('%1'); "
                                "insert into salarii0001.personal(id, nume, prenume) values (1, 'ALBU', 'ANA'); "
                                "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 1, 2012)")
                     .arg(tinator));
        AsteaptaMarginit(*db);
        db->Disconnect();
        db->Connect();
        fereastra.resize(300, 200);
        fereastra.show();
    }
    void TearDown() override
    {
        delete fAsteptareBlocare;
        testsupport::PgConn server(QStringLiteral("postgres"));
        if (limitat)
            server.exec(QStringLiteral("alter role functionar connection limit -1"));
        server.exec(QStringLiteral("select pg_terminate_backend(pid, 5000) from pg_stat_activity where usename = '%1'")
                        .arg(tinator));
        for (const QStringList& p : server.rows(QStringLiteral("select gid from pg_prepared_xacts")))
            if (p.value(0) == gid)
                server.exec(QStringLiteral("rollback prepared '%1'").arg(gid));
        server.exec(QStringLiteral("drop owned by %1; drop role if exists %1").arg(tinator));
        BancaDateDb::TearDown();
    }

    // The program's login may open `maiMulte` sessions more than he has
    // open now (his limit is put back after the test); how many he has.
    int LimiteazaSesiunile(int maiMulte)
    {
        const int are = SesiunileLui();
        EXPECT_GE(are, 1);
        pg->exec(QStringLiteral("alter role functionar connection limit %1").arg(are + maiMulte));
        limitat = true;
        return are;
    }
    // How many sessions the program's login has open.
    int SesiunileLui()
    {
        return pg->scalar(QStringLiteral("select count(*) from pg_stat_activity where usename = 'functionar'")).toInt();
    }

    // Escape, in the wait window.
    static void RenuntaLaAsteptare()
    {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(fAsteptareBlocare, &escape);
    }

    // The case's statement, given up at the wait window's first showing,
    // once `vazuta` has looked at it; its error.
    QString RenuntaLaPrima(const Caz& c, const std::function<void()>& vazuta)
    {
        bool aratata = false;
        const InTimp inTimp([&] {
            if (aratata || !fAsteptareBlocare || !fAsteptareBlocare->isVisible())
                return;
            aratata = true;
            vazuta();
            RenuntaLaAsteptare();
        });
        return Lucreaza(c, QString());
    }

    // The holder's session, holding as the case says.
    std::unique_ptr<Sesiune> Tine(const Caz& c)
    {
        auto s = std::make_unique<Sesiune>(DatabaseName(), tinator, QStringLiteral("parola tinator"));
        EXPECT_TRUE(s->Conectata()) << s->Eroare().toStdString();
        EXPECT_EQ(s->Mesaj(QString::fromLatin1(c.tine)
                               .replace(QStringLiteral("%1"), QLatin1String(kSchema))
                               .replace(QStringLiteral("%2"), gid)),
                  QString());
        return s;
    }
    // The program's statements wait at most `ms` for a lock.
    void AsteaptaCel(int ms)
    {
        db->Disconnect();
        db->LockWaitMs = ms;
        db->Connect();
    }
    // How the holder is named: his session, or the transaction he prepared.
    QString Numit(const Caz& c) const
    {
        return c.pregatita ? QStringLiteral("tranzactia pregatita \"%1\" a utilizatorului %2 (din ").arg(gid, tinator)
                           : tinator + QStringLiteral(" (calculatorul 127.0.0.1, din ");
    }

    // The holder lets go.
    void Elibereaza(const Caz& c, std::unique_ptr<Sesiune>& s)
    {
        if (c.pregatita) {
            pg->exec(QStringLiteral("rollback prepared '%1'").arg(gid));
        } else if (s && s->Conectata()) {
            EXPECT_EQ(s->Mesaj(QStringLiteral("rollback")), QString());
        }
        s.reset();
    }

    // The case's work, as the program runs it; its error (empty: done).
    QString Lucreaza(const Caz& c, const QString& arhiva)
    {
        const FirmaInLucru inLucru(QString::fromLatin1(kSchema));
        if (c.lucru == Lucru::Salvare)
            return Salveaza(arhiva);
        if (c.lucru == Lucru::Schimbare) {
            // As a month change starts it, in its transaction, undone here.
            db->StartTransaction();
            QString eroare;
            try {
                IncepeSchimbareaFirmei(*db, QString::fromLatin1(kSchema), db->LockWaitMs);
            } catch (const Exception& e) {
                eroare = e.Message;
            }
            db->Rollback();
            return eroare;
        }
        try {
            db->Execute(QString::fromLatin1(c.instructiune).arg(QLatin1String(kSchema)));
        } catch (const Exception& e) {
            return e.Message;
        }
        return QString();
    }

    // The program's sessions as the server holds them: its own connection
    // and the dumps it started, with what they wait for and hold.
    QString Sesiunile()
    {
        return pg->scalar(QStringLiteral(
            "select coalesce(string_agg(a.application_name || ' ' || a.state || ' ' || "
            "coalesce(a.wait_event_type, '-') || ' ' || (select count(*) from pg_locks l where l.pid = a.pid and "
            "l.locktype = 'relation' and l.relation::regclass::text like 'salarii0001.%'), ', ' order by a.pid), '') "
            "from pg_stat_activity a where a.usename = 'functionar' and a.pid <> pg_backend_pid()"));
    }

    // Nothing of a wait given up stays: the window gone, the program's
    // session idle and holding nothing, no dump left on the server.
    void NimicNuRamane()
    {
        EXPECT_FALSE(fAsteptareBlocare && fAsteptareBlocare->isVisible());
        EXPECT_TRUE(testsupport::WaitUntil([&] { return Sesiunile() == QStringLiteral("kelbo idle Client 0"); }))
            << Sesiunile().toStdString();
    }

    QString tinator, gid;
    bool limitat = false;
    QWidget fereastra;
};

// Given up: the wait window named the holder as it showed, and nothing of
// the work stays; the work goes through once he is gone.
TEST_F(Asteptari, EveryWaitShowsWhoHoldsAndIsGivenUpLeavingNothing)
{
    AsteaptaCel(20000);
    for (const Caz& c : kCazuri) {
        SCOPED_TRACE(c.nume);
        testsupport::TempWorkDir dir;
        const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
        auto tine = Tine(c);
        const QString numit = Numit(c);
        QString cine, timp;
        QElapsedTimer ceas;
        ceas.start();
        MessageScript mesaje;
        QString eroare;
        {
            QElapsedTimer aratata;
            const InTimp inTimp([&] {
                if (!fAsteptareBlocare || !fAsteptareBlocare->isVisible() || !cine.isEmpty())
                    return;
                if (!aratata.isValid())
                    aratata.start();
                // Watched for a second, then given up.
                if (aratata.elapsed() < 1000)
                    return;
                cine = fAsteptareBlocare->Cine->text();
                timp = fAsteptareBlocare->Timp->text();
                RenuntaLaAsteptare();
            });
            eroare = Lucreaza(c, arhiva);
        }
        EXPECT_LT(ceas.elapsed(), 15000) << "not given up";
        EXPECT_EQ(eroare, QString::fromLatin1(kAsteptareAbandonata));
        EXPECT_TRUE(cine.startsWith(QStringLiteral("Operatia asteapta un alt calculator care foloseste chiar acum "
                                                   "firma:\n") +
                                    numit))
            << cine.toStdString();
        EXPECT_TRUE(timp.startsWith(QStringLiteral("Asteptati de "))) << timp.toStdString();
        EXPECT_TRUE(timp.endsWith(QStringLiteral(" s; programul renunta singur dupa 20 s."))) << timp.toStdString();
        EXPECT_EQ(mesaje.Texts(), QStringList());
        // Nothing stays, not even a file.
        NimicNuRamane();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The holder still holds, and once he is done the work goes through.
        EXPECT_EQ(c.pregatita ? pg->scalar(QStringLiteral("select count(*) from pg_prepared_xacts where gid = '%1'")
                                               .arg(gid))
                              : tine->Valoare(QStringLiteral("select 1")),
                  QStringLiteral("1"));
        Elibereaza(c, tine);
        EXPECT_EQ(Lucreaza(c, arhiva), QString());
        if (c.lucru == Lucru::Salvare) {
            EXPECT_TRUE(QFile::exists(arhiva));
        }
    }
}

// Waited to its end: the administrator is asked whether to end the holder
// and, answered yes, the work runs again and goes through; a prepared
// transaction is named, and nobody is asked to end what the program cannot.
TEST_F(Asteptari, EveryWaitLeftToItsEndNamesTheHolderAndTheAdministratorEndsHim)
{
    AsteaptaCel(1500);
    for (const Caz& c : kCazuri) {
        SCOPED_TRACE(c.nume);
        testsupport::TempWorkDir dir;
        const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
        auto tine = Tine(c);
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        const QString eroare = Lucreaza(c, arhiva);
        if (c.pregatita) {
            EXPECT_EQ(mesaje.Log().size(), 0u) << mesaje.Texts().join(u'|').toStdString();
            EXPECT_TRUE(eroare.contains(QStringLiteral("O folosesc:\n") + Numit(c))) << eroare.toStdString();
            EXPECT_FALSE(QFile::exists(arhiva));
            Elibereaza(c, tine);
            continue;
        }
        ASSERT_EQ(mesaje.Log().size(), 1u) << eroare.toStdString();
        EXPECT_TRUE(mesaje.Log().front().text.startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") + Numit(c)))
            << mesaje.Log().front().text.toStdString();
        EXPECT_EQ(eroare, QString());
        EXPECT_EQ(tine->Valoare(QStringLiteral("select 1")), QString()) << "his session goes on";
        if (c.lucru == Lucru::Salvare) {
            EXPECT_TRUE(QFile::exists(arhiva));
        }
        tine.reset();
    }
}

// The backup's wait is watched through the program's own session: with the
// login allowed only that one and the dump's, the wait window still names
// the holder, the login never has a third session, and the refusal at the
// end of the wait (the administrator's "Nu") says who holds the company and
// what of it he holds, not a kind of work nobody did.
TEST_F(Asteptari, TheBackupsWaitCostsNoSessionAndItsRefusalSaysWhatTheHolderHolds)
{
    AsteaptaCel(4000);
    const Caz& c = kCazuri[4];
    ASSERT_EQ(c.lucru, Lucru::Salvare);
    ASSERT_FALSE(c.pregatita);
    // His own and the dump's: no more.
    const int aleProgramului = LimiteazaSesiunile(1);
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    auto tine = Tine(c);
    MessageScript mesaje;
    mesaje.Answer(mrNo);
    QString cine;
    int celeMulte = 0;
    QString eroare;
    {
        const InTimp inTimp([&] {
            celeMulte = std::max(celeMulte, SesiunileLui());
            if (fAsteptareBlocare && fAsteptareBlocare->isVisible())
                cine = fAsteptareBlocare->Cine->text();
        });
        eroare = Lucreaza(c, arhiva);
    }
    EXPECT_TRUE(cine.startsWith(QStringLiteral("Operatia asteapta un alt calculator care foloseste chiar acum firma:\n") +
                                Numit(c)))
        << cine.toStdString();
    // Named with what he holds, as the refusal names him.
    EXPECT_TRUE(cine.contains(QStringLiteral("), care tine tabela salarizare\nContinua singura cand acesta termina.")))
        << cine.toStdString();
    EXPECT_LE(celeMulte, aleProgramului + 1);
    ASSERT_EQ(mesaje.Log().size(), 1u) << eroare.toStdString();
    EXPECT_TRUE(mesaje.Log().front().text.startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") + Numit(c)))
        << mesaje.Log().front().text.toStdString();
    EXPECT_TRUE(eroare.startsWith(QStringLiteral("Firma este folosita chiar acum pe alt calculator! Asteptati sa se "
                                                 "termine si incercati din nou.\nO folosesc:\n") +
                                  Numit(c)))
        << eroare.toStdString();
    EXPECT_TRUE(eroare.endsWith(QStringLiteral("), care tine tabela salarizare"))) << eroare.toStdString();
    EXPECT_FALSE(eroare.contains(QStringLiteral("deschidere de luna"))) << eroare.toStdString();
    EXPECT_FALSE(QFile::exists(arhiva));
    Elibereaza(c, tine);
}

// A statement's wait that no session can watch (the login has open as many
// sessions as he may, the statement's own among them) shows all the same
// past its moment: the window says that the program cannot tell why it
// waits nor for whom, in the server's words, without saying that another
// workstation holds it (it may only run long); Escape gives it up leaving
// nothing, and the work goes through once the holder is gone.
TEST_F(Asteptari, AWaitNoSessionCanWatchShowsWhyNobodyIsNamedAndIsGivenUp)
{
    AsteaptaCel(20000);
    const Caz& c = kCazuri[0];
    ASSERT_EQ(c.lucru, Lucru::Instructiune);
    LimiteazaSesiunile(0);
    auto tine = Tine(c);
    QString titlu, cine, timp;
    QElapsedTimer ceas;
    ceas.start();
    MessageScript mesaje;
    const QString eroare = RenuntaLaPrima(c, [&] {
        titlu = fAsteptareBlocare->Titlu->text();
        cine = fAsteptareBlocare->Cine->text();
        timp = fAsteptareBlocare->Timp->text();
    });
    EXPECT_LT(ceas.elapsed(), 15000) << "not shown, or not given up";
    EXPECT_EQ(eroare, QString::fromLatin1(kAsteptareAbandonata));
    EXPECT_EQ(titlu, QStringLiteral("Se asteapta serverul"));
    EXPECT_EQ(cine, QStringLiteral("Operatia asteapta raspunsul serverului de baze de date. Programul nu poate afla de "
                                   "ce asteapta (poate un alt calculator foloseste chiar acum datele de care are "
                                   "nevoie) si nici cine le foloseste: nu poate deschide o sesiune prin care sa intrebe "
                                   "serverul.\n(serverul: Utilizatorul functionar are deschise la serverul de baze de "
                                   "date 127.0.0.1 (portul %1) toate sesiunile pe care serverul i le permite: nu i se "
                                   "mai poate deschide inca una.)\nContinua singura cand serverul raspunde.")
                        .arg(db->Port));
    // No end promised: the statement may not wait for a lock at all.
    EXPECT_TRUE(timp.startsWith(QStringLiteral("Asteptati de "))) << timp.toStdString();
    EXPECT_TRUE(timp.endsWith(QStringLiteral(" s."))) << timp.toStdString();
    EXPECT_FALSE(timp.contains(QStringLiteral("renunta singur"))) << timp.toStdString();
    EXPECT_EQ(mesaje.Texts(), QStringList());
    NimicNuRamane();
    EXPECT_EQ(tine->Valoare(QStringLiteral("select 1")), QStringLiteral("1"));
    Elibereaza(c, tine);
    EXPECT_EQ(Lucreaza(c, QString()), QString());
}

// Left to the end of its wait with no session to ask through, the refusal
// says that who holds the company could not be asked, and why; nobody is
// asked to end anyone.
TEST_F(Asteptari, ARefusalWithNoSessionToAskThroughSaysWhyNobodyIsNamed)
{
    AsteaptaCel(1500);
    const Caz& c = kCazuri[0];
    LimiteazaSesiunile(0);
    auto tine = Tine(c);
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    const QString eroare = Lucreaza(c, QString());
    EXPECT_EQ(eroare, QStringLiteral("Firma este folosita chiar acum pe alt calculator! Asteptati sa se termine si "
                                     "incercati din nou.\nCine o foloseste nu a putut fi aflat: programul nu poate "
                                     "deschide o sesiune prin care sa intrebe serverul.\n(serverul: Utilizatorul "
                                     "functionar are deschise la serverul de baze de date 127.0.0.1 (portul %1) toate "
                                     "sesiunile pe care serverul i le permite: nu i se mai poate deschide inca una.)")
                          .arg(db->Port));
    EXPECT_EQ(mesaje.Texts(), QStringList());
    EXPECT_FALSE(fAsteptareBlocare && fAsteptareBlocare->isVisible());
    EXPECT_EQ(tine->Valoare(QStringLiteral("select 1")), QStringLiteral("1"));
    Elibereaza(c, tine);
}

// With room for it, the session that watches a statement's wait is the
// program's own kind: the server lists it under a name of its own (not the
// program's, as another workstation would be), and the login's sessions,
// as the program lists them, say that it only watches a wait.
TEST_F(Asteptari, TheSessionWatchingAWaitIsNamedAsTheProgramsWatch)
{
    AsteaptaCel(20000);
    const Caz& c = kCazuri[0];
    // The watch's and one more, to list them through.
    LimiteazaSesiunile(2);
    auto tine = Tine(c);
    QString cine, numite, lista;
    MessageScript mesaje;
    const QString eroare = RenuntaLaPrima(c, [&] {
        cine = fAsteptareBlocare->Cine->text();
        numite = pg->scalar(
            QStringLiteral("select string_agg(application_name, ', ' order by application_name) from pg_stat_activity "
                           "where usename = 'functionar' and backend_type = 'client backend'"));
        TZConnection alta;
        alta.HostName = db->HostName;
        alta.Port = db->Port;
        alta.User = db->User;
        alta.Password = db->Password;
        alta.Database = db->Database;
        alta.Connect();
        lista = SesiunileUtilizatorului(alta);
        alta.Disconnect();
    });
    EXPECT_EQ(eroare, QString::fromLatin1(kAsteptareAbandonata));
    EXPECT_TRUE(cine.startsWith(QStringLiteral("Operatia asteapta un alt calculator care foloseste chiar acum firma:\n") +
                                Numit(c)))
        << cine.toStdString();
    EXPECT_EQ(numite, QStringLiteral("kelbo, kelbo_asteptare_%1").arg(QCoreApplication::applicationPid()));
    // The program's, the watch's and the one that lists them.
    const QStringList linii = lista.split(u'\n');
    EXPECT_EQ(linii.size(), 3) << lista.toStdString();
    EXPECT_EQ(linii.filter(QStringLiteral(", baza de date %1 (sesiunea prin care programul urmareste o asteptare)")
                               .arg(DatabaseName()))
                  .size(),
              1)
        << lista.toStdString();
    EXPECT_EQ(linii.filter(QStringLiteral(", baza de date %1 (kelbo)").arg(DatabaseName())).size(), 2)
        << lista.toStdString();
    EXPECT_EQ(mesaje.Texts(), QStringList());
    NimicNuRamane();
    Elibereaza(c, tine);
}
