/*
 * Checks how the data module's tables react when a clerk scrolls, adds, saves or deletes: month
 * rows created, defaults filled in, dependent rows written, deletions refused. The fixture seeds
 * one company in April 2012 and binds it. The tests then act through the tables of dm and read the
 * outcome back through pg, so that they see what the server holds and not only what a table shows.
 * Some reactions depend on the window in front, which the helper below imitates by pointing a
 * global form variable at a temporary form.
 */
#include "ShellDb.h"
#include "tests/support/ArataModal.h"

#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/PreluareInCurs.h"

namespace {

// A stand-in for a window of another part of the program: while `actiune`
// runs, it is the window in front.
void CuFereastra(TForm*& global, const std::function<void()>& actiune)
{
    TForm fereastra(nullptr, QStringLiteral("fereastra"));
    // Set before the form is shown, so the table events fired by the action already find the
    // window.
    global = &fereastra;
    // Built before ShowModal, which does not return until the form closes; the action runs from
    // inside that call.
    ModalAsteptat scope([&](TForm&) { actiune(); });
    fereastra.ShowModal();
    // The form lives on this function's stack, so the global must not keep its address after the
    // return.
    global = nullptr;
}

}  // namespace

class Evenimente : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        // BALAN (2) is left without a month row on purpose, for the tests that create it. The
        // marca values 7, 12 and 3 tell a numeric maximum (12) from a textual one (7). Rows
        // inserted with explicit ids do not advance a sequence, hence the setval calls: the next
        // person gets id 4, the next section id 3.
        pg->exec("insert into salarii0001.parametri(luna, anul, notedefalcate) values (4, 2012, true);"
                 "update scheme_salarii set luna = 4, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.sectii(id, denumire) values (1, 'PRODUCTIE'), (2, 'BIROU');"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values "
                 "(1, 'ALBU', 'ANA', '7', 1), (2, 'BALAN', 'ION', '12', 1), (3, 'CODRU', 'DAN', '3', 2);"
                 "select setval('salarii0001.personal_id_seq', 3); select setval('salarii0001.sectii_id_seq', 2);"
                 "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 4, 2012), (3, 4, 2012)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        // The test of split notes edits the current row of this table without locating it first.
        dm->tParametrii->Locate("luna;anul", {4, 2012});
    }
    // Sums up a person's April 2012 rows as count, least orelucrate and least normalunii. One row
    // with zeros gives "1 0 0"; no row gives "0 - -", because min over nothing is null. A row
    // whose numbers were left null would give "1 - -", so a null is not mistaken for a zero.
    QString Rand(int idpers)
    {
        return pg->scalar(QStringLiteral("select count(*) || ' ' || coalesce(min(orelucrate)::text, '-') || ' ' || "
                                         "coalesce(min(normalunii)::text, '-') from salarii0001.salarizare "
                                         "where idpers = %1 and luna = 4 and anul = 2012")
                              .arg(idpers));
    }
};

TEST_F(Evenimente, VisitingAPersonWithoutAMonthRowCreatesExactlyOne)
{
    for (TForm** ecran : {&fActualizareAvans, &fTichete}) {
        pg->exec("delete from salarii0001.salarizare where idpers = 2");
        // The row was deleted behind the table's back; without this it could still show it.
        dm->tSalarizare->Refresh();
        // Starting from another person makes the move to 2 a real scroll.
        dm->tPersonal->Locate("id", {1});
        CuFereastra(*ecran, [&] {
            dm->tPersonal->Locate("id", {2});  // no row yet
            dm->tPersonal->Locate("id", {1});
            dm->tPersonal->Locate("id", {2});  // the row is there now
        });
        // Two visits, one row: the second visit must find the row the first one made.
        EXPECT_EQ(Rand(2), QStringLiteral("1 0 0"));
        EXPECT_EQ(dm->tSalarizare->FieldByName("idpers").AsInteger(), 2);
        EXPECT_EQ(dm->tSalarizare->FieldByName("luna").AsInteger(), 4);
    }
    // Without such a window nothing is created.
    pg->exec("delete from salarii0001.salarizare where idpers = 2");
    // The loop left the table on person 2, so it has to move away and come back for the scroll to
    // happen. Both window globals are null again by now.
    dm->tPersonal->Locate("id", {1});
    dm->tPersonal->Locate("id", {2});
    EXPECT_EQ(Rand(2), QStringLiteral("0 - -"));
}

TEST_F(Evenimente, TheEmployeeCardCreatesTheRowOnlyWhileEditing)
{
    pg->exec("delete from salarii0001.salarizare where idpers = 2");
    dm->tSalarizare->Refresh();
    CuFereastra(fPersonal, [&] {
        dm->tPersonal->Locate("id", {2});
        EXPECT_EQ(Rand(2), QStringLiteral("0 - -"));
        dm->tPersonal->Edit();
        // The handler is called directly because the record stays in edit and no scroll takes
        // place.
        dm->tPersonalAfterScroll(*dm->tPersonal);
        dm->tPersonal->Cancel();
        EXPECT_EQ(dm->tCoasigurati->Filter(), QStringLiteral("idpers = '2'"));
    });
    // Cancelling the edit of the person does not take the month row back.
    EXPECT_EQ(Rand(2), QStringLiteral("1 0 0"));
}

TEST_F(Evenimente, SavingAMonthRowZeroesItsEmptyNumbersInTheSameSave)
{
    pg->exec("update salarii0001.salarizare set orelucrate = null, salbrut = null, zileco = null, startco = null "
             "where idpers = 1");
    // Reopened so that the query reads the nulls just written; person 1 belongs to section 1.
    dm->qSalarizare->Close();
    dm->qSalarizare->ParamByName("idsectie").SetAsInteger(1);
    dm->qSalarizare->Open();
    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
    dm->qSalarizare->Edit();
    // A column unrelated to the emptied ones is changed, so the zeros can only come from the save
    // itself.
    dm->qSalarizare->FieldByName("oreinvoire").SetAsInteger(4);
    dm->qSalarizare->Post();
    const QStringList r = pg->rows("select orelucrate, salbrut, zileco, oreinvoire, coalesce(startco::text, 'null'), idpers "
                                   "from salarii0001.salarizare where idpers = 1")[0];
    EXPECT_EQ(r, (QStringList{"0", "0", "0", "4", "null", "1"}));  // dates stay empty
}

TEST_F(Evenimente, ANewPersonGetsDefaultsTheNextMarcaAndHisRowsInOneStatement)
{
    dm->tPersonal->Append();
    // Highest marca as a number is 12, so 13; compared as text, 7 would win and give 8.
    EXPECT_EQ(dm->tPersonal->FieldByName("marca").AsString(), QStringLiteral("13"));
    EXPECT_EQ(dm->tPersonal->FieldByName("orepezi").AsInteger(), 8);
    EXPECT_TRUE(dm->tPersonal->FieldByName("platestecas").AsBoolean());
    EXPECT_FALSE(dm->tPersonal->FieldByName("pensionar").AsBoolean());
    // The apostrophe and the Romanian letters must reach the server unchanged.
    dm->tPersonal->FieldByName("nume").SetAsString("D'ARCY ŞTEFĂNESCU");
    dm->tPersonal->FieldByName("idsectie").SetAsInteger(2);
    dm->tPersonal->Post();
    const int id = dm->tPersonal->FieldByName("id").AsInteger();
    EXPECT_EQ(id, 4);
    EXPECT_EQ(pg->scalar("select nume from salarii0001.personal where id = 4"), QStringLiteral("D'ARCY ŞTEFĂNESCU"));
    EXPECT_EQ(Rand(4), QStringLiteral("1 0 0"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.bazacalcul where idpers = 4"), QStringLiteral("1"));
    // Empty booleans of a saved person become false.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.personal where id = 4 and handicapat is null"), QStringLiteral("0"));
}

// During a takeover the run numbers its people itself: a new row gets its
// defaults and no marca, whichever window is in front.
TEST_F(Evenimente, DuringATakeoverANewPersonGetsNoMarca)
{
    {
        // The inner block bounds the run, which must be over before the window is tried alone.
        PreluareInCurs preluare;
        dm->tPersonal->Append();
        EXPECT_EQ(dm->tPersonal->FieldByName("marca").AsString(), QString());
        EXPECT_EQ(dm->tPersonal->FieldByName("orepezi").AsInteger(), 8);
        // Nothing is saved, so the highest marca is still 12 for the second half.
        dm->tPersonal->Cancel();
    }
    // Its window in front without a run changes nothing: 12 + 1.
    CuFereastra(fModulPreluari, [] {
        dm->tPersonal->Append();
        EXPECT_EQ(dm->tPersonal->FieldByName("marca").AsString(), QStringLiteral("13"));
        dm->tPersonal->Cancel();
    });
}

// A marca that is a word stops no proposal: it is passed over, and the
// highest number (12) gives 13; with nobody numbered there is none.
TEST_F(Evenimente, TheMarcaProposalPassesOverAWordAndIsEmptyWithoutNumbers)
{
    pg->exec("update salarii0001.personal set marca = 'X1' where id = 1");
    dm->tPersonal->Refresh();
    dm->tPersonal->Append();
    EXPECT_EQ(dm->tPersonal->FieldByName("marca").AsString(), QStringLiteral("13"));
    dm->tPersonal->Cancel();
    // Gives X1, X2 and X3, leaving no number to count from.
    pg->exec("update salarii0001.personal set marca = 'X' || id");
    dm->tPersonal->Refresh();
    dm->tPersonal->Append();
    EXPECT_EQ(dm->tPersonal->FieldByName("marca").AsString(), QString());
    dm->tPersonal->Cancel();
}

// A section with people is not deleted: the editor refuses it first, and a
// delete that reaches the server all the same (another workstation put a
// person into the section after the editor looked) is refused in its own
// transaction, the section, its people and their rows all kept. An empty
// section goes.
TEST_F(Evenimente, DeletingASectionWithPeopleIsRefusedAndKeepsEverything)
{
    pg->exec("insert into salarii0001.persoanesporuri(idpers, luna, anul) values (1, 4, 2012), (3, 4, 2012);"
             "insert into salarii0001.sectii(id, denumire, tip) values (9, 'GOALA', 1)");
    dm->tSectii->Refresh();
    // Four counts in one string, compared again after the refusal; the seeded rows alone make "3 2
    // 2 3".
    const QString inainte = pg->scalar("select (select count(*) from salarii0001.personal) || ' ' || "
                                       "(select count(*) from salarii0001.salarizare) || ' ' || "
                                       "(select count(*) from salarii0001.persoanesporuri) || ' ' || "
                                       "(select count(*) from salarii0001.sectii)");
    // Section 1 holds ALBU and BALAN.
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    try {
        dm->tSectii->Delete();
        ADD_FAILURE() << "the section with people was deleted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Sectia are salariati sau compartimente si nu poate fi stearsa !!!"));
    }
    EXPECT_EQ(pg->scalar("select (select count(*) from salarii0001.personal) || ' ' || "
                         "(select count(*) from salarii0001.salarizare) || ' ' || "
                         "(select count(*) from salarii0001.persoanesporuri) || ' ' || "
                         "(select count(*) from salarii0001.sectii)"),
              inainte);
    // The same table must remain usable after the refused delete.
    ASSERT_TRUE(dm->tSectii->Locate("id", {9}));
    dm->tSectii->Delete();
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sectii where id = 9"), QStringLiteral("0"));
}

TEST_F(Evenimente, ANewSectionGetsANoteLineForEveryObligationWhenNotesAreSplit)
{
    // Two obligations, so a new section gets two note lines when notes are split and none
    // otherwise.
    pg->exec("insert into salarii0001.obligatii(nume, contd, contc) values ('CAS', '421', '431'), ('Somaj', '421', '437')");
    dm->tObligatii->Refresh();
    for (bool defalcate : {true, false}) {
        dm->tParametrii->Edit();
        dm->tParametrii->FieldByName("notedefalcate").SetAsBoolean(defalcate);
        dm->tParametrii->Post();
        dm->tSectii->Append();
        dm->tSectii->FieldByName("denumire").SetAsString(defalcate ? "NOUA" : "ALTA");
        dm->tSectii->Post();
        EXPECT_FALSE(dm->SectieNoua);
        const QString id = dm->tSectii->FieldByName("id").AsString();
        EXPECT_EQ(pg->scalar("select count(*) from salarii0001.note_cont where id_sectie = " + id),
                  defalcate ? QStringLiteral("2") : QStringLiteral("0"));
    }
    // Two from NOUA and none from ALTA, seen through the program's own table without a refresh
    // here.
    EXPECT_EQ(dm->tNote->RecordCount(), 2);
}

TEST_F(Evenimente, NewRowsGetTheirDefaults)
{
    // The three appends are cancelled unsaved, so the defaults must be there from the moment the
    // row is added.
    dm->tRetineri->Append();
    EXPECT_TRUE(dm->tRetineri->FieldByName("sepastreaza").AsBoolean());
    EXPECT_FALSE(dm->tRetineri->FieldByName("dinavans").AsBoolean());
    dm->tRetineri->Cancel();
    dm->tSporuri->Append();
    EXPECT_TRUE(dm->tSporuri->FieldByName("permanent").AsBoolean());
    dm->tSporuri->Cancel();
    dm->tCoasigurati->Append();
    EXPECT_TRUE(dm->tCoasigurati->FieldByName("esteinintretinere").AsBoolean());
    dm->tCoasigurati->Cancel();
}

TEST_F(Evenimente, ADeductionFromTheAdvanceKeepsNoObligation)
{
    dm->tRetineri->Append();
    dm->tRetineri->FieldByName("denumire").SetAsString("CAR");
    dm->tRetineri->Post();
    const QString id = dm->tRetineri->FieldByName("id").AsString();
    // Saving a new deduction also writes its obligation, with the deduction's name copied into it.
    EXPECT_EQ(pg->scalar("select contd || '/' || contc || ' ' || nume from salarii0001.obligatii where id_retinere = " + id),
              QStringLiteral("421/4281 CAR"));
    dm->tRetineri->Edit();
    // Once the deduction is marked as taken from the advance, the save must remove the obligation
    // made above.
    dm->tRetineri->FieldByName("dinavans").SetAsBoolean(true);
    dm->tRetineri->Post();
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.obligatii where id_retinere = " + id), QStringLiteral("0"));
}
