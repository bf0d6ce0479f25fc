/*
 * Drives the employee picker and the section picker through whole showings against the small
 * company that DialogsDb seeds. A test first arms a ModalAsteptat hook and then calls ShowModal,
 * so the hook's body presses keys and reads the list while the window is up, and the checks after
 * ShowModal look at the result and the choice. A body that leaves the window open still ends in
 * mrCancel. The lists are filled from tables of the shared data modules, so the filter in force
 * and the bound company decide what a showing offers.
 */
#include "DialogsDb.h"
#include "tests/support/ArataModal.h"
#include "tests/platform_ui/UiTest.h"

#include "shell/Setari.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QStringList Linii(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// "x" for a ticked line, "." for the others.
QString Bife(const TListaBife* l)
{
    // One character per line in list order: "x.x" is three lines with the first and the last
    // ticked. A partly checked line would count as ".".
    QString t;
    for (int i = 0; i < l->count(); ++i)
        t += l->item(i)->checkState() == Qt::Checked ? u'x' : u'.';
    return t;
}

}  // namespace

// Gives each test its own employee picker over a freshly bound company. The filter a test sets
// lives on the shared tPersonal table and not in the dialog, so TearDown has to lift it
// separately.
class CereSalariat : public DialogsDb {
protected:
    void SetUp() override
    {
        // The base comes first because it binds the company the picker reads. A failed assertion
        // there ends just the base method, so f is still created and TearDown has a pointer to
        // delete.
        DialogsDb::SetUp();
        f = new TfCereSalariat(nullptr);
    }
    void TearDown() override
    {
        dm->tPersonal->SetFiltered(false);
        delete f;
        DialogsDb::TearDown();
    }
    void Filtru(const QString& filtru)
    {
        dm->tPersonal->SetFilter(filtru);
        dm->tPersonal->SetFiltered(true);
    }
    TfCereSalariat* f;
};

TEST_F(CereSalariat, ListsTheFilteredEmployeesAndTheKeysTickAndClose)
{
    EXPECT_EQ(fCereSalariat, f);
    EXPECT_EQ(f->Caption(), QStringLiteral("Selectare persoane ..."));
    EXPECT_EQ(f->Label1->text(), QStringLiteral("(* / - ) selectare / deselectare totala"));
    Filtru("idsectie = '1'");
    // Parks the table on id 4, so that finding id 1 during the showing proves the picker moved it
    // back to the start.
    dm->tPersonal->Last();
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(Linii(f->jclb), (QStringList{"ALBU ANA", "BALAN ION", "DRAGU EMIL"}));
        EXPECT_EQ(dm->tPersonal->FieldByName("id").AsInteger(), 1);  // back on the first row
        EXPECT_FALSE(f->listeaza1->isVisibleTo(f));
        EXPECT_FALSE(f->listeaza->isVisibleTo(f));
        EXPECT_EQ(f->jclb->currentRow(), 0);
        EXPECT_EQ(Bife(f->jclb), QStringLiteral("..."));
        Tasta(f->jclb, Qt::Key_Asterisk, Qt::KeypadModifier);
        EXPECT_EQ(Bife(f->jclb), QStringLiteral("xxx"));
        Tasta(f->jclb, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(Bife(f->jclb), QStringLiteral("..."));
        f->jclb->SetBifat(0, true);
        f->jclb->setCurrentRow(2);
        EXPECT_EQ(f->ModalResult(), mrNone);
        Tasta(f->jclb, Qt::Key_Return);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(Bife(f->jclb), QStringLiteral("x.x"));
    // The callers' walk: one line per row, the index held at the last line.
    QList<int> alesi;
    // linie stays in step with the table as long as the filter is the one the list was filled
    // with. Rows 0, 1 and 2 are ids 1, 2 and 4, and the ticks "x.x" pick 1 and 4.
    int linie = 0;
    for (dm->tPersonal->First(); !dm->tPersonal->Eof(); dm->tPersonal->Next(), ++linie)
        if (f->Bifat(linie))
            alesi << dm->tPersonal->FieldByName("id").AsInteger();
    EXPECT_EQ(alesi, (QList<int>{1, 4}));
    EXPECT_EQ(f->PersoaneSelectate(), (QList<int>{1, 4}));
    EXPECT_TRUE(f->Bifat(7));  // past the end reads the last line

    // A new showing starts with nothing ticked; Escape cancels.
    ModalAsteptat renunta([&](TForm&) {
        EXPECT_EQ(Bife(f->jclb), QStringLiteral("..."));
        Tasta(f->jclb, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST_F(CereSalariat, AnEmptyListIgnoresEnterAndTheTotalKeys)
{
    Filtru("idsectie = '9'");
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(f->jclb->count(), 0);
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Asterisk, Qt::Key_Minus})
            Tasta(f->jclb, key);
        EXPECT_EQ(f->ModalResult(), mrNone);
        // With no last line to fall back on, the answer is false.
        EXPECT_FALSE(f->Bifat(0));
        Tasta(f->jclb, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST_F(CereSalariat, Declaration112ModeListsTheInsuredAndPrintsFromInside)
{
    pg->exec("insert into salarii0001.asiguratb(id, idasig, numeasig, prenasig) values "
             "(10, '1', 'MUNTEANU', 'IOANA'), (11, '2', 'NEAGU', 'PAUL')");
    int sectiuni = 0, directe = 0;
    f->ListeazaSectiuneaBC = [&] {
        ++sectiuni;
        EXPECT_EQ(f->PersoaneSelectate(), QList<int>{10});
    };
    f->ListeazaDirect = [&] { ++directe; };
    f->ModDeclaratie112 = true;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(Linii(f->jclb), (QStringList{"MUNTEANU IOANA", "NEAGU PAUL"}));
        EXPECT_EQ(extra_dm->tAsiguratb->FieldByName("id").AsInteger(), 10);
        EXPECT_TRUE(f->listeaza1->isVisibleTo(f));
        EXPECT_EQ(f->listeaza1->text(), QStringLiteral("Listeaza sectiunea B.C."));
        EXPECT_EQ(f->listeaza->text(), QStringLiteral("Listeaza direct la imprimanta"));
        Tasta(f->jclb, Qt::Key_Return);  // ticks and prints; the window stays
        EXPECT_EQ(f->ModalResult(), mrNone);
        f->listeaza->click();
        EXPECT_EQ(f->ModalResult(), mrNone);
        Tasta(f->listeaza, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(sectiuni, 1);
    EXPECT_EQ(directe, 1);

    // Back in mode 0 the buttons hide and the employees are listed.
    f->ModDeclaratie112 = false;
    ModalAsteptat mod0([&](TForm&) {
        EXPECT_EQ(f->jclb->count(), 4);
        EXPECT_FALSE(f->listeaza1->isVisibleTo(f));
    });
    f->ShowModal();
}

// Gives each test its own section picker. An accepted choice is kept in the workstation's
// configuration rather than in the object, so a test can delete the dialog, or change the company,
// and ask again.
class CereSectii : public DialogsDb {
protected:
    void SetUp() override
    {
        DialogsDb::SetUp();
        f = new TfCereSectii(nullptr);
    }
    void TearDown() override
    {
        delete f;
        DialogsDb::TearDown();
    }
    // Shows the picker, ticks the lines marked "x" in `bife` and ends with `tasta`.
    int Alege(const QString& bife, int tasta)
    {
        ModalAsteptat hook([&](TForm&) {
            // Positions follow the list, not the ids, and any character other than "x" clears its
            // line. bife must not be longer than the list.
            for (int i = 0; i < bife.size(); ++i)
                f->jclb->SetBifat(i, bife[i] == u'x');
            // Enter also ticks the current line, so the first wanted line is made current;
            // otherwise an unwanted one could be added. bife therefore needs at least one "x" when
            // tasta is Return.
            if (tasta == Qt::Key_Return)
                f->jclb->setCurrentRow(int(bife.indexOf(u'x')));
            Tasta(f->jclb, tasta);
        });
        return f->ShowModal();
    }
    // The change of company as the main window makes it.
    bool Schimba(const QString& schema)
    {
        return SchimbaFirma([&] {
            Firma(schema);
            return AlegeFirma() ? int(mrOk) : int(mrCancel);
        });
    }
    TfCereSectii* f;
};

TEST_F(CereSectii, ListsTheWorkingSectionsOrEveryOne)
{
    // With sections, no word of an empty list, and no caller's option.
    {
        ModalAsteptat hook([&](TForm&) {
            EXPECT_TRUE(f->Gol->isHidden());
            EXPECT_TRUE(f->Optiune->isHidden());
            Tasta(f->jclb, Qt::Key_Escape);
        });
        f->ShowModal();
    }
    EXPECT_EQ(f->Caption(), QStringLiteral("Selectare sectii ..."));
    EXPECT_FALSE(f->ToateSectiile);
    ModalAsteptat hook([&](TForm&) {
        // ARHIVA has tip 0 and is left out by default; the other three come in order of name.
        EXPECT_EQ(Linii(f->jclb), (QStringList{"BIROU", "CENZORI", "PRODUCTIE"}));
        // The table keeps the row that the list leaves out, so table rows and list lines do not
        // match one to one.
        EXPECT_EQ(dm->tSectii->FieldByName("id").AsInteger(), 3);  // first row, ARHIVA
    });
    f->ShowModal();
    f->ToateSectiile = true;
    ModalAsteptat toate([&](TForm&) {
        EXPECT_EQ(Linii(f->jclb), (QStringList{"ARHIVA", "BIROU", "CENZORI", "PRODUCTIE"}));
        Tasta(f->jclb, Qt::Key_Asterisk, Qt::KeypadModifier);
        EXPECT_EQ(Bife(f->jclb), QStringLiteral("xxxx"));
        Tasta(f->jclb, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(Bife(f->jclb), QStringLiteral("...."));
        Tasta(f->jclb, Qt::Key_Return);  // ticks the current (first) line
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->SectiiSelectate(), QList<int>{3});
}

TEST_F(CereSectii, OkKeepsTheChoiceOnThisWorkstationAndCancelKeepsThePrevious)
{
    EXPECT_TRUE(f->SectiiSelectate().isEmpty());
    EXPECT_EQ(Alege("x.x", Qt::Key_Return), mrOk);  // BIROU, PRODUCTIE
    // The ids follow the order of the list, by name: BIROU is 2 and PRODUCTIE is 1.
    EXPECT_EQ(f->SectiiSelectate(), (QList<int>{2, 1}));
    EXPECT_EQ(CitesteConfigurare("SectiiSelectate_1", ""), QStringLiteral("2,1"));
    // The callers' walk over tSectii: unlisted rows take no line.
    QList<int> alese;
    // linie moves for listed rows alone: ARHIVA takes none, then BIROU is 0, CENZORI 1 and
    // PRODUCTIE 2. Counting ARHIVA would shift the ticks by one.
    int linie = 0;
    for (dm->tSectii->First(); !dm->tSectii->Eof(); dm->tSectii->Next()) {
        if (!f->Listata())
            continue;
        if (f->Bifat(linie++))
            alese << dm->tSectii->FieldByName("id").AsInteger();
        EXPECT_EQ(f->SectieSelectata(dm->tSectii->FieldByName("id").AsInteger()), alese.contains(dm->tSectii->FieldByName("id").AsInteger()));
    }
    EXPECT_EQ(alese, (QList<int>{2, 1}));

    // Ticking and cancelling changes nothing.
    EXPECT_EQ(Alege(".x.", Qt::Key_Escape), mrCancel);
    EXPECT_EQ(f->SectiiSelectate(), (QList<int>{2, 1}));
    // The choice outlives the window.
    delete f;
    f = new TfCereSectii(nullptr);
    EXPECT_EQ(f->SectiiSelectate(), (QList<int>{2, 1}));
    // Nothing goes to the shared column.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sectii where selectat is not null"), QStringLiteral("0"));
    // Nothing ticked and OK is a choice too: the empty one.
    EXPECT_EQ(Alege("...", Qt::Key_Escape), mrCancel);
    // Enter would tick the current line, so the empty choice is accepted by setting the result
    // directly.
    ModalAsteptat ok([&](TForm&) { f->SetModalResult(mrOk); });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_TRUE(f->SectiiSelectate().isEmpty());
}

TEST_F(CereSectii, EachCompanyKeepsItsOwnChoice)
{
    EXPECT_EQ(Alege("..x", Qt::Key_Return), mrOk);
    // The same dialog object stays alive across the change, so what it returns must follow the
    // bound company: 8 (DEPOZIT) in the second, then 1 (PRODUCTIE) again in the first.
    FirmaNoua("salarii0002", 1, 2012);
    pg->exec("insert into salarii0002.sectii(id, denumire, tip) values (7, 'ATELIER', 1), (8, 'DEPOZIT', 1)");
    ASSERT_TRUE(Schimba("salarii0002"));
    EXPECT_TRUE(f->SectiiSelectate().isEmpty());
    EXPECT_EQ(Alege(".x", Qt::Key_Return), mrOk);
    EXPECT_EQ(f->SectiiSelectate(), QList<int>{8});
    ASSERT_TRUE(Schimba("salarii0001"));
    EXPECT_EQ(f->SectiiSelectate(), QList<int>{1});
}

// The payslips' detail tick, clicked, leaves the keys to the list: "*"
// ticks every section and Enter chooses, with no click on the list first.
TEST_F(CereSectii, AfterTheCallersTickIsClickedTheListStillTakesTheKeys)
{
    f->OferaOptiune(QStringLiteral("Detaliez sporurile si retinerile pe fluturas"), false);
    QString bife;
    bool bifat = false;
    bool focusPeLista = false;
    uitest::WhenInFront(f, [&] {
        // Whatever happens, the window closes: the test never waits for ever.
        struct Inchide {
            // Its destructor runs on the early return too. After Enter the window has to be hidden
            // already, or this would replace mrOk with mrCancel.
            TfCereSectii* f;
            ~Inchide()
            {
                if (f->isVisible())
                    f->SetModalResult(mrCancel);
            }
        } inchide{f};
        uitest::ShowActive(f);
        // Clicked as the mouse clicks, through the window.
        QTest::mouseClick(f->Optiune, Qt::LeftButton, {}, f->Optiune->rect().center());
        bifat = f->Optiune->isChecked();
        // The focus may return to the list some time after the click, so it is waited for instead
        // of read once.
        focusPeLista = uitest::WaitUntil([&] { return f->jclb->hasFocus(); });
        if (!focusPeLista)
            return;
        uitest::Key(Qt::Key_Asterisk, QStringLiteral("*"));
        bife = Bife(f->jclb);
        // Enter, where the focus is: the window closes on it.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(uitest::Focused(), &enter);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_TRUE(bifat);
    EXPECT_TRUE(focusPeLista);
    EXPECT_EQ(bife, QStringLiteral("xxx"));
}

TEST_F(CereSectii, AnEmptyListIgnoresEnterAndEscapeCancels)
{
    pg->exec("delete from salarii0001.sectii");
    // The rows were deleted by SQL behind the open table, which has to be read again.
    dm->tSectii->Refresh();
    // The empty list says where the sections are made.
    bool gol = false;
    QString text;
    {
        ModalAsteptat hook([&](TForm&) {
            gol = !f->Gol->isHidden();
            text = f->Gol->text();
            Tasta(f->jclb, Qt::Key_Escape);
        });
        EXPECT_EQ(f->ShowModal(), mrCancel);
    }
    EXPECT_TRUE(gol);
    EXPECT_EQ(text, QStringLiteral("Nu exista sectii: adaugati-le din Operatii banca date (5) - State (1)."));
    EXPECT_EQ(Alege("", Qt::Key_Escape), mrCancel);
    ModalAsteptat hook([&](TForm&) {
        for (int key : {Qt::Key_Return, Qt::Key_Asterisk, Qt::Key_Minus})
            Tasta(f->jclb, key);
        EXPECT_EQ(f->ModalResult(), mrNone);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
}
