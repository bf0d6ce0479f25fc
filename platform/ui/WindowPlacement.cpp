#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {

// The frame of the last window framed by the window manager: the guess for
// a window not framed yet.
QMargins g_lastFrame;

QMargins frameOf(const QWidget& w)
{
    const QRect inner = w.geometry();
    const QRect outer = w.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

void WindowPlacement::Keep(QWidget* window) { new WindowPlacement(window); }

bool WindowPlacement::Placeable() const
{
    return window_->isWindow() &&
           !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || fitting_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window reaches the screen: the place set here is
        // the one it is mapped at, and the dialog's own centring is passed by.
        if (!event->spontaneous() && Placeable()) {
            fitPending_ = true;
            // The first time, the dialog centres itself; it is fitted once framed.
            if (!last_.isNull() && Restore())
                FitOnScreen();
        }
        break;
    case QEvent::Hide:
        if (!event->spontaneous() && Placeable())
            Remember();
        fitPending_ = false;
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager framed or placed it.
        if (event->spontaneous() && fitPending_ && Placeable())
            FitOnScreen();
        break;
    case QEvent::WindowActivate:
        if (fitPending_ && Placeable())
            FitOnScreen();
        fitPending_ = false;
        break;
    default: break;
    }
    return false;
}

void WindowPlacement::Remember()
{
    last_ = window_->geometry();
    const QMargins frame = frameOf(*window_);
    if (!frame.isNull())
        frame_ = frame;
}

bool WindowPlacement::Restore()
{
    // Placed by the program since it was hidden: that place stands.
    if (window_->geometry() != last_)
        return false;
    window_->setGeometry(last_);
    return true;
}

void WindowPlacement::FitOnScreen()
{
    QScreen* screen = window_->screen();
    if (!screen)
        return;
    QMargins frame = frameOf(*window_);
    if (frame.isNull()) {
        frame = frame_.isNull() ? g_lastFrame : frame_;
    } else {
        // Framed: fitted once now; a move the clerk makes later is his.
        g_lastFrame = frame;
        fitPending_ = false;
    }
    const QRect free = screen->availableGeometry();
    QRect inner = window_->geometry();
    const int room = free.height() - frame.top() - frame.bottom();
    if (inner.height() > room)
        inner.setHeight(qMax(window_->minimumHeight(), room));
    if (inner.bottom() + frame.bottom() > free.bottom())
        inner.moveBottom(free.bottom() - frame.bottom());
    if (inner.top() - frame.top() < free.top())
        inner.moveTop(free.top() + frame.top());
    if (inner == window_->geometry())
        return;
    fitting_ = true;
    window_->setGeometry(inner);
    fitting_ = false;
}
