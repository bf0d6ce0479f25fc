// Hostile text in each expression a user can type (a dataset's filter, a
// report expression, a payslip formula) ends in a value or in a message,
// never in a crash: deep nesting is refused, long rows of one operator are
// worked out, whole numbers that leave 64 bits are errors.
#include "components/uFacturieru.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// The order matters: the test turns the value into an index into its names table (Filter 0, Report
// 1, Payslip 2), so a new entry needs a name at the same place there and a branch in Outcome.
enum class Entry { Filter, Report, Payslip };

// "first op term op term ...": a row of count terms in all.
QString Row(const QString& first, const QString& op, const QString& term, int count)
{
    // The first term counts as one, so only count - 1 pairs follow: Row("1", "+", "1", 3) gives
    // "1+1+1". Spaces around an operator have to be part of op.
    return first + (op + term).repeated(count - 1);
}

// open + inner + close, with open and close written depth times each.
QString Nested(const QString& open, const QString& inner, const QString& close, int depth)
{
    // The closing part may be longer than a bracket: "IF(1=1, " closes with ", 0)", which supplies
    // the third argument at each level.
    return open.repeated(depth) + inner + close.repeated(depth);
}

// The parser's refusal, at the 1-based position of the level past the limit
// (100 levels are allowed).
QString TooDeep(int position)
{
    // The position is 100 times the length of the opening text, plus 1. For "UPPER(" that is 100 *
    // 6 + 1 = 601, the first character of the 101st opening, however many more follow.
    return QStringLiteral("expresie prea complexa (peste 100 de niveluri imbricate) la pozitia %1").arg(position);
}

// The operation is quoted with the values being worked on, not as typed: "9223372036854775807 +
// nr" on the row with nr = 1 is reported as "9223372036854775807 + 1".
QString Overflow(const QString& what) { return QStringLiteral("depasire de capacitate la %1").arg(what); }

// The number is given as the message prints it, not as typed: 1E300 in the expression comes back
// as 1e+300.
QString NotWhole(const QString& number)
{
    return QStringLiteral("depasire de capacitate: %1 nu incape intr-un numar intreg").arg(number);
}

// One dataset and one payslip printer serve the whole table of cases, so each outcome method has
// to leave them fit for the next case. The report is the exception: it is built anew each time.
class HostileExpressions : public testsupport::DbSuite {
protected:
    void SetUp() override
    {
        db.Database = DatabaseName();
        db.Connect();
        // This name opens the message of a refused filter, so it must match the one written in
        // FilterRefused.
        rows = new TZReadOnlyQuery(&module, QStringLiteral("qCalcul"));
        rows->Connection = &db;
        // The rows are constants, so no table is needed. The sorting is relied on: it makes nr = 1
        // the first row, whose printed text ReportOutcome returns, and fixes the order of the list
        // FilterOutcome builds.
        rows->SQL.SetText(QStringLiteral("select * from (values (1, 'Pop'), (2, 'Ene'), (3, 'Dan')) as t(nr, nume) "
                                         "order by nr"));
        rows->Open();
        printer.DataModule = &module;
        // Only the path is set here; PayslipOutcome writes the file anew before each print.
        printer.XMLDataFile = work.file("fluturas.xml");
        // Output goes to a PDF in the temporary directory, so the test needs no real printer.
        printer.Printer().setOutputFormat(QPrinter::PdfFormat);
        printer.Printer().setOutputFileName(work.file("fluturas.pdf"));
    }

    // What the user sees of a text typed into the entry: the values of nr
    // on the rows a filter keeps, the text a report prints on its first row,
    // the text a payslip draws; or the message that refuses it.
    QString Outcome(Entry entry, const QString& text)
    {
        switch (entry) {
        case Entry::Filter: return FilterOutcome(text);
        case Entry::Report: return ReportOutcome(text);
        case Entry::Payslip: return PayslipOutcome(text);
        }
        // Reached only for a value outside the three enumerators, since each of them returns from
        // the switch.
        return {};
    }

    QString FilterOutcome(const QString& condition)
    {
        // Setting the text, switching the filter on and walking the rows share one try, so a
        // refusal is caught the same way whether it comes from parsing the condition or from
        // computing it on a row.
        try {
            rows->SetFiltered(false);
            rows->SetFilter(condition);
            rows->SetFiltered(true);
            QStringList kept;
            for (rows->First(); !rows->Eof(); rows->Next())
                kept << rows->FieldByName(QStringLiteral("nr")).AsString();
            // The report reads the same dataset, so a filter left on would change its result. The
            // long OR row keeps only nr = 2; the report case after it would then start on that row
            // and print True instead of False.
            rows->SetFiltered(false);
            // The kept values are joined by commas, as in "1,2,3"; a condition that keeps no row
            // gives an empty string.
            return kept.join(u',');
        } catch (const EDatabaseError& e) {
            // The failing path has to switch the filter off as well, or the refused condition
            // would still be in force for the next case.
            rows->SetFiltered(false);
            return e.Message;
        }
    }

    QString ReportOutcome(const QString& expression)
    {
        TQuickRep report(nullptr, QStringLiteral("qrProba"));
        report.DataSet = rows;
        auto* band = new TQRBand(&report, QStringLiteral("detaliu"));
        band->BandType = rbDetail;
        // The name serves twice: it opens the message that ReportRefused expects, and it finds the
        // printed item below.
        auto* expr = new TQRExpr(band, QStringLiteral("QRExpr1"));
        expr->Expression = expression;
        try {
            // The expression is assigned outside the try, so this call is where a refusal must
            // surface. An error on a later row refuses the whole report: the running SUM is fine
            // on row 1 and overflows on row 2, and the message is the outcome.
            report.Prepare();
        } catch (const Exception& e) {
            return e.Message;
        }
        const auto printed = report.Page(1).ItemsNamed(QStringLiteral("QRExpr1"));
        // The placeholder keeps two results apart: no item on the page, and an item with empty
        // text, which is what nr / 0 must give.
        return printed.empty() ? QStringLiteral("(nimic tiparit)") : printed.front()->Text;
    }

    QString PayslipOutcome(const QString& formula)
    {
        // The formula sits inside a double-quoted XML attribute, so it is escaped first; otherwise
        // a comparison such as "2 > 1" or a quote in the text could alter the markup around it.
        // Single quotes, as in COPY('Pop', ...), can stand there.
        testsupport::WriteFile(
            printer.XMLDataFile,
            QStringLiteral("<fluturasi><fluturas implicit=\"true\"><grup><camp tip=\"static\" pozx=\"10\" pozy=\"10\" "
                           "lungime=\"150\" latime=\"5\" aliniereorizontala=\"stanga\" aliniereverticala=\"sus\" "
                           "formula=\"%1\"/></grup></fluturas></fluturasi>")
                .arg(formula.toHtmlEscaped())
                .toUtf8());
        // Has to exist before Print runs, since the messages shown during printing are read from
        // it afterwards.
        MessageScript shown;
        const bool whole = printer.Print();
        // A message or an incomplete print takes precedence over what was drawn, so the page text
        // is returned only when Print succeeded without a word.
        if (!shown.Texts().isEmpty() || !whole)
            return shown.Texts().join(u'\n');
        // value(0) gives an empty string when the page holds no text, where plain indexing would
        // be out of range.
        return printer.LastPage().Texts().value(0);
    }

    // Members are destroyed in reverse order, so the directory outlives the printer that has its
    // files there, and the connection outlives the module that is given as the query's owner.
    testsupport::TempWorkDir work;
    TZConnection db;
    TComponent module;
    TZReadOnlyQuery* rows = nullptr;
    TFacturieru printer;
};

QString FilterRefused(const QString& text, const QString& detail)
{
    // Both values go into one arg call, which fills the places in a single pass; with two chained
    // calls, a "%2" inside the typed text would be taken for a place to fill.
    return QStringLiteral("qCalcul: Invalid filter \"%1\": %2").arg(text, detail);
}
QString ReportRefused(const QString& text, const QString& detail)
{
    return QStringLiteral("QRExpr1: invalid expression \"%1\": %2").arg(text, detail);
}
// A formula the check refuses: drawn as such, and told.
QString PayslipRefused(const QString& text, const QString& detail)
{
    // The leading space belongs to the expected text.
    return QStringLiteral(" Formula << %1 >> este grestita !!: %2").arg(text, detail);
}
// A formula that fails while computed: the page is not whole.
QString PayslipFailed(const QString& text, const QString& detail)
{
    return QStringLiteral("Documentul nu este tiparit in intregime\nFormula << %1 >>: %2").arg(text, detail);
}

TEST_F(HostileExpressions, EndInAValueOrAMessage)
{
    const QString ones = Row(QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("1"), 5000);
    // Shows the grouping as well as the length: from the left, 5000 less 4999 ones is 1, while
    // grouping from the right would give 4999. As a filter compared with nr, it keeps only the
    // first row.
    const QString countDown = Row(QStringLiteral("5000"), QStringLiteral(" - "), QStringLiteral("1"), 5000);
    const QString products = Row(QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("1"), 5000);
    // All terms are true, so the AND cannot be settled before the last one.
    const QString allTrue = Row(QStringLiteral("nr = nr"), QStringLiteral(" AND "), QStringLiteral("1 = 1"), 5000);
    // 4999 false terms and one that depends on the row make 5000; the OR has to reach the last
    // term to keep the row with nr = 2.
    const QString lastTrue = Row(QStringLiteral("nr = 0"), QStringLiteral(" OR "), QStringLiteral("1 = 2"), 4999) +
                             QStringLiteral(" OR nr = 2");
    // At the limit and one past it; "(" is one character, "IF(1=1, " eight,
    // "UPPER(" six, "NOT " four.
    const QString parens100 = Nested(QStringLiteral("("), QStringLiteral("7"), QStringLiteral(")"), 100);
    const QString parens101 = Nested(QStringLiteral("("), QStringLiteral("7"), QStringLiteral(")"), 101);
    const QString parens2000 = Nested(QStringLiteral("("), QStringLiteral("7"), QStringLiteral(")"), 2000);
    const QString ifs2000 = Nested(QStringLiteral("IF(1=1, "), QStringLiteral("7"), QStringLiteral(", 0)"), 2000);
    const QString uppers2000 =
        Nested(QStringLiteral("UPPER("), QStringLiteral("nume"), QStringLiteral(")"), 2000) + QStringLiteral(" = 'POP'");
    // A prefix operator takes up a level although it has no closing part; at four characters each,
    // the 101st NOT starts at 401.
    const QString nots2000 = QStringLiteral("NOT ").repeated(2000) + QStringLiteral("nr = 1");
    // An even number of signs would give 7 again, so the comparison with 7 would hold on every row
    // if the depth were not refused.
    const QString minus2000 = QStringLiteral("-").repeated(2000) + QStringLiteral("7");
    // Squares either side of the largest 64-bit number, 9223372036854775807.
    const QString fits = QStringLiteral("3037000499 * 3037000499");    // 9223372030926249001
    const QString tooBig = QStringLiteral("3037000500 * 3037000500");  // 9223372037000250000
    // Written as a subtraction because the digits 9223372036854775808 alone are already one past
    // the largest whole number. Negating the result passes the edge by that same one, which is why
    // the minus sign and ABS on it are expected to fail.
    const QString minimum = QStringLiteral("-9223372036854775807 - 1");

    // The same text may end differently by entry. Too much depth in a payslip is refused by the
    // check (PayslipRefused), while an overflow appears only when computing (PayslipFailed);
    // filters and reports use one form of message for both.
    struct Case {
        Entry entry;
        QString text;
        // Holds either the value or the complete message. For example, MOD of the smallest number
        // by 3 is -2, as the remainder takes the sign of the dividend, and the COPY, LEFT and
        // RIGHT case joins "op", "ab" and an empty string into "opab".
        QString seen;
    } cases[] = {
        // Long rows are worked out, each term once.
        {Entry::Filter, ones + QStringLiteral(" = 5000"), QStringLiteral("1,2,3")},
        {Entry::Report, ones, QStringLiteral("5000")},
        {Entry::Payslip, ones, QStringLiteral("5000")},
        {Entry::Filter, countDown + QStringLiteral(" = nr"), QStringLiteral("1")},
        {Entry::Report, countDown, QStringLiteral("1")},
        {Entry::Payslip, countDown, QStringLiteral("1")},
        {Entry::Report, products, QStringLiteral("1")},
        {Entry::Payslip, products, QStringLiteral("1")},
        {Entry::Filter, allTrue, QStringLiteral("1,2,3")},
        {Entry::Report, allTrue, QStringLiteral("True")},
        {Entry::Filter, lastTrue, QStringLiteral("2")},
        {Entry::Report, lastTrue, QStringLiteral("False")},  // the first row: nr = 1
        {Entry::Payslip, Row(QStringLiteral("1 = 1"), QStringLiteral(" AND "), QStringLiteral("2 > 1"), 5000),
         QStringLiteral("True")},

        // Nesting: 100 levels pass, more are refused where the 101st opens.
        {Entry::Filter, parens100 + QStringLiteral(" = 7"), QStringLiteral("1,2,3")},
        {Entry::Report, parens100, QStringLiteral("7")},
        {Entry::Payslip, parens100, QStringLiteral("7")},
        {Entry::Filter, parens101 + QStringLiteral(" = 7"), FilterRefused(parens101 + QStringLiteral(" = 7"), TooDeep(101))},
        {Entry::Report, parens101, ReportRefused(parens101, TooDeep(101))},
        {Entry::Payslip, parens101, PayslipRefused(parens101, TooDeep(101))},
        {Entry::Filter, parens2000 + QStringLiteral(" = 7"),
         FilterRefused(parens2000 + QStringLiteral(" = 7"), TooDeep(101))},
        {Entry::Report, parens2000, ReportRefused(parens2000, TooDeep(101))},
        {Entry::Payslip, parens2000, PayslipRefused(parens2000, TooDeep(101))},
        {Entry::Report, ifs2000, ReportRefused(ifs2000, TooDeep(801))},
        {Entry::Payslip, ifs2000, PayslipRefused(ifs2000, TooDeep(801))},
        {Entry::Filter, uppers2000, FilterRefused(uppers2000, TooDeep(601))},
        {Entry::Filter, nots2000, FilterRefused(nots2000, TooDeep(401))},
        {Entry::Report, nots2000, ReportRefused(nots2000, TooDeep(401))},
        {Entry::Filter, minus2000 + QStringLiteral(" = 7"), FilterRefused(minus2000 + QStringLiteral(" = 7"), TooDeep(101))},
        {Entry::Report, minus2000, ReportRefused(minus2000, TooDeep(101))},
        {Entry::Payslip, minus2000, PayslipRefused(minus2000, TooDeep(101))},

        // Whole numbers: right up to the edge, an error past it.
        {Entry::Filter, fits + QStringLiteral(" = 9223372030926249001"), QStringLiteral("1,2,3")},
        {Entry::Report, fits, QStringLiteral("9223372030926249001")},
        {Entry::Payslip, fits, QStringLiteral("9223372030926249001")},
        {Entry::Filter, tooBig + QStringLiteral(" > 0"),
         FilterRefused(tooBig + QStringLiteral(" > 0"), Overflow(QStringLiteral("3037000500 * 3037000500")))},
        {Entry::Report, tooBig, ReportRefused(tooBig, Overflow(QStringLiteral("3037000500 * 3037000500")))},
        {Entry::Payslip, tooBig, PayslipFailed(tooBig, Overflow(QStringLiteral("3037000500 * 3037000500")))},
        {Entry::Report, minimum, QStringLiteral("-9223372036854775808")},
        {Entry::Payslip, minimum, QStringLiteral("-9223372036854775808")},
        {Entry::Filter, QStringLiteral("9223372036854775807 + nr > 0"),
         FilterRefused(QStringLiteral("9223372036854775807 + nr > 0"),
                       Overflow(QStringLiteral("9223372036854775807 + 1")))},
        {Entry::Report, QStringLiteral("-9223372036854775807 - 1 - nr"),
         ReportRefused(QStringLiteral("-9223372036854775807 - 1 - nr"),
                       Overflow(QStringLiteral("-9223372036854775808 - 1")))},
        {Entry::Payslip, QStringLiteral("9223372036854775807 + 1"),
         PayslipFailed(QStringLiteral("9223372036854775807 + 1"), Overflow(QStringLiteral("9223372036854775807 + 1")))},
        {Entry::Filter, QStringLiteral("-(") + minimum + QStringLiteral(") > 0"),
         FilterRefused(QStringLiteral("-(") + minimum + QStringLiteral(") > 0"),
                       Overflow(QStringLiteral("-(-9223372036854775808)")))},
        {Entry::Report, QStringLiteral("-(") + minimum + u')',
         ReportRefused(QStringLiteral("-(") + minimum + u')', Overflow(QStringLiteral("-(-9223372036854775808)")))},
        {Entry::Payslip, QStringLiteral("-(") + minimum + u')',
         PayslipFailed(QStringLiteral("-(") + minimum + u')', Overflow(QStringLiteral("-(-9223372036854775808)")))},
        {Entry::Payslip, QStringLiteral("ABS(") + minimum + u')',
         PayslipFailed(QStringLiteral("ABS(") + minimum + u')', Overflow(QStringLiteral("-(-9223372036854775808)")))},
        // Its quotient by -1 is the one that does not fit.
        {Entry::Payslip, QStringLiteral("MOD(") + minimum + QStringLiteral(", -1)"),
         PayslipFailed(QStringLiteral("MOD(") + minimum + QStringLiteral(", -1)"),
                       Overflow(QStringLiteral("MOD(-9223372036854775808, -1)")))},
        {Entry::Payslip, QStringLiteral("MOD(") + minimum + QStringLiteral(", 3)"), QStringLiteral("-2")},
        {Entry::Payslip, QStringLiteral("SUM(9223372036854775807, 1)"),
         PayslipFailed(QStringLiteral("SUM(9223372036854775807, 1)"), Overflow(QStringLiteral("9223372036854775807 + 1")))},
        // A running sum over the rows: 9223372036854775806, then plus 9223372036854775805.
        {Entry::Report, QStringLiteral("SUM(9223372036854775807 - nr)"),
         ReportRefused(QStringLiteral("SUM(9223372036854775807 - nr)"),
                       Overflow(QStringLiteral("9223372036854775806 + 9223372036854775805")))},

        // A number too large for a whole one, where one is needed.
        {Entry::Report, QStringLiteral("INT(1E300)"), ReportRefused(QStringLiteral("INT(1E300)"), NotWhole("1e+300"))},
        {Entry::Payslip, QStringLiteral("TRUNC(1E19)"), PayslipFailed(QStringLiteral("TRUNC(1E19)"), NotWhole("1e+19"))},
        {Entry::Payslip, QStringLiteral("ROUND(-1E19)"), PayslipFailed(QStringLiteral("ROUND(-1E19)"), NotWhole("-1e+19"))},
        {Entry::Payslip, QStringLiteral("DATE + 1E300"), PayslipFailed(QStringLiteral("DATE + 1E300"), NotWhole("1e+300"))},
        // ... and where a count or place is, it reaches as far as the text.
        {Entry::Filter, QStringLiteral("SUBSTR(nume, 2, 1E300) = 'op'"), QStringLiteral("1")},
        {Entry::Filter, QStringLiteral("SUBSTR(nume, -1E300) = 'Ene'"), QStringLiteral("2")},
        {Entry::Report, QStringLiteral("COPY(nume, 2, 1E300)"), QStringLiteral("op")},
        {Entry::Payslip, QStringLiteral("COPY('Pop', 2, 1E300) + LEFT('ab', 1E300) + RIGHT('cd', -1E300)"),
         QStringLiteral("opab")},

        // Division by zero: nothing in filters and reports, as documented;
        // an error in a payslip.
        {Entry::Filter, QStringLiteral("nr / 0 IS NULL"), QStringLiteral("1,2,3")},
        {Entry::Report, QStringLiteral("nr / 0"), QString()},
        {Entry::Payslip, QStringLiteral("1 / 0"), PayslipFailed(QStringLiteral("1 / 0"), QStringLiteral("impartire la zero"))},
        {Entry::Payslip, QStringLiteral("MOD(7, 0)"),
         PayslipFailed(QStringLiteral("MOD(7, 0)"), QStringLiteral("impartire la zero"))},
    };
    const char* const names[] = {"filter", "report", "payslip"};
    for (const Case& c : cases) {
        // The trace is cut to 80 characters because the texts run long: the nested IF alone has
        // 2000 * 8 + 1 + 2000 * 4 = 24001.
        SCOPED_TRACE(std::string(names[int(c.entry)]) + ": " + c.text.left(80).toStdString());
        // An EXPECT rather than an ASSERT, so a mismatch does not stop the remaining cases.
        EXPECT_EQ(Outcome(c.entry, c.text), c.seen);
    }
}

}  // namespace
