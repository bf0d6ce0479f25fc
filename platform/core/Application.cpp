#include "platform/core/Application.h"

#include "platform/core/Exceptions.h"

#include <QMessageBox>
#include <QThread>
#include <clocale>
#include <cstdio>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt has just taken the workstation's locale for the C library; numbers
    // keep the point whatever the clerk's regional settings say.
    std::setlocale(LC_NUMERIC, "C");
    Application = this;
    Title = applicationName();
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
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

void TApplication::Guard(const std::function<void()>& f)
{
    try {
        f();
    } catch (...) {
        if (Application)
            Application->HandleException(std::current_exception());
        else
            std::fprintf(stderr, "%s\n", ErrorMessage(std::current_exception()).toLocal8Bit().constData());
    }
}
