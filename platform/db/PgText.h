#pragma once
// Values in PostgreSQL's text format. The datasets keep every cell as the
// server sent it (or as it would send it) and convert only when a value is
// read, so opening a large result costs no per-cell work.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class Currency;

// A view of one cell: the text (NUL-terminated) or NULL.
struct TCell {
    const char* data = nullptr;
    int size = 0;
    bool null = true;

    QByteArray Bytes() const { return null ? QByteArray() : QByteArray(data, size); }
};

// One cell owned by a record buffer.
struct TCellValue {
    QByteArray text;
    bool null = true;

    TCell Cell() const { return null ? TCell{} : TCell{text.constData(), int(text.size()), false}; }
    static TCellValue Null() { return {}; }
    static TCellValue Of(QByteArray t) { return {std::move(t), false}; }
    friend bool operator==(const TCellValue& a, const TCellValue& b)
    {
        return a.null == b.null && (a.null || a.text == b.text);
    }
};

using TRowValues = std::vector<TCellValue>;

// A parameter as libpq takes it: text, or no value for NULL.
using TPgParam = std::optional<QByteArray>;
using TPgParams = std::vector<TPgParam>;

namespace pgtext {

bool ToInt64(const char* data, int size, int64_t& value);
bool ToDouble(const char* data, int size, double& value);
bool ToBool(TCell cell);
// "2024-01-31" (also with "BC"), or an invalid date for infinity.
QDate ToDate(const char* data, int size);
// "10:20:30.123456" (an offset that follows is ignored).
QTime ToTime(const char* data, int size);
// "2024-01-31 10:20:30.5+02": the wall-clock time the server wrote.
QDateTime ToDateTime(const char* data, int size);
// bytea in hex ("\x0a1b") or escape format.
QByteArray ToBytes(const char* data, int size);

QByteArray FromBool(bool value);
QByteArray FromInt(int64_t value);
// The shortest text that reads back as the same double.
QByteArray FromDouble(double value);
QByteArray FromCurrency(const Currency& value);
QByteArray FromDate(const QDate& value);
QByteArray FromTime(const QTime& value);
QByteArray FromDateTime(const QDateTime& value);
QByteArray FromBytes(const QByteArray& value);
// Any value a caller may bind; null or invalid variants give NULL.
TPgParam FromVariant(const QVariant& value);

// A decimal number written without exponent: "12.50" stays exact text.
bool IsDecimalText(const QString& text);
// "12.5000" -> "12.5", "3.000" -> "3".
QString TrimDecimalZeros(const QString& text);

}  // namespace pgtext
