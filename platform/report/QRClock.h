#pragma once
// The reports' clock: the moment a run starts (its printed date and time)
// and what DATE and TIME give in an expression. The system clock, unless a
// fixed moment is set (tests, which then expect literal dates at any hour).
#include <QDateTime>
#include <functional>

using TReportClock = std::function<QDateTime()>;

// The clock's reading now.
QDateTime ReportNow();
// Sets the clock; an empty one gives back the system clock.
void SetReportClock(TReportClock clock);
