/*
 * Checks how an open TZTable filters, sorts, searches and bookmarks its records, using six rows of
 * a PostgreSQL table. The rows are created once for the whole suite and the tests only read them,
 * so expected results can be written as fixed lists of ids. Each test gets its own table object,
 * already open and sorted by id, and changes its filter or order through the setters. Most checks
 * then walk the visible records and compare the joined ids, which shows both which records remain
 * and their order.
 */
#include "DbFixture.h"

#include "platform/db/ZTable.h"

// The rows are picked to differ in awkward ways: mixed case, a non-ASCII initial, an apostrophe,
// equal dates and sums, and nulls in several columns. Changing one value here shifts the expected
// ids of many cases below.
class FilterSortTest : public DbFixture {
protected:
    // GoogleTest calls this once, before the first test. It hides the base's static function of
    // the same name, so the base version has to be called explicitly, and first, before a
    // connection to DatabaseName() is opened.
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn c(DatabaseName());
        c.exec(QStringLiteral(
            "create table salarii0001.fs(id int primary key, nume text, prenume text, ordine int, data date, "
            "suma numeric(10,2), activ boolean);"
            "insert into salarii0001.fs values "
            "(1, 'Popescu', 'Ion', 2, '2024-01-15', 100.50, true),"
            "(2, 'popa', 'Ana', 1, '2023-12-31', 20, false),"
            "(3, 'Ionescu', 'Maria', null, null, 5.25, true),"
            "(4, 'Pop', 'Vlad', 2, '2024-02-01', null, null),"
            "(5, 'Ștefan', 'Ilie', 3, '2024-01-15', 100.5, true),"
            "(6, 'O''Neil', null, 1, '2024-03-01', 0, false)"));
    }

    // Sorting by id fixes the starting order, since a server promises none without an ORDER BY.
    // The id lists and the record numbers used below rely on it.
    void SetUp() override
    {
        DbFixture::SetUp();
        table.Connection = &db;
        table.SetTableName(QStringLiteral("salarii0001.fs"));
        table.SetSortedFields(QStringLiteral("id"));
        table.Open();
    }

    // Joins the id of each visible record in the current order, as in "1,4". No visible records
    // give an empty string, which is how a case says that nothing matches.
    QString Ids() { return Column(table, QStringLiteral("id")).join(u','); }
    int Id() { return table.FieldByName(QStringLiteral("id")).AsInteger(); }

    // The name given here is the prefix expected in error messages, as in "tFs: Invalid filter".
    TZTable table{nullptr, QStringLiteral("tFs")};
};

// Nulls follow two rules here. A comparison with a null field is neither true nor false, so "not
// (ordine = 2)" leaves out record 3 and "activ <> true" leaves out record 4. Comparing with the
// word NULL, however, acts as IS NULL, so "ordine = NULL" finds record 3. A trailing * in an =
// text matches by prefix unless foNoPartialCompare makes it an ordinary character. Dates with
// slashes are read day first, and quoted numbers compare as numbers: '100.50' equals 100.5.
TEST_F(FilterSortTest, FilterExpressions)
{
    struct Case {
        const char* filter;
        TFilterOptions options;
        const char* ids;
    } cases[] = {
        {"nume = 'Pop'", 0, "4"},
        {"nume = 'Pop*'", 0, "1,4"},
        {"nume = 'pop*'", foCaseInsensitive, "1,2,4"},
        {"nume = 'Pop*'", foNoPartialCompare, ""},
        {"nume <> 'Pop'", 0, "1,2,3,5,6"},
        {"nume LIKE 'Pop%'", 0, "1,4"},
        {"nume like '%ESCU'", foCaseInsensitive, "1,3"},
        {"nume like 'P_p'", 0, "4"},
        {"nume not like 'P%'", 0, "2,3,5,6"},
        {"ordine = 2 and activ = true", 0, "1"},
        {"ordine = 1 OR suma > 100", 0, "1,2,5,6"},
        {"not (ordine = 2)", 0, "2,5,6"},
        {"ordine is null", 0, "3"},
        {"ordine IS NOT NULL and suma is null", 0, "4"},
        {"ordine = NULL", 0, "3"},
        {"activ = FALSE", 0, "2,6"},
        {"activ <> true", 0, "2,6"},
        {"data = '15/1/2024'", 0, "1,5"},
        {"data >= '2024-02-01'", 0, "4,6"},
        {"data < '1/1/2024'", 0, "2"},
        {"suma = 100.5", 0, "1,5"},
        {"suma = '100.50'", 0, "1,5"},
        {"id = '5'", 0, "5"},
        {"id in (1, 3, '6')", 0, "1,3,6"},
        {"id not in (1, 2)", 0, "3,4,5,6"},
        {"upper(nume) = 'POPA'", 0, "2"},
        {"substr(nume, 1, 3) = 'Pop'", 0, "1,4"},
        {"SUBSTRING(nume, 2) = 'ONeil'", 0, ""},
        {"lower(trim(' X ')) = 'x' and id = 1", 0, "1"},
        {"[nume] = 'O''Neil'", 0, "6"},
        {"\"prenume\" = 'ion'", foCaseInsensitive, "1"},
        {"suma * 2 > 200", 0, "1,5"},
        {"ordine + 1 = 3", 0, "1,4"},
        {"-ordine < -2", 0, "5"},
        {"suma / 2 = 10", 0, "2"},
        {"nume + ' ' + prenume = 'Popescu Ion'", 0, "1"},
        {"nume = 'ștefan'", foCaseInsensitive, "5"},
        {"(id = 1 or id = 2) and (nume like 'p%')", 0, "2"},
        {"  ", 0, "1,2,3,4,5,6"},
    };
    // Filtering stays on through the loop, so each SetFilter takes effect at once. A filter of
    // blanks shows all six records.
    table.SetFiltered(true);
    for (const Case& c : cases) {
        table.SetFilterOptions(c.options);
        table.SetFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(Ids(), QString::fromUtf8(c.ids)) << c.filter;
    }
    table.SetFiltered(false);
    EXPECT_EQ(table.RecordCount(), 6);
}

// Positions in the messages count from one: in "nume == 'x'" the second equals sign is character
// 7. For an unterminated string the position is that of its opening quote.
TEST_F(FilterSortTest, ABadFilterIsNamedAndChangesNothing)
{
    struct Case {
        const char* filter;
        const char* detail;
    } cases[] = {
        {"nume = ", "unexpected end of the expression"},
        {"nume == 'x'", "unexpected '=' at position 7"},
        {"absent = 1", "unknown field 'absent'"},
        {"nume = 'abc", "unterminated string at position 8"},
        {"(id = 1", "')' expected at the end"},
        {"foo(id) = 1", "unknown function 'foo'"},
        {"id = 1 id", "unexpected 'id' at position 8"},
        {"id ; 1", "unexpected ';' at position 4"},
    };
    // A working filter is put in place first, so that each rejected text has something to leave
    // untouched.
    table.SetFilter(QStringLiteral("id > 3"));
    table.SetFiltered(true);
    for (const Case& c : cases) {
        try {
            table.SetFilter(QString::fromUtf8(c.filter));
            // Reached only if SetFilter accepted the text. ADD_FAILURE records this and goes on,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.filter;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("tFs: Invalid filter \"%1\": %2")
                                     .arg(QString::fromUtf8(c.filter), QString::fromUtf8(c.detail)));
        }
        // The old text must still be reported and must still be the one applied: ids 4 to 6 stay
        // visible after each rejection.
        EXPECT_EQ(table.Filter(), QStringLiteral("id > 3"));
        EXPECT_EQ(Ids(), QStringLiteral("4,5,6"));
    }
    // A bad filter set while closed surfaces at Open.
    table.Close();
    table.SetFilter(QStringLiteral("nume = "));
    EXPECT_THROW(table.Open(), EDatabaseError);
    EXPECT_FALSE(table.Active());
}

// Starts on record 6, which the filter hides, so turning filtering on has to move the cursor.
// Records 1 and 4 have ordine 2; the cursor lands on 1 and AfterScroll fires once.
TEST_F(FilterSortTest, FilteringMovesToTheFirstVisibleRecordAndScrolls)
{
    table.Last();
    int scrolls = 0;
    table.AfterScroll = [&](TDataSet&) { ++scrolls; };
    table.SetFilter(QStringLiteral("ordine = 2"));
    EXPECT_EQ(scrolls, 0);  // not filtered yet
    table.SetFiltered(true);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(Id(), 1);
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_TRUE(table.Bof());
    table.SetFilter(QStringLiteral("ordine = 99"));
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_TRUE(table.Eof());
    // Leaving a filter that showed nothing puts the cursor on the first record, as there was no
    // current one to keep.
    table.SetFiltered(false);
    EXPECT_EQ(Id(), 1);
}

// The text filter runs first and the handler sees only what passed. "ordine > 1" passes 1, 4 and
// 5, so the handler runs three times, in state dsFilter, and its odd-id test drops 4.
TEST_F(FilterSortTest, OnFilterRecordReadsTheRecordBeingTested)
{
    QList<TDataSetState> states;
    table.OnFilterRecord = [&](TDataSet& ds, bool& accept) {
        states << ds.State();
        accept = ds.FieldByName(QStringLiteral("id")).AsInteger() % 2 == 1;
    };
    table.SetFilter(QStringLiteral("ordine > 1"));
    table.SetFiltered(true);
    EXPECT_EQ(Ids(), QStringLiteral("1,5"));
    EXPECT_EQ(states, QList<TDataSetState>({dsFilter, dsFilter, dsFilter}));  // only what the text let through
    EXPECT_EQ(table.State(), dsBrowse);
    // With the text gone the handler alone decides, so record 3, whose null ordine had failed the
    // text, comes back.
    table.SetFilter(QString());
    EXPECT_EQ(Ids(), QStringLiteral("1,3,5"));
}

// Nulls sort lowest: first when ascending, last when descending. Values compare by column type, so
// suma puts 20 before 100.5, where text order would do the reverse. Field names and the word desc
// are accepted in any case, and desc applies only to its own field.
TEST_F(FilterSortTest, SortedFieldsOrderByTypeWithNullsFirst)
{
    struct Case {
        const char* sort;
        const char* ids;
    } cases[] = {
        {"ordine;nume", "3,6,2,4,1,5"},
        {"ORDINE Desc;Nume", "5,4,1,6,2,3"},
        {"data desc;id desc", "6,4,5,1,2,3"},
        {"activ", "4,2,6,1,3,5"},  // stable: equal keys keep the server's order
        {"suma;id", "4,6,3,2,1,5"},
        {"", "1,2,3,4,5,6"},
    };
    // Drops the id order set by SetUp, so the loop begins from the order the server returned.
    table.SetSortedFields(QString());
    for (const Case& c : cases) {
        table.SetSortedFields(QString::fromUtf8(c.sort));
        EXPECT_EQ(Ids(), QString::fromUtf8(c.ids)) << c.sort;
    }
    // A rejected order must not replace the current one, so SortedFields still returns the empty
    // text of the last case.
    EXPECT_THROW(table.SetSortedFields(QStringLiteral("absent")), EDatabaseError);
    EXPECT_THROW(table.SetSortedFields(QStringLiteral("nume sideways")), EDatabaseError);
    EXPECT_EQ(table.SortedFields(), QString());
}

// Sorting moves records to other positions, but the cursor follows its record. RecNo gives the new
// position, and ValueAt with that number must read the same id.
TEST_F(FilterSortTest, ChangingTheOrderKeepsTheCurrentRecord)
{
    table.Locate(QStringLiteral("id"), {2});
    table.SetSortedFields(QStringLiteral("nume desc"));
    EXPECT_EQ(Id(), 2);
    EXPECT_EQ(table.ValueAt(table.RecNo(), 0), QVariant(2));
    table.SetFilter(QStringLiteral("activ = false"));
    table.SetFiltered(true);
    EXPECT_EQ(Ids(), QStringLiteral("2,6"));
}

// The search begins at the first record, not at the cursor: from record 6, the partial key "Pop"
// finds Popescu, record 1. A value that can't be read as the field's type, such as "abc" for id,
// is simply not found and raises nothing. A null value matches a null field.
TEST_F(FilterSortTest, LocateComparesByTypeWithTheOptionsGiven)
{
    struct Case {
        const char* fields;
        QVariantList values;
        // With loPartialKey, loBlanksAside forgives blanks before the key but not after it: "
        // Pop" finds record 1, while "Pop " finds nothing.
        TLocateOptions options;
        int id;  // 0: not found
    } cases[] = {
        {"nume", {QStringLiteral("pop")}, 0, 0},
        {"nume", {QStringLiteral("pop")}, loCaseInsensitive, 4},
        {"nume", {QStringLiteral("Pop")}, loPartialKey, 1},
        {"nume", {QStringLiteral("POP")}, loPartialKey | loCaseInsensitive, 1},
        {"ordine;data", {2, QStringLiteral("1/2/2024")}, 0, 4},
        {"ordine;data;", {2, QDate(2024, 1, 15)}, 0, 1},
        {"id", {QStringLiteral("5")}, 0, 5},
        {"id", {QStringLiteral("abc")}, 0, 0},
        {"suma", {100.5}, 0, 1},
        {"suma", {QStringLiteral("5.25")}, 0, 3},
        {"ordine", {QVariant()}, 0, 3},
        {"activ", {QStringLiteral("false")}, 0, 2},
        {"nume", {QStringLiteral("ȘTEFAN")}, loCaseInsensitive, 5},
        {"nume", {QStringLiteral(" pop ")}, loCaseInsensitive, 0},
        {"nume", {QStringLiteral(" pop ")}, loCaseInsensitive | loBlanksAside, 4},
        {"nume", {QStringLiteral("  Pop")}, loPartialKey | loBlanksAside, 1},
        {"nume", {QStringLiteral("Pop ")}, loPartialKey | loBlanksAside, 0},
    };
    for (const Case& c : cases) {
        // Starting each case from the last record makes a failed search visible, because the
        // cursor must then still be on 6.
        table.SetRecNo(6);
        EXPECT_EQ(table.Locate(QString::fromUtf8(c.fields), c.values, c.options), c.id != 0) << c.fields;
        EXPECT_EQ(Id(), c.id ? c.id : 6) << c.fields;  // not found: stays
    }
    // The number of values must equal the number of fields; a mismatch raises an error instead of
    // searching on fewer fields.
    EXPECT_THROW(table.Locate(QStringLiteral("id;nume"), {1}), EDatabaseError);
    EXPECT_THROW(table.Locate(QStringLiteral("absent"), {1}), EDatabaseError);

    // Only what the filter shows is searched.
    table.SetFilter(QStringLiteral("id > 2"));
    table.SetFiltered(true);
    EXPECT_FALSE(table.Locate(QStringLiteral("id"), {1}));
}

// One result field returns its bare value, several return a list in the order asked, and no match
// returns an invalid QVariant. Inside the list a null field keeps its place as an empty QVariant.
TEST_F(FilterSortTest, LookupReadsWithoutMoving)
{
    table.SetRecNo(2);
    EXPECT_EQ(table.Lookup(QStringLiteral("id"), {5}, QStringLiteral("nume")), QVariant(QStringLiteral("Ștefan")));
    EXPECT_EQ(table.Lookup(QStringLiteral("id"), {3}, QStringLiteral("prenume;ordine")),
              QVariant(QVariantList({QStringLiteral("Maria"), QVariant()})));
    EXPECT_FALSE(table.Lookup(QStringLiteral("id"), {42}, QStringLiteral("nume")).isValid());
    EXPECT_EQ(Id(), 2);
}

// A bookmark names a record, not a position, so it still leads to id 3 after the order is
// reversed. While a filter hides the record the bookmark is invalid and going to it raises an
// error, but it works again once the filter is off.
TEST_F(FilterSortTest, BookmarksSurviveSortAndFilterButNotARefresh)
{
    table.Locate(QStringLiteral("id"), {3});
    const TBookmark mark = table.GetBookmark();
    table.SetSortedFields(QStringLiteral("nume desc"));
    table.First();
    table.GotoBookmark(mark);
    EXPECT_EQ(Id(), 3);

    table.SetFilter(QStringLiteral("id <> 3"));
    table.SetFiltered(true);
    EXPECT_FALSE(table.BookmarkValid(mark));
    EXPECT_THROW(table.GotoBookmark(mark), EDatabaseError);
    table.SetFiltered(false);
    EXPECT_TRUE(table.BookmarkValid(mark));
    table.GotoBookmark(mark);
    EXPECT_EQ(Id(), 3);

    // Refresh reads the rows anew, which ends bookmarks taken before it even when their record is
    // still there.
    table.Refresh();
    EXPECT_FALSE(table.BookmarkValid(mark));
    EXPECT_EQ(Id(), 3);  // the refresh itself kept the record
    EXPECT_FALSE(table.BookmarkValid(TBookmark()));
}
