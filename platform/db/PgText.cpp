/*
 * Converts single values between PostgreSQL's text format and Qt or C++ types. For dates and
 * times, small parsers return the position after what they consumed, or null on failure, so
 * ToDateTime can read the day and then the clock from where the day ended. In the other direction
 * FromVariant picks the writer by the variant's type and keeps NULL apart from empty text.
 */
#include "platform/db/PgText.h"

#include "platform/core/Currency.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <libpq-fe.h>

namespace pgtext {

namespace {

// Reads exactly count digits and clears ok when one is missing. It does not set ok to true, so a
// caller can make several reads and test the flag once.
int digitsAt(const char* p, const char* end, int count, bool& ok)
{
    int v = 0;
    for (int k = 0; k < count; ++k) {
        if (p + k >= end || p[k] < '0' || p[k] > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (p[k] - '0');
    }
    return v;
}

// Parses "hh:mm:ss[.ffffff]" from p; returns the position after it.
const char* parseClock(const char* p, const char* end, QTime& time)
{
    bool ok = true;
    const int h = digitsAt(p, end, 2, ok);
    if (!ok || p + 2 >= end || p[2] != ':')
        return nullptr;
    const int m = digitsAt(p + 3, end, 2, ok);
    if (!ok)
        return nullptr;
    p += 5;
    int s = 0, ms = 0;
    // Seconds are optional: "10:20" is read as 10:20:00.
    if (p < end && *p == ':') {
        s = digitsAt(p + 1, end, 2, ok);
        if (!ok)
            return nullptr;
        p += 3;
        if (p < end && *p == '.') {
            ++p;
            // The scale falls from 100 to 10, 1 and then 0, so digits past the milliseconds are
            // consumed without effect: ".123456" gives 123 ms.
            int scale = 100;
            while (p < end && *p >= '0' && *p <= '9') {
                ms += (*p - '0') * scale;
                scale /= 10;
                ++p;
            }
        }
    }
    // 24:00:00 is a valid time of the server; the nearest we can hold.
    if (h == 24 && m == 0 && s == 0) {
        time = QTime(23, 59, 59, 999);
        return p;
    }
    time = QTime(h, m, s, ms);
    return time.isValid() ? p : nullptr;
}

const char* parseDay(const char* p, const char* end, QDate& date)
{
    const char* q = p;
    int y = 0;
    while (q < end && *q >= '0' && *q <= '9')
        y = y * 10 + (*q++ - '0');
    // The year may have more than four digits, so the rest is placed relative to q: in
    // "2024-01-31" q stands on the first dash and needs six characters from there. "infinity" has
    // no leading digits and fails here.
    if (q - p < 4 || q + 6 > end || q[0] != '-' || q[3] != '-')
        return nullptr;
    bool ok = true;
    const int m = digitsAt(q + 1, end, 2, ok);
    const int d = digitsAt(q + 4, end, 2, ok);
    if (!ok)
        return nullptr;
    date = QDate(y, m, d);
    return q + 6;
}

bool endsWithBC(const char* data, int size) { return size >= 3 && std::string_view(data + size - 3, 3) == " BC"; }

}  // namespace

bool ToInt64(const char* data, int size, int64_t& value)
{
    const char* begin = data;
    const char* end = data + size;
    if (begin < end && *begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, end, value);
    // The whole text must be used up. "12a" returns false although value already holds 12, so
    // value counts only when the result is true.
    return r.ec == std::errc() && r.ptr == end && begin != end;
}

bool ToDouble(const char* data, int size, double& value)
{
    const char* begin = data;
    const char* end = data + size;
    if (begin < end && *begin == '+')
        ++begin;
    // std::from_chars ignores the locale and also reads "NaN" and "Infinity", the spellings
    // FromDouble writes. It refuses a leading plus sign, which is why that is stepped over first.
    const auto r = std::from_chars(begin, end, value);
    return r.ec == std::errc() && r.ptr == end && begin != end;
}

bool ToBool(TCell cell) { return !cell.null && cell.size > 0 && (cell.data[0] == 't' || cell.data[0] == 'T'); }

QDate ToDate(const char* data, int size)
{
    QDate date;
    if (!parseDay(data, data + size, date))
        return {};
    // QDate has no year 0 and counts 1 BC as -1, so "0044-03-15 BC" becomes year -44.
    if (endsWithBC(data, size))
        date = QDate(-date.year(), date.month(), date.day());
    return date;
}

QTime ToTime(const char* data, int size)
{
    QTime time;
    return parseClock(data, data + size, time) ? time : QTime();
}

QDateTime ToDateTime(const char* data, int size)
{
    const char* end = data + size;
    QDate date;
    const char* p = parseDay(data, end, date);
    if (!p)
        return {};
    // The era follows the time, as in "0044-03-15 10:20:30 BC", so it is looked for at the end of
    // the whole text.
    if (endsWithBC(data, size))
        date = QDate(-date.year(), date.month(), date.day());
    QTime time(0, 0);
    if (p < end && (*p == ' ' || *p == 'T')) {
        if (!parseClock(p + 1, end, time))
            return {};
    }
    return QDateTime(date, time);
}

QByteArray ToBytes(const char* data, int size)
{
    if (size >= 2 && data[0] == '\\' && data[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(data + 2, size - 2));
    size_t length = 0;
    // The size is not passed on, so data must be NUL-terminated. The returned buffer is copied and
    // then released with PQfreemem; length is needed because the bytes may contain zeros.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(data), &length);
    if (!raw)
        return {};
    QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(length));
    PQfreemem(raw);
    return out;
}

QByteArray FromBool(bool value) { return value ? QByteArrayLiteral("t") : QByteArrayLiteral("f"); }

QByteArray FromInt(int64_t value) { return QByteArray::number(qlonglong(value)); }

QByteArray FromDouble(double value)
{
    if (std::isnan(value))
        return QByteArrayLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // r.ec is not tested.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(r.ptr - buffer));
}

QByteArray FromCurrency(const Currency& value) { return value.ToString().toLatin1(); }

QByteArray FromDate(const QDate& value)
{
    if (value.year() > 0)
        return value.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    return QDate(-value.year(), value.month(), value.day()).toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + " BC";
}

QByteArray FromTime(const QTime& value) { return value.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1(); }

QByteArray FromDateTime(const QDateTime& value)
{
    // The time zone of the value is not written, only its own date and clock reading, to the
    // millisecond.
    return FromDate(value.date()) + ' ' + FromTime(value.time());
}

QByteArray FromBytes(const QByteArray& value) { return "\\x" + value.toHex(); }

TPgParam FromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return FromBool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FromInt(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Going through toLongLong would turn values above 9223372036854775807 negative.
        return QByteArray::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FromDouble(value.toDouble());
    case QMetaType::QDate:
        return FromDate(value.toDate());
    case QMetaType::QTime:
        return FromTime(value.toTime());
    case QMetaType::QDateTime:
        return FromDateTime(value.toDateTime());
    case QMetaType::QByteArray:
        return FromBytes(value.toByteArray());
    default:
        return value.toString().toUtf8();
    }
}

bool IsDecimalText(const QString& text)
{
    // "12.", ".5" and "+3" match; a lone point, empty text and "1e5" do not.
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return re.match(text).hasMatch();
}

QString TrimDecimalZeros(const QString& text)
{
    // Without this test a whole number would lose its zeros too: "100" would become "1".
    if (!text.contains(u'.'))
        return text;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u'0')
        --end;
    if (end > 0 && text[end - 1] == u'.')
        --end;
    QString out = text.left(end);
    // "-0.00" has been cut down to "-0" by now; zero is returned without the sign.
    return out == QStringLiteral("-0") ? QStringLiteral("0") : out;
}

}  // namespace pgtext
