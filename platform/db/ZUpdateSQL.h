#pragma once
// The statements a dataset writes through instead of generated ones: one
// list each for modify, insert and delete, run in order in one transaction.
// In them :x is field x of the current record, :OLD_x its value before the
// change; any other name takes this object's parameter of that name.
//
// A modify writes what was changed: an assignment "column = :field" of a
// field that holds what was read is left out of its statement, and a
// statement left with nothing to set does not run (nor does the post write
// anything when none is left). So a post needs the right to change only the
// columns it changes.
//
// A record changed elsewhere since it was read is not written over: when
// the dataset's columns come from one table with its key, the row is first
// locked and checked against the old values of the columns the list binds
// (every column for a delete); whatever the dataset, a modify or delete
// list none of whose statements touched a row raises ERecordChanged.
#include "platform/core/Component.h"
#include "platform/db/DataSet.h"
#include "platform/db/Param.h"
#include "platform/db/ZSqlStrings.h"

class TZUpdateSQL : public TComponent {
public:
    explicit TZUpdateSQL(TComponent* owner = nullptr, const QString& name = QString());
    ~TZUpdateSQL() override;

    TZSQLStrings ModifySQL;
    TZSQLStrings InsertSQL;
    TZSQLStrings DeleteSQL;

    // The dataset that writes through this object (set from either side).
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

    // The names of the three texts; values set here fill the names that are
    // no field of the dataset.
    int ParamCount() const { return params_.Count(); }
    TParam& Params(int index) const { return params_.Items(index); }
    TParam& ParamByName(const QString& name) const { return params_.ParamByName(name); }
    TParams& ParamList() { return params_; }

    // Runs the statements of that kind for the dataset's current record, in
    // the transaction the dataset has opened.
    void Apply(TUpdateKind kind, TDataSet& dataSet);
    // The names the list of that kind binds as current values (:x, :NEW_x
    // as x; :OLD_x is left out): the columns whose old values the record's
    // row must still hold, whichever of them the post changes.
    QStringList FieldsWritten(TUpdateKind kind) const;

private:
    friend class TDataSet;
    void TextChanged();
    const TZSQLStrings& Statements(TUpdateKind kind) const;
    // The statements of that kind as they run for the dataset's record.
    QStringList StatementsFor(TUpdateKind kind, const TDataSet& dataSet) const;

    TDataSet* dataSet_ = nullptr;
    TParams params_;
};
