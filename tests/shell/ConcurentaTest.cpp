// Two workstations on one company: the program's data modules and a second
// connection of its own. What one saved is never put back by the other's
// stale record; a broken connection never leaves the program in the wrong
// schema.
#include "ShellDb.h"

#include "db/PasiFirma.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZUpdateSQL.h"
#include "shell/Actualizari.h"
#include "shell/Legare.h"
#include "shell/uMonitor.h"

#include <QElapsedTimer>
#include <chrono>
#include <future>
#include <thread>

namespace {

const QString kIntrebareConflict = QStringLiteral("Inregistrarea a fost modificata de alt utilizator!\n"
                                                  "Doriti sa reincarcati inregistrarea? Modificarile nesalvate se "
                                                  "vor pierde.");

}  // namespace

class Concurenta : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("update scheme_salarii set luna = 10, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, salminim) values (10, 2012, 600)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        ASSERT_TRUE(dm->tParametrii->Locate("luna;anul", {10, 2012}));
        alta.Database = DatabaseName();
        alta.Connect();
    }

    // A table as the other workstation reads it, on the row of that id.
    void Deschide(TZTable& t, const QString& tabel, const QVariant& id)
    {
        t.Connection = &alta;
        t.SetTableName(tabel);
        t.UpdateAllColumns = true;
        t.Open();
        ASSERT_TRUE(t.Locate("id", {id}));
    }

    QString Versiune()
    {
        return pg->scalar("select versiune_major || '.' || versiune_minor || ' ' || versiune_text || ' ' || numefirma "
                          "from scheme_salarii where nume = 'salarii0001'");
    }

    TZConnection alta;
};

// The clerk's save of a row the other workstation changed meanwhile is
// refused with a question: keep editing (the typed value stays) or read
// the row again (it goes); typed again over the fresh row it is saved.
TEST_F(Concurenta, AStaleSaveAsksAndTheSaveAfterTheReloadGoesIn)
{
    struct Caz {
        const char* nume;
        TZTable* tabel;
        const char* numeTabel;
        const char* camp;
        const char* alDeAlta;
        const char* tastat;
        const char* citire;
    } cazuri[] = {
        {"parametri", dm->tParametrii, "salarii0001.parametri", "salminim", "700", "800",
         "select salminim::text from salarii0001.parametri where luna = 10 and anul = 2012"},
        {"firma", dm->tMonitor, "scheme_salarii", "numefirma", "FIRMA SCHIMBATA SRL", "FIRMA MEA SRL",
         "select numefirma from scheme_salarii where nume = 'salarii0001'"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        TZTable* t = c.tabel;
        const QString camp = QString::fromLatin1(c.camp);
        TZTable aDoua;
        Deschide(aDoua, QString::fromLatin1(c.numeTabel), t->FieldByName("id").AsInteger());
        aDoua.Edit();
        aDoua.FieldByName(camp).SetAsString(QString::fromLatin1(c.alDeAlta));
        aDoua.Post();

        MessageScript mesaje;
        t->Edit();
        t->FieldByName(camp).SetAsString(QString::fromLatin1(c.tastat));
        mesaje.Answer(mrNo);
        EXPECT_THROW(t->Post(), EAbort);
        EXPECT_EQ(mesaje.Texts(), QStringList{kIntrebareConflict});
        EXPECT_EQ(t->State(), dsEdit);
        EXPECT_EQ(t->FieldByName(camp).AsString(), QString::fromLatin1(c.tastat));
        EXPECT_EQ(pg->scalar(QString::fromLatin1(c.citire)), QString::fromLatin1(c.alDeAlta));

        mesaje.Answer(mrYes);
        EXPECT_THROW(t->Post(), EAbort);
        EXPECT_EQ(t->State(), dsBrowse);
        EXPECT_EQ(t->FieldByName(camp).AsString(), QString::fromLatin1(c.alDeAlta));
        EXPECT_EQ(t->FieldByName("id").AsInteger(), aDoua.FieldByName("id").AsInteger());

        t->Edit();
        t->FieldByName(camp).SetAsString(QString::fromLatin1(c.tastat));
        t->Post();
        EXPECT_EQ(pg->scalar(QString::fromLatin1(c.citire)), QString::fromLatin1(c.tastat));
        EXPECT_EQ(mesaje.Texts().size(), 2);
    }
}

// An upgrade step runs once per company: a stale company row saved after
// it does not bring the old version back, and a step another workstation
// ran is not run again here.
TEST_F(Concurenta, AnUpgradeStepRunsOnceWhateverStaleCompanyRowIsSaved)
{
    testsupport::WriteFile(work->file("update.xml"),
                           "<u><sql><postgresql><inscheme><pas major=\"8\" minor=\"4\" text=\"8.4\">"
                           "insert into :schema.jurnal(pas) values ('8.4')</pas></inscheme></postgresql></sql></u>");
    auto jurnal = [this] { return pg->scalar("select coalesce(string_agg(pas, ','), '') from salarii0001.jurnal"); };
    const QStringList versiuni{"versiune_major", "versiune_minor", "versiune_text"};
    // The other workstation's record: one that writes the whole row, one
    // that leaves the version to the upgrade as this program does.
    for (bool caProgramul : {false, true}) {
        SCOPED_TRACE(caProgramul);
        pg->exec("drop table if exists salarii0001.jurnal; create table salarii0001.jurnal(pas text);"
                 "update scheme_salarii set versiune_major = 8, versiune_minor = 3, versiune_text = '8.3', "
                 "numefirma = 'FIRMA TEST SRL' where nume = 'salarii0001'");
        Firma("salarii0001");
        TZTable aDoua;
        if (caProgramul)
            aDoua.NotWrittenFields = versiuni;
        Deschide(aDoua, "scheme_salarii", dm->tMonitor->FieldByName("id").AsInteger());

        ActualizeazaSchema();
        EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
        aDoua.Edit();
        aDoua.FieldByName("numefirma").SetAsString("ALTA SRL");
        if (caProgramul) {
            aDoua.Post();
            EXPECT_EQ(Versiune(), QStringLiteral("8.4 8.4 ALTA SRL"));
        } else {
            EXPECT_THROW(aDoua.Post(), ERecordChanged);
            EXPECT_EQ(Versiune(), QStringLiteral("8.4 8.4 FIRMA TEST SRL"));
        }
        ActualizeazaSchema();
        EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
    }

    // The other workstation ran the step; this one's record still says 8.3.
    pg->exec("truncate salarii0001.jurnal; update scheme_salarii set versiune_major = 8, versiune_minor = 3, "
             "versiune_text = '8.3', numefirma = 'FIRMA TEST SRL' where nume = 'salarii0001'");
    Firma("salarii0001");
    pg->exec("insert into salarii0001.jurnal values ('8.4'); update scheme_salarii set versiune_major = 8, "
             "versiune_minor = 4, versiune_text = '8.4' where nume = 'salarii0001'");
    EXPECT_EQ(dm->tMonitor->FieldByName("versiune_minor").AsInteger(), 3);
    ActualizeazaSchema();
    EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
    EXPECT_EQ(dm->VersiuneText, QStringLiteral("8.4"));
    // Its save of the company's data leaves the version alone.
    dm->tMonitor->Edit();
    dm->tMonitor->FieldByName("numefirma").SetAsString("FIRMA MEA SRL");
    dm->tMonitor->Post();
    EXPECT_EQ(Versiune(), QStringLiteral("8.4 8.4 FIRMA MEA SRL"));
    ActualizeazaSchema();
    EXPECT_EQ(jurnal(), QStringLiteral("8.4"));
}

// The session ended under the program: the user is told, and the next
// statement finds the company's tables by their plain names, not a
// table of the same name in public.
TEST_F(Concurenta, ALostConnectionComesBackInTheCompanysSchema)
{
    pg->exec("create table public.personal(id int);"
             "insert into salarii0001.personal(id, nume) values (1, 'A'), (2, 'B')");
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText("select count(*) as n from personal");
    auto numara = [q] {
        q->Close();
        q->Open();
        return q->FieldByName("n").AsInteger();
    };
    EXPECT_EQ(numara(), 2);
    const QString pid = QString::number(PQbackendPID(dm->db->Handle()));
    ASSERT_EQ(pg->scalar("select pg_terminate_backend(" + pid + ", 10000)"), QStringLiteral("t"));
    try {
        numara();
        FAIL() << "the broken connection went unnoticed";
    } catch (const EConnectionLost& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt si a fost refacuta. "
                                            "Operatia nu a fost efectuata, reluati-o!"));
    }
    EXPECT_EQ(numara(), 2);
}

// The timesheet row on two workstations, both read before either saves: the
// first saves the hours worked, the second then its leave days. The second
// is asked, reads the row again and saves over the fresh one: both changes
// stay. The month row's key is read twice by the timesheet's query (as
// idsal and as the row's own id), which must not keep it unchecked.
TEST_F(Concurenta, TheTimesheetRowLosesNoChangeOfTheOtherWorkstation)
{
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'ATELIER', 1);"
             "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi) "
             "values (1, 'ALBU', 'ANA', '7', 1, 8);"
             "insert into salarii0001.salarizare(idpers, luna, anul, orelucrate, zileco) values (1, 10, 2012, 168, 0)");
    TZQuery* b = dm->qSalarizare;
    b->Close();
    b->ParamByName("idsectie").SetValue(1);
    b->Open();
    ASSERT_EQ(b->RecordCount(), 1);
    // The other workstation: the same query and statements on its own
    // connection.
    TZQuery a;
    a.Connection = &alta;
    a.SQL.SetText(b->SQL.Text());
    a.ParamByName("idsectie").SetValue(1);
    TZUpdateSQL ua;
    ua.ModifySQL.SetText(dm->uqSalarizare->ModifySQL.Text());
    ua.SetDataSet(&a);
    a.Open();
    ASSERT_EQ(a.RecordCount(), 1);

    a.Edit();
    a.FieldByName("orelucrate").SetAsInteger(100);
    a.Post();
    MessageScript mesaje;
    b->Edit();
    b->FieldByName("zileco").SetAsInteger(5);
    mesaje.Answer(mrYes);  // read it again
    EXPECT_THROW(b->Post(), EAbort);
    EXPECT_EQ(mesaje.Texts(), QStringList{kIntrebareConflict});
    EXPECT_EQ(pg->scalar("select orelucrate || ' ' || zileco from salarii0001.salarizare"), QStringLiteral("100 0"));
    EXPECT_EQ(b->FieldByName("orelucrate").AsInteger(), 100);
    b->Edit();
    b->FieldByName("zileco").SetAsInteger(5);
    b->Post();
    EXPECT_EQ(pg->scalar("select orelucrate || ' ' || zileco from salarii0001.salarizare"), QStringLiteral("100 5"));
}

namespace {

const QString kLegaturaPierduta = QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt. Operatia a fost "
                                                 "anulata in intregime, reluati-o!");

// The server gone while the program waits in the middle of a change: a
// lock held here keeps the program's session waiting, then the session is
// ended and the database takes no new one until the end of the scope.
class ServerPierdut {
public:
    ServerPierdut(const QString& baza, const QString& blocare, int pid) : baza_(baza)
    {
        fir_ = std::thread([this, blocare, pid] {
            try {
                testsupport::PgConn blocheaza(baza_);
                blocheaza.exec(QStringLiteral("begin; ") + blocare);
                gata_.set_value();
                testsupport::PgConn server(QStringLiteral("postgres"));
                QElapsedTimer timp;
                timp.start();
                const QString p = QString::number(pid);
                while (timp.elapsed() < 60000 &&
                       server.scalar("select wait_event_type from pg_stat_activity where pid = $1", {p}) != "Lock")
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                server.exec(QStringLiteral("alter database \"%1\" allow_connections false").arg(baza_));
                server.exec(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(p));
                blocheaza.exec(QStringLiteral("rollback"));
            } catch (const std::exception& e) {
                eroare_ = e.what();
            }
        });
        gata_.get_future().wait();
    }
    ~ServerPierdut()
    {
        if (fir_.joinable())
            fir_.join();
        testsupport::PgConn server(QStringLiteral("postgres"));
        server.exec(QStringLiteral("alter database \"%1\" allow_connections true").arg(baza_));
    }
    void Asteapta()
    {
        if (fir_.joinable())
            fir_.join();
        EXPECT_EQ(eroare_, std::string());
    }

private:
    QString baza_;
    std::thread fir_;
    std::promise<void> gata_;
    std::string eroare_;
};

}  // namespace

// A company being made when the connection breaks and no new one can be
// opened: the clerk is told so in the program's words, not with libpq's,
// and nothing of the company was made.
TEST_F(Concurenta, ALostConnectionWhileMakingACompanyIsSaidInRomanian)
{
    auto* monitor = new TfMonitor(nullptr);
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    {
        ServerPierdut pierdut(DatabaseName(), QStringLiteral("lock table public.scheme_salarii in exclusive mode"),
                              PQbackendPID(dm->db->Handle()));
        try {
            monitor->j1Click();
            ADD_FAILURE() << "the broken connection went unnoticed";
        } catch (const EConnectionLost& e) {
            EXPECT_EQ(e.Message, kLegaturaPierduta);
        }
        pierdut.Asteapta();
        // Asked for anything while the server is still away.
        try {
            dm->tMonitor->Refresh();
            ADD_FAILURE() << "a connection was opened";
        } catch (const EConnectionLost& e) {
            EXPECT_EQ(e.Message, QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt si nu a putut fi "
                                                "refacuta. Reluati operatia cand serverul este din nou disponibil!"));
        }
    }
    EXPECT_EQ(mesaje.Texts(), QStringList{"Doriti sa adaugati o firma noua?"});
    EXPECT_EQ(pg->scalar("select string_agg(nume, ',') from scheme_salarii"), QStringLiteral("salarii0001"));
    EXPECT_EQ(pg->scalar("select count(*) from pg_namespace where nspname = 'salarii0002'"), QStringLiteral("0"));
    // The server back, the program goes on.
    dm->tMonitor->Refresh();
    EXPECT_EQ(dm->tMonitor->RecordCount(), 1);
    delete monitor;
}

// The same during an upgrade step of the company: the choice ends with the
// program's words, the step is not recorded and runs at the next choice.
TEST_F(Concurenta, ALostConnectionDuringAnUpgradeStepIsSaidInRomanian)
{
    const int ultimul = PasiFirma().last().numar;
    pg->exec(QStringLiteral("set role %1; create or replace function salarii0001.versiune_tabele() returns "
                            "integer language sql immutable return %2; reset role")
                 .arg(QuoteIdent(testsupport::OwnerRoleOf(*pg)))
                 .arg(ultimul - 1));
    Firma("salarii0001");
    MessageScript mesaje;
    {
        ServerPierdut pierdut(DatabaseName(),
                              QStringLiteral("select public.asteapta_lucrarea('salarii0001', 'pasi_firma', 0)"),
                              PQbackendPID(dm->db->Handle()));
        try {
            ActualizeazaSchema();
            ADD_FAILURE() << "the broken connection went unnoticed";
        } catch (const EConnectionLost& e) {
            EXPECT_EQ(e.Message, kLegaturaPierduta);
        }
        pierdut.Asteapta();
    }
    EXPECT_EQ(mesaje.Texts(), QStringList());
    EXPECT_EQ(pg->scalar("select salarii0001.versiune_tabele()"), QString::number(ultimul - 1));
    ActualizeazaSchema();
    EXPECT_EQ(pg->scalar("select salarii0001.versiune_tabele()"), QString::number(ultimul));
}
