/*
 * Checks a tile button by drawing it on a form of known colours and reading single pixels back,
 * and by sending it mouse events or running the actions it adds to an action list. Most drawing
 * tests start from TileOnForm, change a few properties and grab a fresh image. The expected
 * positions follow from one layout: the face is the tile less the shadow depth, at the top left
 * when released and moved by that depth when pressed. Tests of the click path compare the tile's
 * state during the handler with its state afterwards.
 */
#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Form.h"
#include "tests/support/Asteapta.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The background, face and border colours differ clearly from each other and from black, so one
// exact pixel comparison tells which part was drawn. The background channels are even, so half of
// them is exactly 100, 80 and 60.
const QColor kBackground(200, 160, 120);
const QColor kFace(0, 0, 200);
const QColor kBorder(255, 255, 255);
// A colour that must not be left in a finished picture; TheWorkingMarkerNeverShows searches for
// it.
const QRgb kMarker = qRgb(0x80, 0x03, 0x31);

// A form with a plain, known background and one tile lying on it, shown on
// the offscreen platform.
struct TileOnForm {
    TForm form{nullptr, QStringLiteral("fTest")};
    TQuenorButton* tile;

    // With the default size and depth 6 the released face covers 114 by 54 pixels from the top
    // left corner, and the border keeps its default width of 2. Decoration is switched off because
    // its ellipse would put border-coloured pixels inside the face.
    explicit TileOnForm(QSize size = {120, 60})
    {
        form.SetColor(kBackground);
        form.resize(320, 240);
        tile = new TQuenorButton(&form, nullptr, QStringLiteral("QuenorButton1"));
        tile->setGeometry(QRect(QPoint(20, 20), size));
        tile->SetXShadowDepth(6);
        tile->SetYShadowDepth(6);
        tile->SetFromColor(kFace);
        tile->SetBorderColor(kBorder);
        tile->SetDecoration(false);
        form.show();
    }

    // Format_RGB32 gives every pixel full alpha, so the values compare directly with qRgb() and
    // QColor::rgb(). Coordinates are those of the tile, not of the form.
    QImage Image() const { return tile->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

QRgb rgb(const QColor& c) { return c.rgb(); }

// The sum of the channels, from 0 to 765. It is enough to order shades of one colour, not to tell
// colours apart.
int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    // Qt reports the buttons still held after the event, so a release carries none while a press
    // carries the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers at once: the tile has handled the event, including a click handler, when
    // this returns.
    QCoreApplication::sendEvent(w, &e);
}

void clickWithMouse(TQuenorButton* tile)
{
    const QPoint middle(tile->width() / 2, tile->height() / 2);
    sendMouse(tile, QEvent::MouseButtonPress, middle);
    sendMouse(tile, QEvent::MouseButtonRelease, middle);
}

// Pressed, the face sits on the shadow's place: the strip left of it shows
// the background and the face begins one shadow depth further right.
bool showsPressed(TQuenorButton& tile)
{
    const QImage img = tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int y = img.height() / 2;
    // With depth 6, border 2 and a height of 60 the samples are (1, 30) and (9, 30). Pressed, the
    // outline takes columns 6 and 7 and the face follows. Released, column 1 belongs to the
    // outline or the face, so the first comparison fails. This needs a flat face and a horizontal
    // depth of at least 2.
    const int xs = tile.XShadowDepth();
    return img.pixel(1, y) == rgb(kBackground) && img.pixel(xs + tile.BorderSize() + 1, y) == rgb(kFace);
}

// Restores the application's error display when a test ends.
struct ExceptionRecorder {
    QStringList shown;
    // Member initialisers run before the constructor's body, so this holds the earlier handler and
    // not the recorder's own.
    std::function<void(const QString&)> previous = Application->ExceptionDisplay;
    ExceptionRecorder()
    {
        // The handler points to this object, so the recorder must not be copied or moved while it
        // is installed.
        Application->ExceptionDisplay = [this](const QString& m) { shown.append(m); };
    }
    ~ExceptionRecorder() { Application->ExceptionDisplay = previous; }
};

}  // namespace

TEST(QuenorButton, StartsAsA64By32BlueTileWithDecoration)
{
    TQuenorButton tile;
    EXPECT_EQ(tile.size(), QSize(64, 32));
    EXPECT_EQ(tile.FromColor(), QColor(0, 0, 255));
    EXPECT_EQ(tile.ToColor(), QColor(0, 255, 255));
    EXPECT_EQ(tile.BorderColor(), QColor(255, 255, 255));
    EXPECT_EQ(tile.BorderSize(), 2);
    EXPECT_EQ(tile.XShadowDepth(), 10);
    EXPECT_EQ(tile.YRound(), 10);
    EXPECT_FALSE(tile.TrueShadow());
    EXPECT_FALSE(tile.TubeEfect());
    EXPECT_TRUE(tile.Decoration());
    EXPECT_FALSE(tile.Pressed());
    EXPECT_EQ(tile.ActionList(), nullptr);
}

TEST(QuenorButton, FirstCaptionGivesTheTilesKey)
{
    using KeyList = QList<QKeySequence>;
    const QKeySequence keypad5(QKeyCombination(Qt::KeypadModifier, Qt::Key_5));
    // Only the first character counts: "9x" acts as 9. A digit gives two shortcuts, the keypad key
    // first and then the main keyboard's; a letter gives one, the same for either case. An empty
    // caption gives no action in either order of the two calls.
    struct Case {
        QString firstCaption;
        bool listFirst;  // the list set before the caption, or after
        KeyList keys;    // empty: no action
    } cases[] = {
        {"5", false, {keypad5, QKeySequence(Qt::Key_5)}},
        {"5", true, {keypad5, QKeySequence(Qt::Key_5)}},
        {"0", false, {QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_0)), QKeySequence(Qt::Key_0)}},
        {"C", false, {QKeySequence(Qt::Key_C)}},
        {"c", true, {QKeySequence(Qt::Key_C)}},
        {"9x", false, {QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_9)), QKeySequence(Qt::Key_9)}},
        {"", false, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstCaption.toStdString() + (c.listFirst ? " list first" : " caption first"));
        TForm form(nullptr, QStringLiteral("fTest"));
        TActionList list(&form, &form, QStringLiteral("ActionList1"));
        auto* tile = new TQuenorButton(&form, nullptr, QStringLiteral("QuenorButton3"));
        // The action can only be made once both the list and the caption are known, so whichever
        // setter comes second has to create it.
        if (c.listFirst) {
            tile->SetActionList(&list);
            tile->SetFirstCaption(c.firstCaption);
        } else {
            tile->SetFirstCaption(c.firstCaption);
            tile->SetActionList(&list);
        }
        if (c.keys.isEmpty()) {
            EXPECT_EQ(list.ComponentCount(), 0);
            continue;
        }
        ASSERT_EQ(list.ComponentCount(), 1);
        auto* action = dynamic_cast<TAction*>(list.Components(0));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->ShortCuts, c.keys);
        EXPECT_EQ(action->Name, QStringLiteral("QuenorButton3Action"));
    }
}

TEST(QuenorButton, EveryBindingAddsANewActionAndKeepsTheEarlierOnes)
{
    TForm form(nullptr, QStringLiteral("fTest"));
    TActionList list(&form, &form, QStringLiteral("ActionList1"));
    auto* tile = new TQuenorButton(&form, nullptr, QStringLiteral("QuenorButton1"));
    int clicks = 0;
    tile->OnClick = [&] { ++clicks; };
    // The caption is still empty here, so this call adds nothing. The two captions and the second
    // SetActionList with the same list then add one action each, which makes three.
    tile->SetActionList(&list);
    tile->SetFirstCaption(QStringLiteral("1"));
    tile->SetFirstCaption(QStringLiteral("A"));
    tile->SetActionList(&list);
    ASSERT_EQ(list.ComponentCount(), 3);
    // Index 1 is the main keyboard's key, since the keypad's comes first for a digit. value()
    // returns an empty sequence instead of failing if there is no second entry.
    EXPECT_EQ(dynamic_cast<TAction*>(list.Components(0))->ShortCuts.value(1), QKeySequence(Qt::Key_1));
    EXPECT_EQ(dynamic_cast<TAction*>(list.Components(1))->ShortCuts, QList<QKeySequence>{QKeySequence(Qt::Key_A)});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dynamic_cast<TAction*>(list.Components(i))->Execute());
    EXPECT_EQ(clicks, 3);

    // The list keeps the actions after the tile is gone; they then do nothing.
    auto* action = dynamic_cast<TAction*>(list.Components(0));
    delete tile;
    action->Execute();
    EXPECT_EQ(clicks, 3);
}

TEST(QuenorButton, ClickRunsWhileTheTileShowsPressedAndReleasesAfter)
{
    enum Trigger { Mouse, Key };
    for (Trigger trigger : {Mouse, Key}) {
        SCOPED_TRACE(trigger == Mouse ? "mouse" : "key");
        TileOnForm f;
        f.tile->SetTrueShadow(true);
        // Without an outline, column 1 of the released tile shows the face itself, and
        // showsPressed takes its second sample at 6 + 0 + 1 = 7.
        f.tile->SetBorderSize(0);
        TActionList list(&f.form, &f.form, QStringLiteral("ActionList1"));
        f.tile->SetFirstCaption(QStringLiteral("1"));
        f.tile->SetActionList(&list);
        // Makes sure the tile starts out released, so a pressed picture inside the handler can
        // only come from the click.
        ASSERT_FALSE(showsPressed(*f.tile));

        int clicks = 0;
        int emitted = 0;
        bool pressedInHandler = false;
        bool drawnPressedInHandler = false;
        // The handler takes a picture in the middle of the click and stores what it saw; the
        // checks follow once the click is over. The picture must already show the pressed face,
        // not only the property.
        f.tile->OnClick = [&] {
            ++clicks;
            pressedInHandler = f.tile->Pressed();
            drawnPressedInHandler = showsPressed(*f.tile);
        };
        QObject::connect(f.tile, &TQuenorButton::clicked, [&] { ++emitted; });
        // Both ways must give the same result: mouse events sent to the tile, or the action that
        // its first caption put in the list.
        if (trigger == Mouse)
            clickWithMouse(f.tile);
        else
            ASSERT_TRUE(dynamic_cast<TAction*>(list.Components(0))->Execute());

        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(emitted, 1);
        EXPECT_TRUE(pressedInHandler);
        EXPECT_TRUE(drawnPressedInHandler);
        EXPECT_FALSE(f.tile->Pressed());
        EXPECT_FALSE(showsPressed(*f.tile));
    }
}

TEST(QuenorButton, PressShowsPressedAndAReleaseOutsideDoesNotClick)
{
    TileOnForm f;
    int clicks = 0;
    f.tile->OnClick = [&] { ++clicks; };
    sendMouse(f.tile, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_TRUE(f.tile->Pressed());
    EXPECT_TRUE(showsPressed(*f.tile));
    // Five pixels beyond the right edge. Qt sends the release to the widget that took the press
    // even when the pointer has left it, so the tile must compare the position itself.
    sendMouse(f.tile, QEvent::MouseButtonRelease, QPoint(f.tile->width() + 5, 10));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(f.tile->Pressed());
    EXPECT_FALSE(showsPressed(*f.tile));
}

TEST(QuenorButton, AnErrorInTheClickStillReleasesTheTile)
{
    TileOnForm f;
    f.tile->OnClick = [] { throw Exception(QStringLiteral("oprit")); };
    // Called directly, because Qt does not support exceptions that pass through its event
    // delivery. The tile must come out of the pressed state even though the handler never returns
    // normally.
    EXPECT_THROW(f.tile->ActionExecute(), Exception);
    EXPECT_FALSE(f.tile->Pressed());
}

TEST(QuenorButton, OffAFormItReportsThatItCannotCopyTheBackgroundAndDrawsNothing)
{
    ExceptionRecorder recorder;

    // Without any parent there is nothing to copy and nothing to report.
    TQuenorButton alone;
    alone.grab();
    // Lets a report that was only posted come through, so that the empty list really means none
    // was made.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.shown.isEmpty());

    QWidget panel;
    panel.resize(200, 100);
    auto* tile = new TQuenorButton(&panel, nullptr, QStringLiteral("QuenorButton1"));
    tile->setGeometry(10, 10, 120, 60);
    const QImage img = tile->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The report may arrive after grab() has returned, so the test waits for it. The comparison
    // that follows also demands that there is exactly one.
    testsupport::WaitUntil([&] { return !recorder.shown.isEmpty(); });
    EXPECT_EQ(recorder.shown, QStringList{QStringLiteral("Nu pot copia din Canvas-u' parintelui !!!")});
    // Every pixel is compared with the first one instead of a fixed colour: an untouched tile is
    // uniform, whatever the panel's own background is.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), img.pixel(0, 0)) << x << "," << y;
}

TEST(QuenorButton, TrueShadowDarkensTheBackgroundFadingOutwards)
{
    TileOnForm f;
    f.tile->SetTrueShadow(true);
    const QImage img = f.Image();
    // The depth repeats the value set in TileOnForm. On the tile of 120 by 60 the bottom band
    // covers rows 54 to 59 at column 60, and the right band columns 114 to 119 at row 30.
    const int W = img.width(), H = img.height(), depth = 6;
    const QRgb bg = rgb(kBackground);

    // Along the bottom (one column) and along the right (one row): half as
    // dark as the background next to the face, lighter at every step out,
    // still darker than the background at the outer edge.
    struct Band { const char* name; std::function<QRgb(int)> at; } bands[] = {
        {"bottom", [&](int i) { return img.pixel(W / 2, H - depth + i); }},
        {"right", [&](int i) { return img.pixel(W - depth + i, H / 2); }},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        const QRgb inner = band.at(0);
        // Half of the background (200, 160, 120) is (100, 80, 60); one step of rounding is
        // allowed.
        EXPECT_NEAR(qRed(inner), qRed(bg) / 2, 1);
        EXPECT_NEAR(qGreen(inner), qGreen(bg) / 2, 1);
        EXPECT_NEAR(qBlue(inner), qBlue(bg) / 2, 1);
        for (int i = 1; i < depth; ++i)
            EXPECT_GT(brightness(band.at(i)), brightness(band.at(i - 1))) << i;
        EXPECT_LT(brightness(band.at(depth - 1)), brightness(bg));
    }
    // Outside the shadow's shape the background is left as it was.
    EXPECT_EQ(img.pixel(2, H - 2), bg);
    // The shadow is shifted right and down with the face's shape, so it leaves the bottom left and
    // top right corners free.
    EXPECT_EQ(img.pixel(W - 2, 2), bg);
}

TEST(QuenorButton, PlainShadowIsABlackCrossHatch)
{
    TileOnForm f;
    const QImage img = f.Image();
    int black = 0, background = 0, other = 0;
    for (int y = img.height() - 6; y < img.height(); ++y)
        for (int x = 20; x < 100; ++x) {
            // The nested conditional below selects one of the three counters, and the increment
            // applies to the one selected. The area is 80 by 6 pixels, 480 in all, and starts at
            // column 20 to keep clear of the rounded corners.
            const QRgb c = img.pixel(x, y);
            (c == qRgb(0, 0, 0) ? black : c == rgb(kBackground) ? background : other)++;
        }
    EXPECT_GT(black, 40);
    EXPECT_GT(background, 40);
    EXPECT_EQ(other, 0);
}

TEST(QuenorButton, WithoutShadowDepthNothingIsDarkened)
{
    TileOnForm f;
    f.tile->SetTrueShadow(true);
    f.tile->SetXShadowDepth(0);
    f.tile->SetYShadowDepth(0);
    const QImage img = f.Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Exact colours only: a blended pixel, from a shadow or a smoothed edge, would fail
            // here.
            const QRgb c = img.pixel(x, y);
            ASSERT_TRUE(c == rgb(kBackground) || c == rgb(kFace) || c == rgb(kBorder)) << x << "," << y;
        }
    // With no depth the face fills the whole tile, and only its rounded corners leave the
    // background visible.
    EXPECT_EQ(img.pixel(0, 0), rgb(kBackground));
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), rgb(kBackground));
}

TEST(QuenorButton, PressedFaceMovesByTheShadowDepthOverANoShadow)
{
    TileOnForm f;
    f.tile->SetTrueShadow(true);
    // Two different depths, so that an exchange of the horizontal and vertical one would show.
    f.tile->SetXShadowDepth(8);
    f.tile->SetYShadowDepth(4);
    const int W = f.tile->width(), H = f.tile->height(), B = 2;
    const QRgb bg = rgb(kBackground), face = rgb(kFace);

    QImage img = f.Image();
    EXPECT_EQ(img.pixel(B, H / 2), face);
    EXPECT_EQ(img.pixel(W / 2, B), face);
    // The last face column before the right outline: 120 - 8 - 2 - 1 = 109.
    EXPECT_EQ(img.pixel(W - 8 - B - 1, H / 2), face);
    EXPECT_LT(brightness(img.pixel(W - 1, H / 2)), brightness(bg));

    sendMouse(f.tile, QEvent::MouseButtonPress, QPoint(W / 2, H / 2));
    img = f.Image();
    // Columns 0 to 7 are uncovered when the face moves right by 8. They must show the plain
    // background, without any shadow; the outline takes columns 8 and 9, and the face starts at
    // 10.
    EXPECT_EQ(img.pixel(8 - 1, H / 2), bg);
    EXPECT_EQ(img.pixel(8 + B, H / 2), face);
    EXPECT_EQ(img.pixel(W / 2, 4 - 1), bg);
    EXPECT_EQ(img.pixel(W / 2, 4 + B), face);
    // The pressed face ends at the tile's own edges, so only the outline lies beyond column 117
    // and row 57.
    EXPECT_EQ(img.pixel(W - B - 1, H / 2), face);
    EXPECT_EQ(img.pixel(W / 2, H - B - 1), face);
}

TEST(QuenorButton, TubeFaceRunsFromFromColorAtTheEdgesToTheMidpointInTheMiddle)
{
    // A height of 106 less the depth of 6 leaves a face of exactly 100 rows, with its middle at
    // row 50.
    TileOnForm f(QSize(120, 106));
    const QColor from(20, 40, 60), to(220, 240, 160);
    f.tile->SetFromColor(from);
    f.tile->SetToColor(to);
    f.tile->SetTubeEfect(true);
    f.tile->SetTrueShadow(true);
    const QImage img = f.Image();
    const int x = img.width() / 2, B = 2, faceHeight = img.height() - 6;

    const QRgb top = img.pixel(x, B);
    EXPECT_NEAR(qRed(top), from.red(), 6);
    EXPECT_NEAR(qGreen(top), from.green(), 6);
    EXPECT_NEAR(qBlue(top), from.blue(), 6);
    const QRgb middle = img.pixel(x, faceHeight / 2);
    // The middle reaches only halfway to the second colour: (20 + 220) / 2 = 120 for red, 140 for
    // green and 110 for blue. The tolerances leave room for rounding and for the steps between
    // rows.
    EXPECT_NEAR(qRed(middle), (from.red() + to.red()) / 2, 8);
    EXPECT_NEAR(qGreen(middle), (from.green() + to.green()) / 2, 8);
    EXPECT_NEAR(qBlue(middle), (from.blue() + to.blue()) / 2, 8);
    for (int y = B; y <= faceHeight / 2; ++y) {
        // Row 2 pairs with row 97 and row 49 with row 50, so both halves must run through the same
        // shades in opposite order.
        EXPECT_EQ(img.pixel(x, y), img.pixel(x, faceHeight - 1 - y)) << "mirrored row " << y;
        if (y > B) {
            EXPECT_GE(brightness(img.pixel(x, y)), brightness(img.pixel(x, y - 1))) << y;
        }
    }
    EXPECT_EQ(img.pixel(x, 0), rgb(kBorder));
    EXPECT_EQ(img.pixel(x, faceHeight - 1), rgb(kBorder));
}

TEST(QuenorButton, BorderSizeDecidesTheOutline)
{
    struct Case { int border; bool tube; } cases[] = {{0, false}, {0, true}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << (c.tube ? " tube" : " flat"));
        TileOnForm f;
        f.tile->SetBorderSize(c.border);
        f.tile->SetTubeEfect(c.tube);
        // Neither end of the gradient nor anything between them is white, so a border-coloured
        // pixel can only belong to the outline.
        f.tile->SetToColor(QColor(0, 200, 0));
        const QImage img = f.Image();
        const int x = img.width() / 2, y = img.height() / 2, B = c.border;
        // Does nothing for border 0; the checks after the loop then look at the very first row and
        // column.
        for (int i = 0; i < B; ++i) {
            EXPECT_EQ(img.pixel(x, i), rgb(kBorder)) << "top " << i;
            EXPECT_EQ(img.pixel(i, y), rgb(kBorder)) << "left " << i;
        }
        // The face begins right after the outline.
        EXPECT_NE(img.pixel(x, B), rgb(kBorder));
        EXPECT_NE(img.pixel(B, y), rgb(kBorder));
        if (!c.tube) {
            EXPECT_EQ(img.pixel(x, B), rgb(kFace));
        }
        if (c.tube && B == 0) {
            // FromColor on the very first row, and a line of its own on each row.
            EXPECT_EQ(img.pixel(x, 0), rgb(kFace));
            // Half the face is 27 rows, in which green rises from 0 to about 100, nearly 4 per
            // row. Neighbouring rows must therefore differ.
            EXPECT_NE(img.pixel(x, 1), img.pixel(x, 0));
            EXPECT_NE(img.pixel(x, 2), img.pixel(x, 1));
        }
    }
}

TEST(QuenorButton, FlatFaceIsFromColor)
{
    TileOnForm f;
    // Set to a colour that would be noticed if the flat face used it.
    f.tile->SetToColor(QColor(0, 255, 0));
    const QImage img = f.Image();
    // Rows 2 to 51 lie between the two outlines: 60 - 6 - 2 = 52 is the first row of the lower
    // one.
    for (int y = 2; y < img.height() - 6 - 2; ++y)
        ASSERT_EQ(img.pixel(img.width() / 3, y), rgb(kFace)) << y;
}

TEST(QuenorButton, TheWorkingMarkerNeverShows)
{
    // The small sizes test the limits of the layout. At 60 by 12 the face has 10 rows, and the two
    // outlines of 4 leave 2 for the gradient; at 60 by 10 they leave none. For 30 by 8 with depth
    // 20 the face size would come out negative.
    struct Case { QSize size; int border, xs, ys; bool trueShadow, tube, pressed; } cases[] = {
        {{209, 50}, 2, 5, 5, true, true, false},   // the main window's tiles
        {{209, 50}, 2, 5, 5, true, true, true},
        {{209, 50}, 0, 3, 3, true, true, false},
        {{120, 60}, 2, 0, 0, true, true, false},
        {{120, 60}, 2, 10, 10, false, true, false},
        {{64, 32}, 2, 10, 10, true, true, false},  // bands wider than the face
        {{60, 12}, 4, 2, 2, true, true, false},    // gradient pushed past To
        {{60, 10}, 4, 2, 2, true, true, false},    // no room for a gradient
        {{30, 8}, 2, 20, 20, true, true, false},   // depths larger than the tile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " border " << c.border
                                        << " depth " << c.xs << (c.pressed ? " pressed" : ""));
        TileOnForm f(c.size);
        // Green stays between 20 and 240 along this gradient while the marker's is 3, so no shade
        // of the face can be mistaken for it.
        f.tile->SetFromColor(QColor(10, 20, 30));
        f.tile->SetToColor(QColor(250, 240, 230));
        f.tile->SetBorderSize(c.border);
        f.tile->SetXShadowDepth(c.xs);
        f.tile->SetYShadowDepth(c.ys);
        f.tile->SetTrueShadow(c.trueShadow);
        f.tile->SetTubeEfect(c.tube);
        // The press has no release, so the picture below is taken while the tile is held down.
        if (c.pressed)
            sendMouse(f.tile, QEvent::MouseButtonPress, QPoint(2, 2));
        const QImage img = f.Image();
        // The whole picture is searched. The fatal check ends the test at the first hit, so later
        // cases do not run after a failure.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_NE(img.pixel(x, y), kMarker) << x << "," << y;
    }
}

TEST(QuenorButton, CaptionsAreCentredAndTheDecorationSitsBehindTheFirstOne)
{
    // Neither colour is used for the background, face or border, so each caption can be found by
    // its colour alone.
    const QColor captionColor(255, 255, 0), firstColor(0, 255, 0);
    for (bool decoration : {false, true}) {
        SCOPED_TRACE(decoration ? "decoration" : "no decoration");
        TileOnForm f(QSize(209, 60));
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the text independent of the screen's resolution.
        font.setPixelSize(16);
        f.tile->SetCaptionFont(font);
        f.tile->SetFirstCaptionFont(font);
        f.tile->SetCaptionColor(captionColor);
        f.tile->SetFirstCaptionColor(firstColor);
        f.tile->SetCaption(QStringLiteral("Lichidare"));
        f.tile->SetFirstCaption(QStringLiteral("2"));
        // Overrides the setting made by TileOnForm.
        f.tile->SetDecoration(decoration);
        const QImage img = f.Image();
        const int faceW = img.width() - 6, faceH = img.height() - 6;

        // Bounds of the pixels of each colour (text is antialiased: only
        // exact pixels count).
        auto bounds = [&](const QColor& c) {
            // Starts as a null rectangle. Uniting it with the first matching pixel gives just that
            // pixel, and it stays empty if the colour never occurs.
            QRect r;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) == c.rgb())
                        r |= QRect(x, y, 1, 1);
            return r;
        };
        const QRect caption = bounds(captionColor);
        const QRect first = bounds(firstColor);
        // Fatal, because the centre of an empty rectangle says nothing about where the text is.
        ASSERT_FALSE(caption.isEmpty());
        ASSERT_FALSE(first.isEmpty());
        // The captions are centred on the face, not on the whole tile: 209 - 6 = 203 wide and 60 -
        // 6 = 54 high, so the centre is near (101, 27). The first caption has to end above that
        // row.
        EXPECT_NEAR(caption.center().x(), faceW / 2, 3);
        EXPECT_NEAR(caption.center().y(), faceH / 2, 3);
        EXPECT_NEAR(first.center().x(), faceW / 2, 3);
        EXPECT_LT(first.bottom(), faceH / 2);

        // The ellipse's outline is drawn in the border colour inside the face.
        int ring = 0;
        // Rows 4 to 26 and columns 10 to 192 lie inside the outline of 2 pixels, so
        // border-coloured pixels found here come from the ellipse.
        for (int y = 4; y < faceH / 2; ++y)
            for (int x = 10; x < faceW - 10; ++x)
                ring += img.pixel(x, y) == rgb(kBorder);
        // Works both ways: more than 20 such pixels are required with the decoration, and at most
        // 20 are allowed without it.
        EXPECT_EQ(ring > 20, decoration) << ring;
    }
}
