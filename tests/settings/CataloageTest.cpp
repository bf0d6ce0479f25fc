// What single catalogues add to the pattern: the section picker, the
// section kinds, work points, functions and the grid, banks, deductions
// with their obligations, bonus types and the bonus bases.
#include "SetariDb.h"
#include "tests/support/ArataModal.h"
#include "tests/platform_ui/UiTest.h"

#include "components/ControaleSetari.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "platform/ui/DbControls.h"
#include "rules/FormateBanca.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <QStyleOptionButton>
#include <QStyle>
#include <QRadioButton>

// Drives the catalogue windows through their own fields, key handlers and navigator buttons, then
// checks the outcome in the PostgreSQL tables, the data module's datasets and the recorded
// messages. Seed rows go in by SQL, past the datasets, so Reciteste has to follow before a window
// works with them. A ModalAsteptat hook is created before ShowModal, because that call does not
// return until the window is closed; the hook's body acts as the user meanwhile and may run again,
// nested, for a second window. The Baze fixture further down seeds bonuses and bases that refer to
// each other, for the tests on circular links and on the composition of a base.
class Cataloage : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        // The sections get their ids by hand, so setval moves the sequence to 2 and the next
        // section added draws 3 instead of colliding with id 1. BALAN has a pay row for October
        // and one for September 2012; the second is there to show that the picker leaves other
        // months out.
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1), (2, 'PRODUCTIE', 2);"
                 "select setval('salarii0001.sectii_id_seq', 2);"
                 "insert into salarii0001.personal(id, nume, idsectie) values (1, 'ALBU', 1), (2, 'BALAN', 2),"
                 " (3, 'CODRU', 2);"
                 "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 10, 2012), (2, 10, 2012),"
                 " (3, 10, 2012), (2, 9, 2012)");
        // The rows were inserted past these tables, so they are read again before a test uses
        // them.
        Reciteste({dm->tSectii, dm->tPersonal});
    }
};

// Enter must return mrOk, leave the chosen section current and fill qSalarizare with its
// employees. The filter on tip 2 leaves PRODUCTIE, id 2, so BALAN and CODRU are expected, while
// ALBU belongs to section 1.
TEST_F(Cataloage, TheSectionPickerReadsTheMonthOfTheChosenSectionAndDropsTheFilter)
{
    // Sets the filter, opens the picker and presses Enter at once, so what gets accepted is the
    // section the filter left current. The caller receives the modal result.
    const auto alege = [](const char* filtru) {
        dm->tSectii->SetFilter(QString::fromLatin1(filtru));
        dm->tSectii->SetFiltered(true);
        ModalAsteptat hook([](TForm&) {
            int key = Qt::Key_Return;
            fSelSectie->dbgKeyDown(key, 0);
        });
        return fSelSectie->ShowModal();
    };
    EXPECT_EQ(alege("tip = '2'"), mrOk);
    EXPECT_EQ(dm->tSectii->FieldByName("id").AsInteger(), 2);
    QStringList nume;
    for (dm->qSalarizare->First(); !dm->qSalarizare->Eof(); dm->qSalarizare->Next())
        nume << dm->qSalarizare->FieldByName("nume").AsString();
    EXPECT_EQ(nume, (QStringList{"BALAN", "CODRU"}));  // this month's rows only
    // Both the flag and the filter text have to be cleared, otherwise the next user of tSectii
    // would see only part of the sections.
    EXPECT_FALSE(dm->tSectii->Filtered());
    EXPECT_EQ(dm->tSectii->Filter(), QString());

    // A filter that leaves no section: Enter closes with Cancel, unfiltered too.
    EXPECT_EQ(alege("tip = '4'"), mrCancel);
    EXPECT_FALSE(dm->tSectii->Filtered());
    // Two rows again means that BIROU and PRODUCTIE are both visible after the cancelled choice.
    EXPECT_EQ(dm->tSectii->RecordCount(), 2);
}

// The hook serves two windows and so asks first which one it was given. The picker comes first;
// its Insert key opens the section editor, and the hook runs for that one inside the key press.
TEST_F(Cataloage, AnEmptySectionPickerSaysHowSectionsAreMade)
{
    // Children go before parents: salarizare points to personal through idpers, and personal to
    // sectii through idsectie.
    pg->exec("delete from salarii0001.salarizare; delete from salarii0001.personal; delete from salarii0001.sectii");
    Reciteste({dm->tSectii, dm->tPersonal});
    // Both flags start at the opposite of what is expected at the end, so the test also fails if
    // the hook never reaches the picker.
    bool gol = false, dupaAdaugare = true;
    QString text;
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelSectie) {
            auto* p = static_cast<TfSelSectie*>(fSelSectie);
            // isHidden asks for the label's own state, which does not depend on whether the window
            // around it is on screen.
            gol = !p->Gol->isHidden();
            text = p->Gol->text();
            int key = Qt::Key_Insert;  // as the text says
            // The call comes back only after the editor opened by Insert has closed, so the next
            // line sees the label as it stands after the new section was saved.
            fSelSectie->dbgKeyDown(key, 0);
            dupaAdaugare = !p->Gol->isHidden();
            key = Qt::Key_Escape;
            fSelSectie->dbgKeyDown(key, 0);
            return;
        }
        auto* sectii = static_cast<TfActualizareSectii*>(fActualizareSectii);
        sectii->DBEdit1->setText("MAGAZIE");
        // Qt sends activated only when a user picks an item, so the signal is emitted by hand;
        // index 0 is the first kind in the list.
        Q_EMIT sectii->JvDBComboBox1->activated(0);
        sectii->navigator->Salveaza();
    });
    fSelSectie->ShowModal();
    EXPECT_TRUE(gol);
    EXPECT_EQ(text, QStringLiteral("Nu exista sectii: apasati INS pentru a adauga una (sau Operatii banca date (5) - "
                                   "State (1))."));
    EXPECT_FALSE(dupaAdaugare);
}

// Takes the same course as the section picker: the label is seen, Insert opens the editor from
// within the picker, and one saved bonus must be enough to hide the label.
TEST_F(Cataloage, AnEmptyBonusPickerSaysHowBonusesAreMade)
{
    // The bonuses given to employees are removed before the bonus types they refer to.
    pg->exec("delete from salarii0001.persoanesporuri; delete from salarii0001.sporuri");
    Reciteste({dm->tSporuri});
    // Starting values are again the reverse of the expected ones, which rules out a pass without
    // the hook.
    bool gol = false, dupaAdaugare = true;
    QString text;
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelSporuri) {
            gol = !fSelSporuri->Gol->isHidden();
            text = fSelSporuri->Gol->text();
            int key = Qt::Key_Insert;  // as the text says
            fSelSporuri->DBLookupListBox1KeyDown(key, 0);
            dupaAdaugare = !fSelSporuri->Gol->isHidden();
            key = Qt::Key_Escape;
            fSelSporuri->DBLookupListBox1KeyDown(key, 0);
            return;
        }
        // The editor is handled through its common base, TfEditorCatalog, since the name field and
        // the navigator are all that is needed here.
        auto* sporuri = static_cast<TfEditorCatalog*>(&f);
        sporuri->DBEdit1->setText("SPOR NOAPTE");
        sporuri->navigator->Salveaza();
    });
    fSelSporuri->ShowModal();
    EXPECT_TRUE(gol);
    EXPECT_EQ(text, QStringLiteral("Nu exista sporuri: apasati INS pentru a adauga unul (sau Operatii banca date (5) - "
                                   "Sporuri (3))."));
    EXPECT_FALSE(dupaAdaugare);
}

// Here sections already exist, so Insert is tried on a filled list. The key may neither accept the
// current section nor close the picker once the editor is done.
TEST_F(Cataloage, InsertInTheSectionPickerAddsASectionAndKeepsThePickerOpen)
{
    bool deschis = false;
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelSectie) {
            int key = Qt::Key_Insert;
            fSelSectie->dbgKeyDown(key, 0);
            // Read after the nested editor has closed. A picker that had ended together with it
            // would carry a result other than mrNone.
            deschis = f.Showing() && f.ModalResult() == mrNone;
            return;
        }
        auto* sectii = static_cast<TfActualizareSectii*>(fActualizareSectii);
        // An empty name shows that the editor opened on a new row and not on BIROU or PRODUCTIE.
        EXPECT_EQ(sectii->DBEdit1->text(), QString());
        sectii->DBEdit1->setText("MAGAZIE");
        Q_EMIT sectii->JvDBComboBox1->activated(0);
        sectii->navigator->Salveaza();
    });
    fSelSectie->ShowModal();
    // The order matters: the picker was opened first and the editor from inside it.
    EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fActualizareSectii"}));
    EXPECT_TRUE(deschis);
    EXPECT_TRUE(dm->tSectii->Locate("denumire", {"MAGAZIE"}));
}

// While browsing, the box follows the current row: shown for section 2, of kind 2, and hidden for
// section 1, of kind 1. While editing, it follows the choice in the kind list, before anything is
// saved.
TEST_F(Cataloage, TheTenPercentBoxShowsOnlyForAllowanceSections)
{
    auto* e = static_cast<TfActualizareSectii*>(fActualizareSectii);
    ModalAsteptat hook([&](TForm&) {
        dm->tSectii->Locate("id", {2});
        // isVisibleTo(e) tells whether the box would be seen if the editor were on screen, so the
        // answer depends on the box and the panels between them alone.
        EXPECT_TRUE(e->cb1->isVisibleTo(e));
        dm->tSectii->Locate("id", {1});
        EXPECT_FALSE(e->cb1->isVisibleTo(e));
        e->navigator->ApasaButon(2);
        EXPECT_TRUE(e->cb1->isVisibleTo(e));  // shown while editing
        // Each pair is a list index and whether the box must show. Index 3 stands last on purpose,
        // because the row is saved with that choice and its stored kind is checked at the end.
        for (const auto& [index, arata] : {std::pair{1, true}, {0, false}, {4, false}, {3, false}}) {
            Q_EMIT e->JvDBComboBox1->activated(index);
            int key = Qt::Key_Return;
            // Enter follows the pick, so the visibility is checked after both handlers have run.
            e->JvDBComboBox1KeyDown(key, 0);
            EXPECT_EQ(e->cb1->isVisibleTo(e), arata) << index;
        }
        e->navigator->Salveaza();
    });
    e->ShowModal();
    // The list counts from 0 and the stored kinds from 1, so index 3 becomes tip 4. In the same
    // way index 1, the one that showed the box, is kind 2.
    EXPECT_EQ(pg->scalar("select tip from salarii0001.sectii where id = 1"), QStringLiteral("4"));
}

// The last digit of the code is a check digit. For 1854729 the weights 3, 2, 1, 7, 5, 3, 2 give
// 3+16+5+28+35+6+18 = 111; ten times that is 1110, which leaves 10 modulo 11 and counts as 0. So
// 18547291 is the wrong code and 18547290 the right one.
TEST_F(Cataloage, AWorkPointWithAWrongTaxCodeIsReportedAndStillSaved)
{
    TfActualizarePuncteLucru* e = fActualizarePuncteLucru;
    e->navigator->ApasaButon(0);
    e->DBEdit1->setText("SEDIU");
    e->DBEdit2->setText("18547291");
    // Called directly, in place of moving the focus out of the field.
    e->JvgShadow1ControlExit();
    e->DBEdit2->setText("18547290");
    e->JvgShadow1ControlExit();
    // A single message for the two exits: the first code was reported and the second accepted
    // quietly.
    EXPECT_EQ(mesaje->Texts(), QStringList{"C.U.I. incorect!!"});
    e->DBEdit2->setText("123");
    e->navigator->Salveaza();
    // The check only warns. A code as short as 123 reaches the table unchanged.
    EXPECT_EQ(pg->scalar("select denumire || ' ' || codfiscal from salarii0001.punctelucru"), QStringLiteral("SEDIU 123"));
}

// Two windows write to the same functii table under different rules. The function catalogue
// replaces even a given S with one blank, while the grid puts the blank in only when the field was
// left empty.
TEST_F(Cataloage, AFunctionOrGridRowGetsBlankStudiesWhenNoneAreGiven)
{
    TfFunctii* f = fFunctii;
    f->navigator->ApasaButon(0);
    f->DBEdit1->setText("PROFESOR");
    dm->tFunctii->FieldByName("studii").SetAsString("S");  // the catalogue always writes a blank
    f->navigator->Salveaza();
    // The brackets make the blank visible in the comparison, since '[ ]' and '[]' are different
    // strings.
    EXPECT_EQ(pg->rows("select '[' || studii || ']', conducere::text from salarii0001.functii"),
              (QList<QStringList>{{"[ ]", "false"}}));

    TfGrila* g = fGrila;
    g->navigator->ApasaButon(0);
    g->DBEdit1->setText("MAISTRU");
    g->navigator->Salveaza();
    g->navigator->ApasaButon(0);
    g->DBEdit1->setText("INGINER");
    dm->tFunctii->FieldByName("studii").SetAsString("S");  // the grid keeps given studies
    g->navigator->Salveaza();
    // PROFESOR is left out because the function catalogue made it in the first half of the test.
    EXPECT_EQ(pg->rows("select denumire, '[' || studii || ']' from salarii0001.functii "
                       "where denumire <> 'PROFESOR' order by denumire"),
              (QList<QStringList>{{"INGINER", "[S]"}, {"MAISTRU", "[ ]"}}));

    // The grade's label follows the salary type; the grid opens on the first row.
    for (const auto& [tip, eticheta] : {std::pair{2, "Grad"}, {0, "Transa vechime"}, {3, "Transa vechime"}}) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(tip));
        dm->tParametrii->Refresh();
        // The cursor is sent to the last row beforehand, so finding INGINER, the first of the
        // three names in the alphabet, shows that opening the window moved it.
        dm->tFunctii->Last();
        ModalAsteptat hook([&](TForm&) {
            EXPECT_EQ(g->LabelTreapta->text(), QString::fromLatin1(eticheta));
            EXPECT_EQ(dm->tFunctii->FieldByName("denumire").AsString(), QStringLiteral("INGINER"));
        });
        g->ShowModal();
    }
}

// The position in the list and the code in tip_raportare are different numbers: position 13 is
// stored as 17, position 14 as 14. Banks already saved hold the code, so changing the code of an
// existing format would make their rows mean something else.
TEST_F(Cataloage, BankFileTypesAreStoredByTheirCodes)
{
    TfActualizareBanciForm* e = fActualizareBanciForm;
    // The list is the table of formats, in its order; the landed formats
    // keep their names, codes and places (17 before 14).
    QStringList denumiri;
    for (const FormatBanca& f : FormateBanca())
        denumiri << QLatin1String(f.denumire);
    EXPECT_EQ(e->JvDBComboBox1->Items(), denumiri);
    // Only the first seventeen names are fixed here, so formats appended after them do not disturb
    // this check.
    EXPECT_EQ(denumiri.mid(0, 17),
              (QStringList{"ING", "CEC", "BRD", "BCR", "Tiriac", "Transilvania", "BancPost", "Unicredit", "Romexterra",
                           "Raiffeisen", "BRD in dbf", "BancPost Hunedoara", "Alphabank", "Alphabank Craiova",
                           "BancPost Craiova", "Volksbank", "BancPost Gorj"}));
    // Each stored by its code: the landed ones as written here, a later one
    // as the table gives it.
    std::vector<std::pair<int, int>> cazuri = {{0, 1}, {12, 13}, {13, 17}, {14, 14}, {16, 16}};
    // From position 17 on, the expected code is read from the format table, which covers an
    // appended format without a change to the test.
    for (size_t i = 17; i < FormateBanca().size(); ++i)
        cazuri.push_back({int(i), FormateBanca()[i].cod});
    for (const auto& [pozitie, cod] : cazuri) {
        e->navigator->ApasaButon(0);
        e->DBEdit1->setText(QStringLiteral("BANCA %1").arg(pozitie));
        Q_EMIT e->JvDBComboBox1->activated(pozitie);
        e->navigator->Salveaza();
        EXPECT_EQ(pg->scalar("select tip_raportare from salarii0001.banci where denumire = $1",
                             {QStringLiteral("BANCA %1").arg(pozitie)}),
                  QString::number(cod));
        // The saved bank is the current row again after the list is read anew.
        EXPECT_EQ(dm->tBanci->FieldByName("denumire").AsString(), QStringLiteral("BANCA %1").arg(pozitie));
    }
    // The way back from code to name: 17 must show the entry at position 13, not the one at
    // position 17.
    dm->tBanci->Locate("tip_raportare", {17});
    EXPECT_EQ(e->JvDBComboBox1->currentText(), QStringLiteral("Alphabank Craiova"));

    // Added through AdaugaNou: the editor closes by itself and returns the name.
    ModalAsteptat hook([&](TForm&) {
        e->DBEdit1->setText("TRANSILVANIA CLUJ");
        e->navigator->Salveaza();
    });
    // The name returned is the one saved in the editor, not the one passed in: TRANSILVANIA goes
    // in and TRANSILVANIA CLUJ comes out.
    EXPECT_EQ(e->AdaugaNou("TRANSILVANIA"), QStringLiteral("TRANSILVANIA CLUJ"));
    EXPECT_EQ(dm->tBanci->FieldByName("denumire").AsString(), QStringLiteral("TRANSILVANIA CLUJ"));
    EXPECT_EQ(hook.Shown(), QStringList{"fActualizareBanciForm"});
    // The new bank is last by name, after the BANCA entries, and also last in order of adding.
    dm->tBanci->Last();
    EXPECT_EQ(dm->tBanci->FieldByName("denumire").AsString(), QStringLiteral("TRANSILVANIA CLUJ"));
}

// A row in retineri is accompanied by one in obligatii, tied to it by id_retinere. The steps build
// on each other through the current row: add, rename, withhold from the advance, change the shared
// column, delete. Moving a step changes what the later counts mean.
TEST_F(Cataloage, ADeductionKindKeepsItsObligationInTheSameChange)
{
    TfActualizareRetineriForm* e = fActualizareRetineriForm;
    e->navigator->ApasaButon(0);
    e->DBEdit1->setText("SINDICAT");
    e->navigator->Salveaza();
    // The id is read back rather than assumed; it is needed for this comparison and again to link
    // the row inserted before the delete.
    const QString id = pg->scalar("select id from salarii0001.retineri where denumire = 'SINDICAT'");
    // The two accounts are not set anywhere in the test, so they must come with the obligation
    // when it is made.
    EXPECT_EQ(pg->rows("select nume, id_retinere::text, contd, contc from salarii0001.obligatii"),
              (QList<QStringList>{{"SINDICAT", id, "421", "4281"}}));
    e->navigator->ApasaButon(2);
    e->DBEdit1->setText("SINDICAT LIBER");
    e->navigator->Salveaza();
    EXPECT_EQ(pg->scalar("select nume from salarii0001.obligatii"), QStringLiteral("SINDICAT LIBER"));

    // Withheld from the advance: no obligation.
    e->navigator->ApasaButon(2);
    // The field is written on the dataset itself, which works because button 2 has just put the
    // row into edit.
    dm->tRetineri->FieldByName("dinavans").SetAsBoolean(true);
    e->navigator->Salveaza();
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.obligatii"), QStringLiteral("0"));

    // "cu mandat postal" and "se pastreaza luna urmatoare" are one column.
    auto* pastreaza = dynamic_cast<TDBCheckBox*>(e->FindComponent("DBCheckBox2"));
    auto* mandat = dynamic_cast<TDBCheckBox*>(e->FindComponent("DBCheckBox4"));
    e->navigator->ApasaButon(2);
    // The test has not touched this box, so the column already holds true for the new kind.
    EXPECT_TRUE(pastreaza->isChecked());
    // One click writes the shared column, and the other box has to follow at once, before the row
    // is saved.
    mandat->click();
    EXPECT_FALSE(pastreaza->isChecked());
    e->navigator->Salveaza();
    EXPECT_EQ(pg->scalar("select sepastreaza::text from salarii0001.retineri"), QStringLiteral("false"));

    // Deleting an unused kind takes its obligation row with it.
    pg->exec(QStringLiteral("insert into salarii0001.obligatii(nume, id_retinere) values ('X', %1)").arg(id));
    // The answers are given in advance because the messages come up while the delete is still
    // running. The obligation was put back by SQL just before, since the advance step had removed
    // it; without that row the final count of 0 would prove nothing.
    mesaje->Answer(mrOk).Answer(mrOk);
    e->navigator->ApasaButon(1);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.retineri"), QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.obligatii"), QStringLiteral("0"));
}

// DBCheckBox3 and DBCheckBox4 belong to salary types 1 and 3. The window is opened anew for each
// type, after the month's parameters were read again, and the rest of the test adds a bonus and
// follows its way of calculation.
TEST_F(Cataloage, BonusTypesShowTheirOptionsByTheSalaryType)
{
    TfActualizareSporuri* e = fActualizareSporuri;
    for (int tip : {0, 1, 2, 3, 4, 6, 7}) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(tip));
        dm->tParametrii->Refresh();
        ModalAsteptat hook([&](TForm&) {
            EXPECT_EQ(e->DBCheckBox3->isVisibleTo(e), tip == 1 || tip == 3) << tip;
            EXPECT_EQ(e->DBCheckBox4->isVisibleTo(e), tip == 1 || tip == 3) << tip;
        });
        e->ShowModal();
    }
    // From here on the editor is used without being shown; the states checked below do not need a
    // window on screen.
    e->navigator->ApasaButon(0);
    e->DBEdit1->setText("VECHIME");
    EXPECT_TRUE(e->DBCheckBox1->isChecked());  // the data module's defaults
    EXPECT_TRUE(e->DBCheckBox2->isChecked());
    // The third choice switches the base field off and the first one switches it on again. The
    // last click goes back to button 2, and modcalcul stores that same index, 2.
    e->rg1->Buton(2)->click();
    EXPECT_FALSE(e->PelornAutoCompletitionEdit1->isEnabled());
    e->rg1->Buton(0)->click();
    EXPECT_TRUE(e->PelornAutoCompletitionEdit1->isEnabled());
    e->rg1->Buton(2)->click();
    e->navigator->Salveaza();
    EXPECT_EQ(pg->scalar("select modcalcul from salarii0001.sporuri"), QStringLiteral("2"));
}

// Adds two bases and two bonuses that form a ring, and the bonus X, whose idbazacalcul of 0 means
// that it is computed on no base.
class Baze : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        // S is computed on B1, B1 holds A, A is computed on B2, B2 holds S.
        pg->exec("insert into salarii0001.bazesporuri(id, denumire) values (1, 'B1'), (2, 'B2');"
                 "select setval('salarii0001.bazesporuri_id_seq', 2);"
                 "insert into salarii0001.sporuri(id, denumire, idbazacalcul) values (1, 'S', 1), (2, 'A', 2),"
                 " (3, 'X', 0); select setval('salarii0001.sporuri_id_seq', 3);"
                 "insert into salarii0001.bazelasporuri(idbaza, idspor, denumire) values (1, 2, 'A'), (2, 1, 'S')");
        // With the sequences moved past the ids given by hand, the first base made in a window
        // gets id 3, which the composition test counts on.
        Reciteste({dm->tBazeSporuri, dm->tSporuri, dm->tBazeLaSporuri});
        baze = static_cast<TfBazeCalcul*>(fBazeCalcul);
    }
    // The form behind fBazeCalcul under its own type, set in SetUp and not deleted by the fixture.
    TfBazeCalcul* baze = nullptr;
};

// Starting at bonus 1 the chain is S, base B1, its member A, base B2, its member S, and so back to
// the start. sb3Click must refuse this with one message; the second half then changes the links by
// SQL and asks LegaturaCirculara directly.
TEST_F(Baze, ACircularChainOfBasesIsReportedAndNothingMoves)
{
    // The three cursors are put on chosen rows, so a check that walks the tables and does not
    // return to them would be noticed.
    dm->tSporuri->Locate("id", {1});
    dm->tBazeSporuri->Locate("id", {2});
    dm->tBazeLaSporuri->Last();
    // Takes the current ids of the three tables as one value, to be compared before and after the
    // click.
    const auto randuri = [] {
        return QList<int>{dm->tSporuri->FieldByName("id").AsInteger(), dm->tBazeSporuri->FieldByName("id").AsInteger(),
                          dm->tBazeLaSporuri->FieldByName("id").AsInteger()};
    };
    const QList<int> inainte = randuri();
    baze->sb3Click();
    // ASSERT and not EXPECT, because the next check reads the first log entry and needs at least
    // one to exist.
    ASSERT_EQ(mesaje->Texts(), QStringList{"Legaturile circulare nu sunt admise!"});
    EXPECT_EQ(mesaje->Log()[0].caption, QStringLiteral("Atentie"));
    EXPECT_EQ(randuri(), inainte);

    EXPECT_FALSE(LegaturaCirculara(3));  // no base at all
    // Taking S out of base 2 opens the ring: from bonus 1 the chain still reaches B1, A and B2,
    // but B2 leads nowhere.
    pg->exec("delete from salarii0001.bazelasporuri where idbaza = 2");
    EXPECT_FALSE(LegaturaCirculara(1));
    pg->exec("insert into salarii0001.bazelasporuri(idbaza, idspor) values (1, 1)");
    EXPECT_TRUE(LegaturaCirculara(1));  // its own base holds it
    pg->exec("delete from salarii0001.bazesporuri where id = 1");
    EXPECT_FALSE(LegaturaCirculara(1));  // a base that is gone ends the walk
}

// The hub opens the bonus picker first, where X is chosen, and then the window of the bases. The
// hook plays both parts; in the second it makes base B3, fills and empties it, and leaves with
// Escape.
TEST_F(Baze, TheCompositionOfANewBaseFromTheHub)
{
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelSporuri) {
            dm->tSporuri->Locate("id", {3});
            int key = Qt::Key_Return;
            fSelSporuri->DBLookupListBox1KeyDown(key, 0);
            return;
        }
        EXPECT_FALSE(baze->Panel1->isVisibleTo(baze));
        EXPECT_EQ(baze->height(), 320);
        baze->navigator->ApasaButon(0);
        baze->DBEdit1->setText("B3");
        baze->Button1Click();  // the new base is saved before its bonuses
        // The base must have its id at this point, since the rows of its composition are stored
        // with it as idbaza.
        EXPECT_EQ(pg->scalar("select id from salarii0001.bazesporuri where denumire = 'B3'"), QStringLiteral("3"));
        EXPECT_TRUE(baze->ComponentaDeschisa);
        EXPECT_TRUE(baze->Panel1->isVisibleTo(baze));
        // The open composition makes the window 132 higher than its closed 320.
        EXPECT_EQ(baze->height(), 452);
        EXPECT_EQ(dm->tBazeLaSporuri->RecordCount(), 0);
        QStringList disponibile;
        for (dm->qSporuri->First(); !dm->qSporuri->Eof(); dm->qSporuri->Next())
            disponibile << dm->qSporuri->FieldByName("denumire").AsString();
        EXPECT_EQ(disponibile, (QStringList{"A", "S"}));  // never the selected bonus X
        dm->qSporuri->First();
        int key = Qt::Key_Space;
        // Space puts the current bonus into the base. First has placed the cursor on A, id 2, so A
        // leaves the available list and S alone remains.
        baze->DBLookupListBox1KeyDown(key, 0);
        EXPECT_EQ(dm->qSporuri->RecordCount(), 1);
        EXPECT_EQ(pg->rows("select idbaza::text, idspor::text, denumire from salarii0001.bazelasporuri where idbaza = 3"),
                  (QList<QStringList>{{"3", "2", "A"}}));
        key = Qt::Key_Delete;
        // Delete in the second list takes the bonus out of the base and gives it back, so the
        // available ones go from 1 to 2 again.
        baze->DBLookupListBox2KeyDown(key, 0);
        EXPECT_EQ(dm->qSporuri->RecordCount(), 2);
        key = Qt::Key_Escape;  // closes the composition and ends the edit
        baze->DBLookupListBox1KeyDown(key, 0);
        EXPECT_FALSE(baze->ComponentaDeschisa);
        EXPECT_EQ(baze->height(), 320);
        EXPECT_EQ(dm->tBazeSporuri->State(), dsBrowse);
    });
    static_cast<TfOperatiiBancaDate*>(fOperatiiBancaDate)->QuenorButtonClick(7);
    EXPECT_EQ(hook.Shown(), (QStringList{"fSelSporuri", "fBazeCalcul"}));
    // A filter left on this table would show later users the composition of a single base.
    EXPECT_FALSE(dm->tBazeLaSporuri->Filtered());
}

// A base name missing from the list sends the user from the bonus editor to the base window and
// back. Meanwhile the unfinished bonus has to be stored, kept open for editing, and finally tied
// to the base just made.
TEST_F(Baze, ABaseTypedForANewBonusIsMadeThroughAdaugaNou)
{
    TfActualizareSporuri* s = fActualizareSporuri;
    s->navigator->ApasaButon(0);
    s->DBEdit1->setText("SPOR NOU");
    {
        // The block ends the hook's life before the bonus is saved and the tables are checked.
        ModalAsteptat hook([&](TForm& f) {
            // A failed ASSERT in here leaves the hook only; the test goes on after it.
            ASSERT_EQ(&f, fBazeCalcul);
            EXPECT_EQ(baze->DBEdit1->text(), QStringLiteral("B4"));
            baze->Button1Click();  // saves the base and the new bonus
            // The bonus that was being added is now a stored row opened again, so its remaining
            // fields can still be changed and saved.
            EXPECT_EQ(dm->tSporuri->State(), dsEdit);
            dm->qSporuri->Locate("denumire", {"A"});
            // Puts A, the current row of qSporuri, into B4; this is the one row counted at the
            // end.
            baze->sb1Click();
            baze->Button1Click();  // closes: the add mode ends
        });
        // The name the list lacks goes to its catalogue once typed whole:
        // on Enter.
        s->PelornAutoCompletitionEdit1->setText("B4");
        int key = Qt::Key_Return;
        s->PelornAutoCompletitionEdit1->KeyDown(key, 0);
        EXPECT_EQ(hook.Shown(), QStringList{"fBazeCalcul"});
    }
    EXPECT_EQ(s->PelornAutoCompletitionEdit1->text(), QStringLiteral("B4"));
    s->navigator->Salveaza();
    // The join runs over idbazacalcul, so it finds the pair only if the bonus holds the id of the
    // new base.
    EXPECT_EQ(pg->rows("select s.denumire, b.denumire from salarii0001.sporuri s join salarii0001.bazesporuri b "
                       "on b.id = s.idbazacalcul where s.denumire = 'SPOR NOU'"),
              (QList<QStringList>{{"SPOR NOU", "B4"}}));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.bazelasporuri b join salarii0001.bazesporuri z "
                         "on z.id = b.idbaza where z.denumire = 'B4'"),
              QStringLiteral("1"));
}

// A click on a check box's own square ticks it, as one on its text does, in
// the allowance and deduction editors: what lies under the mouse there is
// the box itself.
TEST_F(Cataloage, TheBoxesOfTheAllowanceAndDeductionEditorsTickFromTheirSquare)
{
    for (TfEditorCatalog* e : std::initializer_list<TfEditorCatalog*>{fActualizareSporuri, fActualizareRetineriForm}) {
        SCOPED_TRACE(e->Name.toStdString());
        // Names are collected instead of checked one at a time, so one failing run lists every box
        // concerned.
        QStringList neschimbate, acoperite;
        int bife = 0;
        ModalAsteptat hook([&](TForm&) {
            e->show();
            e->activateWindow();
            // Positions and clicks mean something only for a window that is on screen, hence the
            // wait until it is exposed.
            ASSERT_TRUE(uitest::WaitUntil([e] { return e->windowHandle() && e->windowHandle()->isExposed(); }));
            e->navigator->ApasaButon(0);  // a new kind, in edit
            // Layout changes still waiting in the event queue are carried out now, so that the
            // positions read below are final.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (TDBCheckBox* c : e->findChildren<TDBCheckBox*>()) {
                if (!c->isVisibleTo(e) || !c->isEnabled())
                    continue;
                ++bife;
                QStyleOptionButton opt;
                opt.initFrom(c);
                // Where the square lies depends on the style in use, so the style is asked. The
                // rectangle is in the box's own coordinates, which is why its centre is mapped to
                // the editor.
                const QRect patrat = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, c);
                const QPoint p = c->mapTo(e, patrat.center());
                // childAt gives the widget a mouse would meet at that point. Something lying over
                // the square is returned instead of the box, and nothing at all gives null.
                QWidget* tinta = e->childAt(p);
                if (tinta != c)
                    acoperite << c->objectName() + QStringLiteral(" sub ") +
                                     (tinta ? QString::fromLatin1(tinta->metaObject()->className()) + u' ' +
                                                  tinta->objectName()
                                            : QStringLiteral("nimic"));
                const bool inainte = c->isChecked();
                // The click goes to the widget found there, not straight to the box, which would
                // pass even with the square covered.
                if (tinta)
                    uitest::Click(tinta, tinta->mapFrom(e, p));
                if (c->isChecked() == inainte)
                    neschimbate << c->objectName();
            }
            // The new row is given up, so no half-filled kind is stored.
            e->navigator->Renunta();
            e->hide();
            // The window was shown and hidden by hand, so the result is set explicitly to let
            // ShowModal end.
            e->SetModalResult(mrCancel);
        });
        e->ShowModal();
        // If no box had been tried, the two empty lists would say nothing.
        EXPECT_GT(bife, 0);
        EXPECT_EQ(acoperite, QStringList());
        EXPECT_EQ(neschimbate, QStringList());
    }
}
