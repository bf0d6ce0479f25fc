// The catalogue hub: what each tile opens, for whom, and how it prepares
// the shared datasets around the screens of other parts of the program.
#include "SetariDb.h"
#include "tests/support/ArataModal.h"

#include "shell/Drepturi.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorButton.h"
#include "platform/ui/DbGrid.h"

// Builds a small company in the database, clicks the hub's tiles and compares the windows and
// messages that follow. SetUp inserts the rows, has the datasets reread them and creates plain
// forms for screens the hub opens but this test does not link to real ones. Tests then set the
// salary type or the login's rights in the shared data module and press a tile, either through
// Deschide, which returns the names of the windows shown, or under a hook of their own that
// inspects a window while it is open. TearDown removes the forms before the base fixture is taken
// down.
class Hub : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        hub = static_cast<TfOperatiiBancaDate*>(fOperatiiBancaDate);
        // One employee sits in section 1 and two in section 2, so a filter on section 2 shows as 2
        // records out of 3. The function, its studies and its grade together give the text
        // "PROFESOR S I" expected further down.
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1), (2, 'PRODUCTIE', 1);"
                 "insert into salarii0001.personal(id, nume, idsectie) values (1, 'A', 1), (2, 'B', 2), (3, 'C', 2);"
                 "insert into salarii0001.trepte_ierarhice(id, denumire) values (1, 'I');"
                 "insert into salarii0001.functii(id, denumire, studii, id_treapta) values (1, 'PROFESOR', 'S', 1)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tFunctii, dm->tTrepteIerarhice});
        // Stand-ins for the screens of the personnel and leave parts.
        for (auto [ecran, nume] : {std::pair{&fPersonal, "fPersonal"}, {&fMeniuPersonal, "fMeniuPersonal"},
                                   {&fBazaCo, "fBazaCo"}, {&fOrganizare, "fOrganizare"}})
            *ecran = new TForm(nullptr, QString::fromLatin1(nume));
        // Created on fPersonal, so it goes when TearDown deletes that form and must not be deleted
        // separately.
        functia = new TPelornAutoCompletitionEdit(fPersonal, fPersonal, QStringLiteral("PelornAutoCompletitionEdit1"));
    }
    void TearDown() override
    {
        // These pointers outlive the fixture object; set to null, they cannot leave the next test
        // holding a deleted form.
        for (TForm** ecran : {&fPersonal, &fMeniuPersonal, &fBazaCo, &fOrganizare}) {
            delete *ecran;
            *ecran = nullptr;
        }
        SetariDb::TearDown();
    }
    void TipSalarizare(int tip)
    {
        // The update bypasses the dataset, hence the refresh after it. Tile captions follow at the
        // next FormActivate, so tests that read them call it afterwards.
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(tip));
        dm->tParametrii->Refresh();
    }
    // The windows a tile shows, closing each at once.
    QStringList Deschide(int dala)
    {
        // Accepting the section picker lets a tile go on to its second window: tile 10 gives
        // fSelSectie, then fBazaCo. Without mrOk the list would end at the picker.
        ModalHookScope hook([](TForm& f) {
            if (&f == fSelSectie)
                f.SetModalResult(mrOk);
        });
        hub->QuenorButtonClick(dala);
        return hook.Shown();
    }
    TfOperatiiBancaDate* hub = nullptr;
    TPelornAutoCompletitionEdit* functia = nullptr;
};

TEST_F(Hub, TheGridReplacesPieceWorkForUniversities)
{
    TipSalarizare(3);
    hub->FormActivate();
    EXPECT_EQ(hub->QuenorButton[6]->Caption(), QStringLiteral("Grila salarizare"));
    EXPECT_EQ(hub->QuenorButton[5]->Caption(), QStringLiteral("-"));
    EXPECT_FALSE(hub->QuenorButton[5]->isEnabled());
    EXPECT_EQ(Deschide(6), QStringList{"fGrila"});
    // Going from type 3 back to 0 on the same hub shows that the captions and the disabled tile 5
    // are restored, not just set once.
    TipSalarizare(0);
    hub->FormActivate();
    EXPECT_EQ(hub->QuenorButton[6]->Caption(), QStringLiteral("Operatii acord"));
    EXPECT_EQ(hub->QuenorButton[5]->Caption(), QStringLiteral("Schema organizatorica"));
    EXPECT_TRUE(hub->QuenorButton[5]->isEnabled());
    EXPECT_EQ(Deschide(6), QStringList{"fActualizareOperatii"});
}

TEST_F(Hub, TheSalarizareRightBarsTheCatalogueTilesOnly)
{
    dm->Logat = true;
    dm->DreptSalarizare = true;
    const QString refuz = QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    struct Caz {
        int dala;
        QStringList ecrane;
        bool refuzat;
    } cazuri[] = {
        {1, {}, true}, {2, {}, true}, {3, {}, true}, {4, {}, true}, {7, {}, true}, {8, {}, true},
        {5, {"fOrganizare"}, false},
        {6, {"fActualizareOperatii"}, false},
        {9, {}, false},  // no medical-leave bases screen yet: the tile says so
        {10, {"fSelSectie", "fBazaCo"}, false},
        {12, {"fActualizarePuncteLucru"}, false},
    };
    for (const Caz& c : cazuri) {
        // The message log grows through the whole loop, so its length before the click marks where
        // this tile's own messages begin.
        const int inainte = int(mesaje->Log().size());
        EXPECT_EQ(Deschide(c.dala), c.ecrane) << c.dala;
        const QStringList spuse = c.refuzat        ? QStringList{refuz}
                                  : c.dala == 9 ? QStringList{QString::fromLatin1(kPrelucrareIndisponibila)}
                                                : QStringList();
        EXPECT_EQ(mesaje->Texts().mid(inainte), spuse) << c.dala;
    }
    // With no login in force the rights are not applied: tile 1, refused above, now opens.
    dm->Logat = false;
    EXPECT_EQ(Deschide(1), QStringList{"fActualizareSectii"});
}

// A person's money rights are the personnel clerk's work by either way to
// them: the hub's tile asks what the employee hub's "Drepturi banesti"
// asks, so a guest (or a login with nothing ticked) is told before the
// window opens, never after typing a salary.
TEST_F(Hub, TheMoneyRightsTileAsksWhatTheEmployeeHubAsks)
{
    const QString refuz = QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    struct Caz {
        const char* cine;
        bool administrare, salarizare, personal, guest;
    } cazuri[] = {
        {"administrator", true, false, false, false}, {"personal", false, false, true, false},
        {"salarizare", false, true, false, false},    {"vizitator", false, false, false, true},
        {"nimic", false, false, false, false},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.cine);
        dm->Logat = true;
        dm->DreptAdministrare = c.administrare;
        dm->DreptSalarizare = c.salarizare;
        dm->DreptPersonal = c.personal;
        dm->DreptGuest = c.guest;
        const bool poate = Permis(Operatie::DatePersonal);
        // Pins Permis to the table first, so the check on the tile does not rest on Permis alone.
        // For "salarizare" both flags are false, so poate is false and the refusal must appear.
        EXPECT_EQ(poate, c.administrare || c.personal);
        const int inainte = int(mesaje->Log().size());
        Deschide(8);
        // Looks for the refusal among the new messages instead of comparing the whole list, so
        // other messages from the tile do not fail the case.
        EXPECT_EQ(mesaje->Texts().mid(inainte).contains(refuz), !poate) << mesaje->Texts().join(u'|').toStdString();
    }
    dm->Logat = false;
}

TEST_F(Hub, TheEmployeeCardWorksOnTheChosenSectionWithTheFunctionsOfTheSalaryType)
{
    for (const auto& [tip, camp] : {std::pair{1, "varchar"}, {2, "varchar"}, {0, "denumire"}}) {
        TipSalarizare(tip);
        QStringList oferite;
        // Runs while each window is open, which is when the section filter and the switched
        // function list can be seen; the checks after the click cover their removal.
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fSelSectie) {
                // Moving tSectii to section 2 before accepting is how the choice reaches the hub:
                // the picker's current record is the chosen section.
                dm->tSectii->Locate("id", {2});
                f.SetModalResult(mrOk);
                return;
            }
            EXPECT_EQ(functia->ListField(), QString::fromLatin1(camp));
            TDataSet* lista = functia->ListSource()->DataSet();
            for (lista->First(); !lista->Eof(); lista->Next())
                oferite << lista->FieldByName(functia->ListField()).AsString();
            EXPECT_EQ(dm->tPersonal->RecordCount(), 2);  // B and C
        });
        hub->QuenorButtonClick(2);
        EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fPersonal"}));
        EXPECT_EQ(oferite, QStringList{tip == 0 ? "PROFESOR" : "PROFESOR S I"}) << tip;
        // Types 1 and 2 switch the field to "varchar" for the card, so this proves it is put back.
        // For type 0 it was "denumire" all along.
        EXPECT_EQ(functia->ListField(), QStringLiteral("denumire"));
        EXPECT_EQ(functia->ListSource(), dm->sFunctii);
        EXPECT_FALSE(dm->tPersonal->Filtered());
    }
    // The picker cancelled: no card, no filter.
    ModalAsteptat hook([](TForm&) {});
    hub->QuenorButtonClick(2);
    EXPECT_EQ(hook.Shown(), QStringList{"fSelSectie"});
    EXPECT_FALSE(dm->tPersonal->Filtered());
}

TEST_F(Hub, KeysOfTheHub)
{
    ModalAsteptat hook([](TForm&) {});
    hub->Action1->Execute();  // F11
    EXPECT_EQ(hook.Shown(), QStringList{"fMeniuPersonal"});
    hub->ActionList1->Find("QuenorButton12Action")->Execute();  // "C"
    EXPECT_EQ(hook.Shown().last(), QStringLiteral("fActualizarePuncteLucru"));
    // ShowModal blocks until the hub closes, so Escape has to be sent from inside the hook. The
    // key handler must both hide the window and make ShowModal return mrCancel.
    ModalAsteptat inchide([this](TForm& f) {
        int key = Qt::Key_Escape;
        hub->FormKeyDown(key, 0);
        EXPECT_FALSE(f.Showing());
    });
    EXPECT_EQ(hub->ShowModal(), mrCancel);
}
