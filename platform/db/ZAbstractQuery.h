#pragma once
// What the two query kinds share: the SQL text, its parameters, running it
// for rows (Open) or for its effect (ExecSQL), and the master link that
// fills parameters named after the master's fields.
#include "platform/db/DataSet.h"
#include "platform/db/Param.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZSqlStrings.h"

class TZAbstractQuery : public TDataSet {
public:
    // Changing the text closes the query and reads its parameters again
    // (values of names that stay are kept).
    TZSQLStrings SQL;

    // Runs the text for its effect; a text of several statements goes to
    // the server as one script, all of it or nothing, with or without
    // parameters.
    void ExecSQL();
    // Rows touched by the last ExecSQL (or returned by the last Open).
    int RowsAffected() const { return rowsAffected_; }
    // Statements are sent as they are run; nothing to prepare.
    void Prepare() {}

    // Rows read at a time through a cursor, so that a long result need not
    // be held whole (see BeginForwardWalk); 0 reads the whole result at
    // once. Only a single SELECT run outside a transaction is read in
    // blocks; anything that needs every row (a count, the last row, a
    // search, a filter, an order, an edit) reads the rest first.
    int BlockRows = 0;

    int ParamCount() const { return params_.Count(); }
    TParam& Params(int index) const { return params_.Items(index); }
    TParam& ParamByName(const QString& name) const { return params_.ParamByName(name); }
    TParams& ParamList() { return params_; }

protected:
    TZAbstractQuery(TComponent* owner, const QString& name);

    // Whether ":name" in the text is a parameter.
    virtual bool ParsesParams() const = 0;
    // To be called when ParsesParams changes.
    void SqlChanged();

    TPgRows ExecuteSelect() override;
    bool MoreRows() const override { return !cursor_.isEmpty(); }
    TPgResult FetchRows() override;
    void EndRows() override;
    void MasterChanged() override;

private:
    // The first block of the statement through a cursor of its own; null
    // when it is not to be read in blocks.
    TPgResult OpenCursor();
    TPgResult Run();
    void CopyMasterValues();
    TPgParams ValuesFor(const QStringList& names) const;

    TParams params_;
    int rowsAffected_ = 0;
    QString cursor_;  // open while rows are left to read
};
