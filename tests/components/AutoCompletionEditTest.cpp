// The autocompletion edit of an employee's section: the record is a row of
// personal, the list the sections catalogue.
#include "components/uPelornAutoCompletitionEdit.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "tests/platform_db/DbFixture.h"
#include "tests/platform_ui/UiTest.h"

#include <QKeyEvent>

using namespace uitest;

namespace {
const QString kNeedsValue = QStringLiteral("Pentru a continua trebuie sa selectati/adaugati o valoare");

// A house typed: what the field shows while typing and once left, and the
// house it names.
struct CazCasa {
    const char* tastat;
    const char* vazut;
    const char* ramas;
    int casa;
};
}

class AutoCompletionEditTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        Sql(QStringLiteral("delete from salarii0001.personal; delete from salarii0001.sectii;"
                           "insert into salarii0001.sectii(id, denumire) values"
                           " (1, 'ARAD'), (2, 'BACAU'), (3, 'BRAILA'), (4, 'Cluj');"
                           "select setval('salarii0001.sectii_id_seq', 100)"));
        Sql(QStringLiteral("insert into salarii0001.personal(id, nume, idsectie) values"
                           " (10, 'POP', 3), (11, 'ION', 99), (12, 'DAN', null)"));
        Open(sections, QStringLiteral("sectii"), QStringLiteral("denumire"));
        Open(staff, QStringLiteral("personal"), QStringLiteral("id"));
        sectionsSource.SetDataSet(&sections);
        staffSource.SetDataSet(&staff);

        before = new QLineEdit(&win.form);
        edit = Edit(QStringLiteral("idsectie"), &sectionsSource, 40);
        edit->OnChange = [this] { ++changes; };
        after = new QLineEdit(&win.form);
        after->move(10, 200);
        win.Show();
    }

    // An edit of the employee's `field` over the list's names, at `y`.
    TPelornAutoCompletitionEdit* Edit(const QString& field, TDataSource* list, int y)
    {
        auto* e = new TPelornAutoCompletitionEdit(&win.form);
        e->setGeometry(10, y, 200, 24);
        e->CharCase = ecUpperCase;
        e->SetDataSource(&staffSource);
        e->SetDataField(field);
        e->SetListSource(list);
        e->SetListField(QStringLiteral("denumire"));
        e->SetKeyField(QStringLiteral("id"));
        return e;
    }

    void Open(TZTable& t, const QString& name, const QString& order)
    {
        t.Connection = &db;
        t.SetTableName(QStringLiteral("salarii0001.") + name);
        t.SetSortedFields(order);
        t.Open();
    }

    QVariant StoredKey() { return staff.FieldByName(QStringLiteral("idsectie")).Value(); }

    // The employee's health house over the houses `rows` gives (id, name,
    // abbreviation), listed in the `order` given: a name it would add is
    // kept in `proposedHouses`, never added.
    TPelornAutoCompletitionEdit* HouseEdit(const QString& rows, const QString& order)
    {
        Sql(QStringLiteral("delete from salarii0001.casesanatate;"
                           "insert into salarii0001.casesanatate(id, denumire, abreviere) values ") +
            rows);
        Open(houses, QStringLiteral("casesanatate"), order);
        housesSource.SetDataSet(&houses);
        TPelornAutoCompletitionEdit* e = Edit(QStringLiteral("idcasaasigurari"), &housesSource, 100);
        e->show();
        e->Necunoscut = QStringLiteral("Nici o casa de asigurari de sanatate nu se numeste \"%1\".");
        e->AdaugaNou = [this](const QString& typed) {
            proposedHouses << typed;
            return typed;
        };
        return e;
    }

    // The house typed into the emptied field, as the field shows it then.
    void TypeHouse(TPelornAutoCompletitionEdit* house, const CazCasa& c)
    {
        Focus(house);
        house->clear();
        Type(QString::fromLatin1(c.tastat));
        EXPECT_EQ(house->text(), QString::fromLatin1(c.vazut));
        EXPECT_TRUE(house->IsInListSource());
    }

    TZTable sections;
    TZTable staff;
    TZTable houses;
    TDataSource housesSource;
    QStringList proposedHouses;
    TDataSource sectionsSource;
    TDataSource staffSource;
    ActiveWindow win;
    QLineEdit* before = nullptr;
    TPelornAutoCompletitionEdit* edit = nullptr;
    QLineEdit* after = nullptr;
    int changes = 0;
    // Any error shown fails the test instead of waiting on a message box.
    ErrorRecorder errors;
    void TearDown() override { EXPECT_EQ(errors.shown, QStringList()); }
};

TEST_F(AutoCompletionEditTest, TypingCompletesFromTheListAndLeavingWritesTheKey)
{
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));  // the record's key shown by its name
    staff.Edit();
    Focus(edit);
    ASSERT_NE(edit->Grid(), nullptr);
    EXPECT_TRUE(edit->Grid()->isVisible());
    edit->clear();

    Type(QStringLiteral("b"));
    EXPECT_EQ(edit->text(), QStringLiteral("BACAU"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ACAU"));
    EXPECT_EQ(edit->cursorPosition(), 1);
    Type(QStringLiteral("r"));  // replaces the completion and completes again
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("AILA"));
    Type(QStringLiteral("x"));  // no row: the text stays as typed
    EXPECT_EQ(edit->text(), QStringLiteral("BRX"));
    EXPECT_FALSE(edit->IsInListSource());
    edit->selectAll();
    Type(QStringLiteral("c"));
    EXPECT_EQ(edit->text(), QStringLiteral("Cluj"));  // the list's own spelling
    EXPECT_TRUE(edit->IsInListSource());

    Focus(after);
    EXPECT_FALSE(edit->Grid()->isVisible());
    EXPECT_EQ(StoredKey(), QVariant(4));
}

TEST_F(AutoCompletionEditTest, BackspaceRemovesTheCompletionWithoutCompletingAgain)
{
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("ba"));
    ASSERT_EQ(edit->text(), QStringLiteral("BACAU"));
    const int changesBefore = changes;
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("BA"));
    EXPECT_EQ(changes, changesBefore);
    Type(QStringLiteral("c"));  // the release lifted the pause: completion again
    EXPECT_EQ(edit->text(), QStringLiteral("BACAU"));
}

TEST_F(AutoCompletionEditTest, ReadOnlyDropsALetterThatLeadsOutOfTheList)
{
    edit->ReadOnly = true;
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("bx"));
    EXPECT_EQ(edit->text(), QStringLiteral("B"));
}

// A name the list lacks goes to the catalogue once the clerk has typed it
// whole: on Enter or on leaving the edit, with every letter typed, never at
// the first letter out of the list.
TEST_F(AutoCompletionEditTest, AMissingValueIsAddedThroughTheCatalogueOnceTypedWholeAndTheSavedNameTaken)
{
    QStringList proposed;
    // The catalogue editor: saves a longer name than proposed.
    edit->AdaugaNou = [&](const QString& typed) {
        proposed << typed;
        sections.Append();
        sections.FieldByName(QStringLiteral("denumire")).SetAsString(typed + QStringLiteral("LAU"));
        sections.Post();
        return typed + QStringLiteral("LAU");
    };
    edit->SetFocusControl = after;
    staff.Edit();
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("zal"));
    EXPECT_EQ(proposed, QStringList());  // nothing while typing
    EXPECT_EQ(edit->text(), QStringLiteral("ZAL"));
    Key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(proposed, QStringList{QStringLiteral("ZAL")});
    EXPECT_EQ(edit->text(), QStringLiteral("ZALLAU"));
    EXPECT_TRUE(edit->IsInListSource());
    EXPECT_EQ(Focused(), after);
    EXPECT_EQ(StoredKey(), sections.Lookup(QStringLiteral("denumire"), {QStringLiteral("ZALLAU")}, QStringLiteral("id")));

    // Leaving the edit offers it too.
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("vas"));
    EXPECT_EQ(proposed.size(), 1);
    Focus(after);
    EXPECT_EQ(proposed.last(), QStringLiteral("VAS"));
    EXPECT_EQ(edit->text(), QStringLiteral("VASLAU"));
    EXPECT_EQ(StoredKey(), sections.Lookup(QStringLiteral("denumire"), {QStringLiteral("VASLAU")}, QStringLiteral("id")));

    // Left without saving: the text stays as typed, no row of the list is
    // taken for it (the key stays as it was), and the same text is not
    // offered again on the way out.
    edit->AdaugaNou = [&](const QString& typed) {
        proposed << typed;
        return typed;
    };
    const QVariant key = StoredKey();
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("bx"));
    Key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(proposed.size(), 3);
    EXPECT_EQ(proposed.last(), QStringLiteral("BX"));
    EXPECT_EQ(edit->text(), QStringLiteral("BX"));
    EXPECT_FALSE(edit->IsInListSource());
    Focus(before);
    EXPECT_EQ(proposed.size(), 3);
    EXPECT_EQ(StoredKey(), key);

    // A screen's own handler is raised instead.
    int raised = 0;
    edit->OnNotInListSource = [&](TPelornAutoCompletitionEdit&) { ++raised; };
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("q"));
    EXPECT_EQ(raised, 0);
    Focus(after);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("Q"));
}

// A text no row of the list is named by is told first, and the clerk asked:
// "Nu" opens nothing (the text stays his, not offered again), "Da" opens the
// catalogue with it. Without the words, nothing is asked.
TEST_F(AutoCompletionEditTest, ATextNoRowIsNamedByIsToldAndAskedBeforeAWindowOpens)
{
    QStringList proposed;
    edit->AdaugaNou = [&](const QString& typed) {
        proposed << typed;
        return typed;
    };
    edit->Necunoscut = QStringLiteral("Nici o sectie nu se numeste \"%1\".");
    EXPECT_EQ(edit->IntrebareAdaugare(QStringLiteral("ZQ")),
              QStringLiteral("Nici o sectie nu se numeste \"ZQ\".\nAdaugati \"ZQ\" in lista?"));
    EXPECT_EQ(TPelornAutoCompletitionEdit::NecunoscutInLista(QStringLiteral("Casa asig:")),
              QStringLiteral("Nici o valoare a listei \"Casa asig\" nu se numeste \"%1\"."));
    edit->SetFocusControl = after;
    staff.Edit();
    const QVariant key = StoredKey();
    {
        MessageScript mesaje;
        mesaje.Answer(mrNo);
        Focus(edit);
        edit->clear();
        Type(QStringLiteral("zq"));
        Key(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(mesaje.Texts(), QStringList{edit->IntrebareAdaugare(QStringLiteral("ZQ"))});
        ASSERT_EQ(mesaje.Log().size(), 1u);
        EXPECT_EQ(mesaje.Log().front().caption, QStringLiteral("ATENTIE!"));
        EXPECT_EQ(mesaje.Log().front().buttons, mbYes | mbNo);
        EXPECT_EQ(proposed, QStringList());
        EXPECT_EQ(edit->text(), QStringLiteral("ZQ"));
        EXPECT_EQ(StoredKey(), key);
        // Left: not asked again for the same text.
        Focus(before);
        EXPECT_EQ(mesaje.Texts().size(), 1);
        EXPECT_EQ(proposed, QStringList());
    }
    {
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        Focus(edit);
        edit->clear();
        Type(QStringLiteral("zx"));
        Focus(after);
        EXPECT_EQ(mesaje.Texts(), QStringList{edit->IntrebareAdaugare(QStringLiteral("ZX"))});
        EXPECT_EQ(proposed, QStringList{QStringLiteral("ZX")});
    }
    {
        // No words: the catalogue opens at once, as before.
        edit->Necunoscut.clear();
        MessageScript mesaje;
        Focus(edit);
        edit->clear();
        Type(QStringLiteral("zy"));
        Focus(after);
        EXPECT_EQ(mesaje.Texts(), QStringList());
        EXPECT_EQ(proposed.last(), QStringLiteral("ZY"));
    }
}

// A clerk typing fast: every key of the name reaches the edit, whatever its
// completions on the way, and the catalogue sees the whole name once.
TEST_F(AutoCompletionEditTest, EveryKeyTypedFastReachesTheNameTheCatalogueIsOfferedOnce)
{
    QStringList proposed;
    edit->AdaugaNou = [&](const QString& typed) {
        proposed << typed;
        return typed;
    };
    staff.Edit();
    Focus(edit);
    edit->clear();
    // "Brasov" passes through BRAILA's completion; "Brutar" leaves the list
    // at its third letter.
    for (const char* name : {"Brutar", "Arbitru"}) {
        SCOPED_TRACE(name);
        edit->selectAll();
        // Posted as the keyboard sends them, all queued before the first is handled.
        for (const char c : QByteArray(name)) {
            const QString t(QChar::fromLatin1(c));
            const int k = QChar::fromLatin1(c).toUpper().unicode();
            QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, t));
            QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, t));
        }
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        const int before = int(proposed.size());
        ASSERT_TRUE(WaitUntil([&] { return proposed.size() > before; }));
        EXPECT_EQ(proposed.last(), QString::fromLatin1(name).toUpper());
        EXPECT_EQ(edit->text(), QString::fromLatin1(name).toUpper());
    }
    EXPECT_EQ(proposed.size(), 2);
}

TEST_F(AutoCompletionEditTest, OtherRecordsShowTheirKeysNameAndBrowsingWritesNothing)
{
    staff.Next();  // a key the list lacks
    EXPECT_EQ(edit->text(), QString());
    staff.First();
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));

    Focus(edit);
    edit->selectAll();
    Type(QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("ARAD"));
    Focus(after);
    EXPECT_EQ(staff.State(), dsBrowse);
    EXPECT_EQ(StoredKey(), QVariant(3));
}

TEST_F(AutoCompletionEditTest, ArrowsMoveInTheDropDownAndEnterComesBackAndMovesOn)
{
    edit->SetFocusControl = after;
    staff.Edit();
    Focus(edit);
    sections.First();
    edit->clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("BACAU"));
    EXPECT_EQ(Focused(), edit->Grid());
    Key(Qt::Key_Down);  // the grid moves the list; the text follows
    EXPECT_EQ(edit->text(), QStringLiteral("BRAILA"));
    Key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(StoredKey(), QVariant(3));
    EXPECT_EQ(Focused(), after);
    EXPECT_FALSE(edit->Grid()->isVisible());

    // A double click in the grid picks that row, as Enter.
    Focus(edit);
    Key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("BACAU"));
    TDBGrid* grid = edit->Grid();
    const QPoint at = grid->visualRect(grid->Model()->index(0, 0)).center();
    Click(grid->viewport(), at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(grid->viewport()->mapToGlobal(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &dbl);
    EXPECT_EQ(Focused(), after);
    EXPECT_EQ(edit->text(), QStringLiteral("ARAD"));
    EXPECT_EQ(StoredKey(), QVariant(1));
}

TEST_F(AutoCompletionEditTest, NoValueNoExitKeepsTheFocusUntilEsc)
{
    edit->NoValueNoExit = true;
    edit->SetPriorFocusControl = before;
    MessageScript messages;
    Focus(edit);
    edit->clear();
    Focus(after);
    WaitUntil([&] { return Focused() == edit; });
    EXPECT_EQ(messages.Texts(), QStringList{kNeedsValue});
    EXPECT_EQ(Focused(), edit);

    Key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(Focused(), edit);

    // Taken by the edit: the window around it stays, though it says nothing
    // of Escape itself.
    win.form.EscapeCloses = true;
    Key(Qt::Key_Escape, QStringLiteral("\x1b"));  // Esc lifts it for this visit
    WaitUntil([&] { return Focused() == before; });
    EXPECT_EQ(Focused(), before);
    EXPECT_TRUE(win.form.isVisible());
    EXPECT_EQ(messages.Texts().size(), 2);
}

// An edit left empty names no section: the record's key is emptied, not
// left on the row the list happens to stand on nor on the key it had.
TEST_F(AutoCompletionEditTest, AnEmptiedEditStoresNoKey)
{
    staff.Edit();  // POP, section BRAILA
    Focus(edit);
    Key(Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Backspace);
    ASSERT_EQ(edit->text(), QString());
    Focus(after);
    EXPECT_TRUE(staff.FieldByName(QStringLiteral("idsectie")).IsNull());
    staff.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select coalesce(idsectie::text, 'null') from salarii0001.personal where id = 10")),
              QStringLiteral("null"));

    // A new row whose edit is only passed through: still no key, although
    // the list stands on a row.
    staff.Append();
    staff.FieldByName(QStringLiteral("id")).SetAsInteger(13);
    sections.First();
    Focus(edit);
    Focus(after);
    EXPECT_TRUE(staff.FieldByName(QStringLiteral("idsectie")).IsNull());
    staff.Cancel();
}

// The drop-down shows only while it has something to offer: it closes when
// no row begins with the typed text, comes back when the text is rubbed
// out, and never opens over a list without rows.
TEST_F(AutoCompletionEditTest, AnEmptySuggestionListCloses)
{
    Focus(edit);
    ASSERT_TRUE(edit->Grid()->isVisible());
    edit->selectAll();
    Type(QStringLiteral("q"));
    EXPECT_EQ(edit->text(), QStringLiteral("Q"));
    EXPECT_FALSE(edit->Grid()->isVisible());
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_TRUE(edit->Grid()->isVisible());
    Type(QStringLiteral("d"));  // no section begins with D either
    EXPECT_FALSE(edit->Grid()->isVisible());
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("b"));
    EXPECT_EQ(edit->text(), QStringLiteral("BACAU"));
    EXPECT_TRUE(edit->Grid()->isVisible());
    Focus(after);
    EXPECT_FALSE(edit->Grid()->isVisible());

    sections.Close();
    sections.SetFilter(QStringLiteral("id = '0'"));
    sections.SetFiltered(true);
    sections.Open();
    ASSERT_TRUE(sections.IsEmpty());
    Focus(edit);
    EXPECT_FALSE(edit->Grid()->isVisible());
    Focus(after);
}

// A health house is known by its name and by its abbreviation (the code the
// declaration 112 writes): a field over the houses takes a row by either,
// typed whole, letters compared without regard to case. An abbreviation
// typed whole is taken before the start of another house's name; the start
// of a name is completed as before. Left, the field shows the house by its
// name and the record holds its key; nothing is asked.
TEST_F(AutoCompletionEditTest, ARowIsTakenByEveryNameTheCatalogueKnowsItBy)
{
    TPelornAutoCompletitionEdit* house = HouseEdit(QStringLiteral("(1, 'CASA BUCURESTI', 'B'), (2, 'CAS BRASOV', 'BV'), "
                                                                  "(3, 'BACAU', 'BC'), (4, 'BV NORD', 'BN'), (5, 'BN', 'BS')"),
                                                   QStringLiteral("denumire"));
    const CazCasa cazuri[] = {
        {"b", "B", "CASA BUCURESTI", 1},       // the abbreviation, before BACAU's start
        {"Bv", "BV", "CAS BRASOV", 2},         // before BV NORD's start
        {"ba", "BACAU", "BACAU", 3},           // the start of a name, completed
        {"bc", "BC", "BACAU", 3},
        {"bn", "BN", "BN", 5},                 // a name typed whole, before BV NORD's abbreviation
        {"bs", "BS", "BN", 5},
        {"cas b", "CAS BRASOV", "CAS BRASOV", 2},
        {"casa bucuresti", "CASA BUCURESTI", "CASA BUCURESTI", 1},
    };
    staff.Edit();
    for (const CazCasa& c : cazuri) {
        SCOPED_TRACE(c.tastat);
        MessageScript mesaje;
        TypeHouse(house, c);
        Focus(after);
        EXPECT_EQ(house->text(), QString::fromLatin1(c.ramas));
        EXPECT_EQ(staff.FieldByName(QStringLiteral("idcasaasigurari")).Value(), QVariant(c.casa));
        EXPECT_EQ(mesaje.Texts(), QStringList());
    }
    // A house rubbed out stays rubbed out: no house.
    Focus(house);
    house->selectAll();
    Key(Qt::Key_Backspace);
    Focus(after);
    EXPECT_EQ(house->text(), QString());
    EXPECT_TRUE(staff.FieldByName(QStringLiteral("idcasaasigurari")).IsNull());
    // Enter takes it as leaving does.
    Focus(house);
    house->clear();
    Type(QStringLiteral("b"));
    Key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(house->text(), QStringLiteral("CASA BUCURESTI"));
    EXPECT_EQ(proposedHouses, QStringList());
    staff.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select idcasaasigurari from salarii0001.personal where id = 10")),
              QStringLiteral("1"));
    delete house;
}

// What the clerk typed that no row of the list is named by is not dropped
// at the save for the key the record had: the save is refused, saying so,
// the text stays in the field and the record in edit with its key as it
// was, and leaving the field again asks again whether to add it. A name
// typed whole and never left is taken by the save; an emptied field saves
// no key.
TEST_F(AutoCompletionEditTest, ATextTheSaveCannotTakeIsSaidAtTheSaveAndStays)
{
    QStringList proposed;
    edit->Necunoscut = QStringLiteral("Nici o sectie nu se numeste \"%1\".");
    edit->AdaugaNou = [&](const QString& typed) {
        proposed << typed;
        return typed;
    };
    staff.Edit();
    MessageScript mesaje;
    mesaje.Answer(mrNo);
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("zq"));
    Focus(after);
    EXPECT_EQ(mesaje.Texts(), QStringList{edit->IntrebareAdaugare(QStringLiteral("ZQ"))});
    // Left again: the answer stands.
    Focus(edit);
    Focus(after);
    EXPECT_EQ(mesaje.Texts().size(), 1);
    QString refuz;
    try {
        staff.Post();
    } catch (const Exception& e) {
        refuz = e.Message;
    }
    EXPECT_EQ(refuz, QStringLiteral("Nici o sectie nu se numeste \"ZQ\".\nAlegeti o valoare a listei (sau adaugati-o in "
                                    "lista), ori stergeti textul, apoi salvati din nou."));
    EXPECT_EQ(staff.State(), dsEdit);
    EXPECT_EQ(edit->text(), QStringLiteral("ZQ"));
    EXPECT_EQ(StoredKey(), QVariant(3));
    EXPECT_EQ(Scalar(QStringLiteral("select idsectie from salarii0001.personal where id = 10")), QStringLiteral("3"));
    // Told at the save: leaving the field asks again.
    mesaje.Answer(mrYes);
    Focus(edit);
    Focus(after);
    EXPECT_EQ(mesaje.Texts().size(), 2);
    EXPECT_EQ(proposed, QStringList{QStringLiteral("ZQ")});
    // A name typed whole, the focus still in the field: the save takes it.
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("arad"));
    staff.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select idsectie from salarii0001.personal where id = 10")), QStringLiteral("1"));
    staff.Edit();
    Focus(edit);
    edit->clear();
    Type(QStringLiteral("x"));
    Key(Qt::Key_Backspace);
    staff.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select coalesce(idsectie::text, 'nimic') from salarii0001.personal where id = 10")),
              QStringLiteral("nimic"));
}

// A catalogue row whose name (or abbreviation) has a blank at one end is
// the row the clerk means when he types the name without it: completed
// into the field and saved with the focus still in it, typed whole, or by
// its abbreviation, the save takes the row's key, says nothing, and
// leaving the field offers to add nothing. The completion goes on as the
// clerk types, the row's name shown as the catalogue holds it.
TEST_F(AutoCompletionEditTest, ANameWithABlankAtOneEndIsTakenAsTyped)
{
    TPelornAutoCompletitionEdit* house =
        HouseEdit(QStringLiteral("(1, 'CASA BUCURESTI ', 'B'), (2, ' CAS BRASOV', 'BV '), (3, 'BACAU', 'BC')"),
                  QStringLiteral("id"));
    const CazCasa cazuri[] = {
        {"casa b", "CASA BUCURESTI ", "CASA BUCURESTI ", 1},
        {"casa bucuresti", "CASA BUCURESTI ", "CASA BUCURESTI ", 1},
        {"cas b", " CAS BRASOV", " CAS BRASOV", 2},
        {"cas brasov", " CAS BRASOV", " CAS BRASOV", 2},
        {"bv", "BV", " CAS BRASOV", 2},
        {"ba", "BACAU", "BACAU", 3},
    };
    for (const CazCasa& c : cazuri) {
        SCOPED_TRACE(c.tastat);
        staff.Edit();
        staff.FieldByName(QStringLiteral("idcasaasigurari")).Clear();
        MessageScript mesaje;
        TypeHouse(house, c);
        // Saved from the field.
        QString refuz;
        try {
            staff.Post();
        } catch (const Exception& e) {
            refuz = e.Message;
        }
        EXPECT_EQ(refuz, QString());
        EXPECT_EQ(Scalar(QStringLiteral("select coalesce(idcasaasigurari::text, 'nimic') from salarii0001.personal "
                                        "where id = 10")),
                  QString::number(c.casa));
        Focus(after);
        EXPECT_EQ(house->text(), QString::fromLatin1(c.ramas));
        EXPECT_EQ(mesaje.Texts(), QStringList());
    }
    EXPECT_EQ(proposedHouses, QStringList());
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(quote_literal(denumire), ',' order by id) from "
                                    "salarii0001.casesanatate")),
              QStringLiteral("'CASA BUCURESTI ',' CAS BRASOV','BACAU'"));
    delete house;
}
