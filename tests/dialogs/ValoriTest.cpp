/*
 * Drives the advance, period and single-value dialogs by typing into their fields and sending keys
 * or clicks while ShowModal runs. Mode flags are set on the dialog before the showing, because
 * that is when labels, visible fields and first values are worked out, partly from the current
 * month, the working days and a saved setting. A MessageScript in scope gathers the messages
 * raised meanwhile, so a test can compare which refusals spoke and in what order. One dialog
 * object is often shown several times in a test, which also checks what it keeps between showings.
 */
#include "DialogsDb.h"
#include "tests/support/ArataModal.h"

#include "shell/Setari.h"
#include "shell/dialogs/uCerePerioada.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/dialogs/uOreAvans.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kEronata = QStringLiteral("Valoare erontata !");
}

class OreAvans : public DialogsDb {
protected:
    void SetUp() override
    {
        DialogsDb::SetUp();
        f = new TfOreAvans(nullptr);
    }
    void TearDown() override
    {
        delete f;
        DialogsDb::TearDown();
    }
    TfOreAvans* f;
};

TEST_F(OreAvans, PieceWorkAcceptsAWholeNumberOnEnterAndNeverWritesThePercentage)
{
    EXPECT_EQ(fOreAvans, f);
    EXPECT_EQ(f->ProcentAvans, 0);
    f->PentruAcord = true;
    MessageScript mesaje;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(f->Label1->text(), QStringLiteral("Procent realizari"));
        EXPECT_EQ(f->height(), 86);
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("0"));
        EXPECT_EQ(f->Edit3->text(), QStringLiteral("40"));  // the default of ProcAvans
        EXPECT_FALSE(f->Edit2->isVisibleTo(f));
        // A fraction is not a whole number, so this Enter gives the one message and leaves the
        // window open; 85 then passes.
        f->Edit1->setText("7,5");
        Tasta(f->Edit1, Qt::Key_Return);
        EXPECT_EQ(f->ModalResult(), mrNone);
        f->Edit1->setText("85");
        Tasta(f->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(mesaje.Texts(), QStringList{kEronata});
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("85"));
    // "lipsa" comes back because nothing is stored under the name, so the 40 on screen was a
    // default and accepting did not save it.
    EXPECT_EQ(CitesteConfigurare("ProcAvans", "lipsa"), QStringLiteral("lipsa"));
}

TEST_F(OreAvans, AdvanceChecksEachFieldAndWritesThePercentageOnlyWhenAccepted)
{
    ScrieConfigurare("ProcAvans", "35");
    MessageScript mesaje;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(f->Label1->text(), QStringLiteral("Numar ore avans"));
        EXPECT_EQ(f->Label2->text(), QStringLiteral("Tichete avans"));
        EXPECT_EQ(f->Label3->text(), QStringLiteral("Procent calcul avans"));
        EXPECT_EQ(f->height(), 106);
        EXPECT_TRUE(f->Edit2->isVisibleTo(f));
        EXPECT_EQ(f->Edit3->text(), QStringLiteral("35"));
        f->Edit1->setText("80");
        Tasta(f->Edit1, Qt::Key_Return);
        // Enter checks the field it is pressed in: "doi" and, below, "4o" with a letter o each
        // give a message, while 80 and 2 pass.
        f->Edit2->setText("doi");
        Tasta(f->Edit2, Qt::Key_Return);
        f->Edit2->setText("2");
        Tasta(f->Edit2, Qt::Key_Return);
        f->Edit3->setText("4o");
        Tasta(f->Edit3, Qt::Key_Return);
        EXPECT_EQ(f->ModalResult(), mrNone);
        // A field spoiled after its Enter is refused before OK.
        f->Edit1->setText("");
        // 37.5 is a valid percentage, yet the emptied Edit1 stops the acceptance with the third
        // message. Once it holds 80 again, the same Enter in Edit3 closes the window.
        f->Edit3->setText("37.5");
        Tasta(f->Edit3, Qt::Key_Return);
        EXPECT_EQ(f->ModalResult(), mrNone);
        f->Edit1->setText("80");
        Tasta(f->Edit3, Qt::Key_Return);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(mesaje.Texts(), (QStringList{kEronata, kEronata, kEronata}));
    EXPECT_EQ(f->ProcentAvans, 37.5);
    EXPECT_EQ(CitesteConfigurare("ProcAvans", ""), QStringLiteral("37.5"));

    // Escape in any field cancels; nothing is written then.
    ScrieConfigurare("ProcAvans", "30");
    // Each round types 50 over the stored 30, so a write on cancel would show up in the setting.
    for (QLineEdit* camp : {f->Edit1, f->Edit2, f->Edit3}) {
        ModalAsteptat renunta([&](TForm&) {
            f->Edit3->setText("50");
            Tasta(camp, Qt::Key_Escape);
        });
        EXPECT_EQ(f->ShowModal(), mrCancel);
    }
    EXPECT_EQ(CitesteConfigurare("ProcAvans", ""), QStringLiteral("30"));
    EXPECT_EQ(f->ProcentAvans, 37.5);
}

class CerePerioada : public DialogsDb {
protected:
    void SetUp() override
    {
        DialogsDb::SetUp();
        f = new TfCerePerioada(nullptr);
    }
    void TearDown() override
    {
        delete f;
        DialogsDb::TearDown();
    }
    static QStringList Luni(const QComboBox* c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    }
    TfCerePerioada* f;
};

TEST_F(CerePerioada, ListsTheMonthsUpToTheCurrentAndRefusesAReversedRange)
{
    EXPECT_EQ(f->Caption(), QStringLiteral("Calcul prime"));
    EXPECT_EQ(dm->LunaCurenta, 5);
    MessageScript mesaje;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(Luni(f->luna1), (QStringList{"Ianuarie", "Februarie", "Martie", "Aprilie", "Mai"}));
        EXPECT_EQ(Luni(f->luna2), Luni(f->luna1));
        EXPECT_EQ(f->luna1->currentIndex(), 4);
        EXPECT_EQ(f->luna2->currentIndex(), 4);
        EXPECT_EQ(f->procent->text(), QStringLiteral("2"));
        EXPECT_TRUE(f->procent->isVisibleTo(f));
        EXPECT_EQ(f->focusWidget(), f->luna1);
        f->luna1->setCurrentIndex(3);
        f->luna2->setCurrentIndex(1);
        // Index 3 to index 1 is April to February, a reversed range. The focus is moved away
        // first, so finding it on luna1 afterwards proves that the refusal put it there.
        f->procent->setFocus();
        f->j1->click();
        EXPECT_EQ(f->ModalResult(), mrNone);
        EXPECT_EQ(f->focusWidget(), f->luna1);
        f->luna2->setCurrentIndex(3);  // one month is a range too
        f->procent->setText("7.5");
        f->j1->click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    // The reversed range was refused in silence, by keeping the window open and moving the focus.
    EXPECT_TRUE(mesaje.Texts().isEmpty());
    EXPECT_EQ(f->luna1->currentIndex() + 1, 4);
    EXPECT_EQ(f->luna2->currentIndex() + 1, 4);

    // The percentage stays from one showing to the next; Re&nunta cancels.
    ModalAsteptat renunta([&](TForm&) {
        EXPECT_EQ(f->procent->text(), QStringLiteral("7.5"));
        f->j2->click();
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST_F(CerePerioada, EnterMovesOnPastTheHiddenPercentageAndEscapeCancels)
{
    f->FaraProcent = true;
    // Repeats the showing to send Escape from a different control each time. The hidden procent is
    // included: sendEvent delivers to it directly, whether or not it is visible.
    for (QWidget* w : std::initializer_list<QWidget*>{f->luna1, f->luna2, f->procent, f->j1}) {
        ModalAsteptat hook([&](TForm&) {
            EXPECT_FALSE(f->procent->isVisibleTo(f));
            Tasta(f->luna1, Qt::Key_Return);
            EXPECT_EQ(f->focusWidget(), f->luna2);
            Tasta(f->luna2, Qt::Key_Return);
            EXPECT_EQ(f->focusWidget(), f->j1);  // the percentage is hidden
            Tasta(f->j1, Qt::Key_Return);        // moves on, does not accept
            EXPECT_EQ(f->focusWidget(), f->j2);
            EXPECT_EQ(f->ModalResult(), mrNone);
            Tasta(w, Qt::Key_Escape);
        });
        EXPECT_EQ(f->ShowModal(), mrCancel);
    }
    f->FaraProcent = false;
    ModalAsteptat hook([&](TForm&) {
        Tasta(f->luna2, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), f->procent);
        Tasta(f->procent, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), f->j1);
    });
    f->ShowModal();
}

TEST_F(CerePerioada, InJanuaryTheListsHoldOneMonth)
{
    // Set directly on the data module; the lists are filled from it at the showing, so the single
    // entry is both the start and the end of the range.
    dm->LunaCurenta = 1;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(Luni(f->luna1), QStringList{"Ianuarie"});
        EXPECT_EQ(Luni(f->luna2), QStringList{"Ianuarie"});
        f->j1->click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
}

class CereValoare : public DialogsDb {
protected:
    void SetUp() override
    {
        DialogsDb::SetUp();
        f = new TfCereValoare(nullptr);
    }
    void TearDown() override
    {
        delete f;
        DialogsDb::TearDown();
    }
    void Moduri(int concediu, bool lucrate, int preluare)
    {
        // The three are set together so that no mode is left over from the previous row, as the
        // tables run on one dialog. concediu is a number: 1 turns that mode on and 2 does not.
        f->ZileConcediu = concediu;
        f->ZileLucrate = lucrate;
        f->LunaPreluare = preluare;
    }
    TfCereValoare* f;
};

TEST_F(CereValoare, TheModesSetThePromptAndTheFirstValue)
{
    // Label and value are settled separately. For the label, LunaPreluare goes before ZileLucrate,
    // which goes before ZileConcediu. For the value, ZileLucrate starts from the 21 working days
    // and LunaPreluare from the month before the current one, 5 - 1 = 4; January has no earlier
    // month, so the value stays at 0, or at 21 when ZileLucrate is on too.
    struct Caz {
        int concediu;
        bool lucrate;
        int preluare;
        int luna;
        const char* eticheta;
        const char* valoare;
    } cazuri[] = {
        {1, false, 0, 5, "Numar zile concediu odihna", "0"},
        {0, true, 0, 5, "Numar zile lucrate", "21"},
        {1, true, 0, 5, "Numar zile lucrate", "21"},
        {0, false, 1, 5, "Luna pana la care se face preluare", "4"},
        {0, true, 1, 5, "Luna pana la care se face preluare", "4"},
        {0, false, 1, 1, "Luna pana la care se face preluare", "0"},  // January keeps the first value
        {0, true, 1, 1, "Luna pana la care se face preluare", "21"},
        {0, false, 0, 5, "Numarul meu", "0"},  // the caller's prompt
        {2, false, 0, 5, "Numarul meu", "0"},  // 2 is not "on"
    };
    for (const Caz& c : cazuri) {
        Moduri(c.concediu, c.lucrate, c.preluare);
        dm->LunaCurenta = c.luna;
        // The modes write over the label, so it is reset for each row; otherwise the last two rows
        // would find an earlier mode's prompt.
        f->Label1->setText("Numarul meu");
        ModalAsteptat hook([&](TForm&) {
            EXPECT_EQ(f->Label1->text(), QString::fromLatin1(c.eticheta)) << c.eticheta;
            EXPECT_EQ(f->Edit1->text(), QString::fromLatin1(c.valoare)) << c.eticheta;
            // Its title bar says what is asked, never the program's name.
            EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.eticheta)) << c.eticheta;
        });
        f->ShowModal();
    }
}

TEST_F(CereValoare, TheValueIsCheckedAsEachModeSays)
{
    // rezultat is the state right after the click and valoare is what the dialog keeps, even when
    // it refuses. Text that is not a number is kept as -1, so with LunaPreluare on "x" gives two
    // messages: not a number, then outside 1 to 12. With ZileLucrate on as well, 22 breaks the
    // 21-day limit and the month limit, again two messages. A typed -1 for worked days is refused
    // without one.
    struct Caz {
        int concediu;
        bool lucrate;
        int preluare;
        const char* text;
        int rezultat;
        int valoare;
        QStringList mesaje;
    } cazuri[] = {
        {1, false, 0, "21", mrOk, 21, {}},  // equal to the working days
        {1, false, 0, "22", mrNone, 22, {"Valoare incorecta!"}},
        {0, true, 0, "21", mrOk, 21, {}},
        {0, true, 0, "22", mrNone, 22, {"Valoare incorecta!"}},
        {0, true, 0, "-1", mrNone, -1, {}},
        {0, false, 0, "300", mrOk, 300, {}},
        {0, false, 0, "0", mrOk, 0, {}},
        {0, false, 0, "abc", mrNone, -1, {"Introduceti o valoare numerica!"}},
        {0, false, 1, "1", mrOk, 1, {}},
        {0, false, 1, "12", mrOk, 12, {}},
        {0, false, 1, "0", mrNone, 0, {"Valoare incorecta!"}},
        {0, false, 1, "13", mrNone, 13, {"Valoare incorecta!"}},
        {0, false, 1, "x", mrNone, -1, {"Introduceti o valoare numerica!", "Valoare incorecta!"}},
        {0, true, 1, "12", mrOk, 12, {}},
        {0, true, 1, "22", mrNone, 22, {"Valoare incorecta!", "Valoare incorecta!"}},
    };
    pg->exec("update salarii0001.parametri set zilelucratoare = 21");
    // The update goes by SQL behind the open table, so the table is read again before the limit of
    // 21 is relied on.
    dm->tParametrii->Refresh();
    for (const Caz& c : cazuri) {
        Moduri(c.concediu, c.lucrate, c.preluare);
        MessageScript mesaje;
        // No row expects -2, so a hook that never ran cannot pass for mrNone.
        int rezultat = -2;
        ModalAsteptat hook([&](TForm&) {
            f->Edit1->setText(QString::fromLatin1(c.text));
            f->JvXPButton3->click();
            // Read while the window is still up: after a refusal the value ShowModal returns comes
            // from closing the window, not from the check.
            rezultat = f->ModalResult();
        });
        f->ShowModal();
        EXPECT_EQ(rezultat, c.rezultat) << c.text;
        EXPECT_EQ(f->ValoareIntrodusa, c.valoare) << c.text;
        EXPECT_EQ(mesaje.Texts(), c.mesaje) << c.text;
    }
}

TEST_F(CereValoare, EnterAcceptsEscapeAndThePictureButtonCancel)
{
    Moduri(0, false, 0);
    ModalAsteptat enter([&](TForm&) {
        f->Edit1->setText("3");
        Tasta(f->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->ValoareIntrodusa, 3);
    ModalAsteptat esc([&](TForm&) { Tasta(f->Edit1, Qt::Key_Escape); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    ModalAsteptat poza([&](TForm&) { f->j4->click(); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(f->JvXPButton3->text(), QStringLiteral("&De acord"));
}

TEST_F(CereValoare, BothDialogsBlendOnlyWhenTheAlphaIsNot255AndWriteTheBanner)
{
    // The global BanerPrincipal is pointed at this local matrix, so it has to be cleared before
    // the test ends or it would be left dangling.
    TLedMatrix baner;
    BanerPrincipal = &baner;
    TfCerePerioada perioada(nullptr);
    for (int alpha : {255, 200}) {
        AlphaFerestre = static_cast<unsigned char>(alpha);
        for (TForm* d : std::initializer_list<TForm*>{f, &perioada}) {
            ModalAsteptat hook([&](TForm&) {
                // 255 comes first and expects no blending; 200 then turns it on in the same two
                // objects, so the flag has to be worked out at each showing.
                EXPECT_EQ(d->AlphaBlend, alpha != 255) << d->Name.toStdString();
                EXPECT_EQ(baner.Text(), d->Caption());
            });
            d->ShowModal();
        }
    }
    AlphaFerestre = 255;
    BanerPrincipal = nullptr;
}
