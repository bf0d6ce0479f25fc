#include "platform/db/ZAbstractQuery.h"

#include "platform/db/DataSource.h"

#include <utility>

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
    EndRows();
    TPgResult result = OpenCursor();
    if (!result)
        result = Run();
    rowsAffected_ = RowsAffectedOf(result);
    return result;
}

TPgResult TZAbstractQuery::OpenCursor()
{
    TZConnection& connection = RequireConnection();
    if (BlockRows <= 0 || !connection.Connected() || connection.InTransaction())
        return {};
    TParsedSql parsed{SQL.Text(), {}};
    if (ParsesParams())
        parsed = ParseParams(parsed.text);
    if (SplitStatements(parsed.text).size() != 1)
        return {};
    // Held past its statement's transaction, so that it does not keep one
    // open while the rows are read: other statements run meanwhile as they
    // would without it.
    static quint64 numar = 0;
    const QString name = QStringLiteral("kelbo_randuri_%1").arg(++numar);
    TPgResult first = connection.ExecuteScript(
        {{QStringLiteral("declare %1 no scroll cursor with hold for ").arg(name) + parsed.text,
          ValuesFor(parsed.names)},
         {QStringLiteral("fetch forward %1 from %2").arg(BlockRows).arg(name), {}}});
    cursor_ = name;
    if (PQntuples(first.get()) < BlockRows)
        EndRows();
    return first;
}

TPgResult TZAbstractQuery::FetchRows()
{
    if (cursor_.isEmpty())
        return {};
    TPgResult block = RequireConnection().Execute(QStringLiteral("fetch forward %1 from %2").arg(BlockRows).arg(cursor_));
    if (PQntuples(block.get()) < BlockRows)
        EndRows();
    return block;
}

void TZAbstractQuery::EndRows()
{
    if (cursor_.isEmpty())
        return;
    const QString name = std::exchange(cursor_, QString());
    // A session that broke took the cursor with it.
    if (!Connection || !Connection->Connected())
        return;
    try {
        Connection->Execute(QStringLiteral("close ") + name);
    } catch (const EDatabaseError&) {
        // An aborted transaction refuses it; the cursor ends with the session.
    }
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
