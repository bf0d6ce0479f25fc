/*
 * Checks what a TDataSource tells its listeners while the table behind it opens, moves, edits and
 * closes. Each test starts with a connected but still closed table already tied to the source, and
 * tallies the Qt signals in a SignalCount. The first test also matches those tallies against the
 * OnDataChange callback. The five rows are inserted once for the suite, not once per test.
 */
#include "DbFixture.h"

#include "platform/db/DataSource.h"
#include "platform/db/ZTable.h"

namespace {

// Counts the signals a data source sends.
struct SignalCount {
    explicit SignalCount(TDataSource& source)
    {
        QObject::connect(&source, &TDataSource::dataSetChanged, [this] { ++dataSet; });
        QObject::connect(&source, &TDataSource::recordChanged, [this] { ++record; });
        QObject::connect(&source, &TDataSource::stateChanged, [this] { ++state; });
        // Keeps the pointers, so a test can check that the very field object it edited was
        // reported.
        QObject::connect(&source, &TDataSource::fieldChanged, [this](TField* f) { fields << f; });
    }
    int dataSet = 0;
    int record = 0;
    int state = 0;
    QList<TField*> fields;
};

}  // namespace

class DataSourceTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base one, so googletest runs the base setup only through
        // this call.
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        c.exec(QStringLiteral("create table salarii0001.ds(id int primary key, nume text);"
                              "insert into salarii0001.ds select g, 'n' || g from generate_series(1, 5) g"));
    }

    void SetUp() override
    {
        DbFixture::SetUp();
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.ds"));
        table.SetSortedFields(QStringLiteral("id"));
        // The table stays closed here, so each test decides whether the signals of opening are
        // counted.
        source.SetDataSet(&table);
    }

    TZTable table;
    TDataSource source;
};

TEST_F(DataSourceTest, SignalsFollowTheDataset)
{
    SignalCount count(source);
    int handlerCalls = 0;
    TField* lastField = nullptr;
    source.OnDataChange = [&](TDataSource&, TField* f) {
        ++handlerCalls;
        lastField = f;
    };

    table.Open();
    EXPECT_EQ(source.State(), dsBrowse);
    EXPECT_EQ(count.dataSet, 1);
    EXPECT_EQ(count.state, 1);
    table.Next();
    table.Next();
    table.Last();
    table.Last();  // no move, no signal
    // Two Next calls go from row 1 to row 3 and Last goes to row 5, which makes three; opening
    // itself sent no recordChanged.
    EXPECT_EQ(count.record, 3);

    table.Edit();
    EXPECT_EQ(count.state, 2);
    table.FieldByName(QStringLiteral("nume")).SetAsString(QStringLiteral("x"));
    ASSERT_EQ(count.fields.size(), 1);
    EXPECT_EQ(count.fields[0], &table.FieldByName(QStringLiteral("nume")));
    EXPECT_EQ(lastField, &table.FieldByName(QStringLiteral("nume")));
    table.Cancel();
    EXPECT_EQ(count.state, 3);
    EXPECT_EQ(count.record, 4);  // the record shows its old values again
    // That is 1 + 4 + 1 = 6 calls: the handler hears dataset, record and field changes, but not
    // the three state changes.
    EXPECT_EQ(handlerCalls, count.dataSet + count.record + count.fields.size());

    table.Close();
    EXPECT_EQ(source.State(), dsInactive);
    EXPECT_EQ(count.dataSet, 2);
}

TEST_F(DataSourceTest, DisabledControlsHearOneChangeAtTheEnd)
{
    table.Open();
    // Created after Open, so the opening signals are not in the counts.
    SignalCount count(source);
    table.DisableControls();
    // The calls nest: after two disables, the first EnableControls still sends nothing.
    table.DisableControls();
    EXPECT_TRUE(table.ControlsDisabled());
    for (table.First(); !table.Eof(); table.Next()) {
        table.Edit();
        table.FieldByName(QStringLiteral("nume")).SetAsString(table.FieldByName(QStringLiteral("nume")).AsString() + u'!');
        table.Post();
    }
    table.EnableControls();
    EXPECT_EQ(count.dataSet + count.record + count.state, 0);
    table.EnableControls();
    EXPECT_FALSE(table.ControlsDisabled());
    // Five edits, five posts and all the moves collapse into a single dataSetChanged.
    EXPECT_EQ(count.dataSet, 1);
    EXPECT_EQ(count.record, 0);
    EXPECT_EQ(count.state, 0);  // browsing before, browsing after

    // Nothing happened: nothing is sent.
    table.DisableControls();
    table.EnableControls();
    EXPECT_EQ(count.dataSet, 1);
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(nume, ',' order by id) from salarii0001.ds")),
              QStringLiteral("n1!,n2!,n3!,n4!,n5!"));
}

TEST_F(DataSourceTest, DisabledSourcesAndGoneDatasetsAreQuiet)
{
    table.Open();
    SignalCount count(source);
    source.SetEnabled(false);
    // This move is dropped, not queued: after enabling, only the next move is counted.
    table.Next();
    EXPECT_EQ(count.record, 0);
    source.SetEnabled(true);
    table.Next();
    EXPECT_EQ(count.record, 1);

    auto other = std::make_unique<TZTable>();
    TDataSource second;
    second.SetDataSet(other.get());
    EXPECT_EQ(second.DataSet(), other.get());
    // Destroying the table makes the source forget it, so DataSet() does not dangle.
    other.reset();
    EXPECT_EQ(second.DataSet(), nullptr);
    EXPECT_EQ(second.State(), dsInactive);

    // Owned components go with their owner, whatever the order.
    auto module = std::make_unique<TComponent>();
    auto* owned = new TZTable(module.get(), QStringLiteral("tOwned"));
    auto* link = new TDataSource(module.get(), QStringLiteral("sOwned"));
    link->SetDataSet(owned);
    // Table and source now refer to each other, so whichever is destroyed first must unhook from
    // the other. Nothing is asserted after the reset; the check is that it completes.
    owned->SetMasterSource(link);
    EXPECT_EQ(module->ComponentCount(), 2);
    EXPECT_NE(dynamic_cast<TDataSet*>(module->Components(0)), nullptr);
    module.reset();
}
