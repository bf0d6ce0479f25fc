/*
 * Runs the caller's own SQL for one changed record. Apply takes the list of the given kind, splits
 * it into statements, binds each parameter from the dataset or from params_, and counts the rows
 * touched. A change to one of the three texts rebuilds params_ through OnChange. dataSet_ and the
 * dataset's updateObject_ form a two-way link, which SetDataSet changes through the dataset's
 * SetUpdateObject.
 */
#include "platform/db/ZUpdateSQL.h"

#include "platform/db/SqlText.h"

TZUpdateSQL::TZUpdateSQL(TComponent* owner, const QString& name) : TComponent(owner, name), params_(this)
{
    for (TZSQLStrings* text : {&ModifySQL, &InsertSQL, &DeleteSQL})
        text->OnChange = [this] { TextChanged(); };
}

TZUpdateSQL::~TZUpdateSQL()
{
    // The dataset may meanwhile write through another object; only a link that still points here
    // is cleared, so no dangling pointer stays behind.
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
    // Names are merged over the three texts without regard to case, so :id in one and :ID in
    // another share one parameter.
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

namespace {

QString fieldOf(const QString& name)
{
    // "NEW_PRET" and "PRET" both give "PRET".
    return name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive) ? name.mid(4) : name;
}

}  // namespace

QStringList TZUpdateSQL::StatementsFor(TUpdateKind kind, const TDataSet& dataSet) const
{
    QStringList statements = SplitStatements(Statements(kind).Text());
    if (kind != ukModify)
        return statements;
    QStringList written;
    for (const QString& statement : statements) {
        const QString left = DropAssignments(statement, [&dataSet](const QString& name) {
            const TField* field = dataSet.FindField(fieldOf(name));
            // A name that is no field is kept, since only a field can be found unchanged.
            return !field || dataSet.FieldChanged(*field);
        });
        if (!left.isEmpty())
            written << left;
    }
    return written;
}

QStringList TZUpdateSQL::FieldsWritten(TUpdateKind kind) const
{
    QStringList names;
    for (const QString& name : ParseParams(Statements(kind).Text()).names)
        if (!name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
            names << fieldOf(name);
    return names;
}

void TZUpdateSQL::Apply(TUpdateKind kind, TDataSet& dataSet)
{
    // A change with no statement to write it would vanish on the next read.
    if (SplitStatements(Statements(kind).Text()).isEmpty()) {
        const char* what = kind == ukModify ? "modify" : kind == ukInsert ? "insert" : "delete";
        DatabaseError(QStringLiteral("No %1 statement to write this change").arg(QLatin1String(what)), this);
    }
    // A modify that changed nothing writes nothing.
    const QStringList statements = StatementsFor(kind, dataSet);
    if (statements.isEmpty())
        return;
    TZConnection& connection = dataSet.RequireConnection();
    // Rows are summed over the whole list: counts of 0 and 1 give 1 and pass, and only a total of
    // 0 raises ERecordChanged.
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
