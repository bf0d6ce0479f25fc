/*
 * Checks, reads and prints calendar dates, and converts them to and from day numbers. EncodeDate
 * and TryStrToDate both rest on IsValidDate, so a date that does not exist is refused before a
 * QDate is made from it. Printing goes through FormatDateTime, which walks a picture string from
 * left to right; DateToStr and DateTimeToStr only choose the picture. FormatSettings is shared by
 * both directions: its separator and short format decide how a date is printed and in what order
 * its parts are read back.
 */
#include "platform/core/DateUtils.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

#include <QStringList>
#include <cmath>

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInAMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range has 0 days, so EndOfMonth passes day 0 on to EncodeDate, which raises.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInAMonth(year, month);
}

QDate EncodeDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return QDate(year, month, day);
}

void DecodeDate(const QDate& date, int& year, int& month, int& day)
{
    year = date.year();
    month = date.month();
    day = date.day();
}

QDate Date() { return QDate::currentDate(); }
QDateTime Now() { return QDateTime::currentDateTime(); }

QDate IncMonth(const QDate& date, int months) { return date.addMonths(months); }

QDate StartOfMonth(int year, int month) { return EncodeDate(year, month, 1); }
QDate EndOfMonth(int year, int month) { return EncodeDate(year, month, DaysInAMonth(year, month)); }

QString DateToStr(const QDate& date) { return FormatDateTime(FormatSettings.ShortDateFormat, date); }

QString DateTimeToStr(const QDateTime& dateTime)
{
    QString s = DateToStr(dateTime.date());
    // Midnight counts as "no time given" and prints the date alone.
    if (dateTime.time() != QTime(0, 0))
        s += u' ' + FormatDateTime(FormatSettings.LongTimeFormat, dateTime);
    return s;
}

bool TryStrToDate(const QString& text, QDate& date)
{
    QString t = text.trimmed();
    // Bringing "." and "-" to the one separator lets a single split read "1.2.2024" and "1-2-2024"
    // alike.
    t.replace(u'.', FormatSettings.DateSeparator).replace(u'-', FormatSettings.DateSeparator);
    const QStringList parts = t.split(FormatSettings.DateSeparator);
    if (parts.size() != 3)
        return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || parts[i].trimmed().isEmpty())
            return false;
    }
    // The order follows the short format: day, month, year unless it says
    // otherwise.
    const QString f = FormatSettings.ShortDateFormat.toLower();
    int d = v[0], m = v[1], y = v[2];
    if (f.startsWith(u'm')) {
        m = v[0];
        d = v[1];
    } else if (f.startsWith(u'y')) {
        y = v[0];
        m = v[1];
        d = v[2];
    }
    // The century is added by the length of the year's text, not by its value: "49" becomes 2049,
    // "50" becomes 1950, while "0050" stays the year 50.
    const QString yearText = f.startsWith(u'y') ? parts[0].trimmed() : parts[2].trimmed();
    if (yearText.size() <= 2)
        y += y < 50 ? 2000 : 1900;
    if (!IsValidDate(y, m, d))
        return false;
    // The caller's date is written only here, so a failed reading leaves it as it was.
    date = QDate(y, m, d);
    return true;
}

QDate StrToDate(const QString& text)
{
    QDate d;
    if (!TryStrToDate(text, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

namespace {

const char* const kMonthNames[] = {"Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie",
                                   "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
const char* const kMonthShort[] = {"ian", "feb", "mar", "apr", "mai", "iun",
                                   "iul", "aug", "sep", "oct", "noi", "dec"};
const char* const kDayNames[] = {"luni", "marti", "miercuri", "joi", "vineri", "sambata", "duminica"};
const char* const kDayShort[] = {"Lu", "Ma", "Mi", "Jo", "Vi", "Sa", "Du"};

// Length of the run of one letter from i on, in either case; c must come in lower case.
int countRun(const QString& f, int i, QChar c)
{
    int n = 0;
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

}  // namespace

// Each pass handles one quoted literal, one am/pm mark or one run of the same letter, and moves i
// past what it used. lastWasHour carries the one piece of context between passes: whether a
// following "m" means minutes.
QString FormatDateTime(const QString& format, const QDateTime& dt)
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    bool lastWasHour = false;
    // Looked up before the walk, because an "h" is usually printed before the mark that turns it
    // into a 12-hour clock is reached.
    bool ampm = format.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
                format.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            int close = format.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the picture as its literal.
            if (close < 0)
                close = format.size();
            out += format.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // The marks are tried before the switch, which would otherwise copy the "a", print a date
        // separator for the "/" and read the "m" as a month.
        if (lc == u'a' && format.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (lc == u'a' && format.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? u'a' : u'p';
            i += 3;
            continue;
        }
        int n = countRun(format, i, lc);
        switch (lc.unicode()) {
        case u'd':
            // Five letters print the whole short date through DateToStr, so ShortDateFormat must
            // not itself contain "ddddd", or the two would call each other without end.
            if (n == 1) out += QString::number(date.day());
            else if (n == 2) out += QString::number(date.day()).rightJustified(2, u'0');
            else if (n == 3) out += QString::fromLatin1(kDayShort[date.dayOfWeek() - 1]);
            else if (n == 4) out += QString::fromLatin1(kDayNames[date.dayOfWeek() - 1]);
            else { out += DateToStr(date); n = 5; }
            if (n > 5) n = 5;
            lastWasHour = false;
            break;
        case u'm':
            // Separators and literals leave lastWasHour alone, so in "hh:mm" the "mm" still
            // follows the hour and prints minutes. Three or more letters are a month name even
            // there.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : QString::number(time.minute()).rightJustified(2, u'0');
            } else if (n == 1) out += QString::number(date.month());
            else if (n == 2) out += QString::number(date.month()).rightJustified(2, u'0');
            else if (n == 3) out += QString::fromLatin1(kMonthShort[date.month() - 1]);
            else { out += QString::fromLatin1(kMonthNames[date.month() - 1]); n = 4; }
            lastWasHour = false;
            break;
        case u'y':
            if (n <= 2) out += QString::number(date.year() % 100).rightJustified(2, u'0');
            else out += QString::number(date.year()).rightJustified(4, u'0');
            lastWasHour = false;
            break;
        case u'h': {
            int h = time.hour();
            // On the 12-hour clock, 0 and 12 both print as 12, and 13 prints as 1.
            if (ampm) { h %= 12; if (h == 0) h = 12; }
            out += n == 1 ? QString::number(h) : QString::number(h).rightJustified(2, u'0');
            if (n > 2) n = 2;
            lastWasHour = true;
            break;
        }
        case u'n':
            out += n == 1 ? QString::number(time.minute()) : QString::number(time.minute()).rightJustified(2, u'0');
            if (n > 2) n = 2;
            lastWasHour = false;
            break;
        case u's':
            out += n == 1 ? QString::number(time.second()) : QString::number(time.second()).rightJustified(2, u'0');
            if (n > 2) n = 2;
            lastWasHour = false;
            break;
        case u'z':
            out += n < 3 ? QString::number(time.msec()) : QString::number(time.msec()).rightJustified(3, u'0');
            if (n > 3) n = 3;
            break;
        case u'/':
            out += FormatSettings.DateSeparator;
            n = 1;
            break;
        case u':':
            out += FormatSettings.TimeSeparator;
            n = 1;
            break;
        default:
            out += c;
            n = 1;
            break;
        }
        // n is by now the number of letters used, not the length of the run: "hhh" prints two
        // digits, then starts again at the third "h".
        i += n;
    }
    return out;
}

QString FormatDateTime(const QString& format, const QDate& date)
{
    return FormatDateTime(format, QDateTime(date, QTime(0, 0)));
}

double DateTimeToSerial(const QDateTime& dt)
{
    static const QDate epoch(1899, 12, 30);
    const double days = double(epoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the time is taken away, so the whole part still names the day: 29/12/1899
    // 06:00 is day -1 and a quarter, stored as -1.25.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime SerialToDateTime(double serial)
{
    static const QDate epoch(1899, 12, 30);
    const double whole = std::trunc(serial);
    // The fraction is read without its sign, matching DateTimeToSerial: -1.25 gives day -1 and
    // 0.25, which is 06:00.
    const double frac = std::fabs(serial - whole);
    const QDate d = epoch.addDays(qint64(whole));
    // Rounded, not cut, because a fraction of a day held in a double may come out a hair under its
    // millisecond.
    return QDateTime(d, QTime(0, 0).addMSecs(int(std::llround(frac * 86400000.0))));
}
