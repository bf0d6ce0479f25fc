#include "components/uQuenorButton.h"

#include "platform/core/Application.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Form.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Paints the parts of the work image that the gradient must find again; it
// never reaches the screen.
constexpr QRgb kMarker = qRgb(0x80, 0x03, 0x31);

bool isMarker(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    return (image.pixel(x, y) & 0xFFFFFF) == (kMarker & 0xFFFFFF);
}

// A rounded rectangle covering exactly the pixels of r, corners from an
// ellipse xr by yr.
void fillRounded(QPainter& p, const QRect& r, int xr, int yr, const QBrush& brush)
{
    if (r.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawRoundedRect(QRectF(r), std::max(0, xr) / 2.0, std::max(0, yr) / 2.0);
}

// The face: the outline is drawn inside the face's rectangle, so that the
// face keeps its size whatever the border and the inside is known exactly.
void drawFace(QPainter& p, const QRect& r, int xr, int yr, int border, const QColor& borderColor,
              const QBrush& fill)
{
    if (border > 0)
        fillRounded(p, r, xr, yr, borderColor);
    fillRounded(p, r.adjusted(border, border, -border, -border), xr - 2 * border, yr - 2 * border, fill);
}

int clampChannel(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// A disabled tile's text, on its flat face: halfway between its colour and
// the face's, read as there but not to be pressed.
QColor disabledColor(const QColor& text, const QColor& face)
{
    return QColor((text.red() + face.red()) / 2, (text.green() + face.green()) / 2, (text.blue() + face.blue()) / 2);
}

// The decoration is sized in points, as the tiles' fonts were designed.
double pointSize(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / 96.0;
}

}  // namespace

TQuenorButton::TQuenorButton(QWidget* parent, TComponent* owner, const QString& name)
    : QWidget(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    resize(64, 32);
}

TQuenorButton::~TQuenorButton() = default;

void TQuenorButton::SetXRound(int value)
{
    xRound_ = value;
    UpdatePaint();
}

void TQuenorButton::SetYRound(int value)
{
    yRound_ = value;
    UpdatePaint();
}

void TQuenorButton::SetCaption(const QString& value)
{
    caption_ = value;
    UpdatePaint();
}

void TQuenorButton::SetFirstCaption(const QString& value)
{
    firstCaption_ = value;
    bindAction();
    UpdatePaint();
}

void TQuenorButton::SetXShadowDepth(int value)
{
    xShadowDepth_ = value;
    UpdatePaint();
}

void TQuenorButton::SetYShadowDepth(int value)
{
    yShadowDepth_ = value;
    UpdatePaint();
}

void TQuenorButton::SetFromColor(const QColor& value)
{
    fromColor_ = value;
    UpdatePaint();
}

void TQuenorButton::SetToColor(const QColor& value)
{
    toColor_ = value;
    UpdatePaint();
}

void TQuenorButton::SetBorderColor(const QColor& value)
{
    borderColor_ = value;
    UpdatePaint();
}

void TQuenorButton::SetBorderSize(int value)
{
    borderSize_ = value;
    UpdatePaint();
}

void TQuenorButton::SetCaptionFont(const QFont& value)
{
    captionFont_ = value;
    UpdatePaint();
}

void TQuenorButton::SetFirstCaptionFont(const QFont& value)
{
    firstCaptionFont_ = value;
    UpdatePaint();
}

void TQuenorButton::SetCaptionColor(const QColor& value)
{
    captionColor_ = value;
    UpdatePaint();
}

void TQuenorButton::SetFirstCaptionColor(const QColor& value)
{
    firstCaptionColor_ = value;
    UpdatePaint();
}

void TQuenorButton::SetActionList(TActionList* value)
{
    actionList_ = value;
    bindAction();
    UpdatePaint();
}

void TQuenorButton::SetTrueShadow(bool value)
{
    trueShadow_ = value;
    UpdatePaint();
}

void TQuenorButton::SetTubeEfect(bool value)
{
    tubeEfect_ = value;
    UpdatePaint();
}

void TQuenorButton::SetDecoration(bool value)
{
    decoration_ = value;
    UpdatePaint();
}

void TQuenorButton::bindAction()
{
    if (!actionList_ || firstCaption_.isEmpty())
        return;
    const QChar c = firstCaption_.at(0);
    QList<QKeySequence> keys;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        const auto digit = Qt::Key(Qt::Key_0 + (c.unicode() - '0'));
        keys = {QKeySequence(QKeyCombination(Qt::KeypadModifier, digit)), QKeySequence(QKeyCombination(digit))};
    } else {
        keys = {QKeySequence(QKeyCombination(Qt::Key(c.toUpper().unicode())))};
    }
    // The action belongs to the list and may outlive the button.
    QPointer<TQuenorButton> self(this);
    actionList_->Add(Name + QStringLiteral("Action"), caption_, keys, [self] {
        if (self)
            self->ActionExecute();
    });
}

void TQuenorButton::setPressed(bool value)
{
    pressed_ = value;
    UpdatePaint();
}

void TQuenorButton::click()
{
    if (OnClick)
        OnClick();
    Q_EMIT clicked();
}

void TQuenorButton::clickShowingPressed()
{
    // Drawn released afterwards even when the handler raised, or the tile
    // would stay down.
    try {
        click();
    } catch (...) {
        setPressed(false);
        throw;
    }
    setPressed(false);
}

void TQuenorButton::ActionExecute()
{
    if (!isEnabled())
        return;
    setPressed(true);
    clickShowingPressed();
}

void TQuenorButton::mousePressEvent(QMouseEvent* event)
{
    setPressed(true);
    event->accept();
}

void TQuenorButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        TApplication::Guard([this] { clickShowingPressed(); });
    else
        setPressed(false);
}

void TQuenorButton::UpdatePaint()
{
    // Before the first paint there is no background to draw on; during a
    // paint, the paint itself draws the new state and must not be
    // re-entered by the pending events. The paint that follows composes the
    // tile on a fresh snapshot, which is the old one unless the form itself
    // changed, and then it is the right one.
    if (snapshot_.isNull() || painting_)
        return;
    update();
    TApplication::ProcessMessages();
}

void TQuenorButton::paintEvent(QPaintEvent*)
{
    // The snapshot runs the form's own painting, which may set a property.
    painting_ = true;
    if (takeSnapshot()) {
        QPainter p(this);
        p.drawImage(0, 0, compose());
    }
    painting_ = false;
}

bool TQuenorButton::takeSnapshot()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return false;
    if (!dynamic_cast<TForm*>(parent)) {
        reportNoForm();
        return false;
    }
    // The form's own drawing without its children, so the tiles never draw
    // themselves or each other into the background.
    QImage shot(size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    parent->render(&shot, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    snapshot_ = shot;
    return true;
}

void TQuenorButton::reportNoForm()
{
    // A message box shown from inside a paint event would run an event loop
    // in the middle of painting; it is shown from the event loop instead,
    // one for the paints that came before it.
    if (reportQueued_)
        return;
    reportQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reportQueued_ = false;
            const QString message = QStringLiteral("Nu pot copia din Canvas-u' parintelui !!!");
            if (Application)
                Application->ShowException(message);
            else
                qWarning("%s", qPrintable(message));
        },
        Qt::QueuedConnection);
}

QImage TQuenorButton::compose() const
{
    const int W = width();
    const int H = height();
    const int XS = std::max(0, xShadowDepth_);
    const int YS = std::max(0, yShadowDepth_);
    const int B = std::max(0, borderSize_);
    const int dx = pressed_ ? XS : 0;
    const int dy = pressed_ ? YS : 0;

    QImage work(W, H, QImage::Format_RGB32);
    work.fill(Qt::black);
    QPainter p(&work);
    p.drawImage(0, 0, snapshot_);

    if (!pressed_) {
        const QRect shadow(XS, YS, W - XS, H - YS);
        if (trueShadow_) {
            const QImage background = work.copy();
            fillRounded(p, shadow, xRound_, yRound_, QColor(kMarker));
            // Darkness per pixel: full at the inner edge of a band twice the
            // depth wide, fading outwards; only the marked pixels (the
            // shadow's shape) are darkened. A band wider than the face can
            // begin above or left of the shadow's rounded corner, so the
            // scan skips to the shape before it stops at its end; otherwise
            // the marker would show under the face. Only the two bands can
            // darken: the rows from y0 down and, above them, the columns
            // from x0 right; the darkness is kept for them alone.
            const int y0 = std::max(0, H - 2 * YS);
            const int x0 = std::max(0, W - 2 * XS);
            std::vector<double> bottomBand(static_cast<size_t>(H - y0) * static_cast<size_t>(W), 0.0);
            std::vector<double> rightBand(static_cast<size_t>(y0) * static_cast<size_t>(W - x0), 0.0);
            auto at = [&](int x, int y) -> double& {
                return y >= y0 ? bottomBand[static_cast<size_t>(y - y0) * W + x]
                               : rightBand[static_cast<size_t>(y) * (W - x0) + (x - x0)];
            };
            for (int x = XS; x < W; ++x) {
                int y = y0;
                while (y < H && !isMarker(work, x, y))
                    ++y;
                for (; y < H && isMarker(work, x, y); ++y)
                    at(x, y) = double(H - y) / (2 * YS);
            }
            for (int y = YS; y < H; ++y) {
                int x = x0;
                while (x < W && !isMarker(work, x, y))
                    ++x;
                for (; x < W && isMarker(work, x, y); ++x) {
                    const double d = double(W - x) / (2 * XS);
                    if (at(x, y) == 0 || at(x, y) > d)
                        at(x, y) = d;
                }
            }
            for (int y = 0; y < H; ++y)
                for (int x = y >= y0 ? 0 : x0; x < W; ++x) {
                    const double d = at(x, y);
                    if (d == 0)
                        continue;
                    const QRgb c = background.pixel(x, y);
                    work.setPixel(x, y,
                                  qRgb(clampChannel(qRed(c) - d * qRed(c)), clampChannel(qGreen(c) - d * qGreen(c)),
                                       clampChannel(qBlue(c) - d * qBlue(c))));
                }
        } else {
            fillRounded(p, shadow, xRound_, yRound_, QBrush(Qt::black, Qt::DiagCrossPattern));
        }
    }

    const QRect face = pressed_ ? QRect(XS, YS, W - XS, H - YS) : QRect(0, 0, W - XS, H - YS);
    // A face with no room inside its border has no gradient to show, and a
    // disabled tile none to offer: they are drawn flat.
    const int gradientRows = H - YS - 2 * B;
    if (tubeEfect_ && gradientRows > 0 && isEnabled()) {
        drawFace(p, face, xRound_, yRound_, B, borderColor_, QColor(kMarker));
        const double stepR = double(toColor_.red() - fromColor_.red()) / gradientRows;
        const double stepG = double(toColor_.green() - fromColor_.green()) / gradientRows;
        const double stepB = double(toColor_.blue() - fromColor_.blue()) / gradientRows;
        const int lineWidth = std::max(B, 1);
        for (int y = B; y <= (H - YS) / 2; ++y) {
            int first = -1;
            for (int x = 0; x < W - XS - B; ++x)
                if (isMarker(work, dx + x, dy + y)) {
                    first = x;
                    break;
                }
            int last = -1;
            for (int x = W; x >= 1; --x)
                if (isMarker(work, dx + x, dy + y)) {
                    last = x;
                    break;
                }
            if (first < 0 || first >= last)
                continue;
            const QColor c(clampChannel(fromColor_.red() + y * stepR), clampChannel(fromColor_.green() + y * stepG),
                           clampChannel(fromColor_.blue() + y * stepB));
            // The line grows towards the middle, so it never covers the
            // outline; the lower half mirrors the upper one row for row.
            const int mirrored = H + dy - YS - 1 - y;
            p.fillRect(QRect(dx + first, dy + y, last - first + 1, lineWidth), c);
            p.fillRect(QRect(dx + first, mirrored - lineWidth + 1, last - first + 1, lineWidth), c);
        }
    } else {
        drawFace(p, face, xRound_, yRound_, B, borderColor_, fromColor_);
    }

    p.setBackgroundMode(Qt::TransparentMode);
    if (!firstCaption_.isEmpty()) {
        const double s = pointSize(firstCaptionFont_);
        const int half = (W - B - XS) / 2;
        if (decoration_) {
            const int left = int(std::lround(half - 1.5 * s + dx));
            const int right = int(std::lround(half + 1.7 * s + dx));
            const int top = dy + B;
            const int bottom = int(std::lround(dy + B + 1.7 * s));
            p.setPen(QPen(borderColor_, 2));
            p.setBrush(QBrush(fromColor_, Qt::DiagCrossPattern));
            p.drawEllipse(QRect(left, top, right - left, bottom - top));
        }
        p.setFont(firstCaptionFont_);
        p.setPen(isEnabled() ? firstCaptionColor_ : disabledColor(firstCaptionColor_, fromColor_));
        p.drawText(QRect(dx + B, dy + B, W - XS - 2 * B, (H + dy - B - YS) / 2 - dy - B), Qt::AlignHCenter | Qt::AlignTop,
                   firstCaption_);
    }
    p.setFont(captionFont_);
    p.setPen(isEnabled() ? captionColor_ : disabledColor(captionColor_, fromColor_));
    p.drawText(QRect(dx + B, dy + B, W - XS - 2 * B, H - YS - 2 * B), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    return work;
}
