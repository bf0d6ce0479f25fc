#include "platform/db/ZTable.h"

#include "platform/db/SqlText.h"

TZTable::TZTable(TComponent* owner, const QString& name) : TDataSet(owner, name) {}

void TZTable::SetTableName(const QString& tableName)
{
    if (tableName == tableName_)
        return;
    Close();
    tableName_ = tableName;
}

TPgRows TZTable::ExecuteSelect()
{
    if (tableName_.trimmed().isEmpty())
        Error(QStringLiteral("Table name is not set"));
    // The name is written into SQL text, so nothing but names may pass.
    const QString sqlName = TableNameToSql(tableName_);
    if (sqlName.isEmpty())
        Error(QStringLiteral("Invalid table name '%1'").arg(tableName_));
    return RequireConnection().ExecuteTable(sqlName);
}
