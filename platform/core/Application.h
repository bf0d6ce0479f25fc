#pragma once
// The application object: the Qt application with the behaviour the program
// expects of it. An error of an event handler is shown to the user where
// it happens and the program goes on with the next event: Qt's widgets are
// built without exceptions, so an error may never pass through Qt's own
// code (their state would be left half done). Handlers that Qt calls run
// through Guard, or are connected through Guarded. It owns the windows and
// data modules created at start-up, which are found by name among its
// components. From its creation on, the C library's numeric locale is "C".
#include "platform/core/Component.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

class TApplication : public QApplication, public TComponent {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The last stand: an error that came out of an event through Qt's own
    // code is a handler's fault. It is shown as any error, and told to
    // ErrorThroughQt (tests fail on it).
    bool notify(QObject* receiver, QEvent* event) override;
    std::function<void(const QString&)> ErrorThroughQt;

    // Lets the pending events run (repaints, input), as long loops do
    // between rows.
    static void ProcessMessages();

    // Shows an error that no one caught. The silent abort is not shown.
    void HandleException(std::exception_ptr error);
    void ShowException(const QString& message);

    // How an uncaught error is shown; the windows layer puts its message box
    // here, tests put a recorder.
    std::function<void(const QString&)> ExceptionDisplay;

    // The program's title, used as the caption of plain messages.
    QString Title;

    // Full path of the running program.
    static QString ExeName();

    // Runs f, showing any error it raises instead of letting it escape;
    // false when it raised one.
    static bool Guard(const std::function<void()>& f);
};

// The clerk is leaving where he is: his Escape key, a window's close
// button, or a button of a window that takes him out of it (its own "X",
// "Inchide", "Iesire": MarkWayOut) is being handled. What that would drop of
// what he typed is asked first (platform/ui), once: a "Da" he gives to any
// question meanwhile is his word for the rest of it.
class ClerkLeaving {
public:
    // A button whose press (a click, its keys, its accelerator) is the
    // clerk leaving, as his Escape is.
    static void MarkWayOut(QObject* button);
    static bool IsWayOut(const QObject* object);
    // The clerk's event that leaves: Escape pressed, or a way out pressed
    // (which closes its window).
    static bool Leaves(const QObject* receiver, const QEvent* event);
    static bool IsEscape(const QEvent* event);

    // `closes`: he leaves the window itself (its close button, a way out),
    // not only what he typed (his Escape, which a field or a row may take).
    explicit ClerkLeaving(bool closes = false) : closes_(closes)
    {
        ++depth_;
        if (closes_)
            ++closing_;
    }
    ~ClerkLeaving()
    {
        if (closes_)
            --closing_;
        if (--depth_ == 0)
            agreed_ = false;
    }
    ClerkLeaving(const ClerkLeaving&) = delete;
    ClerkLeaving& operator=(const ClerkLeaving&) = delete;

    static bool Now() { return depth_ > 0; }
    // He is leaving the window: what he typed goes with it.
    static bool Closing() { return closing_ > 0; }
    // He has said "Da" since the key (or the button) came.
    static bool Agreed() { return agreed_; }
    static void Agree()
    {
        if (depth_ > 0)
            agreed_ = true;
    }

private:
    bool closes_;
    static inline int depth_ = 0;
    static inline int closing_ = 0;
    static inline bool agreed_ = false;
};

// A slot for Qt's signals, timers and queued calls that shows its error
// where it happens (Guard) instead of letting it into Qt's code; it takes
// the arguments f takes.
template <class F>
class GuardedSlot {
public:
    explicit GuardedSlot(F f) : f_(std::move(f)) {}
    template <class... A>
    auto operator()(A&&... a) -> decltype(std::declval<F&>()(std::forward<A>(a)...), void())
    {
        TApplication::Guard([&] { f_(std::forward<A>(a)...); });
    }

private:
    F f_;
};

template <class F>
GuardedSlot<F> Guarded(F f)
{
    return GuardedSlot<F>(std::move(f));
}

// The property of an edit box that says whether it looks read-only (drawn
// on ReadOnlyBase): set by a box whose read-only setting is not what the
// clerk may do (a field over a dataset, writable once typing puts the
// dataset into edit); a box without it looks as its read-only setting says.
extern const char* const kReadOnlyLook;
// The background of an edit box the clerk cannot type in: the grey of a
// disabled box of that palette (a shade darker than its white when the two
// are one).
QColor ReadOnlyBase(const QPalette& palette);

// The one application object, set while it exists.
extern TApplication* Application;
