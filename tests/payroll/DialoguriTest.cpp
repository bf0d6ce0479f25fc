// The kind dialog and the two catalogue pickers of the summaries.
#include "FluturasDb.h"
#include "tests/support/ArataModal.h"

#include <QRadioButton>

using namespace payroll;

// Drives the modal dialogs by handing each one a hook that runs while ShowModal is open, presses
// keys or reads controls there, and sets the modal result that ShowModal then returns. The dialogs
// read shared state: the kind dialog takes its two flags from the caller before it opens, and the
// pickers work on the current row and contents of dm's tables. Each test therefore sets flags and
// rows first, then opens the dialog.
class Dialoguri : public FluturasDb {};

TEST_F(Dialoguri, KindDialogOffersWhatItsCallerPrintsAndAnswersItsKeys)
{
    struct Caz {
        bool pentruSporuri, cuConcedii;
        int oferite;
    };
    // With PentruSporuri set the count stays at 3 even though CuConcediiAsigurari is also true;
    // without it, that flag makes the difference between 4 and 5.
    for (const Caz& c : {Caz{true, true, 3}, Caz{false, false, 4}, Caz{false, true, 5}}) {
        fIntrebare->PentruSporuri = c.pentruSporuri;
        fIntrebare->CuConcediiAsigurari = c.cuConcedii;
        ModalAsteptat hook([&](TForm& f) {
            EXPECT_EQ(fIntrebare->rg1->Numar(), c.oferite);
            // From the second round on, the previous one left PeTipuriPersonal chosen, so this
            // also checks that opening goes back to General.
            EXPECT_EQ(fIntrebare->Fel(), TfIntrebare::General);
            // Enter on a kind accepts it.
            fIntrebare->rg1->SetItemIndex(TfIntrebare::PeTipuriPersonal);
            int tasta = Qt::Key_Return;
            fIntrebare->DBEdit1KeyDown(tasta, 0);
            // The handler takes the key by reference and zeroes it to mark it as consumed.
            EXPECT_EQ(tasta, 0);
            EXPECT_EQ(f.ModalResult(), mrOk);
        });
        EXPECT_EQ(fIntrebare->ShowModal(), mrOk);
        EXPECT_EQ(fIntrebare->Fel(), TfIntrebare::PeTipuriPersonal);
    }
    EXPECT_EQ(fIntrebare->rg1->Text(3), QStringLiteral("Centralizator pe pun&cte de lucru/surse de finantare"));
    ModalAsteptat hook([](TForm&) {
        int tasta = Qt::Key_Escape;
        fIntrebare->DBEdit1KeyDown(tasta, 0);
    });
    EXPECT_EQ(fIntrebare->ShowModal(), mrCancel);
}

TEST_F(Dialoguri, DeductionPickerStartsAtTheFirstDeductionAndWorkPointPickerStaysWhereItWas)
{
    // Both tables start on their last row, so a picker that moves to the first row can be told
    // from one that leaves the row alone.
    dm->tRetineri->Last();
    dm->tPuncteLucru->Last();
    auto alege = [](TSelectieGrila* f, int tasta) {
        ModalAsteptat hook([&](TForm&) { f->DBGrid1KeyDown(tasta, 0); });
        return f->ShowModal();
    };
    EXPECT_EQ(alege(fSelRetineri, Qt::Key_Return), mrOk);
    EXPECT_EQ(dm->tRetineri->FieldByName("denumire").AsString(), QStringLiteral("Popriri"));
    EXPECT_EQ(fSelRetineri->windowTitle(), QStringLiteral("Selectati retinerea ..."));
    EXPECT_EQ(alege(fSelPunctLucru, Qt::Key_Escape), mrCancel);
    EXPECT_EQ(dm->tPuncteLucru->FieldByName("denumire").AsString(), QStringLiteral("PUNCT SUD"));
}

// A new company has no deduction yet: the picker says where they are made
// instead of showing an empty list; with deductions, no such line.
TEST_F(Dialoguri, AnEmptyDeductionPickerSaysWhereDeductionsAreMade)
{
    // Starts as the opposite of what is expected, so the check fails if the hook never runs.
    bool gol = true;
    ModalAsteptat cuRetineri([&](TForm& f) {
        gol = !fSelRetineri->Gol->isHidden();
        f.SetModalResult(mrCancel);
    });
    fSelRetineri->ShowModal();
    EXPECT_FALSE(gol);
    // The persons' lines go before the kinds they point to. The delete runs on the test's own
    // connection, hence the Refresh.
    pg->exec("delete from salarii0001.persoaneretineri; delete from salarii0001.retineri");
    dm->tRetineri->Refresh();
    QString text;
    ModalAsteptat faraRetineri([&](TForm& f) {
        gol = !fSelRetineri->Gol->isHidden();
        text = fSelRetineri->Gol->text();
        f.SetModalResult(mrCancel);
    });
    fSelRetineri->ShowModal();
    EXPECT_TRUE(gol);
    EXPECT_EQ(text, QStringLiteral("Nu exista retineri: adaugati-le din Operatii banca date (5) - Definire retineri / "
                                   "Drepturi nete (4)."));
    // A payroll clerk may not define them: he is told who may.
    dm->Logat = true;
    dm->DreptSalarizare = true;
    ModalAsteptat faraDrept([&](TForm& f) {
        text = fSelRetineri->Gol->text();
        f.SetModalResult(mrCancel);
    });
    fSelRetineri->ShowModal();
    dm->Logat = dm->DreptSalarizare = false;
    EXPECT_EQ(text, QStringLiteral("Nu exista retineri: le defineste un utilizator cu drept de Administrare sau "
                                   "Personal, din Operatii banca date (5) - Definire retineri / Drepturi nete (4)."));
}
