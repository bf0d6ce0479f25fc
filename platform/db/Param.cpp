/*
 * Holds statement parameters in two forms kept in step: a typed QVariant for reading back and the
 * PostgreSQL text that gets bound. The setters and Clear go through Set, which writes type, value
 * and text together; missing text is what marks NULL. TParams owns its parameters by pointer and
 * finds them by name without regard to case, so Rebuild can follow a new list of names while
 * matching parameters carry on.
 */
#include "platform/db/Param.h"

#include "platform/core/Currency.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DbErrors.h"

void TParam::Set(TFieldType type, QVariant value, TPgParam text)
{
    type_ = type;
    value_ = std::move(value);
    text_ = std::move(text);
}

void TParam::SetAsInteger(int value) { Set(ftInteger, value, pgtext::FromInt(value)); }

void TParam::SetAsLargeInt(qint64 value) { Set(ftLargeint, value, pgtext::FromInt(value)); }

void TParam::SetAsString(const QString& value) { Set(ftString, value, value.toUtf8()); }

void TParam::SetAsFloat(double value) { Set(ftFloat, value, pgtext::FromDouble(value)); }

// The QVariant holds only a double here, while the bound text is made from the Currency itself;
// AsString returns that text.
void TParam::SetAsCurrency(const Currency& value) { Set(ftBCD, value.ToDouble(), pgtext::FromCurrency(value)); }

void TParam::SetAsBoolean(bool value) { Set(ftBoolean, value, pgtext::FromBool(value)); }

void TParam::SetAsDate(const QDate& value)
{
    // An invalid date becomes NULL but keeps the date type. FromDate needs a valid date: given the
    // year 0 of an invalid one, it would return just " BC".
    if (!value.isValid())
        return Set(ftDate, QVariant(), std::nullopt);
    Set(ftDate, value, pgtext::FromDate(value));
}

void TParam::SetAsDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return Set(ftDateTime, QVariant(), std::nullopt);
    Set(ftDateTime, value, pgtext::FromDateTime(value));
}

void TParam::SetValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return SetAsBoolean(value.toBool());
    case QMetaType::Int: return SetAsInteger(value.toInt());
    case QMetaType::LongLong: return SetAsLargeInt(value.toLongLong());
    case QMetaType::Double: return SetAsFloat(value.toDouble());
    case QMetaType::QDate: return SetAsDate(value.toDate());
    case QMetaType::QDateTime: return SetAsDateTime(value.toDateTime());
    case QMetaType::QString: return SetAsString(value.toString());
    default: break;
    }
    // Types without a case above land here, such as byte arrays and unsigned integers, and are
    // stored as ftUnknown. When there is no text the parameter turns NULL and its former type
    // stays.
    const TPgParam text = pgtext::FromVariant(value);
    Set(text ? ftUnknown : type_, text ? value : QVariant(), text);
}

void TParam::Clear() { Set(type_, QVariant(), std::nullopt); }

QVariant TParam::Value() const { return text_ ? value_ : QVariant(); }

QString TParam::AsString() const
{
    if (!text_)
        return {};
    switch (type_) {
    case ftBoolean: return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftDate: return DateToStr(value_.toDate());
    case ftDateTime: return DateTimeToStr(value_.toDateTime());
    case ftFloat: return FloatToStr(value_.toDouble());
    default: return QString::fromUtf8(*text_);
    }
}

int TParam::AsInteger() const
{
    if (!text_)
        return 0;
    switch (type_) {
    case ftBoolean: return value_.toBool() ? 1 : 0;
    // A fraction is rounded, not cut off: 2.6 gives 3.
    case ftFloat:
    case ftBCD: return int(qRound64(value_.toDouble()));
    default: return StrToInt(QString::fromUtf8(*text_));
    }
}

TParam& TParams::Items(int index) const
{
    if (index < 0 || index >= Count())
        DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index), owner_);
    return *items_[size_t(index)];
}

TParam* TParams::FindParam(const QString& name) const
{
    for (const auto& p : items_)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const
{
    TParam* p = FindParam(name);
    if (!p)
        DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name), owner_);
    return *p;
}

TParam& TParams::Add(const QString& name)
{
    if (TParam* p = FindParam(name))
        return *p;
    items_.push_back(std::make_unique<TParam>(name));
    return *items_.back();
}

void TParams::Rebuild(const QStringList& names)
{
    std::vector<std::unique_ptr<TParam>> next;
    for (const QString& name : names) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) {
            // Entries already moved into next are null by now, hence the test on p. A repeated
            // name therefore takes the old parameter once and gets a new NULL one the second time.
            return p && p->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != items_.end())
            next.push_back(std::move(*it));
        else
            next.push_back(std::make_unique<TParam>(name));
    }
    // Parameters that no name claimed are destroyed here, which ends pointers and references to
    // them; those moved over keep their address.
    items_ = std::move(next);
}

QStringList TParams::Names() const
{
    QStringList out;
    for (const auto& p : items_)
        out << p->Name();
    return out;
}
