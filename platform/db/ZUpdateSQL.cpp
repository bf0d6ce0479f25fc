#include "platform/db/ZUpdateSQL.h"

#include "platform/db/SqlText.h"

TZUpdateSQL::TZUpdateSQL(TComponent* owner, const QString& name) : TComponent(owner, name), params_(this)
{
    for (TZSQLStrings* text : {&ModifySQL, &InsertSQL, &DeleteSQL})
        text->OnChange = [this] { TextChanged(); };
}

TZUpdateSQL::~TZUpdateSQL()
{
    if (dataSet_ && dataSet_->updateObject_ == this)
        dataSet_->updateObject_ = nullptr;
}

void TZUpdateSQL::SetDataSet(TDataSet* dataSet)
{
    if (dataSet)
        dataSet->SetUpdateObject(this);
    else if (dataSet_)
        dataSet_->SetUpdateObject(nullptr);
}

void TZUpdateSQL::TextChanged()
{
    QStringList names;
    for (const TZSQLStrings* text : {&ModifySQL, &InsertSQL, &DeleteSQL})
        for (const QString& name : ParseParams(text->Text()).names)
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
    params_.Rebuild(names);
}

const TZSQLStrings& TZUpdateSQL::Statements(TUpdateKind kind) const
{
    return kind == ukModify ? ModifySQL : kind == ukInsert ? InsertSQL : DeleteSQL;
}

QStringList TZUpdateSQL::FieldsWritten(TUpdateKind kind) const
{
    QStringList names;
    for (const QString& name : ParseParams(Statements(kind).Text()).names) {
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
            continue;
        names << (name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive) ? name.mid(4) : name);
    }
    return names;
}

void TZUpdateSQL::Apply(TUpdateKind kind, TDataSet& dataSet)
{
    const QStringList statements = SplitStatements(Statements(kind).Text());
    // A change with no statement to write it would vanish on the next read.
    if (statements.isEmpty()) {
        const char* what = kind == ukModify ? "modify" : kind == ukInsert ? "insert" : "delete";
        DatabaseError(QStringLiteral("No %1 statement to write this change").arg(QLatin1String(what)), this);
    }
    TZConnection& connection = dataSet.RequireConnection();
    int touched = 0;
    for (const QString& statement : statements) {
        const TParsedSql parsed = ParseParams(statement);
        TPgParams values;
        for (const QString& name : parsed.names)
            values.push_back(dataSet.UpdateParamValue(name, params_));
        const TPgResult result = connection.ExecuteParams(parsed.text, values);
        touched += RowsAffectedOf(result);
        if (kind != ukDelete)
            dataSet.TakeReturnedRow(result);
    }
    // The record's row is gone or no longer matches the statements' WHERE.
    if (kind != ukInsert && touched == 0)
        throw ERecordChanged();
}
