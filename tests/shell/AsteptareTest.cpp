// A statement that waits for the server past a moment: the windows stay
// painted and take no key meanwhile; when the wait is for a lock another
// workstation holds, the wait window names him and lets the clerk give the
// wait up, which cancels the statement on the server and leaves nothing of
// it. The clerk's save of a person is the statement, held up by the
// personnel clerk's open change of the same person.
#include "FirmaCuFeluri.h"

#include "platform/db/DbErrors.h"
#include "shell/StareFirma.h"
#include "shell/uAsteptareBlocare.h"
#include "tests/support/Asteapta.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

using namespace tabel_drepturi;

using testsupport::InTimp;

namespace {

// A window of the program under the wait, counting its paintings.
class Pictata : public QWidget {
public:
    int picturi = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++picturi; }
};

class Asteptare : public FirmaCuFeluri {
protected:
    void SetUp() override
    {
        FirmaCuFeluri::SetUp();
        if (HasFatalFailure())
            return;
        // A wait that would last 8 s; given up, it ends long before.
        dm->db->LockWaitMs = 8000;
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(utilizatori->rol[Administrator], utilizatori->parola[Administrator]));
        fereastra.resize(300, 200);
        fereastra.show();
    }
    void TearDown() override
    {
        delete fAsteptareBlocare;
        FirmaCuFeluri::TearDown();
    }

    // The person's name typed and saved by the program; the error it met.
    QString Salveaza(const QString& nume)
    {
        TZTable* p = dm->tPersonal;
        EXPECT_TRUE(p->Locate("id", {1}));
        if (p->State() == dsBrowse)
            p->Edit();
        p->FieldByName("nume").SetAsString(nume);
        try {
            p->Post();
        } catch (const Exception& e) {
            return e.Message;
        }
        return QString();
    }

    // The program's own session as the server sees it: whether it is in a
    // transaction or waits, and the relations it holds.
    QString Sesiunea()
    {
        const QString pid = QString::number(PQbackendPID(dm->db->Handle()));
        return pg->scalar(QStringLiteral("select a.state || ' ' || coalesce(a.wait_event_type, '-') || ' ' || "
                                         "(select count(*) from pg_locks l where l.pid = a.pid and "
                                         "l.locktype = 'relation' and l.relation::regclass::text like 'salarii0001.%') "
                                         "from pg_stat_activity a where a.pid = %1")
                              .arg(pid));
    }

    Pictata fereastra;
};

// The personnel clerk keeps the person's row: the administrator's save
// waits. Past the moment the windows are painted again and again, the wait
// window names the clerk and counts the seconds; Escape gives the wait up:
// the statement is cancelled on the server, its transaction undone (nothing
// written, nothing held, the session idle), the clerk's session goes on,
// the row stays in edit with what was typed, and the save goes through
// once the clerk is done. Nothing asks whether to end him.
TEST_F(Asteptare, AWaitForAnotherWorkstationKeepsTheWindowsPaintedNamesHimAndIsGivenUp)
{
    auto tine = SesiuneCa(Personal);
    ASSERT_EQ(tine->Stare("begin; update salarii0001.personal set nume = 'PERSONALUL' where id = 1"), QString());
    const QString numit = utilizatori->rol[Personal] + QStringLiteral(" (calculatorul 127.0.0.1, din ");
    MessageScript mesaje;
    int picturiInTimp = 0, pasi = 0, pasiCuFereastra = 0;
    QString cine, timp;
    bool vizibila = false;
    QElapsedTimer ceas;
    ceas.start();
    QString eroare;
    {
        const InTimp inTimp([&] {
            ++pasi;
            const int inainte = fereastra.picturi;
            fereastra.update();
            QCoreApplication::sendPostedEvents(&fereastra, QEvent::UpdateRequest);
            picturiInTimp += fereastra.picturi > inainte;
            if (!fAsteptareBlocare || !fAsteptareBlocare->isVisible() || !cine.isEmpty())
                return;
            // Watched for a second and more, then given up.
            vizibila = true;
            if (++pasiCuFereastra < 25)
                return;
            cine = fAsteptareBlocare->Cine->text();
            timp = fAsteptareBlocare->Timp->text();
            // The clerk gives the wait up.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(fAsteptareBlocare, &escape);
        });
        eroare = Salveaza(QStringLiteral("ADMINISTRATORUL"));
    }
    const qint64 durata = ceas.elapsed();
    EXPECT_EQ(eroare, QStringLiteral("Ati renuntat sa asteptati celalalt calculator. Operatia nu a fost efectuata, "
                                     "reluati-o cand acesta termina!"));
    EXPECT_LT(durata, 6000) << "the wait was not given up";
    EXPECT_TRUE(vizibila);
    EXPECT_GT(picturiInTimp, 20) << pasi;
    EXPECT_TRUE(cine.startsWith(QStringLiteral("Operatia asteapta un alt calculator care foloseste chiar acum firma:\n") +
                                numit))
        << cine.toStdString();
    // The seconds counted from the statement's start, the moment included.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Asteptati de [1-5] s; programul renunta singur dupa 8 s\\.$"))
                    .match(timp)
                    .hasMatch())
        << timp.toStdString();
    EXPECT_TRUE(mesaje.Texts().isEmpty()) << mesaje.Texts().join(u'|').toStdString();
    EXPECT_FALSE(fAsteptareBlocare && fAsteptareBlocare->isVisible());
    // Nothing of the statement stays on the server.
    EXPECT_EQ(Sesiunea(), QStringLiteral("idle Client 0"));
    EXPECT_EQ(PQtransactionStatus(dm->db->Handle()), PQTRANS_IDLE);
    EXPECT_EQ(tine->Valoare("select nume from salarii0001.personal where id = 1"), QStringLiteral("PERSONALUL"));
    ASSERT_EQ(tine->Stare("rollback"), QString());
    EXPECT_EQ(pg->scalar("select nume from salarii0001.personal where id = 1"), QStringLiteral("ION"));
    // What was typed stays, and is saved now that nobody holds the row.
    EXPECT_EQ(dm->tPersonal->State(), dsEdit);
    EXPECT_EQ(Salveaza(QStringLiteral("ADMINISTRATORUL")), QString());
    EXPECT_EQ(pg->scalar("select nume from salarii0001.personal where id = 1"), QStringLiteral("ADMINISTRATORUL"));
}

// A statement that is long without waiting for anyone (here a second and a
// half of the server's own work) keeps the windows painted too, shows no
// wait window, and lets nothing else reach the connection meanwhile: a
// timer's statement is refused while it runs, and runs after.
TEST_F(Asteptare, ALongStatementKeepsTheWindowsPaintedAndTheConnectionItsOwn)
{
    int picturiInTimp = 0;
    QString refuzat;
    bool vizibila = false;
    {
        const InTimp inTimp([&] {
            const int inainte = fereastra.picturi;
            fereastra.update();
            QCoreApplication::sendPostedEvents(&fereastra, QEvent::UpdateRequest);
            picturiInTimp += fereastra.picturi > inainte;
            vizibila = vizibila || (fAsteptareBlocare && fAsteptareBlocare->isVisible());
            if (refuzat.isEmpty()) {
                try {
                    dm->db->Execute(QStringLiteral("select 1"));
                    refuzat = QStringLiteral("(trimisa)");
                } catch (const EZSQLException& e) {
                    refuzat = e.Message;
                }
            }
        });
        dm->db->Execute(QStringLiteral("select pg_sleep(1.5)"));
    }
    EXPECT_GT(picturiInTimp, 3);
    EXPECT_FALSE(vizibila);
    EXPECT_EQ(refuzat, QStringLiteral("Programul asteapta inca raspunsul serverului la alta operatie. Reluati dupa ce "
                                      "se termina!"));
    EXPECT_EQ(QString::fromUtf8(PQgetvalue(dm->db->Execute(QStringLiteral("select 1")).get(), 0, 0)),
              QStringLiteral("1"));
}

// The connection lost while the wait window shows: the window goes, the
// clerk is told the work was undone whole, and the next save goes through.
TEST_F(Asteptare, AConnectionLostDuringTheWaitEndsItAndTheNextSaveGoesThrough)
{
    auto tine = SesiuneCa(Personal);
    ASSERT_EQ(tine->Stare("begin; update salarii0001.personal set nume = 'PERSONALUL' where id = 1"), QString());
    const QString pid = QString::number(PQbackendPID(dm->db->Handle()));
    MessageScript mesaje;
    bool terminata = false;
    QString eroare;
    {
        const InTimp inTimp([&] {
            if (terminata || !fAsteptareBlocare || !fAsteptareBlocare->isVisible())
                return;
            terminata = true;
            testsupport::PgConn(QStringLiteral("postgres"))
                .exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid));
        });
        eroare = Salveaza(QStringLiteral("ADMINISTRATORUL"));
    }
    EXPECT_TRUE(terminata);
    EXPECT_EQ(eroare, QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt. Operatia a fost anulata in "
                                     "intregime, reluati-o!"));
    EXPECT_FALSE(fAsteptareBlocare && fAsteptareBlocare->isVisible());
    EXPECT_TRUE(mesaje.Texts().isEmpty()) << mesaje.Texts().join(u'|').toStdString();
    ASSERT_EQ(tine->Stare("rollback"), QString());
    EXPECT_EQ(Salveaza(QStringLiteral("ADMINISTRATORUL")), QString());
    EXPECT_EQ(pg->scalar("select nume from salarii0001.personal where id = 1"), QStringLiteral("ADMINISTRATORUL"));
}

}  // namespace
