// The declarations menu: its tiles and keys, the windows of other parts
// through their pointers (a missing one says so), F11 by the personnel
// right, and the rectifications: the section picker, the list of persons,
// one person's entry and the certificates to rectify.
#include "DeclaratiiDb.h"
#include "components/uQuenorButton.h"
#include "declarations/uConcediiRectificate.h"
#include "declarations/uDecItm.h"
#include "declarations/uPensii.h"
#include "declarations/uPersRec.h"
#include "declarations/uRaportari.h"
#include "declarations/uRectificativa.h"
#include "platform/ui/DbControls.h"
#include "shell/uSelSectie.h"
#include "shell/Ecrane.h"

#include <QPushButton>

// Drives the menu through its action list and click handlers, then judges the result by the names
// of the windows shown and by the texts gathered in mesaje.
class Raportari : public DeclaratiiDb {
protected:
    // The cast is unchecked, so fRaportari must already point to a TfRaportari. It is read again
    // at each call, nothing is kept.
    TfRaportari* meniu() { return static_cast<TfRaportari*>(fRaportari); }

    // Runs the action of the key as the tile's shortcut does; the windows
    // shown (each closed with Cancel).
    QStringList Tasta(const QKeySequence& k)
    {
        // No key event is sent: the action is looked up by its shortcut and the first match wins.
        // Components that are not a TAction are skipped by the null result of the cast.
        TActionList* l = meniu()->ActionList1;
        for (int i = 0; i < l->ComponentCount(); ++i) {
            auto* a = dynamic_cast<TAction*>(l->Components(i));
            if (a && a->ShortCuts.contains(k)) {
                // The hook must stand before Execute, because it answers the windows while Execute
                // is still running.
                ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
                a->Execute();
                return hook.Shown();
            }
        }
        // The empty list alone would look like an action that opened nothing, which some tests
        // expect. The recorded failure tells the two apart.
        ADD_FAILURE() << "no action for " << k.toString().toStdString();
        return {};
    }
};

TEST_F(Raportari, NineTilesWithTheirKeys)
{
    // Row 0 is a filler that is not read, so that row i describes QuenorButton[i]. That is why
    // nine tiles go with a size of 10.
    const char* const dale[10][2] = {{nullptr, nullptr},
                                     {"Somaj (A.J.O.F.M.)", "1"},
                                     {"Cumul", "7"},
                                     {"Rectificari", "5"},
                                     {"Sanatate (C.A.S.S.)", "3"},
                                     {"Pensii(C.N.P.A.S.)", "2"},
                                     {"Fise fiscale", "6"},
                                     {"Declaratia 100/102", "8"},
                                     {"I.T.M.", "4"},
                                     {"Declaratie unica 112", "9"}};
    ASSERT_EQ(meniu()->QuenorButton.size(), 10u);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(meniu()->QuenorButton[size_t(i)]->Caption(), QString::fromLatin1(dale[i][0])) << i;
        EXPECT_EQ(meniu()->QuenorButton[size_t(i)]->FirstCaption(), QString::fromLatin1(dale[i][1])) << i;
    }
    EXPECT_EQ(fRaportari->Caption(), QStringLiteral("Raportari"));
}

TEST_F(Raportari, KeysOpenTheirDeclarations)
{
    // 4 and the keypad's 4: the labour inspectorate; 1 the unemployment
    // declaration; 2 the pension declaration.
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_4)), QStringList{QStringLiteral("fDecItm")});
    // A QKeySequence with the keypad modifier differs from the plain 4, so the action needs both
    // in its ShortCuts.
    EXPECT_EQ(Tasta(QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_4))), QStringList{QStringLiteral("fDecItm")});
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_1)), QStringList{QStringLiteral("fSomaj")});
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_2)), QStringList{QStringLiteral("fPensii")});
    // 3 the health declaration.
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_3)), QStringList{QStringLiteral("fSanatate")});
    // 7, 8: the cumulation and the D100 screen, through their pointers.
    TForm cumul(nullptr, QStringLiteral("fCumulFirme"));
    TForm d100(nullptr, QStringLiteral("fd100"));
    fCumulFirme = &cumul;
    fd100 = &d100;
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_7)), QStringList{QStringLiteral("fCumulFirme")});
    EXPECT_EQ(Tasta(QKeySequence(Qt::Key_8)), QStringList{QStringLiteral("fd100")});
    // Both windows are locals of this test, so the global pointers must let go of them before they
    // are destroyed.
    fCumulFirme = nullptr;
    fd100 = nullptr;
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(Raportari, AMissingWindowSaysItIsNotAvailable)
{
    for (const auto& k : {Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9})
        EXPECT_TRUE(Tasta(QKeySequence(k)).isEmpty()) << k;
    // The whole list is compared: four keys must give exactly four equal messages, one for each,
    // and no other text.
    EXPECT_EQ(mesaje->Texts(), QStringList(4, QString::fromLatin1(kPrelucrareIndisponibila)));
}

TEST_F(Raportari, F11OpensTheEmployeeHubOnlyWithThePersonnelRight)
{
    TForm hub(nullptr, QStringLiteral("fMeniuPersonal"));
    fMeniuPersonal = &hub;
    TAction* f11 = meniu()->Action1;
    ASSERT_TRUE(f11->ShortCuts.contains(QKeySequence(Qt::Key_F11)));
    // Each call makes its own hook, so the list returned holds the windows of that run alone.
    auto arata = [&] {
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        f11->Execute();
        return hook.Shown();
    };
    // This run comes before the test sets Logat or a right. The exact comparison of messages
    // further down also proves that it was not refused.
    EXPECT_EQ(arata(), QStringList{QStringLiteral("fMeniuPersonal")});
    // A payroll clerk is kept out of "Personal" on the main window: here too.
    dm->Logat = true;
    dm->DreptSalarizare = true;
    EXPECT_TRUE(arata().isEmpty());
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")});
    dm->DreptSalarizare = false;
    dm->DreptPersonal = true;
    EXPECT_EQ(arata(), QStringList{QStringLiteral("fMeniuPersonal")});
    dm->Logat = dm->DreptPersonal = false;
    fMeniuPersonal = nullptr;
}

TEST_F(Raportari, CancellingThePickerOpensNothingAndLeavesTheEmployeesUnfiltered)
{
    // A filter is set beforehand on purpose: on a table that was never filtered, the last two
    // checks would pass even if nothing were cleared.
    dm->tPersonal->SetFilter(QStringLiteral("idsectie = '4'"));
    dm->tPersonal->SetFiltered(true);
    ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
    meniu()->QuenorButton3Click();
    EXPECT_EQ(hook.Shown(), QStringList{QStringLiteral("fSelSectie")});
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_TRUE(dm->tPersonal->Filter().isEmpty());
}

TEST_F(Raportari, PersonsToRectifyAreThoseOfTheSectionChosen)
{
    QStringList vazuti;
    // The same handler answers both windows in turn, the picker first and then the list, and tells
    // them apart by their pointers.
    ModalHookScope hook([&](TForm& f) {
        if (&f == fSelSectie) {
            // The section chosen is the row the cursor of tSectii stands on, so it is moved to id
            // 4 before the window closes with mrOk.
            ASSERT_TRUE(dm->tSectii->Locate("id", {4}));
            f.SetModalResult(mrOk);
            return;
        }
        EXPECT_EQ(&f, fPersRec);
        // The names must be gathered while the list is open, since the filter is gone once the
        // click handler returns.
        for (dm->tPersonal->First(); !dm->tPersonal->Eof(); dm->tPersonal->Next())
            vazuti << dm->tPersonal->FieldByName("nume").AsString();
        f.SetModalResult(mrCancel);
    });
    meniu()->QuenorButton3Click();
    vazuti.sort();
    EXPECT_EQ(vazuti, (QStringList{QStringLiteral("CAZAN"), QStringLiteral("ENE")}));
    EXPECT_FALSE(dm->tPersonal->Filtered());
}

// Chooses an item of a list as the clerk does.
void Alege(QComboBox* c, int i)
{
    // Qt does not emit activated when the index is set from code, so it is emitted by hand. The
    // index goes first, so that a slot reading the list finds the new item.
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

class Rectificari : public DeclaratiiDb {
protected:
    void SetUp() override
    {
        DeclaratiiDb::SetUp();
        dm->tRec->Close();
        dm->tRec->Open();
        // The entry is made for the current row of tPersonal. Person 1 is ALBU ANA, on whom the
        // rows expected in these tests rest.
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
    }
    QList<QStringList> Lista()
    {
        // Read over pg, not from the screen's data sets, so it shows what reached the server. A
        // null former name or kind comes back as an empty text, and the five ticks as "t" or "f".
        return pg->rows("select idpers, nume, coalesce(numevechi, ''), coalesce(tipm, ''), rectsomaj, rectpensii, "
                        "rectsanatate, rectconcedii, rectfiscala from salarii0001.rectificari order by id");
    }
};

TEST_F(Rectificari, APersonPutOnTheListOnceWithHisFormerIdentity)
{
    auto adauga = [&](const QString& nume, bool somaj) {
        Pe(fPersRec, [&] { fPersRec->JvXPButton1Click(); }, [&](TForm& f) {
            ASSERT_EQ(&f, fRectificativa);
            fRectificativa->numevechi->setText(nume);
            Alege(fRectificativa->tipm, 0);
            // A click toggles the box. The second call leaves it alone, so the "t" of the first
            // must survive the edit.
            if (somaj)
                fRectificativa->rectsomaj->click();
            fRectificativa->JvXPButton2Click();
        });
    };
    adauga(QStringLiteral("POPA"), true);
    // Item 0 of tipm is written as "M", and of the five ticks only rectsomaj is set.
    EXPECT_EQ(Lista(), (QList<QStringList>{{"1", "ALBU ANA", "POPA", "M", "t", "f", "f", "f", "f"}}));
    // Again: the same entry is edited, never a second one.
    adauga(QStringLiteral("IONITA"), false);
    EXPECT_EQ(Lista(), (QList<QStringList>{{"1", "ALBU ANA", "IONITA", "M", "t", "f", "f", "f", "f"}}));
}

TEST_F(Rectificari, NoDeclarationTickedIsRefusedAndCancellingLeavesTheListAsItWas)
{
    Pe(fPersRec, [&] { fPersRec->JvXPButton1Click(); }, [&](TForm& f) {
        fRectificativa->JvXPButton2Click();
        // A refused save leaves the result at mrNone, so the window stays open and needs
        // JvXPButton3Click to close it.
        EXPECT_EQ(f.ModalResult(), mrNone);
        fRectificativa->JvXPButton3Click();
    });
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Bifati cel putin o declaratie pentru rectificare!")});
    EXPECT_TRUE(Lista().isEmpty());
}

TEST_F(Rectificari, TakingAPersonOffClearsHisCertificatesOfEveryMonth)
{
    pg->exec("insert into salarii0001.rectificari(idpers, nume, rectconcedii) values (1, 'ALBU ANA', true);"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, rectificare, tipm, dinaltaluna) "
             "values (1, 9, 2012, 'AB', '1', true, 'M', false), (1, 10, 2012, 'AB', '2', true, 'A', false), "
             "(2, 10, 2012, 'AB', '3', true, 'S', false)");
    // The row was inserted over pg, behind the back of tRec, which must be read again before the
    // person can be taken off.
    dm->tRec->Refresh();
    Pe(fPersRec, [&] { fPersRec->JvXPButton2Click(); });
    EXPECT_TRUE(Lista().isEmpty());
    // Certificates 1 and 2 are ALBU's, of September and October, and both lose the mark. Number 3
    // belongs to person 2 and keeps it.
    EXPECT_EQ(pg->rows("select numar, rectificare from salarii0001.concediimedicale order by numar"),
              (QList<QStringList>{{"1", "f"}, {"2", "f"}, {"3", "t"}}));
}

TEST_F(Rectificari, CertificatesOfTheMonthMarkedWithTheirKind)
{
    // Four cases: 1 and 2 are ordinary ones of October, 3 has dinaltaluna set and 4 is of
    // September. Only the first two may be listed.
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, rectificare, dinaltaluna) "
             "values (1, 10, 2012, 'AB', '1', false, false), (1, 10, 2012, 'AB', '2', false, false), "
             "(1, 10, 2012, 'AB', '3', false, true), (1, 9, 2012, 'AB', '4', false, false)");
    QStringList listate;
    // Starts as true, so that the check below fails if the window is never reached.
    bool activ = true;
    Pe(fPersRec, [&] { fPersRec->JvXPButton1Click(); }, [&](TForm& f) {
        if (&f == fRectificativa) {
            activ = fRectificativa->JvXPButton1->isEnabled();
            fRectificativa->rectconcedii->click();
            // Opens the certificates' window, for which this same handler runs again, nested. The
            // entry itself is saved only after that window has closed.
            fRectificativa->JvXPButton1Click();
            fRectificativa->JvXPButton2Click();
            return;
        }
        ASSERT_EQ(&f, fConcediiRectificate);
        TZQuery* q = extra_dm->qConcediiMedicale;
        for (q->First(); !q->Eof(); q->Next())
            listate << q->FieldByName("numar").AsString();
        // The tick and the kind go to the row the query stands on. With number 1 located and item
        // 2 chosen, that row alone becomes "t" and "S".
        ASSERT_TRUE(q->Locate("numar", {"1"}));
        fConcediiRectificate->rectificare->click();
        Alege(fConcediiRectificate->tipm, 2);
        fConcediiRectificate->JvXPButton1Click();
    });
    // Disabled until the medical-leave box is ticked.
    EXPECT_FALSE(activ);
    // Only the month's certificates entered in it.
    listate.sort();
    EXPECT_EQ(listate, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(pg->rows("select numar, rectificare, coalesce(tipm, '') from salarii0001.concediimedicale order by numar"),
              (QList<QStringList>{{"1", "t", "S"}, {"2", "f", ""}, {"3", "f", ""}, {"4", "f", ""}}));
    // Former name and kind were left blank here: the medical-leave tick alone is enough for the
    // entry to be accepted.
    EXPECT_EQ(Lista(), (QList<QStringList>{{"1", "ALBU ANA", "", "", "f", "f", "f", "t", "f"}}));
}

TEST_F(Rectificari, AKindOfChangeTheListDoesNotOfferIsRefused)
{
    // The 'X' is written straight into the table, since the list has no such item to choose.
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, rectificare, tipm, dinaltaluna) "
             "values (1, 10, 2012, 'AB', '1', true, 'X', false)");
    TZQuery* q = extra_dm->qConcediiMedicale;
    // The certificates' window is shown here without the person's entry before it, so the test
    // opens the query itself, and the parameter must be set before Open.
    q->ParamByName("idpers").SetAsInteger(1);
    q->Open();
    Pe(fConcediiRectificate, [&] { fConcediiRectificate->JvXPButton1Click(); });
    q->Close();
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Tipul modificarii certificatului AB 1 trebuie sa fie M, A sau S !")));
    EXPECT_EQ(pg->scalar("select tipm from salarii0001.concediimedicale"), QStringLiteral("X"));
}
