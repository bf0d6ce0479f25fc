#pragma once
// Driving data-aware windows in tests: a shown, active window (so that the
// focus moves as it does on screen), keys sent the way the keyboard sends
// them (press to the control with the focus, release to whichever control
// has it by then), and a recorder of the errors the application shows.
#include "platform/core/Application.h"
#include "platform/ui/Form.h"
#include "tests/support/Asteapta.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace uitest {

// A window shown on the offscreen platform and made the active one.
struct ActiveWindow {
    TForm form{nullptr, QStringLiteral("fTest")};

    // The controls' own keys are tried in it: an Escape none of them takes
    // leaves the window in place.
    ActiveWindow()
    {
        form.resize(640, 480);
        form.EscapeCloses = false;
    }

    // Call once the controls are placed.
    void Show()
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return form.isActiveWindow(); }))
            << "the test window did not become active";
    }
};

using testsupport::WaitUntil;

// Shows a window and waits until it is the active one, as on screen.
inline void ShowActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(WaitUntil([w] { return w->isActiveWindow(); })) << "the window did not become active";
}

// Gives a control the focus and waits until it has it.
inline void Focus(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(WaitUntil([w] { return w->hasFocus(); })) << "the focus did not reach the control";
}

inline QWidget* Focused() { return QApplication::focusWidget(); }

// The windows of the program that stay on top and are on screen, by name.
inline QStringList FerestreDeasupra()
{
    QStringList nume;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            nume << w->objectName();
    return nume;
}

inline int KeyOfChar(QChar c)
{
    const QChar u = c.toUpper();
    if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ')
        return u.unicode();
    return 0;
}

// One key as the keyboard sends it.
inline void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = Focused();
    ASSERT_NE(target, nullptr) << "no control has the focus";
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    target = Focused();
    ASSERT_NE(target, nullptr);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

inline void Type(const QString& text)
{
    for (QChar c : text)
        Key(KeyOfChar(c), QString(c));
}

inline void Click(QWidget* w, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Runs `act` inside the running event loops once `f` is the window in front
// (the last modal window, and shown): the way a test drives nested modal
// windows for real. A window that has not come by the deadline is a
// failure, and every window is then closed so that no loop is left running.
inline void WhenInFront(TForm* f, std::function<void()> act,
                        QDeadlineTimer deadline = QDeadlineTimer(testsupport::WaitDeadlineMs))
{
    QTimer::singleShot(5, [f, act = std::move(act), deadline]() mutable {
        if (TForm::ActiveForm() == f && f->isVisible()) {
            act();
            return;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE() << f->Name.toStdString() << " never came in front";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<TForm*>(w); t && t->isVisible())
                    t->Close();
            return;
        }
        WhenInFront(f, std::move(act), deadline);
    });
}

// Errors the application shows, instead of message boxes.
struct ErrorRecorder {
    QStringList shown;
    std::function<void(const QString&)> previous = Application->ExceptionDisplay;
    ErrorRecorder()
    {
        Application->ExceptionDisplay = [this](const QString& m) { shown.append(m); };
    }
    ~ErrorRecorder() { Application->ExceptionDisplay = previous; }
};

// Answers each message box that comes in front with `raspunde` (which clicks
// one of its buttons), looking every 10 ms. When no box has come by the
// deadline the test fails and every dialog left open is closed, so that no
// loop waits for ever. It stops with its scope.
class RaspunsCutii {
public:
    explicit RaspunsCutii(std::function<void(QMessageBox*)> raspunde)
    {
        sonda_.setInterval(10);
        QObject::connect(&sonda_, &QTimer::timeout, [this, raspunde = std::move(raspunde)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                ++raspunse_;
                raspunde(box);
                return;
            }
            if (raspunse_ > 0 || !termen_.hasExpired())
                return;
            sonda_.stop();
            ADD_FAILURE() << "the message box never came in front";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        sonda_.start();
    }
    void Opreste() { sonda_.stop(); }

private:
    QTimer sonda_;
    QDeadlineTimer termen_{testsupport::WaitDeadlineMs};
    int raspunse_ = 0;
};

}  // namespace uitest
