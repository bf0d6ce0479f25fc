#pragma once
// Waiting in tests for a condition, never for a time: the event loop runs
// (and the thread yields) until the condition holds or a deadline passes,
// which only a fault reaches, however loaded the machine.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <functional>

namespace testsupport {

// The deadline of a wait: long enough for a machine under any load.
inline constexpr int WaitDeadlineMs = 30000;

// Runs the event loop until `condition` holds; false when the deadline
// passed first.
inline bool WaitUntil(const std::function<bool()>& condition, int deadlineMs = WaitDeadlineMs)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// What happens while the program runs a long work, seen from a timer of
// the program's own event loop: `pas` every 20 ms, only while the windows
// are served (as long as it lives).
class InTimp {
public:
    explicit InTimp(std::function<void()> pas) : pas_(std::move(pas))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { pas_(); });
        timer_.start(20);
    }

private:
    std::function<void()> pas_;
    QTimer timer_;
};

}  // namespace testsupport
