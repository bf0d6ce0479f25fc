#pragma once
// What kind of value a QVariant holds, as the layers that store values
// (fields, dBase fields, compared values) sort it.
#include <QVariant>

enum class TVariantKind { Null, Bool, Integer, Float, Date, DateTime, Time, Bytes, Text };

inline TVariantKind KindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return TVariantKind::Null;
    switch (v.typeId()) {
    case QMetaType::Bool: return TVariantKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return TVariantKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return TVariantKind::Float;
    case QMetaType::QDate: return TVariantKind::Date;
    case QMetaType::QDateTime: return TVariantKind::DateTime;
    case QMetaType::QTime: return TVariantKind::Time;
    case QMetaType::QByteArray: return TVariantKind::Bytes;
    default: return TVariantKind::Text;
    }
}
