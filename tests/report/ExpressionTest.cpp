/*
 * Runs report expressions through a full report preparation and compares the text that lands on
 * the pages, so parsing, evaluation, masks and band printing are checked together. Single values
 * go through a one-band helper that is prepared again for each expression; totals and running sums
 * use reports built in the test over the rows of qPersoane. The last test feeds malformed
 * expressions and checks both the message and the state left behind. Since one report serves many
 * cases in a row, the expected values also hold only if nothing carries over from one preparation
 * to the next.
 */
#include "ReportFixture.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

class ReportExpressionTest : public ReportFixture {
protected:
    // A report of one detail band printing one expression.
    struct OneExpression {
        explicit OneExpression(TDataSet* rows) : report(nullptr, QStringLiteral("qrExpresii"))
        {
            // The expression is evaluated once for each row of this data set, so a one-row query
            // gives a single printed item.
            report.DataSet = rows;
            auto* band = new TQRBand(&report, QStringLiteral("QRBand1"));
            band->BandType = rbDetail;
            expr = new TQRExpr(band, QStringLiteral("QRExpr9"));
        }
        // Sets both expression and mask on every call, so a case without a mask doesn't inherit
        // the previous one's. The texts come back in page order, one per printed item; an
        // exception from Prepare passes through to the caller.
        QStringList Print(const QString& expression, const QString& mask = QString())
        {
            expr->Expression = expression;
            expr->Mask = mask;
            report.Prepare();
            QStringList out;
            for (const TQRPage& page : report.Pages())
                for (const TQRPageItem* item : page.ItemsNamed(QStringLiteral("QRExpr9")))
                    out << item->Text;
            return out;
        }
        TQuickRep report;
        TQRExpr* expr;
    };
};

TEST_F(ReportExpressionTest, ValuesOfOneRow)
{
    TZQuery qUnu(nullptr, QStringLiteral("qUnu"));
    qUnu.Connection = &db;
    // The casts fix the type of each column, including the two nulls: one must act as a number,
    // the other as a text. With suma 12.5 and ore 3, "ore * 2 - suma / 5" is 6 - 2.5 = 3.5.
    qUnu.SQL.SetText(QStringLiteral(
        "select 'Pop'::text as nume, 'Ion'::text as prenume, 12.5::float8 as suma, 3 as ore, date '2024-01-15' as data,"
        " null::numeric as lipsa, null::text as nimic, 2.345::numeric(10,3) as cota"));
    // Declared after qUnu, so it is destroyed first and the report never outlives the query it
    // points to.
    OneExpression one(&qUnu);
    // Both data sets have a field nume. The unqualified name is expected to give 'Pop' from the
    // report's own data set, while qPersoane.nume gives 'Nume001'.
    one.report.AddDataSet(&qPersoane);  // on its first row
    struct Case {
        const char* expression;
        const char* mask;
        const char* text;
    } cases[] = {
        {"suma * 2", "", "25"},
        {"ore + 1", "", "4"},
        {"ore * 2 - suma / 5", "", "3.5"},
        {"-(ore - 10)", "", "7"},
        {"suma / 4", "0.000", "3.125"},
        {"suma - ore", "#,##0.00", "9.50"},
        {"cota * 1000", "#,##0", "2,345"},
        {"nume + ' ' + prenume", "", "Pop Ion"},
        {"qUnu.nume + ' ' + qUnu.prenume", "", "Pop Ion"},
        {"qPersoane.nume + '/' + qUnu.nume", "", "Nume001/Pop"},
        {"'Total ' + ore", "", "Total 3"},
        {"IF(suma > 10, 'mare', 'mic')", "", "mare"},
        {"IF(ore = 4 OR nume = 'X', 1, 2)", "", "2"},
        {"IF(NOT (ore <> 3) AND nume LIKE 'P%', 'da', 'nu')", "", "da"},
        {"ore >= 3", "", "True"},
        {"UPPER(nume) + LOWER('ABC')", "", "POPabc"},
        {"COPY(prenume, 2, 5)", "", "on"},
        {"INT(suma)", "", "12"},
        {"FRAC(suma)", "", "0.5"},
        {"STR(ore) + 'h'", "", "3h"},
        {"FORMATNUMERIC('0.00', suma)", "", "12.50"},
        {"lipsa + 1", "", "1"},          // a NULL number reads as 0
        {"nimic + 'x'", "", "x"},        // a NULL text as nothing
        {"data", "dd.mm.yyyy", "15.01.2024"},
        {"data + 1", "", "16/1/2024"},
        {"suma / 0", "#,##0.00", ""},    // nothing rather than a wrong number
        {"DATE", "", "5/3/2024"},        // the reports' clock: 5 March 2024, 07:04:09
        {"TIME", "", "07:04:09"},        // the program's time format, hh:nn:ss
        {"DATE - 5", "dd.mm.yyyy", "29.02.2024"},  // a leap year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Comparing whole lists also checks that exactly one item was printed. For "suma / 0" that
        // is one item with an empty text, not a missing item.
        EXPECT_EQ(one.Print(QString::fromUtf8(c.expression), QString::fromUtf8(c.mask)),
                  QStringList{QString::fromUtf8(c.text)});
    }
}

TEST_F(ReportExpressionTest, AggregatesOverTheRows)
{
    // There is no detail band: the rows are still read and counted, but only the summary prints,
    // which is why one page is enough for 100 rows.
    TQuickRep report(nullptr, QStringLiteral("qrSume"));
    report.DataSet = &qPersoane;
    auto* summary = new TQRBand(&report, QStringLiteral("QRBand4"));
    summary->BandType = rbSummary;
    auto* total = new TQRExpr(summary, QStringLiteral("QRExpr1"));
    struct Case {
        const char* expression;
        const char* mask;
        QString text;
    } cases[] = {
        // The rows g = 1 .. 100 (1 + ... + 100 = 5050): suma 10.5 g,
        // sumastat 10 g, ore 0.5 g, data 1 January 2024 + g; sections 1 for
        // g up to 40, 2 for 41 to 75 (35 rows), 3 for 76 to 100 (25 rows).
        // 10.5 x 5050 = 53,025.
        {"SUM(suma)", "#,##0.00", QStringLiteral("53,025.00")},
        // 0.5 x 5050 = 2525, and twice that.
        {"sum(suma)-sum(sumastat)", "0.00", QStringLiteral("2525.00")},
        {"SUM(suma - sumastat) * 2", "0.00", QStringLiteral("5050.00")},
        // 40 x 1 + 35 x 2 + 25 x 3 = 185.
        {"SUM(idsectie)", "", QStringLiteral("185")},
        {"COUNT", "", QStringLiteral("100")},
        {"COUNT()", "", QStringLiteral("100")},
        // The 35 rows of section 2.
        {"SUM(IF(idsectie = 2, 1, 0))", "", QStringLiteral("35")},
        // 10.5 x 100.
        {"MAX(suma)", "#,##0.00", QStringLiteral("1,050.00")},
        // 'Nume' and g on three digits: 'Nume001' first.
        {"MIN(nume)", "", QStringLiteral("Nume001")},
        // 1 January + 100 days of a leap year: 31 to 1 February, 29 to 1
        // March, 31 to 1 April, 9 more to 10 April.
        {"MAX(data)", "dd/mm/yyyy", QStringLiteral("10/04/2024")},
        // 0.5 x 5050 / 100 = 25.25.
        {"AVERAGE(ore)", "0.00", QStringLiteral("25.25")},
        {"'Total: ' + STR(COUNT)", "", QStringLiteral("Total: 100")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        total->Expression = QString::fromUtf8(c.expression);
        total->Mask = QString::fromUtf8(c.mask);
        // Each preparation must start its aggregates from zero. If they carried over, the second
        // of the two COUNT cases would print 200 instead of 100.
        report.Prepare();
        ASSERT_EQ(report.PageCount(), 1);
        // Stops the test here if the item is absent, because the next line dereferences it. Pages
        // are numbered from 1.
        ASSERT_TRUE(report.Page(1).ItemNamed(QStringLiteral("QRExpr1")));
        EXPECT_EQ(report.Page(1).ItemNamed(QStringLiteral("QRExpr1"))->Text, c.text);
    }
    // Read back by the report's code after the run.
    total->Expression = QStringLiteral("COUNT");
    report.Prepare();
    EXPECT_EQ(total->Value().i, 100);
}

TEST_F(ReportExpressionTest, RunningSumsInDetailRowsAndResetAfterPrint)
{
    TQuickRep report(nullptr, QStringLiteral("qrCurent"));
    report.DataSet = &qPersoane;
    // BandType isn't set, so the test relies on a new band printing once per row by default.
    auto* detail = new TQRBand(&report, QStringLiteral("QRBand3"));
    auto* running = new TQRExpr(detail, QStringLiteral("cumulat"));
    // Outside a summary the sum shows its value so far: ore is 0.5, 1, 1.5, 2 on the first rows,
    // giving 0.5, 1.5, 3, 5.
    running->Expression = QStringLiteral("SUM(ore)");
    auto* footer = new TQRBand(&report, QStringLiteral("QRBand2"));
    footer->BandType = rbPageFooter;
    auto* pageSum = new TQRExpr(footer, QStringLiteral("pePagina"));
    pageSum->Expression = QStringLiteral("COUNT");
    // Without the reset the footer of the second page would show the rows of both pages together.
    pageSum->ResetAfterPrint = true;
    report.Prepare();
    QStringList firstRows;
    for (int i = 0; i < 4; ++i)
        firstRows << report.Page(1).ItemsNamed(QStringLiteral("cumulat"))[size_t(i)]->Text;
    EXPECT_EQ(firstRows, (QStringList{"0.5", "1.5", "3", "5"}));
    // Rows per page: each page counts its own.
    int counted = 0;
    for (const TQRPage& page : report.Pages()) {
        const int rows = int(page.ItemsNamed(QStringLiteral("cumulat")).size());
        const TQRPageItem* count = page.ItemNamed(QStringLiteral("pePagina"));
        ASSERT_TRUE(count);
        // The footer is laid out before the next page's first row counts.
        counted += rows;
        EXPECT_EQ(count->Text, QString::number(rows)) << page.Number;
    }
    // Guards against a row lost or printed twice at a page break, which the comparison within each
    // page would not notice.
    EXPECT_EQ(counted, 100);
}

TEST_F(ReportExpressionTest, ABadExpressionStopsThePreparationNamingItself)
{
    struct Case {
        const char* expression;
        const char* detail;
    } cases[] = {
        {"suma +", "unexpected end of the expression"},
        {"absent * 2", "unknown field 'absent'"},
        {"qAltul.nume", "unknown field 'qAltul.nume'"},
        {"FOO(suma)", "unknown function 'FOO'"},
        {"IF(suma > 1, 2)", "wrong number of arguments for IF"},
        {"SUM(MAX(suma))", "MAX inside SUM at position 5"},
        {"'abc", "unterminated string at position 1"},
        {"suma ; 2", "unexpected ';' at position 6"},
    };
    // The same report is used after each failure, so a refused expression must not prevent the
    // next preparation from reporting its own error.
    OneExpression one(&qPersoane);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            one.Print(QString::fromUtf8(c.expression));
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            // Positions in the messages count from 1: in "SUM(MAX(suma))" the inner MAX starts at
            // the fifth character, and in "suma ; 2" the semicolon is the sixth.
            EXPECT_EQ(e.Message, QStringLiteral("QRExpr9: invalid expression \"%1\": %2")
                                     .arg(QString::fromUtf8(c.expression), QString::fromUtf8(c.detail)));
        }
        // A refused expression leaves no half-built pages.
        EXPECT_EQ(one.report.PageCount(), 0);
        // The data set must also be given back with its controls enabled, even though the
        // preparation ended in an exception.
        EXPECT_FALSE(qPersoane.ControlsDisabled());
    }
    // A group's expression is named the same way.
    TqrExemplu report(&qPersoane);
    // The missing right operand gives the same detail as "suma +" above; only the component name
    // in front differs.
    report.QRGroup1->Expression = QStringLiteral("idsectie +");
    try {
        report.Prepare();
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("QRGroup1: invalid expression \"idsectie +\": unexpected end of the expression"));
    }
}
