#include "platform/db/ZAbstractQuery.h"

#include "platform/db/DataSource.h"

TZAbstractQuery::TZAbstractQuery(TComponent* owner, const QString& name) : TDataSet(owner, name), params_(this)
{
    SQL.OnChange = [this] { SqlChanged(); };
}

void TZAbstractQuery::SqlChanged()
{
    Close();
    if (ParsesParams())
        params_.Rebuild(ParseParams(SQL.Text()).names);
    else
        params_.Clear();
}

TPgParams TZAbstractQuery::ValuesFor(const QStringList& names) const
{
    TPgParams values;
    for (const QString& name : names) {
        const TParam* p = params_.FindParam(name);
        values.push_back(p ? p->PgValue() : TPgParam());
    }
    return values;
}

TPgResult TZAbstractQuery::Run()
{
    TZConnection& connection = RequireConnection();
    const QString text = SQL.Text();
    if (!ParsesParams())
        return connection.Execute(text);
    const TParsedSql parsed = ParseParams(text);
    if (parsed.names.isEmpty())
        return connection.Execute(text);
    // Values are bound, never written into the text. The server takes bound
    // values for one statement at a time, so a script goes statement by
    // statement, yet as one script: all of it or nothing. The last one's
    // result is the query's.
    std::vector<TPgStatement> statements;
    for (const QString& statement : SplitStatements(text)) {
        const TParsedSql one = ParseParams(statement);
        statements.push_back({one.text, ValuesFor(one.names)});
    }
    if (statements.size() <= 1)
        return connection.ExecuteParams(parsed.text, ValuesFor(parsed.names));
    return connection.ExecuteScript(statements);
}

void TZAbstractQuery::CopyMasterValues()
{
    TDataSource* master = MasterSource();
    if (!master || !master->DataSet() || !master->DataSet()->Active())
        return;
    for (int i = 0; i < params_.Count(); ++i) {
        TParam& p = params_.Items(i);
        if (const TField* f = master->DataSet()->FindField(p.Name()))
            p.SetValue(f->Value());
    }
}

TPgRows TZAbstractQuery::ExecuteSelect()
{
    CopyMasterValues();
    TPgResult result = Run();
    rowsAffected_ = RowsAffectedOf(result);
    return result;
}

void TZAbstractQuery::ExecSQL()
{
    CopyMasterValues();
    rowsAffected_ = RowsAffectedOf(Run());
}

void TZAbstractQuery::MasterChanged()
{
    // A query not read yet reads the master's values when it is.
    if (!Active() || OpenPending())
        return;
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}
