/*
 * Replaces Qt's tool tips application-wide through an event filter on qApp. A ToolTip event on a
 * widget with tip text goes through showHint, which measures the text with CalcHintRect and passes
 * the rectangle to ActivateHint. That call builds the regions, masks the window with the main one
 * and shows it; paintEvent later draws from the same regions and reads colours and fill from the
 * settings at that moment. The two classes refer to each other through QPointer, so either can see
 * that the other is gone. At most one settings component is enabled at a time, tracked in
 * g_installed.
 */
#include "components/uMorvikHint.h"

#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QBitmap>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>
#include <cmath>

namespace {

// Written only by SetEnabled. As a QPointer it reads as null once its component is destroyed.
QPointer<TMorvikHint> g_installed;

const QColor kGrey(0x80, 0x80, 0x80);

// The pixels a path covers, as a window outline.
QRegion regionOfPath(const QPainterPath& path, const QSize& size)
{
    if (size.isEmpty())
        return {};
    // A QBitmap has one bit per pixel and QRegion takes its color1 pixels, so the outline has hard
    // edges. The pen is off because a stroke would widen the shape.
    QBitmap bits(size);
    bits.fill(Qt::color0);
    QPainter p(&bits);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    p.drawPath(path);
    p.end();
    return QRegion(bits);
}

// The ellipse inscribed in the rectangle from (left, top) to (right, bottom).
QRegion ellipse(int left, int top, int right, int bottom)
{
    // QRegion wants a width and a height, not a far corner: left 40 and right 118 give a width of
    // 78.
    return QRegion(left, top, right - left, bottom - top, QRegion::Ellipse);
}

void fillRegion(QPainter& p, const QRegion& region, const QColor& color)
{
    for (const QRect& r : region)
        p.fillRect(r, color);
}

// A line one pixel wide along the inside of the region's edge.
void frameRegion(QPainter& p, const QRegion& region, const QColor& color)
{
    // A pixel is inner when its left, right, upper and lower neighbours all belong to the region.
    // What remains is the edge: a 10 by 10 square has an 8 by 8 inside and a frame of 36 pixels.
    const QRegion inner = region.intersected(region.translated(1, 0))
                              .intersected(region.translated(-1, 0))
                              .intersected(region.translated(0, 1))
                              .intersected(region.translated(0, -1));
    fillRegion(p, region.subtracted(inner), color);
}

QColor blend(const QColor& start, const QColor& end, int numerator, int denominator, bool rounded)
{
    // Works on one colour channel. A zero denominator, as from a window of no width, gives the
    // start colour instead of dividing. Going from 255 to 128 at 1/2, the rounded form gives 191
    // and the integer form, which truncates toward zero, gives 192.
    auto part = [&](int s, int e) {
        if (denominator == 0)
            return s;
        if (rounded)
            return s + int(std::lround(double(numerator) * (e - s) / denominator));
        return s + numerator * (e - s) / denominator;
    };
    return QColor(part(start.red(), end.red()), part(start.green(), end.green()), part(start.blue(), end.blue()));
}

}  // namespace

// ---- TMorvikHint ----

TMorvikHint::TMorvikHint(TComponent* owner, const QString& name)
    : QObject(nullptr),
      TComponent(owner, name),
      font_(QStringLiteral("Arial"), 8),
      textColor_(0x80, 0, 0),
      startColor_(0xFF, 0, 0),
      endColor_(kGrey),
      frameColor_(kGrey)
{
    setObjectName(name);
}

// Switching off removes the filter and deletes the window; it does nothing if already off. An
// enabled component must be destroyed while the QApplication still exists, because this path uses
// qApp.
TMorvikHint::~TMorvikHint() { SetEnabled(false); }

TMorvikHint* TMorvikHint::Installed() { return g_installed; }

void TMorvikHint::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    // The standard hints go off while the window class changes.
    QToolTip::hideText();
    enabled_ = enabled;
    if (enabled) {
        // The previous component is switched off before g_installed is overwritten, since its own
        // SetEnabled(false) clears that pointer. The new value must therefore be stored
        // afterwards.
        if (g_installed && g_installed != this)
            g_installed->SetEnabled(false);
        g_installed = this;
        window_ = new TMorvikHintWindow(this);
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        delete window_.data();
        hinted_ = nullptr;
        if (g_installed == this)
            g_installed = nullptr;
    }
}

bool TMorvikHint::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events of every object in the application, so the cast below is valid only
    // after this test.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::ToolTip) {
        if (widget == window_ || widget->toolTip().isEmpty())
            return false;  // the hint of a parent, if any, comes next
        showHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
        // Consuming the event keeps the widget's own handler from showing the standard tool tip as
        // well.
        return true;
    }
    if (widget == hinted_) {
        // These events only take the hint down. They are not consumed, so the click, key or wheel
        // turn still reaches the widget.
        switch (event->type()) {
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::Hide:
            hideHint();
            break;
        default:
            break;
        }
    }
    return false;
}

// The hint stays up until the mouse leaves its control, as the main
// window's hint settings wanted.
void TMorvikHint::showHint(QWidget* widget, const QPoint& globalPos)
{
    if (!window_)
        return;
    QToolTip::hideText();
    const QString text = widget->toolTip();
    const QScreen* screen = widget->screen();
    const int maxWidth = screen ? screen->availableGeometry().width() : 1024;
    QRect r = window_->CalcHintRect(maxWidth, text);
    // Placed 16 pixels below the pointer position; ActivateHint keeps this corner and enlarges
    // only the width and height.
    r.moveTopLeft(globalPos + QPoint(0, 16));
    window_->ActivateHint(r, text);
    hinted_ = widget;
}

void TMorvikHint::hideHint()
{
    hinted_ = nullptr;
    if (window_)
        window_->hide();
}

// ---- TMorvikHintWindow ----

TMorvikHintWindow::TMorvikHintWindow(TMorvikHint* settings)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), settings_(settings)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("TMorvikHintWindow"));
    if (settings) {
        // The replacement font is written back to the settings component, so its Font() changes
        // too, not just the window's copy.
        if (!IsTrueTypeFont(settings->Font())) {
            QFont arial(QStringLiteral("Arial"), 16);
            arial.setBold(true);
            settings->SetFont(arial);
        }
        textFont_ = settings->Font();
        textColor_ = settings->TextColor();
    }
    paintFont_ = textFont_;
}

TMorvikHintWindow::~TMorvikHintWindow() = default;

bool TMorvikHintWindow::IsTrueTypeFont(const QFont& font)
{
    // QFontInfo describes the font actually matched, which may differ from the one requested. The
    // test is whether that font scales smoothly, not which file format it has.
    const QFontInfo info(font);
    return QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
}

void TMorvikHintWindow::SetFont(const QFont& font)
{
    // The window's font has already become Arial when the exception leaves, so a caller that
    // catches it does not keep the earlier font.
    if (!IsTrueTypeFont(font)) {
        textFont_ = QFont(QStringLiteral("Arial"));
        throw Exception(QStringLiteral("Please select a TrueType font for Hint"));
    }
    textFont_ = font;
}

void TMorvikHintWindow::SetTextColor(const QColor& color)
{
    textColor_ = color;
    update();
}

QSize TMorvikHintWindow::CalcSize(const QString& text) const
{
    // Measures with the font reduced by ActivateHint and without wrapping to a width, unlike
    // CalcHintRect, which uses textFont_.
    return QFontMetrics(paintFont_).size(0, text);
}

QRect TMorvikHintWindow::CalcHintRect(int maxWidth, const QString& text) const
{
    const QRect bounds =
        QFontMetrics(textFont_).boundingRect(QRect(0, 0, maxWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, text);
    return QRect(0, 0, bounds.width() + 6, bounds.height() + 2);
}

bool TMorvikHintWindow::textShaped() const
{
    return settings_ && (settings_->ShapeKind() == skText || settings_->ShapeKind() == skNotText);
}

void TMorvikHintWindow::ActivateHint(const QRect& rect, const QString& text)
{
    text_ = text;
    // Text measuring 100 by 14 arrives from CalcHintRect as 106 by 16 and becomes 112 by 20 here.
    // Shapes other than letters grow again, to 118 by 26, which leaves room for the text's offset
    // of (8, 5) in paintEvent.
    QRect r = rect.adjusted(0, 0, 6, 4);
    main_ = frame_ = shadow_ = QRegion();
    const TShapeKind kind = settings_ ? settings_->ShapeKind() : skRectangle;
    if (!textShaped()) {
        r.adjust(0, 0, 6, 6);
        const int w = r.width();
        const int h = r.height();
        switch (kind) {
        case skEllipse: main_ = ellipse(0, 0, w, h); break;
        case skRoundRectangle: {
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, w, h), 12.5, 12.5);
            main_ = regionOfPath(path, r.size());
            break;
        }
        case skCircle:
            // Two ellipses, each two thirds of the width, overlapping in the middle.
            main_ = ellipse(0, 0, w / 6 + w / 2, h).united(ellipse(w / 2 - w / 6, 0, w, h));
            break;
        default: main_ = QRegion(0, 0, w, h); break;
        }
        frame_ = main_;
        shadow_ = kind == skCircle ? main_ : main_.translated(-2, 2).subtracted(main_);
        // Starts from the settings' font on each call, so the reduction by one does not add up
        // over several hints. A font sized in pixels reports a point size of -1, hence the second
        // branch; sizes of 1 or less stay as they are.
        paintFont_ = settings_ ? settings_->Font() : textFont_;
        if (paintFont_.pointSizeF() > 1)
            paintFont_.setPointSizeF(paintFont_.pointSizeF() - 1);
        else if (paintFont_.pixelSize() > 1)
            paintFont_.setPixelSize(paintFont_.pixelSize() - 1);
    } else {
        // The window is the outline of the letters.
        QPainterPath path;
        // addText takes the baseline, so the ascent moves the letters down from the window's top
        // edge instead of leaving them above it.
        path.addText(0, QFontMetrics(textFont_).ascent(), textFont_, text);
        main_ = regionOfPath(path, r.size());
        frame_ = main_;
        shadow_ = main_;
        if (kind == skText)
            shadow_.translate(-2, 2);
        else
            main_ = main_.united(shadow_);
    }
    setGeometry(r);
    // The mask is in window coordinates, which is why the regions are built from (0, 0). It is set
    // before show so that the full rectangle does not appear first.
    setMask(main_);
    show();
    raise();
    update();
}

void TMorvikHintWindow::paintEvent(QPaintEvent*)
{
    TMorvikHint* s = settings_;
    // The settings may have been destroyed before the window. paintBackground uses them without
    // testing again and relies on this check.
    if (!s)
        return;
    QPainter p(this);
    const int w = width();
    const int h = height();
    if (textShaped()) {
        fillRegion(p, shadow_, Qt::black);
        paintBackground(p, w, h);
        if (s->HasFrame())
            frameRegion(p, frame_, s->FrameColor());
        return;
    }
    // The layers go from back to front, as the background covers the whole rectangle. This grey
    // stays visible where paintBackground leaves pixels untouched, as with a null picture.
    p.fillRect(rect(), kGrey);
    fillRegion(p, shadow_, s->TextColor());
    paintBackground(p, w, h);
    p.setFont(paintFont_);
    p.setPen(s->TextColor());
    p.drawText(QRect(8, 5, w - 8, h - 5), Qt::AlignLeft | Qt::AlignTop, text_);
    if (s->HasFrame())
        frameRegion(p, frame_, s->FrameColor());
}

void TMorvikHintWindow::paintBackground(QPainter& p, int w, int h)
{
    TMorvikHint* s = settings_;
    if (s->BackgroundKind() == bkPicture) {
        const QImage picture = s->Picture();
        // This also protects the divisions by the picture's width and height below.
        if (picture.isNull()) {
            s->SetBackgroundKind(bkFill);  // from the next paint on
            return;
        }
        const int pw = picture.width();
        const int ph = picture.height();
        // The inclusive limits add the partly visible last tile: a width of 100 with 40-pixel
        // tiles draws columns 0 to 2, covering 120. Anything past the edge is clipped.
        for (int column = 0; column <= w / pw; ++column)
            for (int row = 0; row <= h / ph; ++row)
                p.drawImage(pw * column, ph * row, picture);
        return;
    }
    const QColor start = s->StartColor();
    const QColor end = s->EndColor();
    p.save();
    switch (s->FillMode()) {
    case GradUpDown:
        // Always 256 bands, whatever the height.
        for (int i = 0; i < 256; ++i) {
            // Each band ends where the next begins, so rows are neither skipped nor painted twice.
            // With a height of 26, bands 0 to 8 are empty and band 9 paints row 0; with 512, each
            // band is two rows high.
            const int top = i * h / 256;
            const int bottom = (i + 1) * h / 256;
            if (bottom > top)
                p.fillRect(0, top, w, bottom - top, blend(start, end, i, 255, true));
        }
        break;
    case GradLeftRight:
        for (int x = 0; x <= w; ++x)
            p.fillRect(x, 0, 1, h, blend(start, end, x, w, false));
        break;
    case GradDiagonal1:
    case GradDiagonal2:
        // Each line joins points of equal colour, and w + h steps sweep from one corner to the
        // opposite one. GradDiagonal1 starts at the top left, GradDiagonal2 at the bottom left.
        // Line ends outside the window are clipped.
        for (int x = 0; x <= w + h; ++x) {
            p.setPen(QPen(blend(start, end, x, w + h, false), 0));
            if (s->FillMode() == GradDiagonal1)
                p.drawLine(x, 0, 0, x);
            else
                p.drawLine(0, h - x, x, h);
        }
        break;
    }
    p.restore();
}
