// The chat view read back from what it paints: coloured pieces of lines
// and smiley pictures.
#include "components/uChatEdit.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/TestFiles.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

using testsupport::TempWorkDir;

namespace {

// Fill colour of the sheet: whatever the grey squares leave uncovered keeps this magenta.
const QColor kTransparent(255, 0, 255);

// Five pictures to a row, seven rows; picture i filled with grey level i,
// its bottom-left corner in the transparent colour.
QImage SmiliesBitmap()
{
    // Cells are 20 pixels square, so the sheet is 100 by 140 pixels.
    QImage image(5 * 20, 7 * 20, QImage::Format_RGB32);
    image.fill(kTransparent);
    // Columns 0 and 1 and rows 18 and 19 of each cell stay magenta, which puts that colour in its
    // bottom-left corner. The largest index gives 34 * 7 = 238, so the grey levels stay distinct
    // and within 255.
    for (int i = 0; i < 35; ++i)
        for (int y = 0; y < 18; ++y)
            for (int x = 2; x < 20; ++x)
                image.setPixelColor((i % 5) * 20 + x, (i / 5) * 20 + y, QColor(i * 7, i * 7, i * 7));
    return image;
}

class ChatEditTest : public ::testing::Test {
protected:
    // Loaded() is left to the tests, so one of them can change SmiliesFile before the picture file
    // is read.
    void SetUp() override
    {
        SmiliesBitmap().save(work.file("smilies.bmp"));
        chat.resize(300, 200);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        chat.SetFont(font);
        // Reds 40, 80, 120, 160 and 200: five different colours, so a run painted with the wrong
        // number is noticed.
        for (int n = 1; n <= 5; ++n)
            chat.SetTextColor(n, QColor(40 * n, 0, 0));
        chat.SmiliesFile = work.file("smilies.bmp");
    }

    TChatRun Run(size_t index) const { return chat.Runs().at(index); }

    TempWorkDir work;
    MessageScript messages;
    TChatEdit chat;
};

// The leading digit picks the colour and is not painted. Two codes cut the rest into five runs:
// text, picture, text, picture, text.
TEST_F(ChatEditTest, ALineIsPaintedInItsColourWithPicturesForItsCodes)
{
    chat.Loaded();
    EXPECT_TRUE(messages.Texts().isEmpty());
    chat.AddLine(QStringLiteral("1Salut :) si :)) gata"));
    const std::vector<TChatRun> runs = chat.Runs();
    ASSERT_EQ(runs.size(), 5u);
    const QFontMetrics fm(chat.Font());
    EXPECT_EQ(runs[0].Text, QStringLiteral("Salut "));
    EXPECT_EQ(runs[0].Color, chat.TextColor(1));
    // The bottom line starts 3 pixels from the left, its top at 200 - 20 - 5 = 175 in the view of
    // 300 by 200.
    EXPECT_EQ(runs[0].Rect.topLeft(), QPoint(3, 200 - 20 - 5));
    EXPECT_EQ(runs[1].Smiley, 32);  // ":)"
    // The picture begins where the measured text ends and is shifted down by half the difference
    // between the font height and 20.
    EXPECT_EQ(runs[1].Rect, QRect(3 + fm.horizontalAdvance(QStringLiteral("Salut ")),
                                  200 - 25 + qAbs(fm.height() - 20) / 2, 20, 20));
    EXPECT_EQ(runs[2].Text, QStringLiteral(" si "));
    EXPECT_EQ(runs[2].Rect.left(), runs[1].Rect.left() + 20);
    EXPECT_EQ(runs[3].Smiley, 17);  // ":))" is one code, not ":)" and ")"
    EXPECT_EQ(runs[4].Text, QStringLiteral(" gata"));
    // The width counts a code as one 20-pixel picture, not as the characters it is written with.
    EXPECT_EQ(chat.TextWidth(QStringLiteral("a:)b")),
              fm.horizontalAdvance(QStringLiteral("a")) + 20 + fm.horizontalAdvance(QStringLiteral("b")));

    // The picture drawn is the code's cell of the bitmap.
    const QImage shown = chat.grab().toImage();
    // The offset (10, 8) falls inside the grey part of the cell, which spans x 2 to 19 and y 0 to
    // 17, so the sample cannot hit the magenta margin.
    const QPoint inside = runs[3].Rect.topLeft() + QPoint(10, 8);
    EXPECT_EQ(shown.pixelColor(inside), QColor(17 * 7, 17 * 7, 17 * 7));
}

TEST_F(ChatEditTest, ColoursComeFromTheFirstCharacterOrCarryOverFromTheLinePaintedBefore)
{
    chat.Loaded();
    // The 'x' names no colour but is still taken off the text. Runs come bottom line first, so the
    // last line added is runs[0].
    chat.AddLines({QStringLiteral("xfara culoare"), QStringLiteral("3a treia"), QStringLiteral("5a cincea")});
    // Painted from the bottom up: the line above the third's takes its colour.
    const std::vector<TChatRun> runs = chat.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].Text, QStringLiteral("a cincea"));
    EXPECT_EQ(runs[0].Color, chat.TextColor(5));
    EXPECT_EQ(runs[1].Text, QStringLiteral("a treia"));
    EXPECT_EQ(runs[1].Color, chat.TextColor(3));
    EXPECT_EQ(runs[2].Text, QStringLiteral("fara culoare"));
    EXPECT_EQ(runs[2].Color, chat.TextColor(3));
    EXPECT_LT(runs[2].Rect.top(), runs[1].Rect.top());
    EXPECT_EQ(runs[1].Rect.top() - runs[2].Rect.top(), 20);  // the line height, at least 20
}

TEST_F(ChatEditTest, LongLinesWrapAfterABlankEachPieceKeepingItsColour)
{
    chat.Loaded();
    chat.AddLine(QStringLiteral("2scurt"));
    const QString words = QStringLiteral("unu doi trei patru cinci sase sapte opt noua zece unsprezece doisprezece");
    chat.AddLine(QStringLiteral("4") + words);
    const QStringList pieces = chat.Pieces();
    ASSERT_GE(pieces.size(), 3);
    EXPECT_EQ(pieces.last(), QStringLiteral("2scurt"));  // a narrow line is one piece
    // Pieces are listed from the bottom up, so the older short line is last. Dropping it and
    // reversing the others gives the long line in reading order.
    QStringList wrapped = pieces.mid(0, pieces.size() - 1);
    std::reverse(wrapped.begin(), wrapped.end());  // bottom piece first
    QString joined;
    for (int i = 0; i < wrapped.size(); ++i) {
        EXPECT_TRUE(wrapped[i].startsWith(u'4')) << wrapped[i].toStdString();
        // Each piece carries the colour digit in front. It is cut off before measuring because it
        // takes no room on screen.
        EXPECT_LT(chat.TextWidth(wrapped[i].mid(1)), chat.width() - 3);
        if (i + 1 < wrapped.size()) {
            EXPECT_TRUE(wrapped[i].endsWith(u' ')) << wrapped[i].toStdString();
        }
        joined += wrapped[i].mid(1);
    }
    // The joined pieces equal the input, so wrapping neither loses nor doubles a character, and
    // the blank at a break stays with the piece before it.
    EXPECT_EQ(joined, words);
    for (const TChatRun& run : chat.Runs())
        if (run.Text != QLatin1String("scurt")) {
            EXPECT_EQ(run.Color, chat.TextColor(4));
        }
}

TEST_F(ChatEditTest, PositionClearAndTheLinesThatFit)
{
    chat.Loaded();
    EXPECT_EQ(chat.NrLines(), 200 / 20);
    chat.AddLines({});
    EXPECT_EQ(chat.Position(), 0u);
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("1linia %1").arg(i);
    chat.AddLines(lines);
    EXPECT_EQ(chat.Position(), 10u);
    // A position past the last line does not go beyond the count of 10.
    chat.SetPosition(100);
    EXPECT_EQ(chat.Position(), 10u);
    chat.SetPosition(4);
    EXPECT_EQ(chat.Pieces(), (QStringList{QStringLiteral("1linia 4"), QStringLiteral("1linia 3"),
                                          QStringLiteral("1linia 2"), QStringLiteral("1linia 1")}));
    chat.Clear();
    EXPECT_EQ(chat.Position(), 0u);
    EXPECT_TRUE(chat.Pieces().isEmpty());
    EXPECT_TRUE(chat.Runs().empty());
}

TEST_F(ChatEditTest, TheScrollBarSitsAtTheRightAndFollowsNewLines)
{
    QWidget window;
    chat.setParent(&window);
    chat.move(10, 20);
    QScrollBar bar(&window);
    chat.SetScrollBar(&bar);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    // The bar touches the right edge of the view: 10 + 300 = 310, at the same top and height.
    EXPECT_EQ(bar.geometry().topLeft(), QPoint(310, 20));
    EXPECT_EQ(bar.height(), 200);
    EXPECT_EQ(bar.pageStep(), chat.NrLines());
    for (int i = 1; i <= 15; ++i)
        chat.AddLine(QStringLiteral("1rand %1").arg(i));
    // The bar counts from 0 and Position() from 1, so 15 lines give a maximum of 14. The value
    // follows each added line.
    EXPECT_EQ(bar.maximum(), 14);
    EXPECT_EQ(bar.value(), 14);
    bar.setValue(4);  // line 5 at the bottom
    EXPECT_EQ(chat.Position(), 5u);
    EXPECT_EQ(chat.Pieces().first(), QStringLiteral("1rand 5"));
    // The view is a fixture member, while a QWidget deletes its children. It must leave the local
    // window before that window is destroyed.
    chat.setParent(nullptr);
}

TEST_F(ChatEditTest, AMissingSmiliesFileIsToldOnceAndTheTextStillShown)
{
    chat.SmiliesFile = work.file("lipsa.bmp");
    chat.Loaded();
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log().front().text, QStringLiteral("Smilies file not found"));
    EXPECT_EQ(messages.Log().front().caption, QStringLiteral("Error"));
    chat.AddLine(QStringLiteral("1buna :) ziua"));
    const std::vector<TChatRun> runs = chat.Runs();
    // The code still makes a run of its own without the picture file, so the text after it stays a
    // third run.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].Text, QStringLiteral(" ziua"));
    chat.grab();  // paints without pictures
    EXPECT_EQ(messages.Log().size(), 1u);
}

}  // namespace
