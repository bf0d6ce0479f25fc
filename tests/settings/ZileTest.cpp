// The working days of the months and the company's seniority bands with
// the seniority and stability bonuses of the month.
#include "ParametriDb.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorGrid.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/DbControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Zile = ParametriDb;

// The program logged in as a user who only looks at the lists.
class ZileVizitator : public ParametriDb {
protected:
    // The base set-up must come first, because the users are created through its pg connection,
    // and only then does the program log in with the guest's role and password.
    void SetUp() override
    {
        ParametriDb::SetUp();
        utilizatori = std::make_unique<tabel_drepturi::UtilizatoriFeluri>(*pg);
        // A fatal failure inside the constructor returns only from the function that met it, so it
        // is looked for here, before a role that may not exist is used for the login.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(utilizatori->rol[tabel_drepturi::Vizitator],
                                             utilizatori->parola[tabel_drepturi::Vizitator]));
    }
    void TearDown() override
    {
        ParametriDb::TearDown();
        utilizatori.reset();
    }
    // Held by pointer because it is built from pg, which is used only after the base set-up has
    // run.
    std::unique_ptr<tabel_drepturi::UtilizatoriFeluri> utilizatori;
};

TEST_F(Zile, ModifyingTheThirdRowComesBackToIt)
{
    pg->exec("insert into public.zilelucratoare(luna, anul, zilelucratoare) values"
             " (9, 2012, 20), (10, 2012, 23), (11, 2012, 22), (12, 2012, 19), (1, 2013, 21)");
    TfZile* f = fZile;
    // ShowModal does not return until the window closes, so the steps are handed over beforehand
    // and run while the window is open.
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(f->qry->RecordCount(), 5);
        EXPECT_EQ(f->anul->text(), QStringLiteral("2013"));  // newest first
        EXPECT_FALSE(f->anul->isEnabled());
        // Newest first, the five rows are 1/2013, 12/2012, 11/2012, 10/2012 and 9/2012, so record
        // 3 is November 2012.
        f->qry->SetRecNo(3);
        EXPECT_EQ(f->luna->text(), QStringLiteral("11"));
        ParametriDb::Tasta([&](int& k, int s) { f->gridKeyDown(k, s); }, Qt::Key_Return);
        EXPECT_TRUE(f->ModEditare());
        EXPECT_FALSE(f->anul->isEnabled());  // only the days change
        EXPECT_TRUE(f->zile->isEnabled());
        EXPECT_FALSE(f->grid->isEnabled());
        f->zile->setText("21");
        f->DeAcordClick();
        EXPECT_FALSE(f->ModEditare());
        EXPECT_EQ(f->qry->RecNo(), 3);
        EXPECT_EQ(f->zile->text(), QStringLiteral("21"));
        // With no edit open, Escape leaves the window, and ShowModal gives mrCancel even though a
        // change was saved before.
        ParametriDb::Tasta([&](int& k, int s) { f->gridKeyDown(k, s); }, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    // Read through the test's own connection, so it shows what reached the server and not what the
    // window still displays.
    EXPECT_EQ(pg->scalar("select zilelucratoare from zilelucratoare where luna = 11 and anul = 2012"),
              QStringLiteral("21"));
}

// One insert is refused four times and accepted the fifth, a second is cancelled, then a deletion
// is first declined and then confirmed. Three rows become four and end as three.
TEST_F(Zile, AddingChecksTheNumbersAndTheMonthAndCancelledDeletesNothing)
{
    pg->exec("insert into public.zilelucratoare(luna, anul, zilelucratoare) values (10, 2012, 23), (11, 2012, 22),"
             " (12, 2012, 19)");
    TfZile* f = fZile;
    ModalAsteptat hook([&](TForm&) {
        ParametriDb::Tasta([&](int& k, int s) { f->gridKeyDown(k, s); }, Qt::Key_Insert);
        EXPECT_EQ(dm->tzilelucratoare->State(), dsInsert);
        EXPECT_EQ(f->anul->text(), QString());
        // Each case breaks a single rule while its other numbers are valid, so exactly one message
        // is expected. The last one has good numbers but repeats 11/2012, which was inserted
        // above.
        const std::tuple<const char*, const char*, const char*, const char*> cazuri[] = {
            {"1999", "1", "20", "Anul trebuie sa fie un numar intreg intre 2000 si 2050!"},
            {"2013", "13", "20", "Luna trebuie sa fie un numar intreg intre 1 si 12!"},
            {"2013", "2", "", "Zile normate trebuie sa fie un numar intreg intre 1 si 25!"},
            {"2012", "11", "20", "Zilele lucratoare ale lunii 11/2012 exista deja!"},
        };
        for (const auto& [a, l, z, mesaj] : cazuri) {
            // Starts the messages afresh, so that the comparison below sees only this case's
            // refusal.
            MesajeNoi();
            f->anul->setText(a);
            f->luna->setText(l);
            f->zile->setText(z);
            f->DeAcordClick();
            EXPECT_EQ(mesaje->Texts(), QStringList{mesaj});
            // A refusal leaves the insert open, which is why the next case only overwrites the
            // three fields and does not press Insert again.
            EXPECT_TRUE(f->ModEditare());
        }
        f->anul->setText("2013");
        f->luna->setText("2");
        f->zile->setText("20");
        f->DeAcordClick();
        EXPECT_EQ(f->qry->RecordCount(), 4);
        // Esc in an edit cancels a second add.
        f->AdaugaClick();
        ParametriDb::Tasta([&](int& k, int s) { f->editKeyDown(k, s); }, Qt::Key_Escape);
        EXPECT_EQ(dm->tzilelucratoare->State(), dsBrowse);
        // The list is now 2/2013, 12/2012, 11/2012, 10/2012, so the row about to be deleted is
        // November 2012.
        f->qry->SetRecNo(3);
        // The answer has to be ready before the key is sent, as the question is asked while the
        // key is being handled.
        mesaje->Answer(mrCancel);
        ParametriDb::Tasta([&](int& k, int s) { f->gridKeyDown(k, s); }, Qt::Key_Delete);
        EXPECT_EQ(mesaje->Log().back().text, QStringLiteral("Doriti stergere?"));
        EXPECT_EQ(mesaje->Log().back().caption, QStringLiteral("ATENTIE!"));
        EXPECT_EQ(f->qry->RecordCount(), 4);
        EXPECT_EQ(f->qry->RecNo(), 1);  // the list starts again from the top
        // The declined deletion moved the list to its first row. Without choosing record 3 again,
        // the confirmed deletion would take 2/2013.
        f->qry->SetRecNo(3);
        mesaje->Answer(mrOk);
        f->StergeClick();
        f->Close();
    });
    f->ShowModal();
    // 11/2012 is gone and 2/2013 has been added. Ordering by year and then month puts the new row
    // last.
    EXPECT_EQ(pg->scalar("select string_agg(luna || '/' || anul || '=' || zilelucratoare, ',' order by anul, luna)"
                         " from zilelucratoare"),
              QStringLiteral("10/2012=23,12/2012=19,2/2013=20"));
}

// Gives the bands' window two bonuses to choose from. Their ids, 1 and 2, are what the tests later
// expect to find in the company's parameters.
class Transe : public ParametriDb {
protected:
    void SetUp() override
    {
        ParametriDb::SetUp();
        pg->exec("insert into salarii0001.sporuri(id, denumire) values (1, 'Spor vechime'), (2, 'Spor stabilitate')");
        // The rows were written through another connection, so the program's table has to read
        // them again before the window can offer them.
        dm->tSporuri->Refresh();
    }
    // Types a band into the panel as a new row and presses Enter in its last
    // field; the messages shown.
    QStringList Banda(const char* dela, const char* panala)
    {
        TfTranseVechime* f = fTranseVechime;
        MesajeNoi();
        // The new row is left open when this returns, so a caller gives it up or saves it before
        // typing another band.
        f->navigator->ApasaButon(0);
        f->DBEdit1->setText(dela);
        f->panala->setText(panala);
        // The percentage and the days are the same for every band, so that only the interval
        // decides whether a warning appears.
        f->procvech->setText("5");
        f->zileco->setText("21");
        ParametriDb::Tasta([&](int& k, int s) { f->zilecoKeyDown(k, s); }, Qt::Key_Return);
        return mesaje->Texts();
    }
};

TEST_F(Transe, ANewBandStartsWhereTheLastEnds)
{
    // Inserted in the wrong order on purpose, so that finding 0 in the first row shows the sorting
    // and not the order of insertion.
    pg->exec("insert into salarii0001.transev(dela, panala, procvech, zileco) values (3, 5, 10, 22), (0, 3, 5, 21)");
    dm->tVechime->Refresh();
    TfTranseVechime* f = fTranseVechime;
    ModalAsteptat hook([&](TForm&) {
        dm->tVechime->First();
        EXPECT_EQ(dm->tVechime->FieldByName("dela").AsInteger(), 0);  // sorted by dela
        EXPECT_EQ(Banda("5", "10"), QStringList());
        f->navigator->Renunta();
        // The last band ends at 5, so a start at 4 overlaps it, while 5 above continued it
        // exactly.
        EXPECT_EQ(Banda("4", "10"), QStringList{"Atentie la intervale"});
        f->navigator->Renunta();
        EXPECT_EQ(Banda("12", "10"), QStringList{"Atentie la intervale"});
        // The choice of bonuses is locked while a band is being edited and opens again once the
        // row is saved.
        EXPECT_FALSE(f->panelSporuri->isEnabled());
        f->navigator->Salveaza();  // a warning only
        EXPECT_TRUE(f->panelSporuri->isEnabled());
        // A modified band is not checked.
        dm->tVechime->Locate("dela", {0});
        f->navigator->ApasaButon(2);
        MesajeNoi();
        // Shortening 0-3 to 0-1 leaves a gap before 3-5, which would matter if modified bands were
        // compared with their neighbours.
        f->panala->setText("1");
        ParametriDb::Tasta([&](int& k, int s) { f->zilecoKeyDown(k, s); }, Qt::Key_Return);
        EXPECT_TRUE(mesaje->Texts().isEmpty());
        f->navigator->Renunta();
        f->sporVechime->setCurrentIndex(f->sporVechime->findText("Spor vechime"));
        // Qt emits activated only when the user picks an item, not on setCurrentIndex, so the
        // signal is sent by hand for the window to react to the choice.
        Q_EMIT f->sporVechime->activated(f->sporVechime->currentIndex());
        f->Close1Click();
    });
    f->ShowModal();
    // Only the band saved in spite of its warning was added. The ones given up, and the shortened
    // first band, left no trace.
    EXPECT_EQ(pg->scalar("select string_agg(dela || '-' || panala, ',' order by dela) from salarii0001.transev"),
              QStringLiteral("0-3,3-5,12-10"));
    EXPECT_EQ(Parametru("idsporvechime"), QStringLiteral("1"));
}

// 7-2 even ends before it starts, yet it passes without a warning. Giving it up leaves the table
// empty, so the window also closes with no seniority bonus chosen.
TEST_F(Transe, TheFirstBandOfAnEmptyTablePassesAndNoBandsNeedNoBonus)
{
    TfTranseVechime* f = fTranseVechime;
    ModalAsteptat hook([&](TForm& fereastra) {
        EXPECT_EQ(Banda("7", "2"), QStringList());  // nothing to compare with
        f->navigator->Renunta();
        f->Close1Click();
        EXPECT_FALSE(fereastra.Showing());
    });
    f->ShowModal();
    // Banda started the messages afresh, so this covers the closing of the window as well as the
    // typed band.
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

// A single band is enough to make the seniority bonus compulsory on Close1Click. Escape in the
// grid is the other way out, and it must still store the stability bonus chosen meanwhile.
TEST_F(Transe, BandsWithoutASeniorityBonusKeepTheWindowOpen)
{
    pg->exec("insert into salarii0001.transev(dela, panala, procvech, zileco) values (0, 3, 5, 21)");
    dm->tVechime->Refresh();
    TfTranseVechime* f = fTranseVechime;
    ModalAsteptat hook([&](TForm& fereastra) {
        f->Close1Click();
        EXPECT_TRUE(fereastra.Showing());
        EXPECT_EQ(mesaje->Texts(), QStringList{"Trebuie sa selectati sporul de vechime!!!"});
        // "Inapoi [ESC]" closes without the check and saves the row.
        f->sporStabilitate->setCurrentIndex(f->sporStabilitate->findText("Spor stabilitate"));
        Q_EMIT f->sporStabilitate->activated(f->sporStabilitate->currentIndex());
        ParametriDb::Tasta([&](int& k, int s) { f->QuenorGrid1KeyDown(k, s); }, Qt::Key_Escape);
    });
    f->ShowModal();
    EXPECT_EQ(Parametru("idsporfidelitate"), QStringLiteral("2"));
    // Back in browse means the parameters row was really posted and not left in edit, and the
    // table still stands on month 10.
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
    EXPECT_EQ(dm->tParametrii->FieldByName("luna").AsInteger(), 10);
}

TEST_F(Transe, TheStabilityBonusOnlyForSchoolsAndUniversities)
{
    for (const auto& [tip, vizibil] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}, std::pair{3, true}}) {
        // The bonus is set back to 2 in each round, so the 0 read at the end comes from this
        // round's click and not from the previous one.
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1, idsporfidelitate = 2").arg(tip));
        dm->tParametrii->Refresh();
        ModalAsteptat hook([&](TForm&) {
            // isHidden tells the control's own state, while isVisible would also depend on whether
            // its parents are shown.
            EXPECT_EQ(!fTranseVechime->sporStabilitate->isHidden(), vizibil) << tip;
            EXPECT_EQ(!fTranseVechime->etichetaStabilitate->isHidden(), vizibil);
            fTranseVechime->faraStabilitateClick();  // "..." means none
            fTranseVechime->navigator->ApasaButon(5);
        });
        fTranseVechime->ShowModal();
        EXPECT_EQ(Parametru("idsporfidelitate"), QStringLiteral("0"));
    }
}

// A window the program does not guard: the server refuses the guest's row,
// he is told so in the program's words (not the server's English), the
// window keeps what he typed, and nothing is written.
TEST_F(ZileVizitator, TheServersRefusalIsToldInTheProgramsWordsAndKeepsWhatWasTyped)
{
    // If the program were still connected as another user, the server might accept the row and the
    // test would prove nothing about the guest.
    ASSERT_EQ(dm->db->User, utilizatori->rol[tabel_drepturi::Vizitator]);
    pg->exec("insert into public.zilelucratoare(luna, anul, zilelucratoare) values (10, 2012, 23)");
    TfZile* f = fZile;
    ModalAsteptat hook([&](TForm&) {
        MesajeNoi();
        // The real buttons are clicked here, not their handlers. Qt ignores a click on a disabled
        // button, so this also shows that the guest can reach them.
        f->Adauga->click();
        f->anul->setText("2013");
        f->luna->setText("2");
        f->zile->setText("20");
        f->DeAcord->click();
        EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
        EXPECT_TRUE(f->ModEditare());
        EXPECT_EQ(f->anul->text() + "/" + f->luna->text() + "/" + f->zile->text(), QStringLiteral("2013/2/20"));
        EXPECT_EQ(dm->tzilelucratoare->State(), dsInsert);
        // A change of a row's days, the same.
        f->Renunta->click();
        MesajeNoi();
        f->Modifica->click();
        f->zile->setText("21");
        f->DeAcord->click();
        EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
        // The refused 21 stays in the field, while the server keeps 23, as the last check shows.
        EXPECT_EQ(f->zile->text(), QStringLiteral("21"));
        f->Renunta->click();
        ParametriDb::Tasta([&](int& k, int s) { f->gridKeyDown(k, s); }, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(pg->scalar("select string_agg(anul || '/' || luna || '/' || zilelucratoare, ' ') from zilelucratoare"),
              QStringLiteral("2012/10/23"));
}
