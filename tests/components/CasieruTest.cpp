// The receipt printer and its outside program (a script of the test's own),
// and the document printer's page.
#include "components/uCasieru.h"
#include "tests/support/ArataModal.h"
#include "components/uCulegereRanduri.h"
#include "components/uTiparitoru.h"
#include "platform/db/DataSource.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/files/TextCodec.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "rules/FisiereIesire.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace casieru_test {

// The outside program: logs its folder and arguments (and the receipt file
// it is given), ends with 4 for a line holding "RAU", hangs on "ASTEAPTA".
const QByteArray kCasa = R"sh(#!/bin/sh
{
  echo "apel"
  echo "cwd=$(pwd)"
  for a in "$@"; do printf '[%s]\n' "$a"; done
  [ "$1" = "-f" ] && [ -f "$2" ] && cat "$2"
} >> "$CASA_LOG"
case "$*" in *RAU*) exit 4 ;; *ASTEAPTA*) exec sleep 30 ;; esac
exit 0
)sh";

// Fixture for the receipt printer tests, and the base of the document printer's. Each test gets a
// database connection, two named queries in module, an executable script standing for the outside
// program, and a temporary folder of its own. A test writes an XML description with Description,
// runs Print, then compares the messages shown, the receipt file under tmp and the calls the
// script logged. The environment and the global receipt writer are shared by the whole process, so
// SetUp sets them and TearDown undoes them around each test.
class CasieruTest : public testsupport::DbSuite {
protected:
    // The connection must be open before Query runs, and both environment variables must be set
    // before Print, because the started script inherits CASA_LOG and the receipt file is looked
    // for under tmp.
    void SetUp() override
    {
        db.Database = DatabaseName();
        db.Connect();
        casa = work.file("casa.sh");
        WriteFile(casa, kCasa);
        // A file just written has no execute permission, and without it the script could not be
        // started by its path.
        QFile::setPermissions(casa, QFile::permissions(casa) | QFile::ExeOwner | QFile::ExeUser);
        log = work.file("casa.log");
        // Read before the next line overwrites the variable, as TearDown needs the earlier value.
        previousTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        qputenv("CASA_LOG", log.toLocal8Bit());
        // The prices add up to 26, which the SUM test relies on, and "order by nr" fixes the row
        // order that the expected texts follow. The third name holds a semicolon and a command so
        // that a test can show it reaches the program as plain text in a single argument.
        Query(QStringLiteral("Produse"),
              "select * from (values (1, 'Paine', 3), (2, 'Faina alba', 5), (3, 'Lapte; rm -rf x', 7), "
              "(4, 'Ou', 11)) as t(nr, denumire, pret) order by nr");
        Query(QStringLiteral("Plata"), "select * from (values (1, 'numerar'), (2, 'card')) as t(nr, fel) order by nr");
        // As the program sets it when it starts.
        ScriitorBon() = ScrieFisierBon;
    }
    void TearDown() override
    {
        // The writer is a global, so one left set would carry over into the tests that follow in
        // the same process.
        ScriitorBon() = {};
        qputenv("TMPDIR", previousTmp);
        qunsetenv("CASA_LOG");
    }

    // Opens a query under the module with the given name. Formulas such as `Produse.denumire`
    // refer to it by that name, and tests find it again with FindComponent to move or delete it.
    TZReadOnlyQuery* Query(const QString& name, const char* sql)
    {
        auto* q = new TZReadOnlyQuery(&module, name);
        q->Connection = &db;
        q->SQL.SetText(QString::fromUtf8(sql));
        q->Open();
        return q;
    }

    // A description with one receipt element around the lines given.
    QString Description(const QString& receiptAttributes, const QString& lines)
    {
        // Each call overwrites the same bon.xml, so only the latest description exists. The
        // receipt marked implicit="false" comes first and names nu.txt and /bin/false; if it were
        // picked by mistake, the expected file and calls would not appear. The two values go in
        // through one arg() call, which replaces both in a single pass, so a percent sign inside
        // them is not taken for a place to fill.
        const QString path = work.file("bon.xml");
        WriteFile(path, QStringLiteral("<?xml version=\"1.0\"?>\n<casa>\n"
                                       "<bon implicit=\"false\" fisier_bon=\"nu.txt\" fisier_apelat=\"/bin/false\" "
                                       "parametrii=\"\"><linie formula=\"'nu'\" repetitiv=\"false\"/></bon>\n"
                                       "<bon implicit=\"true\" %1>%2</bon>\n</casa>\n")
                            .arg(receiptAttributes, lines)
                            .toUtf8());
        return path;
    }

    // A log that does not exist gives empty bytes, so comparing with an empty text means the
    // program was never started.
    QByteArray LogBytes() const { return QFile::exists(log) ? ReadFile(log) : QByteArray(); }
    QString Log() const { return QString::fromUtf8(LogBytes()); }

    // Holds the script, its log and the descriptions, apart from tmp, where the receipt files are
    // expected.
    TempWorkDir work;
    QTemporaryDir tmp;
    QString casa;
    QString log;
    QByteArray previousTmp;
    TZConnection db;
    // Declared after db, so it is destroyed first, while the connection its queries point to still
    // exists.
    TComponent module;
};

TEST_F(CasieruTest, AReceiptFileIsWrittenInTheTemporaryFolderAndGivenToTheProgram)
{
    // The first two lines have no formula or a blank one and add nothing to the receipt. The SUM
    // is still 3 + 5 + 7 + 11 = 26 after the repeated line has moved through Produse, so it covers
    // all four rows and not just those left. The last line shows that repetitiv="0" prints once,
    // like "false".
    const QString lines = QStringLiteral(
        "<linie/>"
        "<linie formula=\" \" repetitiv=\"true\"/>"
        // Produse has four rows, Plata two: the line repeats twice.
        "<linie formula=\"`Produse.denumire` + ' ' + `Plata.fel`\" repetitiv=\"true\"/>"
        "<linie formula=\"'TOTAL ' + STR(SUM(~Produse.pret~))\" repetitiv=\"false\"/>"
        "<linie formula=\"'Multumim, Ana-Maria \u0218tef\u0103nescu'\" repetitiv=\"0\"/>");
    TCasieru casier;
    casier.DataModule = &module;
    // The spaces around bon.txt are trimmed, as the file is read back under the bare name. The
    // parameters attribute uses single quotes because its value holds double quotes, which keep
    // "doi cuvinte" together as one argument.
    casier.XMLDataFile = Description(
        QStringLiteral("fisier_bon=\" bon.txt \" fisier_apelat=\"%1\" parametrii='-f %f \"doi cuvinte\" %f'").arg(casa),
        lines);
    const QString before = QDir::currentPath();
    MessageScript messages;
    EXPECT_TRUE(casier.Print());
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(QDir::currentPath(), before);

    const QStringList expected{"Paine numerar", "Faina alba card", "TOTAL 26", "Multumim, Ana-Maria \u0218tef\u0103nescu"};
    EXPECT_EQ(casier.Lines(), expected);
    // Windows-1250 with CR LF, as the receipt programs read it.
    const QByteArray file = ReadFile(tmp.filePath("bon.txt"));
    EXPECT_EQ(file, EncodeText(expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), CodePage::Windows1250));
    // Windows-1250 has no S with a comma below (U+0218); the writer is expected to use byte AA,
    // the place of S with a cedilla, rather than refuse the line. Byte E3 is the a with a breve.
    EXPECT_TRUE(file.contains("\xaa" "tef\xe3nescu"));
    // Called once, in the temporary folder, with the bare file name for the
    // first %f only, and its arguments as they were split.
    EXPECT_EQ(LogBytes(), QStringLiteral("apel\ncwd=%1\n[-f]\n[bon.txt]\n[doi cuvinte]\n[%f]\n")
                                  .arg(QDir(tmp.path()).canonicalPath())
                                  .toUtf8() +
                              file);
}

// The receipt file is for another program: a line it cannot hold as
// written (a tab, a letter Windows-1250 lacks) writes no file and calls
// nothing, the line named; without the program's writer no receipt file is
// written at all.
TEST_F(CasieruTest, AReceiptLineTheFileCannotHoldWritesNothingAndCallsNothing)
{
    const QString notWhole = QStringLiteral("Documentul nu este tiparit in intregime\n");
    const QString antet = QStringLiteral("Fisierul bon.txt nu a fost scris. Valori care nu pot intra in el:\n");
    // In the first query C++ passes on a backslash and a t, and PostgreSQL's E'' string turns them
    // into a real tab. The second holds a Cyrillic letter, which has no place in Windows-1250.
    const struct {
        const char* sql;
        QString motiv;
    } cases[] = {
        {"select E'Paine\\tneagra' as denumire", QStringLiteral("bonul - campul linia: contine un tab")},
        {"select 'Paine Я' as denumire",
         QStringLiteral("bonul - campul linia: contine \"Я\", pe care fisierul nu il poate scrie")},
    };
    // One receipt of a line, into bon.txt; what the clerk is told.
    auto tipareste = [&](const QString& formula) {
        // Each call checks that Print fails, that no bon.txt is left and that the log is still
        // empty. The log needs no clearing between calls, since a single start of the program
        // would already fail the check.
        TCasieru casier;
        casier.DataModule = &module;
        casier.XMLDataFile =
            Description(QStringLiteral("fisier_bon=\"bon.txt\" fisier_apelat=\"%1\" parametrii=\"-f %f\"").arg(casa),
                        QStringLiteral("<linie formula=\"%1\" repetitiv=\"false\"/>").arg(formula));
        MessageScript messages;
        EXPECT_FALSE(casier.Print());
        EXPECT_FALSE(QFile::exists(tmp.filePath("bon.txt")));
        EXPECT_EQ(Log(), QString());
        return messages.Texts();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Frees the name for the next query, so that the formula finds the new row and not the
        // earlier one. On the first pass there is nothing to delete, and deleting a null pointer
        // does nothing.
        delete module.FindComponent(QStringLiteral("Rau"));
        Query(QStringLiteral("Rau"), c.sql);
        EXPECT_EQ(tipareste(QStringLiteral("`Rau.denumire`")), QStringList{notWhole + antet + c.motiv});
    }
    // This comes after the cases that need the writer. The text 'unu' would fit in the file, so
    // the only reason left for the failure is the missing writer.
    ScriitorBon() = {};
    EXPECT_EQ(tipareste(QStringLiteral("'unu'")),
              QStringList{notWhole + QStringLiteral("Fisierul bon.txt nu poate fi scris: nu este ales scriitorul lui")});
}

TEST_F(CasieruTest, WithoutAReceiptFileEachLineCallsTheProgramWithItsText)
{
    TCasieru casier;
    casier.DataModule = &module;
    // A file name of blanks counts as none, so the program is called once per line. The parameters
    // are split before the text goes in: "Faina alba" gives the single argument [--linie=Faina
    // alba]. Only the first %p is replaced, even inside a word, and the second reaches the program
    // as written.
    casier.XMLDataFile = Description(
        QStringLiteral("fisier_bon=\"  \" fisier_apelat=\"%1\" parametrii=\"--linie=%p %p\"").arg(casa),
        QStringLiteral("<linie formula=\"`Produse.denumire`\" repetitiv=\"true\"/>"
                       "<linie formula=\"'Total ' + STR(`Produse.pret`)\" repetitiv=\"false\"/>"));
    delete module.FindComponent(QStringLiteral("Plata"));  // Produse alone: four rows
    MessageScript messages;
    EXPECT_TRUE(casier.Print());
    EXPECT_TRUE(messages.Texts().isEmpty());
    const QString cwd = QStringLiteral("cwd=") + QDir(tmp.path()).canonicalPath() + u'\n';
    QString expected;
    // The line ending the repetition leaves Produse at its end: its last row.
    for (const char* text : {"Paine", "Faina alba", "Lapte; rm -rf x", "Ou", "Total 11"})
        expected += QStringLiteral("apel\n") + cwd + QStringLiteral("[--linie=%1]\n[%p]\n").arg(QString::fromUtf8(text));
    // Five calls are expected, four from the repeated line and one for the total, each started in
    // the temporary folder.
    EXPECT_EQ(Log(), expected);
    // nu.txt is named only by the receipt that is not implicit, so its absence shows that receipt
    // was passed over.
    EXPECT_FALSE(QFile::exists(tmp.filePath("nu.txt")));
}

TEST_F(CasieruTest, FailuresAreToldAndTheFolderIsRestored)
{
    const QString notWhole = QStringLiteral("Documentul nu este tiparit in intregime\n");
    // One failing description with what it should lead to. The log tells how far printing got: a
    // missing attribute or a program ending with 4 stops at that line, so 'trei' and 'dupa' are
    // never sent, while a formula that fails its check is reported and skipped, and 'b' is still
    // printed. Print returns false in both situations.
    struct Case {
        const char* name;
        QString receipt;  // %1: the program
        QString lines;
        QStringList messages;  // each message starts with its text
        QString log;           // the calls made, one "[arg]" per call
    } cases[] = {
        {"line without repetitiv", "fisier_bon=\"\" fisier_apelat=\"%1\" parametrii=\"%p\"",
         "<linie formula=\"'unu'\" repetitiv=\"false\"/><linie formula=\"'doi'\"/><linie formula=\"'trei'\" "
         "repetitiv=\"false\"/>",
         {notWhole + "Elementul <linie> nu are atributul repetitiv"}, "[unu]"},
        {"column that does not exist", "fisier_bon=\"b.txt\" fisier_apelat=\"%1\" parametrii=\"%f\"",
         "<linie formula=\"`Produse.pretul`\" repetitiv=\"false\"/>", {notWhole + "Campul pretul nu exista"}, ""},
        {"program not by its full path", "fisier_bon=\"b.txt\" fisier_apelat=\"casa.sh\" parametrii=\"%f\"",
         "<linie formula=\"'unu'\" repetitiv=\"false\"/>",
         {notWhole + "Programul de tiparire trebuie dat cu calea completa: casa.sh"}, ""},
        {"program missing", "fisier_bon=\"b.txt\" fisier_apelat=\"/nu/exista/casa\" parametrii=\"%f\"",
         "<linie formula=\"'unu'\" repetitiv=\"false\"/>", {"CreateProcess failed\n", "Create process failed"}, ""},
        {"program fails on the second line", "fisier_bon=\"\" fisier_apelat=\"%1\" parametrii=\"%p\"",
         "<linie formula=\"'bun'\" repetitiv=\"false\"/><linie formula=\"'RAU'\" repetitiv=\"false\"/>"
         "<linie formula=\"'dupa'\" repetitiv=\"false\"/>",
         {notWhole + "Programul %1 s-a terminat cu codul 4"}, "[bun][RAU]"},
        {"program fails on the receipt file", "fisier_bon=\"b.txt\" fisier_apelat=\"%1\" parametrii=\"%f RAU\"",
         "<linie formula=\"'unu'\" repetitiv=\"false\"/>", {notWhole + "Programul %1 s-a terminat cu codul 4"},
         "[b.txt][RAU]"},
        {"formula that fails the check", "fisier_bon=\"\" fisier_apelat=\"%1\" parametrii=\"%p\"",
         "<linie formula=\"'a' + (`Plata.fel`\" repetitiv=\"false\"/><linie formula=\"'b'\" repetitiv=\"false\"/>",
         {" Formula << 'a' + (numerar >> este grestita !!"}, "[b]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so calls logged by the case before would otherwise be
        // counted here.
        QFile::remove(log);
        TCasieru casier;
        casier.DataModule = &module;
        // Uses replace and not arg(), since some receipts have no %1 and must pass through
        // unchanged.
        casier.XMLDataFile = Description(QString(c.receipt).replace(QStringLiteral("%1"), casa), c.lines);
        const QString before = QDir::currentPath();
        MessageScript messages;
        EXPECT_FALSE(casier.Print());
        EXPECT_EQ(QDir::currentPath(), before);
        // Stops the test when the counts differ, because the loop below reads both lists by the
        // same index. Only the case of the missing program expects two messages.
        ASSERT_EQ(messages.Texts().size(), c.messages.size()) << messages.Texts().join(u'|').toStdString();
        for (int i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(messages.Texts()[i].startsWith(QString(c.messages[i]).replace(QStringLiteral("%1"), casa)))
                << messages.Texts()[i].toStdString();
        QString calls = Log();
        // Drops the heading of each call and then the line ends. For example "apel, cwd=...,
        // [bun], apel, cwd=..., [RAU]", each on its own line, becomes "[bun][RAU]".
        calls.remove(QRegularExpression(QStringLiteral("apel\ncwd=[^\n]*\n"))).remove(u'\n');
        EXPECT_EQ(calls, c.log);
    }
}

TEST_F(CasieruTest, NoChosenReceiptOrNoDescription)
{
    TCasieru casier;
    casier.DataModule = &module;
    MessageScript messages;
    // A missing description is told in a message and Print returns false; nothing is thrown here.
    casier.XMLDataFile = work.file("lipsa.xml");
    EXPECT_FALSE(casier.Print());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Nu exista fisierul ") + work.file("lipsa.xml")});

    WriteFile(work.file("fara.xml"), "<casa><bon implicit=\"false\" fisier_bon=\"b\" fisier_apelat=\"/bin/true\" "
                                     "parametrii=\"\"><linie formula=\"'x'\" repetitiv=\"false\"/></bon></casa>");
    casier.XMLDataFile = work.file("fara.xml");
    // With no receipt marked implicit="true" there is nothing to print, and that counts as
    // success. The message count stays at 1, the one from the missing file above.
    EXPECT_TRUE(casier.Print());
    EXPECT_TRUE(casier.Lines().isEmpty());
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST_F(CasieruTest, AProgramThatDoesNotEndIsGivenUpOn)
{
    TCasieru casier;
    casier.DataModule = &module;
    // Shortens the wait so that the test ends soon; the script sleeps for 30 seconds.
    casier.WaitPauses = 3;
    // The extra argument ASTEAPTA is what makes the script hang, while the receipt line itself is
    // ordinary.
    casier.XMLDataFile = Description(QStringLiteral("fisier_bon=\"b.txt\" fisier_apelat=\"%1\" parametrii=\"%f ASTEAPTA\"").arg(casa),
                                     QStringLiteral("<linie formula=\"'unu'\" repetitiv=\"false\"/>"));
    MessageScript messages;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(casier.Print());
    // The limit of 10 seconds lies well under the script's 30, so passing it means Print gave up
    // and did not wait for the program to end.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Documentul nu este tiparit in intregime\nProgramul %1 nu s-a terminat in timp util").arg(casa)});
}

// ---- the document printer ----

class TiparitoruTest : public CasieruTest {
protected:
    QString Page(const QString& root, const QString& texts)
    {
        const QString path = work.file("pagina.xml");
        WriteFile(path, QStringLiteral("<pagina %1>%2</pagina>").arg(root, texts).toUtf8());
        return path;
    }
    // Call it before Print: the page then goes to a file, with no need of a real printer, and
    // Printed can look for it.
    void ToPdf(TTiparitoru& t)
    {
        t.Printer().setOutputFormat(QPrinter::PdfFormat);
        t.Printer().setOutputFileName(work.file("pagina.pdf"));
    }
    // QFile gives size 0 for a file that does not exist, so a missing and an empty PDF both count
    // as not printed.
    bool Printed() const { return QFile(work.file("pagina.pdf")).size() > 0; }
};

TEST_F(TiparitoruTest, LiteralTextsAtTheirPlaces)
{
    TTiparitoru t;
    ToPdf(t);
    // Without a data source the text comes from nume, and campdb is ignored.
    t.XMLDataFile = Page(QStringLiteral("numeFont=\"Courier New\" marimeFont=\"12\" numeDocument=\"Chitanta\""),
                         QStringLiteral("<text pozitiex=\"150\" pozitiey=\"20\" nume=\"Suma: 100\" campdb=\"nr\"/>"
                                        "<text pozitiex=\"5\" pozitiey=\"0\" nume=\"Sus\"/>"));
    MessageScript messages;
    EXPECT_TRUE(t.Print());
    EXPECT_TRUE(messages.Texts().isEmpty());
    const TQRPage& page = t.LastPage();
    ASSERT_EQ(page.Items.size(), 2u);
    EXPECT_EQ(page.Items[0].Text, QStringLiteral("Suma: 100"));
    // pozitiex is in tenths of a millimetre and pozitiey in whole ones: 150 and 20 give (15, 20),
    // and the 5 of the second text gives 0.5.
    EXPECT_EQ(page.Items[0].Rect.topLeft(), QPointF(15, 20));  // 15 mm from the left, 20 from the top
    EXPECT_EQ(page.Items[0].Font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(page.Items[0].Font.pointSize(), 12);
    EXPECT_EQ(page.Items[1].Rect.topLeft(), QPointF(0.5, 0));
    EXPECT_EQ(t.Printer().docName(), QStringLiteral("Chitanta"));
    EXPECT_TRUE(Printed());
}

TEST_F(TiparitoruTest, WithADataSourceTheTextsAreColumnsOfTheCurrentRow)
{
    TZReadOnlyQuery* produse = static_cast<TZReadOnlyQuery*>(module.FindComponent(QStringLiteral("Produse")));
    // Moves to the second row, so the expected "Faina alba" and "5" show that printing uses the
    // row the query stands on and does not go back to the first.
    produse->Next();
    TDataSource source(nullptr, QStringLiteral("dsProduse"));
    source.SetDataSet(produse);
    TTiparitoru t;
    ToPdf(t);
    t.DataSource = &source;
    // With a data source campdb decides the text and nume="nu" is ignored. The unknown column
    // cantitate is third on purpose: the two texts before it are kept, and nr after it is never
    // reached.
    t.XMLDataFile = Page(QStringLiteral("numeFont=\"Arial\" marimeFont=\"10\" numeDocument=\"Eticheta\""),
                         QStringLiteral("<text pozitiex=\"100\" pozitiey=\"10\" campdb=\"denumire\" nume=\"nu\"/>"
                                        "<text pozitiex=\"100\" pozitiey=\"15\" campdb=\"pret\"/>"
                                        "<text pozitiex=\"100\" pozitiey=\"20\" campdb=\"cantitate\"/>"
                                        "<text pozitiex=\"100\" pozitiey=\"25\" campdb=\"nr\"/>"));
    MessageScript messages;
    EXPECT_FALSE(t.Print());
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Documentul nu este tiparit in intregime\nCampul cantitate nu exista.")});
    EXPECT_EQ(t.LastPage().Texts(), (QStringList{"Faina alba", "5"}));  // written before the failure
    // The failure does not discard the page; what was placed before it is still sent to the
    // printer.
    EXPECT_TRUE(Printed());
}

TEST_F(TiparitoruTest, ADescriptionThatCannotStartAPageReachesTheCaller)
{
    // A description that gives no page font or cannot be read makes Print throw, unlike an unknown
    // column, which is told in a message after the page has started.
    struct Case {
        const char* name;
        QString content;  // empty: no file
        QString message;
    } cases[] = {
        {"no file", QString(), "Nu exista fisierul "},
        {"no font size", "<pagina numeFont=\"Arial\" numeDocument=\"x\"><text pozitiex=\"1\" pozitiey=\"1\" nume=\"a\"/></pagina>",
         "Elementul <pagina> nu are atributul marimeFont"},
        {"size not a number", "<pagina numeFont=\"Arial\" marimeFont=\"mare\" numeDocument=\"x\"/>",
         "Elementul <pagina>: marimeFont=\"mare\" nu este un numar intreg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = work.file("p.xml");
        // The cases use the same path, so the case without a file must not find one there.
        QFile::remove(path);
        if (!c.content.isEmpty())
            WriteFile(path, c.content.toUtf8());
        TTiparitoru t;
        ToPdf(t);
        t.XMLDataFile = path;
        try {
            t.Print();
            // Reached only when Print returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // Compares only the beginning, as the message for a missing file goes on after the
            // text given.
            EXPECT_TRUE(e.Message.startsWith(c.message)) << e.Message.toStdString();
        }
        EXPECT_TRUE(t.LastPage().Items.empty());
        EXPECT_FALSE(Printed());
    }
}

TEST_F(TiparitoruTest, ConfigureOpensTheFormOnlyWithADescription)
{
    TTiparitoru t;
    MessageScript messages;
    int shown = 0;
    // Runs when a modal form opens, in place of a user: it checks the form and closes it with
    // mrOk. The ASSERT inside leaves only this function, not the whole test.
    ModalAsteptat hook([&](TForm& f) {
        ++shown;
        auto* form = dynamic_cast<TfCulegereRanduri*>(&f);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->XMLDataFile, t.XMLDataFile);
        EXPECT_EQ(form->Edits().size(), 2);
        f.SetModalResult(mrOk);
    });
    // No description is set yet, so a message is shown and the form must not open; the count stays
    // 0.
    t.Configure();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Nu s-a selectat fisierul de configurare")});
    EXPECT_EQ(shown, 0);

    t.XMLDataFile = Page(QStringLiteral("numeFont=\"Arial\" marimeFont=\"10\" numeDocument=\"x\""),
                         QStringLiteral("<text pozitiex=\"1\" pozitiey=\"2\" nume=\"a\"/>"));
    // The same object now has a description, and the form opens exactly once.
    t.Configure();
    EXPECT_EQ(shown, 1);
}

}  // namespace casieru_test
