// The shaped hint window: its settings, the outline it gives itself, and
// what it paints inside it.
#include "components/uMorvikHint.h"
#include "tests/platform_ui/UiTest.h"

#include <QHelpEvent>
#include <QLabel>
#include <QSet>
#include <QToolTip>

using namespace uitest;

namespace {

// A hint window laid out for a client rectangle of the given size at (0, 0).
struct ShapedHint {
    TMorvikHint settings{nullptr, QStringLiteral("hint")};
    TMorvikHintWindow window{&settings};

    ShapedHint(TShapeKind kind, QSize textSize, const QString& text = QString())
    {
        settings.SetShapeKind(kind);
        window.ActivateHint(QRect(QPoint(0, 0), textSize), text);
    }
    bool In(int x, int y) const { return window.mask().contains(QPoint(x, y)); }
    QImage Painted() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

bool dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 200; }

}  // namespace

TEST(HintWindow, SettingsStartAsTheComponentDefinesThem)
{
    TMorvikHint hint;
    EXPECT_EQ(hint.Font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(hint.TextColor(), QColor(128, 0, 0));
    EXPECT_FALSE(hint.Enabled());
    EXPECT_TRUE(hint.HasFrame());
    EXPECT_EQ(hint.ShapeKind(), skEllipse);
    EXPECT_EQ(hint.StartColor(), QColor(255, 0, 0));
    EXPECT_EQ(hint.EndColor(), QColor(128, 128, 128));
    EXPECT_EQ(hint.FrameColor(), QColor(128, 128, 128));
    EXPECT_EQ(hint.FillMode(), GradUpDown);
    EXPECT_EQ(hint.BackgroundKind(), bkFill);
    EXPECT_TRUE(hint.Picture().isNull());
}

TEST(HintWindow, EnabledReplacesTheStandardHintAndOffGivesItBack)
{
    ActiveWindow win;
    auto* label = new QLabel(QStringLiteral("Cod"), &win.form);
    label->setToolTip(QStringLiteral("Codul sectiei"));
    win.Show();
    auto hover = [&] {
        QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(label, &e);
    };

    TMorvikHint hint;
    hover();  // off, as on the main window: the standard window
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Codul sectiei"));
    EXPECT_EQ(hint.HintWindow(), nullptr);
    EXPECT_EQ(TMorvikHint::Installed(), nullptr);

    hint.SetEnabled(true);
    hover();
    ASSERT_NE(hint.HintWindow(), nullptr);
    EXPECT_TRUE(hint.HintWindow()->isVisible());
    EXPECT_EQ(hint.HintWindow()->Text(), QStringLiteral("Codul sectiei"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(hint.HintWindow()->isVisible());

    hint.SetEnabled(false);
    EXPECT_EQ(hint.HintWindow(), nullptr);
    EXPECT_EQ(TMorvikHint::Installed(), nullptr);
}

TEST(HintWindow, OutlinesOfTheShapes)
{
    // A 100 by 30 text rectangle gives a 112 by 40 window.
    const QSize text(100, 30);
    struct Point {
        int x, y;
        bool inside;
    };
    struct Case {
        TShapeKind kind;
        std::vector<Point> points;
    };
    const std::vector<Case> cases = {
        {skRectangle, {{0, 0, true}, {111, 39, true}, {112, 20, false}}},
        {skEllipse, {{0, 0, false}, {111, 0, false}, {56, 20, true}, {1, 20, true}, {56, 1, true}}},
        {skRoundRectangle, {{0, 0, false}, {2, 2, false}, {56, 0, true}, {0, 20, true}, {6, 6, true}}},
        // Two ellipses, each two thirds of the width: a notch at the top middle.
        {skCircle, {{56, 0, false}, {56, 39, false}, {56, 20, true}, {37, 1, true}, {75, 1, true}, {0, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ShapedHint hint(c.kind, text);
        EXPECT_EQ(hint.window.size(), QSize(112, 40));
        for (const Point& p : c.points)
            EXPECT_EQ(hint.In(p.x, p.y), p.inside) << p.x << "," << p.y;
    }

    ShapedHint letters(skText, QSize(200, 60), QStringLiteral("I"));
    EXPECT_FALSE(letters.In(190, 5));  // only the letters make the window
    EXPECT_FALSE(letters.window.MainRegion().isEmpty());
}

TEST(HintWindow, UpDownGradientDrawsExactly256Bands)
{
    ShapedHint hint(skRectangle, QSize(100, 290));
    hint.settings.SetHasFrame(false);
    hint.settings.SetStartColor(QColor(0, 0, 0));
    hint.settings.SetEndColor(QColor(255, 0, 100));
    const QImage img = hint.Painted();
    ASSERT_EQ(img.height(), 300);
    QSet<QRgb> bands;
    const int x = img.width() - 2;
    for (int y = 0; y < img.height(); ++y)
        bands.insert(img.pixel(x, y));
    EXPECT_EQ(bands.size(), 256);
    EXPECT_EQ(QColor(img.pixel(x, 0)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(img.pixel(x, 299)), QColor(255, 0, 100));
    EXPECT_EQ(QColor(img.pixel(x, 150)), QColor(128, 0, 50));  // band 128: halves rounded
}

TEST(HintWindow, TextLinesStartEightPixelsInAndFiveDownInsideTheFrame)
{
    TMorvikHint settings;
    settings.SetShapeKind(skRectangle);
    settings.SetStartColor(Qt::white);
    settings.SetEndColor(Qt::white);
    settings.SetTextColor(Qt::black);
    settings.SetFrameColor(Qt::blue);
    QFont font(QStringLiteral("Arial"), 12);
    settings.SetFont(font);
    TMorvikHintWindow window(&settings);
    const QString text = QStringLiteral("Ab\nCd");
    window.ActivateHint(window.CalcHintRect(1000, text), text);
    const QImage img = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    int minX = img.width(), minY = img.height(), maxY = -1;
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if (dark(img.pixel(x, y))) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // Where the ink must be, from the font the window paints with (a point
    // smaller than the hint's): the lines' text box starts at (8, 5); the
    // ink of "Ab" starts its left bearing in and its top under the ascent;
    // the ink of "Cd" ends one line lower, under the second baseline. One
    // pixel either way for the antialiased edges.
    QFont drawn = font;
    drawn.setPointSizeF(font.pointSizeF() - 1);
    const QFontMetrics fm(drawn);
    const QRect ab = fm.tightBoundingRect(QStringLiteral("Ab"));
    const QRect cd = fm.tightBoundingRect(QStringLiteral("Cd"));
    EXPECT_GE(minX, 8);
    EXPECT_NEAR(minX, 8 + std::min(ab.left(), cd.left()), 1);
    EXPECT_GE(minY, 5);
    EXPECT_NEAR(minY, 5 + fm.ascent() + ab.top(), 1);
    // Two lines: letters below the first line's height.
    const int lineHeight = fm.lineSpacing();
    EXPECT_GT(maxY, 5 + lineHeight);
    EXPECT_NEAR(maxY, 5 + lineHeight + fm.ascent() + cd.bottom(), 1);
    // The frame: one pixel along the edge.
    EXPECT_EQ(QColor(img.pixel(0, img.height() / 2)), QColor(Qt::blue));
    EXPECT_EQ(QColor(img.pixel(1, img.height() / 2)), QColor(Qt::white));
}
