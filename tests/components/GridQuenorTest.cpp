// The searching grid over a list of names: type-ahead search in its box,
// and the keys of the grid itself.
#include "components/uQuenorGrid.h"
#include "platform/db/ZTable.h"
#include "tests/platform_db/DbFixture.h"
#include "tests/platform_ui/UiTest.h"

#include <QLineEdit>

using namespace uitest;

class GridQuenorTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        Sql(QStringLiteral("delete from salarii0001.sectii;"
                           "insert into salarii0001.sectii(id, denumire) values (1, 'ANA'), (2, 'BOGDAN'),"
                           " (3, 'IOANA'), (4, 'ionescu maria'), (5, 'Ion Popescu'), (6, 'ZAHARIA')"));
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.sectii"));
        table.SetSortedFields(QStringLiteral("id"));
        table.Open();
        source.SetDataSet(&table);
        grid = new QuenorGrid(&win.form);
        grid->setGeometry(0, 0, 400, 300);
        grid->SetOptions(dgTitles | dgIndicator | dgRowSelect);
        grid->SetColumns({{QStringLiteral("denumire")}});
        grid->SetDataSource(&source);
        grid->OnKeyDown = [this](int& key, int) { gridKeys.push_back(key); };
        other = new QLineEdit(&win.form);
        other->move(0, 320);
        win.Show();
        Focus(grid);
    }

    int Id() { return table.FieldByName(QStringLiteral("id")).AsInteger(); }
    QLineEdit* Box() { return grid->SearchBox(); }

    TZTable table;
    TDataSource source;
    ActiveWindow win;
    QuenorGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    std::vector<int> gridKeys;
    // Any error shown fails the test instead of waiting on a message box.
    ErrorRecorder errors;
    void TearDown() override { EXPECT_EQ(errors.shown, QStringList()); }
};

TEST_F(GridQuenorTest, TypingSearchesTheColumnAndCompletesTheBox)
{
    Type(QStringLiteral("i"));
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Focused(), Box());
    EXPECT_EQ(Id(), 3);  // the first key already searches
    EXPECT_EQ(Box()->text(), QStringLiteral("IOANA"));

    Type(QStringLiteral("on"));
    EXPECT_EQ(Id(), 4);
    EXPECT_EQ(Box()->text(), QStringLiteral("IONESCU MARIA"));
    EXPECT_EQ(Box()->selectionStart(), 3);
    EXPECT_EQ(Box()->selectedText(), QStringLiteral("ESCU MARIA"));
    // Keys typed in the box are the box's, not the grid's.
    EXPECT_EQ(gridKeys, std::vector<int>{Qt::Key_I});

    Key(Qt::Key_Backspace);  // drops the completion, searches again, keeps the text
    EXPECT_EQ(Box()->text(), QStringLiteral("ION"));
    EXPECT_EQ(Id(), 4);
    Type(QStringLiteral(" p"));
    EXPECT_EQ(Id(), 5);
    EXPECT_EQ(Box()->text(), QStringLiteral("ION POPESCU"));

    Type(QStringLiteral("x"));  // nothing matches: row and text stay
    EXPECT_EQ(Id(), 5);
    EXPECT_EQ(Box()->text(), QStringLiteral("ION PX"));
}

TEST_F(GridQuenorTest, UpAndDownInTheBoxMoveOneRowAndShowItSelected)
{
    Type(QStringLiteral("b"));
    EXPECT_EQ(Id(), 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(Box()->text(), QStringLiteral("IOANA"));
    EXPECT_EQ(Box()->selectedText(), QStringLiteral("IOANA"));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Id(), 1);
    EXPECT_EQ(Box()->selectedText(), QStringLiteral("ANA"));
    EXPECT_EQ(gridKeys, std::vector<int>{Qt::Key_B});
}

TEST_F(GridQuenorTest, EscEnterOrLeavingEndTheSearchWithTheFocusOnTheGrid)
{
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"Esc", [] { Key(Qt::Key_Escape, QStringLiteral("\x1b")); }},
        {"Enter", [] { Key(Qt::Key_Return, QStringLiteral("\r")); }},
        {"another control", [this] { Focus(other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.First();
        Focus(grid);
        Type(QStringLiteral("za"));
        ASSERT_NE(Box(), nullptr);
        c.end();
        WaitUntil([&] { return Box() == nullptr && Focused() == grid; });
        EXPECT_EQ(Box(), nullptr);
        EXPECT_EQ(Focused(), grid);
        EXPECT_EQ(Id(), 6);  // the row found stays current
    }
    // A box is never reused: the next key opens a new one.
    Type(QStringLiteral("a"));
    EXPECT_EQ(Id(), 1);
}

TEST_F(GridQuenorTest, HomeAndEndInTheGridGoToTheFirstAndLastRow)
{
    grid->SetOptions(dgTitles | dgIndicator);  // Home and End are the grid's, even without row selection
    table.Locate(QStringLiteral("id"), {3});
    Key(Qt::Key_End);
    EXPECT_EQ(Id(), 6);
    Key(Qt::Key_Home);
    EXPECT_EQ(Id(), 1);
    Key(Qt::Key_Escape, QStringLiteral("\x1b"));  // control characters open no box
    Key(Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(gridKeys, (std::vector<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Escape, Qt::Key_Delete}));
}
