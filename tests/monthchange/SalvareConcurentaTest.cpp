// Writes of this workstation while another one restores the company or
// changes its month: the other holds the company from the moment it
// begins to change it; every write waits for it and is then refused,
// writing nothing (what it was made on may be gone), whatever writes it (a
// save, the program's own statements, COPY, a server function). A restore
// that changes nothing keeps no write out: its check holds nothing, and a
// write that waited behind a restore that failed goes through. A session
// left behind by a change is refused on every table of the company.
#include "BancaDateFixture.h"
#include "FirmaVariata.h"

#include "components/uBzip2.h"
#include "monthchange/BancaDate.h"
#include "monthchange/DeschidereLuna.h"
#include "payitems/SeriiTichete.h"
#include "platform/db/DbErrors.h"
#include "platform/ui/Dialogs.h"
#include "shell/Legare.h"
#include "shell/StareFirma.h"
#include "tests/shell/ShellDb.h"
#include "tests/support/Asteapta.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QStandardPaths>
#include <atomic>
#include <thread>

namespace {

// The month change's progress: its first step begins once it holds the
// company.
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

// The company changed in its month (the archive's, October), or moved to
// another.
const QString kRestaurata = QStringLiteral("Firma a fost schimbata pe alt calculator (o deschidere de luna, o restaurare "
                                           "sau o preluare): firma este acum in luna Octombrie 2012.\nNimic nu s-a "
                                           "scris in baza de date. Alegeti din nou firma: dublu clic pe bara de sus a "
                                           "ferestrei principale (cu numele firmei si luna).");
const QString kLunaNoua = QStringLiteral("Luna de lucru a firmei a fost schimbata pe alt calculator: firma este acum in "
                                         "luna Noiembrie 2012.\nNimic nu s-a scris in baza de date. Alegeti din nou "
                                         "firma pentru a lucra in luna noua: dublu clic pe bara de sus a ferestrei "
                                         "principale (cu numele firmei si luna).");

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
    // workstation; `tine` is called by it once it holds the company, and
    // waits there until this workstation's `scriere` waits for it.
    // `scriere` is made meanwhile; its refusal, or empty when it went
    // through.
    QString ScrieInTimp(const std::function<void(TZConnection&, const std::function<void()>& tine)>& lucrare,
                        const std::function<void()>& scriere)
    {
        std::atomic<bool> tinut{false}, gata{false};
        std::thread alta([&] {
            TZConnection conexiune;
            conexiune.Database = DatabaseName();
            conexiune.Connect();
            lucrare(conexiune, [&] {
                tinut = true;
                EXPECT_TRUE(testsupport::WaitForLockWaiter(PQbackendPID(conexiune.Handle()), [] { return false; }))
                    << "the write never waited";
            });
            gata = true;
        });
        const bool aTinut = testsupport::WaitUntil([&] { return tinut || gata; });
        QString refuz;
        if (aTinut && tinut) {
            try {
                scriere();
            } catch (const Exception& e) {
                refuz = e.Message;
            }
        }
        alta.join();
        EXPECT_TRUE(tinut) << "the other workstation never held the company";
        return refuz;
    }

    // The archive of the company as it stands, made by the program.
    QString Arhiva(testsupport::TempWorkDir& dir)
    {
        const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
        Tbzip2 bz(nullptr);
        bz.Numaratoare = false;
        EXPECT_EQ(monthchange::ScrieArhiva(*dm->db, QStringLiteral("salarii0001"), IdFirma(),
                                           {QStandardPaths::findExecutable("pg_dump"), {}, 0, {}, {}, DatabaseName()},
                                           arhiva, bz),
                  QString());
        return arhiva;
    }

    // The restore of `arhiva` by the other workstation, held once it has
    // taken the company (the load: the second half of the progress).
    std::function<void(TZConnection&, const std::function<void()>&)> Restaurare(const QString& arhiva,
                                                                                 monthchange::RezultatRestaurare& rez)
    {
        return [this, arhiva, &rez](TZConnection& db, const std::function<void()>& tine) {
            Tbzip2 bz(nullptr);
            monthchange::LaFirmaTinuta = tine;
            rez = monthchange::RestaureazaArhiva(db, QStringLiteral("salarii0001"), IdFirma(), arhiva, bz);
            monthchange::LaFirmaTinuta = {};
        };
    }

    // October closed by the other workstation, held at its first step.
    std::function<void(TZConnection&, const std::function<void()>&)> DeschidereLuna(
        monthchange::RezultatDeschidere& rez)
    {
        return [this, &rez](TZConnection& db, const std::function<void()>& tine) {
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
        };
    }

    void SalveazaSectia()
    {
        EXPECT_TRUE(dm->tSectii->Locate("id", {1}));
        dm->tSectii->Edit();
        dm->tSectii->FieldByName("denumire").SetAsString("BIROU NOU");
        dm->tSectii->Post();
    }
};

TEST_F(SalvareConcurenta, ASaveDuringARestoreWaitsAndWritesNothing)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = Arhiva(dir);
    monthchange::RezultatRestaurare rez;
    const QString refuz = ScrieInTimp(Restaurare(arhiva, rez), [&] { SalveazaSectia(); });
    EXPECT_TRUE(rez.reusit) << rez.mesaj.toStdString();
    EXPECT_EQ(refuz, kRestaurata);
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU"));
    EXPECT_EQ(dm->tSectii->State(), dsEdit);
    EXPECT_EQ(dm->tSectii->FieldByName("denumire").AsString(), QStringLiteral("BIROU NOU"));
    dm->tSectii->Cancel();
}

TEST_F(SalvareConcurenta, ASaveDuringAMonthChangeWaitsAndWritesNothing)
{
    monthchange::RezultatDeschidere rez;
    const QString refuz = ScrieInTimp(DeschidereLuna(rez), [&] { SalveazaSectia(); });
    EXPECT_EQ(rez.lunaNoua, 11);
    EXPECT_EQ(refuz, kLunaNoua);
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU"));
    dm->tSectii->Cancel();
}

// A save that asked the company's state just before the other workstation
// took the company waits for it on the row, and finds the row changed: the
// clerk is told that the company changed, not that another user changed the
// record.
TEST_F(SalvareConcurenta, ASaveCaughtOnItsRowByARestoreIsToldTheCompanyChanged)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = Arhiva(dir);
    // The archive holds the section as it was read; the restore rewrites
    // every row.
    monthchange::RezultatRestaurare rez;
    std::atomic<bool> tinut{false}, gata{false};
    std::thread alta;
    const auto verifica = dm->db->BeforeApply;
    dm->db->BeforeApply = [&](TDataSet& ds) {
        verifica(ds);
        if (alta.joinable())
            return;
        // Checked: now the other workstation restores, and holds the
        // company until this save waits for it.
        alta = std::thread([&] {
            TZConnection conexiune;
            conexiune.Database = DatabaseName();
            conexiune.Connect();
            Restaurare(arhiva, rez)(conexiune, [&] {
                tinut = true;
                EXPECT_TRUE(testsupport::WaitForLockWaiter(PQbackendPID(conexiune.Handle()), [] { return false; }))
                    << "the save never waited";
            });
            gata = true;
        });
        EXPECT_TRUE(testsupport::WaitUntil([&] { return tinut || gata; }));
    };
    QString refuz;
    try {
        SalveazaSectia();
    } catch (const Exception& e) {
        refuz = e.Message;
    }
    dm->db->BeforeApply = verifica;
    if (alta.joinable())
        alta.join();
    EXPECT_TRUE(tinut) << "the other workstation never held the company";
    EXPECT_TRUE(rez.reusit) << rez.mesaj.toStdString();
    EXPECT_EQ(refuz, kRestaurata);
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU"));
    EXPECT_EQ(dm->tSectii->FieldByName("denumire").AsString(), QStringLiteral("BIROU NOU"));
    dm->tSectii->Cancel();
}

// ---- the program's writes that are no save of a record -----------------------------------

namespace {

// A write of the program made with its own statements, and what shows
// whether anything of it landed (the same before and after).
struct ScriereDirecta {
    const char* nume;
    const char* pregatire;  // SQL run before the archive is made
    std::function<void()> scrie;
    const char* urma;
};

const ScriereDirecta kScrieri[] = {
    // A person's month row as the employee card, the hub, the advance and
    // the meal tickets make it.
    {"the month row of the current month", "delete from salarii0001.salarizare where idpers = 2 and luna = 10",
     [] { dm->AdaugaRandSalarizare(2); },
     "select count(*) from salarii0001.salarizare where idpers = 2 and luna = 10"},
    // The row of the next month, as the holiday split makes it.
    {"the month row of another month", "", [] { dm->AdaugaRandSalarizare(4, 12, 2012); },
     "select count(*) from salarii0001.salarizare where idpers = 4 and luna = 12"},
    {"an update", "", [] { dm->db->Exec("update salarii0001.personal set nume = 'ALTUL' where id = 1", {}); },
     "select count(*) from salarii0001.personal where nume = 'ALTUL'"},
    {"a delete", "", [] { dm->db->Exec("delete from salarii0001.coasigurati where idpers = 2", {}); },
     "select count(*) from salarii0001.coasigurati where idpers = 2"},
    {"rows by COPY", "select setval('salarii0001.sectii_id_seq', 100)",
     [] {
         TCopyIn copy(*dm->db, QStringLiteral("COPY salarii0001.sectii (denumire) FROM STDIN"));
         copy.Put("NOUA\n", 5);
         copy.End();
     },
     "select count(*) from salarii0001.sectii where denumire = 'NOUA'"},
    // The server's own function writing the meal-ticket series.
    {"a server function", "update salarii0001.salarizare set numartichete = 3 where luna = 10",
     [] { payitems::GenerareSeriiTichete(QStringLiteral("100"), QStringLiteral("900"), false, {1}, {}, false); },
     "select count(*) from salarii0001.tichete"},
};

}  // namespace

class ScriereDirectaInTimp : public SalvareConcurenta, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ScriereDirectaInTimp, WaitsForTheChangeAndIsRefusedWritingNothing)
{
    const ScriereDirecta& s = kScrieri[std::get<0>(GetParam())];
    const bool restaurare = std::get<1>(GetParam());
    SCOPED_TRACE(s.nume);
    if (*s.pregatire)
        pg->exec(QString::fromUtf8(s.pregatire));
    testsupport::TempWorkDir dir;
    const QString arhiva = restaurare ? Arhiva(dir) : QString();
    const QString inainte = pg->scalar(QString::fromUtf8(s.urma));
    monthchange::RezultatRestaurare restaurata;
    monthchange::RezultatDeschidere deschisa;
    const QString refuz = ScrieInTimp(restaurare ? Restaurare(arhiva, restaurata) : DeschidereLuna(deschisa), s.scrie);
    if (restaurare)
        EXPECT_TRUE(restaurata.reusit) << restaurata.mesaj.toStdString();
    else
        EXPECT_EQ(deschisa.lunaNoua, 11);
    EXPECT_EQ(refuz, restaurare ? kRestaurata : kLunaNoua);
    EXPECT_EQ(pg->scalar(QString::fromUtf8(s.urma)), inainte);
    // Bound again to the company as it is now, the same write goes through.
    RelegaFirma();
    EXPECT_NO_THROW(s.scrie());
}

INSTANTIATE_TEST_SUITE_P(Scrieri, ScriereDirectaInTimp,
                         ::testing::Combine(::testing::Range(0, int(std::size(kScrieri))), ::testing::Bool()));

// Every table of the company refuses every kind of write of a session that
// still works on the company as it was before a restore; nothing lands.
TEST_F(SalvareConcurenta, ASessionLeftBehindIsRefusedOnEveryTable)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = Arhiva(dir);
    // Restored by another workstation.
    {
        TZConnection alta;
        alta.Database = DatabaseName();
        alta.Connect();
        Tbzip2 bz(nullptr);
        const monthchange::RezultatRestaurare r =
            monthchange::RestaureazaArhiva(alta, QStringLiteral("salarii0001"), IdFirma(), arhiva, bz);
        ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    }
    // Each table with its first column.
    const QList<QStringList> toate = pg->rows(
        "select c.relname, (select a.attname from pg_attribute a where a.attrelid = c.oid and a.attnum > 0 and not "
        "a.attisdropped order by a.attnum limit 1) from pg_class c where c.relnamespace = 'salarii0001'::regnamespace "
        "and c.relkind = 'r' order by 1");
    ASSERT_GT(toate.size(), 50);
    const QString& mesaj = kRestaurata;
    for (const QStringList& tc : toate) {
        const QString t = QuoteIdent(tc[0]), c = QuoteIdent(tc[1]);
        const QString amprenta = pg->scalar(QStringLiteral("select count(*) || md5(coalesce(string_agg(x::text, '|' "
                                                           "order by x::text), '')) from salarii0001.%1 x")
                                                .arg(t));
        for (const QString& text : {QStringLiteral("insert into salarii0001.%1 default values").arg(t),
                                    QStringLiteral("update salarii0001.%1 set %2 = %2").arg(t, c),
                                    QStringLiteral("delete from salarii0001.%1").arg(t)}) {
            try {
                dm->db->ExecuteDirect(text);
                ADD_FAILURE() << text.toStdString() << " went through";
            } catch (const EZSQLException& e) {
                EXPECT_EQ(e.SQLState, QLatin1String(kFirmaSchimbata)) << text.toStdString();
                EXPECT_EQ(e.Message, mesaj) << text.toStdString();
            }
        }
        EXPECT_EQ(pg->scalar(QStringLiteral("select count(*) || md5(coalesce(string_agg(x::text, '|' order by "
                                            "x::text), '')) from salarii0001.%1 x")
                                 .arg(t)),
                  amprenta)
            << tc[0].toStdString();
    }
    // Bound again, the session writes.
    RelegaFirma();
    EXPECT_EQ(dm->db->ExecuteDirect("update salarii0001.sectii set denumire = denumire where id = 1"), 1);
}

// ---- a restore that changes nothing keeps nothing out --------------------------------------

// An archive refused while it is checked holds nothing meanwhile: a save of
// this workstation made during the check goes through at once. The
// archive: a gigabyte of empty lines in a kilobyte or two.
TEST_F(SalvareConcurenta, ASaveDuringTheCheckOfARefusedArchiveGoesThroughAtOnce)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("goale.kelbo"));
    {
        Tbzip2 bz(nullptr);
        const QByteArray antet = "--salarii0001\r\nupdate scheme_salarii set luna = '10', anul = '2012' where id = \r\n--\n";
        const QByteArray goale(64 << 20, '\n');
        QByteArray a = bz.ComprimaBloc(antet.constData(), antet.size());
        const QByteArray flux = bz.ComprimaBloc(goale.constData(), goale.size());
        for (int i = 0; i < 16; ++i)
            a += flux;
        testsupport::WriteFile(arhiva, a);
    }
    std::atomic<bool> inVerificare{false}, salvat{false};
    monthchange::RezultatRestaurare rez;
    std::thread alta([&] {
        TZConnection db;
        db.Database = DatabaseName();
        db.Connect();
        Tbzip2 bz(nullptr);
        rez = monthchange::RestaureazaArhiva(db, QStringLiteral("salarii0001"), IdFirma(), arhiva, bz,
                                             [&](qint64, qint64) {
                                                 if (inVerificare.exchange(true))
                                                     return;
                                                 EXPECT_TRUE(testsupport::WaitUntil([&] { return salvat.load(); }))
                                                     << "the save waited for the check";
                                             });
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return inVerificare.load(); }));
    EXPECT_NO_THROW(SalveazaSectia());
    salvat = true;
    alta.join();
    EXPECT_TRUE(rez.refuzata);
    EXPECT_TRUE(rez.mesaj.startsWith(QStringLiteral("Arhiva nu este o salvare a programului: are mai mult de ")))
        << rez.mesaj.toStdString();
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU NOU"));
}

// A restore that took the company and then failed (the server refused a
// value of the archive) changed nothing: the save that waited for it goes
// through.
TEST_F(SalvareConcurenta, ASaveThatWaitedBehindARestoreThatChangedNothingGoesThrough)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = Arhiva(dir);
    // A section's id that is no number, with its digest in the list made
    // again: the check (which knows no column's type) passes it.
    {
        QByteArray text = banca_test::TextArhiva(arhiva);
        const qsizetype copy = text.indexOf("\nCOPY salarii0001.sectii (");
        const qsizetype r1 = text.indexOf('\n', copy + 1) + 1;
        const qsizetype sfarsit = text.indexOf("\\.\n", r1);
        QByteArray randuri = text.mid(r1, sfarsit - r1);
        const QByteArray vechi = QCryptographicHash::hash(randuri, QCryptographicHash::Sha256).toHex();
        ASSERT_TRUE(randuri.startsWith("1\t"));
        randuri[0] = 'x';
        text.replace(r1, randuri.size(), randuri);
        text.replace(vechi, QCryptographicHash::hash(randuri, QCryptographicHash::Sha256).toHex());
        banca_test::ComprimaText(text, arhiva);
    }
    monthchange::RezultatRestaurare rez;
    const QString refuz = ScrieInTimp(Restaurare(arhiva, rez), [&] { SalveazaSectia(); });
    EXPECT_FALSE(rez.reusit);
    EXPECT_TRUE(rez.mesaj.startsWith(QStringLiteral("Eroare !!!!\nDatele nu au fost restaurate (lotul tabelei sectii "
                                                    "care incepe la linia ")))
        << rez.mesaj.toStdString();
    EXPECT_EQ(refuz, QString());
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU NOU"));
}

// Left behind by another workstation's month change, this one chooses the
// company again: the company's upgrade steps it runs then (here from step
// 3 on, which writes counties) are made on the company as it is now, and
// the choice declares the new state.
TEST_F(SalvareConcurenta, ChosenAgainTheCompanyIsUpgradedAsItIsNow)
{
    pg->exec("create or replace function salarii0001.versiune_tabele() returns integer language sql immutable "
             "return 2");
    pg->exec("update scheme_salarii set luna = 11 where nume = 'salarii0001'");
    MessageScript mesaje;
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    EXPECT_EQ(mesaje.Texts(), QStringList());
    EXPECT_GT(pg->scalar("select salarii0001.versiune_tabele()").toInt(), 2);
    EXPECT_EQ(dm->LunaCurenta, 11);
    EXPECT_NO_THROW(SalveazaSectia());
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU NOU"));
}
