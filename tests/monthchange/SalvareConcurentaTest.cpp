// A save of this workstation while another one restores the company or
// changes its month: the other holds the company's row from its start, the
// save waits for it and is then refused, writing nothing (what it was made
// on may be gone), and what was typed stays on screen.
#include "FirmaVariata.h"

#include "components/uBzip2.h"
#include "monthchange/BancaDate.h"
#include "monthchange/DeschidereLuna.h"
#include "shell/Legare.h"
#include "tests/shell/ShellDb.h"
#include "tests/support/Asteapta.h"
#include "tests/support/TestFiles.h"

#include <QStandardPaths>
#include <atomic>
#include <thread>

namespace {

// The month change's progress: its first step begins once it holds the row.
class ProgresCuOprire : public monthchange::Progres {
public:
    std::function<void()> primulPas;
    void Pas(const QString&, int) override
    {
        if (primulPas)
            std::exchange(primulPas, nullptr)();
    }
    void Avans() override {}
};

}  // namespace

class SalvareConcurenta : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        PuneFirmaVariata(*pg);
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
    }

    int IdFirma() { return pg->scalar("select id from scheme_salarii where nume = 'salarii0001'").toInt(); }

    // `lucrare` on a connection of its own on another thread, as the other
    // workstation; `tine` is called by it once it holds the company's row,
    // and waits there until this workstation's save waits for it. The save
    // is made meanwhile; its refusal, or empty when it went through.
    QString SalveazaInTimp(const std::function<void(TZConnection&, const std::function<void()>& tine)>& lucrare)
    {
        std::atomic<bool> tinut{false}, gata{false};
        std::thread alta([&] {
            TZConnection conexiune;
            conexiune.Database = DatabaseName();
            conexiune.Connect();
            lucrare(conexiune, [&] {
                tinut = true;
                EXPECT_TRUE(testsupport::WaitForLockWaiter(PQbackendPID(conexiune.Handle()), [] { return false; }))
                    << "the save never waited";
            });
            gata = true;
        });
        const bool aTinut = testsupport::WaitUntil([&] { return tinut || gata; });
        QString refuz;
        if (aTinut && tinut) {
            EXPECT_TRUE(dm->tSectii->Locate("id", {1}));
            dm->tSectii->Edit();
            dm->tSectii->FieldByName("denumire").SetAsString("BIROU NOU");
            try {
                dm->tSectii->Post();
            } catch (const Exception& e) {
                refuz = e.Message;
            }
        }
        alta.join();
        EXPECT_TRUE(tinut) << "the other workstation never held the row";
        return refuz;
    }
};

TEST_F(SalvareConcurenta, ASaveDuringARestoreWaitsAndWritesNothing)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    Tbzip2 bz(nullptr);
    bz.Numaratoare = false;
    ASSERT_EQ(monthchange::ScrieArhiva(*dm->db, QStringLiteral("salarii0001"), IdFirma(),
                                       {QStandardPaths::findExecutable("pg_dump"), {}, 0, {}, {}, DatabaseName()},
                                       arhiva, bz),
              QString());
    monthchange::RezultatRestaurare rez;
    const QString refuz = SalveazaInTimp([&](TZConnection& db, const std::function<void()>& tine) {
        bool primul = true;
        rez = monthchange::RestaureazaArhiva(db, QStringLiteral("salarii0001"), IdFirma(), arhiva, bz,
                                             [&](qint64, qint64) {
                                                 if (std::exchange(primul, false))
                                                     tine();
                                             });
    });
    EXPECT_TRUE(rez.reusit) << rez.mesaj.toStdString();
    EXPECT_EQ(refuz, QStringLiteral("Firma a fost schimbata pe alt calculator (o deschidere de luna sau o restaurare) "
                                    "in timp ce salvati: firma este acum in luna Octombrie 2012.\nModificarea nu a fost "
                                    "salvata. Alegeti din nou firma."));
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU"));
    EXPECT_EQ(dm->tSectii->State(), dsEdit);
    EXPECT_EQ(dm->tSectii->FieldByName("denumire").AsString(), QStringLiteral("BIROU NOU"));
    dm->tSectii->Cancel();
}

TEST_F(SalvareConcurenta, ASaveDuringAMonthChangeWaitsAndWritesNothing)
{
    monthchange::RezultatDeschidere rez;
    const QString refuz = SalveazaInTimp([&](TZConnection& db, const std::function<void()>& tine) {
        monthchange::CerereDeschidere c;
        c.schema = QStringLiteral("salarii0001");
        c.idFirma = IdFirma();
        c.lunaInchisa = 10;
        c.anulInchis = 2012;
        ProgresCuOprire progres;
        progres.primulPas = tine;
        try {
            rez = monthchange::DeschidereLuna(db, c, &progres).Ruleaza();
        } catch (const monthchange::EroareDeschidere& e) {
            ADD_FAILURE() << e.pas.toStdString() << ": " << e.motiv.toStdString();
        }
    });
    EXPECT_EQ(rez.lunaNoua, 11);
    EXPECT_EQ(refuz, QStringLiteral("Firma a fost schimbata pe alt calculator (o deschidere de luna sau o restaurare) "
                                    "in timp ce salvati: firma este acum in luna Noiembrie 2012.\nModificarea nu a "
                                    "fost salvata. Alegeti din nou firma."));
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU"));
    dm->tSectii->Cancel();
}
