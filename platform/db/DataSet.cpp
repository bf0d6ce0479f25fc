/*
 * Keeps the rows of a query, a cursor over them and the links to the data sources that show them.
 * Opening runs the select, LoadResult fills store_ and the fields, and RebuildView makes view_,
 * the list of store row numbers in visible order; pos_ is a place in view_, not in store_. Rows
 * may arrive in blocks, so code that needs the full count calls FetchAll first. Opening can also
 * wait until the data is used, which is why the accessors begin with OpenIfPending. Changes reach
 * the sources through Notify, which holds them back while controls are disabled.
 */
#include "platform/db/DataSet.h"
#include "platform/db/Cursor.h"

#include "platform/db/DataSource.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/ZUpdateSQL.h"

#include <QSet>
#include <algorithm>

namespace {

// The field names of a result: a second column of the same name becomes
// name_1, then name_2...
QStringList fieldNamesOfResult(PGresult* r, int columns)
{
    QStringList names;
    QSet<QString> taken;
    for (int i = 0; i < columns; ++i) {
        const QString base = QString::fromUtf8(PQfname(r, i));
        QString name = base;
        // Names are compared in lower case because fieldIndex_ is keyed that way. The number is
        // added to the original name each time: id, ID, id become id, ID_1, id_2.
        for (int n = 1; taken.contains(name.toLower()); ++n)
            name = base + u'_' + QString::number(n);
        taken.insert(name.toLower());
        names << name;
    }
    return names;
}

}  // namespace

TDataSet::TDataSet(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TDataSet::~TDataSet()
{
    // The loop runs over a copy, so a source that detaches itself meanwhile does not upset it.
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        s->DataSetGone();
    if (masterSource_)
        masterSource_->RemoveDetail(this);
    if (updateObject_ && updateObject_->dataSet_ == this)
        updateObject_->dataSet_ = nullptr;
}

void TDataSet::Error(const QString& message) const { DatabaseError(message, this); }

TZConnection& TDataSet::RequireConnection() const
{
    if (!Connection)
        Error(QStringLiteral("Database connection is not set"));
    return *Connection;
}

void TDataSet::CheckActive() const
{
    // A dataset waiting to be opened counts as usable, so it gets its chance to open before the
    // test.
    OpenIfPending();
    if (!active_)
        Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---- opening and closing ----

void TDataSet::Open()
{
    if (active_)
        return;
    // Cleared before the handlers and the select run, so that nothing they call finds the opening
    // still pending.
    pendingOpen_ = false;
    Fire(BeforeOpen);
    LoadResult(ExecuteSelect(), false);
    // LoadResult has already filled the rows and fields while active_ is still false. If the view
    // cannot be built, they are unloaded so that a failed opening leaves the dataset closed.
    try {
        RebuildView();
    } catch (...) {
        Unload();
        throw;
    }
    active_ = true;
    pos_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChanged);
    Fire(AfterOpen);
    if (!IsEmpty())
        Fire(AfterScroll);
}

void TDataSet::Close()
{
    // Nothing was read yet, so there is nothing to unload and the close events do not fire; the
    // sources are still told.
    if (pendingOpen_) {
        pendingOpen_ = false;
        Notify(TDataEvent::DataSetChanged);
        return;
    }
    if (!active_)
        return;
    Fire(BeforeClose);
    Unload();
    active_ = false;
    SetState(dsInactive);
    Notify(TDataEvent::DataSetChanged);
    Fire(AfterClose);
}

// Only marks the dataset. The sources hear nothing until AnnouncePending or the opening itself.
void TDataSet::OpenWhenUsed()
{
    if (active_ || pendingOpen_)
        return;
    pendingOpen_ = true;
}

void TDataSet::AnnouncePending()
{
    if (pendingOpen_)
        Notify(TDataEvent::DataSetChanged);
}

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Refresh()
{
    // Not read yet: the first read is the refresh.
    if (pendingOpen_) {
        Open();
        return;
    }
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeRefresh);
    // Where we are: the primary key when the record has one, else the place.
    std::vector<std::pair<int, TCellValue>> key;
    // The key must be taken before LoadResult replaces the rows. Columns are matched by table and
    // column number, so a key column renamed in the select is still found.
    if (WritableKind() && pos_ >= 0) {
        if (const TTableInfo* table = BaseTable(); table && !table->primaryKey.empty()) {
            for (int number : table->primaryKey) {
                for (const auto& f : fields_) {
                    if (f->tableOid_ == table->oid && f->tableColumn_ == number) {
                        const TCell c = CurrentCell(f->index_);
                        key.emplace_back(f->index_, c.null ? TCellValue::Null() : TCellValue::Of(c.Bytes()));
                        break;
                    }
                }
            }
            // A key with a column missing from the select could match another record, so it is
            // dropped and the place decides.
            if (key.size() != table->primaryKey.size())
                key.clear();
        }
    }
    const int oldPos = pos_;
    LoadResult(ExecuteSelect(), true);
    // The record may now be anywhere and the fallback needs the full count, so all blocks are read
    // before the view is rebuilt.
    FetchAll();
    RebuildView();
    int found = -1;
    if (!key.empty()) {
        for (size_t p = 0; p < view_.size() && found < 0; ++p) {
            bool same = true;
            for (const auto& [column, value] : key) {
                const TCell c = store_.Cell(view_[p], column);
                same = same && c.null == value.null && (c.null || value.text == QByteArray::fromRawData(c.data, c.size));
            }
            if (same)
                found = int(p);
        }
    }
    // Without a match the old place is kept within range: place 9 with five records left becomes
    // 4, the last.
    if (view_.empty())
        pos_ = -1;
    else if (found >= 0)
        pos_ = found;
    else
        pos_ = std::clamp(oldPos, 0, int(view_.size()) - 1);
    bof_ = eof_ = view_.empty();
    Notify(TDataEvent::DataSetChanged);
    Fire(AfterRefresh);
}

// Replaces the rows but leaves view_ empty and pos_ at -1, so callers must rebuild the view and
// set the position. If the columns differ from before, the TField objects are destroyed and
// pointers to them become invalid.
void TDataSet::LoadResult(TPgRows rows, bool keepFields)
{
    const int oldColumns = store_.Columns();
    if (MoreRows())
        store_.ResetBlocks(rows.result);
    else
        store_.Reset(rows.result, std::move(rows.copied));
    result_ = std::move(rows.result);
    ++load_;
    baseTable_.reset();
    baseTableKnown_ = false;
    view_.clear();
    pos_ = -1;
    // A refresh keeps the field objects (and what screens set on them) when
    // the columns did not change.
    bool same = keepFields && oldColumns == store_.Columns() && int(fields_.size()) == store_.Columns();
    PGresult* r = result_.get();
    const QStringList names = same ? fieldNamesOfResult(r, store_.Columns()) : QStringList();
    for (int i = 0; same && i < int(fields_.size()); ++i)
        same = fields_[size_t(i)]->typeOid_ == PQftype(r, i) && fields_[size_t(i)]->name_ == names[i];
    if (same) {
        // The same name and type may now come from another table, so the origin of the kept fields
        // is renewed.
        for (int i = 0; i < int(fields_.size()); ++i) {
            fields_[size_t(i)]->tableOid_ = PQftable(r, i);
            fields_[size_t(i)]->tableColumn_ = PQftablecol(r, i);
        }
    } else {
        CreateFields(result_);
        filterExpr_.reset();
    }
}

void TDataSet::CreateFields(const TPgResult& result)
{
    fields_.clear();
    fieldIndex_.clear();
    PGresult* r = result.get();
    const int columns = store_.Columns();
    const QStringList names = fieldNamesOfResult(r, columns);
    fields_.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) {
        const QString& name = names[i];
        auto field = std::make_unique<TField>(this, i, name, PQftype(r, i), PQfmod(r, i));
        field->tableOid_ = PQftable(r, i);
        field->tableColumn_ = PQftablecol(r, i);
        fieldIndex_.insert(name.toLower(), i);
        fields_.push_back(std::move(field));
    }
}

void TDataSet::Unload()
{
    // The edit and any unfinished block reading end first, while the rows and fields they may use
    // still exist.
    EndEdit();
    EndRows();
    store_.Clear();
    result_.reset();
    fields_.clear();
    fieldIndex_.clear();
    view_.clear();
    pos_ = -1;
    bof_ = eof_ = true;
    filterExpr_.reset();
    baseTable_.reset();
    baseTableKnown_ = false;
}

// ---- navigation ----

bool TDataSet::IsEmpty() const
{
    OpenIfPending();
    // A record being inserted is not in view_ yet, but it makes the dataset count as not empty.
    return view_.empty() && state_ != dsInsert;
}

int TDataSet::RecordCount() const
{
    OpenIfPending();
    FetchAll();
    return active_ ? int(view_.size()) : 0;
}

// Reads whole blocks until view_ has at least this many records or none are left. If the store
// grows from 100 to 150 rows, view_ gains 100 to 149. It is const because the const accessors need
// it to read on demand.
void TDataSet::FetchUpTo(int count) const
{
    auto* self = const_cast<TDataSet*>(this);
    while (int(view_.size()) < count && MoreRows()) {
        const int before = store_.Capacity();
        self->store_.AddBlock(self->FetchRows());
        // A view read in blocks is neither filtered nor sorted: each record
        // in its place.
        for (int r = before; r < store_.Capacity(); ++r)
            self->view_.push_back(r);
    }
}

void TDataSet::Reread()
{
    EndRows();
    LoadResult(ExecuteSelect(), true);
    RebuildView();
}

// Rows let go during the walk cannot be shown again, so the dataset goes back to waiting for its
// first use, without close events. If none were let go, it stays open as it is.
void TDataSet::EndForwardWalk()
{
    forwardWalk_ = false;
    if (!active_ || !store_.AnyForgotten())
        return;
    // Nothing is read now: whoever uses the rows next reads them again.
    Unload();
    active_ = false;
    pendingOpen_ = true;
}

// Counts from 1; 0 means closed or without a record, since pos_ is then -1.
int TDataSet::RecNo() const
{
    OpenIfPending();
    if (!active_)
        return 0;
    if (state_ == dsInsert)
        return insertPos_ + 1;
    return pos_ + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    FetchAll();
    if (view_.empty())
        return;
    // Numbers out of range go to the nearest record: 0 to the first, 12 of 10 to the tenth. Moving
    // to the current record fires no scroll events.
    const int target = std::clamp(recNo, 1, int(view_.size())) - 1;
    if (target == pos_)
        return;
    Fire(BeforeScroll);
    MoveTo(target);
    bof_ = eof_ = false;
    Fire(AfterScroll);
}

void TDataSet::MoveTo(int position)
{
    // A record let go during a forward walk is read again, with the rows
    // before it.
    if (position >= 0 && store_.Forgotten(view_[size_t(position)])) {
        Reread();
        FetchUpTo(position + 1);
        // The new select may return fewer rows than the first one, so the target is limited again.
        position = std::min(position, int(view_.size()) - 1);
        // Forgetting the old place makes the move count even when the number is the same, so the
        // sources learn that the rows were replaced.
        pos_ = -1;
    }
    const bool moved = position != pos_;
    pos_ = position;
    if (moved)
        Notify(TDataEvent::RecordChanged);
}

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    MoveTo(view_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = view_.empty();
    Fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    // The last record is known only when all blocks are in.
    FetchAll();
    Fire(BeforeScroll);
    MoveTo(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
    Fire(AfterScroll);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    // Eof is known once the row after the target is read, or none is left.
    if (distance > 0)
        FetchUpTo(pos_ + distance + 1);
    // From place 8 of 10, a distance of 5 aims at 13: the cursor stops at 9, Eof is set and 1 is
    // returned. The scroll events fire even when the cursor cannot move.
    const TCursorMove m = StepCursor(pos_, int(view_.size()), distance, bof_, eof_);
    if (m.target >= 0)
        MoveTo(m.target);
    // At place 5 the limit given is the row of place 4. Going back to a row already let go makes
    // MoveTo run the select again.
    if (forwardWalk_ && pos_ > 0)
        store_.ForgetBefore(view_[size_t(pos_) - 1]);
    const int moved = m.moved;
    Fire(AfterScroll);
    return moved;
}

// ---- fields ----

TField& TDataSet::Fields(int index) const
{
    OpenIfPending();
    if (index < 0 || index >= FieldCount())
        Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *fields_[size_t(index)];
}

TField* TDataSet::FindField(const QString& name) const
{
    OpenIfPending();
    // Names are mostly asked for as they are kept (lower case): no copy then.
    auto it = fieldIndex_.constFind(name);
    if (it == fieldIndex_.cend())
        it = fieldIndex_.constFind(name.trimmed().toLower());
    return it == fieldIndex_.cend() ? nullptr : fields_[size_t(*it)].get();
}

TField& TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        Error(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

QStringList TDataSet::FieldNames() const
{
    OpenIfPending();
    QStringList names;
    for (const auto& f : fields_)
        names << f->name_;
    return names;
}

// Takes names parted by semicolons and keeps their order; empty parts are skipped, so "a; b;"
// gives two fields. An unknown name raises the error of FieldByName.
std::vector<TField*> TDataSet::FieldList(const QString& names) const
{
    std::vector<TField*> out;
    for (const QString& part : names.split(u';')) {
        if (!part.trimmed().isEmpty())
            out.push_back(&FieldByName(part.trimmed()));
    }
    return out;
}

TCell TDataSet::CurrentCell(int column) const
{
    // filterRecord_ is a row of the store, not a place in view_, and it goes before the edit
    // buffer: while it is set, fields read the stored values of that row.
    if (filterRecord_ >= 0)
        return store_.Cell(filterRecord_, column);
    if (state_ == dsEdit || state_ == dsInsert)
        return editRow_[size_t(column)].Cell();
    if (pos_ < 0)
        return {};
    return store_.Cell(view_[size_t(pos_)], column);
}

// The values before the edit: an inserted record has none, so its cells are null, and outside
// editing the old value is the current one.
TCell TDataSet::OldCell(int column) const
{
    if (state_ == dsEdit)
        return oldRow_[size_t(column)].Cell();
    if (state_ == dsInsert)
        return {};
    return CurrentCell(column);
}

bool TDataSet::FieldChanged(const TField& field) const
{
    // Without an old row to compare with, as in an insert, the field counts as changed.
    if (state_ != dsEdit)
        return true;
    const size_t i = size_t(field.index_);
    return !(editRow_[i] == oldRow_[i]);
}

TCell TDataSet::CellAt(int recNo, int column) const
{
    // The new record takes a place in the numbering before it is stored, and later ones shift by
    // one. With insertPos_ 2, record 3 is the edit buffer and record 5 is view_[3].
    if (state_ == dsInsert) {
        if (recNo == insertPos_ + 1)
            return editRow_[size_t(column)].Cell();
        if (recNo > insertPos_ + 1)
            --recNo;
    } else if (state_ == dsEdit && recNo - 1 == pos_) {
        return editRow_[size_t(column)].Cell();
    }
    FetchUpTo(recNo);
    if (recNo < 1 || recNo > int(view_.size()))
        return {};
    return store_.Cell(view_[size_t(recNo - 1)], column);
}

QVariant TDataSet::ValueAt(int recNo, int fieldIndex) const
{
    // Fields goes first because it opens a waiting dataset and checks the index that CellAt then
    // uses unchecked.
    const TField& f = Fields(fieldIndex);
    return f.VariantOf(CellAt(recNo, fieldIndex));
}

QString TDataSet::DisplayTextAt(int recNo, int fieldIndex) const
{
    const TField& f = Fields(fieldIndex);
    return f.DisplayTextOf(CellAt(recNo, fieldIndex));
}

// ---- controls and data sources ----

void TDataSet::SetState(TDataSetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Notify(TDataEvent::StateChanged);
}

void TDataSet::DisableControls()
{
    // Calls nest, and only the outermost one notes the state to compare with later.
    if (disableCount_++ == 0) {
        stateAtDisable_ = state_;
        pendingChange_ = false;
    }
}

void TDataSet::EnableControls()
{
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    // However many events were held back, the sources get one DataSetChanged, and StateChanged
    // only if the state differs from that at the outermost DisableControls.
    if (pendingChange_) {
        pendingChange_ = false;
        Notify(TDataEvent::DataSetChanged);
        if (state_ != stateAtDisable_)
            Notify(TDataEvent::StateChanged);
    }
}

void TDataSet::Notify(TDataEvent event, TField* field)
{
    // The event and its field are not kept, only the fact that something changed.
    if (disableCount_ > 0) {
        pendingChange_ = true;
        return;
    }
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        s->DataEvent(event, field);
}

void TDataSet::AttachSource(TDataSource* source)
{
    // A source attached twice would get each event twice.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void TDataSet::DetachSource(TDataSource* source) { std::erase(sources_, source); }

void TDataSet::SetMasterSource(TDataSource* source)
{
    if (source == masterSource_)
        return;
    // The old master must drop this detail before the pointer changes, or it would go on sending
    // its events here.
    if (masterSource_)
        masterSource_->RemoveDetail(this);
    masterSource_ = source;
    if (masterSource_)
        masterSource_->AddDetail(this);
}

void TDataSet::MasterEvent(TDataEvent event)
{
    // A change of state alone leaves the master on the same record, so the detail rows stay.
    if (event == TDataEvent::RecordChanged || event == TDataEvent::DataSetChanged)
        MasterChanged();
}

void TDataSet::SetUpdateObject(TZUpdateSQL* updateObject)
{
    if (updateObject_ == updateObject)
        return;
    if (updateObject_ && updateObject_->dataSet_ == this)
        updateObject_->dataSet_ = nullptr;
    updateObject_ = updateObject;
    if (updateObject_) {
        // An update object serves one dataset at a time. Taking it from another clears that
        // dataset's pointer as well, so the two sides of the link agree. Null just ends the
        // current link.
        if (updateObject_->dataSet_ && updateObject_->dataSet_ != this)
            updateObject_->dataSet_->updateObject_ = nullptr;
        updateObject_->dataSet_ = this;
    }
}
