// A choice of a company that fails (a table another workstation holds, the
// connection lost on the way, an upgrade the clerk may not make), tried
// through the chooser as a personnel clerk presses its keys: the chooser
// still lists the companies as the server holds them, on the one tried, and
// the next Enter binds it once the cause is gone; in a change of company,
// Escape binds again the company worked in, as it was (its period, the
// session's search path and the state it declared, so that a save made
// after another workstation moved its month is refused).
#include "FirmaCuFeluri.h"

#include "shell/Legare.h"
#include "shell/StareFirma.h"
#include "shell/uMonitor.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Asteapta.h"
#include "tests/support/Taste.h"

#include <thread>

using namespace tabel_drepturi;

namespace {

const QString kOcupata = QStringLiteral("Firma este folosita chiar acum pe alt calculator! Asteptati sa se termine si "
                                        "incercati din nou.\nO folosesc:\n");
const QString kPierduta = QStringLiteral("Legatura cu serverul de baze de date s-a intrerupt si a fost refacuta. "
                                         "Operatia nu a fost efectuata, reluati-o!");

// The program's session, once it waits for a lock, ended from the server
// (as a network that fails under it would end it).
class LegaturaPierduta {
public:
    explicit LegaturaPierduta(int pid)
        : fir_([pid] {
              testsupport::PgConn admin(QStringLiteral("postgres"));
              testsupport::WaitUntil([&] {
                  return admin.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = %1 and "
                                                     "wait_event_type = 'Lock'")
                                          .arg(pid)) != QLatin1String("0");
              });
              admin.exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid));
          })
    {
    }
    ~LegaturaPierduta() { fir_.join(); }
    LegaturaPierduta(const LegaturaPierduta&) = delete;
    LegaturaPierduta& operator=(const LegaturaPierduta&) = delete;

private:
    std::thread fir_;
};

class DupaRefuz : public FirmaCuFeluri {
protected:
    void SetUp() override
    {
        FirmaCuFeluri::SetUp();
        if (HasFatalFailure())
            return;
        // The company worked in before, in March 2012, with a section.
        FirmaNoua(QStringLiteral("salarii0002"), 3, 2012);
        pg->exec("select public.drepturi_firma('salarii0002')");
        pg->exec("insert into salarii0002.parametri(luna, anul) values (3, 2012);"
                 "insert into salarii0002.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
        afisare_ = Application->ExceptionDisplay;
        InstallExceptionDisplay();
        monitor = new TfMonitor(nullptr);
        dm->db->LockWaitMs = 300;
        ASSERT_NO_FATAL_FAILURE(
            ConecteazaProgramulCa(*pg, utilizatori->rol[Personal], utilizatori->parola[Personal]));
    }
    void TearDown() override
    {
        delete monitor;
        fMonitor = nullptr;
        Application->ExceptionDisplay = afisare_;
        FirmaCuFeluri::TearDown();
    }

    // The companies the chooser's list shows, by schema, and its current one.
    static QString Lista()
    {
        TZTable* t = dm->tMonitor;
        if (!t->Active())
            return QStringLiteral("(inchisa)");
        const QVariant curent = t->IsEmpty() ? QVariant() : t->FieldByName("nume").Value();
        QStringList nume;
        for (t->First(); !t->Eof(); t->Next())
            nume << t->FieldByName("nume").AsString();
        if (curent.isValid())
            t->Locate("nume", {curent});
        return nume.join(u',') + QStringLiteral(" @") + curent.toString();
    }

    // What keeps salarii0001 from being chosen, and its end.
    struct Piedica {
        const char* ce;
        QString mesaj;  // what the clerk is told, at its start
        std::function<std::unique_ptr<LegaturaPierduta>()> pune;
        std::function<void()> ridica;
        // Refused before anything of the company is bound.
        bool inainteDeLegare = false;
    };
    std::vector<Piedica> Piedici()
    {
        auto tabela = std::make_shared<std::unique_ptr<Sesiune>>();
        const auto tine = [this, tabela] {
            *tabela = SesiuneCa(Salarizare);
            EXPECT_EQ((*tabela)->Stare("begin; lock table salarii0001.salarizare in access exclusive mode"), QString());
        };
        const auto elibereaza = [tabela] { tabela->reset(); };
        return {
            {"o tabela tinuta de alt calculator", kOcupata + utilizatori->rol[Salarizare],
             [tine]() -> std::unique_ptr<LegaturaPierduta> {
                 tine();
                 return nullptr;
             },
             elibereaza},
            {"legatura pierduta in timpul alegerii", kPierduta,
             [tine]() {
                 tine();
                 // Long enough a wait for the session to be ended in it.
                 dm->db->ExecuteDirect("set lock_timeout = 20000");
                 return std::make_unique<LegaturaPierduta>(PQbackendPID(dm->db->Handle()));
             },
             elibereaza},
            {"actualizarea refuzata celui care nu administreaza",
             QStringLiteral("Datele firmei trebuie aduse la versiunea"),
             [this]() -> std::unique_ptr<LegaturaPierduta> {
                 pg->exec("create or replace function salarii0001.versiune_calcul() returns text language sql "
                          "immutable return 'veche'");
                 return nullptr;
             },
             // An administrator brings it up to date.
             [this] { pg->exec("select public.actualizeaza_functii_calcul('salarii0001')"); }, true},
        };
    }

    // Enter on salarii0001 in the chooser, refused: what the clerk is told
    // and what the chooser lists then.
    void EnterRefuzat(const Piedica& p, MessageScript& mesaje)
    {
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
        const int inainte = int(mesaje.Log().size());
        {
            const auto pierduta = p.pune();
            testsupport::ApasaTasta(*monitor, Qt::Key_Return);
        }
        EXPECT_EQ(monitor->ModalResult(), mrNone);
        ASSERT_GT(int(mesaje.Log().size()), inainte);
        const QString spus = mesaje.Log().back().text;
        EXPECT_TRUE(spus.startsWith(p.mesaj)) << spus.toStdString();
        EXPECT_EQ(Lista(), QStringLiteral("salarii0001,salarii0002 @salarii0001"));
    }

    TfMonitor* monitor = nullptr;

private:
    std::function<void(const QString&)> afisare_;
};

// At start-up, nothing bound yet: after the refusal the chooser lists both
// companies on the one tried, and the next Enter binds it once the cause
// is gone.
TEST_F(DupaRefuz, AtStartUpTheChooserStillListsTheCompaniesAndTheNextEnterBinds)
{
    for (const Piedica& p : Piedici()) {
        if (p.inainteDeLegare)
            continue;  // nothing bound, nothing read again: the start-up's list was never at stake
        SCOPED_TRACE(p.ce);
        ASSERT_FALSE(FirmaLegata());
        MessageScript mesaje;
        ModalAsteptat hook([&](TForm&) {
            ASSERT_NO_FATAL_FAILURE(EnterRefuzat(p, mesaje));
            EXPECT_FALSE(FirmaLegata());
            p.ridica();
            testsupport::ApasaTasta(*monitor, Qt::Key_Return);
            EXPECT_EQ(monitor->ModalResult(), mrOk) << mesaje.Texts().join(u'|').toStdString();
        });
        monitor->ShowModal();
        EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));
        EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sectii"), QStringLiteral("1"));
        // Unbound again for the next case, as the chooser finds it at start-up.
        DezleagaFirma();
        dm->TexteSalvate = false;
        dm->TableTexts.clear();
        dm->SqlTextQrys.clear();
        dm->SqlTextQryrs.clear();
        dm->UpdateSqlTexts.clear();
    }
}

// A change of company from salarii0002 (March 2012) refused for salarii0001:
// the chooser still lists both; Escape binds salarii0002 again as it was,
// where a save goes through and, once another workstation has moved its
// month, is refused; the cause gone, the next change binds salarii0001.
TEST_F(DupaRefuz, InAChangeOfCompanyEscapeBindsTheCompanyWorkedInAsItWas)
{
    for (const Piedica& p : Piedici()) {
        SCOPED_TRACE(p.ce);
        pg->exec("select public.luna_firma(2, 3, 2012)");
        Firma(QStringLiteral("salarii0002"));
        ASSERT_TRUE(AlegeFirma());
        MessageScript mesaje;
        {
            ModalAsteptat hook([&](TForm&) {
                ASSERT_NO_FATAL_FAILURE(EnterRefuzat(p, mesaje));
                testsupport::ApasaTasta(*monitor, Qt::Key_Escape);
            });
            EXPECT_FALSE(SchimbaFirma([this] { return monitor->ShowModal(); }));
        }
        EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0002."));
        EXPECT_EQ(QStringLiteral("%1/%2").arg(dm->LunaCurenta).arg(dm->AnulCurent), QStringLiteral("3/2012"));
        EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral("salarii0002.retineri"));
        EXPECT_EQ(dm->uPersonal->ParamByName("schema_firma").AsString(), QStringLiteral("salarii0002"));
        EXPECT_EQ(Lista(), QStringLiteral("salarii0001,salarii0002 @salarii0002"));
        EXPECT_EQ(QString::fromUtf8(PQgetvalue(dm->db->Execute("show search_path").get(), 0, 0)),
                  QStringLiteral("salarii0002, public"));
        // Each message of the refusal, and no other (no table bound again
        // to the company that was not chosen).
        EXPECT_EQ(mesaje.Log().size(), 1u) << mesaje.Texts().join(u'|').toStdString();

        // Work goes on in salarii0002.
        const auto redenumeste = [](const QString& nume) {
            TZTable* s = dm->tSectii;
            s->Open();
            ASSERT_TRUE(s->Locate("id", {1}));
            s->Edit();
            s->FieldByName("denumire").SetAsString(nume);
            try {
                s->Post();
            } catch (const Exception&) {
                s->Cancel();
                throw;
            }
        };
        EXPECT_NO_THROW(redenumeste(QStringLiteral("BIROU A")));
        EXPECT_EQ(pg->scalar("select denumire from salarii0002.sectii"), QStringLiteral("BIROU A"));
        // Another workstation opens April: the save made in March is refused.
        pg->exec("select public.luna_firma(2, 4, 2012)");
        try {
            redenumeste(QStringLiteral("BIROU B"));
            ADD_FAILURE() << "saved in the month the company left";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Luna de lucru a firmei a fost schimbata pe alt "
                                                            "calculator: firma este acum in luna Aprilie 2012.")))
                << e.Message.toStdString();
        }
        EXPECT_EQ(pg->scalar("select denumire from salarii0002.sectii"), QStringLiteral("BIROU A"));

        // The cause gone, salarii0001 is chosen from the same chooser.
        p.ridica();
        ModalAsteptat hook([&](TForm&) {
            ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
            testsupport::ApasaTasta(*monitor, Qt::Key_Return);
        });
        EXPECT_TRUE(SchimbaFirma([this] { return monitor->ShowModal(); })) << mesaje.Texts().join(u'|').toStdString();
        EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));
        pg->exec("update salarii0002.sectii set denumire = 'BIROU'");
    }
}

}  // namespace
