// Data-aware controls over the company's sections table, driven by keys in
// an active window on the offscreen platform.
#include "UiTest.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZTable.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/platform_db/DbFixture.h"

#include <QLineEdit>
#include <QTest>

using namespace uitest;

class DbControlsTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        Sql(QStringLiteral("delete from salarii0001.sectii;"
                           "insert into salarii0001.sectii(id, denumire, tip, impozit10) values"
                           " (1, 'PRODUCTIE', 1, true), (2, 'ADMINISTRATIE', 2, false), (3, 'VANZARI', null, null)"));
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.sectii"));
        table.SetSortedFields(QStringLiteral("id"));
        table.Open();
        source.SetDataSet(&table);
    }

    template <class Control>
    Control* Bound(const QString& field)
    {
        auto* c = new Control(&win.form);
        c->SetDataSource(&source);
        c->SetDataField(field);
        c->move(10, 10 + 30 * placed++);
        return c;
    }

    QString Stored(const QString& column, int id)
    {
        return Scalar(QStringLiteral("select %1 from salarii0001.sectii where id = %2").arg(column).arg(id));
    }

    TZTable table;
    TDataSource source;
    ActiveWindow win;
    int placed = 0;
    // Errors shown are recorded instead of waiting on a message box; a
    // test that expects one takes it.
    ErrorRecorder errors;
    void TearDown() override { EXPECT_EQ(errors.shown, QStringList()); }
};

TEST_F(DbControlsTest, TypingEditsTheRecordAndPostWritesWhatIsStillInTheEdit)
{
    TDBEdit* name = Bound<TDBEdit>(QStringLiteral("denumire"));
    win.Show();
    EXPECT_EQ(name->text(), QStringLiteral("PRODUCTIE"));
    QString seenBeforePost;
    table.BeforePost = [&](TDataSet& ds) { seenBeforePost = ds.FieldByName(QStringLiteral("denumire")).AsString(); };

    Focus(name);
    name->selectAll();
    Type(QStringLiteral("SECTIA 1"));
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("denumire")).AsString(), QStringLiteral("PRODUCTIE"));

    // The data module's own BeforePost still runs and already sees the text.
    table.Post();
    EXPECT_EQ(seenBeforePost, QStringLiteral("SECTIA 1"));
    EXPECT_EQ(Stored(QStringLiteral("denumire"), 1), QStringLiteral("SECTIA 1"));
    EXPECT_EQ(name->text(), QStringLiteral("SECTIA 1"));
}

TEST_F(DbControlsTest, MovingToAnotherRecordPostsWhatWasTyped)
{
    TDBEdit* name = Bound<TDBEdit>(QStringLiteral("denumire"));
    win.Show();
    Focus(name);
    name->selectAll();
    Type(QStringLiteral("MONTAJ"));
    table.Next();
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Stored(QStringLiteral("denumire"), 1), QStringLiteral("MONTAJ"));
    EXPECT_EQ(name->text(), QStringLiteral("ADMINISTRATIE"));
}

TEST_F(DbControlsTest, QuotesAndDiacriticsRoundTripThroughAnEdit)
{
    const QString value = QStringLiteral("Ștefan „Țuțu” O'Brien \"ăâîșț\" ĂÂÎȘȚ");
    TDBEdit* name = Bound<TDBEdit>(QStringLiteral("denumire"));
    TDBEdit* other = Bound<TDBEdit>(QStringLiteral("tip"));
    win.Show();
    Focus(name);
    name->selectAll();
    Type(value);
    Focus(other);  // leaving writes the field
    EXPECT_EQ(table.FieldByName(QStringLiteral("denumire")).AsString(), value);
    table.Post();
    EXPECT_EQ(Stored(QStringLiteral("denumire"), 1), value);

    table.Close();
    table.Open();
    EXPECT_EQ(name->text(), value);
}

TEST_F(DbControlsTest, TextTheFieldCannotTakeIsReportedAndKept)
{
    TDBEdit* tip = Bound<TDBEdit>(QStringLiteral("tip"));
    TDBEdit* other = Bound<TDBEdit>(QStringLiteral("denumire"));
    win.Show();
    Focus(tip);
    tip->selectAll();
    Type(QStringLiteral("12a"));
    Focus(other);
    // Refused: the error, and the focus given back to the edit.
    WaitUntil([&] { return Focused() == tip; });
    ASSERT_EQ(errors.shown,
              QStringList{QStringLiteral("Valoarea \"12a\" nu este un numar intreg valid pentru campul \"tip\"")});
    errors.shown.clear();
    EXPECT_EQ(Focused(), tip);
    EXPECT_EQ(tip->text(), QStringLiteral("12a"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("tip")).AsInteger(), 1);
    // Posting asks the edit first, and its error stops the post.
    EXPECT_THROW(table.Post(), EConvertError);
    EXPECT_EQ(table.State(), dsEdit);

    tip->selectAll();
    Type(QStringLiteral("7"));
    table.Post();
    EXPECT_EQ(Stored(QStringLiteral("tip"), 1), QStringLiteral("7"));
}

// Escape in a box puts the field's value back only when the clerk says so
// to a question standing on "Nu": "Nu" keeps what he typed in the box, "Da"
// puts the value back. A box whose text is the field's asks nothing.
TEST_F(DbControlsTest, EditFollowsTheRecordEscDropsTypingAndReadOnlyNeverEdits)
{
    TDBEdit* name = Bound<TDBEdit>(QStringLiteral("denumire"));
    TDBEdit* locked = Bound<TDBEdit>(QStringLiteral("denumire"));
    locked->SetReadOnly(true);
    win.Show();

    table.Next();
    EXPECT_EQ(name->text(), QStringLiteral("ADMINISTRATIE"));
    Focus(locked);
    Type(QStringLiteral("X"));
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(locked->text(), QStringLiteral("ADMINISTRATIE"));

    Focus(name);
    Type(QStringLiteral("Z"));
    EXPECT_EQ(name->text(), QStringLiteral("ADMINISTRATIEZ"));
    for (const int raspuns : {mrNo, mrYes}) {
        SCOPED_TRACE(raspuns == mrYes ? "da" : "nu");
        MessageScript mesaje;
        mesaje.Answer(raspuns);
        Key(Qt::Key_Escape);
        ASSERT_EQ(mesaje.Log().size(), 1u);
        EXPECT_EQ(mesaje.Log().front().text, QStringLiteral("Modificarile facute nu sunt salvate.\nRenuntati la ele?"));
        EXPECT_EQ(mesaje.Log().front().defaultButton, int(mbNo));
        EXPECT_EQ(name->text(), raspuns == mrYes ? QStringLiteral("ADMINISTRATIE") : QStringLiteral("ADMINISTRATIEZ"));
        EXPECT_EQ(table.State(), dsEdit);
    }
    {
        // Typed and rubbed out again: nothing to drop, nothing asked.
        MessageScript mesaje;
        Key(Qt::Key_End);
        Type(QStringLiteral("Q"));
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Escape);
        EXPECT_EQ(mesaje.Texts(), QStringList());
    }
    table.Post();  // nothing typed any more: the row stays as it was
    EXPECT_EQ(Stored(QStringLiteral("denumire"), 2), QStringLiteral("ADMINISTRATIE"));
}

// An edit box the clerk cannot type in looks so, on a disabled box's grey: a
// field the control or the field itself keeps from being changed, as a
// plain box made read-only; a field he may change (typing puts the dataset
// into edit) and a plain box he may type in look white. A box made
// writable again looks white again; one its window coloured keeps the grey
// of a disabled box when it is disabled.
TEST_F(DbControlsTest, AnEditTheClerkCannotChangeLooksReadOnly)
{
    TDBEdit* scris = Bound<TDBEdit>(QStringLiteral("denumire"));
    TDBEdit* blocat = Bound<TDBEdit>(QStringLiteral("denumire"));
    blocat->SetReadOnly(true);
    table.FieldByName(QStringLiteral("tip")).ReadOnly = true;
    TDBEdit* campBlocat = Bound<TDBEdit>(QStringLiteral("tip"));
    TDBMemo* memoScris = Bound<TDBMemo>(QStringLiteral("denumire"));
    memoScris->resize(200, 60);
    TDBMemo* memoBlocat = Bound<TDBMemo>(QStringLiteral("denumire"));
    memoBlocat->resize(200, 60);
    memoBlocat->SetReadOnly(true);
    // A box coloured white by its window, then disabled.
    TDBEdit* oprit = Bound<TDBEdit>(QStringLiteral("denumire"));
    oprit->SetColor(Qt::white);
    oprit->setEnabled(false);
    auto* simplu = new QLineEdit(&win.form);
    simplu->move(10, 10 + 30 * placed++);
    simplu->setReadOnly(true);
    auto* simpluScris = new QLineEdit(&win.form);
    simpluScris->move(10, 10 + 30 * placed++);
    win.form.resize(400, 20 + 30 * placed + 60);
    win.Show();
    // A window whose colour is the fields' white, as the settings may make
    // it: the boxes the clerk cannot change are still grey.
    win.form.SetColor(Qt::white);
    const QColor alb = win.form.palette().color(QPalette::Base);
    const QColor gri = win.form.palette().color(QPalette::Disabled, QPalette::Base);
    ASSERT_EQ(alb, QColor(Qt::white));
    ASSERT_NE(alb, gri);
    // The colour at the right of the box, past its text, inside its frame.
    const auto fond = [](QWidget* w) {
        const QImage i = w->grab().toImage();
        return i.pixelColor(i.width() - 8, i.height() / 2);
    };
    EXPECT_EQ(fond(scris), alb);
    EXPECT_EQ(fond(blocat), gri);
    EXPECT_EQ(fond(campBlocat), gri);
    EXPECT_EQ(fond(memoScris), alb);
    EXPECT_EQ(fond(memoBlocat), gri);
    EXPECT_EQ(fond(oprit), gri);
    EXPECT_EQ(fond(simplu), gri);
    EXPECT_EQ(fond(simpluScris), alb);
    // Typing in the writable box changes nothing of its look.
    Focus(scris);
    Type(QStringLiteral("X"));
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(fond(scris), alb);
    table.Cancel();
    blocat->SetReadOnly(false);
    simplu->setReadOnly(false);
    EXPECT_EQ(fond(blocat), alb);
    EXPECT_EQ(fond(simplu), alb);
}

TEST_F(DbControlsTest, EnterWritesAndTheFocusedEditShowsTheEditText)
{
    table.FieldByName(QStringLiteral("tip")).DisplayFormat = QStringLiteral("#,##0.00");
    table.FieldByName(QStringLiteral("tip")).EditFormat = QStringLiteral("0");
    TDBEdit* tip = Bound<TDBEdit>(QStringLiteral("tip"));
    TDBEdit* other = Bound<TDBEdit>(QStringLiteral("denumire"));
    std::vector<int> keysSeen;
    tip->OnKeyDown = [&](int& key, int) { keysSeen.push_back(key); };
    win.Show();
    Focus(other);
    EXPECT_EQ(tip->text(), QStringLiteral("1.00"));
    Focus(tip);
    EXPECT_EQ(tip->text(), QStringLiteral("1"));

    tip->selectAll();
    Type(QStringLiteral("1234"));
    Key(Qt::Key_Return);
    EXPECT_EQ(table.FieldByName(QStringLiteral("tip")).AsInteger(), 1234);
    EXPECT_EQ(keysSeen.back(), int(Qt::Key_Return));
    Focus(other);
    EXPECT_EQ(tip->text(), QStringLiteral("1,234.00"));
}

TEST_F(DbControlsTest, CheckBoxWritesOnClick)
{
    TDBCheckBox* box = Bound<TDBCheckBox>(QStringLiteral("impozit10"));
    win.Show();
    EXPECT_TRUE(box->isChecked());
    table.Last();  // NULL shows unchecked
    EXPECT_FALSE(box->isChecked());

    table.First();
    box->click();
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_FALSE(box->isChecked());
    table.Post();
    EXPECT_EQ(Stored(QStringLiteral("impozit10"), 1), QStringLiteral("f"));

    box->SetReadOnly(true);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(DbControlsTest, ComboBoxStoresTheValueOfTheChosenItem)
{
    TDBComboBox* kind = Bound<TDBComboBox>(QStringLiteral("tip"));
    kind->SetItems({QStringLiteral("Productie"), QStringLiteral("Administratie"), QStringLiteral("Vanzari")});
    kind->SetValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")});
    TDBText* label = Bound<TDBText>(QStringLiteral("denumire"));
    win.Show();
    EXPECT_EQ(kind->currentText(), QStringLiteral("Productie"));
    EXPECT_EQ(label->text(), QStringLiteral("PRODUCTIE"));

    Focus(kind);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(table.FieldByName(QStringLiteral("tip")).AsInteger(), 5);
    table.Post();
    EXPECT_EQ(Stored(QStringLiteral("tip"), 1), QStringLiteral("5"));

    table.Last();
    EXPECT_EQ(kind->currentIndex(), -1);  // a NULL is no item
    EXPECT_EQ(label->text(), QStringLiteral("VANZARI"));
}

TEST_F(DbControlsTest, LookupComboBoxWritesTheKeyOfTheChosenRow)
{
    Sql(QStringLiteral("delete from salarii0001.personal;"
                       "insert into salarii0001.personal(id, nume, idsectie) values (10, 'POPESCU', 2)"));
    TZTable staff;
    staff.Connection = &db;
    staff.SetTableName(QStringLiteral("salarii0001.personal"));
    staff.Open();
    TDataSource staffSource;
    staffSource.SetDataSet(&staff);

    auto* section = new TDBLookupComboBox(&win.form);
    section->SetListSource(&source);
    section->SetKeyField(QStringLiteral("id"));
    section->SetListField(QStringLiteral("denumire"));
    section->SetDataSource(&staffSource);
    section->SetDataField(QStringLiteral("idsectie"));
    win.Show();
    EXPECT_EQ(section->count(), 3);
    EXPECT_EQ(section->currentText(), QStringLiteral("ADMINISTRATIE"));

    Focus(section);
    Key(Qt::Key_Down);
    EXPECT_EQ(staff.State(), dsEdit);
    EXPECT_EQ(staff.FieldByName(QStringLiteral("idsectie")).AsInteger(), 3);
    staff.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select idsectie from salarii0001.personal where id = 10")), QStringLiteral("3"));

    // A renamed list row shows under its new name.
    table.Last();
    table.Edit();
    table.FieldByName(QStringLiteral("denumire")).SetAsString(QStringLiteral("DESFACERE"));
    table.Post();
    EXPECT_EQ(section->currentText(), QStringLiteral("DESFACERE"));
}

TEST_F(DbControlsTest, MemoWritesItsLinesOnLeaving)
{
    TDBMemo* memo = Bound<TDBMemo>(QStringLiteral("denumire"));
    memo->resize(200, 60);
    TDBEdit* other = Bound<TDBEdit>(QStringLiteral("tip"));
    other->move(10, 100);
    win.Show();
    Focus(memo);
    memo->selectAll();
    Type(QStringLiteral("rand 1"));
    Key(Qt::Key_Return, QStringLiteral("\r"));
    Type(QStringLiteral("rand 2"));
    Focus(other);
    table.Post();
    EXPECT_EQ(Stored(QStringLiteral("denumire"), 1), QStringLiteral("rand 1\nrand 2"));
}

// Dates in the windows read as a Romanian clerk writes them; what goes into
// the files keeps the program's own form.
TEST_F(DbControlsTest, DatesShowAndAreTypedInTheRomanianForm)
{
    Sql(QStringLiteral("create table salarii0001.zile(id int primary key, d date, t timestamp);"
                       "insert into salarii0001.zile values (1, '2012-01-01', '2026-12-14 13:30:26'),"
                       " (2, null, '2012-01-01 00:00:00')"));
    TZTable zile;
    zile.Connection = &db;
    zile.SetTableName(QStringLiteral("salarii0001.zile"));
    zile.SetSortedFields(QStringLiteral("id"));
    zile.Open();
    TDataSource sursa;
    sursa.SetDataSet(&zile);
    auto* data = new TDBEdit(&win.form);
    data->SetDataSource(&sursa);
    data->SetDataField(QStringLiteral("d"));
    auto* grila = new TDBGrid(&win.form);
    grila->setGeometry(0, 60, 500, 200);
    grila->SetColumns({{QStringLiteral("d")}, {QStringLiteral("t")}});
    grila->SetDataSource(&sursa);
    win.Show();
    const auto celula = [&](int r, int c) { return grila->Model()->index(r, c).data().toString(); };
    EXPECT_EQ(data->text(), QStringLiteral("01.01.2012"));
    EXPECT_EQ(celula(0, 0), QStringLiteral("01.01.2012"));
    EXPECT_EQ(celula(0, 1), QStringLiteral("14.12.2026 13:30:26"));
    EXPECT_EQ(celula(1, 0), QString());
    EXPECT_EQ(celula(1, 1), QStringLiteral("01.01.2012"));
    // Typed in the same form, it is the date stored.
    Focus(data);
    EXPECT_EQ(data->text(), QStringLiteral("01.01.2012"));
    data->selectAll();
    Type(QStringLiteral("02.03.2012"));
    zile.Post();
    EXPECT_EQ(Scalar(QStringLiteral("select d from salarii0001.zile where id = 1")), QStringLiteral("2012-03-02"));
    EXPECT_EQ(data->text(), QStringLiteral("02.03.2012"));
    // The program's own form, which the files use, is unchanged.
    EXPECT_EQ(DateToStr(QDate(2012, 1, 1)), QStringLiteral("1/1/2012"));
    EXPECT_EQ(zile.FieldByName(QStringLiteral("d")).AsString(), QStringLiteral("2/3/2012"));
}

// A handler of the window that fails, on a key, on leaving a control or on a
// double click, is shown where it fails and the key it failed on goes no
// further: nothing passes through Qt's event delivery (the test program
// fails on what does).
TEST_F(DbControlsTest, AHandlerThatFailsIsShownWhereItFails)
{
    TDBEdit* nume = Bound<TDBEdit>(QStringLiteral("denumire"));
    TDBEdit* tip = Bound<TDBEdit>(QStringLiteral("tip"));
    auto* grila = new TDBGrid(&win.form);
    grila->setGeometry(10, 100, 300, 150);
    grila->SetColumns({{QStringLiteral("denumire")}});
    grila->SetDataSource(&source);
    auto refuza = [](const char* ce) { throw Exception(QString::fromLatin1(ce)); };
    nume->OnKeyDown = [&](int& key, int) {
        if (key == Qt::Key_F2)
            refuza("Tasta F2 refuzata");
    };
    nume->OnExit = [&] { refuza("Iesire refuzata"); };
    grila->OnKeyDown = [&](int& key, int) {
        if (key == Qt::Key_F3)
            refuza("Tasta F3 refuzata");
    };
    grila->OnDblClick = [&] { refuza("Dublu clic refuzat"); };
    win.Show();
    Focus(nume);
    Key(Qt::Key_F2);
    // The key went no further: the edit and the record as they were.
    EXPECT_EQ(nume->text(), QStringLiteral("PRODUCTIE"));
    EXPECT_EQ(table.State(), dsBrowse);
    Focus(tip);
    Focus(grila);
    Key(Qt::Key_F3);
    QTest::mouseDClick(grila->viewport(), Qt::LeftButton, {}, grila->visualRect(grila->Model()->index(1, 0)).center());
    EXPECT_EQ(errors.shown, (QStringList{QStringLiteral("Tasta F2 refuzata"), QStringLiteral("Iesire refuzata"),
                                         QStringLiteral("Tasta F3 refuzata"), QStringLiteral("Dublu clic refuzat")}));
    errors.shown.clear();
    EXPECT_EQ(table.State(), dsBrowse);
}

// What the clerk typed and did not save goes by his Escape only when he
// says so: a window's key handler that cancels the record, an Escape that
// reaches the window and closes it, and the window's close button ask
// first, standing on "Nu", and "Nu" keeps the record in edit with what was
// typed (written into the field or still in the box). What nobody typed is
// cancelled without a word, and a close the program makes asks nothing.
TEST_F(DbControlsTest, TheClerksEscapeDropsWhatHeTypedOnlyWhenHeSaysSo)
{
    const QString renuntati = QStringLiteral("Modificarile facute nu sunt salvate.\nRenuntati la ele?");
    const QString inchideti = QStringLiteral("Modificarile facute nu sunt salvate.\nInchideti fara salvare?");
    TDBEdit* nume = Bound<TDBEdit>(QStringLiteral("denumire"));
    QLineEdit* altul = new QLineEdit(&win.form);
    altul->move(10, 200);
    // Esc cancels the record, as the windows' fields do.
    bool anuleazaLaEsc = true;
    nume->OnKeyDown = [&](int& key, int) {
        if (key == Qt::Key_Escape && anuleazaLaEsc) {
            key = 0;
            table.Cancel();
        }
    };
    win.form.EscapeCloses = true;
    // Escape pressed where the focus is (its release may find no window).
    const auto ApasaEsc = [] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Focused(), &esc);
    };
    struct Caz {
        const char* ce;
        bool tastat;    // the clerk typed
        bool scris;     // ... and the box wrote it into the field (Enter)
        bool inchide;   // the Escape reaches the window, which closes
        QString intrebare;
    } cazuri[] = {
        {"nimic tastat", false, false, false, QString()},
        {"tastat, nescris", true, false, false, renuntati},
        {"tastat si scris", true, true, false, renuntati},
        {"fereastra se inchide", true, true, true, inchideti},
    };
    for (const Caz& c : cazuri)
        for (const int raspuns : {mrNo, mrYes}) {
            SCOPED_TRACE(std::string(c.ce) + (raspuns == mrYes ? " / da" : " / nu"));
            anuleazaLaEsc = !c.inchide;
            win.Show();
            Focus(nume);
            table.Edit();
            if (c.tastat) {
                nume->selectAll();
                Type(QStringLiteral("SECTIA 1"));
                if (c.scris)
                    Key(Qt::Key_Return);
            }
            MessageScript mesaje;
            mesaje.Answer(raspuns);
            ApasaEsc();
            if (c.intrebare.isEmpty()) {
                EXPECT_EQ(mesaje.Texts(), QStringList());
                EXPECT_EQ(table.State(), dsBrowse);
                EXPECT_EQ(mesaje.Pending(), 1);
                break;
            }
            ASSERT_EQ(mesaje.Log().size(), 1u);
            EXPECT_EQ(mesaje.Log().front().text, c.intrebare);
            EXPECT_EQ(mesaje.Log().front().defaultButton, int(mbNo));
            if (raspuns == mrNo) {
                EXPECT_EQ(table.State(), dsEdit);
                EXPECT_EQ(nume->text(), QStringLiteral("SECTIA 1"));
                EXPECT_TRUE(win.form.isVisible());
                table.Cancel();
            } else if (c.inchide) {
                // Closed: what it drops is the window's to cancel.
                EXPECT_FALSE(win.form.isVisible());
                table.Cancel();
            } else {
                EXPECT_EQ(table.State(), dsBrowse);
                EXPECT_EQ(nume->text(), QStringLiteral("PRODUCTIE"));
                EXPECT_TRUE(win.form.isVisible());
            }
            EXPECT_EQ(Stored(QStringLiteral("denumire"), 1), QStringLiteral("PRODUCTIE"));
        }
    // The window's close button asks as its Escape does; a close the
    // program makes, or of a window that saves what was typed as it
    // closes, asks nothing.
    struct Inchidere {
        const char* ce;
        std::function<void()> inchide;
        bool salveaza;
        bool intreaba;
    } inchideri[] = {
        {"butonul ferestrei", [&] { win.form.close(); }, false, true},
        {"programul", [&] { win.form.Close(); }, false, false},
        {"fereastra care salveaza", [&] { ApasaEsc(); }, true, false},
    };
    anuleazaLaEsc = false;
    for (const Inchidere& i : inchideri) {
        SCOPED_TRACE(i.ce);
        win.form.SavesTypingOnClose = i.salveaza;
        win.Show();
        Focus(nume);
        table.Edit();
        nume->selectAll();
        Type(QStringLiteral("SECTIA 2"));
        Key(Qt::Key_Return);
        MessageScript mesaje;
        mesaje.Answer(mrNo);
        i.inchide();
        EXPECT_EQ(mesaje.Texts(), i.intreaba ? QStringList{inchideti} : QStringList());
        EXPECT_EQ(win.form.isVisible(), i.intreaba);
        table.Cancel();
        win.form.Close();
    }
    win.form.SavesTypingOnClose = false;
    // On the real box an Enter typed after the Escape keeps it all.
    anuleazaLaEsc = true;
    win.Show();
    Focus(nume);
    table.Edit();
    nume->selectAll();
    Type(QStringLiteral("SECTIA 3"));
    {
        RaspunsCutii laEnter([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        ApasaEsc();
        laEnter.Opreste();
    }
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(nume->text(), QStringLiteral("SECTIA 3"));
    table.Cancel();
    (void)altul;
}
