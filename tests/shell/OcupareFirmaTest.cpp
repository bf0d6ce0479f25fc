// Who holds a company and the locks of the works, tried by each kind of
// login through a session of its own (as psql would): a change of the whole
// company names who holds it and the administrator ends those of the
// program's users; the works' locks are taken only by who does the work,
// and a wait for one ends, naming who holds it.
#include "BazeServer.h"
#include "FirmaCuFeluri.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"
#include "tests/platform_ui/UiTest.h"

#include "db/PasiFirma.h"
#include "platform/db/DbErrors.h"
#include "platform/sys/System.h"
#include "shell/ActualizareTabele.h"
#include "shell/Legare.h"
#include "shell/StareFirma.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tabel_drepturi;

namespace {

const QString kFirma = QStringLiteral("salarii0001");

class OcupareFirma : public FirmaCuFeluri {
protected:
    void SetUp() override
    {
        FirmaCuFeluri::SetUp();
        if (HasFatalFailure())
            return;
        pg->exec(QStringLiteral("insert into salarii0001.salarizare(idpers, luna, anul) values (1, %1, %2)")
                     .arg(lunaFirmei, anulFirmei));
    }

    // The program as the administrator, on salarii0001.
    void ProgramulCaAdministrator()
    {
        ASSERT_NO_FATAL_FAILURE(
            AlegeFirmaCa(utilizatori->rol[Administrator], utilizatori->parola[Administrator]));
    }

    // The program as the administrator, and `cine` holding the company in
    // a session of his own through `sql`.
    void AdministratorulSiCineTine(Fel cine, const char* sql, std::unique_ptr<Sesiune>& tine)
    {
        ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
        tine = SesiuneCa(cine);
        ASSERT_TRUE(tine->Conectata()) << tine->Eroare().toStdString();
        ASSERT_EQ(tine->Mesaj(QString::fromLatin1(sql)), QString());
    }
};

// The start of the change in a transaction of the program's, undone after.
QString IncepeSiAnuleaza(bool golire)
{
    QString eroare;
    dm->db->StartTransaction();
    try {
        IncepeSchimbareaFirmei(*dm->db, kFirma, 300, golire);
    } catch (const EFirmaOcupata& e) {
        eroare = e.Message;
    }
    dm->db->Rollback();
    return eroare;
}


// A guest reading the company (a restore empties it), a payroll clerk's
// write that stays open and the personnel clerk's transfer of nobody (which
// locks the company's row) keep the change from starting: the administrator
// is asked, naming each (his login, his workstation, since when); ended,
// the change starts. Answered no, the change is refused naming him and his
// session goes on. A reader does not keep a month change out.
TEST_F(OcupareFirma, TheChangeNamesWhoHoldsTheCompanyAndTheAdministratorEndsHim)
{
    struct Caz {
        const char* ce;
        Fel cine;
        const char* sql;  // %1, %2: the company's month and year
        bool golire;
        bool tine;
    } cazuri[] = {
        {"vizitatorul citeste (restaurare)", Vizitator, "select count(*) from salarii0001.personal", true, true},
        {"vizitatorul citeste (deschidere de luna)", Vizitator, "select count(*) from salarii0001.personal", false,
         false},
        {"salarizarea scrie nimic", Salarizare, "update salarii0001.salarizare set stimulente = 0 where false", false,
         true},
        {"personalul muta pe nimeni", Personal,
         "select public.transfer_salariat_sume('salarii0001', -1, %1, %2, 1)", false, true},
    };
    ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
    for (const Caz& c : cazuri) {
        for (const int raspuns : {mrNo, mrYes}) {
            SCOPED_TRACE(std::string(c.ce) + (raspuns == mrYes ? " / da" : " / nu"));
            auto tine = SesiuneCa(c.cine);
            ASSERT_TRUE(tine->Conectata()) << tine->Eroare().toStdString();
            ASSERT_EQ(tine->Stare("begin"), QString());
            ASSERT_EQ(tine->Stare(QString::fromLatin1(c.sql).arg(lunaFirmei, anulFirmei)), QString());
            const QString numit = utilizatori->rol[c.cine] + QStringLiteral(" (calculatorul 127.0.0.1, din ");
            MessageScript mesaje;
            mesaje.Answer(raspuns);
            const QString eroare = IncepeSiAnuleaza(c.golire);
            if (!c.tine) {
                EXPECT_EQ(eroare, QString());
                EXPECT_EQ(mesaje.Log().size(), 0u);
                EXPECT_EQ(tine->Valoare("select 1"), QStringLiteral("1"));
                continue;
            }
            ASSERT_EQ(mesaje.Log().size(), 1u);
            const QString intrebare = mesaje.Log().front().text;
            EXPECT_TRUE(intrebare.startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") + numit))
                << intrebare.toStdString();
            EXPECT_TRUE(intrebare.endsWith(QStringLiteral(
                "\n\nInchideti sesiunile lor (lucrul nesalvat al lor se pierde) si continuati?")))
                << intrebare.toStdString();
            if (raspuns == mrYes) {
                EXPECT_EQ(eroare, QString());
                EXPECT_EQ(tine->Valoare("select 1"), QString()) << "his session goes on";
            } else {
                EXPECT_TRUE(eroare.startsWith(QStringLiteral(
                    "Firma este folosita chiar acum pe alt calculator! Asteptati sa se termine si incercati din "
                    "nou.\nO folosesc:\n") + numit))
                    << eroare.toStdString();
                EXPECT_EQ(tine->Valoare("select 1"), QStringLiteral("1"));
            }
        }
    }
}

// Whom the administrator may not end: the server's superuser (named, no
// question asked) and a clerk who holds another company only (no question:
// the change starts). The function ends nobody but a holder of the company
// who is a user of the program, whatever pids it is given.
TEST_F(OcupareFirma, TheAdministratorEndsOnlyTheProgramsUsersHoldingThatCompany)
{
    FirmaNoua(QStringLiteral("salarii0002"), 1, 2012);
    pg->exec("select public.drepturi_firma('salarii0002')");
    ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
    testsupport::PgConn superuser(DatabaseName());
    superuser.exec("begin");
    superuser.exec("lock table salarii0001.personal in row exclusive mode");
    const QString pidSuperuser = superuser.scalar("select pg_backend_pid()");
    {
        MessageScript mesaje;
        const QString eroare = IncepeSiAnuleaza(false);
        EXPECT_EQ(mesaje.Log().size(), 0u);
        // The server's administrator, whose session the database does not
        // read: named by his login alone.
        const QString numit =
            superuser.scalar("select session_user") + QStringLiteral(" (administratorul serverului de baze de date)");
        EXPECT_TRUE(eroare.contains(QStringLiteral("\nO folosesc:\n") + numit)) << eroare.toStdString();
    }
    auto altaFirma = SesiuneCa(Salarizare);
    ASSERT_EQ(altaFirma->Stare("begin; update salarii0002.salarizare set stimulente = 0 where false"), QString());
    const QString pidAltaFirma = altaFirma->Valoare("select pg_backend_pid()");
    auto admin = SesiuneCa(Administrator);
    EXPECT_EQ(admin->Valoare(QStringLiteral("select public.inchide_sesiuni_firma('salarii0001', array[%1, %2])")
                                 .arg(pidSuperuser, pidAltaFirma)),
              QStringLiteral("0"));
    EXPECT_EQ(superuser.scalar("select 1"), QStringLiteral("1"));
    EXPECT_EQ(altaFirma->Valoare("select 1"), QStringLiteral("1"));
    superuser.exec("rollback");
    MessageScript mesaje;
    EXPECT_EQ(IncepeSiAnuleaza(false), QString());
    EXPECT_EQ(mesaje.Log().size(), 0u);
}

// Who holds the company, and ending them, are the administrator's: every
// other kind is refused, and the administrator ends no session with the
// server's own function.
TEST_F(OcupareFirma, OnlyAnAdministratorAsksWhoHoldsTheCompanyOrEndsThem)
{
    auto vizitator = SesiuneCa(Vizitator);
    ASSERT_EQ(vizitator->Stare("begin; select count(*) from salarii0001.personal"), QString());
    const QString pid = vizitator->Valoare("select pg_backend_pid()");
    struct Caz {
        const char* ce;
        QString sql;
        const char* cine;
    } cazuri[] = {
        {"cine tine firma", QStringLiteral("select count(*) from public.ocupanti_firma('salarii0001', true)"), "A----"},
        {"inchide nimic", QStringLiteral("select public.inchide_sesiuni_firma('salarii0001', '{}')"), "A----"},
    };
    for (const Caz& c : cazuri) {
        const QString cine = Cine([&](Fel f) {
            auto s = SesiuneCa(f);
            const QString stare = s->Stare(c.sql);
            return stare.isEmpty();
        });
        EXPECT_EQ(cine, QString::fromLatin1(c.cine)) << c.ce;
    }
    EXPECT_EQ(vizitator->Valoare("select 1"), QStringLiteral("1"));
    auto admin = SesiuneCa(Administrator);
    EXPECT_EQ(admin->Stare(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)), QStringLiteral("42501"));
    auto salarizare = SesiuneCa(Salarizare);
    salarizare->Stare(QStringLiteral("select public.inchide_sesiuni_firma('salarii0001', array[%1])").arg(pid));
    EXPECT_EQ(vizitator->Valoare("select 1"), QStringLiteral("1"));
    EXPECT_EQ(admin->Valoare(QStringLiteral("select public.inchide_sesiuni_firma('salarii0001', array[%1])").arg(pid)),
              QStringLiteral("1"));
    EXPECT_EQ(vizitator->Valoare("select 1"), QString());
}

// The server's advisory locks are nobody's in the program's database; each
// work's lock is taken by the kinds who do that work (the payroll's by the
// payroll, a table's by those who write it), the upgrade's only inside the
// upgrade.
TEST_F(OcupareFirma, OnlyALoginDoingTheWorkTakesItsLock)
{
    struct Caz {
        const char* sql;
        const char* cine;
    } cazuri[] = {
        {"select pg_advisory_lock(1)", "-----"},
        {"select pg_advisory_xact_lock(hashtext('prezenta salarii0001'), 202612)", "-----"},
        {"select pg_try_advisory_xact_lock(1, 2)", "-----"},
        {"select pg_advisory_lock_shared(3)", "-----"},
        {"select pg_try_advisory_lock(4)", "-----"},
        {"select public.asteapta_lucrarea('salarii0001', 'prezenta', 202612)", "-----"},
        {"select public.blocheaza_lucrare('salarii0001', 'prezenta', 202612)", "A-S--"},
        {"select public.blocheaza_lucrare('salarii0001', 'tichete', 202612)", "A-S--"},
        {"select public.blocheaza_lucrare('salarii0001', 'opeuri', 202612)", "A-S--"},
        {"select public.blocheaza_lucrare('salarii0001', 'a3a')", "A-S--"},
        {"select public.blocheaza_lucrare('salarii0001', 'sectii')", "AP---"},
        {"select public.blocheaza_lucrare('salarii0001', 'causale')", "A----"},
        {"select public.blocheaza_lucrare('salarii0001', 'pasi_firma')", "-----"},
        {"select public.blocheaza_lucrare('salarii0001', 'functii_calcul')", "-----"},
        {"select public.blocheaza_lucrare('salarii0001', 'nu_exista')", "-----"},
        {"select public.blocheaza_lucrare('salarii9999', 'prezenta', 1)", "-----"},
    };
    for (const Caz& c : cazuri) {
        const QString cine = Cine([&](Fel f) {
            auto s = SesiuneCa(f);
            s->Stare("begin");
            const QString stare = s->Stare(QString::fromLatin1(c.sql));
            s->Stare("rollback");
            return stare.isEmpty();
        });
        EXPECT_EQ(cine, QString::fromLatin1(c.cine)) << c.sql;
    }
}

// A payroll clerk who keeps the month's attendance sheet open: the
// program's wait for it ends (here after the wait the session asks for),
// naming him, and the administrator is asked whether to end him. Answered
// no, his session goes on, and once he is done the program takes the lock;
// yes, his session ends (the work is then to be done again) and the lock
// is the program's.
TEST_F(OcupareFirma, AWaitForAWorksLockEndsNamingWhoHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
    const QString cheie = QString::number(dm->AnulCurent * 100 + dm->LunaCurenta);
    dm->db->ExecuteDirect(QStringLiteral("set kelbo.asteptare_lucrare_ms = 300"));
    for (const int raspuns : {mrNo, mrYes}) {
        SCOPED_TRACE(raspuns == mrYes ? "da" : "nu");
        auto tine = SesiuneCa(Salarizare);
        ASSERT_EQ(tine->Stare(QStringLiteral("begin; select public.blocheaza_lucrare('salarii0001', 'prezenta', %1)")
                                  .arg(cheie)),
                  QString());
        QString eroare;
        {
            MessageScript mesaje;
            mesaje.Answer(raspuns);
            TransactionGuard tranzactie(*dm->db);
            try {
                BlocheazaLunaFirmei(QStringLiteral("prezenta"));
            } catch (const EZSQLException& e) {
                eroare = e.Message;
            }
            ASSERT_EQ(mesaje.Log().size(), 1u);
            EXPECT_TRUE(mesaje.Log().front().text.startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") +
                                                            utilizatori->rol[Salarizare] +
                                                            QStringLiteral(" (calculatorul 127.0.0.1, din ")))
                << mesaje.Log().front().text.toStdString();
        }
        if (raspuns == mrNo) {
            const QString inceput =
                QStringLiteral("Aceasta lucrare (prezenta) este facuta chiar acum pe alt calculator de ") +
                utilizatori->rol[Salarizare] + QStringLiteral(" (calculatorul 127.0.0.1, din ");
            EXPECT_TRUE(eroare.contains(inceput)) << eroare.toStdString();
            EXPECT_TRUE(eroare.contains(QStringLiteral(")! Incercati din nou dupa ce se termina.")))
                << eroare.toStdString();
            ASSERT_EQ(tine->Stare("commit"), QString());
        } else {
            EXPECT_EQ(eroare, QStringLiteral("Sesiunile care tineau firma au fost inchise. Operatia nu a fost "
                                             "efectuata, reluati-o!"));
            EXPECT_EQ(tine->Valoare("select 1"), QString());
        }
        TransactionGuard tranzactie(*dm->db);
        EXPECT_NO_THROW(BlocheazaLunaFirmei(QStringLiteral("prezenta")));
    }
}

// An older database where everybody, or a guest, was given the server's
// advisory locks: after the public schema's script, nobody has them.
TEST_F(OcupareFirma, TheAdvisoryLocksGivenOnAnOlderDatabaseGo)
{
    const QString vizitator = utilizatori->rol[Vizitator];
    pg->exec(QStringLiteral("grant execute on function pg_advisory_lock(bigint) to public; "
                            "grant execute on function pg_try_advisory_xact_lock(integer, integer) to %1")
                 .arg(vizitator));
    const QStringList incercari = {"select pg_advisory_lock(7)", "select pg_try_advisory_xact_lock(7, 8)"};
    auto reusite = [&] {
        int n = 0;
        for (const QString& sql : incercari) {
            auto s = SesiuneCa(Vizitator);
            s->Stare("begin");
            n += s->Stare(sql).isEmpty() ? 1 : 0;
            s->Stare("rollback");
        }
        return n;
    };
    ASSERT_EQ(reusite(), 2);
    testsupport::PgConn(DatabaseName()).exec(testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_EQ(reusite(), 0);
}

// What a wait that gave up tells: who holds the company, and to an
// administrator who may end every one of them, the question.
const QString kOcupata = QStringLiteral("Firma este folosita chiar acum pe alt calculator! Asteptati sa se termine si "
                                        "incercati din nou.\nO folosesc:\n");
const QString kIntrebare = QStringLiteral("Firma este folosita chiar acum de:\n");
const QString kSfarsitIntrebare =
    QStringLiteral("\n\nInchideti sesiunile lor (lucrul nesalvat al lor se pierde) si continuati?");
const QString kInchise =
    QStringLiteral("Sesiunile care tineau firma au fost inchise. Operatia nu a fost efectuata, reluati-o!");

// Cancels the program's statement once it has run past `ms`: a wait with no
// end is told as a failure, not sat out.
class Paznic {
public:
    Paznic(int pid, int ms)
        : fir_([this, pid, ms] {
              std::unique_lock<std::mutex> l(m_);
              if (!cv_.wait_for(l, std::chrono::milliseconds(ms), [this] { return gata_; })) {
                  depasit_ = true;
                  testsupport::PgConn(QStringLiteral("postgres"))
                      .exec(QStringLiteral("select pg_cancel_backend(%1)").arg(pid));
              }
          })
    {
    }
    ~Paznic()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            gata_ = true;
        }
        cv_.notify_all();
        fir_.join();
    }
    Paznic(const Paznic&) = delete;
    Paznic& operator=(const Paznic&) = delete;
    bool Depasit() const { return depasit_; }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool gata_ = false;
    std::atomic<bool> depasit_{false};
    std::thread fir_;
};

// A login as a message names him: "login (calculatorul 127.0.0.1, din ".
QString Numit(const QString& rol) { return rol + QStringLiteral(" (calculatorul 127.0.0.1, din "); }

// The step that changes the codes of a11 and cap1 to text: a company before
// it has it (and the steps after it) to run, and a session's view over
// those columns ties the company. 0 when no step does.
int PasulCodurilorText()
{
    const QList<PasFirma> pasi = PasiFirma();
    const auto codText = std::find_if(pasi.begin(), pasi.end(), [](const PasFirma& p) {
        return p.sql.contains(QStringLiteral("ALTER TABLE :schema.a11 ALTER COLUMN cnp TYPE text"));
    });
    return codText == pasi.end() ? 0 : codText->numar;
}

// The question whether to end who holds the company comes after a wait the
// administrator did not ask for, and its "Da" loses their unsaved work: the
// box stands on "Nu", so that an Enter he typed during the wait ends nobody.
// Tried with the real box and the Enter key, on each way the program waits
// for the company: the start of a month change, of a restore, a
// statement's wait (the choice of the company) and an upgrade step tied
// by a session.
TEST_F(OcupareFirma, AnEnterTypedDuringTheWaitEndsNobodyTheQuestionStandsOnNo)
{
    const int pas = PasulCodurilorText();
    ASSERT_NE(pas, 0);
    struct Caz {
        const char* ce;
        Fel cine;
        const char* sql;  // how he holds it
        bool alege;       // the company is chosen again
        std::function<void()> asteapta;
    } cazuri[] = {
        {"deschiderea lunii", Salarizare, "begin; update salarii0001.salarizare set stimulente = 0 where false", false,
         [] { IncepeSiAnuleaza(false); }},
        {"restaurarea", Vizitator, "begin; select count(*) from salarii0001.personal", false,
         [] { IncepeSiAnuleaza(true); }},
        {"asteptarea unei instructiuni", Personal, "begin; lock table salarii0001.personal in access exclusive mode",
         true, [] {
             const Paznic paznic(PQbackendPID(dm->db->Handle()), 15000);
             try {
                 AlegeFirma();
             } catch (const Exception&) {
             }
             EXPECT_FALSE(paznic.Depasit()) << "waited past the deadline";
         }},
        {"actualizarea tabelelor", Salarizare, "create temp view g as select cnp from salarii0001.a11", false,
         [&] {
             pg->exec(QStringLiteral("create or replace function salarii0001.versiune_tabele() returns integer "
                                     "language sql immutable return %1").arg(pas - 1));
             ActualizeazaTabeleFirma(kFirma);
         }},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        std::unique_ptr<Sesiune> tine;
        ASSERT_NO_FATAL_FAILURE(AdministratorulSiCineTine(c.cine, c.sql, tine));
        if (c.alege) {
            // The company chosen again, its statements waiting 300 ms.
            dm->db->LockWaitMs = 300;
            ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori->rol[Administrator],
                                                          utilizatori->parola[Administrator]));
            Firma(kFirma);
        }
        // Every box that comes is answered by Enter, as the clerk typed it.
        QStringList intrebari;
        bool peNu = false;
        {
            uitest::RaspunsCutii laEnter([&](QMessageBox* box) {
                if (box->text().startsWith(QStringLiteral("Firma este folosita chiar acum de:\n"))) {
                    intrebari << box->text();
                    peNu = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No);
                }
                QTest::keyClick(box, Qt::Key_Return);
            });
            c.asteapta();
            laEnter.Opreste();
        }
        ASSERT_EQ(intrebari.size(), 1) << intrebari.join(u'|').toStdString();
        EXPECT_TRUE(intrebari.front().startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") +
                                                 Numit(utilizatori->rol[c.cine])))
            << intrebari.front().toStdString();
        EXPECT_TRUE(peNu) << "the question stands on \"Da\"";
        EXPECT_EQ(tine->Valoare("select 1"), QStringLiteral("1")) << "an Enter ended his session";
    }
}

// What an upgrade step that failed tells, first.
const QString kPasEsuat = QStringLiteral("A intervenit o eroare la actualizarea tabelelor firmei (pasul %1):\n");

// What the administrator sees when the choice of the company asks or tells
// him something after a wait, under the please-wait window of the choice:
// the question, or the message, is in front and nothing of the program
// stays on top of it (the please-wait window said "Asteptati!" while the
// program waited for him, and hid his "Da" under a window manager); once
// he has answered (Enter), the please-wait window is back while the choice
// ends. The company held by a session (a statement's wait), an upgrade
// step tied by another session, an upgrade step that fails.
TEST_F(OcupareFirma, WhatTheChoiceAsksAfterAWaitIsNeverUnderThePleaseWaitWindow)
{
    const int pas = PasulCodurilorText();
    ASSERT_NE(pas, 0);
    const auto laPas = [&] {
        pg->exec(QStringLiteral("create or replace function salarii0001.versiune_tabele() returns integer "
                                "language sql immutable return %1")
                     .arg(pas - 1));
    };
    struct Caz {
        const char* ce;
        Fel cine;
        const char* sql;  // how he holds it
        std::function<void()> pregateste;
        QStringList inceput;  // what each box says first
    } cazuri[] = {
        {"asteptarea unei instructiuni", Personal,
         "begin; lock table salarii0001.personal in access exclusive mode", [&] {
             // Its statements waiting 300 ms.
             dm->db->LockWaitMs = 300;
             ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori->rol[Administrator],
                                                           utilizatori->parola[Administrator]));
         },
         {kIntrebare}},
        // Answered "Nu", the step is refused naming him.
        {"actualizarea legata de o sesiune", Salarizare, "create temp view g as select cnp from salarii0001.a11",
         laPas, {kIntrebare, kPasEsuat.arg(pas)}},
        {"actualizarea care esueaza", Vizitator, "select 1", [&] {
             laPas();
             pg->exec("create view salarii0001.coduri_a11 as select cnp from salarii0001.a11");
         },
         {kPasEsuat.arg(pas)}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        std::unique_ptr<Sesiune> tine;
        ASSERT_NO_FATAL_FAILURE(AdministratorulSiCineTine(c.cine, c.sql, tine));
        ASSERT_NO_FATAL_FAILURE(c.pregateste());
        Firma(kFirma);
        QStringList spuse, peste, dupa;
        {
            uitest::RaspunsCutii administratorul([&](QMessageBox* box) {
                spuse << box->text();
                peste << uitest::FerestreDeasupra().join(u',') +
                             (QApplication::activeModalWidget() == box ? "" : " (in spate)");
                QTest::keyClick(box, Qt::Key_Return);
                dupa << uitest::FerestreDeasupra().join(u',');
            });
            try {
                AlegeFirma();
            } catch (const Exception&) {
            }
            administratorul.Opreste();
        }
        ASSERT_EQ(spuse.size(), c.inceput.size()) << spuse.join(u'|').toStdString();
        for (qsizetype i = 0; i < spuse.size(); ++i)
            EXPECT_TRUE(spuse[i].startsWith(c.inceput[i])) << spuse[i].toStdString();
        EXPECT_EQ(peste, QStringList(spuse.size(), QString())) << "on top of the box";
        EXPECT_EQ(dupa, QStringList(spuse.size(), QStringLiteral("fAsteptati")))
            << "the choice went on without its wait window";
        EXPECT_EQ(uitest::FerestreDeasupra(), QStringList());
        pg->exec("drop view if exists salarii0001.coduri_a11");
    }
}

// A clerk who locks a table he writes, through any client, and leaves his
// transaction open: the choice of the company waits for him no longer than
// the program's wait for a lock (here a short one). Whoever chooses is told
// who holds the company; the administrator is asked whether to end him:
// answered no, the choice is refused naming him and his session goes on;
// yes, his session ends and the choice goes on.
TEST_F(OcupareFirma, AClerksTableLockEndsTheChoiceNamingHimAndTheAdministratorEndsHim)
{
    struct Caz {
        const char* ce;
        Fel cine;
        const char* sql;
    } cazuri[] = {
        {"salarizarea tine lunile", Salarizare, "lock table salarii0001.salarizare in access exclusive mode"},
        {"personalul tine salariatii", Personal, "lock table salarii0001.personal in access exclusive mode"},
    };
    struct Alegere {
        Fel cine;
        int raspuns;
    } alegeri[] = {{Vizitator, mrNo}, {Salarizare, mrNo}, {Administrator, mrNo}, {Administrator, mrYes}};
    for (const Caz& c : cazuri)
        for (const Alegere& a : alegeri) {
            SCOPED_TRACE(std::string(c.ce) + " / alege " + kNumeFel[a.cine] + (a.raspuns == mrYes ? " / da" : ""));
            auto tine = SesiuneCa(c.cine);
            ASSERT_EQ(tine->Stare(QStringLiteral("begin; ") + QString::fromLatin1(c.sql)), QString());
            dm->db->LockWaitMs = 300;
            ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori->rol[a.cine], utilizatori->parola[a.cine]));
            Firma(kFirma);
            MessageScript mesaje;
            mesaje.Answer(a.raspuns);
            QString eroare;
            bool ales = false;
            {
                const Paznic paznic(PQbackendPID(dm->db->Handle()), 15000);
                try {
                    ales = AlegeFirma();
                } catch (const Exception& e) {
                    eroare = e.Message;
                }
                EXPECT_FALSE(paznic.Depasit()) << "waited past the deadline";
            }
            const QString numit = Numit(utilizatori->rol[c.cine]);
            if (a.cine == Administrator) {
                ASSERT_EQ(mesaje.Log().size(), 1u);
                EXPECT_TRUE(mesaje.Log().front().text.startsWith(kIntrebare + numit))
                    << mesaje.Log().front().text.toStdString();
                EXPECT_TRUE(mesaje.Log().front().text.endsWith(kSfarsitIntrebare));
            } else {
                EXPECT_EQ(mesaje.Log().size(), 0u);
            }
            if (a.raspuns == mrYes) {
                EXPECT_TRUE(ales) << eroare.toStdString();
                EXPECT_EQ(tine->Valoare("select 1"), QString()) << "his session goes on";
            } else {
                EXPECT_FALSE(ales);
                EXPECT_TRUE(eroare.startsWith(kOcupata + numit)) << eroare.toStdString();
                EXPECT_EQ(tine->Valoare("select 1"), QStringLiteral("1"));
            }
        }
}

// After a release, the company's calculation functions (and a step of its
// tables) are of an older version. Only an administrator brings them up to
// date: any other kind is refused the server's functions, holding nothing
// afterwards, and choosing the company is told an administrator must do it
// first. An administrator who leaves the upgrade open holds it: another
// workstation's choice waits for him a bounded time, names him and,
// answered yes, ends his session; the next choice brings the functions up
// to date.
TEST_F(OcupareFirma, OnlyAnAdministratorUpgradesAndAHeldUpgradeIsNamedAndEnded)
{
    const QString pas = pg->scalar("select salarii0001.versiune_tabele()");
    const auto vechi = [&] {
        pg->exec("create or replace function salarii0001.versiune_calcul() returns text language sql immutable "
                 "return 'veche'");
        pg->exec(QStringLiteral("create or replace function salarii0001.versiune_tabele() returns integer "
                                "language sql immutable return %1").arg(pas.toInt() - 1));
    };
    vechi();
    const QStringList apeluri = {QStringLiteral("select public.actualizeaza_functii_calcul('salarii0001')"),
                                 QStringLiteral("select public.pas_firma('salarii0001', %1)").arg(pas)};
    for (const QString& apel : apeluri) {
        const QString cine = Cine([&](Fel f) {
            auto s = SesiuneCa(f);
            s->Stare("begin");
            const bool reusit = s->Stare(apel).isEmpty();
            if (!reusit)
                EXPECT_EQ(s->Stare("rollback; select 1"), QString());
            else
                s->Stare("rollback");
            return reusit;
        });
        EXPECT_EQ(cine, QStringLiteral("A----")) << apel.toStdString();
    }
    // A refused call holds nothing the program waits for.
    {
        auto vizitator = SesiuneCa(Vizitator);
        vizitator->Stare("begin");
        vizitator->Stare(apeluri[0]);
        dm->db->LockWaitMs = 300;
        ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori->rol[Administrator],
                                                      utilizatori->parola[Administrator]));
        Firma(kFirma);
        MessageScript mesaje;
        EXPECT_TRUE(AlegeFirma());
        EXPECT_EQ(mesaje.Log().size(), 0u) << mesaje.Texts().join(u'|').toStdString();
        EXPECT_EQ(pg->scalar("select salarii0001.versiune_calcul() = public.versiune_functii_calcul()"),
                  QStringLiteral("t"));
    }
    vechi();
    {
        ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori->rol[Salarizare],
                                                      utilizatori->parola[Salarizare]));
        Firma(kFirma);
        MessageScript mesaje;
        EXPECT_THROW(AlegeFirma(), Exception);
        EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Datele firmei trebuie aduse la versiunea %1.%2 de un "
                                                             "administrator al programului inainte de a se putea "
                                                             "lucra in ea!")
                                                  .arg(ProgramVersionMajor())
                                                  .arg(ProgramVersionMinor())});
        EXPECT_EQ(pg->scalar("select salarii0001.versiune_calcul()"), QStringLiteral("veche"));
    }
    // An administrator's upgrade left open.
    auto tine = SesiuneCa(Administrator);
    ASSERT_EQ(tine->Valoare("begin; select public.actualizeaza_functii_calcul('salarii0001')"), QStringLiteral("t"));
    const QString eroare = QStringLiteral("A intervenit o eroare la actualizarea functiilor de calcul:\n");
    for (const int raspuns : {mrNo, mrYes}) {
        SCOPED_TRACE(raspuns == mrYes ? "da" : "nu");
        ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori->rol[Administrator],
                                                      utilizatori->parola[Administrator]));
        Firma(kFirma);
        MessageScript mesaje;
        mesaje.Answer(raspuns);
        {
            const Paznic paznic(PQbackendPID(dm->db->Handle()), 15000);
            EXPECT_THROW(AlegeFirma(), Exception);
            EXPECT_FALSE(paznic.Depasit()) << "waited past the deadline";
        }
        ASSERT_EQ(mesaje.Log().size(), 2u) << mesaje.Texts().join(u'|').toStdString();
        EXPECT_TRUE(mesaje.Log()[0].text.startsWith(kIntrebare + Numit(utilizatori->rol[Administrator])))
            << mesaje.Log()[0].text.toStdString();
        if (raspuns == mrNo) {
            EXPECT_TRUE(mesaje.Log()[1].text.startsWith(
                eroare + QStringLiteral("Aceasta lucrare (functii_calcul) este facuta chiar acum pe alt calculator "
                                        "de ") + Numit(utilizatori->rol[Administrator])))
                << mesaje.Log()[1].text.toStdString();
            EXPECT_TRUE(mesaje.Log()[1].text.endsWith(QStringLiteral(")! Incercati din nou dupa ce se termina.")));
            EXPECT_EQ(tine->Valoare("select 1"), QStringLiteral("1"));
        } else {
            EXPECT_EQ(mesaje.Log()[1].text, eroare + kInchise);
            EXPECT_EQ(tine->Valoare("select 1"), QString());
        }
    }
    Firma(kFirma);
    EXPECT_TRUE(AlegeFirma());
    EXPECT_EQ(pg->scalar("select salarii0001.versiune_calcul() = public.versiune_functii_calcul()"),
              QStringLiteral("t"));
}

// Among the holders of the company, one the administrator may not end (the
// server's superuser): ending the others would not free it, so he is not
// asked; the refusal names them all.
TEST_F(OcupareFirma, AHolderTheAdministratorMayNotEndIsNamedWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
    testsupport::PgConn superuser(DatabaseName());
    superuser.exec("begin; lock table salarii0001.personal in row exclusive mode");
    auto clerk = SesiuneCa(Salarizare);
    ASSERT_EQ(clerk->Stare("begin; update salarii0001.salarizare set stimulente = 0 where false"), QString());
    MessageScript mesaje;
    const QString eroare = IncepeSiAnuleaza(false);
    EXPECT_EQ(mesaje.Log().size(), 0u) << mesaje.Texts().join(u'|').toStdString();
    // The server's administrator, whose session the database does not read
    // (nor since when it holds the company: named after the others).
    // Each with what of the company he holds.
    EXPECT_TRUE(eroare.endsWith(u'\n' + superuser.scalar("select session_user") +
                                QStringLiteral(" (administratorul serverului de baze de date), care tine tabela personal")))
        << eroare.toStdString();
    EXPECT_TRUE(eroare.contains(u'\n' + Numit(utilizatori->rol[Salarizare]))) << eroare.toStdString();
    EXPECT_EQ(clerk->Valoare("select 1"), QStringLiteral("1"));
    superuser.exec("rollback");
}

// A payroll clerk who holds a work's lock (the month's attendance sheet,
// left open) is among the holders of the company, whom the administrator
// ends through the server's function.
TEST_F(OcupareFirma, AClerkHoldingAWorksLockIsEndedByTheAdministrator)
{
    auto tine = SesiuneCa(Salarizare);
    ASSERT_EQ(tine->Stare(QStringLiteral("begin; select public.blocheaza_lucrare('salarii0001', 'prezenta', 201201)")),
              QString());
    auto admin = SesiuneCa(Administrator);
    EXPECT_EQ(admin->Valoare(QStringLiteral("select descriere from public.ocupanti_firma('salarii0001', true)")), "");
    EXPECT_TRUE(admin->Valoare(QStringLiteral("select descriere from public.ocupanti_blocare('salarii0001')"))
                    .startsWith(Numit(utilizatori->rol[Salarizare])));
    EXPECT_EQ(admin->Valoare(QStringLiteral("select public.inchide_sesiuni_firma('salarii0001', array[%1])")
                                 .arg(tine->Pid())),
              QStringLiteral("1"));
    EXPECT_EQ(tine->Valoare("select 1"), QString());
}

// A deduction line written while its deduction is deleted, each in a
// transaction of its own, by a clerk or an administrator on either side:
// the server's foreign key holds for every login. Whichever comes first,
// the second waits for it and is refused, and no line is left naming a
// deduction that is gone; 60 races each way for each pair of writer and
// deleter. The program tells both refusals in the editors' words.
TEST_F(OcupareFirma, ADeductionLineAndItsDeductionsDeletionNeverLeaveALineWithoutIt)
{
    const QString linie = QStringLiteral("insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, "
                                         "suma) values (1, %1, %2, %3, 5)");
    const QString orfane = QStringLiteral("select count(*) from salarii0001.persoaneretineri l where not exists "
                                          "(select 1 from salarii0001.retineri r where r.id = l.idretinere)");
    const QString stergereRefuzata = QStringLiteral("update or delete on table \"retineri\" violates foreign key "
                                                    "constraint \"persoaneretineri_idretinere_fkey\" on table "
                                                    "\"persoaneretineri\"");
    const QString linieRefuzata = QStringLiteral("insert or update on table \"persoaneretineri\" violates foreign key "
                                                 "constraint \"persoaneretineri_idretinere_fkey\"");
    struct Pereche {
        Fel scrie, sterge;
    } perechi[] = {{Salarizare, Personal}, {Administrator, Personal}, {Salarizare, Administrator},
                   {Administrator, Administrator}};
    int id = 0;
    for (const Pereche& p : perechi) {
        SCOPED_TRACE(std::string(kNumeFel[p.scrie]) + " writes, " + kNumeFel[p.sterge] + " deletes");
        auto scrie = SesiuneCa(p.scrie);
        auto sterge = SesiuneCa(p.sterge);
        const auto retinere = [&](int r) {
            pg->exec(QStringLiteral("insert into salarii0001.retineri(id, denumire) values (%1, 'R%1')").arg(r));
        };
        const auto stergere = [](int r) {
            return QStringLiteral("delete from salarii0001.retineri where id = %1").arg(r);
        };
        for (int i = 0; i < 60; ++i) {
            // The line first: the deletion waits for it and is refused.
            retinere(++id);
            ASSERT_EQ(scrie->Mesaj(QStringLiteral("begin; ") + linie.arg(id).arg(lunaFirmei, anulFirmei)), QString());
            ASSERT_TRUE(sterge->Trimite(stergere(id)));
            EXPECT_TRUE(testsupport::WaitForLockWaiter(*pg, scrie->Pid(), [] { return false; }));
            ASSERT_EQ(scrie->Mesaj("commit"), QString());
            EXPECT_EQ(sterge->MesajTrimis(), stergereRefuzata);
            // The deletion first: the line waits for it and is refused.
            retinere(++id);
            ASSERT_EQ(sterge->Mesaj(QStringLiteral("begin; ") + stergere(id)), QString());
            ASSERT_TRUE(scrie->Trimite(linie.arg(id).arg(lunaFirmei, anulFirmei)));
            EXPECT_TRUE(testsupport::WaitForLockWaiter(*pg, sterge->Pid(), [] { return false; }));
            ASSERT_EQ(sterge->Mesaj("commit"), QString());
            EXPECT_EQ(scrie->MesajTrimis(), linieRefuzata);
        }
    }
    EXPECT_EQ(pg->scalar(orfane), QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) || ' ' || (select count(*) from salarii0001.retineri) "
                         "from salarii0001.persoaneretineri"),
              QStringLiteral("240 240"));

    // Through the program: a line written with a deduction that is gone,
    // and the deletion of a deduction a line names.
    ASSERT_NO_FATAL_FAILURE(
        AlegeFirmaCa(utilizatori->rol[Administrator], utilizatori->parola[Administrator]));
    const auto refuz = [](const QString& sql) {
        try {
            dm->db->Execute(sql);
        } catch (const EZSQLException& e) {
            return e.SQLState + u' ' + e.Message;
        }
        return QString();
    };
    EXPECT_EQ(refuz(linie.arg(id + 1).arg(lunaFirmei, anulFirmei)),
              QStringLiteral("23503 Retinerea nu mai exista: a fost stearsa pe alt calculator!"));
    EXPECT_EQ(refuz(QStringLiteral("delete from salarii0001.retineri where id = 1")),
              QStringLiteral("23503 Retinerea este folosita la salariati si nu poate fi stearsa !!!"));
    EXPECT_EQ(pg->scalar(orfane), QStringLiteral("0"));
}

// A company whose lines already name a deduction that is gone (stored
// before the foreign key, or put back by a restore): the public schema's
// script keeps them, names the company and how many, and the key holds for
// every line written afterwards; once none is left, the next run checks the
// key whole.
TEST_F(OcupareFirma, StoredLinesOfAGoneDeductionStayAndTheKeyHoldsForTheLinesWrittenAfterThem)
{
    const QString script = testsupport::DbScript(QStringLiteral("public.sql"));
    const QString verificata = QStringLiteral("select convalidated from pg_constraint where conname = "
                                              "'persoaneretineri_idretinere_fkey' and conrelid = "
                                              "'salarii0001.persoaneretineri'::regclass");
    const auto avertismente = [&] {
        QStringList firme;
        for (const QString& a : baze_server::RuleazaScriptul(DatabaseName(), script))
            if (a.startsWith(QStringLiteral("Firma cu schema ")))
                firme << a;
        return firme;
    };
    ASSERT_EQ(pg->scalar(verificata), QStringLiteral("t"));
    pg->exec(QStringLiteral("alter table salarii0001.persoaneretineri drop constraint persoaneretineri_idretinere_fkey;"
                            "insert into salarii0001.retineri(id, denumire) values (900, 'R900'), (901, 'R901');"
                            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) "
                            "values (1, 900, %1, %2, 5), (1, 901, %1, %2, 6);"
                            "delete from salarii0001.retineri where id in (900, 901)")
                 .arg(lunaFirmei, anulFirmei));
    EXPECT_EQ(avertismente(),
              QStringList{QStringLiteral("Firma cu schema salarii0001 are 2 linii de retineri ale unor retineri care nu "
                                         "mai exista (calculul nu le foloseste): raman asa cum sunt; fiecare linie "
                                         "scrisa de acum inainte are retinerea ei.")});
    EXPECT_EQ(pg->scalar("select string_agg(idretinere::text, ' ' order by idretinere) "
                         "from salarii0001.persoaneretineri"),
              QStringLiteral("900 901"));
    EXPECT_EQ(pg->scalar(verificata), QStringLiteral("f"));
    for (Fel f : {Salarizare, Administrator}) {
        auto ses = SesiuneCa(f);
        EXPECT_EQ(ses->Mesaj(QStringLiteral("insert into salarii0001.persoaneretineri(idpers, idretinere, luna, "
                                            "anul, suma) values (1, 902, %1, %2, 5)")
                                 .arg(lunaFirmei, anulFirmei)),
                  QStringLiteral("insert or update on table \"persoaneretineri\" violates foreign key constraint "
                                 "\"persoaneretineri_idretinere_fkey\""))
            << kNumeFel[f];
    }
    pg->exec("delete from salarii0001.persoaneretineri where idretinere in (900, 901)");
    EXPECT_EQ(avertismente(), QStringList());
    EXPECT_EQ(pg->scalar(verificata), QStringLiteral("t"));
}

// The public schema's script, which ./run.sh runs at every start, takes a
// table only to change it: behind a guest's open read of the public tables
// and an administrator's open write of the companies' table, a run that
// changes nothing ends at once. A run that must add a column to an older
// companies' table waits its bounded time behind the guest and is refused
// naming him; meanwhile the choice of the company, which queues behind the
// script, is refused naming both the script's session and the guest.
TEST_F(OcupareFirma, ThePublicScriptTakesATableOnlyToChangeItAndNamesWhoKeepsItWaiting)
{
    const QString script = testsupport::DbScript(QStringLiteral("public.sql"));
    // The copy of the test database made its own first: its own roles, its
    // tables its own owner's (a change of every table).
    testsupport::PgConn(DatabaseName()).exec(QStringLiteral("set client_min_messages = error;") + script);
    auto vizitator = SesiuneCa(Vizitator);
    auto administrator = SesiuneCa(Administrator);
    const QString citire = QStringLiteral("begin; select count(*) from public.scheme_salarii, public.utilizatori, "
                                          "public.stare_firme, public.sarbatori, salarii0001.personal");
    ASSERT_EQ(vizitator->Mesaj(citire), QString());
    ASSERT_EQ(administrator->Mesaj("begin; update public.scheme_salarii set numefirma = numefirma; "
                                   "update salarii0001.personal set nume = nume"),
              QString());
    {
        testsupport::PgConn superuser(DatabaseName());
        superuser.exec(QStringLiteral("set lock_timeout = '2s'; set client_min_messages = error"));
        EXPECT_NO_THROW(superuser.exec(script));
    }
    ASSERT_EQ(administrator->Mesaj("rollback"), QString());
    ASSERT_EQ(vizitator->Mesaj("rollback"), QString());

    // A companies' table of an older version, read by the guest.
    pg->exec("alter table public.scheme_salarii drop column email");
    dm->db->LockWaitMs = 300;
    ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori->rol[Salarizare], utilizatori->parola[Salarizare]));
    Firma(kFirma);
    ASSERT_EQ(vizitator->Mesaj(citire), QString());
    testsupport::PgConn superuser(DatabaseName());
    superuser.exec(QStringLiteral("set lock_timeout = '8s'; set client_min_messages = error"));
    ASSERT_EQ(PQsendQuery(superuser.get(), script.toUtf8().constData()), 1);
    ASSERT_TRUE(testsupport::WaitForLockWaiter(vizitator->Pid(), [] { return false; }));
    QString eroare;
    try {
        AlegeFirma();
    } catch (const Exception& e) {
        eroare = e.Message;
    }
    EXPECT_TRUE(eroare.startsWith(kOcupata)) << eroare.toStdString();
    EXPECT_TRUE(eroare.contains(QStringLiteral("\n") + Numit(utilizatori->rol[Vizitator]))) << eroare.toStdString();
    // The script's session, the server's administrator's: named by his login
    // alone (the database reads its own users' sessions and no other's).
    EXPECT_TRUE(eroare.contains(QStringLiteral("\n") + qEnvironmentVariable("PGUSER") +
                                QStringLiteral(" (administratorul serverului de baze de date)")))
        << eroare.toStdString();
    QString refuz;
    while (PGresult* r = PQgetResult(superuser.get())) {
        if (const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
            refuz = QString::fromUtf8(m);
        PQclear(r);
    }
    EXPECT_TRUE(refuz.startsWith(QStringLiteral("Tabela public.scheme_salarii nu a putut fi modificata: o tine "
                                                "deschisa ") + Numit(utilizatori->rol[Vizitator])))
        << refuz.toStdString();
    EXPECT_TRUE(refuz.endsWith(QStringLiteral(" (s-a asteptat 8s). Incercati din nou dupa ce se termina.")))
        << refuz.toStdString();
    std::printf("The script's refusal: %s\nThe choice's refusal: %s\n", qPrintable(refuz), qPrintable(eroare));

    ASSERT_EQ(vizitator->Mesaj("rollback"), QString());
    superuser.exec(QStringLiteral("rollback; set client_min_messages = error"));
    superuser.exec(script);
    EXPECT_EQ(pg->scalar("select count(*) from pg_attribute where attrelid = 'public.scheme_salarii'::regclass "
                         "and attname = 'email' and not attisdropped"),
              QStringLiteral("1"));
}

// Every lock a login of each kind can take, held through a client of its
// own in a transaction left open: every table it may lock, in each mode in
// turn (all of them at once), and each of the server's functions it may
// call. Against each, the program's main paths as the administrator works
// them: a save of a person and of a month row, a calculation, a report,
// the company's upgrade and its choice. None waits past the program's wait
// for a lock; each that gives up names who holds the company (the
// administrator's question, answered no, names him too). A test for each
// kind of login: all five take minutes.
class OcupareFirmaFel : public OcupareFirma, public ::testing::WithParamInterface<int> {};

TEST_P(OcupareFirmaFel, EveryWaitOfTheProgramEndsAndNamesWhoHoldsTheCompany)
{
    const int f = GetParam();
    pg->exec("set lock_timeout = '5s'");
    pg->exec(QStringLiteral("insert into salarii0001.parametri(luna, anul, salminim, salmediu, procentcasangajat, "
                            "procentcassangajat, procentsomajangajat, procentimpozit) "
                            "values (%1, %2, 700, 2117, 10.5, 5.5, 0.5, 16)")
                 .arg(lunaFirmei, anulFirmei));
    dm->db->LockWaitMs = 200;
    ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
    const QString cheie = QString::number(dm->AnulCurent * 100 + dm->LunaCurenta);
    const QString idFirma = pg->scalar("select id from scheme_salarii where nume = 'salarii0001'");
    const auto invecheste = [&] {
        pg->exec("create or replace function salarii0001.versiune_calcul() returns text language sql immutable "
                 "return 'veche'");
    };
    const auto alege = [&] {
        Firma(kFirma);
        AlegeFirma();
    };
    int numar = 0;
    struct Drum {
        const char* ce;
        std::function<void()> fa;
        std::function<void()> inainte = {};
    };
    const std::vector<Drum> drumuri = {
        {"salvarea unui salariat",
         [&] {
             TZTable* p = dm->tPersonal;
             if (!p->Locate(QStringLiteral("id"), {1}))
                 return;  // gone with the holder's deletion, which the program cannot see yet
             p->Edit();
             p->FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("ION %1").arg(++numar));
             p->Post();
         }},
        {"salvarea lunii",
         [&] {
             TZQuery* q = dm->qSalarizare;
             q->Close();
             q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(1);
             q->Open();
             if (!q->Locate(QStringLiteral("idpers"), {1}))
                 return;
             q->Edit();
             q->FieldByName(QStringLiteral("orelucrate")).SetAsInteger(100 + ++numar % 50);
             q->Post();
         }},
        {"calculul",
         [&] {
             dm->db->ExecuteParams(QStringLiteral("select count(*) from salarii0001.calcul_stat(0, $1, $2, 0, 0, 1)"),
                                   {lunaFirmei.toUtf8(), anulFirmei.toUtf8()});
         }},
        {"raportul",
         [&] {
             dm->db->Execute(QStringLiteral("select count(*) from salarii0001.personal p join salarii0001.salarizare s "
                                            "on s.idpers = p.id join public.scheme_salarii f "
                                            "on f.nume = 'salarii0001'"));
         }},
        {"actualizarea", alege, invecheste},
        {"alegerea", alege},
    };
    // Runs every path against what `tine` makes a session hold (null: it
    // could hold nothing), each with a holder of its own; `rol` holds it.
    int incercate = 0;
    const auto incearca = [&](const std::function<std::unique_ptr<Sesiune>()>& tine, const QString& rol,
                              const QString& ce) {
        for (const Drum& d : drumuri) {
            SCOPED_TRACE(ce.toStdString() + " / " + d.ce);
            if (!FirmaLegata()) {
                const MessageScript liniste;
                alege();
            }
            if (d.inainte)
                d.inainte();
            const std::unique_ptr<Sesiune> tinut = tine();
            if (!tinut)
                return;
            ++incercate;
            MessageScript mesaje;
            for (int i = 0; i < 20; ++i)
                mesaje.Answer(mrNo);
            QString eroare;
            bool depasit = false;
            {
                const Paznic paznic(PQbackendPID(dm->db->Handle()), 15000);
                try {
                    d.fa();
                } catch (const Exception& e) {
                    eroare = e.Message;
                }
                depasit = paznic.Depasit();
            }
            EXPECT_FALSE(depasit) << "waited past the deadline: " << eroare.toStdString();
            // A refused save leaves its row as it was read.
            for (TDataSet* ds : std::initializer_list<TDataSet*>{dm->tPersonal, dm->qSalarizare})
                if (ds->Active() && ds->State() != dsBrowse)
                    ds->Cancel();
            QStringList spuse = mesaje.Texts();
            if (!eroare.isEmpty())
                spuse << eroare;
            for (const QString& m : spuse) {
                // The refusal of a wait, or the upgrade's own message.
                const bool asteptare = m.contains(QStringLiteral(" chiar acum "));
                EXPECT_TRUE(asteptare || m.startsWith(QStringLiteral("Datele firmei"))) << m.toStdString();
                if (asteptare) {
                    EXPECT_TRUE(m.contains(Numit(rol))) << m.toStdString();
                }
            }
        }
    };
    const char* moduri[] = {"access share", "row share", "row exclusive", "share update exclusive", "share",
                            "share row exclusive", "exclusive", "access exclusive"};
    QStringList tabele;
    for (const QStringList& r : pg->rows("select c.oid::regclass::text from pg_class c where c.relkind = 'r' and "
                                         "c.relnamespace in ('public'::regnamespace, 'salarii0001'::regnamespace) "
                                         "order by 1"))
        tabele << r.value(0);
    ASSERT_GT(tabele.size(), 50);
    const QStringList apeluri = {
        QStringLiteral("select public.blocheaza_lucrare('salarii0001', 'prezenta', %1)").arg(cheie),
        QStringLiteral("select public.blocheaza_lucrare('salarii0001', 'personal')"),
        QStringLiteral("select public.transfer_salariat_sume('salarii0001', 1, %1, %2, 2)").arg(lunaFirmei, anulFirmei),
        QStringLiteral("select public.sterge_salariat('salarii0001', 1)"),
        QStringLiteral("select public.luna_firma(%1, %2, %3)").arg(idFirma, lunaFirmei, anulFirmei),
        QStringLiteral("select public.schimba_firma('salarii0001', 100, false)"),
        QStringLiteral("select public.schimba_firma('salarii0001', 100, true)"),
        QStringLiteral("select public.goleste_firma('salarii0001')"),
        QStringLiteral("select public.goleste_tabele_firma('salarii0001', '{prezenta}')"),
        QStringLiteral("select public.valori_firma('salarii0001', 'vechime', '{1}', '{1}', '{1}')"),
        QStringLiteral("select public.spor_vechime_firma('salarii0001', %1, %2, 1)").arg(lunaFirmei, anulFirmei),
        QStringLiteral("select public.aliniaza_secvente_firma('salarii0001')"),
        QStringLiteral("select public.actualizeaza_functii_calcul('salarii0001')"),
        QStringLiteral("select public.utilizator_aplicatie('modifica', '%1', null, false, false, false, true)")
            .arg(utilizatori->rol[Nimic]),
        QStringLiteral("select public.firma_noua(2, 2012)"),
        QStringLiteral("select public.stare_noua_firma('salarii0001')"),
        QStringLiteral("select public.ocupanti_blocare('salarii0001')"),
    };
    {
        const QString rol = utilizatori->rol[f];
        for (const char* mod : moduri) {
            int luate = 0;
            const auto tine = [&]() -> std::unique_ptr<Sesiune> {
                auto s = SesiuneCa(Fel(f));
                s->Stare("begin");
                luate = 0;
                for (const QString& t : tabele) {
                    s->Stare("savepoint s");
                    const QString lock = QStringLiteral("lock table %1 in %2 mode nowait").arg(t, QLatin1String(mod));
                    if (s->Stare(lock).isEmpty())
                        ++luate;
                    else
                        s->Stare("rollback to savepoint s");
                }
                return luate > 0 ? std::move(s) : nullptr;
            };
            incearca(tine, rol, QStringLiteral("%1: lock in %2 mode").arg(QLatin1String(kNumeFel[f]),
                                                                          QLatin1String(mod)));
        }
        for (const QString& apel : apeluri) {
            const auto tine = [&]() -> std::unique_ptr<Sesiune> {
                if (apel.contains(QStringLiteral("actualizeaza_functii_calcul")))
                    invecheste();
                auto s = SesiuneCa(Fel(f));
                return s->Stare(QStringLiteral("begin; ") + apel).isEmpty() ? std::move(s) : nullptr;
            };
            incearca(tine, rol, QString::fromLatin1(kNumeFel[f]) + QStringLiteral(": ") + apel);
        }
    }
    // Each kind held something: the guest and a login with nothing ticked
    // their reading, the clerks and the administrator their writes; about
    // half of what each holds today at the least, as the five together
    // were held to 150 of their 300.
    const int deajuns[kFeluri] = {70, 35, 30, 5, 5};
    EXPECT_GT(incercate, deajuns[f]);
}

INSTANTIATE_TEST_SUITE_P(Feluri, OcupareFirmaFel, ::testing::Range(0, int(kFeluri)),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kNumeFel[i.param]); });

// A tie that is no lock: a clerk's temporary view over a column an upgrade
// step changes (through any client, for as long as his session lives), or a
// function of his own over the company's. The step is refused by the
// server; the administrator is told who ties the company and by what, and
// asked whether to end him: answered no, the step waits for the next
// choice and the message names him; answered yes, his session (and his
// temporary objects with it) is ended and the step made. A prepared
// transaction that reads the table keeps the step waiting: it is named,
// with who may end it, and nobody is asked to end what the program cannot.
TEST_F(OcupareFirma, ATieThatIsNoLockNamesItsLoginAndTheAdministratorEndsIt)
{
    const QString ultimul = pg->scalar("select salarii0001.versiune_tabele()");
    // The company before the step that changes the codes of a11 and cap1 to
    // text (it and the steps after it to run).
    ASSERT_NE(PasulCodurilorText(), 0);
    const QString pas = QString::number(PasulCodurilorText());
    const auto vechi = [&] {
        pg->exec(QStringLiteral("create or replace function salarii0001.versiune_tabele() returns integer "
                                "language sql immutable return %1").arg(pas.toInt() - 1));
    };
    ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
    const QString numit = utilizatori->rol[Salarizare] + QStringLiteral(" (calculatorul 127.0.0.1, din ");
    const QString eroarePas = QStringLiteral("A intervenit o eroare la actualizarea tabelelor firmei (pasul %1):\n").arg(pas);
    struct Caz {
        const char* ce;
        const char* sql;
        const char* prin;
    } cazuri[] = {
        {"o vedere", "create temp view g as select cnp from salarii0001.a11", "vederea pg_temp_"},
        {"o vedere peste alta", "create temp view g as select cnp from salarii0001.cap1; "
                                "create temp view h as select * from g", "vederea pg_temp_"},
    };
    for (const Caz& c : cazuri) {
        for (const int raspuns : {mrNo, mrYes}) {
            SCOPED_TRACE(std::string(c.ce) + (raspuns == mrYes ? " / da" : " / nu"));
            vechi();
            auto tine = SesiuneCa(Salarizare);
            ASSERT_TRUE(tine->Conectata()) << tine->Eroare().toStdString();
            ASSERT_EQ(tine->Mesaj(QString::fromLatin1(c.sql)), QString());
            MessageScript mesaje;
            mesaje.Answer(raspuns);
            const bool reusit = ActualizeazaTabeleFirma(kFirma);
            ASSERT_GE(mesaje.Log().size(), 1u);
            const QString intrebare = mesaje.Log().front().text;
            EXPECT_TRUE(intrebare.startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") + numit))
                << intrebare.toStdString();
            EXPECT_TRUE(intrebare.contains(QString::fromLatin1(c.prin))) << intrebare.toStdString();
            if (raspuns == mrYes) {
                EXPECT_TRUE(reusit);
                EXPECT_EQ(mesaje.Log().size(), 1u) << mesaje.Texts().join(u'|').toStdString();
                EXPECT_EQ(pg->scalar("select salarii0001.versiune_tabele()"), ultimul);
                EXPECT_EQ(tine->Valoare("select 1"), QString()) << "his session goes on";
            } else {
                EXPECT_FALSE(reusit);
                ASSERT_EQ(mesaje.Log().size(), 2u);
                const QString eroare = mesaje.Log()[1].text;
                EXPECT_TRUE(eroare.startsWith(eroarePas + QStringLiteral(
                    "Tabelele firmei nu pot fi schimbate cat timp alt calculator le tine legate de el (nu se inchid "
                    "singure):\n") + numit))
                    << eroare.toStdString();
                EXPECT_EQ(pg->scalar("select salarii0001.versiune_tabele()"), QString::number(pas.toInt() - 1));
                EXPECT_EQ(tine->Valoare("select 1"), QStringLiteral("1"));
            }
        }
    }
    // A prepared transaction reading the table.
    vechi();
    {
        auto tine = SesiuneCa(Salarizare);
        ASSERT_EQ(tine->Mesaj("begin; select count(*) from salarii0001.a11; prepare transaction 'tie_a11'"), QString());
    }
    struct Anuleaza {
        testsupport::PgConn& pg;
        ~Anuleaza() { pg.exec("rollback prepared 'tie_a11'"); }
    } anuleaza{*pg};
    dm->db->Disconnect();
    dm->db->LockWaitMs = 300;
    dm->db->Connect();
    dm->db->SetSessionParameter(QStringLiteral("search_path"), kFirma + QStringLiteral(", public"));
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    EXPECT_FALSE(ActualizeazaTabeleFirma(kFirma));
    ASSERT_EQ(mesaje.Log().size(), 1u) << mesaje.Texts().join(u'|').toStdString();
    EXPECT_TRUE(mesaje.Log().front().text.contains(
        QStringLiteral("O folosesc:\ntranzactia pregatita \"tie_a11\" a utilizatorului %1 (din ")
            .arg(utilizatori->rol[Salarizare])))
        << mesaje.Log().front().text.toStdString();
    EXPECT_TRUE(mesaje.Log().front().text.contains(QStringLiteral("o anuleaza %1 sau administratorul serverului "
                                                                  "(ROLLBACK PREPARED)")
                                                       .arg(utilizatori->rol[Salarizare])))
        << mesaje.Log().front().text.toStdString();
    EXPECT_EQ(pg->scalar("select salarii0001.versiune_tabele()"), QString::number(pas.toInt() - 1));
}

// Who holds a company is read from the program's objects there only: a
// session whose temporary view reads only a function the server's
// administrator made in the company's schema holds nothing of the program's
// and is not named; one whose view reads a function of the program is.
TEST_F(OcupareFirma, OnlyATieToTheProgramsOwnObjectsNamesASessionAsHoldingTheCompany)
{
    pg->exec("create function salarii0001.adm_sapte() returns integer language sql immutable return 7");
    auto admin = SesiuneCa(Administrator);
    ASSERT_TRUE(admin->Conectata()) << admin->Eroare().toStdString();
    struct Caz {
        const char* ce;
        const char* sql;
        bool numit;
    } cazuri[] = {
        {"his function only", "create temp view v as select salarii0001.adm_sapte() as x", false},
        {"a function of the program", "create temp view v as select salarii0001.versiune_tabele() as x", true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        auto tine = SesiuneCa(Salarizare);
        ASSERT_TRUE(tine->Conectata()) << tine->Eroare().toStdString();
        ASSERT_EQ(tine->Mesaj(QString::fromLatin1(c.sql)), QString());
        const QString numiti = admin->Valoare(
            "select coalesce(string_agg(x.pid::text, ','), 'nimeni') from public.legaturi_firma_sesiuni('salarii0001') x");
        EXPECT_EQ(numiti, c.numit ? QString::number(tine->Pid()) : QStringLiteral("nimeni"));
    }
}

}  // namespace
