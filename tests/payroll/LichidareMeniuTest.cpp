// The settlement menu: its captions and screens by salary type and month,
// its keys, and the section dispatch to the entry screens.
#include "StatDb.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorButton.h"
#include "payments/uViramente.h"
#include "personnel/uPersoanaRetineri.h"
#include "shell/Ecrane.h"
#include "shell/uSelSectie.h"
#include "timesheet/FerestrePontaj.h"
#include "timesheet/uEsalonareCo.h"
#include "timesheet/uPontajSalarizare.h"

#include <memory>

// Drives the settlement menu through its own handlers and checks which windows come up, in which
// order, and what the shared data module looks like afterwards. Each test first brings the
// database, the data module or the global form pointers into the wanted state, then installs a
// modal hook, and only then presses a tile, because the hook is what answers the windows the press
// opens. The windows recorded by the hook are compared as a whole list, so an extra or a missing
// one fails. Forms built inside a test are reached through globals, so they are deleted or their
// globals cleared before the test ends.
class LichidareMeniu : public StatDb {};

TEST_F(LichidareMeniu, CaptiuniSiFerestreDupaTipSiLuna)
{
    // The screens of tiles 6 and C, closed at once; the section picker
    // answered.
    TForm acord(nullptr, QStringLiteral("fAcord")), cumul(nullptr, QStringLiteral("fcumulsialtele")),
        stimulente(nullptr, QStringLiteral("fStimulente"));
    // The menu finds its entry screens through these globals, so they point at the local forms for
    // as long as the test runs.
    fAcord = &acord;
    fcumulsialtele = &cumul;
    fStimulente = &stimulente;
    struct Caz {
        // An empty ecran7 means that only the captions are checked and tile 7 is not pressed.
        int tip, luna, anul;
        const char *buton7, *buton10;
        QStringList ecran7;
    };
    // Type 1 changes its caption between May and June 2011, and May 2012 falls on the later side,
    // so year and month count together: a test on the month alone would fail the third row. Type 3
    // has the same captions in both of its months, and types 0 and 7 get the piecework caption
    // even in May 2011.
    const Caz cazuri[] = {
        {1, 5, 2011, "Stat luna mai", "Stimulente", {}},
        {1, 6, 2011, "Operatii acord", "Stimulente", {"fSelSectie", "fAcord"}},
        {1, 5, 2012, "Operatii acord", "Stimulente", {"fSelSectie", "fAcord"}},
        {3, 5, 2011, "Plata cu ora/Cumul", "Stat plata cu ora/Cumul", {"fSelSectie", "fcumulsialtele"}},
        {3, 10, 2012, "Plata cu ora/Cumul", "Stat plata cu ora/Cumul", {"fSelSectie", "fcumulsialtele"}},
        {0, 5, 2011, "Operatii acord", "Stimulente", {"fSelSectie", "fAcord"}},
        {7, 10, 2012, "Operatii acord", "Stimulente", {"fSelSectie", "fAcord"}},
    };
    // The loop overwrites the current month and year of the shared data module, so they are kept
    // here and put back after it.
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    for (const Caz& c : cazuri) {
        // The type is always written to the October 2012 row; the month of the case goes only into
        // the data module. The two are therefore varied independently.
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1 where luna = 10 and anul = 2012")
                     .arg(c.tip));
        // The update goes straight to the database, so the table is read again and then placed
        // back on the October 2012 row before the menu looks at it.
        Reciteste({dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        dm->LunaCurenta = c.luna;
        dm->AnulCurent = c.anul;
        // Calling the show handler directly renews the captions for each case without opening the
        // menu window.
        meniu()->FormShow();
        EXPECT_EQ(meniu()->QuenorButton[7]->Caption(), QString::fromLatin1(c.buton7)) << c.tip << " " << c.luna;
        EXPECT_EQ(meniu()->QuenorButton[10]->Caption(), QString::fromLatin1(c.buton10)) << c.tip;
        if (c.ecran7.isEmpty())
            continue;
        // OK in the picker lets the run go on to the entry screen; the cancel closes that screen
        // at once.
        ModalAsteptat hook([](TForm& f) { f.SetModalResult(&f == fSelSectie ? mrOk : mrCancel); });
        meniu()->QuenorButtonClick(7);
        EXPECT_EQ(hook.Shown(), c.ecran7) << c.tip << " " << c.luna;
    }
    dm->LunaCurenta = luna;
    dm->AnulCurent = anul;
    // The three forms are locals and die with this scope, so the globals must not keep their
    // addresses.
    fAcord = fcumulsialtele = fStimulente = nullptr;
}

TEST_F(LichidareMeniu, ShowScrieCaptiunileSiIeseDinModulDiferenta)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 3 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    // Set beforehand, so that finding it false afterwards proves that showing the menu cleared it.
    qrStatLichidare->StatDiferenta = true;
    ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
    fLichidare->ShowModal();
    EXPECT_EQ(meniu()->QuenorButton[7]->Caption(), QStringLiteral("Plata cu ora/Cumul"));
    EXPECT_EQ(meniu()->QuenorButton[10]->Caption(), QStringLiteral("Stat plata cu ora/Cumul"));
    EXPECT_FALSE(qrStatLichidare->StatDiferenta);
    EXPECT_EQ(fLichidare->Caption(), QStringLiteral("Lichidare"));
}

TEST_F(LichidareMeniu, SaisprezeceDaleCuTastele)
{
    // Tiles are counted from 1, so entry 0 is only a filler and sixteen tiles need 17 entries.
    // Keys do not follow the tile numbers: tile 2 answers to 7 and tile 10 to C.
    const char* taste[17] = {nullptr, "1", "7", "8", "2", "3", "4", "6", "5", "9", "C", "A", "D", "0", "B", "E", "I"};
    // A fatal check, since the loop below indexes up to 16.
    ASSERT_EQ(meniu()->QuenorButton.size(), 17u);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(meniu()->QuenorButton[size_t(i)]->FirstCaption(), QString::fromLatin1(taste[i])) << i;
        EXPECT_EQ(meniu()->QuenorButton[size_t(i)]->Name, QStringLiteral("QuenorButton%1").arg(i));
    }
    EXPECT_EQ(meniu()->QuenorButton[5]->Caption(), QStringLiteral("Stat lichidare"));
    EXPECT_EQ(meniu()->QuenorButton[16]->Caption(), QStringLiteral("Initializare penalizari/diminuari"));
}

TEST_F(LichidareMeniu, SelectorAnulatNuDeschideNimicSiLasaPersonalulNefiltrat)
{
    // The timesheet as the start-up makes it.
    CreeazaFerestrelePontaj();
    // Declared outside the block because the hook, and its list, end with it.
    QStringList aratate;
    {
        ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
        meniu()->QuenorButton1Click();
        aratate = hook.Shown();
    }
    delete fPontajSalarizare;
    delete fEsalonareCo;
    // Only the picker showed.
    EXPECT_EQ(aratate, QStringList{QStringLiteral("fSelSectie")});
    // Both the switch and the text are checked: a filter that is off could still have its text
    // left behind.
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_TRUE(dm->tPersonal->Filter().isEmpty());
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(LichidareMeniu, EcranPeSectiaAleasaFiltratCatTimpSeArata)
{
    // The deductions screen as the start-up makes it: it sees the chosen
    // section's employees only.
    new TfPersoanaRetineri(nullptr);
    QStringList vazuti;
    {
        // Called once for each window: the picker is answered with section 2, and the deductions
        // screen is used to look at the employees table while it is open. After it closes the
        // filter is gone, so the names have to be collected here.
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fSelSectie) {
                ASSERT_TRUE(dm->tSectii->Locate("id", {2}));
                f.SetModalResult(mrOk);
                return;
            }
            for (dm->tPersonal->First(); !dm->tPersonal->Eof(); dm->tPersonal->Next())
                vazuti << dm->tPersonal->FieldByName("nume").AsString();
            f.SetModalResult(mrCancel);
        });
        meniu()->QuenorButton4Click();
        EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fPersoanaRetineri"}));
    }
    delete fPersoanaRetineri;
    EXPECT_EQ(vazuti, QStringList{QStringLiteral("CODRU")});
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_TRUE(dm->tPersonal->Filter().isEmpty());
}

TEST_F(LichidareMeniu, DalaFaraEcranSpuneCaNuEDisponibila)
{
    // Lista viramente: without the transfers window the tile says the work
    // is not available; with it, the tile opens it.
    ASSERT_EQ(fViramente, nullptr);
    {
        // No window may open in this block; its own scope ends this hook before the next one is
        // installed.
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        meniu()->QuenorButton3Click();
        EXPECT_TRUE(mesaje->Shown(QString::fromLatin1(kPrelucrareIndisponibila)));
        EXPECT_TRUE(hook.Shown().isEmpty());
    }
    std::unique_ptr<TForm> viramente(new TfViramente(nullptr));
    ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
    meniu()->QuenorButton3Click();
    EXPECT_EQ(hook.Shown(), QStringList{QStringLiteral("fViramente")});
}

namespace {

// A stand-in for the other-statements dialog of universities: its action
// sets qManevra to the rows of a section (BIROU has none), and its two
// reports print the rows' names.
class AlteStateDeProba : public TForm, public EcranAlteState {
public:
    AlteStateDeProba() : TForm(nullptr, QStringLiteral("fAlteState"))
    {
        // Loops over the addresses of the two members, so that each new report is stored in the
        // member itself; before this loop both pointers are unset.
        for (TQuickRep** r : {&stat, &centralizator}) {
            *r = new TQuickRep(this, r == &stat ? QStringLiteral("qrStatPartial") : QStringLiteral("qrCentralizator"));
            (*r)->DataSet = dm->qManevra;
            // The detail band repeats for each row of qManevra, and the test later collects the
            // printed items by the name "nume".
            auto* b = new TQRBand(*r, QStringLiteral("detaliu"));
            b->BandType = rbDetail;
            auto* e = new TQRExpr(b, QStringLiteral("nume"));
            e->Expression = QStringLiteral("nume");
        }
    }
    void ExtindeActiuni() override { extinse = true; }
    // The test flips peSectii to choose between a statement per section and the summary.
    bool StatePeSectii() const override { return peSectii; }
    TQuickRep* RaportStat() override { return stat; }
    TQuickRep* RaportCentralizator() override { return centralizator; }

    bool extinse = false, peSectii = true;
    TQuickRep *stat, *centralizator;
};

}  // namespace

TEST_F(LichidareMeniu, Tipul3StatePeSectiiDoarCuRanduri)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 3 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    AlteStateDeProba dialog;
    fAlteState = &dialog;
    QStringList previzualizate;
    // One full press of the tile: `ok` answers the dialog, `linii` are the section lines to tick.
    // The list is emptied first, so each run is judged on its own names.
    const auto apasa = [&](bool ok, const QList<int>& linii) {
        previzualizate.clear();
        ModalAsteptat hook([&](TForm& f) {
            if (&f == &dialog) {
                // Only the text is set here and the query stays closed. The section parameter is
                // left for the run under test to fill.
                dm->qManevra->Close();
                dm->qManevra->SQL.SetText(dialog.peSectii ? QStringLiteral("select nume from salarii0001.personal "
                                                                           "where idsectie = :idsectie order by nume")
                                                          : QStringLiteral("select nume from salarii0001.personal "
                                                                           "order by nume"));
                f.SetModalResult(ok ? mrOk : mrCancel);
            } else if (&f == fCereSectii) {
                for (int l : linii)
                    fCereSectii->jclb->SetBifat(l, true);
                f.SetModalResult(mrOk);
            } else if (&f == fQuenorPreview) {
                // Each name is stored with its report in front, as in "qrStatPartial:ALBU", which
                // shows which of the two reports printed it.
                TQuickRep* r = fQuenorPreview->RaportCurent;
                for (const TQRPage& p : r->Pages())
                    for (const TQRPageItem* i : p.ItemsNamed("nume"))
                        previzualizate << r->Name + u':' + i->Text;
                f.SetModalResult(mrCancel);
            }
        });
        // Its key, C.
        meniu()->ActionList1->Find(QStringLiteral("QuenorButton10Action"))->Execute();
    };
    // PRODUCTIE has ALBU and BALAN; BIROU, emptied here, shows nothing.
    pg->exec("update salarii0001.personal set idsectie = 1 where id = 3");
    // CODRU has just been moved to section 1, so PRODUCTIE prints three names although both lines
    // are ticked.
    apasa(true, {0, 1});
    EXPECT_TRUE(dialog.extinse);
    EXPECT_EQ(previzualizate, (QStringList{"qrStatPartial:ALBU", "qrStatPartial:BALAN", "qrStatPartial:CODRU"}));
    EXPECT_FALSE(dm->qManevra->Active());

    // The summary: the rows of the statement as the dialog set it.
    dialog.peSectii = false;
    // CODRU goes back to section 2, yet the summary still lists all three, as its query has no
    // section condition. No line needs ticking.
    pg->exec("update salarii0001.personal set idsectie = 2 where id = 3");
    apasa(true, {});
    EXPECT_EQ(previzualizate, (QStringList{"qrCentralizator:ALBU", "qrCentralizator:BALAN", "qrCentralizator:CODRU"}));

    // Cancelled: nothing shown, the bank accounts read again all the same.
    dm->tConturiLaBanci->Close();
    apasa(false, {});
    EXPECT_TRUE(previzualizate.isEmpty());
    EXPECT_TRUE(dm->tConturiLaBanci->Active());
    fAlteState = nullptr;
}

TEST_F(LichidareMeniu, IntrebareaStatuluiPastreazaAlegereaSiEscAnuleaza)
{
    // The hook sets no result for the question itself, so the mrCancel expected below must come
    // from the form's own handling of Escape.
    ModalAsteptat hook([](TForm& f) {
        if (&f != fIntrebareStat)
            return f.SetModalResult(mrCancel);
        int key = Qt::Key_Escape;
        fIntrebareStat->FormKeyDown(key, 0);
    });
    fIntrebareStat->SetItemIndex(1);
    EXPECT_EQ(fIntrebareStat->ShowModal(), mrCancel);
    // Cancelled: no question, no checklist, no list.
    StatLichidare();
    // One entry comes from the direct ShowModal, the other from StatLichidare.
    EXPECT_EQ(hook.Shown(), (QStringList{"fIntrebareStat", "fIntrebareStat"}));
    EXPECT_EQ(fIntrebareStat->ItemIndex(), 1);
    fIntrebareStat->SetItemIndex(0);
    EXPECT_EQ(fIntrebareStat->ItemIndex(), 0);
}
