// Editing a dataset and writing the changes to the server.
#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbValue.h"
#include "platform/db/Param.h"
#include "platform/db/ZUpdateSQL.h"

#include <algorithm>

// A column of the dataset that belongs to the table being written.
struct TDataSet::TableColumn {
    const TField* field;
    const TTableInfo::Column* column;
    bool key;
    bool written;  // a post may write it
};

namespace {

enum : unsigned { kEditOidJson = 114, kEditOidXml = 142 };

QString assignment(const auto& c, int number)
{
    return QuoteIdent(c.column->name) + QStringLiteral(" = $") + QString::number(number);
}

// The old value equals: by text for the types that have no equality.
QString equalsOld(const auto& c, int number)
{
    if (c.column->typeOid == kEditOidJson || c.column->typeOid == kEditOidXml)
        return QuoteIdent(c.column->name) + QStringLiteral("::text = $") + QString::number(number);
    return assignment(c, number);
}

QString columnList(const auto& columns)
{
    QStringList names;
    for (const auto& c : columns)
        names << QuoteIdent(c.column->name);
    return names.join(QStringLiteral(", "));
}

// Whether a column read earlier in the list (the same column under two
// names, as "sal.id as idsal, sal.*" reads it) comes before position i.
bool readBefore(const auto& columns, size_t i)
{
    for (size_t j = 0; j < i; ++j)
        if (columns[j].column->number == columns[i].column->number)
            return true;
    return false;
}

// Whether the query read every column of the table's primary key, under
// whatever names.
bool hasWholeKey(const TTableInfo& table, const auto& columns)
{
    size_t keyCount = 0;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].key && !readBefore(columns, i))
            ++keyCount;
    return !table.primaryKey.empty() && keyCount == table.primaryKey.size();
}

int bindCell(TPgParams& params, TCell c)
{
    params.push_back(c.null ? TPgParam() : TPgParam(c.Bytes()));
    return int(params.size());
}

void checkOneRow(const TPgResult& r)
{
    const int rows = RowsAffectedOf(r);
    if (rows == 0)
        throw ERecordChanged();
    if (rows > 1)
        throw EZSQLException(QStringLiteral("The record is not unique: %1 rows would change").arg(rows));
}

}  // namespace

void TDataSet::SetFieldCell(TField& field, TPgParam text)
{
    if (state_ != dsEdit && state_ != dsInsert)
        Error(QStringLiteral("Dataset not in edit or insert mode"));
    if (field.ReadOnly)
        Error(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
    const size_t i = size_t(field.Index());
    TCellValue previous = editRow_[i];
    editRow_[i] = text ? TCellValue::Of(std::move(*text)) : TCellValue::Null();
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            editRow_[i] = std::move(previous);
            throw;
        }
    }
    assigned_[i] = 1;
    modified_ = true;
    Notify(TDataEvent::FieldChanged, &field);
    if (field.OnChange)
        field.OnChange(field);
}

bool TDataSet::CanModify()
{
    OpenIfPending();
    if (!active_ || !WritableKind())
        return false;
    return updateObject_ || BaseTable();
}

const TTableInfo* TDataSet::BaseTable()
{
    if (!baseTableKnown_) {
        // The one table every column that comes from a table comes from.
        unsigned oid = 0;
        bool several = false;
        for (const auto& f : fields_) {
            if (f->tableOid_ == 0)
                continue;
            several = several || (oid != 0 && oid != f->tableOid_);
            oid = f->tableOid_;
        }
        if (oid != 0 && !several)
            baseTable_ = RequireConnection().TableInfo(oid);
        baseTableKnown_ = true;
    }
    return baseTable_.get();
}

void TDataSet::EndEdit()
{
    editRow_.clear();
    oldRow_.clear();
    assigned_.clear();
    modified_ = false;
    postRefused_ = false;
}

bool TDataSet::Typed() const
{
    if (state_ != dsEdit && state_ != dsInsert)
        return false;
    for (const TDataSource* source : sources_)
        for (const TDataControl* control : source->controls_)
            if (control->Typed())
                return true;
    return false;
}

std::function<bool(TDataSet&)>& TDataSet::OnDropTyped()
{
    static std::function<bool(TDataSet&)> hook;
    return hook;
}

void TDataSet::Edit()
{
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    // Records added or changed take numbers after every row of the server.
    FetchAll();
    if (view_.empty())
        return Insert();
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeEdit);
    oldRow_ = store_.Copy(CurrentRecord());
    editRow_ = oldRow_;
    assigned_.assign(fields_.size(), 0);
    modified_ = false;
    ++editNumber_;
    SetState(dsEdit);
    Fire(AfterEdit);
}

void TDataSet::Insert() { BeginInsert(false); }
void TDataSet::Append() { BeginInsert(true); }

void TDataSet::BeginInsert(bool append)
{
    CheckActive();
    CheckBrowseMode();
    FetchAll();
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    insertPos_ = append ? int(view_.size()) : std::max(pos_, 0);
    editRow_.assign(fields_.size(), TCellValue::Null());
    oldRow_ = editRow_;
    assigned_.assign(fields_.size(), 0);
    FillDefaults();
    ++editNumber_;
    SetState(dsInsert);
    eof_ = append;
    bof_ = false;
    Notify(TDataEvent::DataSetChanged);
    // What OnNewRecord sets does not count as typed.
    Fire(OnNewRecord);
    modified_ = false;
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::FillDefaults()
{
    const TTableInfo* table = BaseTable();
    if (!table)
        return;
    for (const auto& f : fields_) {
        if (f->tableOid_ != table->oid)
            continue;
        const TTableInfo::Column* column = table->ColumnByNumber(f->tableColumn_);
        if (!column || !column->constantDefault)
            continue;
        const TCellValue value = TCellValue::Of(*column->constantDefault);
        // Only a default this field can read ('now' is not a date we hold).
        if (DbValueKindOf(*f) != TDbValue::String && TDbValue::FromCell(*f, value.Cell()).IsNull())
            continue;
        editRow_[size_t(f->index_)] = value;
    }
}

void TDataSet::UpdateRecord()
{
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        Error(QStringLiteral("Dataset not in edit or insert mode"));
    // Disabled controls may show another record than the current one.
    if (disableCount_ > 0)
        return;
    for (TDataSource* source : std::vector<TDataSource*>(sources_))
        source->UpdateControls();
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Post()
{
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    UpdateRecord();
    Fire(BeforePost);
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    const TUpdateKind kind = state_ == dsInsert ? ukInsert : ukModify;
    // On failure the record keeps what was typed.
    const TRowValues typed = editRow_;
    try {
        // A row nobody changed is not written: a window that posts on its
        // way out must not need a right its user never used. A save that
        // does work of its own beside the row (AfterApply) still runs.
        if (kind == ukInsert || editRow_ != oldRow_ || AfterApply)
            ApplyChange(kind);
    } catch (const EDatabaseError& e) {
        editRow_ = typed;
        postRefused_ = true;
        ApplyFailed(OnPostError, e);
        throw;
    } catch (...) {
        editRow_ = typed;
        postRefused_ = true;
        throw;
    }
    if (kind == ukInsert) {
        const int record = store_.Append(std::move(editRow_));
        const int position = std::clamp(insertPos_, 0, int(view_.size()));
        view_.insert(view_.begin() + position, record);
        pos_ = position;
    } else {
        store_.Replace(CurrentRecord(), std::move(editRow_));
    }
    bof_ = eof_ = false;
    EndEdit();
    SetState(dsBrowse);
    Notify(kind == ukInsert ? TDataEvent::DataSetChanged : TDataEvent::RecordChanged);
    Fire(AfterPost);
}

void TDataSet::Cancel()
{
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    if (const auto& ask = OnDropTyped(); ask && Typed() && !ask(*this))
        Abort();
    Fire(BeforeCancel);
    const bool wasInsert = state_ == dsInsert;
    if (wasInsert)
        Fire(BeforeScroll);
    EndEdit();
    SetState(dsBrowse);
    bof_ = eof_ = view_.empty();
    Notify(wasInsert ? TDataEvent::DataSetChanged : TDataEvent::RecordChanged);
    Fire(AfterCancel);
    if (wasInsert)
        Fire(AfterScroll);
}

void TDataSet::Delete()
{
    CheckActive();
    if (state_ == dsInsert)
        return Cancel();
    FetchAll();
    if (view_.empty())
        Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeDelete);
    if (state_ == dsEdit) {
        EndEdit();
        SetState(dsBrowse);
    }
    Fire(BeforeScroll);
    try {
        ApplyChange(ukDelete);
    } catch (const EDatabaseError& e) {
        ApplyFailed(OnDeleteError, e);
        throw;
    }
    store_.Remove(CurrentRecord());
    view_.erase(view_.begin() + pos_);
    pos_ = std::min(pos_, int(view_.size()) - 1);
    bof_ = eof_ = view_.empty();
    Notify(TDataEvent::DataSetChanged);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

// One transaction per change, whatever writes it, so that AfterApply's own
// statements commit or roll back with it.
void TDataSet::ApplyChange(TUpdateKind kind)
{
    TZConnection& connection = RequireConnection();
    TransactionGuard guard(connection);
    if (connection.BeforeApply)
        connection.BeforeApply(*this);
    try {
        if (updateObject_) {
            if (kind != ukInsert)
                CheckRowAsRead(kind);
            updateObject_->Apply(kind, *this);
        } else {
            ApplyGenerated(kind);
        }
    } catch (const ERecordChanged&) {
        // The row may have changed under a change of the whole data that
        // this save waited for: the connection's check says so first, in
        // its own words, before any word about the row.
        if (connection.BeforeApply)
            connection.BeforeApply(*this);
        throw;
    }
    if (AfterApply)
        AfterApply(*this, kind);
    // Statements other than the generated ones may store what differs from
    // what was typed; the record must hold what the next change checks.
    if (kind != ukDelete && (updateObject_ || AfterApply))
        ReloadRecord();
    guard.Commit();
}

void TDataSet::ApplyFailed(const TDataSetErrorEvent& handler, const EDatabaseError& error)
{
    if (!handler)
        return;
    TDataAction action = daFail;
    handler(*this, error, action);
    if (action == daAbort)
        Abort();
}

TDataSet::TableColumns TDataSet::ColumnsOf(const TTableInfo& table) const
{
    TableColumns columns;
    for (const auto& f : fields_) {
        if (f->tableOid_ != table.oid)
            continue;
        if (const TTableInfo::Column* c = table.ColumnByNumber(f->tableColumn_)) {
            const bool key =
                std::find(table.primaryKey.begin(), table.primaryKey.end(), c->number) != table.primaryKey.end();
            const bool written = !c->generated && !NotWrittenFields.contains(f->name_, Qt::CaseInsensitive);
            columns.push_back({f.get(), c, key, written});
        }
    }
    return columns;
}

QString TDataSet::RowAsRead(const TTableInfo& table, const TableColumns& columns,
                            const std::function<bool(const TableColumn&)>& checked, TPgParams& params) const
{
    const bool byKey = hasWholeKey(table, columns);
    QStringList conditions;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TableColumn& c = columns[i];
        if ((byKey && !c.key && !checked(c)) || readBefore(columns, i))
            continue;
        const TCell old = OldCell(c.field->index_);
        conditions << (old.null ? QuoteIdent(c.column->name) + QStringLiteral(" IS NULL")
                                : equalsOld(c, bindCell(params, old)));
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

struct TDataSet::KeyedRow {
    std::shared_ptr<const TTableInfo> table;
    TableColumns columns;
};

std::vector<TDataSet::KeyedRow> TDataSet::KeyedTables()
{
    std::vector<unsigned> oids;
    for (const auto& f : fields_)
        if (f->tableOid_ != 0 && std::find(oids.begin(), oids.end(), f->tableOid_) == oids.end())
            oids.push_back(f->tableOid_);
    std::vector<KeyedRow> keyed;
    for (unsigned oid : oids) {
        std::shared_ptr<const TTableInfo> table = RequireConnection().TableInfo(oid);
        if (!table)
            continue;
        TableColumns columns = ColumnsOf(*table);
        if (hasWholeKey(*table, columns))
            keyed.push_back({std::move(table), std::move(columns)});
    }
    return keyed;
}

void TDataSet::CheckRowAsRead(TUpdateKind kind)
{
    const std::vector<KeyedRow> keyed = KeyedTables();
    // A join's delete is checked by its statements alone: a change another
    // station made to the joined row (the person of a month row) is no
    // reason to refuse it.
    if (kind == ukDelete && keyed.size() > 1)
        return;
    const QStringList bound = kind == ukDelete ? QStringList() : updateObject_->FieldsWritten(kind);
    auto checked = [&](const TableColumn& c) {
        return kind == ukDelete || bound.contains(c.field->name_, Qt::CaseInsensitive);
    };
    // A change written from columns of a table whose row cannot be found
    // again (its key was not read) would be written unchecked: refused.
    if (kind == ukModify) {
        for (const QString& name : bound) {
            const TField* f = FindField(name);
            if (!f || f->tableOid_ == 0)
                continue;
            const bool isKeyed = std::any_of(keyed.begin(), keyed.end(),
                                             [f](const KeyedRow& row) { return row.table->oid == f->tableOid_; });
            if (!isKeyed) {
                const std::shared_ptr<const TTableInfo> table = RequireConnection().TableInfo(f->tableOid_);
                throw EZSQLException(
                    QStringLiteral("Cannot check that the record was not changed by another user: the key of "
                                   "table %1 was not read")
                        .arg(table ? table->sqlName : QString::number(f->tableOid_)));
            }
        }
    }
    for (const KeyedRow& row : keyed) {
        if (keyed.size() > 1) {
            // Only the joined rows the statements write, and only rows that
            // were there (an outer join gives no key when there was none).
            if (std::none_of(row.columns.begin(), row.columns.end(), checked))
                continue;
            if (std::any_of(row.columns.begin(), row.columns.end(),
                            [this](const TableColumn& c) { return c.key && OldCell(c.field->index_).null; }))
                continue;
        }
        TPgParams params;
        const QString sql = QStringLiteral("SELECT 1 FROM ") + row.table->sqlName +
                            RowAsRead(*row.table, row.columns, checked, params) + QStringLiteral(" FOR UPDATE");
        if (PQntuples(RequireConnection().ExecuteParams(sql, params).get()) == 0)
            throw ERecordChanged();
    }
}

void TDataSet::ReloadRecord()
{
    for (const KeyedRow& row : KeyedTables()) {
        TPgParams params;
        QStringList key;
        bool whole = true;
        for (const TableColumn& c : row.columns) {
            if (!c.key)
                continue;
            const TCell now = editRow_[size_t(c.field->index_)].Cell();
            if (now.null) {
                whole = false;  // a new row whose key the statements did not give back
                break;
            }
            key << assignment(c, bindCell(params, now));
        }
        if (!whole)
            continue;
        const QString sql = QStringLiteral("SELECT ") + columnList(row.columns) + QStringLiteral(" FROM ") +
                            row.table->sqlName + QStringLiteral(" WHERE ") + key.join(QStringLiteral(" AND "));
        const TPgResult r = RequireConnection().ExecuteParams(sql, params);
        TakeStoredRow(r, row.columns);
    }
}

void TDataSet::TakeStoredRow(const TPgResult& result, const TableColumns& columns)
{
    PGresult* r = result.get();
    if (PQntuples(r) != 1)
        return;
    for (int j = 0; j < int(columns.size()); ++j) {
        editRow_[size_t(columns[size_t(j)].field->index_)] =
            PQgetisnull(r, 0, j) ? TCellValue::Null()
                                 : TCellValue::Of(QByteArray(PQgetvalue(r, 0, j), PQgetlength(r, 0, j)));
    }
}

TPgParam TDataSet::UpdateParamValue(const QString& name, const TParams& extra) const
{
    auto valueOf = [](TCell c) -> TPgParam { return c.null ? TPgParam() : TPgParam(c.Bytes()); };
    if (const TField* f = FindField(name))
        return valueOf(CurrentCell(f->index_));
    if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
        if (const TField* f = FindField(name.mid(4)))
            return valueOf(OldCell(f->index_));
    }
    if (name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive)) {
        if (const TField* f = FindField(name.mid(4)))
            return valueOf(CurrentCell(f->index_));
    }
    if (const TParam* p = extra.FindParam(name))
        return p->PgValue();
    return std::nullopt;
}

void TDataSet::TakeReturnedRow(const TPgResult& result)
{
    PGresult* r = result.get();
    if (PQntuples(r) != 1)
        return;
    for (int j = 0; j < PQnfields(r); ++j) {
        const TField* f = FindField(QString::fromUtf8(PQfname(r, j)));
        if (!f)
            continue;
        editRow_[size_t(f->index_)] = PQgetisnull(r, 0, j)
                                          ? TCellValue::Null()
                                          : TCellValue::Of(QByteArray(PQgetvalue(r, 0, j), PQgetlength(r, 0, j)));
    }
}

void TDataSet::ApplyGenerated(TUpdateKind kind)
{
    const TTableInfo* table = BaseTable();
    if (!table)
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    const TableColumns columns = ColumnsOf(*table);
    TZConnection& connection = RequireConnection();
    TPgParams params;
    // The row must still be as it was read: a delete checks every column, an
    // update those it writes; either finds it by its key, or by every old
    // value when there is no key.
    if (kind == ukDelete) {
        const QString sql = QStringLiteral("DELETE FROM ") + table->sqlName +
                            RowAsRead(*table, columns, [](const TableColumn&) { return true; }, params);
        checkOneRow(connection.ExecuteParams(sql, params));
        return;
    }
    if (kind == ukModify) {
        QStringList sets;
        std::vector<const TField*> written;
        std::vector<int> setColumns;
        for (const TableColumn& c : columns) {
            const size_t i = size_t(c.field->index_);
            // A column read under two names is written once, from the name
            // that changed.
            if (std::find(setColumns.begin(), setColumns.end(), c.column->number) != setColumns.end())
                continue;
            if (c.written && (!(editRow_[i] == oldRow_[i]) || (UpdateAllColumns && !c.key))) {
                setColumns.push_back(c.column->number);

                sets << assignment(c, bindCell(params, editRow_[i].Cell()));
                written.push_back(c.field);
            }
        }
        if (sets.isEmpty())
            return;
        auto isWritten = [&written](const TableColumn& c) {
            return std::find(written.begin(), written.end(), c.field) != written.end();
        };
        const QString sql = QStringLiteral("UPDATE ") + table->sqlName + QStringLiteral(" SET ") +
                            sets.join(QStringLiteral(", ")) + RowAsRead(*table, columns, isWritten, params) +
                            QStringLiteral(" RETURNING ") + columnList(columns);
        const TPgResult r = connection.ExecuteParams(sql, params);
        checkOneRow(r);
        // The record shows what the server stored (its rounding, its triggers).
        TakeStoredRow(r, columns);
        return;
    }
    // A column nobody set is left to the server, which gives it the default
    // the record shows: the insert asks the right to exactly what was set.
    QStringList names, values;
    for (const TableColumn& c : columns) {
        const size_t i = size_t(c.field->index_);
        if (!c.written || !assigned_[i])
            continue;
        names << QuoteIdent(c.column->name);
        values << QStringLiteral("$") + QString::number(bindCell(params, editRow_[i].Cell()));
    }
    QString sql = QStringLiteral("INSERT INTO ") + table->sqlName;
    sql += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                           : QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                 values.join(QStringLiteral(", ")) + u')';
    sql += QStringLiteral(" RETURNING ") + columnList(columns);
    // The record shows what the server stored: the serial id, defaults.
    TakeStoredRow(connection.ExecuteParams(sql, params), columns);
}
