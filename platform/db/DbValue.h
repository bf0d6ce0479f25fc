#pragma once
// Values typed for comparing, as filters, Locate and sorting compare them:
// numbers as numbers, dates as dates, and a text compared with a number or
// a date read as one ("5" equals 5, "31/1/2024" equals that date).
#include "platform/db/PgText.h"

#include <QString>
#include <optional>

class TField;

struct TDbValue {
    enum Kind { Null, Bool, Int, Float, String, Date, DateTime, Time, Bytes };

    Kind kind = Null;
    qint64 i = 0;  // Bool, Int; Date: julian day; DateTime: julian day * msecs per day + msecs; Time: msecs
    double f = 0;
    QString s;
    QByteArray bytes;

    static TDbValue OfBool(bool v) { TDbValue r; r.kind = Bool; r.i = v; return r; }
    static TDbValue OfInt(qint64 v) { TDbValue r; r.kind = Int; r.i = v; return r; }
    static TDbValue OfFloat(double v) { TDbValue r; r.kind = Float; r.f = v; return r; }
    static TDbValue OfString(QString v) { TDbValue r; r.kind = String; r.s = std::move(v); return r; }
    static TDbValue OfDate(const QDate& d);
    static TDbValue OfDateTime(const QDateTime& dt);

    bool IsNull() const { return kind == Null; }
    bool IsNumber() const { return kind == Bool || kind == Int || kind == Float; }
    double Number() const { return kind == Float ? f : double(i); }
    QString ToText() const;

    // A field's cell, by the field's type.
    static TDbValue FromCell(const TField& field, TCell cell);
    static TDbValue FromVariant(const QVariant& value);
    // This value read as the kind given (a text as a number or a date);
    // nothing when it cannot be.
    std::optional<TDbValue> CoercedTo(Kind kind) const;
};

// The kind of value a field of that type holds.
TDbValue::Kind DbValueKindOf(const TField& field);

// -1, 0 or 1; nothing when the two cannot be compared (a text that is no
// date against a date). NULLs are the caller's business.
std::optional<int> CompareDbValues(const TDbValue& a, const TDbValue& b, bool caseInsensitive);

// "d/m/yyyy" or "yyyy-mm-dd", optionally followed by "hh:mm[:ss]".
bool TryReadDateTimeText(const QString& text, QDateTime& value);

// Whether a comparison "=", "<>", "<", ">", "<=" or ">=" holds for the
// result of CompareDbValues (negative, zero, positive).
inline bool ComparisonHolds(const QString& op, int c)
{
    if (op == u'=')
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == u'<')
        return c < 0;
    if (op == u'>')
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}
