#include "platform/ui/LedMatrix.h"

#include "platform/core/Application.h"

#include <QMouseEvent>
#include <QPainter>

TLedMatrix::TLedMatrix(QWidget* parent, TComponent* owner, const QString& name)
    : QWidget(parent), TComponent(owner, name)
{
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, Guarded([this] { Step(); }));
    SetInterval(interval_);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setFixedSize(sizeHint());
}

void TLedMatrix::SetText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    offset_ = 0;
    update();
}

void TLedMatrix::SetInterval(int ms)
{
    interval_ = ms;
    if (ms > 0)
        timer_.start(ms);
    else
        timer_.stop();
}

void TLedMatrix::SetChars(int chars)
{
    chars_ = std::max(1, chars);
    setFixedSize(sizeHint());
    update();
}

QSize TLedMatrix::sizeHint() const
{
    // Characters of 9 by 13 dots, each dot 2 pixels.
    return QSize(chars_ * 9 * 2, 13 * 2 + 4);
}

void TLedMatrix::Step()
{
    if (text_.isEmpty())
        return;
    // The text comes in from the right edge and leaves on the left.
    const int span = int(text_.size()) + chars_;
    offset_ = (offset_ + 1) % span;
    update();
}

void TLedMatrix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(height() - 6);
    f.setBold(true);
    p.setFont(f);
    p.setPen(DotColor);
    const QString shown = QString(chars_, u' ') + text_ + QString(chars_, u' ');
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown.mid(offset_, chars_));
    // The dot grid over the text: every other column and row darkened, in
    // one tiled fill (a line at a time took milliseconds at every step).
    static const QBrush grid = [] {
        QImage tile(2, 2, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter t(&tile);
        t.setPen(QColor(0, 0, 0, 150));
        t.drawLine(0, 0, 0, 1);
        t.drawLine(0, 0, 1, 0);
        t.end();
        return QBrush(tile);
    }();
    p.fillRect(rect(), grid);
}

void TLedMatrix::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        TApplication::Guard(OnClick);
}
