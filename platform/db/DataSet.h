#pragma once
// The dataset: the rows of one statement held in memory, a current record
// that screens read and edit through fields, filters and sort orders
// applied client-side, and the events and notifications the old layer gave.
//
// Rows are read straight from the server's result; only records that are
// edited or added are copied. The view (what filter and sort leave, in
// order) is a list of record numbers.
#include "platform/core/Component.h"
#include "platform/db/Field.h"
#include "platform/db/RowStore.h"
#include "platform/db/ZConnection.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TDataSource;
class TZUpdateSQL;
class TFilterExpression;
class TParams;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
// What a failed post or delete does after its error handler: raise the
// error, or stop quietly (the handler has told the user).
enum TDataAction { daFail, daAbort };

// loBlanksAside: texts compared with the blanks at their ends left aside
// (for a partial key, the blanks they begin with).
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2, loBlanksAside = 4 };
using TLocateOptions = unsigned;
enum TFilterOption : unsigned { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = unsigned;

// A place in the dataset that survives filtering and sorting; a reopen or
// refresh makes it invalid.
struct TBookmark {
    int record = -1;
    quint64 load = 0;
    bool IsNull() const { return record < 0; }
    friend bool operator==(const TBookmark&, const TBookmark&) = default;
};

enum class TDataEvent { DataSetChanged, RecordChanged, FieldChanged, StateChanged };

class TDataSet : public TComponent {
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet&)>;

    explicit TDataSet(TComponent* owner = nullptr, const QString& name = QString());
    ~TDataSet() override;

    TZConnection* Connection = nullptr;
    // Generated updates write every column of the row, not only the
    // changed ones.
    bool UpdateAllColumns = false;
    // Columns that only statements of their own write (the record of a run,
    // a version): a post never writes them, so a record read before such a
    // statement cannot put the old value back.
    QStringList NotWrittenFields;

    // ---- state and navigation ----
    // A dataset whose opening waits for its first use counts as open and
    // browsing.
    TDataSetState State() const { return pendingOpen_ ? dsBrowse : state_; }
    bool Active() const { return active_ || pendingOpen_; }
    void Open();
    // Opens the dataset when it is first used rather than now, so that it
    // reads the rows as they are then: until then it counts as open and
    // holds nothing; whatever reads, moves or edits it, its fields or its
    // records opens it first (its open events fire then). Close, a new
    // table name or a new text drop the wish quietly.
    void OpenWhenUsed();
    bool OpenPending() const { return pendingOpen_; }
    // Tells the views of a dataset whose opening waits for its first use
    // that it stands for other rows now (bound again to another month or
    // company): what shows it reads it then, rather than keep what it
    // showed before.
    void AnnouncePending();
    // How many times its rows were read (each opening and refresh).
    quint64 LoadCount() const { return load_; }
    // Opens now a dataset whose opening waits for its first use.
    void OpenIfPending() const
    {
        if (pendingOpen_)
            const_cast<TDataSet*>(this)->Open();
    }
    void Close();
    void SetActive(bool active);
    // Runs the statement again and stays on the same record (by primary
    // key when there is one, else by position).
    void Refresh();
    bool IsEmpty() const;
    // Records visible under the filter.
    int RecordCount() const;
    int RecNo() const;
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Eof() const
    {
        OpenIfPending();
        return eof_;
    }
    bool Bof() const
    {
        OpenIfPending();
        return bof_;
    }

    // ---- fields ----
    int FieldCount() const
    {
        OpenIfPending();
        return int(fields_.size());
    }
    TField& Fields(int index) const;
    // Case-insensitive; raises "<Name>: Field '<name>' not found".
    TField& FieldByName(const QString& name) const;
    TField* FindField(const QString& name) const;
    QStringList FieldNames() const;

    // A value of any visible record without moving to it (1-based recNo as
    // RecNo counts), for grids. The record being edited shows its typed
    // values; while inserting, the new record is row RecNo() and the rows
    // after it move down one (so RecordCount() + 1 rows).
    QVariant ValueAt(int recNo, int fieldIndex) const;
    QString DisplayTextAt(int recNo, int fieldIndex) const;

    // ---- editing ----
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit (cancels it when nothing was typed).
    void CheckBrowseMode();
    // Makes the bound controls write what was typed into the record; Post
    // and CheckBrowseMode do it first. Not while controls are disabled.
    void UpdateRecord();
    bool Modified() const { return modified_; }
    // The record being edited holds what the clerk typed through a control
    // (TDataControl::Typed): a Cancel would drop it.
    bool Typed() const;
    // Counts the edits begun (Edit, Insert, Append): what a control marks
    // of one edit is not taken for the next one's.
    quint64 EditNumber() const { return editNumber_; }
    // Asked before Cancel drops a record that holds what the clerk typed;
    // false keeps the record as it is, and Cancel stops with the silent
    // EAbort. The windows' layer sets it: it asks the clerk when his own
    // Escape, or a window's close button, is what drops it.
    static std::function<bool(TDataSet&)>& OnDropTyped();
    // The record being edited met a save that failed (the server refused
    // it): what was typed is still there, for the window to mend or give
    // up. Cleared when the edit ends.
    bool PostRefused() const { return postRefused_; }
    bool CanModify();

    // ---- bookmarks, searching ----
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;
    // keyFields "a;b": the first record of the view whose fields equal the
    // values (compared by type: "5" finds 5).
    bool Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options = 0);
    // The result fields of the first match (a list for several), without
    // moving; null when none matches.
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields);

    // ---- filter and sort ----
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);
    // "nume", "nume;prenume", "ordine Desc;nume"; empty keeps the server's order.
    QString SortedFields() const { return sortedFields_; }
    void SetSortedFields(const QString& fields);

    // ---- links ----
    TZUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TZUpdateSQL* updateObject);
    TDataSource* MasterSource() const { return masterSource_; }
    void SetMasterSource(TDataSource* source);

    // While one reader walks the rows forward once (a report laid out
    // straight into its file or printer), the rows read in blocks that it
    // has left behind, but for the one before the current, are let go, so
    // that a long result is never held whole. After the walk, a dataset
    // that let rows go reads them again when it is next used.
    void BeginForwardWalk() { forwardWalk_ = true; }
    void EndForwardWalk();

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // ---- events ----
    // A Before... handler that calls Abort() stops the operation and leaves
    // the dataset as it was; the silent EAbort reaches the caller.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, BeforeRefresh, AfterRefresh;
    std::function<void(TDataSet&, bool& accept)> OnFilterRecord;
    // Inside the transaction of a post or delete, after its statements ran
    // and before the commit; the current record shows the values written.
    // Raising here rolls the whole change back.
    std::function<void(TDataSet&, TUpdateKind)> AfterApply;
    // A post or delete that the server refused (ERecordChanged when another
    // workstation changed the row since it was read). The record keeps what
    // was typed; the handler may cancel or refresh, and sets the action.
    using TDataSetErrorEvent = std::function<void(TDataSet&, const EDatabaseError&, TDataAction&)>;
    TDataSetErrorEvent OnPostError, OnDeleteError;

protected:
    // The statement's result for Open and Refresh.
    virtual TPgRows ExecuteSelect() = 0;
    // Reading in blocks: a statement whose ExecuteSelect gave only its
    // first rows says so, and gives the next ones block by block (a result
    // without rows when none is left); EndRows lets the rest go.
    virtual bool MoreRows() const { return false; }
    virtual TPgResult FetchRows() { return {}; }
    virtual void EndRows() {}
    // False for datasets that are never written (read-only queries).
    virtual bool WritableKind() const { return true; }
    // The master data source moved or reopened.
    virtual void MasterChanged() {}

    TZConnection& RequireConnection() const;
    void CheckActive() const;
    [[noreturn]] void Error(const QString& message) const;

private:
    friend class TField;
    friend class TDataSource;
    friend class TZUpdateSQL;
    friend class TFilterExpression;

    // fields and records
    TCell CurrentCell(int column) const;
    TCell OldCell(int column) const;
    // Whether the record in edit holds another value of the field than was
    // read (a record being inserted: every field).
    bool FieldChanged(const TField& field) const;
    TCell CellAt(int recNo, int column) const;
    TCell RecordCell(int record, int column) const { return store_.Cell(record, column); }
    int CurrentRecord() const { return pos_ >= 0 ? view_[size_t(pos_)] : -1; }
    void SetFieldCell(TField& field, TPgParam text);
    void LoadResult(TPgRows rows, bool keepFields);
    void Unload();
    // The rows of a statement read in blocks, read until the view holds
    // `count` records or none is left.
    void FetchUpTo(int count) const;
    void FetchAll() const { FetchUpTo(std::numeric_limits<int>::max()); }
    // The statement run again for rows that were let go, the fields kept.
    void Reread();
    void CreateFields(const TPgResult& result);
    std::vector<TField*> FieldList(const QString& names) const;

    // view
    void RebuildView();
    std::vector<int> FilteredRecords();
    void SortRecords(std::vector<int>& records) const;
    int ViewPosition(int record) const;
    int FindInView(const std::vector<TField*>& fields, const QVariantList& values, TLocateOptions options) const;
    void MoveTo(int position);
    void ReapplyFilter();
    // Changes a filter setting and applies it when live; undoes it when it fails.
    void ChangeFilter(bool live, const std::function<void()>& change, const std::function<void()>& undo);
    void ScrollToFound(int position);

    // editing and updates
    struct TableColumn;
    using TableColumns = std::vector<TableColumn>;
    void BeginInsert(bool append);
    void FillDefaults();
    void EndEdit();
    void ApplyChange(TUpdateKind kind);
    void ApplyFailed(const TDataSetErrorEvent& handler, const EDatabaseError& error);
    void ApplyGenerated(TUpdateKind kind);
    const TTableInfo* BaseTable();
    // The columns of the dataset that come from the table, in field order.
    TableColumns ColumnsOf(const TTableInfo& table) const;
    // Every table of which the dataset holds the whole primary key, with its
    // columns: the base table, or each table of a join.
    struct KeyedRow;
    std::vector<KeyedRow> KeyedTables();
    // " WHERE ...": the row by its key and the old values of the columns
    // `checked` picks (by every old value when the key is not all there).
    QString RowAsRead(const TTableInfo& table, const TableColumns& columns,
                      const std::function<bool(const TableColumn&)>& checked, TPgParams& params) const;
    // Before an update object writes: its rows must still hold what was read
    // in the columns its statements bind (every column for a delete of one
    // table's row).
    void CheckRowAsRead(TUpdateKind kind);
    // The record takes what the server stored for it, table by table.
    void ReloadRecord();
    void TakeStoredRow(const TPgResult& result, const TableColumns& columns);
    TPgParam UpdateParamValue(const QString& name, const TParams& extra) const;
    // The one row a written statement returned (RETURNING) fills the fields
    // of the same names, so a new record shows the id the server gave it.
    void TakeReturnedRow(const TPgResult& result);

    // notification
    void Fire(const TDataSetNotifyEvent& event) { if (event) event(*this); }
    void SetState(TDataSetState state);
    void Notify(TDataEvent event, TField* field = nullptr);
    void AttachSource(TDataSource* source);
    void DetachSource(TDataSource* source);
    void MasterEvent(TDataEvent event);

    TRowStore store_;
    TPgResult result_;
    std::vector<std::unique_ptr<TField>> fields_;
    QHash<QString, int> fieldIndex_;

    std::vector<int> view_;
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool active_ = false;
    bool pendingOpen_ = false;
    bool forwardWalk_ = false;
    TDataSetState state_ = dsInactive;
    quint64 load_ = 0;

    TRowValues editRow_;
    TRowValues oldRow_;
    std::vector<char> assigned_;
    bool modified_ = false;
    bool postRefused_ = false;
    int insertPos_ = 0;

    QString filter_;
    bool filtered_ = false;
    TFilterOptions filterOptions_ = 0;
    std::unique_ptr<TFilterExpression> filterExpr_;
    int filterRecord_ = -1;
    QString sortedFields_;

    TZUpdateSQL* updateObject_ = nullptr;
    TDataSource* masterSource_ = nullptr;
    std::vector<TDataSource*> sources_;
    quint64 editNumber_ = 0;
    int disableCount_ = 0;
    bool pendingChange_ = false;
    TDataSetState stateAtDisable_ = dsInactive;

    std::shared_ptr<const TTableInfo> baseTable_;
    bool baseTableKnown_ = false;
};
