#pragma once
// Statement parameters (":name" in a query's text), bound as libpq values.
// A parameter never set is NULL.
#include "platform/db/FieldType.h"
#include "platform/db/PgText.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Currency;
class TComponent;

class TParam {
public:
    explicit TParam(QString name) : name_(std::move(name)) {}

    QString Name() const { return name_; }
    TFieldType DataType() const { return type_; }

    void SetAsInteger(int value);
    void SetAsLargeInt(qint64 value);
    void SetAsString(const QString& value);
    void SetAsFloat(double value);
    void SetAsCurrency(const Currency& value);
    void SetAsBoolean(bool value);
    void SetAsDate(const QDate& value);
    void SetAsDateTime(const QDateTime& value);
    void SetValue(const QVariant& value);
    void Clear();

    // The value as set; a currency comes back as a double, its exact text
    // is what gets bound.
    QVariant Value() const;
    bool IsNull() const { return !text_.has_value(); }
    QString AsString() const;
    int AsInteger() const;

    // The text sent to the server, or no value for NULL.
    const TPgParam& PgValue() const { return text_; }

private:
    void Set(TFieldType type, QVariant value, TPgParam text);

    QString name_;
    TFieldType type_ = ftUnknown;
    QVariant value_;
    TPgParam text_;
};

class TParams {
public:
    explicit TParams(const TComponent* owner = nullptr) : owner_(owner) {}

    int Count() const { return int(items_.size()); }
    TParam& Items(int index) const;
    // Case-insensitive; null when there is none.
    TParam* FindParam(const QString& name) const;
    // Raises "Parameter '<name>' not found".
    TParam& ParamByName(const QString& name) const;
    // The parameter of that name, created when missing.
    TParam& Add(const QString& name);
    void Clear() { items_.clear(); }
    // Makes the list exactly these names, in order; parameters that stay
    // keep their values.
    void Rebuild(const QStringList& names);
    QStringList Names() const;

private:
    const TComponent* owner_;
    std::vector<std::unique_ptr<TParam>> items_;
};
