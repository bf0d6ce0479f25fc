#pragma once
// A dataset over a whole table: "select * from" its TableName, which is
// "table" or "schema.table" of plain names and nothing else; its rows come
// by COPY.
#include "platform/db/DataSet.h"

class TZTable : public TDataSet {
public:
    explicit TZTable(TComponent* owner = nullptr, const QString& name = QString());

    QString TableName() const { return tableName_; }
    // Closes the table when it is open.
    void SetTableName(const QString& tableName);

protected:
    TPgRows ExecuteSelect() override;

private:
    QString tableName_;
};
