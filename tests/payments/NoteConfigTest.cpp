// The rebuild of the accounting note's lines: plain and split, the budget
// lines from the accounting schema named in app.ini, and a rebuild that
// fails leaving everything as it was; the line editor.
#include "PlatiDb.h"

#include "monthchange/operatiispeciale.h"
#include "payments/NoteContabile.h"
#include "payments/uNote.h"
#include "platform/ui/DbControls.h"
#include "shell/Setari.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Taste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// Fixture for the rebuild and editing of the accounting note. It starts with exactly one note line
// and one budget line, so a count of "1" in either table means that the rebuild left it alone.
// NoteLinii builds on the same rows.
class NoteConfig : public PlatiDb {
protected:
    void SetUp() override
    {
        PlatiDb::SetUp();
        lucru = std::make_unique<testsupport::TempWorkDir>();
        // The seeded note line carries accounts x/y and the amount 77, while a rebuild writes the
        // accounts of the obligations and the amount 0, so the two cannot be confused. Rows
        // inserted with explicit ids do not move the sequence, so setval puts it at 3 and the next
        // kind added gets id 4 instead of colliding with id 1.
        pg->exec("insert into salarii0001.obligatii(id, nume, id_retinere, identificator, contd, contc) values "
                 "(1, 'O1', -1, 1, '421', '431'), (2, 'O2', -1, 2, '423', '431'), (3, 'O3', -1, 3, '645', '431'), "
                 "(4, 'O4', -1, 4, '645', '437'), (5, 'O5', 1, 0, '421', '427');"
                 "insert into salarii0001.note(id, cod, denumire) values (1, 'A', 'Activ A'), (2, 'B', 'Activ B'), "
                 "(3, 'C', 'Activ C');"
                 "insert into salarii0001.note_cont(id_oblig, id_sectie, contd, contc, suma) values (1, -1, 'x', 'y', 77);"
                 "insert into salarii0001.note_bugetare(id_capitol, denumire_capitol) values (9, 'VECHI');"
                 "select setval('salarii0001.note_id_seq', 3)");
    }
    // Sets the two flags of October 2012 and the prefix of the company's schema, then makes the
    // application read them again. The flags reach that month's row only, so a test working in
    // another month would not see them.
    void Parametri(bool defalcate, bool neplatitor, int prefix)
    {
        // The first arg call fills %1 and %2 together, and the second fills %3, the lowest marker
        // still left.
        pg->exec(QStringLiteral("update salarii0001.parametri set notedefalcate = %1, neplatitor_tva = %2 where luna = 10 "
                                "and anul = 2012; update scheme_salarii set prefix = %3 where nume = 'salarii0001'")
                     .arg(defalcate ? "true" : "false", neplatitor ? "true" : "false")
                     .arg(prefix));
        // The update above went straight to the database, so the data module is refreshed before
        // the company is selected and its parameters are read again.
        dm->tMonitor->Refresh();
        Firma("salarii0001");
        Reciteste({dm->tParametrii});
    }
    // scalar returns text, so the counts are compared with strings such as "15", not with numbers.
    QString Linii() { return pg->scalar("select count(*) from salarii0001.note_cont"); }
    QString Bugetare() { return pg->scalar("select count(*) from salarii0001.note_bugetare"); }
    std::unique_ptr<testsupport::TempWorkDir> lucru;
};

TEST_F(NoteConfig, PlainAndSplitRebuildAfterAsking)
{
    Parametri(false, false, 1);
    // The answer is queued before the call because the question is asked inside it. Cancel must
    // return false and keep the seeded line.
    mesaje->Answer(mrCancel);
    EXPECT_FALSE(payments::InitializareNoteContabile());
    EXPECT_EQ(Linii(), QStringLiteral("1"));
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    // One line for each obligation, at company level (-1), with accounts copied from it and the
    // amount reset to 0. The x/y/77 line is missing from the list, so the rebuild replaces the old
    // lines and does not add to them.
    EXPECT_EQ(pg->rows("select id_oblig, id_sectie, contd, contc, suma from salarii0001.note_cont order by id_oblig"),
              (QList<QStringList>{{"1", "-1", "421", "431", "0"}, {"2", "-1", "423", "431", "0"},
                                  {"3", "-1", "645", "431", "0"}, {"4", "-1", "645", "437", "0"},
                                  {"5", "-1", "421", "427", "0"}}));
    // Split: 3 kinds × 5 obligations; a company that is not a budget
    // institution keeps its budget lines.
    Parametri(true, false, 0);
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    EXPECT_EQ(Linii(), QStringLiteral("15"));
    // Three distinct values also show that the -1 lines of the plain rebuild are gone; had they
    // stayed, -1 would count as a fourth.
    EXPECT_EQ(pg->scalar("select count(distinct id_sectie) from salarii0001.note_cont"), QStringLiteral("3"));
    EXPECT_EQ(Bugetare(), QStringLiteral("1"));
}

TEST_F(NoteConfig, BudgetLinesFromTheAccountingSchema)
{
    Parametri(false, true, 0);
    // Two chapters and three classifications: the rebuild pairs each with each, giving 2 × 3 = 6
    // budget lines. The seeded VECHI line must disappear, otherwise the count would be 7.
    pg->exec("create schema contab; create table contab.capitole(id integer, capitol text);"
             "create table contab.clasificatii_economice(id integer, nume text, cod text);"
             "insert into contab.capitole values (1, '51.02'), (2, '65.02');"
             "insert into contab.clasificatii_economice values (1, 'Salarii', '10.01'), (2, 'Sporuri', '10.02'), "
             "(3, 'Prime', '10.03')");
    ScrieConfigurare(QStringLiteral("schemacontabilitate"), QStringLiteral("contab"));
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    EXPECT_EQ(Bugetare(), QStringLiteral("6"));
    // Both accounts of a budget line come from the code of the classification, not from the
    // chapter: 'Salarii' gives 10.01 for debit and credit alike.
    EXPECT_EQ(pg->rows("select denumire_capitol, denumire_clasificatie, contd, contc from salarii0001.note_bugetare "
                       "order by id_capitol, id_clasificatie limit 2"),
              (QList<QStringList>{{"51.02", "Salarii", "10.01", "10.01"}, {"51.02", "Sporuri", "10.02", "10.02"}}));
    // No schema named: the budget lines are emptied, without a message.
    ScrieConfigurare(QStringLiteral("schemacontabilitate"), QString());
    // Counted before the second rebuild, so that only the messages of that call enter the
    // comparison below.
    const int inainte = int(mesaje->Texts().size());
    mesaje->Answer(mrOk);
    EXPECT_TRUE(payments::InitializareNoteContabile());
    EXPECT_EQ(Bugetare(), QStringLiteral("0"));
    EXPECT_EQ(int(mesaje->Texts().size()), inainte + 1);  // the question only
}

// A schema that does not exist and a name that is no plain identifier must end the same way:
// false, a message with the cause, and both tables as they were.
TEST_F(NoteConfig, MissingOrUnsafeSchemaChangesNothingAndSaysWhy)
{
    Parametri(false, true, 0);
    for (const char* nume : {"lipsa", "x\"; drop table salarii0001.note_cont; --"}) {
        ScrieConfigurare(QStringLiteral("schemacontabilitate"), QString::fromUtf8(nume));
        // Each pass of the loop asks its question again, so each needs its own answer.
        mesaje->Answer(mrOk);
        EXPECT_FALSE(payments::InitializareNoteContabile()) << nume;
        // Only the fixed beginning is compared, since the cause that follows it depends on the
        // name tried.
        EXPECT_TRUE(mesaje->Texts().last().startsWith(QStringLiteral("Initializarea notelor contabile nu a fost facuta: ")))
            << mesaje->Texts().last().toStdString();
        // The schema is needed for the budget lines only, yet the note lines must survive as well:
        // the rebuild is done whole or not at all. This count also shows that note_cont still
        // exists after the second name.
        EXPECT_EQ(Linii(), QStringLiteral("1"));
        EXPECT_EQ(Bugetare(), QStringLiteral("1"));
    }
}

TEST_F(NoteConfig, NoteKindsAddedChangedAndDeletedWithTheirShares)
{
    // Kind 2 (B) is the one deleted below, so its share of 40 must go with it, while the 60 of
    // kind 1 stays.
    pg->exec("insert into salarii0001.persoane_note(idpers, idnota, procent) values (1, 2, 40), (1, 1, 60)");
    Pe(fNoteVetan, [&] {
        fNoteVetan->jx1Click();
        fNoteVetan->DBEdit1->setText(QStringLiteral("D"));
        fNoteVetan->DBEdit2->setText(QStringLiteral("Activ D"));
        // j1Click saves the kind being typed and reports success; the list then shows the three
        // seeded kinds and D.
        EXPECT_TRUE(fNoteVetan->j1Click());
        EXPECT_EQ(fNoteVetan->dbg_note->rowCount(), 4);
        // Delete B (second row): Cancel keeps it, OK removes it and its shares.
        fNoteVetan->dbg_note->setCurrentCell(1, 0);
        mesaje->Answer(mrCancel);
        fNoteVetan->jx3Click();
        mesaje->Answer(mrOk);
        fNoteVetan->jx3Click();
    });
    EXPECT_EQ(pg->rows("select cod, denumire from salarii0001.note order by id"),
              (QList<QStringList>{{"A", "Activ A"}, {"C", "Activ C"}, {"D", "Activ D"}}));
    EXPECT_EQ(pg->rows("select idnota, procent from salarii0001.persoane_note order by idnota"),
              (QList<QStringList>{{"1", "60.000"}}));
}

TEST_F(NoteConfig, EscapeGivesUpAKindBeingTypedAndClosesTheListAtOnce)
{
    // Added or changed: the first Escape drops what was typed and brings
    // the list back, the second closes the window; nothing written.
    for (const bool adauga : {true, false}) {
        SCOPED_TRACE(adauga ? "added" : "changed");
        Pe(fNoteVetan, [&] {
            fNoteVetan->dbg_note->setCurrentCell(1, 0);
            adauga ? fNoteVetan->jx1Click() : fNoteVetan->jx2Click();
            // An enabled j1 is the sign that a kind is being typed. If it is not, the Escape
            // checks below mean nothing, so ASSERT leaves the lambda here; it does not end the
            // test itself.
            ASSERT_TRUE(fNoteVetan->j1->isEnabled());
            fNoteVetan->DBEdit2->setText(QStringLiteral("Activ X"));
            testsupport::ApasaTasta(*fNoteVetan, Qt::Key_Escape);
            EXPECT_TRUE(fNoteVetan->Showing());
            EXPECT_FALSE(fNoteVetan->j1->isEnabled());
            // The focus has to return to the list, because the next Escape is meant to act there
            // and close the window.
            EXPECT_EQ(fNoteVetan->focusWidget(), fNoteVetan->dbg_note);
            testsupport::ApasaTasta(*fNoteVetan, Qt::Key_Escape);
            EXPECT_FALSE(fNoteVetan->Showing());
        });
    }
    // From the buttons of the list too.
    Pe(fNoteVetan, [&] {
        fNoteVetan->jx3->setFocus();
        testsupport::ApasaTasta(*fNoteVetan, Qt::Key_Escape);
        EXPECT_FALSE(fNoteVetan->Showing());
    });
    EXPECT_EQ(pg->rows("select cod, denumire from salarii0001.note order by id"),
              (QList<QStringList>{{"A", "Activ A"}, {"B", "Activ B"}, {"C", "Activ C"}}));
}

// Whoever may not write the notes (a guest) is told so by "Adauga" and
// "Modifica" before anything can be typed: the fields stay closed and the
// list stays where it was.
TEST_F(NoteConfig, AddingOrChangingAKindAsksTheRightBeforeAnythingIsTyped)
{
    dm->Logat = true;
    dm->DreptAdministrare = dm->DreptSalarizare = false;
    dm->DreptGuest = true;
    Pe(fNoteVetan, [&] {
        fNoteVetan->dbg_note->setCurrentCell(1, 0);
        for (QPushButton* b : {fNoteVetan->jx1, fNoteVetan->jx2}) {
            SCOPED_TRACE(b->text().toStdString());
            // Taken anew for each button, so that mid(inainte) below holds only what this click
            // said: exactly one message.
            const int inainte = int(mesaje->Texts().size());
            // click() does nothing on a disabled button, so the message also proves that both
            // buttons stay enabled for a guest.
            b->click();
            EXPECT_EQ(mesaje->Texts().mid(inainte),
                      QStringList{QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")});
            EXPECT_FALSE(fNoteVetan->DBEdit1->isEnabled());
            EXPECT_FALSE(fNoteVetan->DBEdit2->isEnabled());
            EXPECT_FALSE(fNoteVetan->j1->isEnabled());
            EXPECT_TRUE(fNoteVetan->dbg_note->isEnabled());
        }
    });
    dm->Logat = false;
    EXPECT_EQ(pg->rows("select cod, denumire from salarii0001.note order by id"),
              (QList<QStringList>{{"A", "Activ A"}, {"B", "Activ B"}, {"C", "Activ C"}}));
}

// The line editor, opened as the special-operations hub's tile does.
class NoteLinii : public NoteConfig {
protected:
    void SetUp() override
    {
        NoteConfig::SetUp();
        // Created without a parent, so the fixture owns it and TearDown deletes it, before the
        // base class takes down what it set up.
        hub = new TfOperatiiSpeciale(nullptr);
    }
    void TearDown() override
    {
        delete hub;
        NoteConfig::TearDown();
    }
    // The cast is unchecked: call it only while fNote points to the editor, as it does inside
    // InEditor.
    TfNote* n() { return static_cast<TfNote*>(fNote); }
    // The list as the clerk sees it: label, debit, credit.
    QList<QStringList> Lista()
    {
        QList<QStringList> r;
        // Walks the editor's own query, not a copy, so the cursor ends on the last line. A test
        // that goes on to press a key must first place it again with First, Next or Last.
        TZQuery* q = dm->qNote;
        for (q->First(); !q->Eof(); q->Next())
            r << QStringList{q->FieldByName(QStringLiteral("den_nota")).AsString(),
                             q->FieldByName(QStringLiteral("contd")).AsString(),
                             q->FieldByName(QStringLiteral("contc")).AsString()};
        return r;
    }
    // Calls the grid's key handler directly, so the result does not depend on which control has
    // the focus.
    void Tasta(int tasta)
    {
        int key = tasta;
        n()->QuenorGrid1KeyDown(key, 0);
    }
    void AlegeObligatia(const QString& nume)
    {
        const int i = n()->cb->findText(nume);
        ASSERT_GE(i, 0) << nume.toStdString();
        n()->cb->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand. The Enter that follows copies the accounts of the obligation
        // into the line.
        emit n()->cb->activated(i);
        int enter = Qt::Key_Return;
        n()->cbKeyDown(enter, 0);
    }
    // Runs `actiune` in the editor the hub's tile 8 shows.
    void InEditor(const std::function<void()>& actiune)
    {
        // The hook must be in place before the tile is clicked, since the click returns only after
        // the modal window closes. It runs the action for the editor alone, but closes whatever
        // form appears.
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fNote) {
                actiune();
                if (qEnvironmentVariableIsSet("KELBO_TEST_SHOT_DIR"))
                    f.grab().save(qEnvironmentVariable("KELBO_TEST_SHOT_DIR") + QStringLiteral("/fNote.png"));
            }
            f.SetModalResult(mrCancel);
        });
        hub->QuenorButtonClick(8);
        // value(0) gives an empty string when no window was shown, so that case fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(hook.Shown().value(0), QStringLiteral("fNote"));
    }
    QList<QStringList> Linii_()
    {
        // A missing kind is written as 'null', so it cannot pass for the company-level -1.
        return pg->rows("select id_oblig, coalesce(id_sectie::text, 'null'), contd, contc, suma from "
                        "salarii0001.note_cont order by id");
    }
    TfOperatiiSpeciale* hub = nullptr;
};

TEST_F(NoteLinii, PlainNoteLineAddedWithTheObligationsAccountsChangedAndDeleted)
{
    Parametri(false, false, 1);
    InEditor([&] {
        EXPECT_EQ(Lista(), (QList<QStringList>{{"O1", "x", "y"}}));
        // Insert: O3's accounts copied by Enter in the lookup, an amount typed.
        Tasta(Qt::Key_Insert);
        EXPECT_TRUE(n()->panel->isEnabled());
        AlegeObligatia(QStringLiteral("O3"));
        // The fields are numbered against the reading order: DBEdit2 holds the debit account and
        // DBEdit1 the credit account.
        EXPECT_EQ(n()->DBEdit2->text(), QStringLiteral("645"));
        EXPECT_EQ(n()->DBEdit1->text(), QStringLiteral("431"));
        n()->DBEdit3->setText(QStringLiteral("1234"));
        n()->navigator->ApasaButon(3);
        EXPECT_FALSE(n()->panel->isEnabled());
        EXPECT_EQ(Lista(), (QList<QStringList>{{"O1", "x", "y"}, {"O3", "645", "431"}}));
        // Enter on the first line: its credit account changed.
        dm->qNote->First();
        // Lista() above left the cursor at the end, hence the First before this key; Enter edits
        // the line under the cursor.
        Tasta(Qt::Key_Return);
        EXPECT_EQ(n()->DBEdit2->text(), QStringLiteral("x"));
        n()->DBEdit1->setText(QStringLiteral("4311"));
        n()->navigator->ApasaButon(3);
    });
    // The added line is a company-level line (-1), which the plain note fills.
    EXPECT_EQ(Linii_(), (QList<QStringList>{{"1", "-1", "x", "4311", "77"}, {"3", "-1", "645", "431", "1234"}}));
    InEditor([&] {
        // Delete on the second line: the first "no" keeps it, two OKs delete it.
        dm->qNote->Last();
        mesaje->Answer(mrCancel);
        Tasta(Qt::Key_Delete);
        mesaje->Answer(mrOk);
        // Deleting asks twice, so two OKs are queued, while a single Cancel was enough to stop it.
        mesaje->Answer(mrOk);
        Tasta(Qt::Key_Delete);
        EXPECT_EQ(Lista(), (QList<QStringList>{{"O1", "x", "4311"}}));
    });
    EXPECT_EQ(Linii_(), (QList<QStringList>{{"1", "-1", "x", "4311", "77"}}));
}

TEST_F(NoteLinii, LineWithoutObligationOrWithABadAmountIsRefusedAndKeptForCorrection)
{
    Parametri(false, false, 1);
    InEditor([&] {
        Tasta(Qt::Key_Insert);
        n()->DBEdit2->setText(QStringLiteral("421"));
        n()->navigator->ApasaButon(3);
        EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Atentie! Campul \"Obligatie\" nu este completat!"));
        EXPECT_TRUE(n()->panel->isEnabled());
        AlegeObligatia(QStringLiteral("O2"));
        n()->DBEdit3->setText(QStringLiteral("12a"));
        const int inainte = int(mesaje->Texts().size());
        n()->navigator->ApasaButon(3);
        EXPECT_EQ(int(mesaje->Texts().size()), inainte + 1);
        // The refused line stays open with what was typed, so correcting "12a" to "12" and saving
        // again is enough.
        EXPECT_TRUE(n()->panel->isEnabled());
        n()->DBEdit3->setText(QStringLiteral("12"));
        n()->navigator->ApasaButon(3);
        EXPECT_FALSE(n()->panel->isEnabled());
    });
    // Just one line was added despite the two refusals. Its debit is 423, from O2: choosing the
    // obligation replaced the 421 typed earlier.
    EXPECT_EQ(Linii_(), (QList<QStringList>{{"1", "-1", "x", "y", "77"}, {"2", "-1", "423", "431", "12"}}));
}

TEST_F(NoteLinii, SplitNoteListsTheLinesOfAKindAndALineDeletedElsewhereIsNotReplacedByAnother)
{
    Parametri(true, false, 0);
    pg->exec("insert into salarii0001.note_cont(id_oblig, id_sectie, contd, contc, suma) values "
             "(2, 1, '423', '431', 0), (2, 2, '423', '431', 0), (3, 2, '645', '431', 0)");
    InEditor([&] {
        // The plain line (-1) names no kind: not listed.
        EXPECT_EQ(Lista(), (QList<QStringList>{{"O2 A", "423", "431"}, {"O2 B", "423", "431"}, {"O3 B", "645", "431"}}));
        // Another workstation deletes "O2 B" while it is under the cursor.
        dm->qNote->First();
        dm->qNote->Next();
        // Deleted directly in the table, so the editor's list still shows the line when the key is
        // pressed.
        pg->exec("delete from salarii0001.note_cont where id_oblig = 2 and id_sectie = 2");
        const QString sters = QStringLiteral("Linia a fost stearsa de pe alt calculator. Lista a fost recitita.");
        int inainte = int(mesaje->Texts().size());
        Tasta(Qt::Key_Delete);  // no confirmation asked: nothing else is deleted
        EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{sters});
        EXPECT_EQ(Lista(), (QList<QStringList>{{"O2 A", "423", "431"}, {"O3 B", "645", "431"}}));
        // Nor is another line put in edit in place of one deleted elsewhere.
        dm->qNote->Last();
        pg->exec("delete from salarii0001.note_cont where id_oblig = 3 and id_sectie = 2");
        inainte = int(mesaje->Texts().size());
        Tasta(Qt::Key_Return);
        EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{sters});
        EXPECT_FALSE(n()->panel->isEnabled());
        // The table must not be left in edit on a neighbouring line, where a later save would
        // change the wrong one.
        EXPECT_EQ(dm->tNote->State(), dsBrowse);
        EXPECT_EQ(Lista(), (QList<QStringList>{{"O2 A", "423", "431"}}));
    });
    // The company-level line is still there, although the split list never showed it.
    EXPECT_EQ(pg->rows("select id_oblig, id_sectie, contd, contc, suma from salarii0001.note_cont order by id"),
              (QList<QStringList>{{"1", "-1", "x", "y", "77"}, {"2", "1", "423", "431", "0"}}));
}

TEST_F(NoteLinii, EditorNeedsThePayrollRight)
{
    dm->Logat = true;
    dm->DreptAdministrare = dm->DreptSalarizare = false;
    dm->DreptGuest = true;
    {
        // Closes any form that might open, so a failing right check ends in a failed expectation
        // and not in a test waiting on a window.
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        hub->QuenorButtonClick(8);
        EXPECT_TRUE(hook.Shown().isEmpty());
    }
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
    dm->Logat = false;
}
