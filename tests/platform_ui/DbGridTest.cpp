// The grid model and grid over real tables: rows read on demand, the
// current record as the current row both ways.
#include "UiTest.h"

#include "platform/db/ZTable.h"
#include "platform/ui/DbGrid.h"
#include "tests/platform_db/DbFixture.h"

#include <QHeaderView>

using namespace uitest;

// Checks a grid and its dataset against each other over real tables, driving one side and reading
// the other. The suite step builds one large table, once. Before each test the small table is
// refilled with three rows, opened in id order and linked to a data source. The grid is left
// unconnected, so a test first picks its columns, then attaches the source, and shows the window
// before sending clicks or keys. After the test, any error message recorded on the way fails it.
class DbGridTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base one, so the base step has to be called by hand, and
        // before the database name is used to connect.
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        // Ids run from 1 without gaps, so in id order row n holds id n + 1: row 59999 is id 60000,
        // 'nume 60000'.
        c.exec(QStringLiteral("create table salarii0001.mare(id int primary key, nume text, suma numeric(15,2));"
                              "insert into salarii0001.mare select g, 'nume ' || g, g * 1.5"
                              " from generate_series(1, 60000) g"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        // Ids 1 to 3 sorted by id sit in rows 0 to 2, so RecNo() is the grid row plus one
        // throughout these tests.
        Sql(QStringLiteral("delete from salarii0001.sectii;"
                           "insert into salarii0001.sectii(id, denumire, tip) values"
                           " (1, 'PRODUCTIE', 1), (2, 'ADMINISTRATIE', 2), (3, 'VANZARI', 3)"));
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.sectii"));
        table.SetSortedFields(QStringLiteral("id"));
        table.Open();
        source.SetDataSet(&table);
        grid = new TDBGrid(&win.form);
        grid->setGeometry(0, 0, 600, 400);
        grid->SetOptions(dgTitles | dgIndicator | dgRowSelect | dgColLines | dgRowLines);
    }

    TDBGridModel& Model() { return *grid->Model(); }
    QString Cell(int row, int column) { return Model().index(row, column).data().toString(); }
    // Qt gives -1 here when the grid has no current cell.
    int CurrentRow() { return grid->currentIndex().row(); }

    // Members are destroyed in reverse order, so the window, and the grid it owns as parent, goes
    // before the source and the table the grid reads from.
    TZTable table;
    TDataSource source;
    ActiveWindow win;
    TDBGrid* grid = nullptr;
    // Any error shown fails the test instead of waiting on a message box.
    ErrorRecorder errors;
    void TearDown() override { EXPECT_EQ(errors.shown, QStringList()); }
};

TEST_F(DbGridTest, SelectionFollowsTheDatasetAndMovesIt)
{
    grid->SetColumns({{QStringLiteral("denumire")}});
    grid->SetDataSource(&source);
    win.Show();
    int scrolls = 0;
    // Set only after the window is shown, so the moves made while opening and attaching are not
    // counted.
    table.AfterScroll = [&](TDataSet&) { ++scrolls; };
    EXPECT_EQ(CurrentRow(), 0);

    table.Locate(QStringLiteral("id"), {3});
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(Model().headerData(2, Qt::Vertical).toString(), QStringLiteral("\u25B8"));

    Click(grid->viewport(), grid->visualRect(Model().index(0, 0)).center());
    EXPECT_EQ(table.RecNo(), 1);
    Focus(grid);
    Key(Qt::Key_Down);
    EXPECT_EQ(table.RecNo(), 2);
    // One scroll each for Locate, the click and the Down key. A grid that moved the dataset again
    // while following it would push the count above three.
    EXPECT_EQ(scrolls, 3);
    Key(Qt::Key_End);  // with whole-row selection: the last row
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(CurrentRow(), 2);
}

TEST_F(DbGridTest, ColumnsChooseFieldsTitlesFormatsAndWidths)
{
    TColumn name{QStringLiteral("denumire"), QStringLiteral("Denumire"), 120};
    TColumn kind{QStringLiteral("tip")};
    kind.DisplayFormat = QStringLiteral("000");
    kind.Alignment = taCenter;
    TColumn hidden{QStringLiteral("id")};
    hidden.Visible = false;
    grid->SetColumns({name, kind, hidden});
    grid->SetDataSource(&source);

    ASSERT_EQ(Model().columnCount(), 2);
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Denumire"));
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("tip"));
    // Row 1 is the section with tip 2, which the "000" format pads to "002".
    EXPECT_EQ(Cell(1, 1), QStringLiteral("002"));
    // The role's value may carry a vertical flag too, so only the horizontal part is compared.
    EXPECT_EQ(Model().index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(grid->columnWidth(0), 120);

    // Without columns: every visible field, in the dataset's order.
    TDBGrid all(&win.form);
    // Field settings are changed before the second grid gets its source, so its columns are built
    // from them.
    table.FieldByName(QStringLiteral("selectat")).Visible = false;
    table.FieldByName(QStringLiteral("denumire")).DisplayLabel = QStringLiteral("Sectia");
    all.SetDataSource(&source);
    // Only selectat is missing. Hiding id above was done on the first grid's column, not on the
    // field, so id still counts here.
    EXPECT_EQ(all.Model()->columnCount(), table.FieldCount() - 1);
    EXPECT_EQ(all.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sectia"));
    EXPECT_EQ(all.Model()->index(2, 1).data().toString(), QStringLiteral("VANZARI"));
}

TEST_F(DbGridTest, RowsShowTheRecordBeingEditedOrInserted)
{
    grid->SetColumns({{QStringLiteral("denumire")}});
    grid->SetDataSource(&source);
    win.Show();
    table.Next();
    table.Insert();
    // The new record opens at row 1, where the cursor stood after Next(), and pushes ADMINISTRATIE
    // down to row 2: three stored rows plus one not yet posted.
    EXPECT_EQ(Model().rowCount(), 4);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(Model().headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
    table.FieldByName(QStringLiteral("denumire")).SetAsString(QStringLiteral("NOUA"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("NOUA"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("ADMINISTRATIE"));
    table.Cancel();
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("ADMINISTRATIE"));

    table.Edit();
    table.FieldByName(QStringLiteral("denumire")).SetAsString(QStringLiteral("ADMIN"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("ADMIN"));
    EXPECT_EQ(Model().headerData(1, Qt::Vertical).toString(), QStringLiteral("I"));

    // Choosing another row posts the record being edited, as any move does.
    Click(grid->viewport(), grid->visualRect(Model().index(2, 0)).center());
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.RecNo(), 3);
    // Read by a separate query, not through the table, to show that the edit reached the database.
    EXPECT_EQ(Scalar(QStringLiteral("select denumire from salarii0001.sectii where id = 2")), QStringLiteral("ADMIN"));
}

// The rows read again (another workstation's row met, a refresh, a
// filter) leave the current cell on the dataset's record in the column the
// clerk stood in, not in the first column.
TEST_F(DbGridTest, TheRowsReadAgainKeepTheCurrentCellsColumn)
{
    // Without dgRowSelect a single cell is current, so its column can be followed.
    grid->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines);
    grid->SetColumns({{QStringLiteral("id")}, {QStringLiteral("denumire")}, {QStringLiteral("tip")}});
    grid->SetDataSource(&source);
    win.Show();
    Click(grid->viewport(), grid->visualRect(Model().index(1, 2)).center());
    ASSERT_EQ(table.RecNo(), 2);
    ASSERT_EQ(grid->currentIndex(), Model().index(1, 2));

    // Another workstation adds a section before it; the table is read again.
    Sql(QStringLiteral("insert into salarii0001.sectii(id, denumire, tip) values (0, 'CONTABILITATE', 1)"));
    table.Refresh();
    // The cursor stays on id 2, not on its old position: with id 0 now first, that record moves
    // from row 1 to row 2.
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 2);
    EXPECT_EQ(grid->currentIndex(), Model().index(2, 2));

    table.SetFilter(QStringLiteral("tip = 1"));
    table.SetFiltered(true);
    // The filter keeps ids 0 and 1 and drops the current id 2, so the row is taken from wherever
    // the dataset lands; only the column is fixed at 2.
    EXPECT_EQ(grid->currentIndex(), Model().index(table.RecNo() - 1, 2));
    EXPECT_EQ(grid->SelectedIndex(), 2);
}

TEST_F(DbGridTest, KeysAndClicksReachTheWindowsHandlers)
{
    grid->SetColumns({{QStringLiteral("denumire")}});
    grid->SetDataSource(&source);
    std::vector<int> keys;
    grid->OnKeyDown = [&](int& key, int) {
        // Recorded before the key is zeroed, so Enter still appears in the list.
        keys.push_back(key);
        if (key == Qt::Key_Return)
            key = 0;  // the window's own meaning of Enter
    };
    int doubleClicks = 0;
    grid->OnDblClick = [&] { ++doubleClicks; };
    win.Show();
    Focus(grid);

    Key(Qt::Key_Return, QStringLiteral("\r"));
    Type(QStringLiteral("v"));  // letters do not move this grid
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Return, Qt::Key_V}));

    const QPoint at = grid->visualRect(Model().index(1, 0)).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(grid->viewport()->mapToGlobal(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &dbl);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(DbGridTest, SixtyThousandRowsAreReadOnDemand)
{
    TZTable big;
    big.Connection = &db;
    big.SetTableName(QStringLiteral("salarii0001.mare"));
    big.SetSortedFields(QStringLiteral("id"));
    big.Open();
    TDataSource bigSource;
    bigSource.SetDataSet(&big);
    // No columns are set, so the table's own fields show in order: id in column 0, nume in column
    // 1.
    grid->SetDataSource(&bigSource);
    grid->SetAlternateRowColor(QColor(240, 240, 255));
    win.Show();

    EXPECT_EQ(Model().rowCount(), 60000);
    big.Last();
    EXPECT_EQ(CurrentRow(), 59999);
    EXPECT_EQ(Cell(59999, 1), QStringLiteral("nume 60000"));
    EXPECT_EQ(Cell(59999, 0), QStringLiteral("60000"));
    // Filtering is switched on before its text is set, the reverse of the earlier test, so setting
    // the text must itself read the rows again.
    big.SetFiltered(true);
    big.SetFilter(QStringLiteral("id <= 10"));
    EXPECT_EQ(Model().rowCount(), 10);
    // Record 60000 fails the filter, so the current row falls from 59999 to the first of the ten
    // left.
    EXPECT_EQ(CurrentRow(), 0);
}
