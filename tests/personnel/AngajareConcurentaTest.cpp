// Two clerks hiring at once: each person gets his own id, marca and month
// row.
#include "PersonalDb.h"

#include "components/uQuenorGrid.h"

#include <atomic>
#include <future>
#include <thread>

class AngajareConcurenta : public PersonalDb {};

namespace {
// Hired without a health-insurance house: saved, and said.
const QString FaraCasa = QStringLiteral("Salariatul ACESTA nu are casa de asigurari de sanatate (\"Casa asig:\"): "
                                        "declaratia 112 nu va avea casaSn pentru el pana nu i-o alegeti.");
}  // namespace

TEST_F(AngajareConcurenta, TwoWorkstationsHiringAtOnceGetDistinctIdsAndMarci)
{
    // The other workstation hires with the same proposal, 13, and holds
    // its transaction open until this one's save waits for it.
    std::promise<void> angajat;
    std::atomic<bool> salvat = false, asteptat = false;
    std::thread alta([&] {
        testsupport::PgConn c(DatabaseName());
        c.exec("begin;"
               "with p as (insert into salarii0001.personal (nume, marca, idsectie) values ('ALTUL', '13', 1) "
               "returning id) insert into salarii0001.salarizare (idpers, luna, anul) select id, 10, 2012 from p");
        angajat.set_value();
        asteptat = testsupport::WaitForLockWaiter(c.pid(), [&] { return salvat.load(); });
        c.exec("commit");
    });
    angajat.get_future().wait();
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        Tasta(f->dbg, Qt::Key_Insert);
        EXPECT_EQ(f->DBEditMarca->text(), QStringLiteral("13"));  // the other's row is not committed yet
        f->DBEditNume->setText("ACESTA");
        // Waits for the other's commit, finds 13 taken, takes 14.
        f->navigator->Salveaza();
        EXPECT_EQ(dm->tPersonal->FieldByName("marca").AsString(), QStringLiteral("14"));
    });
    salvat = true;
    alta.join();
    EXPECT_TRUE(asteptat) << "the save never waited for the other workstation's row";
    EXPECT_EQ(mesaje->Texts(), QStringList{FaraCasa});
    const QList<QStringList> r = pg->rows(
        "select p.nume, p.marca, count(s.id) from salarii0001.personal p left join salarii0001.salarizare s "
        "on s.idpers = p.id and s.luna = 10 and s.anul = 2012 where p.id > 3 group by p.id order by p.marca");
    EXPECT_EQ(r, (QList<QStringList>{{"ALTUL", "13", "1"}, {"ACESTA", "14", "1"}}));
    EXPECT_EQ(pg->scalar("select count(distinct id) from salarii0001.personal"), QStringLiteral("5"));
}

// A marca that is no whole number (letters, more digits than fit) stands
// beside the numbers: the proposal and the retry after another workstation
// took it go on from the highest number all the same.
TEST_F(AngajareConcurenta, AMarcaThatIsNoNumberStopsNoProposal)
{
    struct Caz {
        const char* marca;
    } cazuri[] = {{"EXT-7"}, {"99999999999"}, {"3000000000"}, {"12a"}};
    int id = 100;
    for (const Caz& c : cazuri) {
        pg->exec(QStringLiteral("insert into salarii0001.personal (id, nume, marca, idsectie) values (%1, 'ODD', '%2', 2)")
                     .arg(++id)
                     .arg(QString::fromLatin1(c.marca)));
    }
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        Tasta(f->dbg, Qt::Key_Insert);
        // The highest number is 12: 13 is proposed.
        EXPECT_EQ(f->DBEditMarca->text(), QStringLiteral("13"));
        pg->exec("insert into salarii0001.personal (nume, marca, idsectie) values ('ALTUL', '13', 1)");
        f->DBEditNume->setText("ACESTA");
        f->navigator->Salveaza();
        EXPECT_EQ(dm->tPersonal->FieldByName("marca").AsString(), QStringLiteral("14"));
    });
    EXPECT_EQ(mesaje->Texts(), QStringList{FaraCasa});
}
