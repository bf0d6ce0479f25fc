#pragma once
// The application object: the Qt application with the behaviour the program
// expects of it. An error that escapes an event handler is shown to the user
// and the program goes on with the next event. It owns the windows and
// data modules created at start-up, which are found by name among its
// components. From its creation on, the C library's numeric locale is "C".
#include "platform/core/Component.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class TApplication : public QApplication, public TComponent {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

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

    // Runs f, showing any error it raises instead of letting it escape.
    static void Guard(const std::function<void()>& f);
};

// The one application object, set while it exists.
extern TApplication* Application;
