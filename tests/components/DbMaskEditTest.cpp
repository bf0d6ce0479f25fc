// The lookup masked edit of a person's section: the row is a row of
// personal, the list the sections catalogue read as (idsectie, denumire).
#include "components/uDbMaskEdit.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "tests/platform_db/DbFixture.h"
#include "tests/platform_ui/UiTest.h"

using namespace uitest;

namespace {

// The colour the edit and its list box are expected to take on when the edit is entered.
const QColor kYellow(255, 255, 180);

// Two datasets work together here: staff holds the row being edited, with its section key, and
// sections is the list in which that key is looked up. The tests move and edit these datasets
// directly and watch the edit, or drive the edit with keys and watch the datasets.
class DbMaskEditTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // POP points to section 3, BRAILA. ION points to 99, which no section has, and has no
        // function. BACAU and BRAILA share their first letter, so completion needs the second one
        // to tell them apart.
        Sql(QStringLiteral("delete from salarii0001.personal; delete from salarii0001.sectii;"
                           "insert into salarii0001.sectii(id, denumire) values"
                           " (1, 'ARAD'), (2, 'BACAU'), (3, 'BRAILA'), (4, 'Cluj'), (5, 'DEVA');"
                           "insert into salarii0001.personal(id, nume, idsectie, functia) values"
                           " (10, 'POP', 3, 'Sofer'), (11, 'ION', 99, null)"));
        sections.Connection = &db;
        // The id is renamed so that the key has the same name, idsectie, in the list and in the
        // staff row.
        sections.SQL.SetText(
            QStringLiteral("select id as idsectie, denumire from salarii0001.sectii order by denumire"));
        sections.Open();
        staff.Connection = &db;
        staff.SetTableName(QStringLiteral("salarii0001.personal"));
        // Sorted by id, the first row is POP (10) and the next is ION (11); the tests rely on this
        // order.
        staff.SetSortedFields(QStringLiteral("id"));
        staff.Open();
        sectionsSource.SetDataSet(&sections);
        staffSource.SetDataSet(&staff);

        before = new QLineEdit(&win.form);
        edit = new DbMaskEdit(&win.form, nullptr, QStringLiteral("edSectie"));
        edit->setGeometry(10, 40, 200, 24);
        // The data source and field name the key stored in the row. The list source, list field
        // and key field say where its text is found.
        edit->SetDataSource(&staffSource);
        edit->SetDataField(QStringLiteral("idsectie"));
        edit->SetListSource(&sectionsSource);
        edit->SetListField(QStringLiteral("denumire"));
        edit->SetKeyField(QStringLiteral("idsectie"));
        list = new TLookupListBox(&win.form);
        list->setGeometry(10, 70, 200, 100);
        list->ListField = QStringLiteral("idsectie;denumire");
        // Index 1 picks denumire, the second of the two list fields, as the text the list box
        // shows.
        list->ListFieldIndex = 1;
        list->KeyField = QStringLiteral("idsectie");
        list->SetListSource(&sectionsSource);
        after = new QLineEdit(&win.form);
        after->move(300, 200);
        win.Show();
    }

    // The list box is attached only by the tests that need it, since the edit also has to work
    // without one.
    void UseListBox() { edit->SetDataLookupListBox(list); }
    // Reads the field of the current row, so a value not yet posted is seen as well.
    QVariant StoredKey() const { return staff.FieldByName(QStringLiteral("idsectie")).Value(); }
    QString ListRow() const { return sections.FieldByName(QStringLiteral("denumire")).AsString(); }

    TZReadOnlyQuery sections;
    TZTable staff;
    TDataSource sectionsSource;
    TDataSource staffSource;
    ActiveWindow win;
    QLineEdit* before = nullptr;
    DbMaskEdit* edit = nullptr;
    TLookupListBox* list = nullptr;
    QLineEdit* after = nullptr;
    ErrorRecorder errors;
    // Each test in this fixture also fails if an error was shown while it ran.
    void TearDown() override { EXPECT_EQ(errors.shown, QStringList()); }
};

TEST_F(DbMaskEditTest, ShowsTheListTextOfTheRowsKey)
{
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));
    staff.Next();  // a key the list lacks
    // Key 99 has no text in the list, so the edit is empty; it shows neither the number nor the
    // text of the previous row.
    EXPECT_EQ(edit->text(), QString());
    staff.First();
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));
    // Unless it shows the row's own value while it has no focus.
    edit->ShowFromDataSource = true;
    // Going away and back makes the edit read the row again under the new setting. It then shows
    // the stored key 3 instead of BRAILA.
    staff.Next();
    staff.First();
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    // Without a data field: nothing.
    edit->SetDataField(QStringLiteral("nu_exista"));
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(DbMaskEditTest, TypingCompletesFromTheListBoxAndBackspaceDoesNotCompleteAgain)
{
    UseListBox();
    int notInList = 0;
    edit->OnNotInDataSet = [&](DbMaskEdit&) { ++notInList; };
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("br"));
    // The typed letters take the list's spelling and the completed rest is selected, so the next
    // key overwrites it.
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("AILA"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("BRAILA"));
    Type(QStringLiteral("x"));  // no row begins so: the text stays as typed
    // The x replaced the selected AILA. BR keeps the capitals it got from the completion, while
    // the x stays as it was typed.
    EXPECT_EQ(edit->text(), QStringLiteral("BRx"));
    EXPECT_EQ(notInList, 1);

    edit->clear();
    Type(QStringLiteral("ba"));
    ASSERT_EQ(edit->text(), QStringLiteral("BACAU"));
    // Backspace held down (pressed again before its release): no completion.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    // The first press removes only the selected CAU. Completing again at this point would bring it
    // straight back.
    EXPECT_EQ(edit->text(), QStringLiteral("BA"));
    QApplication::sendEvent(edit, &press);
    // With nothing selected any more, the second press removes one character.
    EXPECT_EQ(edit->text(), QStringLiteral("B"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &release);
    Type(QStringLiteral("r"));  // released: completion again
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));
}

// The same typing is done twice, first with the row only browsed and then with it being edited.
// Only the second time may the key change.
TEST_F(DbMaskEditTest, LeavingWritesTheKeyOnlyWhileTheRowIsEdited)
{
    UseListBox();
    edit->SetKeyFieldFromDataLookupListNotText = true;
    Focus(edit);
    edit->selectAll();
    Type(QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("ARAD"));
    Focus(after);
    // Leaving the edit must not put the dataset into edit state by itself: ARAD is shown, but the
    // row keeps key 3.
    EXPECT_EQ(staff.State(), dsBrowse);
    EXPECT_EQ(StoredKey(), QVariant(3));

    // From here the row is being edited, so leaving stores the key of the completed section: cl
    // becomes Cluj, whose id is 4.
    staff.Edit();
    Focus(edit);
    edit->selectAll();
    Type(QStringLiteral("cl"));
    EXPECT_EQ(edit->text(), QStringLiteral("Cluj"));  // the list's own spelling
    Focus(after);
    EXPECT_EQ(StoredKey(), QVariant(4));
    staff.Post();
    // Read with a separate query, so it shows that Post() sent the key to the database and not
    // just to the field.
    EXPECT_EQ(Scalar(QStringLiteral("select idsectie from salarii0001.personal where id = 10")), QStringLiteral("4"));
}

TEST_F(DbMaskEditTest, AKeyThatIsItsOwnTextIsWrittenAsTyped)
{
    // In this list the key field and the text field are the same column, so there is no number to
    // look up.
    TZReadOnlyQuery functions;
    functions.Connection = &db;
    functions.SQL.SetText(QStringLiteral(
        "select * from (values ('CONTABIL'), ('Economist'), ('Sofer')) as t(functia) order by functia"));
    functions.Open();
    TDataSource functionsSource;
    functionsSource.SetDataSet(&functions);
    edit->SetDataField(QStringLiteral("functia"));
    edit->SetListSource(&functionsSource);
    edit->SetListField(QStringLiteral("functia"));
    edit->SetKeyField(QStringLiteral("functia"));
    EXPECT_EQ(edit->text(), QStringLiteral("Sofer"));
    staff.Edit();
    Focus(edit);
    edit->selectAll();
    Type(QStringLiteral("Contabil"));
    Key(Qt::Key_Return, QStringLiteral("\r"));  // Enter writes too
    // The list spells it CONTABIL, but the row gets the text exactly as it was typed.
    EXPECT_EQ(staff.FieldByName(QStringLiteral("functia")).AsString(), QStringLiteral("Contabil"));
}

TEST_F(DbMaskEditTest, EnteringColoursAndDropsTheListBoxLeavingRestores)
{
    // Noted before the edit is first entered, to compare with after leaving.
    const QColor own = edit->Color();
    Focus(edit);
    EXPECT_EQ(edit->Color(), kYellow);
    Focus(after);
    EXPECT_EQ(edit->Color(), own);  // also without a list box

    UseListBox();
    // Attaching the list box hides it until the edit asks for it.
    EXPECT_FALSE(list->isVisible());
    edit->DropOnEnterDataLookupListBox = true;
    edit->OnEnterGotoFirst = true;
    // The list is put on its last row so that the jump to the first one on entering can be seen.
    sections.Last();
    edit->DisableThisControl = before;
    Focus(edit);
    EXPECT_TRUE(list->isVisible());
    // The list box is moved to just below the edit. With a height of 24 its top is at 65, not at
    // the 70 set in SetUp.
    EXPECT_EQ(list->geometry().topLeft(), QPoint(10, 40 + edit->height() + 1));
    EXPECT_EQ(list->Color(), kYellow);
    EXPECT_EQ(ListRow(), QStringLiteral("ARAD"));
    Focus(after);
    EXPECT_FALSE(list->isVisible());
    // The control named in DisableThisControl is disabled by the time the edit has been left.
    EXPECT_FALSE(before->isEnabled());
    EXPECT_EQ(edit->Color(), own);
}

TEST_F(DbMaskEditTest, TheListKeyEntersTheListBoxAndIsNeverTyped)
{
    UseListBox();
    Focus(edit);
    const QString shown = edit->text();
    // With the setting off the key does nothing, but its character is still kept out of the text,
    // with and without Shift.
    edit->IfTabPressedEnterDataLookupListBox = false;
    Key(Qt::Key_QuoteLeft, QStringLiteral("`"));
    Key(Qt::Key_AsciiTilde, QStringLiteral("~"), Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), shown);
    EXPECT_EQ(Focused(), edit);
    EXPECT_FALSE(list->isVisible());

    edit->IfTabPressedEnterDataLookupListBox = true;
    Key(Qt::Key_QuoteLeft, QStringLiteral("`"));
    EXPECT_EQ(edit->text(), shown);
    EXPECT_EQ(Focused(), list);
    EXPECT_TRUE(list->isVisible());  // left through the list key: it stays
}

TEST_F(DbMaskEditTest, ArrowsMoveTheListOnceAndEnterAndEscapeMoveTheFocus)
{
    UseListBox();
    // Both neighbours start disabled so that Enter can be seen to enable them. A disabled widget
    // cannot take the focus, so the target must be enabled before the focus moves to it.
    after->setEnabled(false);
    edit->SetFocusControl = after;
    edit->EnableThisControl = before;
    before->setEnabled(false);
    sections.First();
    Focus(edit);
    // The edit's list and the list box's are the same rows: one row per key.
    Key(Qt::Key_Down);
    // The list starts on ARAD. If the edit and the list box each moved the shared dataset, one key
    // would land on BRAILA.
    EXPECT_EQ(ListRow(), QStringLiteral("BACAU"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("BACAU"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    EXPECT_EQ(ListRow(), QStringLiteral("BACAU"));
    // The list box is made exactly two rows high, so Page Down goes from BACAU past BRAILA to
    // Cluj.
    list->resize(200, list->sizeHintForRow(0) * 2 + 2 * list->frameWidth());
    Key(Qt::Key_PageDown);
    EXPECT_EQ(ListRow(), QStringLiteral("Cluj"));
    EXPECT_EQ(Focused(), edit);

    // The list box's row into the edit, selected whole.
    sections.Last();
    // The dataset was moved from outside the edit; this call brings the new row's text into it.
    edit->puneListField();
    EXPECT_EQ(edit->text(), QStringLiteral("DEVA"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("DEVA"));

    Key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(before->isEnabled());
    EXPECT_TRUE(after->isEnabled());
    EXPECT_EQ(Focused(), after);

    // Without a list box, Up goes back and Escape too when it is prior.
    edit->SetDataLookupListBox(nullptr);
    edit->SetPriorFocusControl = before;
    Focus(edit);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), before);
    Focus(edit);
    Key(Qt::Key_Escape);
    // EscapeIsPrior is not set yet, so Escape leaves the focus where it is.
    EXPECT_EQ(Focused(), edit);
    // Taken by the edit: the window around it stays, though it says nothing
    // of Escape itself.
    edit->EscapeIsPrior = true;
    // The form would close on an Escape that reached it, so its staying visible shows that the
    // edit consumed the key.
    win.form.EscapeCloses = true;
    Key(Qt::Key_Escape);
    EXPECT_EQ(Focused(), before);
    EXPECT_TRUE(win.form.isVisible());
}

// Emptied, the edit names no section, wherever the list box stands.
TEST_F(DbMaskEditTest, AnEmptiedEditStoresNoKey)
{
    UseListBox();
    // With this setting the key comes from the list box's row, which still exists when the text is
    // empty. The empty text has to win over that row.
    edit->SetKeyFieldFromDataLookupListNotText = true;
    staff.Edit();  // POP, section BRAILA
    Focus(edit);
    edit->selectAll();
    Key(Qt::Key_Backspace);
    ASSERT_EQ(edit->text(), QString());
    Focus(after);
    // The key becomes null, neither the old 3 nor the key of a row in the list.
    EXPECT_TRUE(StoredKey().isNull());
    staff.Post();
    // Coalesce turns a database null into the word null, so that it can be told from an empty
    // text.
    EXPECT_EQ(Scalar(QStringLiteral("select coalesce(idsectie::text, 'null') from salarii0001.personal where id = 10")),
              QStringLiteral("null"));
}

}  // namespace
