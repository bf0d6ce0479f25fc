/*
 * Turns cells, variants and typed text into one tagged value and orders two such values by
 * meaning, not by spelling. FromCell and FromVariant build the value, CoercedTo rereads it as
 * another kind, and CompareDbValues brings both sides to comparable kinds before it compares them.
 * Dates and times are packed into a single integer, so ordering them is plain integer comparison.
 * Input that cannot be read becomes Null or an empty optional; no exception is thrown here for it.
 */
#include "platform/db/DbValue.h"
#include "platform/core/VariantKind.h"

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/Field.h"

#include <QRegularExpression>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// False means the text is no boolean word, and value is then left as it was. Empty text is refused
// here, while fieldReadBool in Field.cpp takes it as false.
bool readBoolText(const QString& text, bool& value)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("y") ||
        t == QLatin1String("yes")) {
        value = true;
        return true;
    }
    if (t == QLatin1String("f") || t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("n") ||
        t == QLatin1String("no")) {
        value = false;
        return true;
    }
    return false;
}

// Orders by the locale's rules but returns 0 just for texts equal character by character (case
// aside, when asked). When the collation ranks two different texts equal, the plain comparison at
// the end decides, so sorting and equality tests agree.
int compareText(const QString& a, const QString& b, bool caseInsensitive)
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (a.compare(b, cs) == 0)
        return 0;
    const int byLocale = caseInsensitive ? a.toLower().localeAwareCompare(b.toLower()) : a.localeAwareCompare(b);
    if (byLocale != 0)
        return byLocale < 0 ? -1 : 1;
    return a.compare(b, cs) < 0 ? -1 : 1;
}

// Needs nothing but operator<, so it serves integers, doubles and byte arrays alike.
template <typename T>
int sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Tries the year-first form, then the day-first one. value is written only on success.
bool TryReadDateTimeText(const QString& text, QDateTime& value)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,6}))?)?)?\\s*$"));
    static const QRegularExpression dmy(QStringLiteral(
        "^\\s*([0-9./-]+?)(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    // A text of this shape is decided here: 2024-02-30 is refused and not tried as day-first.
    if (const auto m = re.match(text); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Captures that did not take part are empty and toInt makes them 0, so a bare date means
        // midnight. The fraction is cut or padded to three digits: ".5" becomes "500", 500 ms, and
        // ".123456" becomes 123 ms.
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                      m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt());
        if (!d.isValid() || !t.isValid())
            return false;
        value = QDateTime(d, t);
        return true;
    }
    // The pattern only separates the date from an optional time; whether the digits and separators
    // form a date is left to TryStrToDate.
    if (const auto m = dmy.match(text); m.hasMatch()) {
        QDate d;
        if (!TryStrToDate(m.captured(1), d))
            return false;
        const QTime t(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        if (!t.isValid())
            return false;
        value = QDateTime(d, t);
        return true;
    }
    return false;
}

// An invalid date gives a Null value, which CompareDbValues then declines to compare.
TDbValue TDbValue::OfDate(const QDate& d)
{
    TDbValue r;
    if (d.isValid()) {
        r.kind = Date;
        r.i = d.toJulianDay();
    }
    return r;
}

TDbValue TDbValue::OfDateTime(const QDateTime& dt)
{
    TDbValue r;
    if (dt.isValid()) {
        r.kind = DateTime;
        // Packs the date and clock time as shown, with no time zone conversion. 2000-01-01 06:00
        // is 2451545 * 86400000 + 21600000 = 211813509600000.
        r.i = dt.date().toJulianDay() * kMsecsPerDay + dt.time().msecsSinceStartOfDay();
    }
    return r;
}

QString TDbValue::ToText() const
{
    switch (kind) {
    case Null: return {};
    case Bool: return i ? QStringLiteral("True") : QStringLiteral("False");
    case Int: return QString::number(i);
    case Float: return FloatToStr(f);
    case String: return s;
    case Date: return DateToStr(QDate::fromJulianDay(i));
    case DateTime: {
        // Division in C++ truncates towards zero, so a negative i needs this floor division to
        // keep the time of day within 0..86399999. For i = -1 the day is -1 and the rest 86399999
        // ms.
        const qint64 day = i >= 0 ? i / kMsecsPerDay : (i - kMsecsPerDay + 1) / kMsecsPerDay;
        return DateTimeToStr(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(i - day * kMsecsPerDay))));
    }
    case Time: return QTime::fromMSecsSinceStartOfDay(int(i)).toString(QStringLiteral("HH:mm:ss"));
    case Bytes: return QString::fromUtf8(bytes);
    }
    return {};
}

// Both floating and numeric columns compare as doubles. Memo and unknown types fall to String.
TDbValue::Kind DbValueKindOf(const TField& field)
{
    switch (field.DataType()) {
    case ftBoolean: return TDbValue::Bool;
    case ftSmallint:
    case ftInteger:
    case ftLargeint: return TDbValue::Int;
    case ftFloat:
    case ftBCD: return TDbValue::Float;
    case ftDate: return TDbValue::Date;
    case ftDateTime: return TDbValue::DateTime;
    case ftTime: return TDbValue::Time;
    case ftBlob: return TDbValue::Bytes;
    default: return TDbValue::String;
    }
}

// A NULL cell, and a number, date or time that does not parse, all come back as Null.
TDbValue TDbValue::FromCell(const TField& field, TCell cell)
{
    if (cell.null)
        return {};
    switch (DbValueKindOf(field)) {
    case Bool: return OfBool(pgtext::ToBool(cell));
    case Int: {
        int64_t v = 0;
        if (pgtext::ToInt64(cell.data, cell.size, v))
            return OfInt(v);
        return {};
    }
    case Float: {
        double v = 0;
        if (pgtext::ToDouble(cell.data, cell.size, v))
            return OfFloat(v);
        return {};
    }
    case Date: return OfDate(pgtext::ToDate(cell.data, cell.size));
    case DateTime: return OfDateTime(pgtext::ToDateTime(cell.data, cell.size));
    case Time: {
        const QTime t = pgtext::ToTime(cell.data, cell.size);
        TDbValue r;
        if (t.isValid()) {
            r.kind = Time;
            r.i = t.msecsSinceStartOfDay();
        }
        return r;
    }
    case Bytes: {
        TDbValue r;
        r.kind = Bytes;
        r.bytes = pgtext::ToBytes(cell.data, cell.size);
        return r;
    }
    // StringOf drops the padding of char(n), so such a column compares equal to the unpadded text.
    default: return OfString(field.StringOf(cell));
    }
}

TDbValue TDbValue::FromVariant(const QVariant& v)
{
    TDbValue r;
    switch (KindOf(v)) {
    case TVariantKind::Null: return {};
    case TVariantKind::Bool: return OfBool(v.toBool());
    case TVariantKind::Integer: return OfInt(v.toLongLong());
    case TVariantKind::Float: return OfFloat(v.toDouble());
    case TVariantKind::Date: return OfDate(v.toDate());
    case TVariantKind::DateTime: return OfDateTime(v.toDateTime());
    case TVariantKind::Time:
        r.kind = Time;
        r.i = v.toTime().msecsSinceStartOfDay();
        return r;
    case TVariantKind::Bytes:
        r.kind = Bytes;
        r.bytes = v.toByteArray();
        return r;
    // Text leaves the switch and is wrapped by the return below it.
    case TVariantKind::Text: break;
    }
    return OfString(v.toString());
}

// The result may be of another kind than the one asked for: Null stays Null, and numbers keep the
// form that loses nothing. Callers must look at the kind of what they get.
std::optional<TDbValue> TDbValue::CoercedTo(Kind target) const
{
    if (kind == target || kind == Null)
        return *this;
    if (target == String)
        return OfString(ToText());
    // A Float asked for as Int is returned unchanged, so 2.5 is not cut to 2; a Bool or Int asked
    // for as Float comes back as Int. CompareDbValues handles any mix of number kinds.
    if (IsNumber() && (target == Int || target == Float || target == Bool)) {
        if (target == Bool)
            return OfBool(Number() != 0);
        return kind == Float ? *this : OfInt(i);
    }
    if (kind == Date && target == DateTime)
        return OfDateTime(QDateTime(QDate::fromJulianDay(i), QTime(0, 0)));
    // Drops the time of day, with the same floor division as ToText.
    if (kind == DateTime && target == Date)
        return OfDate(QDate::fromJulianDay(i >= 0 ? i / kMsecsPerDay : (i - kMsecsPerDay + 1) / kMsecsPerDay));
    // From here on just text can be converted; a pair such as Time to Date ends here.
    if (kind != String)
        return std::nullopt;
    const QString t = s.trimmed();
    switch (target) {
    case Int: {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return OfInt(v);
        // A fractional text still compares with an integer: "5.5" becomes Float 5.5, which ranks
        // above Int 5.
        double d = 0;
        if (TryStrToFloat(t, d))
            return OfFloat(d);
        return std::nullopt;
    }
    case Float: {
        double d = 0;
        if (TryStrToFloat(t, d))
            return OfFloat(d);
        return std::nullopt;
    }
    case Bool: {
        bool b = false;
        if (readBoolText(t, b))
            return OfBool(b);
        return std::nullopt;
    }
    case Date:
    case DateTime: {
        QDateTime dt;
        if (!TryReadDateTimeText(t, dt))
            return std::nullopt;
        // For a Date target the time typed is discarded, so "31/1/2024 10:00" equals the date
        // 31/1/2024.
        return target == Date ? OfDate(dt.date()) : OfDateTime(dt);
    }
    case Time: {
        // Two colons select the form with seconds, any other count the one without.
        const QTime tm = QTime::fromString(t, t.count(u':') == 2 ? QStringLiteral("H:mm:ss") : QStringLiteral("H:mm"));
        if (!tm.isValid())
            return std::nullopt;
        TDbValue r;
        r.kind = Time;
        r.i = tm.msecsSinceStartOfDay();
        return r;
    }
    case Bytes: {
        TDbValue r;
        r.kind = Bytes;
        // Takes s itself and not the trimmed copy, since blanks count in bytes.
        r.bytes = s.toUtf8();
        return r;
    }
    default: return std::nullopt;
    }
}

// Each recursive call follows a conversion that leaves both sides of one kind or both numeric, so
// it goes one level deep at most.
std::optional<int> CompareDbValues(const TDbValue& a, const TDbValue& b, bool caseInsensitive)
{
    if (a.IsNull() || b.IsNull())
        return std::nullopt;
    if (a.kind == b.kind) {
        switch (a.kind) {
        case TDbValue::Float: return sign(a.f, b.f);
        case TDbValue::String: return compareText(a.s, b.s, caseInsensitive);
        case TDbValue::Bytes: return sign(a.bytes, b.bytes);
        // The remaining kinds, Bool, Int, Date, DateTime and Time, all keep their value in i.
        default: return sign(a.i, b.i);
        }
    }
    // Bool counts as 0 or 1. Doubles come in only when one side is Float, so large integers are
    // compared exactly.
    if (a.IsNumber() && b.IsNumber()) {
        if (a.kind != TDbValue::Float && b.kind != TDbValue::Float)
            return sign(a.i, b.i);
        return sign(a.Number(), b.Number());
    }
    // A text meets a typed value: read the text as that type.
    if (a.kind == TDbValue::String) {
        const auto c = a.CoercedTo(b.kind);
        return c ? CompareDbValues(*c, b, caseInsensitive) : std::nullopt;
    }
    if (b.kind == TDbValue::String) {
        const auto c = b.CoercedTo(a.kind);
        return c ? CompareDbValues(a, *c, caseInsensitive) : std::nullopt;
    }
    // The date is raised to midnight instead of the time being dropped, so 31/1/2024 ranks below
    // 31/1/2024 10:00. This conversion yields an optional with a value, hence no test before the
    // dereference.
    if ((a.kind == TDbValue::Date && b.kind == TDbValue::DateTime) ||
        (a.kind == TDbValue::DateTime && b.kind == TDbValue::Date)) {
        const auto c = a.kind == TDbValue::Date ? a.CoercedTo(TDbValue::DateTime) : b.CoercedTo(TDbValue::DateTime);
        return a.kind == TDbValue::Date ? CompareDbValues(*c, b, caseInsensitive)
                                        : CompareDbValues(a, *c, caseInsensitive);
    }
    return std::nullopt;
}
