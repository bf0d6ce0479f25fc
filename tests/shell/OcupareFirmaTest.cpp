// Who holds a company and the locks of the works, tried by each kind of
// login through a session of its own (as psql would): a change of the whole
// company names who holds it and the administrator ends those of the
// program's users; the works' locks are taken only by who does the work,
// and a wait for one ends, naming who holds it.
#include "ShellDb.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include "platform/db/DbErrors.h"
#include "shell/Legare.h"
#include "shell/StareFirma.h"

using namespace tabel_drepturi;

namespace {

const QString kFirma = QStringLiteral("salarii0001");

class OcupareFirma : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        utilizatori = std::make_unique<UtilizatoriFeluri>(*pg);
        if (HasFatalFailure())
            return;
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'S1', 1)");
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (1, 'ION', 'A', '1', 1)");
        const QStringList luna = pg->rows("select luna, anul from scheme_salarii where nume = 'salarii0001'").value(0);
        ASSERT_EQ(luna.size(), 2);
        lunaFirmei = luna[0];
        anulFirmei = luna[1];
        pg->exec(QStringLiteral("insert into salarii0001.salarizare(idpers, luna, anul) values (1, %1, %2)")
                     .arg(lunaFirmei, anulFirmei));
    }
    void TearDown() override
    {
        ShellDb::TearDown();
        utilizatori.reset();
    }

    std::unique_ptr<Sesiune> SesiuneCa(Fel f)
    {
        return std::make_unique<Sesiune>(DatabaseName(), utilizatori->rol[f], utilizatori->parola[f]);
    }

    // The program as the administrator, on salarii0001.
    void ProgramulCaAdministrator()
    {
        ASSERT_NO_FATAL_FAILURE(
            AlegeFirmaCa(utilizatori->rol[Administrator], utilizatori->parola[Administrator]));
    }

    std::unique_ptr<UtilizatoriFeluri> utilizatori;
    QString lunaFirmei, anulFirmei;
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
                    "Firma este folosita chiar acum pe alt calculator (o salvare, o deschidere de luna, o restaurare "
                    "sau o preluare)! Asteptati sa se termine si incercati din nou.\nO folosesc:\n") + numit))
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
        const QString numit = superuser.scalar("select session_user") + QStringLiteral(" (calculatorul ");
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
// naming him; once he is done, the program takes the lock.
TEST_F(OcupareFirma, AWaitForAWorksLockEndsNamingWhoHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(ProgramulCaAdministrator());
    const QString cheie = QString::number(dm->AnulCurent * 100 + dm->LunaCurenta);
    auto tine = SesiuneCa(Salarizare);
    ASSERT_EQ(tine->Stare(QStringLiteral("begin; select public.blocheaza_lucrare('salarii0001', 'prezenta', %1)")
                              .arg(cheie)),
              QString());
    dm->db->ExecuteDirect(QStringLiteral("set kelbo.asteptare_lucrare_ms = 300"));
    QString eroare;
    {
        TransactionGuard tranzactie(*dm->db);
        try {
            BlocheazaLunaFirmei(QStringLiteral("prezenta"));
        } catch (const EZSQLException& e) {
            eroare = e.Message;
        }
    }
    const QString inceput = QStringLiteral("Aceasta lucrare (prezenta) este facuta chiar acum pe alt calculator de ") +
                            utilizatori->rol[Salarizare] + QStringLiteral(" (calculatorul 127.0.0.1, din ");
    EXPECT_TRUE(eroare.contains(inceput)) << eroare.toStdString();
    EXPECT_TRUE(eroare.contains(QStringLiteral(")! Incercati din nou dupa ce se termina."))) << eroare.toStdString();
    ASSERT_EQ(tine->Stare("commit"), QString());
    TransactionGuard tranzactie(*dm->db);
    EXPECT_NO_THROW(BlocheazaLunaFirmei(QStringLiteral("prezenta")));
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

}  // namespace
