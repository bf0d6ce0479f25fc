#include "platform/core/Application.h"

#include "platform/core/Exceptions.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

TApplication* Application = nullptr;

namespace {

// One heap for every thread of the program, set before Qt starts any. A
// thread's heap of its own gives back its free top at each large free: the
// report writer's thread frees a buffer of tens of megabytes at every page
// it writes, and would fault as much memory in again for the next page (a
// fifth of a large export's time). The program's threads seldom allocate
// at the same time.
int& oneHeap(int& argc)
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
    return argc;
}

// The platform's style, with one rule of the program's: an edit box the
// clerk cannot type in is drawn on the grey of a disabled one instead of the
// white of a field to fill. A box says so itself (kReadOnlyLook) when it may become
// writable under its own rules (a field over a dataset); any other is
// judged by its read-only setting.
class ReadOnlyLookStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelLineEdit && widget && LooksReadOnly(*widget)) {
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
                QStyleOptionFrame grey(*frame);
                grey.palette.setColor(QPalette::Base, ReadOnlyBase(frame->palette));
                QProxyStyle::drawPrimitive(element, &grey, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static bool LooksReadOnly(const QWidget& widget)
    {
        if (const QVariant said = widget.property(kReadOnlyLook); said.isValid())
            return said.toBool();
        const auto* edit = qobject_cast<const QLineEdit*>(&widget);
        return edit && edit->isReadOnly();
    }
};

}  // namespace

const char* const kReadOnlyLook = "kelboReadOnlyLook";

QColor ReadOnlyBase(const QPalette& palette)
{
    // The windows' own colour may be the white of the fields (a setting).
    const QColor alb = palette.color(QPalette::Active, QPalette::Base);
    const QColor gri = palette.color(QPalette::Disabled, QPalette::Base);
    return gri != alb ? gri : alb.darker(108);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(oneHeap(argc), argv)
{
    // Qt has just taken the workstation's locale for the C library; numbers
    // keep the point whatever the clerk's regional settings say.
    std::setlocale(LC_NUMERIC, "C");
    Application = this;
    Title = applicationName();
    setStyle(new ReadOnlyLookStyle(style()->name()));
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

namespace {
const char* const kWayOut = "kelboWayOut";
}

void ClerkLeaving::MarkWayOut(QObject* button)
{
    if (button)
        button->setProperty(kWayOut, true);
}

bool ClerkLeaving::IsWayOut(const QObject* object) { return object && object->property(kWayOut).toBool(); }

bool ClerkLeaving::IsEscape(const QEvent* event)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

bool ClerkLeaving::Leaves(const QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (IsEscape(event))
            return true;
        [[fallthrough]];
    // What presses a button: the mouse let go on it, Space let go or Enter
    // on it, its accelerator and the timer of the press that follows.
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Timer:
        return receiver->isWidgetType() && IsWayOut(receiver);
    default:
        return false;
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    std::optional<ClerkLeaving> leaving;
    if (ClerkLeaving::Leaves(receiver, event))
        leaving.emplace(!ClerkLeaving::IsEscape(event));
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Qt's frames it came through have been left half done: better the
        // clerk sees the error and goes on than the program ends.
        const std::exception_ptr error = std::current_exception();
        HandleException(error);
        if (ErrorThroughQt)
            ErrorThroughQt(ErrorMessage(error));
        return false;
    }
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (...) {
        ShowException(ErrorMessage(std::current_exception()));
    }
}

void TApplication::ShowException(const QString& message)
{
    if (ExceptionDisplay) {
        ExceptionDisplay(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (QThread::currentThread() == thread())
        QMessageBox::critical(activeWindow(), Title, message);
}

QString TApplication::ExeName() { return QCoreApplication::applicationFilePath(); }

bool TApplication::Guard(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (...) {
        if (Application)
            Application->HandleException(std::current_exception());
        else
            std::fprintf(stderr, "%s\n", ErrorMessage(std::current_exception()).toLocal8Bit().constData());
        return false;
    }
}
