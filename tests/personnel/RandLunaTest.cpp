// The person-month row: made exactly once per person and month, for the
// person shown; the empty numbers of a saved person or month row become 0;
// the saves of the month row drop nothing typed.
#include "PersonalDb.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorGrid.h"
#include "shell/Ecrane.h"
#include "timesheet/FerestrePontaj.h"
#include "timesheet/uEsalonareCo.h"
#include "timesheet/uPontajSalarizare.h"

#include <atomic>
#include <future>
#include <thread>

using namespace personnel;

class RandLuna : public PersonalDb {
protected:
    QString Randuri(int idpers)
    {
        return Valoare(QStringLiteral("select count(*) from salarii0001.salarizare where idpers = %1 and luna = 10 "
                                      "and anul = 2012")
                           .arg(idpers));
    }
};

TEST_F(RandLuna, TheCardMakesTheRowOfThePersonItEditsOnce)
{
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        EXPECT_EQ(Randuri(2), QStringLiteral("0"));  // browsing makes nothing
        Tasta(f->dbg, Qt::Key_Return);
        dm->tPersonalAfterScroll(*dm->tPersonal);  // as a move while editing
        EXPECT_EQ(Randuri(2), QStringLiteral("1"));
        f->navigator->Renunta();
        Tasta(f->dbg, Qt::Key_Return);
        dm->tPersonalAfterScroll(*dm->tPersonal);
        f->navigator->Renunta();
    });
    EXPECT_EQ(Randuri(2), QStringLiteral("1"));
    EXPECT_EQ(Valoare("select orelucrate || ' ' || salbrut || ' ' || normalunii || ' ' || profesorconsultant from "
                      "salarii0001.salarizare where idpers = 2"),
              QStringLiteral("0 0 0 false"));
    EXPECT_FALSE(dm->AdaugaRandSalarizare(2));
    EXPECT_EQ(Randuri(2), QStringLiteral("1"));
    // A second row for the same month is refused by the table itself.
    EXPECT_THROW(pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (2, 10, 2012)"),
                 std::exception);
}

// While the timesheet is in front, moving through the section's month rows
// makes the row of the person shown, whatever person tPersonal is on.
TEST_F(RandLuna, TheRowMadeOnScrollIsThePersonShown)
{
    CreeazaFerestrelePontaj();
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (2, 10, 2012)");
    PeSectie(fPontajSalarizare, 1, [&] {
        // The timesheet reads the section's rows, BALAN's among them; his
        // row goes after that; tPersonal stays on ALBU.
        dm->qSalarizare->Close();
        dm->qSalarizare->ParamByName("idsectie").SetAsInteger(1);
        dm->qSalarizare->Open();
        ASSERT_EQ(dm->qSalarizare->RecordCount(), 2);
        pg->exec("delete from salarii0001.salarizare where idpers = 2");
        dm->tSalarizare->Refresh();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
        // The row made is the one the month's table stands on.
        EXPECT_EQ(dm->tSalarizare->FieldByName("idpers").AsInteger(), 2);
    });
    delete fPontajSalarizare;
    delete fEsalonareCo;
    EXPECT_EQ(Randuri(1), QStringLiteral("1"));
    EXPECT_EQ(Randuri(2), QStringLiteral("1"));
}

// Two workstations making the same person's row at once make one.
TEST_F(RandLuna, TwoWorkstationsMakingTheSameRowMakeOne)
{
    // The other holds its row uncommitted until this one waits for it.
    std::promise<void> scris;
    std::atomic<bool> gata = false, asteptat = false;
    std::thread alta([&] {
        testsupport::PgConn c(DatabaseName());
        c.exec("begin; insert into salarii0001.salarizare(idpers, luna, anul) values (2, 10, 2012)");
        scris.set_value();
        asteptat = testsupport::WaitForLockWaiter(c.pid(), [&] { return gata.load(); });
        c.exec("commit");
    });
    scris.get_future().wait();
    // Waits on the other's uncommitted row, then leaves it alone.
    EXPECT_FALSE(dm->AdaugaRandSalarizare(2));
    gata = true;
    alta.join();
    EXPECT_TRUE(asteptat) << "the row was made without waiting for the other workstation's";
    EXPECT_EQ(Randuri(2), QStringLiteral("1"));
}

TEST_F(RandLuna, ASavedPersonsEmptyNumbersAndSwitchesBecomeZeroAndFalse)
{
    PeSectie(fPersonal, 1, [&] {
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        Tasta(fisa()->dbg, Qt::Key_Return);
        fisa()->navigator->Salveaza();
    });
    // Numbers and switches left empty read 0 and false; keys, texts and
    // dates stay empty.
    EXPECT_EQ(Valoare("select nrcopii || ' ' || orenormale || ' ' || handicapat || ' ' || rusa || ' ' || "
                      "coalesce(idcompartiment::text, 'null') || ' ' || coalesce(dataangajarii::text, 'null') || ' ' || "
                      "coalesce(email, 'null') || ' ' || idsectie from salarii0001.personal where id = 2"),
              QStringLiteral("0 0 false false null null null 1"));
}

// The timesheet's save keeps every column typed into the row, the base of
// the holiday pay and the allowances among them, and fills the empty
// numbers with 0.
TEST_F(RandLuna, TheTimesheetsSaveKeepsEveryTypedColumn)
{
    pg->exec("update salarii0001.salarizare set oreinvoire = null, startco = null where idpers = 1");
    dm->qSalarizare->Close();
    dm->qSalarizare->ParamByName("idsectie").SetAsInteger(1);
    dm->qSalarizare->Open();
    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
    dm->qSalarizare->Edit();
    const char* const coloane[] = {"bazaco", "spor1", "spor2", "sumastopproducetie", "altededuceri", "salbazalucrat"};
    int valoare = 100;
    for (const char* c : coloane)
        dm->qSalarizare->FieldByName(c).SetAsInteger(valoare++);
    dm->qSalarizare->Post();
    EXPECT_EQ(Valoare("select concat_ws(' ', bazaco, spor1, spor2, sumastopproducetie, altededuceri, salbazalucrat, "
                      "oreinvoire, coalesce(startco::text, 'null')) from salarii0001.salarizare where idpers = 1"),
              QStringLiteral("100 101 102 103 104 105 0 null"));
}

// A row added through the table keeps what was typed into it, in the
// columns its insert once wrote as 0 and in those it left out; what was
// left empty there is 0.
TEST_F(RandLuna, ARowAddedThroughTheTableKeepsWhatWasTyped)
{
    TZTable* s = dm->tSalarizare;
    s->Append();
    s->FieldByName("idpers").SetAsInteger(3);
    s->FieldByName("luna").SetAsInteger(11);
    s->FieldByName("anul").SetAsInteger(2012);
    s->FieldByName("zlp").SetAsInteger(2);
    s->FieldByName("orel329").SetAsInteger(8);
    s->FieldByName("spor1").SetAsInteger(250);
    s->FieldByName("bonus").SetAsInteger(40);
    s->FieldByName("sumacercetare").Clear();
    s->Post();
    EXPECT_EQ(Valoare("select concat_ws(' ', zlp, orel329, spor1, bonus, sumacercetare, venitaltaunitate) from "
                      "salarii0001.salarizare where idpers = 3 and luna = 11"),
              QStringLiteral("2 8 250 40 0 0"));
    EXPECT_EQ(s->FieldByName("zlp").AsInteger(), 2);
}
