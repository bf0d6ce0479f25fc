/*
 * Keeps one process-wide clock function; while it is empty, the system time answers.
 */
#include "platform/report/QRClock.h"

#include "platform/core/DateUtils.h"

namespace {
TReportClock g_clock;
}  // namespace

QDateTime ReportNow() { return g_clock ? g_clock() : Now(); }

void SetReportClock(TReportClock clock) { g_clock = std::move(clock); }
