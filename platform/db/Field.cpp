/*
 * Converts between the text cells a dataset holds and the typed values the program reads and
 * writes, by the column's server type. Reading takes the dataset's current cell and passes it to
 * one of the "Of" converters, which also accept a cell handed in by the caller. Writing encodes
 * the value as server text, or as nullopt for NULL, and gives it to the dataset through Assign.
 * The field keeps no value of its own, so what it returns follows the dataset's current record.
 * Conversions that make no sense for the type raise EConvertError.
 */
#include "platform/db/Field.h"
#include "platform/core/VariantKind.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbValue.h"

#include <limits>

namespace {

// PostgreSQL's fixed numbers for its built-in types. FieldTypeOfOid and the constructor depend on
// them, so they must match the server's catalog.
enum : unsigned {
    kOidBool = 16, kOidBytea = 17, kOidChar = 18, kOidName = 19, kOidInt8 = 20, kOidInt2 = 21, kOidInt4 = 23,
    kOidText = 25, kOidOid = 26, kOidJson = 114, kOidXml = 142, kOidFloat4 = 700, kOidFloat8 = 701,
    kOidBpchar = 1042, kOidVarchar = 1043, kOidDate = 1082, kOidTime = 1083, kOidTimestamp = 1114,
    kOidTimestamptz = 1184, kOidTimetz = 1266, kOidNumeric = 1700, kOidVoid = 2278, kOidJsonb = 3802
};

// The date given to a bare time when it has to be carried as a QDateTime.
const QDate kSerialDayZero(1899, 12, 30);

// Unlike readBoolText in DbValue.cpp, empty text counts as false. This matters when a text column
// is read as a boolean; EncodeString has already turned blank input into NULL before it calls
// this.
bool fieldReadBool(const QString& text, bool& value)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("y") ||
        t == QLatin1String("yes")) {
        value = true;
        return true;
    }
    if (t.isEmpty() || t == QLatin1String("f") || t == QLatin1String("false") || t == QLatin1String("0") ||
        t == QLatin1String("n") || t == QLatin1String("no")) {
        value = false;
        return true;
    }
    return false;
}

// The raising form of TryReadDateTimeText, for callers that have no other way to report a bad
// text.
QDateTime readDateTimeText(const QString& text)
{
    QDateTime dt;
    if (!TryReadDateTimeText(text, dt))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return dt;
}

// Hours may have one digit ("8:30"), minutes and seconds need two. A fraction of a second is
// refused.
QTime readTimeText(const QString& text)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, t.count(u':') >= 2 ? QStringLiteral("H:mm:ss") : QStringLiteral("H:mm"));
    if (!time.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return time;
}

// What a field's text must be, as the message of a text it refused says.
QString expectedText(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: return QStringLiteral("un numar intreg valid");
    case ftFloat:
    case ftBCD: return QStringLiteral("un numar valid");
    case ftBoolean: return QStringLiteral("o valoare logica valida");
    case ftDate: return QStringLiteral("o data valida (zi/luna/an, de exemplu 31/01/2012)");
    case ftDateTime: return QStringLiteral("o data valida (zi/luna/an ora:minut, de exemplu 31/01/2012 08:30)");
    case ftTime: return QStringLiteral("o ora valida (ora:minut, de exemplu 08:30)");
    default: return QStringLiteral("o valoare valida");
    }
}

// Width in characters. A string column without a declared length gets 20.
int displayWidthOf(TFieldType type, int size)
{
    switch (type) {
    case ftString: return size > 0 ? size : 20;
    case ftSmallint: return 6;
    case ftLargeint: return 15;
    case ftBoolean: return 5;
    case ftDateTime: return 18;
    default: return 10;
    }
}

}  // namespace

// A type not listed, such as an enum or other user-defined type, is handled as a string. An oid
// column is read as a large integer because its unsigned 32-bit range exceeds int.
TFieldType FieldTypeOfOid(unsigned oid)
{
    switch (oid) {
    case kOidBool: return ftBoolean;
    case kOidBytea: return ftBlob;
    case kOidInt2: return ftSmallint;
    case kOidInt4: return ftInteger;
    case kOidInt8:
    case kOidOid: return ftLargeint;
    case kOidFloat4:
    case kOidFloat8: return ftFloat;
    case kOidNumeric: return ftBCD;
    case kOidDate: return ftDate;
    case kOidTime:
    case kOidTimetz: return ftTime;
    case kOidTimestamp:
    case kOidTimestamptz: return ftDateTime;
    case kOidText:
    case kOidJson:
    case kOidJsonb:
    case kOidXml: return ftMemo;
    case kOidVoid: return ftUnknown;
    case kOidChar:
    case kOidName:
    case kOidBpchar:
    case kOidVarchar:
    default: return ftString;
    }
}

// Members are initialised in the order the class declares them, not the order written here:
// DisplayLabel must be declared before name_, or it would copy a name already moved away.
TField::TField(TDataSet* dataSet, int index, QString name, unsigned typeOid, int typeModifier)
    : DisplayLabel(name), dataSet_(dataSet), index_(index), name_(std::move(name)), typeOid_(typeOid),
      type_(FieldTypeOfOid(typeOid))
{
    // The server adds 4 to a declared length: varchar(30) arrives as 34 and gives Size 30. For
    // numeric the modifier is precision * 65536 + scale + 4, so numeric(12,2) arrives as 786438
    // and the low 16 bits of 786434 give Size 2, the scale. With no declared length or precision
    // the modifier is -1 and Size keeps its default.
    if ((typeOid == kOidVarchar || typeOid == kOidBpchar) && typeModifier > 4)
        Size = typeModifier - 4;
    else if (typeOid == kOidNumeric && typeModifier > 4)
        Size = (typeModifier - 4) & 0xffff;
    // Comes after Size is set, because the width of a string column is taken from it.
    DisplayWidth = displayWidthOf(type_, Size);
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD: Alignment = taRightJustify; break;
    default: break;
    }
}

// Asks the dataset at each call, so a TField pointer stays usable while the dataset moves between
// records.
TCell TField::Cell() const { return dataSet_->CurrentCell(index_); }

// Does not return, which is why the branches that call it have no return value after them.
void TField::CannotConvert(const QString& what) const
{
    throw EConvertError(QStringLiteral("Field '%1' cannot be %2").arg(name_, what));
}

// ---- reading a cell ----

QString TField::StringOf(TCell c) const
{
    // NULL and an empty string look the same in the result; IsNull tells them apart.
    if (c.null)
        return {};
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: return QString::fromLatin1(c.data, c.size);
    case ftFloat: return FloatToStr(FloatOf(c));
    // Numeric text is not passed through a double, so every significant digit survives.
    case ftBCD: return pgtext::TrimDecimalZeros(QString::fromLatin1(c.data, c.size));
    case ftBoolean: return pgtext::ToBool(c) ? QStringLiteral("True") : QStringLiteral("False");
    case ftDate: return DateToStr(pgtext::ToDate(c.data, c.size));
    case ftTime: return pgtext::ToTime(c.data, c.size).toString(QStringLiteral("HH:mm:ss"));
    case ftDateTime: return DateTimeToStr(pgtext::ToDateTime(c.data, c.size));
    case ftBlob: return QString::fromUtf8(pgtext::ToBytes(c.data, c.size));
    default: {
        int size = c.size;
        // char(n) comes padded; the server itself ignores the padding.
        if (typeOid_ == kOidBpchar)
            while (size > 0 && c.data[size - 1] == ' ')
                --size;
        return QString::fromUtf8(c.data, size);
    }
    }
}

// NULL reads as 0. Dates, times and blobs are refused, although FloatOf reads dates and times as
// numbers.
qint64 TField::LargeIntOf(TCell c) const
{
    if (c.null)
        return 0;
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: {
        int64_t v = 0;
        pgtext::ToInt64(c.data, c.size, v);
        return v;
    }
    case ftFloat:
    // Rounds to the nearest integer instead of cutting: 2.6 gives 3. Numeric goes through a double
    // here, so beyond 2^53 the last digits may change.
    case ftBCD: return qRound64(FloatOf(c));
    case ftBoolean: return pgtext::ToBool(c) ? 1 : 0;
    case ftString:
    case ftMemo:
    case ftUnknown: return StrToInt64(StringOf(c));
    default: CannotConvert(QStringLiteral("read as an integer"));
    }
}

// NULL reads as 0. Dates become serial day numbers and a blob is refused.
double TField::FloatOf(TCell c) const
{
    if (c.null)
        return 0;
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD: {
        double v = 0;
        pgtext::ToDouble(c.data, c.size, v);
        return v;
    }
    case ftBoolean: return pgtext::ToBool(c) ? 1 : 0;
    case ftDate:
    case ftDateTime: return DateTimeToSerial(DateTimeOf(c));
    // A time is the fraction of a day: 06:00 is 21600000 / 86400000.0 = 0.25.
    case ftTime: return pgtext::ToTime(c.data, c.size).msecsSinceStartOfDay() / 86400000.0;
    case ftBlob: CannotConvert(QStringLiteral("read as a number"));
    default: return StrToFloat(StringOf(c));
    }
}

Currency TField::CurrencyOf(TCell c) const
{
    if (c.null)
        return {};
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    // Integers and numerics go from the server's text straight to Currency, so 0.10 does not pick
    // up a binary rounding error on the way.
    case ftBCD: return Currency::FromString(QString::fromLatin1(c.data, c.size));
    case ftString:
    case ftMemo:
    case ftUnknown: return Currency::FromString(StringOf(c).trimmed());
    // Floats, booleans, dates and times go through FloatOf, which also raises the error for a
    // blob.
    default: return Currency::FromDouble(FloatOf(c));
    }
}

// NULL reads as false, and any number other than zero as true. Dates, times and blobs are refused.
bool TField::BooleanOf(TCell c) const
{
    if (c.null)
        return false;
    switch (type_) {
    case ftBoolean: return pgtext::ToBool(c);
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD: return FloatOf(c) != 0;
    case ftString:
    case ftMemo:
    case ftUnknown: {
        bool v = false;
        // Empty text in a text column is false; a word that is no boolean raises an error.
        if (!fieldReadBool(StringOf(c), v))
            throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(StringOf(c)));
        return v;
    }
    default: CannotConvert(QStringLiteral("read as a boolean"));
    }
}

// NULL gives an invalid QDateTime, which EncodeDateTime turns back into NULL when it is written to
// another field.
QDateTime TField::DateTimeOf(TCell c) const
{
    if (c.null)
        return {};
    switch (type_) {
    case ftDate: return QDateTime(pgtext::ToDate(c.data, c.size), QTime(0, 0));
    case ftDateTime: return pgtext::ToDateTime(c.data, c.size);
    case ftTime: return QDateTime(kSerialDayZero, pgtext::ToTime(c.data, c.size));
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    // A number is taken as a serial day number, the reverse of what FloatOf does with a date.
    case ftBCD: return SerialToDateTime(FloatOf(c));
    case ftString:
    case ftMemo:
    case ftUnknown: return readDateTimeText(StringOf(c));
    default: CannotConvert(QStringLiteral("read as a date"));
    }
}

// NULL becomes an invalid QVariant. The C++ type inside follows the column: int for the smaller
// integers, qint64 for large ones.
QVariant TField::VariantOf(TCell c) const
{
    if (c.null)
        return {};
    switch (type_) {
    case ftSmallint:
    case ftInteger: return int(LargeIntOf(c));
    case ftLargeint: return LargeIntOf(c);
    case ftFloat:
    // Numeric becomes a double here; callers that need its exact digits should use CurrencyOf or
    // StringOf.
    case ftBCD: return FloatOf(c);
    case ftBoolean: return pgtext::ToBool(c);
    case ftDate: return pgtext::ToDate(c.data, c.size);
    case ftTime: return pgtext::ToTime(c.data, c.size);
    case ftDateTime: return pgtext::ToDateTime(c.data, c.size);
    case ftBlob: return pgtext::ToBytes(c.data, c.size);
    default: return StringOf(c);
    }
}

QString TField::DisplayTextOf(TCell c) const
{
    if (c.null)
        return {};
    // The format applies to numbers, dates and times. Booleans, texts and blobs ignore it and show
    // as StringOf gives them.
    if (!DisplayFormat.isEmpty()) {
        switch (type_) {
        case ftSmallint:
        case ftInteger:
        case ftLargeint:
        case ftFloat:
        case ftBCD: return FormatFloat(DisplayFormat, FloatOf(c));
        case ftDate:
        case ftTime:
        case ftDateTime: return FormatDateTime(DisplayFormat, DateTimeOf(c));
        default: break;
        }
    }
    return StringOf(c);
}

// ---- the current record ----

bool TField::IsNull() const { return Cell().null; }
QString TField::AsString() const { return StringOf(Cell()); }

int TField::AsInteger() const
{
    const qint64 v = LargeIntOf(Cell());
    // A value such as 2147483648 raises an error instead of wrapping round to a negative int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("%1 is out of the range of an integer").arg(v));
    return int(v);
}

qint64 TField::AsLargeInt() const { return LargeIntOf(Cell()); }
double TField::AsFloat() const { return FloatOf(Cell()); }
Currency TField::AsCurrency() const { return CurrencyOf(Cell()); }
bool TField::AsBoolean() const { return BooleanOf(Cell()); }
QDateTime TField::AsDateTime() const { return DateTimeOf(Cell()); }

// Accepts whatever DateTimeOf can read and drops the time. NULL gives an invalid QDate.
QDate TField::AsDate() const { return AsDateTime().date(); }

QByteArray TField::AsBytes() const
{
    const TCell c = Cell();
    if (c.null)
        return {};
    // A blob is decoded from the server's text form; for other types these are the cell's raw
    // bytes, with the padding of char(n) still on.
    return type_ == ftBlob ? pgtext::ToBytes(c.data, c.size) : c.Bytes();
}

QVariant TField::AsVariant() const { return VariantOf(Cell()); }
// Same conversion as AsVariant, applied to the cell the dataset keeps as the old one.
QVariant TField::OldValue() const { return VariantOf(dataSet_->OldCell(index_)); }
QString TField::DisplayText() const { return DisplayTextOf(Cell()); }

// The text to put in an edit control. Numbers use EditFormat, or the display text when there is
// none. Dates and times skip DisplayFormat, since a decorative format might not be readable by
// SetText.
QString TField::Text() const
{
    const TCell c = Cell();
    if (c.null)
        return {};
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD: return EditFormat.isEmpty() ? DisplayTextOf(c) : FormatFloat(EditFormat, FloatOf(c));
    default: return StringOf(c);
    }
}

// Stores what a user typed. A text the type refuses raises an error that names the field in the
// user's language, and the cell is not touched.
void TField::SetText(const QString& text, const QString& label)
{
    // A clerk types the decimal comma of the regional settings as well as
    // the program's point.
    QString t = text;
    // The comma is replaced just when there is no point: "12,5" becomes "12.5", and "1,234"
    // becomes 1.234, not a thousand. "1.234,5" is left as typed.
    if ((type_ == ftFloat || type_ == ftBCD) && !t.contains(u'.'))
        t.replace(u',', u'.');
    // Declared outside the try so that Assign can run after it. An error raised by the dataset
    // while storing is then not reworded as a badly typed value.
    TPgParam value;
    try {
        value = EncodeString(t);
    } catch (const EConvertError&) {
        // Turns a form caption into a name fit for the message: "&Valoare:" becomes "Valoare".
        // Without a usable caption the field's DisplayLabel is used, then its column name.
        QString camp = label;
        camp.remove(u'&');
        camp = camp.trimmed();
        while (camp.endsWith(u':'))
            camp.chop(1);
        if (camp.isEmpty())
            camp = DisplayLabel.isEmpty() ? name_ : DisplayLabel;
        throw EConvertError(QStringLiteral("Valoarea \"%1\" nu este %2 pentru campul \"%3\"")
                                .arg(text.trimmed(), expectedText(type_), camp.trimmed()));
    }
    Assign(std::move(value));
}

// ---- writing ----

TPgParam TField::EncodeString(const QString& v) const
{
    // Text and blobs are stored as given, blanks included, and an empty string stays an empty
    // string.
    switch (type_) {
    case ftString:
    case ftMemo:
    case ftUnknown: return v.toUtf8();
    case ftBlob: return pgtext::FromBytes(v.toUtf8());
    default: break;
    }
    const QString t = v.trimmed();
    // For the other types blank input means NULL; clearing the edit box of a number or a date
    // empties the cell.
    if (t.isEmpty())
        return std::nullopt;
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: return pgtext::FromInt(StrToInt64(t));
    case ftFloat: return pgtext::FromDouble(StrToFloat(t));
    // Numeric text stays exact; anything else must read as a number.
    case ftBCD: return pgtext::IsDecimalText(t) ? t.toLatin1() : pgtext::FromDouble(StrToFloat(t));
    case ftBoolean: {
        bool b = false;
        if (!fieldReadBool(t, b))
            throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(v));
        return pgtext::FromBool(b);
    }
    // A time typed after the date is accepted and dropped.
    case ftDate: return pgtext::FromDate(readDateTimeText(t).date());
    case ftTime: return pgtext::FromTime(readTimeText(t));
    case ftDateTime: return pgtext::FromDateTime(readDateTimeText(t));
    default: return v.toUtf8();
    }
}

// An invalid value is written as NULL. Integer, boolean and blob fields refuse a date.
TPgParam TField::EncodeDateTime(const QDateTime& v) const
{
    if (!v.isValid())
        return std::nullopt;
    switch (type_) {
    case ftDate: return pgtext::FromDate(v.date());
    case ftTime: return pgtext::FromTime(v.time());
    case ftDateTime: return pgtext::FromDateTime(v);
    case ftFloat:
    case ftBCD: return pgtext::FromDouble(DateTimeToSerial(v));
    case ftString:
    case ftMemo:
    case ftUnknown: return DateTimeToStr(v).toUtf8();
    default: CannotConvert(QStringLiteral("set to a date"));
    }
}

TPgParam TField::EncodeFloat(double v) const
{
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    // Rounds to the nearest integer, as LargeIntOf does when reading.
    case ftLargeint: return pgtext::FromInt(qRound64(v));
    case ftFloat:
    case ftBCD: return pgtext::FromDouble(v);
    case ftBoolean: return pgtext::FromBool(v != 0);
    case ftDate:
    case ftDateTime:
    // Reads the number as a serial day number. EncodeDateTime does not call back into EncodeFloat,
    // so the two cannot loop.
    case ftTime: return EncodeDateTime(SerialToDateTime(v));
    case ftBlob: CannotConvert(QStringLiteral("set to a number"));
    default: return FloatToStr(v).toUtf8();
    }
}

// The setters all end here, so the dataset sees each change to a field. nullopt stands for NULL.
void TField::Assign(TPgParam text) { dataSet_->SetFieldCell(*this, std::move(text)); }

void TField::SetAsString(const QString& value) { Assign(EncodeString(value)); }
void TField::SetAsInteger(int value) { SetAsLargeInt(value); }

void TField::SetAsLargeInt(qint64 value)
{
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD:
    case ftString:
    case ftMemo:
    // Written from the integer's own digits, not through a double, so values above 2^53 reach a
    // numeric or text column intact.
    case ftUnknown: return Assign(pgtext::FromInt(value));
    case ftBoolean: return Assign(pgtext::FromBool(value != 0));
    // Dates and times take the number as a serial day; a blob is refused by EncodeFloat.
    default: return Assign(EncodeFloat(double(value)));
    }
}

void TField::SetAsFloat(double value) { Assign(EncodeFloat(value)); }

void TField::SetAsCurrency(const Currency& value)
{
    switch (type_) {
    case ftSmallint:
    case ftInteger:
    // Rounds before taking the whole part, so 2.70 is stored as 3 and not 2.
    case ftLargeint: return Assign(pgtext::FromInt(value.Round(0).WholePart()));
    case ftFloat:
    case ftBCD:
    case ftString:
    case ftMemo:
    // Goes out as decimal text without passing through a double, which keeps an amount exact in a
    // numeric column.
    case ftUnknown: return Assign(pgtext::FromCurrency(value));
    case ftBoolean: return Assign(pgtext::FromBool(value != Currency()));
    default: return Assign(EncodeFloat(value.ToDouble()));
    }
}

void TField::SetAsBoolean(bool value)
{
    switch (type_) {
    case ftBoolean: return Assign(pgtext::FromBool(value));
    case ftString:
    case ftMemo:
    // These letters are among the words fieldReadBool accepts, so AsBoolean reads the same value
    // back from a text column.
    case ftUnknown: return Assign(QByteArray(value ? "T" : "F"));
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD: return Assign(pgtext::FromInt(value ? 1 : 0));
    // Dates, times and blobs have no boolean form.
    default: CannotConvert(QStringLiteral("set to a boolean"));
    }
}

void TField::SetAsDateTime(const QDateTime& value) { Assign(EncodeDateTime(value)); }

void TField::SetAsDate(const QDate& value)
{
    // An invalid date clears the field.
    if (!value.isValid())
        return Assign(std::nullopt);
    // Text fields are handled apart because EncodeDateTime would write them with DateTimeToStr, as
    // a date with time.
    if (type_ == ftString || type_ == ftMemo || type_ == ftUnknown)
        return Assign(DateToStr(value).toUtf8());
    Assign(EncodeDateTime(QDateTime(value, QTime(0, 0))));
}

void TField::SetAsBytes(const QByteArray& value)
{
    if (type_ == ftBlob)
        return Assign(pgtext::FromBytes(value));
    // For other types the bytes are read as UTF-8 text and must be valid for the column, as with
    // SetAsString.
    Assign(EncodeString(QString::fromUtf8(value)));
}

// Picks the setter by what the variant holds; the setter then converts to the column's type, so a
// date variant may go into a text or float field.
void TField::SetValue(const QVariant& value)
{
    switch (KindOf(value)) {
    case TVariantKind::Null: return Clear();
    case TVariantKind::Bool: return SetAsBoolean(value.toBool());
    case TVariantKind::Integer: return SetAsLargeInt(value.toLongLong());
    case TVariantKind::Float: return SetAsFloat(value.toDouble());
    case TVariantKind::Date: return SetAsDate(value.toDate());
    case TVariantKind::DateTime: return SetAsDateTime(value.toDateTime());
    // A time field keeps just the time part; a date and time field also receives the placeholder
    // day 30/12/1899.
    case TVariantKind::Time: return SetAsDateTime(QDateTime(kSerialDayZero, value.toTime()));
    case TVariantKind::Bytes: return SetAsBytes(value.toByteArray());
    // Text falls out of the switch to SetAsString below.
    case TVariantKind::Text: break;
    }
    SetAsString(value.toString());
}

void TField::Clear() { Assign(std::nullopt); }
