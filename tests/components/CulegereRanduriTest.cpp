// The window that edits the text positions of a page description, shown
// through the modal hook and driven by keys.
#include "components/uCulegereRanduri.h"
#include "tests/support/ArataModal.h"
#include "platform/ui/Dialogs.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace uitest;
using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// The three texts cover the cases: complete, without nume, and without pozitiex. The unsaved file
// is later compared with these exact bytes.
const QByteArray kPage = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<pagina numeFont=\"Arial\" marimeFont=\"10\" numeDocument=\"Chitanta\">\n"
                         "  <text nume=\"Suma\" pozitiex=\"150\" pozitiey=\"20\"/>\n"
                         "  <text pozitiex=\"30\" pozitiey=\"40\"/>\n"
                         "  <text nume=\"Data\" pozitiey=\"60\"/>\n"
                         "</pagina>\n";

class CulegereRanduriTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = work.file("tiparitor.xml");
        WriteFile(path, kPage);
        // The path is set before the window is shown, because the document is read on showing.
        form.XMLDataFile = path;
    }

    // Shows the window modally; act runs while it is shown (and on screen,
    // so that the focus moves as it does for the user).
    void Show(const std::function<void(TfCulegereRanduri&)>& act)
    {
        // The hook has to be in place before ShowModal(), since act runs from within that call.
        // Show() returns only after the window has closed, so checks placed after it see the saved
        // file.
        ModalAsteptat hook([&](TForm& f) {
            ShowActive(&f);
            act(form);
        });
        form.ShowModal();
    }

    // Reads the file again on each call, so it tells what was saved and not what the form holds in
    // memory.
    QString Saved() const { return QString::fromUtf8(ReadFile(path)); }

    TempWorkDir work;
    QString path;
    TfCulegereRanduri form;
    MessageScript messages;
};

TEST_F(CulegereRanduriTest, ListsEveryTextWithItsTwoPositions)
{
    Show([&](TfCulegereRanduri& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Culegere randuri"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Pozitie x (mm)"));
        EXPECT_EQ(f.Label1->pos(), QPoint(248, 8));
        EXPECT_EQ(f.Label2->text(), QStringLiteral("Pozitie y (mm)"));
        EXPECT_EQ(f.Label2->pos(), QPoint(368, 8));

        ASSERT_EQ(f.Labels().size(), 3);
        // Two edits per text, row by row: the edit of a row and column is at row * 2 + column.
        ASSERT_EQ(f.Edits().size(), 6);
        QStringList names;
        QStringList values;
        for (QLabel* label : f.Labels())
            names << label->text();
        for (xmlEdit* edit : f.Edits())
            values << edit->text();
        // A text without nume is listed as "text"; a missing position is an empty edit.
        EXPECT_EQ(names, (QStringList{QStringLiteral("Suma"), QStringLiteral("text"), QStringLiteral("Data")}));
        EXPECT_EQ(values, (QStringList{QStringLiteral("150"), QStringLiteral("20"), QStringLiteral("30"),
                                       QStringLiteral("40"), QString(), QStringLiteral("60")}));
        for (int row = 0; row < 3; ++row) {
            // Rows are 35 pixels apart, with tops at 30, 65 and 100.
            const int y = 30 + 35 * row;
            EXPECT_EQ(f.Labels()[row]->geometry(), QRect(10, y + 4, 230, 20));
            EXPECT_TRUE(f.Labels()[row]->alignment() & Qt::AlignRight);
            for (int column = 0; column < 2; ++column) {
                const xmlEdit* edit = f.Edits()[row * 2 + column];
                // The edit is centred in a band of 25 pixels whatever height the style gives it. A
                // height of 21, for example, moves it down by 2.
                EXPECT_EQ(edit->geometry(),
                          QRect(column ? 370 : 250, y + (25 - edit->height()) / 2, 100, edit->height()));
                EXPECT_EQ(edit->Attribute(), column ? QStringLiteral("pozitiey") : QStringLiteral("pozitiex"));
            }
        }
    });
}

TEST_F(CulegereRanduriTest, LeavingAnEditWritesItsAttributeAndClosingSaves)
{
    Show([&](TfCulegereRanduri& f) {
        // Row 2, column 0 gives index 4. This attribute is absent from the document, so the test
        // also covers creating one.
        xmlEdit* missing = f.Edits()[4];  // pozitiex of "Data"
        int exits = 0;
        // The handler runs in addition to the edit's own writing of the attribute; both effects
        // are checked after Enter.
        missing->OnExit = [&] { ++exits; };
        Focus(missing);
        Type(QStringLiteral("75"));
        // Enter and Down go on, Up goes back.
        Key(Qt::Key_Return);
        EXPECT_EQ(Focused(), f.Edits()[5]);
        EXPECT_EQ(exits, 1);
        // By now the value is in the document in memory, written when the focus left the edit.
        EXPECT_EQ(f.Edits()[4]->Element().Attribute(QStringLiteral("pozitiex")), QStringLiteral("75"));
        Key(Qt::Key_Up);
        EXPECT_EQ(Focused(), f.Edits()[4]);
        Key(Qt::Key_Down);
        EXPECT_EQ(Focused(), f.Edits()[5]);
        // Not saved until the window closes.
        EXPECT_FALSE(Saved().contains(QStringLiteral("75")));
    });
    // The file is parsed anew after the modal call has returned, which checks what closing wrote,
    // including the neighbouring values that must stay as they were.
    TXMLDocument saved;
    saved.LoadFromFile(path);
    const QList<XmlNode> texts = saved.DocumentElement().ChildNodes();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[2].Attribute(QStringLiteral("pozitiex")), QStringLiteral("75"));
    EXPECT_EQ(texts[2].Attribute(QStringLiteral("pozitiey")), QStringLiteral("60"));
    EXPECT_EQ(texts[0].Attribute(QStringLiteral("pozitiex")), QStringLiteral("150"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(CulegereRanduriTest, EscapeAsksAndNoLeavesTheWindowOpenAndUnsaved)
{
    Show([&](TfCulegereRanduri& f) {
        Focus(f.Edits()[0]);
        // With the old text selected, typing replaces 150 instead of adding to it.
        f.Edits()[0]->selectAll();
        Type(QStringLiteral("99"));
        // The answer is set before the key is sent, because the question is asked and answered
        // while the key is being handled.
        messages.Answer(mrNo);
        Key(Qt::Key_Escape);
        EXPECT_EQ(messages.Log().back().text, QStringLiteral("Parasiti forma de culegere?"));
        EXPECT_TRUE(f.Showing());
        // The edit still has the focus, so 99 has not reached the file, which is unchanged byte
        // for byte.
        EXPECT_EQ(Saved(), QString::fromUtf8(kPage));

        // Yes closes and saves, with the value still in the edit being left.
        messages.Answer(mrYes);
        // The focus never left the edit, so closing itself has to bring its text into the document
        // before saving.
        Key(Qt::Key_Escape);
        EXPECT_FALSE(f.Showing());
    });
    EXPECT_TRUE(Saved().contains(QStringLiteral("pozitiex=\"99\""))) << Saved().toStdString();
}

TEST_F(CulegereRanduriTest, ShowingAgainListsTheDocumentAnew)
{
    // The first showing creates the rows of the three texts, which the second one must replace.
    Show([](TfCulegereRanduri&) {});
    WriteFile(path, "<pagina><text nume=\"Unu\" pozitiex=\"1\" pozitiey=\"2\"/></pagina>");
    Show([](TfCulegereRanduri& f) {
        ASSERT_EQ(f.Labels().size(), 1);
        EXPECT_EQ(f.Labels()[0]->text(), QStringLiteral("Unu"));
        EXPECT_EQ(f.Edits().size(), 2);
        // Counts the edits among the form's children, so rows left from the first showing would be
        // found even if Edits() no longer listed them.
        EXPECT_EQ(f.findChildren<xmlEdit*>().size(), 2);
    });
}

TEST_F(CulegereRanduriTest, AMissingDocumentIsToldAndNothingIsWritten)
{
    form.XMLDataFile = work.file("lipsa.xml");
    // The window is still shown when the document is missing, only without rows.
    Show([](TfCulegereRanduri& f) { EXPECT_TRUE(f.Edits().isEmpty()); });
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("Nu exista fisierul ") + work.file("lipsa.xml")));
    // Closing normally saves, so this checks that no new file is created in place of the missing
    // one.
    EXPECT_FALSE(QFile::exists(work.file("lipsa.xml")));
}

}  // namespace
