// The catalogue-editor pattern as every editor has it: the list keys, the
// panel, the duplicate test, AdaugaNou and the refusal to delete rows that
// other rows name.
#include "SetariDb.h"
#include "tests/support/ArataModal.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Functii.h"
#include "tests/platform_ui/UiTest.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Editor = SetariDb;

// Every key is pressed inside the hook, while ShowModal is still running below. The last Escape
// therefore has an open modal window to close, and the mrCancel checked after the hook is its
// result.
TEST_F(Editor, AddModifyAndDeleteFromTheListKeys)
{
    TfActualizareOperatii* e = fActualizareOperatii;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_TRUE(e->panel->isEnabled());  // this editor's panel starts enabled
        TastaLista(e, Qt::Key_Insert);
        EXPECT_TRUE(e->panel->isEnabled());
        EXPECT_FALSE(e->dbg->isEnabled());
        e->DBEdit1->setText("TAIERE");
        // The value goes straight into the dataset field, not through a control. The column keeps
        // four decimals, so 12.5 is read back from the server as 12.5000.
        dm->tOperatii->FieldByName("valoare").SetAsString("12.5");
        e->navigator->Salveaza();
        EXPECT_FALSE(e->panel->isEnabled());
        EXPECT_TRUE(e->dbg->isEnabled());
        TastaLista(e, Qt::Key_Return);
        // Return on the list opens the row under the cursor for changing, Insert a new one. The
        // dataset's state and Adaugare must agree on which of the two it is, because the next
        // Salveaza has to update the row and add none.
        EXPECT_EQ(dm->tOperatii->State(), dsEdit);
        EXPECT_FALSE(e->navigator->Adaugare);
        e->DBEdit1->setText("TAIERE FINA");
        e->navigator->Salveaza();
        TastaLista(e, Qt::Key_Insert);
        e->DBEdit1->setText("LIPIRE");
        TastaPanou(e, Qt::Key_Escape);  // Esc in a field cancels the row
        EXPECT_EQ(dm->tOperatii->State(), dsBrowse);
        // One row is expected after three rounds: the first was added as TAIERE, the second
        // renamed it, and the third, LIPIRE, was cancelled with Esc before it reached the table.
        EXPECT_EQ(pg->scalar("select string_agg(denumire || '=' || valoare::text, ',') from salarii0001.operatii"),
                  QStringLiteral("TAIERE FINA=12.5000"));
        // A deletion asks twice, so two answers are queued before the key is sent. They have to be
        // there first, since the questions come up inside the call of TastaLista.
        mesaje->Answer(mrOk).Answer(mrOk);
        TastaLista(e, Qt::Key_Delete);
        EXPECT_EQ(pg->scalar("select count(*) from salarii0001.operatii"), QStringLiteral("0"));
        TastaLista(e, Qt::Key_Escape);
    });
    EXPECT_EQ(e->ShowModal(), mrCancel);
    EXPECT_EQ(hook.Shown(), QStringList{"fActualizareOperatii"});
}

// Each editor gets a new row named "aRAD" while "Arad" is already stored, then a change of the
// stored row to "ARAD". The first must meet that editor's own message, or none where names may
// repeat; the second must pass without one.
TEST_F(Editor, ANewNameThatExistsInAnotherCaseIsRefusedOnEnter)
{
    // The same name goes into each catalogue, so one typed text serves all the cases. The name
    // column is "nume" for localities and "denumire" elsewhere, which is why the loop takes it
    // from Declaratie().
    pg->exec("insert into salarii0001.sectii(denumire) values ('Arad');"
             "insert into salarii0001.functii(denumire) values ('Arad');"
             "insert into salarii0001.casesanatate(denumire) values ('Arad');"
             "insert into salarii0001.retineri(denumire) values ('Arad');"
             "insert into salarii0001.banci(denumire) values ('Arad');"
             "insert into salarii0001.sporuri(denumire) values ('Arad');"
             "insert into salarii0001.operatii(denumire) values ('Arad');"
             "insert into salarii0001.bazesporuri(denumire) values ('Arad');"
             "insert into salarii0001.localitati(nume) values ('Arad');"
             "insert into salarii0001.punctelucru(denumire) values ('Arad');"
             "insert into salarii0001.trepte_ierarhice(denumire) values ('Arad')");
    // Each editor is paired with the exact text it must show. An empty text means that the
    // duplicate is accepted and no message may appear.
    const std::pair<TfEditorCatalog*, QString> cazuri[] = {
        {static_cast<TfEditorCatalog*>(fActualizareSectii), "Sectia introdusa mai exista !!!"},
        {fFunctii, "Valoarea introdusa mai exista !!!"},
        {fGrila, "Valoarea introdusa mai exista !!!"},
        {fCaseSanatate, "Inregistrarea mai exista !!!"},
        {fActualizareRetineriForm, "Valoarea introdusa mai exista !!!"},
        {fActualizareBanciForm, "Banca introdusa mai exista !!!"},
        {fActualizareSporuri, "Sporul mai exista !!!"},
        {fActualizareOperatii, "Valoarea introdusa mai exista !!!"},
        {static_cast<TfEditorCatalog*>(fBazeCalcul), "Inregistrarea introdusa mai exista !!!"},
        {fActualizareLocalitati, "Localitatea introdusa mai exista !!!"},
        {fActualizarePuncteLucru, QString()},  // two work points may share a name
        {fTrepteIerarhice, QString()},         // and so may two grades
    };
    for (const auto& [e, mesaj] : cazuri) {
        SCOPED_TRACE(e->Name.toStdString());
        TZTable* t = e->Declaratie().tabel;
        // The rows were inserted through pg, behind the dataset's back. Without the refresh the
        // dataset would not hold "Arad", and Locate further down would not find it.
        t->Refresh();
        e->navigator->ActualizeazaButoane();
        e->navigator->ApasaButon(0);
        e->DBEdit1->setText("aRAD");
        // The message log runs on through all the cases. Its length before the key marks where
        // this case's messages begin, so that mid(inainte) leaves out those of the editors before
        // it.
        const int inainte = int(mesaje->Log().size());
        TastaPanou(e, Qt::Key_Return);
        EXPECT_EQ(mesaje->Texts().mid(inainte), mesaj.isEmpty() ? QStringList() : QStringList{mesaj});
        // Enter tests the name but does not store the row, whether or not a message came up. The
        // insert is still pending and has to be given up by Renunta before the cursor can go to
        // the stored row.
        EXPECT_EQ(t->State(), dsInsert);  // nothing posted
        e->navigator->Renunta();
        // A modified row keeps any name.
        ASSERT_TRUE(t->Locate(e->Declaratie().coloanaNume, {"arad"}, loCaseInsensitive));
        // Button 2 opens the located row for changing, where button 0 started a new one. The
        // duplicate test has to tell the two apart, or a row would be refused because of its own
        // old name.
        e->navigator->ApasaButon(2);
        e->DBEdit1->setText("ARAD");
        TastaPanou(e, Qt::Key_Return);
        // The count is still the one left by the insert: for the sections one more than inainte,
        // for the work points just inainte. A second message on the changed row would make it one
        // higher.
        EXPECT_EQ(int(mesaje->Log().size()), inainte + (mesaj.isEmpty() ? 0 : 1));
        e->navigator->Salveaza();
        EXPECT_EQ(t->FieldByName(e->Declaratie().coloanaNume).AsString(), QStringLiteral("ARAD"));
    }
}

// A name typed in the section's work point field and not found in the list opens the work points'
// editor on a new row. The name saved there comes back into the field, even when it was changed on
// the way.
TEST_F(Editor, AdaugaNouFromAnAutocompletionEditReturnsTheNameSaved)
{
    pg->exec("insert into salarii0001.punctelucru(denumire) values ('ABE')");
    // The list behind the edit comes from this table, so the row inserted through pg has to be
    // read in before anything is typed. "ABC" begins like "ABE" but is a different name, so it
    // counts as new.
    Reciteste({dm->tPuncteLucru});
    auto* sectii = static_cast<TfActualizareSectii*>(fActualizareSectii);
    TPelornAutoCompletitionEdit* punct = sectii->PelornAutoCompletitionEdit1;
    sectii->navigator->ApasaButon(0);
    {
        ModalAsteptat hook([&](TForm& f) {
            ASSERT_EQ(&f, fActualizarePuncteLucru);
            // The proposed name is in the new row and in the edit.
            EXPECT_EQ(fActualizarePuncteLucru->DBEdit1->text(), QStringLiteral("ABC"));
            EXPECT_EQ(dm->tPuncteLucru->State(), dsInsert);
            // The name is changed before saving, so that the check after the hook can tell the
            // saved name from the typed one: "ABCD" must come back, not "ABC".
            fActualizarePuncteLucru->DBEdit1->setText("ABCD");
            fActualizarePuncteLucru->navigator->Salveaza();
        });
        // Offered to the catalogue once typed whole: on Enter.
        punct->setText("ABC");
        int key = Qt::Key_Return;
        // The handler is called directly and returns after the modal editor has closed. That is
        // why the windows shown and the text of the edit can be checked at once, with no waiting.
        punct->KeyDown(key, 0);
        EXPECT_EQ(hook.Shown(), QStringList{"fActualizarePuncteLucru"});
    }
    EXPECT_EQ(punct->text(), QStringLiteral("ABCD"));
    // The returned name has to be in the edit's list as well. This shows that the list took in the
    // row just added, and not merely that the text was copied back.
    EXPECT_TRUE(punct->IsInListSource());
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.punctelucru where denumire = 'ABCD'"), QStringLiteral("1"));
    // The adding mode belongs to this one call. Left on, it would still hold the next time the
    // editor is opened by itself.
    EXPECT_FALSE(fActualizarePuncteLucru->ModAdaugare);

    // Left with Esc in its field: nothing saved, the edit keeps the name as
    // typed, which is in no row of the list, and a second Enter does not
    // offer the same name again.
    {
        ModalAsteptat hook([&](TForm&) { TastaPanou(fActualizarePuncteLucru, Qt::Key_Escape); });
        punct->setText("ABEX");
        int key = Qt::Key_Return;
        punct->KeyDown(key, 0);
        EXPECT_EQ(hook.Shown(), QStringList{"fActualizarePuncteLucru"});
    }
    EXPECT_EQ(punct->text(), QStringLiteral("ABEX"));
    EXPECT_FALSE(punct->IsInListSource());
    {
        // No window should open here. If one did, this hook would cancel it, so the test would
        // fail on the Shown() check below and not hang in a modal loop.
        ModalHookScope hook([&](TForm& f) { f.SetModalResult(mrCancel); });
        int key = Qt::Key_Return;
        punct->KeyDown(key, 0);
        EXPECT_TRUE(hook.Shown().isEmpty());
    }
    // The two rows are "ABE" from the start and "ABCD" from the first round. "ABEX" was given up
    // with Esc and must have left neither a row nor a pending insert.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.punctelucru"), QStringLiteral("2"));
    EXPECT_EQ(dm->tPuncteLucru->State(), dsBrowse);
    sectii->navigator->Renunta();
}

// A clerk typing on fast: no letter opens the work points' editor while the
// name is typed; Enter opens it once with the whole name, and it adds one
// row.
TEST_F(Editor, TheEditorOpensOnceWithTheWholeNameTypedFastAndOneRowIsAdded)
{
    auto* sectii = static_cast<TfActualizareSectii*>(fActualizareSectii);
    TPelornAutoCompletitionEdit* punct = sectii->PelornAutoCompletitionEdit1;
    sectii->show();
    sectii->activateWindow();
    // The focus goes to the edit after the window has become active, because a window that is not
    // active does not really hold the keyboard focus.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sectii->isActiveWindow(); }));
    sectii->navigator->ApasaButon(0);
    punct->setFocus();

    int deschideri = 0;
    QString numeVazut;
    bool gata = false;
    // The deadline is watched by the timer below and not by the test body, which cannot go on
    // while the modal editor runs its own event loop.
    QDeadlineTimer termen(testsupport::WaitDeadlineMs);
    QTimer salveaza;
    salveaza.setInterval(20);
    // The modal editor is opened from inside a key event, so the code that saves it has to run in
    // the nested loop. A timer does so: it looks every 20 ms whether the editor is visible.
    QObject::connect(&salveaza, &QTimer::timeout, [&] {
        TfActualizarePuncteLucru* p = fActualizarePuncteLucru;
        if (!p->isVisible())
            return;
        if (termen.hasExpired()) {
            // Whatever is still open is closed, so that the test ends.
            p->SetModalResult(mrCancel);
            gata = true;
            return;
        }
        // Once the editor has been saved, the ticks that still find it on the screen do nothing
        // until the deadline, so Salveaza is called a single time.
        if (gata)
            return;
        ++deschideri;
        // Read before Salveaza, so it is the name the editor was opened with, not one left by the
        // saving. A half-typed name would show up here.
        numeVazut = p->DBEdit1->text();
        p->navigator->Salveaza();
        gata = true;
    });
    salveaza.start();
    // The keys as the keyboard sends them, all queued before the first one
    // is handled, Enter last.
    for (const char c : QByteArray("Sudura\r")) {
        const QString t(QChar::fromLatin1(c));
        // Qt's key codes for letters are those of the capitals, while the event's text keeps the
        // case as typed. The letter "u" is sent as key 85, the code of "U", with the text "u"; the
        // carriage return becomes Key_Return.
        const int key = c == '\r' ? int(Qt::Key_Return) : QChar::fromLatin1(c).toUpper().unicode();
        // Posted events belong to Qt's queue, which deletes them after delivery, so they are made
        // with new and not freed here. Seven characters give fourteen events, all waiting before
        // the first is handled.
        QCoreApplication::postEvent(punct, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, t));
        QCoreApplication::postEvent(punct, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, t));
    }
    // Both conditions are needed: gata is set while the editor is still open, and the checks below
    // need the call that opened it to have returned. Waiting also runs the event loop that
    // delivers the queued keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gata && !fActualizarePuncteLucru->isVisible(); }, 60000));
    salveaza.stop();
    EXPECT_EQ(deschideri, 1);
    // The edit turns what is typed into capitals, so "Sudura" reaches the editor, the table and
    // the edit itself as "SUDURA".
    EXPECT_EQ(numeVazut, QStringLiteral("SUDURA"));
    // string_agg skips nulls, so an extra row without a name would go unseen. Coalesce makes it
    // appear as "<null>" and fail the comparison.
    EXPECT_EQ(pg->scalar("select string_agg(coalesce(denumire, '<null>'), ',') from salarii0001.punctelucru"),
              QStringLiteral("SUDURA"));
    EXPECT_EQ(punct->text(), QStringLiteral("SUDURA"));
    sectii->navigator->Renunta();
    sectii->Close();
}

// Here the keys go to whichever control has the focus, as from a real keyboard, and not to a
// chosen handler. The test thus covers the way the focus takes from the list through the fields
// and back.
TEST_F(Editor, EnterThroughThePanelSavesWhenTheFocusReachesDeAcord)
{
    TfActualizareOperatii* e = fActualizareOperatii;
    uitest::ShowActive(e);
    // The focus may settle a little after the window is shown. The result of the wait is not used,
    // because the assertion that follows reports the same condition with both values.
    uitest::WaitUntil([&] { return uitest::Focused() == e->dbg; });
    ASSERT_EQ(uitest::Focused(), e->dbg);
    uitest::Key(Qt::Key_Insert);
    ASSERT_EQ(uitest::Focused(), e->DBEdit1);
    uitest::Type("TAIERE");
    uitest::Key(Qt::Key_Return);
    // Enter in the first field moves on to the next one and stores nothing: the row is still being
    // inserted when the value is typed.
    EXPECT_EQ(dm->tOperatii->State(), dsInsert);
    uitest::Type("3");
    uitest::Key(Qt::Key_Return);  // the last field: on to "De acord", which saves
    // Saving and the return of the focus to the list are waited for together, so that the checks
    // below do not catch the window between the two.
    uitest::WaitUntil([&] { return dm->tOperatii->State() == dsBrowse && uitest::Focused() == e->dbg; });
    EXPECT_EQ(dm->tOperatii->State(), dsBrowse);
    EXPECT_EQ(pg->scalar("select denumire || '=' || valoare::text from salarii0001.operatii"),
              QStringLiteral("TAIERE=3.0000"));
    EXPECT_EQ(uitest::Focused(), e->dbg);
    EXPECT_FALSE(e->panel->isEnabled());
    e->Close();
}

TEST_F(Editor, ANameWithQuotesBackslashesAndDiacriticsIsKeptAndFound)
{
    const QString nume = QStringLiteral("D'ARCY \\ ŞTEFĂNEŞTI\\'");
    auto* e = static_cast<TfActualizareSectii*>(fActualizareSectii);
    e->navigator->ApasaButon(0);
    e->DBEdit1->setText(nume);
    TastaPanou(e, Qt::Key_Return);
    // Qt sends activated for a choice made by the user and not for an index set by code, so the
    // signal is sent by hand to have the section's kind taken over as if it had been picked.
    Q_EMIT e->JvDBComboBox1->activated(0);
    e->navigator->Salveaza();
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii"), nume);
    EXPECT_TRUE(ExistaValoare("sectii", "denumire", nume));
    // The table, the column and the letters of the value may all differ in case from what is
    // stored, and the name is still found.
    EXPECT_TRUE(ExistaValoare("Sectii", "DENUMIRE", QStringLiteral("d'arcy \\ ŞTEFĂNEŞTI\\'")));
    // The beginning of a stored name is not a match: the whole value is compared.
    EXPECT_FALSE(ExistaValoare("sectii", "denumire", QStringLiteral("D'ARCY")));
    e->navigator->ApasaButon(0);
    e->DBEdit1->setText(nume);
    TastaPanou(e, Qt::Key_Return);
    // The log covers the whole test, so the single message also shows that the first entry of this
    // name raised none.
    EXPECT_EQ(mesaje->Texts(), QStringList{"Sectia introdusa mai exista !!!"});
    e->navigator->Renunta();
    // Only plain names reach the statement.
    for (const auto& [tabel, coloana] : {std::pair{"sectii; drop table x", "denumire"}, {"sectii", "denumire)--"},
                                         {"1sectii", "denumire"}})
        EXPECT_THROW(ExistaValoare(tabel, coloana, "x"), Exception) << tabel << coloana;
}

TEST_F(Editor, ARowThatOtherRowsNameIsNotDeleted)
{
    // The ids are given outright so that the rows can name each other, and each row goes in after
    // those it refers to. One employee holds the references to the locality, the section, the
    // function and the health house.
    pg->exec("insert into salarii0001.localitati(id, nume) values (1, 'ARAD');"
             "insert into salarii0001.punctelucru(id, denumire) values (1, 'P');"
             "insert into salarii0001.trepte_ierarhice(id, denumire) values (1, 'T');"
             "insert into salarii0001.sectii(id, denumire, id_punctlucru) values (1, 'S', 1);"
             "insert into salarii0001.functii(id, denumire, id_treapta) values (1, 'F', 1);"
             "insert into salarii0001.casesanatate(id, denumire) values (1, 'C');"
             "insert into salarii0001.banci(id, denumire) values (1, 'B');"
             "insert into salarii0001.retineri(id, denumire) values (1, 'R');"
             "insert into salarii0001.bazesporuri(id, denumire) values (1, 'BZ');"
             "insert into salarii0001.sporuri(id, denumire, idbazacalcul) values (1, 'SP', 1);"
             "insert into salarii0001.operatii(id, denumire) values (1, 'O');"
             "insert into salarii0001.personal(id, nume, idsectie, idlocalitate, id_functie, idcasaasigurari) "
             "values (1, 'POP', 1, 1, 1, 1);"
             "insert into salarii0001.conturilabanci(idpers, idbanca) values (1, 1);"
             "insert into salarii0001.persoaneretineri(idpers, idretinere) values (1, 1);"
             "insert into salarii0001.persoanesporuri(idpers, idspor) values (1, 1);"
             "insert into salarii0001.acord(idpers, idoperatie) values (1, 1)");
    // The order of the cases matters, because each one ends with its row deleted. Work points come
    // before sections, grades before functions and bases before bonuses, so that the row naming
    // them is still there when the refusal is tried.
    struct Caz {
        TfEditorCatalog* e;
        const char* tabel;
        const char* mesaj;
        const char* elibereaza;  // takes the references away
    } cazuri[] = {
        {fActualizareLocalitati, "localitati", "Localitatea este folosita la salariati si nu poate fi stearsa !!!",
         "update salarii0001.personal set idlocalitate = null"},
        {fActualizarePuncteLucru, "punctelucru", "Punctul de lucru este folosit la sectii si nu poate fi sters !!!",
         "update salarii0001.sectii set id_punctlucru = null"},
        {static_cast<TfEditorCatalog*>(fActualizareSectii), "sectii",
         "Sectia are salariati sau compartimente si nu poate fi stearsa !!!",
         "update salarii0001.personal set idsectie = null"},
        {fTrepteIerarhice, "trepte_ierarhice", "Treapta ierarhica este folosita la functii si nu poate fi stearsa !!!",
         "update salarii0001.functii set id_treapta = null"},
        {fFunctii, "functii", "Functia este folosita la salariati si nu poate fi stearsa !!!",
         "update salarii0001.personal set id_functie = null"},
        {fCaseSanatate, "casesanatate", "Casa de sanatate are asigurati si nu poate fi stearsa !!!",
         "update salarii0001.personal set idcasaasigurari = null"},
        {fActualizareBanciForm, "banci", "Banca are conturi ale salariatilor si nu poate fi stearsa !!!",
         "delete from salarii0001.conturilabanci"},
        {fActualizareRetineriForm, "retineri", "Retinerea este folosita la salariati si nu poate fi stearsa !!!",
         "delete from salarii0001.persoaneretineri"},
        {static_cast<TfEditorCatalog*>(fBazeCalcul), "bazesporuri",
         "Baza de calcul este folosita la sporuri si nu poate fi stearsa !!!",
         "update salarii0001.sporuri set idbazacalcul = null"},
        {fActualizareSporuri, "sporuri", "Sporul este folosit la salariati sau in parametri si nu poate fi sters !!!",
         "delete from salarii0001.persoanesporuri"},
        {fActualizareOperatii, "operatii", "Operatia este folosita in acord si nu poate fi stearsa !!!",
         "delete from salarii0001.acord"},
    };
    // The rows are counted on the server and not in the dataset, which could have dropped a row
    // from its own list without the table having lost it.
    const auto ramase = [this](const char* tabel) {
        return pg->scalar(QStringLiteral("select count(*) from salarii0001.%1").arg(QLatin1String(tabel)));
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.tabel);
        TZTable* t = c.e->Declaratie().tabel;
        t->Refresh();
        c.e->navigator->ActualizeazaButoane();
        const int inainte = int(mesaje->Log().size());
        // The answers are queued before the refused attempt. Had the window asked anything then,
        // it would have used one up and the question would stand in the log beside the refusal.
        mesaje->Answer(mrOk).Answer(mrOk);
        TastaLista(c.e, Qt::Key_Delete);
        EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{QString::fromLatin1(c.mesaj)});  // nothing asked
        EXPECT_EQ(ramase(c.tabel), QStringLiteral("1"));
        // A refusal must leave the list usable, since the same key is sent to it again once the
        // references are gone.
        EXPECT_TRUE(c.e->dbg->isEnabled());
        pg->exec(QString::fromLatin1(c.elibereaza));
        TastaLista(c.e, Qt::Key_Delete);  // the two answers queued above
        EXPECT_EQ(ramase(c.tabel), QStringLiteral("0"));
        // No answer left means that the second attempt asked exactly twice. The two checks
        // together show that the refusal comes before the questions, not after them.
        EXPECT_EQ(mesaje->Pending(), 0);
    }
}
