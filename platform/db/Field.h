#pragma once
// A column of a dataset, read and written through the dataset's current
// record. Fields are made from the result's columns when a dataset opens.
#include "platform/core/Currency.h"
#include "platform/db/FieldType.h"
#include "platform/db/PgText.h"

#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TField {
public:
    TField(TDataSet* dataSet, int index, QString name, unsigned typeOid, int typeModifier);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    QString FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    unsigned TypeOid() const { return typeOid_; }
    int Index() const { return index_; }
    TDataSet* DataSet() const { return dataSet_; }

    // What grids and edits show.
    QString DisplayLabel;
    int DisplayWidth = 10;
    bool Visible = true;
    bool ReadOnly = false;
    QString DisplayFormat;  // FormatFloat picture for numbers, FormatDateTime for dates
    QString EditFormat;
    TAlignment Alignment = taLeftJustify;
    int Size = 0;  // characters of varchar(n), decimals of numeric(p,s)

    std::function<void(TField&)> OnValidate;  // may raise to refuse a value
    std::function<void(TField&)> OnChange;

    // The current record's value. NULL reads as "", 0, false or an invalid
    // date; a text that is no number read as a number raises EConvertError.
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QByteArray AsBytes() const;
    QVariant AsVariant() const;
    QVariant Value() const { return AsVariant(); }
    // The value before the current edit (the current value when browsing).
    QVariant OldValue() const;

    // Formatted with DisplayFormat; booleans "True"/"False".
    QString DisplayText() const;
    // The text an edit box holds; SetText reads it back per type ("12.5",
    // "d/m/yyyy"); an empty text makes a non-text field NULL.
    QString Text() const;
    // A text it cannot read is refused naming the field by `label` (the
    // caption the clerk sees beside the box), else by DisplayLabel, else by
    // its column, and saying what the field takes.
    void SetText(const QString& text, const QString& label = QString());

    // Setting needs the dataset in edit or insert state.
    void SetAsString(const QString& value);
    void SetAsInteger(int value);
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsCurrency(const Currency& value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(const QDateTime& value);
    void SetAsDate(const QDate& value);
    void SetAsBytes(const QByteArray& value);
    void SetValue(const QVariant& value);
    void Clear();

    // The same readings of any cell of this column, for code that reads
    // rows without moving the dataset (grids, filters, sorting).
    QString StringOf(TCell cell) const;
    qint64 LargeIntOf(TCell cell) const;
    double FloatOf(TCell cell) const;
    Currency CurrencyOf(TCell cell) const;
    bool BooleanOf(TCell cell) const;
    QDateTime DateTimeOf(TCell cell) const;
    QVariant VariantOf(TCell cell) const;
    QString DisplayTextOf(TCell cell) const;

    // Where the column comes from: the table's oid and column number (0
    // for computed columns).
    unsigned TableOid() const { return tableOid_; }
    int TableColumn() const { return tableColumn_; }

private:
    friend class TDataSet;

    TCell Cell() const;
    [[noreturn]] void CannotConvert(const QString& what) const;
    void Assign(TPgParam text);
    TPgParam EncodeString(const QString& value) const;
    TPgParam EncodeDateTime(const QDateTime& value) const;
    TPgParam EncodeFloat(double value) const;

    TDataSet* dataSet_;
    int index_;
    QString name_;
    unsigned typeOid_;
    TFieldType type_;
    unsigned tableOid_ = 0;
    int tableColumn_ = 0;
};
