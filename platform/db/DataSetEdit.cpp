// Editing a dataset and writing the changes to the server.
#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbValue.h"
#include "platform/db/Param.h"
#include "platform/db/ZUpdateSQL.h"

#include <algorithm>

namespace {

enum : unsigned { kEditOidJson = 114, kEditOidXml = 142 };

// A column of the dataset that belongs to the table being written.
struct WrittenColumn {
    const TField* field;
    const TTableInfo::Column* column;
    bool key;
};

QString assignment(const WrittenColumn& c, int number)
{
    return QuoteIdent(c.column->name) + QStringLiteral(" = $") + QString::number(number);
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
}

void TDataSet::Edit()
{
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (view_.empty())
        return Insert();
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeEdit);
    oldRow_ = store_.Copy(CurrentRecord());
    editRow_ = oldRow_;
    assigned_.assign(fields_.size(), 0);
    modified_ = false;
    SetState(dsEdit);
    Fire(AfterEdit);
}

void TDataSet::Insert() { BeginInsert(false); }
void TDataSet::Append() { BeginInsert(true); }

void TDataSet::BeginInsert(bool append)
{
    CheckActive();
    CheckBrowseMode();
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    insertPos_ = append ? int(view_.size()) : std::max(pos_, 0);
    editRow_.assign(fields_.size(), TCellValue::Null());
    oldRow_ = editRow_;
    assigned_.assign(fields_.size(), 0);
    FillDefaults();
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
        ApplyChange(kind);
    } catch (...) {
        editRow_ = typed;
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
    ApplyChange(ukDelete);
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
    TransactionGuard guard(RequireConnection());
    if (updateObject_)
        updateObject_->Apply(kind, *this);
    else
        ApplyGenerated(kind);
    if (AfterApply)
        AfterApply(*this, kind);
    guard.Commit();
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
    std::vector<WrittenColumn> columns;
    for (const auto& f : fields_) {
        if (f->tableOid_ != table->oid)
            continue;
        if (const TTableInfo::Column* c = table->ColumnByNumber(f->tableColumn_)) {
            const bool key = std::find(table->primaryKey.begin(), table->primaryKey.end(), c->number) !=
                             table->primaryKey.end();
            columns.push_back({f.get(), c, key});
        }
    }
    // The record is found by its primary key; without one (or when the
    // result lacks part of it) by every column's old value.
    const auto keyCount = std::count_if(columns.begin(), columns.end(), [](const auto& c) { return c.key; });
    const bool byKey = !table->primaryKey.empty() && size_t(keyCount) == table->primaryKey.size();

    TPgParams params;
    auto bind = [&params](TCell c) {
        params.push_back(c.null ? TPgParam() : TPgParam(c.Bytes()));
        return int(params.size());
    };
    auto whereClause = [&]() {
        QStringList conditions;
        for (const WrittenColumn& c : columns) {
            if (byKey ? !c.key : (c.column->typeOid == kEditOidJson || c.column->typeOid == kEditOidXml))
                continue;
            const TCell old = OldCell(c.field->index_);
            conditions << (old.null ? QuoteIdent(c.column->name) + QStringLiteral(" IS NULL")
                                    : assignment(c, bind(old)));
        }
        return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    };
    auto checkOneRow = [this](const TPgResult& r) {
        const int rows = RowsAffectedOf(r);
        if (rows == 0)
            throw EZSQLException(QStringLiteral("Record was changed by another user"));
        if (rows > 1)
            throw EZSQLException(QStringLiteral("The record is not unique: %1 rows would change").arg(rows));
    };

    TZConnection& connection = RequireConnection();
    if (kind == ukModify) {
        QStringList sets;
        for (const WrittenColumn& c : columns) {
            if (c.column->generated)
                continue;
            const size_t i = size_t(c.field->index_);
            const bool changed = !(editRow_[i] == oldRow_[i]);
            if (changed || (UpdateAllColumns && !c.key))
                sets << assignment(c, bind(editRow_[i].Cell()));
        }
        if (sets.isEmpty())
            return;
        const QString sql = QStringLiteral("UPDATE ") + table->sqlName + QStringLiteral(" SET ") +
                            sets.join(QStringLiteral(", ")) + whereClause();
        checkOneRow(connection.ExecuteParams(sql, params));
    } else if (kind == ukDelete) {
        const QString sql = QStringLiteral("DELETE FROM ") + table->sqlName + whereClause();
        checkOneRow(connection.ExecuteParams(sql, params));
    } else {
        QStringList names, values, returning;
        for (const WrittenColumn& c : columns) {
            returning << QuoteIdent(c.column->name);
            const size_t i = size_t(c.field->index_);
            if (c.column->generated || (!assigned_[i] && editRow_[i].null))
                continue;
            names << QuoteIdent(c.column->name);
            values << QStringLiteral("$") + QString::number(bind(editRow_[i].Cell()));
        }
        QString sql = QStringLiteral("INSERT INTO ") + table->sqlName;
        sql += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                               : QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                     values.join(QStringLiteral(", ")) + u')';
        sql += QStringLiteral(" RETURNING ") + returning.join(QStringLiteral(", "));
        const TPgResult r = connection.ExecuteParams(sql, params);
        // The record shows what the server stored: the serial id, defaults.
        if (PQntuples(r.get()) == 1) {
            for (int j = 0; j < int(columns.size()); ++j) {
                TCellValue& cell = editRow_[size_t(columns[size_t(j)].field->index_)];
                cell = PQgetisnull(r.get(), 0, j)
                           ? TCellValue::Null()
                           : TCellValue::Of(QByteArray(PQgetvalue(r.get(), 0, j), PQgetlength(r.get(), 0, j)));
            }
        }
    }
}
