#pragma once
// Dates as the windows show them to a Romanian clerk: "01.01.2012" and
// "14.12.2026 13:30:26", the time left out at midnight. Files and reports keep
// the program's own form (DateToStr).
#include <QDate>
#include <QDateTime>
#include <QString>

inline QString DateToWindowStr(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

inline QString DateTimeToWindowStr(const QDateTime& dateTime)
{
    if (dateTime.time() == QTime(0, 0))
        return DateToWindowStr(dateTime.date());
    return dateTime.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
