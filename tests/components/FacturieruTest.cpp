// The payslip printer read back from its laid-out page, and the formulas of
// the layouts.
#include "components/uFacturieru.h"
#include "components/uFormula.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>

using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// ---- the formulas -------------------------------------------------------------

struct FormulaCase {
    // One formula with the text expected from it: the computed value in the first table, the error
    // message in the others.
    const char* formula;
    const char* result;
};

TEST(FormulaTest, ComputesTheLayoutsFormulas)
{
    // Rounding goes away from zero at the half: -2.5 gives -3, and 2.675 gives 2.68 although the
    // nearest binary double lies slightly below it. MOD(7, 3) is 1, so TRUNC(7.9) + 1 is 8. Inside
    // a text two apostrophes stand for one, and a formula that ends in an assignment yields the
    // assigned value.
    const FormulaCase cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 / 4", "2.5"},
        {"10 / 2", "5"},
        {"0.1 + 0.2", "0.3"},
        {"-3 + 1", "-2"},
        {"'Total: ' + 5", "Total: 5"},
        {"'O''Brien'", "O'Brien"},
        {"$a := 5; $b := $a * 2; $b + 1", "11"},
        {"$gol + 1", "1"},  // a variable without a value counts as nothing
        {"$gol + 'x'", "x"},
        {"$t := 7;", "7"},
        {"IF(3 > 2, 'da', 'nu')", "da"},
        {"iif(1 = 2, 'da', 'nu')", "nu"},
        {"NOT (1 = 2) AND 'a' < 'b'", "True"},
        {"'5' = 5", "True"},
        {"'abc' = 5", "False"},
        {"ROUND(2.675, 2)", "2.68"},
        {"ROUND(-2.5)", "-3"},
        {"TRUNC(7.9) + MOD(7, 3)", "8"},
        {"ABS(-4.5) + FRAC(1.25)", "4.75"},
        {"FORMATFLOAT('#,##0.00', 1234.5)", "1,234.50"},
        {"UPPER('ion') + ' ' + COPY('Popescu', 1, 3)", "ION Pop"},
        {"LEFT('Salariu', 3) + RIGHT('Salariu', 2) + STR(LENGTH('abc'))", "Saliu3"},
        {"POS('ci', 'Craciun')", "4"},
        {"VAL(' 12.5 ') * 2", "25"},
        {"SUM(1, 2.5, 3)", "6.5"},
        {"SUM()", "0"},
        {"MAX(3, 7, 5) - MIN(3, 7, 5)", "4"},
        {"AVG(2, 4) + COUNT(1, 2, 3)", "6"},
        {"'Ion' LIKE 'I%'", "True"},
        {"3 IN (1, 2, 3)", "True"},
        {"FORMATDATE('dd.mm.yyyy', '31/1/2024')", "31.01.2024"},
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.formula);
        // New variables for each case, so that $a or $t from one formula is not visible to the
        // next.
        TFormulaVariables variables;
        try {
            TFormula formula(QString::fromUtf8(c.formula));
            EXPECT_EQ(formula.ComputeStr(variables), QString::fromUtf8(c.result));
        } catch (const Exception& e) {
            // An exception fails only its own case and the loop goes on with the next one.
            ADD_FAILURE() << e.Message.toStdString();
        }
    }
}

TEST(FormulaTest, BadFormulasSayWhatIsWrong)
{
    // These errors are found by the check alone, without computing. Positions count from 1, so in
    // 1 2 the second number is at 3. A digit does not belong to a variable name: $a1 is read as $a
    // followed by an unexpected 1, also at 3.
    const FormulaCase syntax[] = {
        {"", "formula este goala"},
        {"1 +", "formula se termina prea devreme"},
        {"(1 + 2", "lipseste ')' la sfarsit"},
        {"'abc", "text neinchis (lipseste ') de la pozitia 1"},
        {"total + 1", "nume necunoscut 'total' la pozitia 1 (variabilele se scriu $nume, textele intre apostrofuri)"},
        {"FOO(1)", "functie necunoscuta 'FOO'"},
        {"IF(1, 2)", "numar gresit de argumente pentru IF"},
        {"1 2", "'2' neasteptat la pozitia 3"},
        {"$a1", "'1' neasteptat la pozitia 3"},
        {"5 := 3", "':=' neasteptat la pozitia 3"},
        {"total := 3", "la pozitia 1 se poate atribui doar unei variabile ($nume), nu lui 'total'"},
        {"1 ? 2", "'?' neasteptat la pozitia 3"},
    };
    for (const FormulaCase& c : syntax) {
        SCOPED_TRACE(c.formula);
        QString error;
        // The 0 says that no values are bound, so a mark in the text would be refused.
        EXPECT_FALSE(TFormula::Test(QString::fromUtf8(c.formula), 0, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.result));
    }
    // These formulas are well formed, and the error comes only from the values when they are
    // computed. That is why the formula is built outside the try block: a failure to parse must
    // not pass for the expected error.
    const FormulaCase computing[] = {
        {"10 / 0", "impartire la zero"},
        {"MOD(10, 0)", "impartire la zero"},
        {"'abc' * 2", "'abc' nu este un numar"},
        {"'x' < 5", "nu se pot compara 'x' si 5"},
        {"IF('da', 1, 2)", "'da' nu este o conditie (adevarat sau fals)"},
        {"FORMATDATE('yyyy', 'ieri')", "'ieri' nu este o data"},
    };
    for (const FormulaCase& c : computing) {
        SCOPED_TRACE(c.formula);
        TFormulaVariables variables;
        TFormula formula(QString::fromUtf8(c.formula));
        try {
            formula.Compute(variables);
            // Reached only when Compute() returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const EFormulaError& e) {
            EXPECT_EQ(e.Message, QString::fromUtf8(c.result));
        }
    }
}

TEST(FormulaTest, BoundValuesAreValuesNeverFormulaText)
{
    // Makes a binding that holds a single text value.
    auto bound = [](const QString& text) {
        TFormulaBinding b;
        b.values.push_back(TDbValue::OfString(text));
        return b;
    };
    // A mark is a character put into the formula in place of a value; its number is the index of
    // that value in the list of bindings.
    const QChar m0 = TFormula::BoundMark(0);
    const QChar m1 = TFormula::BoundMark(1);
    TFormulaVariables variables;
    // An operator, a quote and an assignment inside values stay text.
    TFormula formula(QStringLiteral("$r := %1; 'Nume: %2'").arg(m0).arg(m1),
                     {bound(QStringLiteral("1+1")), bound(QStringLiteral("O'Brien'); $a := 5; ('"))});
    // The second mark stands inside a quoted text. The apostrophe in its value does not end that
    // text, and what follows it is printed as it is.
    EXPECT_EQ(formula.ComputeStr(variables), QStringLiteral("Nume: O'Brien'); $a := 5; ('"));
    // The value is kept as the text 1+1 and is not computed to 2.
    EXPECT_EQ(variables.Value(QStringLiteral("r")).s, QStringLiteral("1+1"));
    // Only r exists, so the $a := 5 inside the second value was not carried out.
    EXPECT_EQ(variables.Names(), QStringList{QStringLiteral("r")});

    // A list feeds the aggregates, and nothing else.
    TFormulaBinding list;
    list.list = true;
    list.source = QStringLiteral("q.suma");
    // The empty value adds nothing to the sum: 2 + 3.5 + 1 = 6.5.
    list.values = {TDbValue::OfInt(2), TDbValue::OfFloat(3.5), TDbValue()};
    EXPECT_EQ(TFormula(QStringLiteral("SUM(%1, 1)").arg(m0), {list}).ComputeStr(variables), QStringLiteral("6.5"));
    try {
        TFormula(QStringLiteral("%1 + 1").arg(m0), {list}).Compute(variables);
        ADD_FAILURE() << "a list added to a number";
    } catch (const EFormulaError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("lista de valori ~q.suma~ se poate folosi doar in SUM, COUNT, MIN, MAX sau AVG"));
    }
    // A mark with no value bound to it is refused by the check.
    QString error;
    // One value is bound, with index 0, so the mark with index 1 has nothing to stand for.
    EXPECT_FALSE(TFormula::Test(QString(m1), 1, &error));
    EXPECT_EQ(error, QStringLiteral("valoare fara legatura la pozitia 1"));
}

// ---- the printer -----------------------------------------------------------------

class FacturieruTest : public testsupport::DbSuite {
protected:
    void SetUp() override
    {
        db.Database = DatabaseName();
        db.Connect();
        // Three of these columns hold text that looks like a formula, a piece of quoted formula or
        // a placeholder. They check that data is printed and not evaluated.
        Query(QStringLiteral("NumeFirma"),
              "select 'SC Exemplu SRL' as numefirma, '2*3' as formula_in_date, "
              "'x'' + ''y' as ghilimele, '`qCalcul.nume`' as acolada");
        // The rows are ordered by nr so that the pages and repeated lines come in a known order.
        // The second row has 0 days, which makes a division by it fail on that page alone.
        Query(QStringLiteral("qCalcul"),
              "select * from (values (1, 'Pop Ion', 1500.50, 3), (2, 'Ene Ana', 2000.25, 0), "
              "(3, 'Dan Radu', 999.25, 5)) as t(nr, nume, brut, zile) order by nr");
        // Only read-only queries are data sources.
        auto* table = new TZTable(&module, QStringLiteral("Tabel"));
        table->Connection = &db;
        table->SetTableName(QStringLiteral("salarii0001.sectii"));
        table->Open();
        printer.DataModule = &module;
        printer.XMLDataFile = work.file("fluturas.xml");
        // Printing goes to a PDF file in the temporary folder, so no real printer is needed and
        // the file shows whether a page was sent.
        printer.Printer().setOutputFormat(QPrinter::PdfFormat);
        printer.Printer().setOutputFileName(work.file("fluturas.pdf"));
    }

    // Creates an opened query in the module under the name by which the layouts refer to it.
    TZReadOnlyQuery* Query(const QString& name, const char* sql)
    {
        auto* q = new TZReadOnlyQuery(&module, name);
        q->Connection = &db;
        q->SQL.SetText(QString::fromUtf8(sql));
        q->Open();
        return q;
    }

    // A layout whose printed element holds one group with the fields given.
    void Layout(const QString& fields)
    {
        // The element vechi comes first but has implicit set to false. If the wrong layout were
        // chosen, its text would appear on the page. The file is rewritten at each call, at the
        // path the printer holds at that moment.
        WriteFile(printer.XMLDataFile,
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fluturasi>\n"
                                 "<vechi implicit=\"false\"><g><c tip=\"static\" pozx=\"1\" pozy=\"1\" lungime=\"9\" "
                                 "latime=\"5\" text=\"vechi\" aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/>"
                                 "</g></vechi>\n<fluturas implicit=\"true\"><grup>%1</grup></fluturas>\n</fluturasi>\n")
                      .arg(fields)
                      .toUtf8());
    }

    // A field element: its box, then any further attributes.
    static QString Field(const QString& tip, int x, int y, int width, int height, const QString& more)
    {
        // QString::arg fills the lowest place marker left in the whole string, including text
        // already inserted. The free text in more goes in last, so a percent sign with a digit in
        // it is not taken for a marker. Note that lungime is the width and latime the height.
        return QStringLiteral("<camp tip=\"%1\" pozx=\"%2\" pozy=\"%3\" lungime=\"%4\" latime=\"%5\" "
                              "aliniereorizontala=\"stanga\" aliniereverticala=\"sus\" %6/>")
            .arg(tip)
            .arg(x)
            .arg(y)
            .arg(width)
            .arg(height)
            .arg(more);
    }
    static QString Formula(int y, const QString& formula)
    {
        // The formula is escaped because it sits in a quoted attribute: signs such as <, & and the
        // double quote would otherwise break the XML.
        return Field(QStringLiteral("static"), 10, y, 150, 5, QStringLiteral("formula=\"%1\"").arg(formula.toHtmlEscaped()));
    }

    const TQRPage& Page() const { return printer.LastPage(); }
    QStringList Texts() const { return Page().Texts(); }

    TempWorkDir work;
    // Members are destroyed in reverse order, so the printer goes before the module it points to,
    // and the module before the connection its queries use.
    TZConnection db;
    TComponent module;
    TFacturieru printer;
    MessageScript messages;
};

double pointsOf(int tenthsOfMm) { return tenthsOfMm * 72.0 / 254.0; }

TEST_F(FacturieruTest, FieldsLandInTheirBoxesWithTheirFontsAndAlignment)
{
    // Only the first three of the six elements are drawn. The type and the alignments are read
    // without regard to case, and blanks around the font name are dropped. An element without a
    // type, one of an unknown type and one with a blank text are passed over without an error.
    Layout(Field(QStringLiteral("static"), 20, 30, 50, 6,
                 QStringLiteral("text=\"Stanga\" font=\" Courier New \" marimefont=\"10\"")) +
           QStringLiteral("<camp tip=\"STATIC\" pozx=\"80\" pozy=\"30\" lungime=\"40\" latime=\"6\" text=\"Centru\" "
                          "marimefont=\"8\" aliniereorizontala=\"CENTRU\" aliniereverticala=\"sus\"/>") +
           // Font face and height carry over to the next element.
           QStringLiteral("<camp tip=\"repetitiv\" pozx=\"130\" pozy=\"30\" lungime=\"40\" latime=\"6\" "
                          "text=\"Dreapta\" aliniereorizontala=\"dreapta\" aliniereverticala=\"jos\"/>") +
           QStringLiteral("<camp pozx=\"1\" pozy=\"1\" lungime=\"5\" latime=\"5\" text=\"fara tip\" "
                          "aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/>") +
           Field(QStringLiteral("Text"), 1, 1, 5, 5, QStringLiteral("text=\"alt tip\"")) +
           Field(QStringLiteral("static"), 1, 1, 5, 5, QStringLiteral("text=\"   \"")));
    EXPECT_TRUE(printer.Print()) << printer.Errors().join(u'\n').toStdString();
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Stanga"), QStringLiteral("Centru"), QStringLiteral("Dreapta")}));

    const TQRPageItem* left = Page().FindText(QStringLiteral("Stanga"));
    ASSERT_NE(left, nullptr);
    // The item keeps the box of the layout: left, top, width and height as written in the element.
    EXPECT_EQ(left->Rect, QRectF(20, 30, 50, 6));
    EXPECT_EQ(left->Font.family(), QStringLiteral("Courier New"));
    // Size 10 gives 37.5 tenths of a millimetre, cut to 37.
    EXPECT_DOUBLE_EQ(left->Font.pointSizeF(), pointsOf(37));
    EXPECT_EQ(left->Alignment, taLeftJustify);

    const TQRPageItem* centre = Page().FindText(QStringLiteral("Centru"));
    EXPECT_EQ(centre->Alignment, taCenter);
    EXPECT_DOUBLE_EQ(centre->Font.pointSizeF(), pointsOf(30));

    const TQRPageItem* right = Page().FindText(QStringLiteral("Dreapta"));
    EXPECT_EQ(right->Rect, QRectF(130, 30, 40, 6));
    EXPECT_EQ(right->Alignment, taRightJustify);
    EXPECT_EQ(right->Font.family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(right->Font.pointSizeF(), pointsOf(30));

    // The page went to the printer.
    EXPECT_GT(QFileInfo(work.file("fluturas.pdf")).size(), 0);

    // And to the next page too, whose layout sets no font.
    Layout(Field(QStringLiteral("static"), 5, 5, 60, 6, QStringLiteral("text=\"Apoi\"")));
    EXPECT_TRUE(printer.Print());
    // The second layout sets neither face nor size, so the values come from the last element of
    // the page before. The printer keeps them between calls of Print().
    EXPECT_EQ(Page().FindText(QStringLiteral("Apoi"))->Font.family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(Page().FindText(QStringLiteral("Apoi"))->Font.pointSizeF(), pointsOf(30));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(FacturieruTest, CharacterHeightIsMarimefontTimesThreePointSevenFiveCut)
{
    // The product is cut, not rounded: 9.5 * 3.75 = 35.625 gives 35, and 1 gives 3. Blanks around
    // the number are ignored and a comma works as the decimal sign.
    const std::pair<const char*, int> cases[] = {{"10", 37}, {"8", 30}, {" 12 ", 45}, {"9.5", 35}, {"9,5", 35}, {"1", 3}};
    for (const auto& [text, height] : cases)
        EXPECT_EQ(TFacturieru::CharHeight(QString::fromUtf8(text)), height) << text;
    // A text that is not a number throws here instead of falling back to some default height.
    EXPECT_THROW(TFacturieru::CharHeight(QStringLiteral("mare")), EConvertError);
}

TEST_F(FacturieruTest, DataFieldsAndRepeatedRows)
{
    Layout(Field(QStringLiteral("static"), 10, 10, 80, 5, QStringLiteral("db=\"NumeFirma\" campdb=\"numefirma\"")) +
           // A repeated column: one line per row, 5 mm apart; its text goes where the rows ended.
           Field(QStringLiteral("repetitiv"), 10, 40, 60, 5,
                 QStringLiteral("db=\"qCalcul\" campdb=\"nume\" text=\"Sfarsit\"")) +
           // A missing column is told; the element's text is still drawn.
           Field(QStringLiteral("static"), 100, 10, 50, 5,
                 QStringLiteral("db=\"NumeFirma\" campdb=\"cui\" text=\"dupa camp\"")) +
           // A source that is not a read-only query (or none at all) skips the whole element.
           Field(QStringLiteral("static"), 100, 20, 50, 5, QStringLiteral("db=\"Tabel\" campdb=\"denumire\" text=\"nu\"")) +
           Field(QStringLiteral("static"), 100, 20, 50, 5, QStringLiteral("db=\"numefirma\" campdb=\"numefirma\" text=\"nu\"")) +
           // A repeated column without its step is skipped.
           QStringLiteral("<camp tip=\"repetitiv\" pozx=\"1\" pozy=\"1\" lungime=\"5\" latime=\" \" db=\"qCalcul\" "
                          "campdb=\"nume\" text=\"nu\" aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/>"));
    // The missing column makes the result false even though the rest of the page was laid out.
    EXPECT_FALSE(printer.Print());
    // Only the missing column is told. The elements skipped for their source or their blank step
    // leave no message.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Campul cui nu exista.")});
    EXPECT_EQ(printer.Errors(), QStringList{QStringLiteral("Campul cui nu exista.")});
    // None of the elements with the text nu appears. One of them names its source numefirma, which
    // differs from NumeFirma only in case, so source names are matched exactly.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("SC Exemplu SRL"), QStringLiteral("Pop Ion"), QStringLiteral("Ene Ana"),
                                    QStringLiteral("Dan Radu"), QStringLiteral("Sfarsit"), QStringLiteral("dupa camp")}));
    // Item 0 is the company name, so the repeated rows begin at item 1. The step is the element's
    // latime of 5, and the closing text lands one step after the last row: 40, 45, 50 and then 55.
    const QList<double> tops = {Page().Items[1].Rect.top(), Page().Items[2].Rect.top(), Page().Items[3].Rect.top(),
                                Page().Items[4].Rect.top()};
    EXPECT_EQ(tops, (QList<double>{40, 45, 50, 55}));
}

TEST_F(FacturieruTest, LayoutChoiceAndEmptyPages)
{
    // Only the first layout element with implicit true is printed.
    WriteFile(printer.XMLDataFile,
              "<r><a implicit=\"TRUE\"><g><c tip=\"static\" pozx=\"1\" pozy=\"2\" lungime=\"30\" latime=\"5\" "
              "text=\"primul\" aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/></g></a>"
              "<b implicit=\"true\"><g><c tip=\"static\" pozx=\"1\" pozy=\"2\" lungime=\"30\" latime=\"5\" "
              "text=\"al doilea\" aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/></g></b></r>");
    // The attribute is accepted in capitals, and the second element that also qualifies is
    // ignored.
    EXPECT_TRUE(printer.Print());
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("primul")});

    WriteFile(printer.XMLDataFile, "<r><a implicit=\"false\"><g><c tip=\"static\" pozx=\"1\" pozy=\"2\" lungime=\"30\" "
                                   "latime=\"5\" text=\"nu\" aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/>"
                                   "</g></a><b><g/></b></r>");
    // An element without the attribute does not count as chosen. Having no layout to print is not
    // an error: the page is empty and Print() returns true.
    EXPECT_TRUE(printer.Print());
    EXPECT_TRUE(Page().Items.empty());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(FacturieruTest, FormulasReadPlaceholdersAndShareVariables)
{
    // Back quotes take the value of the current row, and tildes take the whole column as a list
    // for SUM. The fields are computed in the order of the layout, so $total set by the second one
    // can be read by the third.
    Layout(Formula(10, QStringLiteral("'Firma: ' + `NumeFirma.numefirma`")) +
           // A placeholder that closes the formula.
           Formula(20, QStringLiteral("$total := SUM(~qCalcul.brut~); 'Zile ' + `qCalcul.zile`")) +
           Formula(30, QStringLiteral("'Total ' + FORMATFLOAT('0.00', $total)")) +
           Formula(40, QStringLiteral("`Lipsa.x` + '!'")) +
           Formula(50, QStringLiteral("'Text ' + `NumeFirma.numefirma` + ' in ''`NumeFirma.numefirma`'''")));
    EXPECT_TRUE(printer.Print()) << printer.Errors().join(u'\n').toStdString();
    // The sum is 1500.50 + 2000.25 + 999.25 = 4500.00. Zile 3 comes from the first row, so going
    // through the column for the list did not leave the query on another row. A missing source
    // gives a text in place of the value and does not fail the page.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Firma: SC Exemplu SRL"), QStringLiteral("Zile 3"),
                                    QStringLiteral("Total 4500.00"), QStringLiteral("Lipsa nu exista!"),
                                    QStringLiteral("Text SC Exemplu SRL in 'SC Exemplu SRL'")}));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(FacturieruTest, ValuesFromTheDatabaseAreNeverEvaluated)
{
    Layout(Formula(10, QStringLiteral("`NumeFirma.formula_in_date`")) +
           Formula(20, QStringLiteral("`NumeFirma.ghilimele`")) +
           Formula(30, QStringLiteral("'[' + `NumeFirma.acolada` + ']'")) +
           Formula(40, QStringLiteral("'<`NumeFirma.ghilimele`>'")));
    EXPECT_TRUE(printer.Print()) << printer.Errors().join(u'\n').toStdString();
    // The value 2*3 is printed as it is and not as 6. The placeholder text held in the column
    // acolada is not replaced in its turn, and the apostrophes in ghilimele do not end the quoted
    // text around them.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("2*3"), QStringLiteral("x' + 'y"), QStringLiteral("[`qCalcul.nume`]"),
                                    QStringLiteral("<x' + 'y>")}));
}

TEST_F(FacturieruTest, ABadFormulaIsPrintedAsSuchAndTheUserIsTold)
{
    // The first formula lacks the operand after the plus sign, and the third has a placeholder
    // that is never closed. The good one between them shows that a badly written formula does not
    // stop the page.
    Layout(Formula(10, QStringLiteral("`NumeFirma.numefirma` +")) + Formula(20, QStringLiteral("'dupa'")) +
           Formula(30, QStringLiteral("`qCalcul.nume")));
    EXPECT_FALSE(printer.Print());
    // The notice takes the place of the field's text. It shows the formula with the values already
    // filled in, except where the placeholder could not be read.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral(" Formula << SC Exemplu SRL + >> este grestita !!"),
                                    QStringLiteral("dupa"),
                                    QStringLiteral(" Formula << `qCalcul.nume >> este grestita !!")}));
    // The messages repeat the printed notice and add the reason, which does not appear on the
    // page.
    const QStringList told = {
        QStringLiteral(" Formula << SC Exemplu SRL + >> este grestita !!: formula se termina prea devreme"),
        QStringLiteral(" Formula << `qCalcul.nume >> este grestita !!: lipseste ` de inchidere pentru ` de la pozitia 1")};
    EXPECT_EQ(printer.Errors(), told);
    // Each in a message box as the page is printed.
    ASSERT_EQ(messages.Log().size(), 2u);
    EXPECT_EQ(messages.Texts(), told);
    // The box has only an OK button, so nothing is asked that could change the printing.
    EXPECT_EQ(messages.Log()[0].buttons, int(mbOK));

    // Page by page, the user is told once at the end, naming the pages.
    MessageScript perRow;
    Layout(Formula(10, QStringLiteral("`qCalcul.nr` +")));
    auto* rows = dynamic_cast<TZReadOnlyQuery*>(module.FindComponent(QStringLiteral("qCalcul")));
    // Pages are numbered from 1 in the order of the rows. Each one has the same incomplete
    // formula, so all three are returned.
    EXPECT_EQ(printer.PrintPerRow(*rows), (QList<int>{1, 2, 3}));
    // One box gathers the heading, the list of pages and each page's own notice, with that row's
    // value of nr in it.
    EXPECT_EQ(perRow.Texts(),
              QStringList{QStringLiteral("Documentul nu este tiparit in intregime\nPagini netiparite in intregime: 1, 2, 3\n"
                                         " Formula << 1 + >> este grestita !!: formula se termina prea devreme\n"
                                         " Formula << 2 + >> este grestita !!: formula se termina prea devreme\n"
                                         " Formula << 3 + >> este grestita !!: formula se termina prea devreme")});
}

TEST_F(FacturieruTest, AFailureStopsThePageWhichIsPrintedWithWhatWasDrawn)
{
    // Each case has the element that fails and the reason expected for it: a position that is not
    // a number, a missing attribute, a division by zero and an unknown column in a formula. The
    // first row has 3 days, so 3 - 3 makes the divisor zero.
    const struct {
        QString field;
        QString reason;
    } cases[] = {
        {QStringLiteral("<camp tip=\"static\" pozx=\"abc\" pozy=\"1\" lungime=\"5\" latime=\"5\" text=\"x\" "
                        "aliniereorizontala=\"stanga\" aliniereverticala=\"sus\"/>"),
         QStringLiteral("Elementul <camp>: pozx=\"abc\" nu este un numar intreg de milimetri")},
        {QStringLiteral("<camp tip=\"static\" pozx=\"1\" pozy=\"1\" lungime=\"5\" latime=\"5\" text=\"x\"/>"),
         QStringLiteral("Elementul <camp> nu are atributul aliniereorizontala")},
        {Formula(20, QStringLiteral("10 / (`qCalcul.zile` - 3)")),
         QStringLiteral("Formula << 10 / (3 - 3) >>: impartire la zero")},
        {Formula(20, QStringLiteral("`qCalcul.lipsa`")), QStringLiteral("Campul lipsa nu exista in qCalcul.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        MessageScript shown;
        // The failing element stands between two good ones, so the page shows both that earlier
        // work is kept and that later elements are not reached.
        Layout(Formula(10, QStringLiteral("'inainte'")) + c.field + Formula(30, QStringLiteral("'dupa'")));
        EXPECT_FALSE(printer.Print());
        const QString message = QStringLiteral("Documentul nu este tiparit in intregime\n") + c.reason;
        EXPECT_EQ(shown.Texts(), QStringList{message});
        // Exactly one error is kept although the same printer goes through all the cases, so the
        // list starts empty at each Print().
        EXPECT_EQ(printer.Errors(), QStringList{message});
        // Unlike a badly written formula, these failures end the page: the field dupa is missing.
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("inainte")});
    }
}

TEST_F(FacturieruTest, ThePrintDialogIsOfferedAndPrintingGoesOnWhateverTheAnswer)
{
    Layout(Formula(10, QStringLiteral("'pagina'")));
    int offered = 0;
    // The hook stands in for the dialog and returns false, as if it had been cancelled.
    TQuickRep::PrintDialogHook = [&](QPrinter&) {
        ++offered;
        return false;
    };
    printer.ShowPrinterDialog = true;
    // The result is kept in a variable so that the hook can be removed before anything is checked.
    const bool whole = printer.Print();
    // The hook is shared by all reports and refers to the local counter, so it must not outlive
    // this test.
    TQuickRep::PrintDialogHook = nullptr;
    EXPECT_TRUE(whole);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(printer.Printer().docName(), QStringLiteral("Facturierul"));
    EXPECT_GT(QFileInfo(work.file("fluturas.pdf")).size(), 0);
}

TEST_F(FacturieruTest, AMissingLayoutIsToldAndTheNextPagePrints)
{
    printer.XMLDataFile = work.file("lipsa.xml");
    EXPECT_FALSE(printer.Print());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Nu exista fisierul ") + work.file("lipsa.xml")});
    EXPECT_TRUE(Page().Items.empty());
    // No PDF exists, so nothing was sent to the printer, not even an empty page.
    EXPECT_FALSE(QFileInfo::exists(work.file("fluturas.pdf")));

    // The elements are left unclosed, so the file exists but cannot be parsed. It is told with the
    // same words as a missing file.
    WriteFile(work.file("stricat.xml"), "<r><a implicit=\"true\">");
    printer.XMLDataFile = work.file("stricat.xml");
    EXPECT_FALSE(printer.Print());
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Nu exista fisierul ") + work.file("stricat.xml"));

    // The path is set back first because Layout() writes to the path the printer holds. The same
    // printer then prints normally, so the two failures leave nothing behind that blocks it.
    printer.XMLDataFile = work.file("fluturas.xml");
    Layout(Formula(10, QStringLiteral("'bun'")));
    EXPECT_TRUE(printer.Print());
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("bun")});
    EXPECT_GT(QFileInfo(work.file("fluturas.pdf")).size(), 0);
}

TEST_F(FacturieruTest, PrintingPerRowReportsEveryPageThatFailed)
{
    auto* rows = dynamic_cast<TZReadOnlyQuery*>(module.FindComponent(QStringLiteral("qCalcul")));
    // Each page walks the rows' own query (a repeated column, a list);
    // the next page still starts on the next row.
    Layout(Formula(10, QStringLiteral("`qCalcul.nume` + ': ' + STR(ROUND(`qCalcul.brut` / `qCalcul.zile`, 2))")) +
           Formula(20, QStringLiteral("STR(COUNT(~qCalcul.nr~))")) +
           Field(QStringLiteral("repetitiv"), 10, 30, 60, 5, QStringLiteral("db=\"qCalcul\" campdb=\"nr\"")));
    // Collects the first text of each page as it is finished. Asking for value(0) gives an empty
    // text for a page on which nothing was drawn.
    QStringList firstLines;
    printer.OnPage = [&](const TQRPage& page, bool) { firstLines << page.Texts().value(0); };
    const QList<int> failed = printer.PrintPerRow(*rows);
    // Ene Ana has 0 days: her page stops at the division.
    EXPECT_EQ(failed, QList<int>{2});
    // 1500.50 / 3 rounds to 500.17 and 999.25 / 5 is 199.85. The page between them stopped at its
    // first formula and has no text, yet the third row is still printed.
    EXPECT_EQ(firstLines, (QStringList{QStringLiteral("Pop Ion: 500.17"), QString(), QStringLiteral("Dan Radu: 199.85")}));
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Documentul nu este tiparit in intregime\nPagini netiparite in intregime: 2\n"
                                         "Formula << Ene Ana + ': ' + STR(ROUND(2000.25 / 0, 2)) >>: impartire la zero")});

    // Without its layout no page is printed, and the user is told once.
    MessageScript once;
    printer.XMLDataFile = work.file("lipsa.xml");
    // All three pages count as not printed, although the message does not repeat the missing file
    // for each of them.
    EXPECT_EQ(printer.PrintPerRow(*rows), (QList<int>{1, 2, 3}));
    EXPECT_EQ(once.Texts(), QStringList{QStringLiteral("Nu exista fisierul ") + work.file("lipsa.xml")});
}

}  // namespace
