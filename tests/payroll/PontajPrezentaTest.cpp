// The daily attendance sheet opened from the settlement menu on a section,
// or with the customer's piece-work on a site, for the current month.
#include "PregatireDb.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorGrid.h"
#include "shell/Ecrane.h"
#include "shell/uSelSectie.h"
#include "timesheet/uPontajPrezenta.h"

// Runs the menu's attendance entry against a seeded database and checks what the sheet would show.
// Deschide starts the entry under a modal hook: the test's callback answers the picker, and when
// the sheet itself appears its filter and names are copied into the fixture and it is closed. The
// tests then compare those copies with the expected filter, rows and windows.
class PontajPrezentaTest : public PregatireDb {
protected:
    void SetUp() override
    {
        PregatireDb::SetUp();
        // Contract 2 and section 2 share an id, so the same rows serve both pickers; the section 1
        // row and the September row are there to be filtered out.
        pg->exec("insert into salarii0001.contracte_cercetare(id, numar) values (1, 'C-1'), (2, 'C-2');"
                 "insert into salarii0001.prezenta(idpers, idsect, nume, luna, anul, plecat) values "
                 " (3, 2, 'CODRU', 10, 2012, false), (4, 2, 'DUMA', 10, 2012, true), (1, 1, 'ALBU', 10, 2012, false),"
                 " (3, 2, 'CODRU', 9, 2012, false)");
        // The sheet as the start-up makes it.
        foaie = new TfPontajPrezenta(nullptr);
    }
    void TearDown() override
    {
        delete foaie;
        PregatireDb::TearDown();
    }

    // Runs the tile; `alege` answers the picker.
    void Deschide(const std::function<void(TForm&)>& alege)
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == foaie) {
                // Read while the sheet is still up, because the table is expected to be closed and
                // unfiltered once the run returns.
                filtru = extra_dm->tPrezenta->Filter();
                randuri.clear();
                for (extra_dm->tPrezenta->First(); !extra_dm->tPrezenta->Eof(); extra_dm->tPrezenta->Next())
                    randuri << extra_dm->tPrezenta->FieldByName("nume").AsString();
                f.SetModalResult(mrCancel);
            } else {
                alege(f);
            }
        });
        PontajPrezentaLichidare();
        aratate = hook.Shown();
        // Checked after every run, a cancelled picker included.
        EXPECT_FALSE(extra_dm->tPrezenta->Active());
        EXPECT_FALSE(extra_dm->tPrezenta->Filtered());
        EXPECT_TRUE(extra_dm->tPrezenta->Filter().isEmpty());
        EXPECT_FALSE(dm->tContrateCercetare->Active());
    }

    TForm* foaie = nullptr;
    // Written only when the sheet shows, so an empty value after a run means it never opened.
    QString filtru;
    QStringList randuri, aratate;
};

TEST_F(PontajPrezentaTest, ASectionShowsItsRowsOfTheMonth)
{
    Deschide([](TForm& f) {
        ASSERT_EQ(&f, fSelSectie);
        dm->tSectii->Locate("id", {2});
        fSelSectie->dbgDblClick();
    });
    EXPECT_EQ(aratate, (QStringList{"fSelSectie", "fPontajPrezenta"}));
    EXPECT_EQ(filtru, QStringLiteral("idsect = '2' and luna  = 10  and anul  = 2012"));
    EXPECT_EQ(randuri, (QStringList{"CODRU", "DUMA"}));
}

TEST_F(PontajPrezentaTest, ASiteLeavesOutThoseWhoLeft)
{
    dm->Trelmax = true;
    Deschide([](TForm& f) {
        ASSERT_EQ(&f, fSelSectieTrelmax);
        dm->tContrateCercetare->Locate("id", {2});
        int tasta = Qt::Key_Return;
        fSelSectieTrelmax->QuenorGrid1KeyDown(tasta, 0);
    });
    // The chosen contract's id goes into idsect, just as a section's does.
    EXPECT_EQ(filtru, QStringLiteral("idsect = '2' and luna  = 10  and anul  = 2012 and plecat = false"));
    // DUMA matches section and month but has plecat true.
    EXPECT_EQ(randuri, QStringList{"CODRU"});
}

TEST_F(PontajPrezentaTest, ACancelledPickerOpensNothing)
{
    for (bool trelmax : {false, true}) {
        dm->Trelmax = trelmax;
        Deschide([](TForm& f) {
            int tasta = Qt::Key_Escape;
            if (&f == fSelSectieTrelmax)
                fSelSectieTrelmax->QuenorGrid1KeyDown(tasta, 0);
            else
                f.SetModalResult(mrCancel);
        });
        // The one window shown is the picker.
        EXPECT_EQ(aratate.size(), 1);
        EXPECT_TRUE(filtru.isEmpty());
    }
}
