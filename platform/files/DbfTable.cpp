/*
 * Reads, edits, filters and creates dBase tables on disk through shapelib. Open checks the header,
 * opens the handle and builds view_, the list of file record numbers that pass the deletion flag
 * and the filter; pos_ is an index into that list. The current record is held as raw bytes in
 * buffer_: fields decode from it on each read and encode into it during an edit or insert. Post
 * sends the buffer to disk through WriteRecord. Moves, searches and Close first go through
 * CheckBrowseMode, which posts or cancels a pending edit. After RebuildView the position must be
 * set again.
 */
#include "platform/files/DbfTable.h"
#include "platform/db/Cursor.h"
#include "platform/core/VariantKind.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Expression.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/db/FilterExpression.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <shapefil.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <strings.h>

namespace {

DBFHandle H(void* handle) { return static_cast<DBFHandle>(handle); }

// The size of the fixed part of the header and also of one field descriptor, so readHeader uses it
// for both.
constexpr int kHeaderSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;

// ---- shapelib's file hooks ------------------------------------------------------
// shapelib makes the file name itself (the stem and ".dbf" or ".DBF") and
// looks for a ".cpg" beside it. The hooks open the file we found instead
// (whatever the case of its extension) and leave code pages to the table.
// shapelib's error texts are kept for our messages instead of stderr.

thread_local const char* tRedirect = nullptr;
// The hooks receive no pointer of ours, so the path and the message travel through these two
// variables. Being per thread, they do not mix when two threads open tables at once.
thread_local std::string tLastError;

bool endsWithCi(const char* text, const char* suffix)
{
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    // The length is tested first: with a text shorter than the suffix, text + n - m would point
    // before the string.
    return n >= m && strcasecmp(text + n - m, suffix) == 0;
}

SAFile hookOpen(const char* name, const char* access)
{
    if (endsWithCi(name, ".cpg"))
        return nullptr;
    // Outside a HookScope tRedirect is null and the name is opened as given.
    return reinterpret_cast<SAFile>(std::fopen(tRedirect ? tRedirect : name, access));
}

// Reports success without deleting, so a file that shapelib would remove beside the table stays.
int hookRemove(const char*) { return 0; }

void hookError(const char* message) { tLastError = message ? message : ""; }

// Points shapelib's file opening at one path for as long as the object lives. name() and tRedirect
// both point into path_, so the scope must outlive the DBFOpenLL or DBFCreateLL call it serves.
// Use one at a time per thread: the end of an inner scope would also end the redirect of the outer
// one.
class HookScope {
public:
    explicit HookScope(const QString& path) : path_(QFile::encodeName(path))
    {
        // The defaults go in first and three entries are then replaced; reading, writing and
        // seeking stay shapelib's own.
        SASetupDefaultHooks(&hooks);
        hooks.FOpen = hookOpen;
        hooks.Remove = hookRemove;
        hooks.Error = hookError;
        tRedirect = path_.constData();
        tLastError.clear();
    }
    ~HookScope() { tRedirect = nullptr; }
    // A copy would have its own path_ while tRedirect went on pointing into the first one's.
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

    const char* name() const { return path_.constData(); }
    SAHooks hooks;

private:
    QByteArray path_;
};

// shapelib's last complaint, as the end of a message.
QString shapelibDetail()
{
    return tLastError.empty() ? QString() : QStringLiteral(": ") + QString::fromLocal8Bit(tLastError.c_str());
}

// ---- the header -------------------------------------------------------------------

struct DbfHeader {
    int version = 0;
    qint64 records = 0;
    int headerLength = 0;
    // Bytes per record, with the leading deletion flag counted in.
    int recordLength = 0;
    int fields = 0;
};

// Why the file is not a dBase table; empty when it is one.
QString readHeader(QFile& file, DbfHeader& h)
{
    // The two reads follow on from each other, so the file must stand at its start.
    const QByteArray head = file.read(kHeaderSize);
    if (head.size() < kHeaderSize)
        return QStringLiteral("antet prea scurt");
    // uchar keeps bytes above 127 positive; a plain char may be signed and would spoil the sums
    // below.
    auto u = [&head](int i) { return int(uchar(head[i])); };
    h.version = u(0);
    // dBase III to V (low bits 3, with or without memo) and FoxPro.
    const bool known = (h.version & 0x07) == 3 || h.version == 0x30 || h.version == 0x31 || h.version == 0x32 ||
                       h.version == 0xF5;
    if (!known)
        return QStringLiteral("versiune necunoscuta 0x%1").arg(h.version, 2, 16, QLatin1Char('0'));
    // Bytes 1 to 3 are year, month and day. Zeros pass, as only values above the range are
    // refused.
    if (u(2) > 12 || u(3) > 31)
        return QStringLiteral("data din antet gresita");
    // The count is little-endian with its top bit masked off: bytes 10, 1, 0, 0 give 10 + 256 =
    // 266 records.
    h.records = qint64(u(4)) | qint64(u(5)) << 8 | qint64(u(6)) << 16 | qint64(u(7) & 0x7f) << 24;
    h.headerLength = u(8) | u(9) << 8;
    h.recordLength = u(10) | u(11) << 8;
    // The smallest header is the fixed part, one descriptor and the terminator, 32 + 32 + 1 = 65
    // bytes; the smallest record is the deletion flag and one byte of data.
    if (h.headerLength < 2 * kHeaderSize + 1 || h.recordLength < 2)
        return QStringLiteral("lungimi gresite in antet");
    const QByteArray descriptors = file.read(h.headerLength - kHeaderSize);
    if (descriptors.size() < h.headerLength - kHeaderSize)
        return QStringLiteral("antet trunchiat");
    // Starts at 1 for the deletion flag: fields of 10 and 8 bytes must go with a record length of
    // 19.
    int width = 1;
    bool ended = false;
    for (int p = 0; p < descriptors.size(); p += kHeaderSize) {
        // The terminator may stand before the end of the header, so files that keep extra bytes
        // behind it are accepted.
        if (descriptors[p] == kTerminator) {
            ended = true;
            break;
        }
        // With fewer than 32 bytes left, reading a descriptor would run past the array. ended
        // stays false, so the header is refused below.
        if (p + kHeaderSize > descriptors.size())
            break;
        // The name ends at its first zero byte; what follows it within the 11 bytes is not looked
        // at.
        for (int k = 0; k < 11 && descriptors[p + k] != 0; ++k)
            if (uchar(descriptors[p + k]) < 0x20 || uchar(descriptors[p + k]) > 0x7e)
                return QStringLiteral("nume de camp gresit");
        const char type = descriptors[p + 11];
        if (descriptors[p] == 0 || !((type >= 'A' && type <= 'Z') || type == '@' || type == '+'))
            return QStringLiteral("descriere de camp gresita");
        const int w = uchar(descriptors[p + 16]);
        if (w < 1)
            return QStringLiteral("camp de latime 0");
        width += w;
        ++h.fields;
    }
    if (!ended)
        return QStringLiteral("antetul nu are sfarsit");
    if (h.fields == 0)
        return QStringLiteral("nu are campuri");
    if (width != h.recordLength)
        return QStringLiteral("lungimea inregistrarii nu se potriveste cu campurile");
    // Extra bytes at the end, such as an end-of-file mark, are accepted; only missing ones are
    // refused. records is a qint64, so the product is worked out in 64 bits.
    if (file.size() < h.headerLength + h.records * h.recordLength)
        return QStringLiteral("fisier trunchiat: are mai putine inregistrari decat arata antetul");
    return {};
}

QString shownPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// Raises a message naming the file when it is missing or not a dBase table.
void checkDbfFile(const QString& path, const TComponent* owner)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        DatabaseError(QStringLiteral("Fisierul dBase \"%1\" nu exista").arg(shownPath(path)), owner);
    // Only a regular file: a device or a pipe under the name would never end.
    QFile file;
    if (const OutsideFileError e = OpenOutsideFile(file, path))
        DatabaseError(e.message, owner);
    DbfHeader header;
    const QString why = readHeader(file, header);
    if (!why.isEmpty())
        DatabaseError(QStringLiteral("Fisierul \"%1\" nu este o tabela dBase (%2)").arg(shownPath(path), why), owner);
}

// The path as it exists on disk when it differs only by case (names come
// from Windows, where ".\data" and "Data" are one folder); else unchanged.
QString resolveCase(const QString& path)
{
    // A path that exists as written is taken at once, without listing a folder.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString out = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString base = out.isEmpty() ? QStringLiteral(".") : out;
        QString next = out.isEmpty() ? part : (out.endsWith(u'/') ? out + part : out + u'/' + part);
        // Only a part that does not exist as written costs a listing. For "date/CLIENTI.DBF" with
        // "Date/clienti.dbf" on disk, the first step finds "Date", and the second lists that
        // folder and finds "clienti.dbf".
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            // Where several names differ only by case, the first in the listing is taken.
            const auto found = std::find_if(entries.begin(), entries.end(), [&part](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            // One part without a match ends the search and gives back the path as it came, so a
            // new file keeps the caller's spelling.
            if (found == entries.end())
                return path;
            next = out.isEmpty() ? *found : (out.endsWith(u'/') ? out + *found : out + u'/' + *found);
        }
        out = next;
    }
    return out;
}

// Sets the header's date of last update to today, as dBase does.
void stampToday(DBFHandle h)
{
    const QDate today = QDate::currentDate();
    // shapelib takes the year counted from 1900: 2025 is passed as 125.
    DBFSetLastModifiedDate(h, today.year() - 1900, today.month(), today.day());
}

// ---- numbers ------------------------------------------------------------------------

bool isPlainDecimal(const QString& text)
{
    // Accepts "12", "12.", ".5" and "-3.40"; refuses "1e3", "1,5" and a lone sign.
    // roundDecimalText depends on this form: digits with at most one point.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return re.match(text).hasMatch();
}

// A plain decimal text rounded half away from zero to exactly `decimals`
// decimals, without leading zeros ("-0.5" to 0 decimals gives "-1").
QString roundDecimalText(const QString& plain, int decimals)
{
    QString s = plain;
    const bool negative = s.startsWith(u'-');
    if (negative || s.startsWith(u'+'))
        s.remove(0, 1);
    const int dot = int(s.indexOf(u'.'));
    QString whole = dot < 0 ? s : s.left(dot);
    QString fraction = dot < 0 ? QString() : s.mid(dot + 1);
    // Only the first dropped digit decides: "2.675" to 2 decimals looks at the last 5, turns the
    // digits 267 into 268 and gives "2.68".
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= u'5';
    fraction = fraction.left(decimals).leftJustified(decimals, u'0');
    // Whole part and fraction are rounded as one run of digits, so a carry crosses the point by
    // itself.
    QString digits = whole + fraction;
    if (roundUp) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran off the left end: "9.995" to 2 decimals goes from 999 to 000 to 1000 and
        // comes out as "10.00". ".5" to 0 decimals has no digits left at all and becomes "1".
        if (i < 0)
            digits.prepend(u'1');
    }
    whole = digits.left(digits.size() - decimals);
    fraction = digits.right(decimals);
    while (whole.size() > 1 && whole[0] == u'0')
        whole.remove(0, 1);
    // A text such as ".25" has no whole part; to 2 decimals it comes out as "0.25".
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // A value that rounds to zero loses its minus: "-0.004" to 2 decimals gives "0.00".
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = (negative && !zero ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        out += u'.' + fraction;
    return out;
}

// The shortest decimal text that reads back as the same double, so that
// 2.675 rounds as the 2.675 the user sees, not as its binary neighbour.
QString plainOfDouble(double value)
{
    // Room for the longest fixed form: the largest double has 309 digits, and the smallest ones
    // need somewhat over 320 characters. The fixed format also keeps out exponents, which
    // roundDecimalText cannot read.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

bool isIntegerText(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    return re.match(t).hasMatch();
}

// Returns false and leaves value untouched for a text that is none of these words, so callers can
// tell a "no" from something unreadable. English and Romanian words are both taken, in either
// case.
bool readBool(const QString& text, bool& value)
{
    const QString t = text.trimmed().toLower();
    if (t == u"t" || t == u"true" || t == u"y" || t == u"yes" || t == u"1" || t == u"da") {
        value = true;
        return true;
    }
    if (t == u"f" || t == u"false" || t == u"n" || t == u"no" || t == u"0" || t == u"nu") {
        value = false;
        return true;
    }
    return false;
}

// Zero bytes count as blanks, and an empty array is blank too.
bool isBlank(const QByteArray& raw)
{
    for (char c : raw)
        if (c != ' ' && c != '\0')
            return false;
    return true;
}

QByteArray blanks(int width) { return QByteArray(width, ' '); }

}  // namespace

// ---- field ----------------------------------------------------------------------------

TDbfField::TDbfField(TDbfTable* table, int index, TDbfFieldDef def, int offset)
    : table_(table), index_(index), def_(std::move(def)), offset_(offset)
{
}

TFieldType TDbfField::DataType() const
{
    switch (def_.Type) {
    case 'N':
    case 'F':
        // The width counts the digits and the sign. Nine digits give at most 999999999, below the
        // int limit of 2147483647, and 18 digits fit a 64-bit integer; anything wider reads as a
        // float.
        if (def_.Decimals > 0 || def_.Width > 18)
            return ftFloat;
        return def_.Width <= 9 ? ftInteger : ftLargeint;
    case 'D': return ftDate;
    case 'L': return ftBoolean;
    case 'M': return ftMemo;
    default: return ftString;
    }
}

// The kind to which Locate converts its keys. ValueOf can still return another one, such as text
// for digits it cannot parse, so the As... methods switch on the value's own kind.
TDbValue::Kind TDbfField::ValueKind() const
{
    switch (DataType()) {
    case ftInteger:
    case ftLargeint: return TDbValue::Int;
    case ftFloat: return TDbValue::Float;
    case ftDate: return TDbValue::Date;
    case ftBoolean: return TDbValue::Bool;
    default: return TDbValue::String;
    }
}

QString TDbfField::Describe() const
{
    // Gives texts such as "PRET (N 10,2)", "DATA (D)" or "NUME (C 30)" for the error messages.
    switch (def_.Type) {
    case 'N':
    case 'F': return QStringLiteral("%1 (%2 %3,%4)").arg(def_.Name).arg(QChar(def_.Type)).arg(def_.Width).arg(def_.Decimals);
    case 'D':
    case 'L': return QStringLiteral("%1 (%2)").arg(def_.Name, QChar(def_.Type));
    default: return QStringLiteral("%1 (%2 %3)").arg(def_.Name).arg(QChar(def_.Type)).arg(def_.Width);
    }
}

QByteArray TDbfField::RawOf(const QByteArray& record) const
{
    // With no current record the buffer is empty; the blanks returned here then decode as null.
    if (record.size() < offset_ + def_.Width)
        return blanks(def_.Width);
    return record.mid(offset_, def_.Width);
}

QByteArray TDbfField::Raw() const { return RawOf(table_->buffer_); }

// Makes no copy: the view points into the table's buffer_ and holds only until that buffer
// changes. Without a record it is empty, where Raw gives blanks.
QByteArrayView TDbfField::Stored() const
{
    const QByteArray& record = table_->buffer_;
    if (record.size() < offset_ + def_.Width)
        return {};
    return QByteArrayView(record.constData() + offset_, def_.Width);
}

// Decodes the bytes it is given rather than the current record, so Locate and the filter can test
// records without moving to them.
TDbValue TDbfField::ValueOf(const QByteArray& record) const
{
    const QByteArray raw = RawOf(record);
    switch (def_.Type) {
    case 'N':
    case 'F': {
        const QString t = QString::fromLatin1(raw).trimmed();
        // dBase fills a number field with stars when a value does not fit, so stars read as null.
        if (t.isEmpty() || t.startsWith(u'*'))
            return {};
        // A column without decimals may still hold "12.5". That is no integer text, so it goes on
        // to the float below, as does an integer too large for 64 bits.
        if (ValueKind() == TDbValue::Int && isIntegerText(t)) {
            bool ok = false;
            const qint64 v = t.toLongLong(&ok);
            if (ok)
                return TDbValue::OfInt(v);
        }
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? TDbValue::OfFloat(v) : TDbValue::OfString(t);  // not a number: read as written
    }
    case 'D': {
        if (isBlank(raw) || raw == "00000000")
            return {};
        const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
        // Eight digits that are no date, such as 20240230, come back as text: AsString can show
        // them, while AsDateTime refuses them.
        return d.isValid() ? TDbValue::OfDate(d) : TDbValue::OfString(QString::fromLatin1(raw));
    }
    case 'L': {
        bool b = false;
        // The "?" of a logical field that was not set is none of the known words either, so it
        // reads as null.
        if (isBlank(raw) || !readBool(QString::fromLatin1(raw), b))
            return {};
        return TDbValue::OfBool(b);
    }
    default: {
        if (isBlank(raw))
            return {};
        QString s = DecodeText(raw, table_->CodePage);
        qsizetype end = s.size();
        // Only padding at the end is cut; leading blanks belong to the text.
        while (end > 0 && (s[end - 1] == u' ' || s[end - 1] == QChar(0)))
            --end;
        s.truncate(end);
        return TDbValue::OfString(s);
    }
    }
}

bool TDbfField::IsNull() const { return ValueOf(table_->buffer_).IsNull(); }

// Always throws, as CannotHold does. Several switch cases end in one of these calls without a
// return and would otherwise run on into the next case.
void TDbfField::NotConvertible(const QString& text) const
{
    throw EConvertError(
        QStringLiteral("\"%1\" nu este o valoare buna pentru campul %2 al tabelei %3").arg(text, Describe(), table_->TableLabel()));
}

void TDbfField::CannotHold(const QString& what) const
{
    throw EConvertError(QStringLiteral("Campul %1 al tabelei %2 nu poate primi %3").arg(Describe(), table_->TableLabel(), what));
}

QString TDbfField::AsString() const
{
    const TDbValue v = ValueOf(table_->buffer_);
    switch (v.kind) {
    case TDbValue::Null: return {};
    case TDbValue::Int: return QString::number(v.i);
    case TDbValue::Float: return FloatToStr(v.f);
    // A date value carries its Julian day number in i.
    case TDbValue::Date: return DateToStr(QDate::fromJulianDay(v.i));
    case TDbValue::Bool: return v.i ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.s;
    }
}

qint64 TDbfField::AsLargeInt() const
{
    const TDbValue v = ValueOf(table_->buffer_);
    switch (v.kind) {
    case TDbValue::Null: return 0;
    case TDbValue::Int:
    case TDbValue::Bool: return v.i;
    case TDbValue::Float: {
        // As the old float fields read as whole numbers: halves to even.
        const double r = std::nearbyint(v.f);
        // The test is negated so that NaN is refused as well. The bounds stay a little inside the
        // 64-bit limit of about 9.223e18, beyond which the cast is undefined.
        if (!(r >= -9.2e18 && r <= 9.2e18))
            NotConvertible(FloatToStr(v.f));
        return qint64(r);
    }
    case TDbValue::String: {
        // ValueOf returns text for a number field only after failing to parse it, so there is
        // nothing more to try.
        if (def_.Type == 'N' || def_.Type == 'F')
            NotConvertible(v.s);
        bool ok = false;
        const qint64 r = v.s.trimmed().toLongLong(&ok);
        if (!ok)
            NotConvertible(v.s);
        return r;
    }
    default: NotConvertible(AsString());
    }
}

int TDbfField::AsInteger() const
{
    // Conversion and its errors are left to AsLargeInt; what remains is to refuse a value that int
    // cannot hold instead of cutting it.
    const qint64 v = AsLargeInt();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EConvertError(
            QStringLiteral("Valoarea %1 a campului %2 este prea mare pentru un numar intreg").arg(v).arg(Describe()));
    return int(v);
}

double TDbfField::AsFloat() const
{
    const TDbValue v = ValueOf(table_->buffer_);
    switch (v.kind) {
    case TDbValue::Null: return 0;
    case TDbValue::Int:
    case TDbValue::Bool: return double(v.i);
    case TDbValue::Float: return v.f;
    case TDbValue::Date: return DateTimeToSerial(QDateTime(QDate::fromJulianDay(v.i), QTime(0, 0)));
    default: {
        double d = 0;
        if (def_.Type == 'N' || def_.Type == 'F' || !TryStrToFloat(v.s.trimmed(), d))
            NotConvertible(v.s);
        return d;
    }
    }
}

Currency TDbfField::AsCurrency() const
{
    const TDbValue v = ValueOf(table_->buffer_);
    // Tested first, so that blanks and stars give a default Currency and do not reach FromString.
    if (v.IsNull())
        return {};
    if (def_.Type == 'N' || def_.Type == 'F' || v.kind == TDbValue::String) {
        // Read from the stored digits, not through a double.
        const QString t = def_.Type == 'N' || def_.Type == 'F' ? QString::fromLatin1(Raw()).trimmed() : v.s;
        try {
            return Currency::FromString(t);
        } catch (const EConvertError&) {
            // Replaced by the message that names the field and the table.
            NotConvertible(t);
        }
    }
    return Currency::FromDouble(AsFloat());
}

bool TDbfField::AsBoolean() const
{
    const TDbValue v = ValueOf(table_->buffer_);
    switch (v.kind) {
    case TDbValue::Null: return false;
    case TDbValue::Bool:
    case TDbValue::Int: return v.i != 0;
    case TDbValue::Float: return v.f != 0;
    case TDbValue::String: {
        bool b = false;
        if (!readBool(v.s, b))
            NotConvertible(v.s);
        return b;
    }
    default: NotConvertible(AsString());
    }
}

QDateTime TDbfField::AsDateTime() const
{
    const TDbValue v = ValueOf(table_->buffer_);
    switch (v.kind) {
    case TDbValue::Null: return {};
    case TDbValue::Date: return QDateTime(QDate::fromJulianDay(v.i), QTime(0, 0));
    case TDbValue::String: {
        QDateTime dt;
        // A D field gets here only with bytes that are no date, so they are refused and not tried
        // in other date formats.
        if (def_.Type == 'D' || !TryReadDateTimeText(v.s.trimmed(), dt))
            NotConvertible(v.s);
        return dt;
    }
    default: NotConvertible(AsString());
    }
}

// Null gives an invalid QDate, which SetAsDate in turn writes as a blank field.
QDate TDbfField::AsDate() const { return AsDateTime().date(); }

// Null stays apart from zero here: it gives an invalid QVariant, where AsLargeInt and AsFloat give
// 0.
QVariant TDbfField::AsVariant() const
{
    const TDbValue v = ValueOf(table_->buffer_);
    switch (v.kind) {
    case TDbValue::Null: return {};
    case TDbValue::Int: return QVariant(qlonglong(v.i));
    case TDbValue::Float: return QVariant(v.f);
    case TDbValue::Date: return QVariant(QDate::fromJulianDay(v.i));
    case TDbValue::Bool: return QVariant(v.i != 0);
    default: return QVariant(v.s);
    }
}

// ---- field: writing ---------------------------------------------------------------------

void TDbfField::Store(const QByteArray& bytes)
{
    // The setters all end here. bytes must be exactly Width long: replacing with another length
    // would shift the fields that follow in the record.
    table_->CheckActive();
    if (table_->state_ != dsEdit && table_->state_ != dsInsert)
        table_->Error(QStringLiteral("Tabela %1 nu este in modificare: campul %2 se scrie dupa Edit sau Append")
                          .arg(table_->TableLabel(), def_.Name));
    // Other types, such as memo, whose record bytes only refer to text kept in another file, can
    // be read but not written.
    if (!QByteArray("CNFDL").contains(def_.Type))
        table_->Error(QStringLiteral("Campul %1 al tabelei %2 nu poate fi scris").arg(Describe(), table_->TableLabel()));
    table_->buffer_.replace(offset_, def_.Width, bytes);
    // CheckBrowseMode looks at this flag to choose between Post and Cancel.
    table_->modified_ = true;
}

void TDbfField::StoreText(const QString& value, TDbfTextFit fit)
{
    // Trailing blanks are the field's padding anyway.
    QString text = value;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    // The width counts encoded bytes, not characters: in UTF-8 "ă" takes two of them.
    QByteArray bytes = EncodeText(text, table_->CodePage);
    if (bytes.size() > def_.Width) {
        if (fit == TDbfTextFit::Refuse)
            table_->Error(QStringLiteral("Textul \"%1\" (%2 caractere) nu incape in campul %3 al tabelei %4")
                              .arg(text)
                              .arg(text.size())
                              .arg(Describe(), table_->TableLabel()));
        if (table_->CodePage == ::CodePage::Utf8) {
            // Never half a character.
            while (bytes.size() > def_.Width) {
                // A surrogate pair is dropped whole, and the text is encoded again after each cut.
                // "aă" is 3 bytes, so a width of 2 leaves "a", padded with one blank.
                text.chop(text.size() >= 2 && text[text.size() - 1].isLowSurrogate() ? 2 : 1);
                bytes = EncodeText(text, table_->CodePage);
            }
        } else {
            // In the code pages 1250 and 852 one byte is one character, so the bytes can be cut
            // directly.
            bytes.truncate(def_.Width);
        }
    }
    Store(bytes + blanks(def_.Width - int(bytes.size())));
}

void TDbfField::StoreNumber(const QString& plain, const QString& shown)
{
    // Extra decimals are rounded off, but whole digits are not cut: for N 6,2 the text "1234.5"
    // becomes "1234.50", which is 7 characters, and is refused. shown is the caller's form of the
    // value, used in the message.
    const QString text = roundDecimalText(plain, def_.Decimals);
    if (text.size() > def_.Width)
        table_->Error(QStringLiteral("Valoarea %1 nu incape in campul %2 al tabelei %3")
                          .arg(shown, Describe(), table_->TableLabel()));
    Store(text.rightJustified(def_.Width, u' ').toLatin1());
}

void TDbfField::Clear() { Store(blanks(def_.Width)); }

void TDbfField::SetAsDigits(const QString& digits)
{
    // Digits are stored as given, without the rounding and removal of zeros that SetAsString does:
    // "007" in a field of width 5 becomes two blanks and "007".
    bool cifre = !digits.isEmpty() && digits.size() <= def_.Width;
    for (QChar c : digits)
        cifre = cifre && c >= u'0' && c <= u'9';
    if (!cifre || def_.Type != 'N')
        NotConvertible(digits);
    Store(digits.rightJustified(def_.Width, u' ').toLatin1());
}

void TDbfField::SetAsString(const QString& value, TDbfTextFit fit)
{
    const QString t = value.trimmed();
    switch (def_.Type) {
    case 'N':
    case 'F': {
        if (t.isEmpty())
            return Clear();
        // A plain decimal is rounded as text, with no double in between. Other forms that
        // TryStrToFloat accepts go through SetAsFloat.
        if (isPlainDecimal(t))
            return StoreNumber(t, t);
        double d = 0;
        if (!TryStrToFloat(t, d))
            NotConvertible(value);
        return SetAsFloat(d);
    }
    case 'D': {
        if (t.isEmpty())
            return Clear();
        QDateTime dt;
        // The forms known to TryReadDateTimeText are tried before the stored form yyyyMMdd; a time
        // of day is dropped.
        if (TryReadDateTimeText(t, dt))
            return SetAsDate(dt.date());
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            NotConvertible(value);
        return SetAsDate(d);
    }
    case 'L': {
        if (t.isEmpty())
            return Clear();
        bool b = false;
        if (!readBool(t, b))
            NotConvertible(value);
        return SetAsBoolean(b);
    }
    // The untrimmed value is passed on, so leading blanks are stored too.
    default: return StoreText(value, fit);
    }
}

void TDbfField::SetAsLargeInt(qint64 value)
{
    switch (def_.Type) {
    case 'N':
    case 'F': return StoreNumber(QString::number(value), QString::number(value));
    case 'L': return SetAsBoolean(value != 0);
    case 'D': CannotHold(QStringLiteral("numarul %1").arg(value));
    // A number too long for a text field is refused, since its first digits alone would be another
    // number.
    default: return StoreText(QString::number(value), TDbfTextFit::Refuse);
    }
}

void TDbfField::SetAsFloat(double value)
{
    // NaN and infinity have no digits for roundDecimalText to work on.
    if (!std::isfinite(value))
        CannotHold(FloatToStr(value));
    switch (def_.Type) {
    case 'N':
    case 'F': return StoreNumber(plainOfDouble(value), FloatToStr(value));
    case 'L': return SetAsBoolean(value != 0);
    case 'D': CannotHold(QStringLiteral("numarul %1").arg(FloatToStr(value)));
    default: return StoreText(FloatToStr(value), TDbfTextFit::Refuse);
    }
}

void TDbfField::SetAsCurrency(const Currency& value)
{
    // For a number field the amount goes to StoreNumber as text, without passing through a double.
    switch (def_.Type) {
    case 'N':
    case 'F': return StoreNumber(value.ToString(), value.ToString());
    case 'L': return SetAsBoolean(value != Currency());
    case 'D': CannotHold(QStringLiteral("numarul %1").arg(value.ToString()));
    default: return StoreText(value.ToString(), TDbfTextFit::Refuse);
    }
}

void TDbfField::SetAsBoolean(bool value)
{
    switch (def_.Type) {
    case 'L': return Store(value ? "T" : "F");
    case 'N':
    case 'F': return StoreNumber(value ? QStringLiteral("1") : QStringLiteral("0"), value ? QStringLiteral("1") : QStringLiteral("0"));
    case 'D': CannotHold(value ? QStringLiteral("True") : QStringLiteral("False"));
    default: return StoreText(value ? QStringLiteral("T") : QStringLiteral("F"), TDbfTextFit::Refuse);
    }
}

void TDbfField::SetAsDate(const QDate& value)
{
    // An invalid date stands for null, so it blanks the field whatever its type.
    if (!value.isValid())
        return Clear();
    switch (def_.Type) {
    case 'D':
        // The stored form has room for four year digits: the year 10000 would make 9 bytes, not
        // the 8 of a date field.
        if (value.year() < 1 || value.year() > 9999)
            CannotHold(QStringLiteral("data %1").arg(DateToStr(value)));
        return Store(QString::asprintf("%04d%02d%02d", value.year(), value.month(), value.day()).toLatin1());
    case 'N':
    case 'F':
    case 'L': CannotHold(QStringLiteral("data %1").arg(DateToStr(value)));
    default: return StoreText(DateToStr(value), TDbfTextFit::Refuse);
    }
}

void TDbfField::SetAsDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return Clear();
    // A text field keeps the time, except midnight, which is written as the date alone. For the
    // other types the time is dropped.
    if (def_.Type == 'C')
        return StoreText(value.time() == QTime(0, 0) ? DateToStr(value.date()) : DateTimeToStr(value), TDbfTextFit::Refuse);
    SetAsDate(value.date());
}

void TDbfField::SetValue(const QVariant& value, TDbfTextFit fit)
{
    // The value's own kind picks the setter. fit matters only for text: the typed setters refuse
    // what is too long for the field.
    switch (KindOf(value)) {
    case TVariantKind::Null: return Clear();
    case TVariantKind::Bool: return SetAsBoolean(value.toBool());
    case TVariantKind::Integer: return SetAsLargeInt(value.toLongLong());
    case TVariantKind::Float: return SetAsFloat(value.toDouble());
    case TVariantKind::Date: return SetAsDate(value.toDate());
    case TVariantKind::DateTime: return SetAsDateTime(value.toDateTime());
    default: break;
    }
    SetAsString(value.toString(), fit);
}

// ---- the filter ---------------------------------------------------------------------------

// The filter's names are the table's fields, read from the record tested.
class TDbfTable::FilterEvaluator : public TDbExpressionEvaluator {
public:
    // Keeps references to the table and the record, so it must not outlive either; Visible creates
    // one for each record it tests.
    FilterEvaluator(const TDbfTable& table, const QByteArray& record)
        : TDbExpressionEvaluator(table.filterOptions_ & foCaseInsensitive), table_(table), record_(record)
    {
    }

protected:
    TDbValue Identifier(const TExprNode& node) const override
    {
        // PrepareFilter has already bound the name to a field index, so no name is looked up per
        // record.
        return table_.fields_[size_t(std::any_cast<int>(node.binding))]->ValueOf(record_);
    }

    TDbValue Function(const TExprNode& node) const override
    {
        const TDbValue a = Eval(*node.args[0]);
        // Null passes through the functions as null and does not turn into an empty text.
        if (a.IsNull())
            return {};
        if (node.name == QLatin1String("UPPER"))
            return TDbValue::OfString(a.ToText().toUpper());
        if (node.name == QLatin1String("LOWER"))
            return TDbValue::OfString(a.ToText().toLower());
        // The syntax in PrepareFilter admits only UPPER, LOWER and TRIM, so this is TRIM.
        return TDbValue::OfString(a.ToText().trimmed());
    }

private:
    const TDbfTable& table_;
    const QByteArray& record_;
};

// ---- table ------------------------------------------------------------------------------

TDbfTable::TDbfTable(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TDbfTable::~TDbfTable()
{
    // An exception must not leave a destructor. Close throws when the pending change cannot be
    // written; the change is then given up and the file still closed.
    try {
        Close();
    } catch (...) {
        CloseHandle();
    }
}

QString TDbfTable::TableLabel() const
{
    // The path that was opened comes first, as TableName may have been set to something else
    // since.
    const QString path = openPath_.isEmpty() ? FilePath() : openPath_;
    return QFileInfo(path).fileName();
}

void TDbfTable::Error(const QString& message) const { DatabaseError(message, this); }

void TDbfTable::CheckActive() const
{
    if (!Active())
        Error(QStringLiteral("Tabela %1 nu este deschisa").arg(TableLabel()));
}

void TDbfTable::CheckInactive(const QString& operation) const
{
    if (Active())
        Error(QStringLiteral("Tabela %1 este deschisa: inchideti-o inainte de %2").arg(TableLabel(), operation));
}

void TDbfTable::CheckWritable() const
{
    CheckActive();
    // Tests how the file was opened, not the ReadOnly setting, because Open falls back to reading
    // when the file cannot be written.
    if (readOnlyOpen_)
        Error(QStringLiteral("Tabela %1 este deschisa doar pentru citire").arg(TableLabel()));
}

QString TDbfTable::FilePath() const
{
    QString table = QString(TableName).replace(u'\\', u'/').trimmed();
    if (table.isEmpty())
        return {};
    // As the old driver: a table named without extension is a .dbf file.
    if (QFileInfo(table).suffix().isEmpty())
        table += QStringLiteral(".dbf");
    // The folder "date\arhiva" and the table "clienti" give "date/arhiva/clienti.dbf". An absolute
    // table name ignores the folder.
    const QString folder = QString(DatabaseName).replace(u'\\', u'/').trimmed();
    if (folder.isEmpty() || QDir::isAbsolutePath(table))
        return QDir::cleanPath(table);
    return QDir::cleanPath(folder + u'/' + table);
}

void TDbfTable::SetFilePath(const QString& path)
{
    const QString p = QString(path).replace(u'\\', u'/');
    const int slash = int(p.lastIndexOf(u'/'));
    // "/clienti.dbf" keeps "/" as its folder, because an empty folder would mean the current one.
    DatabaseName = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : p.left(slash));
    TableName = p.mid(slash + 1);
}

bool TDbfTable::Exists() const
{
    const QString path = resolveCase(FilePath());
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void TDbfTable::CreateTable(const std::vector<TDbfFieldDef>& fields)
{
    CheckInactive(QStringLiteral("crearea ei"));
    const QString path = resolveCase(FilePath());
    if (path.isEmpty())
        Error(QStringLiteral("Tabela dBase nu are nume"));
    if (fields.empty())
        Error(QStringLiteral("Tabela %1 trebuie sa aiba cel putin un camp").arg(TableLabel()));
    static const QRegularExpression nameRe(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
    // The definitions are checked on a normalised copy before the file is touched, so a bad one
    // leaves the disk as it was.
    std::vector<TDbfFieldDef> defs;
    for (TDbfFieldDef d : fields) {
        d.Name = d.Name.trimmed().toUpper();
        d.Type = char(QChar(d.Type).toUpper().unicode());
        if (!nameRe.match(d.Name).hasMatch())
            Error(QStringLiteral("Numele de camp \"%1\" nu este bun pentru dBase (o litera, apoi litere, cifre sau _, "
                                 "cel mult 10)")
                      .arg(d.Name));
        for (const TDbfFieldDef& other : defs)
            if (other.Name == d.Name)
                Error(QStringLiteral("Campul %1 apare de doua ori in tabela %2").arg(d.Name, TableLabel()));
        bool ok = true;
        switch (d.Type) {
        case 'C':
            ok = d.Width >= 1 && d.Width <= 254 && d.Decimals == 0;
            break;
        case 'N':
        case 'F':
            // Decimals need two more places, for the point and a digit before it: N 5,3 can hold
            // 9.999, while N 4,3 is refused.
            ok = d.Width >= 1 && d.Width <= 20 && d.Decimals >= 0 && d.Decimals <= 15 &&
                 (d.Decimals == 0 || d.Decimals <= d.Width - 2);
            break;
        case 'D':
            // The caller's width is replaced: a date is stored as the 8 characters yyyyMMdd.
            d.Width = 8;
            d.Decimals = 0;
            break;
        case 'L':
            d.Width = 1;
            d.Decimals = 0;
            break;
        default:
            Error(QStringLiteral("Tipul \"%1\" al campului %2 nu este cunoscut (C, N, F, D sau L)")
                      .arg(QChar(d.Type), d.Name));
        }
        if (!ok)
            Error(QStringLiteral("Latimea %1 cu %2 zecimale nu este buna pentru campul %3 de tip %4")
                      .arg(d.Width)
                      .arg(d.Decimals)
                      .arg(d.Name, QChar(d.Type)));
        defs.push_back(d);
    }
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        Error(QStringLiteral("Folderul \"%1\" nu exista").arg(QDir::toNativeSeparators(info.absolutePath())));

    // The header's language driver byte tells other programs the code page of the texts. For code
    // pages other than these two none is passed.
    const char* languageDriver = CodePage == ::CodePage::Windows1250 ? "LDID/200"  // 0xC8
                                 : CodePage == ::CodePage::Cp852     ? "LDID/100"  // 0x64
                                                                     : nullptr;
    HookScope scope(path);
    // The file is created anew, so a table already at this path loses its records.
    DBFHandle h = DBFCreateLL(scope.name(), languageDriver, &scope.hooks);
    if (!h)
        Error(QStringLiteral("Nu pot crea tabela dBase \"%1\"%2").arg(shownPath(path), shapelibDetail()));
    for (const TDbfFieldDef& d : defs) {
        if (DBFAddNativeFieldType(h, d.Name.toLatin1().constData(), d.Type, d.Width, d.Decimals) < 0) {
            // Closed before it is removed, so that closing cannot write to the half-made table
            // afterwards.
            DBFClose(h);
            QFile::remove(path);
            Error(QStringLiteral("Nu pot adauga campul %1 in tabela %2%3").arg(d.Name, TableLabel(), shapelibDetail()));
        }
    }
    stampToday(h);
    DBFClose(h);  // writes the header of the empty table
}

void TDbfTable::CopyFrom(const QString& templatePath)
{
    CheckInactive(QStringLiteral("copierea sablonului"));
    const QString target = resolveCase(FilePath());
    if (target.isEmpty())
        Error(QStringLiteral("Tabela dBase nu are nume"));
    CopyDbfFile(resolveCase(QString(templatePath).replace(u'\\', u'/')), target);
}

void TDbfTable::CopyTo(const QString& targetPath)
{
    if (Active()) {
        // The copy is taken from the file on disk, so a pending edit is settled and the header
        // brought up to date first.
        CheckBrowseMode();
        DBFUpdateHeader(H(handle_));
    }
    CopyDbfFile(Active() ? openPath_ : resolveCase(FilePath()), QString(targetPath).replace(u'\\', u'/'));
}

void TDbfTable::Open()
{
    if (Active())
        return;
    if (TableName.trimmed().isEmpty())
        Error(QStringLiteral("Tabela dBase nu are nume"));
    const QString path = resolveCase(FilePath());
    checkDbfFile(path, this);
    bool readOnly = ReadOnly || !QFileInfo(path).isWritable();
    HookScope scope(path);
    DBFHandle h = DBFOpenLL(scope.name(), readOnly ? "rb" : "rb+", &scope.hooks);
    // Opening can fail even where isWritable said yes; a second try opens for reading only, and
    // the table then counts as read-only.
    if (!h && !readOnly) {
        h = DBFOpenLL(scope.name(), "rb", &scope.hooks);
        readOnly = h != nullptr;
    }
    if (!h)
        Error(QStringLiteral("Nu pot deschide tabela dBase \"%1\"%2").arg(shownPath(path), shapelibDetail()));
    handle_ = h;
    openPath_ = path;
    readOnlyOpen_ = readOnly;
    recordLength_ = h->nRecordLength;
    languageDriver_ = h->iLanguageDriver;
    for (int i = 0; i < DBFGetFieldCount(h); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, name, &width, &decimals);
        TDbfFieldDef def{QString::fromLatin1(name).trimmed(), DBFGetNativeFieldType(h, i), width, decimals};
        if (def.Type != 'N' && def.Type != 'F')
            def.Decimals = 0;
        // panFieldOffset counts from the start of the record with the deletion flag included, so
        // it indexes buffer_ directly.
        fields_.push_back(std::make_unique<TDbfField>(this, i, def, h->panFieldOffset[i]));
    }
    state_ = dsBrowse;
    // A wrong filter or an unreadable record must not leave the table half open: CloseHandle
    // resets the state before the error goes on.
    try {
        PrepareFilter();
        RebuildView();
    } catch (...) {
        CloseHandle();
        throw;
    }
    // Position -1 means no current record; LoadCurrent then empties buffer_.
    MoveTo(view_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = view_.empty();
}

void TDbfTable::Close()
{
    if (!Active())
        return;
    // Nothing typed is lost: a pending change is written first.
    CheckBrowseMode();
    // If the pending change cannot be posted, the exception skips this line and the table stays
    // open with the change still in its buffer.
    CloseHandle();
}

// Takes no notice of a pending change; settling it is left to the caller. The fields are destroyed
// here, so pointers got from FindField or FieldByName end with it, and the parsed filter goes too,
// as it refers to fields by index.
void TDbfTable::CloseHandle()
{
    if (handle_)
        DBFClose(H(handle_));
    handle_ = nullptr;
    openPath_.clear();
    fields_.clear();
    view_.clear();
    filterRoot_.reset();
    pos_ = -1;
    bof_ = eof_ = true;
    state_ = dsInactive;
    buffer_.clear();
    modified_ = false;
    readOnlyOpen_ = false;
    block_.clear();
    blockFirst_ = blockCount_ = 0;
    recordLength_ = 0;
    languageDriver_ = 0;
}

void TDbfTable::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

int TDbfTable::LanguageDriver() const { return Active() ? languageDriver_ : 0; }

// Counts the view, so records hidden by the filter or by their deletion flag are left out;
// PhysicalRecordCount includes them.
int TDbfTable::RecordCount() const { return Active() ? int(view_.size()) : 0; }

int TDbfTable::PhysicalRecordCount() const { return Active() ? DBFGetRecordCount(H(handle_)) : 0; }

int TDbfTable::RecNo() const
{
    if (!Active())
        return 0;
    // A record being added has no place in the view yet and counts as the one after the last.
    // Otherwise numbers start at 1, and a pos_ of -1 gives 0.
    if (state_ == dsInsert)
        return int(view_.size()) + 1;
    return pos_ + 1;
}

// A table open read-only reads its records in blocks of this size at
// most: a pass over the file is a few large reads, not a seek per record,
// and a file of any size is never held whole.
constexpr int kReadBlockBytes = 256 * 1024;

const char* TDbfTable::RecordData(int record) const
{
    // The returned pointer lies in block_ and holds until a record outside the block is asked for.
    // With blockCount_ at 0 this test succeeds for whatever record, which is how First and
    // RebuildView force a new read.
    if (record < blockFirst_ || record >= blockFirst_ + blockCount_) {
        DBFHandle h = H(handle_);
        // Records of 100 bytes give 262144 / 100 = 2621 per block, fewer near the end of the file.
        // The lower bound of 1 keeps the size valid for a record past the end, which is refused
        // below.
        const int count = std::max(1, std::min(kReadBlockBytes / std::max(recordLength_, 1), h->nRecords - record));
        blockFirst_ = record;
        // Set to 0 before the read, so that after a failed one the half-filled block is not used.
        blockCount_ = 0;
        block_.resize(qsizetype(count) * recordLength_);
        // Multiplied as SAOffset, because record number times length can go beyond int in a large
        // file.
        const SAOffset at = SAOffset(h->nHeaderLength) + SAOffset(record) * SAOffset(recordLength_);
        if (record < 0 || record >= h->nRecords || h->sHooks.FSeek(h->fp, at, SEEK_SET) != 0 ||
            h->sHooks.FRead(block_.data(), SAOffset(recordLength_), SAOffset(count), h->fp) != SAOffset(count))
            Error(QStringLiteral("Nu pot citi inregistrarea %1 din tabela %2").arg(record + 1).arg(TableLabel()));
        blockCount_ = count;
    }
    return block_.constData() + qsizetype(record - blockFirst_) * recordLength_;
}

QByteArray TDbfTable::ReadRecord(int record) const
{
    // Only a read-only table uses the blocks: in a writable one they would hold old bytes after a
    // WriteRecord.
    if (readOnlyOpen_)
        return QByteArray(RecordData(record), recordLength_);
    tLastError.clear();
    const char* p = DBFReadTuple(H(handle_), record);
    if (!p)
        Error(QStringLiteral("Nu pot citi inregistrarea %1 din tabela %2%3").arg(record + 1).arg(TableLabel(), shapelibDetail()));
    // shapelib returns a pointer into its own record buffer, which the next read reuses, so the
    // bytes are copied.
    return QByteArray(p, recordLength_);
}

void TDbfTable::WriteRecord(int record, const QByteArray& bytes)
{
    // The result of DBFUpdateHeader is not looked at below; a failure there shows only as a text
    // left by hookError. Clearing it first keeps an older message from being taken for a new
    // failure.
    tLastError.clear();
    DBFHandle h = H(handle_);
    // A record number equal to the record count adds a record at the end.
    if (!DBFWriteTuple(h, record, const_cast<char*>(bytes.constData())))
        Error(QStringLiteral("Nu pot scrie inregistrarea %1 in tabela %2%3").arg(record + 1).arg(TableLabel(), shapelibDetail()));
    stampToday(h);
    // The record and the header's record count go to disk at once, so a
    // copy made now, or a crash, finds the file whole.
    DBFUpdateHeader(h);
    if (!tLastError.empty())
        Error(QStringLiteral("Nu pot scrie in tabela %1%2").arg(TableLabel(), shapelibDetail()));
}

void TDbfTable::LoadCurrent()
{
    // pos_ counts within the view, and view_ gives the record's number in the file.
    buffer_ = pos_ >= 0 ? ReadRecord(view_[size_t(pos_)]) : QByteArray();
}

bool TDbfTable::Visible(int, const QByteArray& bytes) const
{
    // The first byte of a record is its deletion flag: a star for deleted, a blank otherwise.
    if (!ShowDeleted && !bytes.isEmpty() && bytes[0] == '*')
        return false;
    if (!filterRoot_)
        return true;
    const TDbValue v = FilterEvaluator(*this, bytes).Eval(*filterRoot_);
    // A filter that comes out null hides the record, as a WHERE clause does in SQL.
    return !v.IsNull() && TDbExpressionEvaluator::Truth(v);
}

void TDbfTable::RebuildView()
{
    // pos_ is left alone and may lie outside the new view, so the callers set a position right
    // after.
    view_.clear();
    const int count = DBFGetRecordCount(H(handle_));
    // Each pass reads the file afresh.
    blockCount_ = 0;
    for (int r = 0; r < count; ++r) {
        if (readOnlyOpen_) {
            // The block's bytes in place, no copy per record.
            if (Visible(r, QByteArray::fromRawData(RecordData(r), recordLength_)))
                view_.push_back(r);
        } else if (Visible(r, ReadRecord(r))) {
            view_.push_back(r);
        }
    }
}

void TDbfTable::MoveTo(int position)
{
    pos_ = position;
    LoadCurrent();
}

void TDbfTable::CheckBrowseMode()
{
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        // An edit in which nothing was stored is dropped, so Append followed by a move leaves no
        // blank record in the file.
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDbfTable::First()
{
    CheckBrowseMode();
    blockCount_ = 0;  // a new pass reads the file afresh
    MoveTo(view_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = view_.empty();
}

void TDbfTable::Last()
{
    CheckBrowseMode();
    MoveTo(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

int TDbfTable::MoveBy(int distance)
{
    CheckBrowseMode();
    const TCursorMove m = StepCursor(pos_, int(view_.size()), distance, bof_, eof_);
    // A negative target leaves pos_ and buffer_ as they are.
    if (m.target >= 0)
        MoveTo(m.target);
    const int moved = m.moved;
    return moved;
}

void TDbfTable::SetRecNo(int recNo)
{
    CheckBrowseMode();
    if (view_.empty())
        return;
    // Numbers out of range go to the nearest end: with 5 records, 0 gives the first and 9 the
    // fifth.
    MoveTo(std::clamp(recNo, 1, int(view_.size())) - 1);
    bof_ = eof_ = false;
}

std::vector<TDbfFieldDef> TDbfTable::FieldDefs() const
{
    std::vector<TDbfFieldDef> out;
    for (const auto& f : fields_)
        out.push_back(f->Def());
    return out;
}

QStringList TDbfTable::FieldNames() const
{
    QStringList out;
    for (const auto& f : fields_)
        out << f->FieldName();
    return out;
}

TDbfField& TDbfTable::Fields(int index) const
{
    CheckActive();
    if (index < 0 || index >= FieldCount())
        Error(QStringLiteral("Tabela %1 nu are campul cu numarul %2").arg(TableLabel()).arg(index));
    return *fields_[size_t(index)];
}

// Returns null for an unknown name, and also while the table is closed, since fields_ is empty
// then. FieldByName raises an error in both cases.
TDbfField* TDbfTable::FindField(const QString& name) const
{
    const QString n = name.trimmed();
    for (const auto& f : fields_)
        if (f->FieldName().compare(n, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TDbfField& TDbfTable::FieldByName(const QString& name) const
{
    CheckActive();
    TDbfField* f = FindField(name);
    if (!f)
        Error(QStringLiteral("Campul \"%1\" nu exista in tabela %2").arg(name, TableLabel()));
    return *f;
}

std::vector<TDbfField*> TDbfTable::FieldList(const QString& names) const
{
    std::vector<TDbfField*> out;
    // "NUME;DATA" gives two fields in that order, and Locate pairs its values with them by
    // position.
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts))
        out.push_back(&FieldByName(n));
    if (out.empty())
        Error(QStringLiteral("Nu s-a dat niciun camp de cautat in tabela %1").arg(TableLabel()));
    return out;
}

// ---- editing -----------------------------------------------------------------------------

void TDbfTable::Append()
{
    CheckWritable();
    CheckBrowseMode();
    // A record of blanks is a valid empty one: the blank first byte means not deleted, and the
    // blank fields read as null. Nothing reaches the file before Post.
    buffer_ = blanks(recordLength_);
    state_ = dsInsert;
    modified_ = false;
}

void TDbfTable::Edit()
{
    CheckWritable();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    // As the old datasets: editing an empty table adds a record.
    if (pos_ < 0)
        return Append();
    state_ = dsEdit;
    modified_ = false;
}

void TDbfTable::Post()
{
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    if (state_ == dsInsert) {
        // Records are numbered from 0, so the present count is the number of the new one.
        const int record = DBFGetRecordCount(H(handle_));
        WriteRecord(record, buffer_);
        // A new record that the filter hides is in the file but not in the view; pos_ stays, and
        // LoadCurrent goes back to the record that was current before.
        if (Visible(record, buffer_)) {
            view_.push_back(record);
            pos_ = int(view_.size()) - 1;
            bof_ = eof_ = false;
        }
    } else {
        WriteRecord(view_[size_t(pos_)], buffer_);
    }
    // Reached only when the write succeeded; if WriteRecord throws, the state and the typed values
    // remain.
    state_ = dsBrowse;
    modified_ = false;
    LoadCurrent();
}

void TDbfTable::Cancel()
{
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    state_ = dsBrowse;
    modified_ = false;
    // Reading the record again is what undoes the typing. After Append it brings back the earlier
    // record, as pos_ did not move.
    LoadCurrent();
}

void TDbfTable::Delete()
{
    CheckWritable();
    // An added record is not in the file yet, so dropping the buffer is enough.
    if (state_ == dsInsert)
        return Cancel();
    Cancel();
    if (pos_ < 0)
        Error(QStringLiteral("Tabela %1 nu are inregistrari de sters").arg(TableLabel()));
    const int record = view_[size_t(pos_)];
    tLastError.clear();
    DBFHandle h = H(handle_);
    // The record is only flagged and keeps its place in the file, so the numbers held in view_
    // stay right.
    if (!DBFMarkRecordDeleted(h, record, 1))
        Error(QStringLiteral("Nu pot sterge inregistrarea %1 din tabela %2%3").arg(record + 1).arg(TableLabel(), shapelibDetail()));
    stampToday(h);
    DBFUpdateHeader(h);
    if (!ShowDeleted) {
        view_.erase(view_.begin() + pos_);
        // pos_ now stands on the record that followed, or on the new last one: deleting the third
        // of 3 records leaves pos_ at 1, and deleting the only one leaves -1.
        if (pos_ >= int(view_.size()))
            pos_ = int(view_.size()) - 1;
        eof_ = bof_ = view_.empty();
    }
    LoadCurrent();
}

bool TDbfTable::IsDeleted() const { return !buffer_.isEmpty() && buffer_[0] == '*'; }

void TDbfTable::EmptyTable()
{
    const bool wasActive = Active();
    QString path;
    if (wasActive) {
        CheckWritable();
        Cancel();
        path = openPath_;
        // Closed before the bytes are changed: shapelib keeps the record count in memory and could
        // write the old one back.
        CloseHandle();
    } else {
        path = resolveCase(FilePath());
        checkDbfFile(path, this);
    }
    // The file keeps its header, fields and language driver: only the
    // record count goes to 0 and the records are cut off.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        Error(QStringLiteral("Nu pot goli tabela \"%1\": %2").arg(shownPath(path), file.errorString()));
    QByteArray head = file.read(kHeaderSize);
    // The length is stored low byte first: bytes 0x81 and 0x01 give 129 + 256 = 385, the header of
    // a table with 11 fields (32 + 11 * 32 + 1).
    const int headerLength = uchar(head[8]) | uchar(head[9]) << 8;
    const QDate today = QDate::currentDate();
    head[1] = char(today.year() - 1900);
    head[2] = char(today.month());
    head[3] = char(today.day());
    head[4] = head[5] = head[6] = head[7] = 0;
    // The steps run in this order and stop at the first failure. The zero count is written before
    // the records are cut off, so if the cut fails the file still reads as an empty table with
    // spare bytes behind it.
    const bool ok = file.seek(0) && file.write(head) == kHeaderSize && file.resize(headerLength) &&
                    file.seek(headerLength) && file.write(QByteArray(1, kEndOfFile)) == 1 && file.flush();
    if (!ok)
        Error(QStringLiteral("Nu pot goli tabela \"%1\": %2").arg(shownPath(path), file.errorString()));
    file.close();
    if (wasActive)
        Open();
}

// ---- searching and filtering --------------------------------------------------------------

bool TDbfTable::Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options)
{
    CheckBrowseMode();
    const std::vector<TDbfField*> fields = FieldList(keyFields);
    if (size_t(values.size()) != fields.size())
        Error(QStringLiteral("%1 campuri de cautat dar %2 valori").arg(fields.size()).arg(values.size()));
    const bool caseInsensitive = options & loCaseInsensitive;
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options & loPartialKey;
    std::vector<TDbValue> keys;
    for (size_t k = 0; k < fields.size(); ++k) {
        // Each key is converted once, to the kind of its field, before the pass over the records.
        const auto typed = TDbValue::FromVariant(values[qsizetype(k)]).CoercedTo(fields[k]->ValueKind());
        if (!typed)
            return false;  // a text that is no number cannot equal a number
        keys.push_back(*typed);
    }
    // The search goes through the view from its start, not from the current record, so hidden
    // records are not found. Without a match the position does not change.
    for (size_t p = 0; p < view_.size(); ++p) {
        const QByteArray record = ReadRecord(view_[p]);
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k) {
            const TDbValue cell = fields[k]->ValueOf(record);
            const TDbValue& key = keys[k];
            if (fields[k]->ValueKind() == TDbValue::String) {
                // A blank text field equals the empty text.
                const QString s = cell.IsNull() ? QString() : cell.ToText();
                const QString wanted = key.IsNull() ? QString() : key.s;
                // With loPartialKey an empty text matches whatever the field holds, so the first
                // record answers.
                match = partial ? s.startsWith(wanted, cs) : s.compare(wanted, cs) == 0;
            } else if (key.IsNull() || cell.IsNull()) {
                // For the other kinds a null key finds the records where the field is blank.
                match = key.IsNull() && cell.IsNull();
            } else {
                match = CompareDbValues(cell, key, caseInsensitive) == 0;
            }
        }
        if (match) {
            MoveTo(int(p));
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

bool TDbfTable::Locate(const QString& field, const QVariant& value, TLocateOptions options)
{
    return Locate(field, QVariantList{value}, options);
}

void TDbfTable::PrepareFilter()
{
    filterRoot_.reset();
    // Without a filter in force the root stays null, and Visible then checks only the deletion
    // flag.
    if (!filtered_ || filter_.trimmed().isEmpty())
        return;
    TExprSyntax syntax;
    syntax.romanianMessages = true;
    syntax.functions = {{QStringLiteral("UPPER"), 1, 1}, {QStringLiteral("LOWER"), 1, 1}, {QStringLiteral("TRIM"), 1, 1}};
    // Names are resolved while parsing, so an unknown field fails here and not at the first record
    // tested. The binding is an int, and FilterEvaluator casts it back as exactly that type.
    syntax.bindIdentifier = [this](TExprNode& node) {
        const TDbfField* f = FindField(node.name);
        if (!f)
            throw EExpressionError(QStringLiteral("campul %1 nu exista").arg(node.name));
        node.binding = f->Index();
    };
    TExprNodePtr root;
    try {
        root = ParseExpression(filter_, syntax);
    } catch (const EExpressionError& e) {
        Error(QStringLiteral("Filtru gresit \"%1\" pentru tabela %2: %3").arg(filter_, TableLabel(), e.Message));
    }
    // "nume = 'Pop*'" keeps the names that start with "Pop".
    if (!(filterOptions_ & foNoPartialCompare))
        ForEachExprNode(*root, [](TExprNode& node) {
            // Only "=" with a text on its right side is changed; with "<>", or with a star
            // elsewhere in the text, the star is compared as a character.
            if (node.op != TExprNode::Compare || node.name != u'=')
                return;
            TExprNode& right = *node.args[1];
            if (right.op == TExprNode::Literal && right.literal == TExprNode::TextValue && right.text.endsWith(u'*')) {
                node.op = TExprNode::Prefix;
                right.text.chop(1);
            }
        });
    filterRoot_ = std::move(root);
}

void TDbfTable::ApplyFilterChange()
{
    if (!Active())
        return;
    // A pending edit is settled while pos_ still belongs to the old view; after RebuildView, Post
    // would look up another record's number.
    CheckBrowseMode();
    PrepareFilter();
    RebuildView();
    First();
}

void TDbfTable::SetFilter(const QString& filter)
{
    const QString old = filter_;
    filter_ = filter;
    // While filtering is off the text is only stored; it is parsed when SetFiltered turns
    // filtering on or the table is opened.
    if (!filtered_)
        return;
    try {
        ApplyFilterChange();
    } catch (...) {
        filter_ = old;
        throw;
    }
}

void TDbfTable::SetFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    // Set before the filter is applied, because PrepareFilter reads it.
    filtered_ = filtered;
    try {
        ApplyFilterChange();
    } catch (...) {
        // A filter that cannot be applied leaves the table as it was.
        filtered_ = !filtered;
        if (Active()) {
            PrepareFilter();
            RebuildView();
            First();
        }
        throw;
    }
}

void TDbfTable::SetFilterOptions(TFilterOptions options)
{
    filterOptions_ = options;
    // foNoPartialCompare changes the parsed tree itself, so the filter has to be parsed again, not
    // just run again.
    if (filtered_)
        ApplyFilterChange();
}

// ---- copying -----------------------------------------------------------------------------

void CopyDbfFile(const QString& sourcePath, const QString& targetPath)
{
    // The source is checked before the target is touched, so a file that is no dBase table does
    // not replace one.
    checkDbfFile(sourcePath, nullptr);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        DatabaseError(QStringLiteral("Nu pot deschide fisierul \"%1\": %2").arg(shownPath(sourcePath), source.errorString()));
    const QByteArray bytes = source.readAll();
    QSaveFile target(targetPath);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so an earlier
    // failure leaves an existing target as it was.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
        DatabaseError(QStringLiteral("Nu pot scrie fisierul \"%1\": %2").arg(shownPath(targetPath), target.errorString()));
}
