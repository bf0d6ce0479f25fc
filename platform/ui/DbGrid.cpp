/*
 * Presents a dataset's records as table rows and keeps the view's selection and the dataset's
 * position in step. Data source signals reach the model, which either rebuilds itself in reload or
 * repaints only the rows concerned, and then emits currentRowChanged so that the view follows in
 * followDataSet. The user's own selection goes the other way, through currentChanged to
 * moveDataSetTo, and syncing_ keeps the two directions from triggering each other. The model holds
 * only the row count and the resolved columns between resets; cell values are read from the
 * dataset when the view asks. Rows count from 0 and records from 1, so row r is record r + 1.
 */
#include "platform/ui/DbGrid.h"

#include "platform/core/Application.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Form.h"
#include "platform/ui/WindowText.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

Qt::Alignment qtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    // Left alignment shares the final return, which also serves a value outside the enumeration.
    case taLeftJustify: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// ---- TDBGridModel ----

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDBGridModel::SetDataSource(TDataSource* source)
{
    if (source == source_)
        return;
    // The old source's signals are cut before source_ changes, or a later change in that source
    // would still reset or repaint this model.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    // Connected before reload, because reload may open a pending dataset and that opening is
    // announced through these same signals.
    connectSource();
    reload();
}

void TDBGridModel::connectSource()
{
    if (!source_)
        return;
    connections_ << connect(source_, &TDataSource::dataSetChanged, this, Guarded([this] { reload(); }));
    connections_ << connect(source_, &TDataSource::recordChanged, this, Guarded([this] { recordChanged(); }));
    connections_ << connect(source_, &TDataSource::fieldChanged, this, Guarded([this] { currentValuesChanged(); }));
    // A change of state alters no record, but the row's indicator depends on it, so the current
    // row is repainted as for a changed value.
    connections_ << connect(source_, &TDataSource::stateChanged, this, Guarded([this] { currentValuesChanged(); }));
    // A QPointer already reads null when destroyed is emitted, so this reload finds no dataset and
    // leaves the model with no rows.
    connections_ << connect(source_, &QObject::destroyed, this, Guarded([this] { reload(); }));
}

TDataSet* TDBGridModel::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

void TDBGridModel::SetColumns(std::vector<TColumn> columns)
{
    columns_ = std::move(columns);
    reload();
}

// Everything is read again: the dataset reopened, was filtered or sorted,
// or gained or lost a record.
void TDBGridModel::reload()
{
    // A dataset that opens when first used opens before the reset, not
    // inside it (its opening announces itself to this model too).
    if (const TDataSet* ds = DataSet(); ds && source_->Enabled())
        ds->OpenIfPending();
    // rows_ and shown_ may change only between beginResetModel and endResetModel; otherwise the
    // view would hold indexes into rows or columns that are gone. The grid also uses the start of
    // the reset to remember its current column.
    beginResetModel();
    shown_.clear();
    rows_ = 0;
    const TDataSet* ds = DataSet();
    const bool active = ds && ds->Active() && source_->Enabled();
    if (active) {
        // A record being inserted is not yet in RecordCount but needs a row of its own: 10 records
        // during an insert give 11 rows.
        rows_ = ds->RecordCount() + (ds->State() == dsInsert ? 1 : 0);
        if (columns_.empty()) {
            for (int i = 0; i < ds->FieldCount(); ++i) {
                const TField& f = ds->Fields(i);
                if (f.Visible)
                shown_.push_back({TColumn(f.FieldName()), i});
            }
        }
    }
    for (const TColumn& c : columns_) {
        if (!c.Visible)
            continue;
        // A column whose field is missing, or whose dataset is closed, stays with field -1: its
        // heading still shows and its cells are blank.
        const TField* f = active ? ds->FindField(c.FieldName) : nullptr;
        shown_.push_back({c, f ? f->Index() : -1});
    }
    endResetModel();
    // Done after endResetModel, since the view drops its current cell during the reset;
    // followDataSet, which answers this signal, can then select the row anew.
    lastCurrent_ = CurrentRow();
    Q_EMIT currentRowChanged(lastCurrent_);
}

void TDBGridModel::recordChanged()
{
    // The old row may show new values too (a post or a cancel).
    if (lastCurrent_ >= 0 && lastCurrent_ < rows_ && !shown_.empty())
        Q_EMIT dataChanged(index(lastCurrent_, 0), index(lastCurrent_, int(shown_.size()) - 1));
    // The old row is kept because its indicator must be erased too. Moving from row 2 to row 5
    // repaints the cells of 2, the cells and indicator of 5, and then the indicator of 2.
    const int old = lastCurrent_;
    lastCurrent_ = CurrentRow();
    currentValuesChanged();
    if (old >= 0 && old < rows_)
        Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    Q_EMIT currentRowChanged(lastCurrent_);
}

void TDBGridModel::currentValuesChanged()
{
    const int row = CurrentRow();
    // rows_ dates from the last reload while CurrentRow asks the dataset now, so the current row
    // can lie past the rows the view knows of.
    if (row < 0 || row >= rows_)
        return;
    if (!shown_.empty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(shown_.size()) - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

TField* TDBGridModel::FieldAt(int column) const
{
    const TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || column < 0 || column >= int(shown_.size()))
        return nullptr;
    // The stored index is checked again on each call, because the dataset's fields may have
    // changed since reload resolved it.
    const int field = shown_[size_t(column)].field;
    return field >= 0 && field < ds->FieldCount() ? &ds->Fields(field) : nullptr;
}

int TDBGridModel::CurrentRow() const
{
    const TDataSet* ds = DataSet();
    // With no dataset, a closed one, a disabled source or no records there is no current row.
    // Callers rely on -1 here, as it matches no row of the view.
    if (!ds || !ds->Active() || !source_->Enabled() || ds->IsEmpty())
        return -1;
    return ds->RecNo() - 1;
}

// The table is flat: a valid parent is a cell, and cells have no children.
int TDBGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TDBGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

// Expects an open dataset and a valid field index; data establishes both through FieldAt before it
// calls this.
QString TDBGridModel::cellText(int row, const Shown& shown) const
{
    const TDataSet* ds = DataSet();
    const TField& f = ds->Fields(shown.field);
    const QString& format = shown.column.DisplayFormat;
    if (format.isEmpty())
        return WindowTextAt(*ds, row + 1, shown.field);
    const QVariant v = ds->ValueAt(row + 1, shown.field);
    // Tested before formatting, or an empty number would be shown as a formatted zero.
    if (v.isNull())
        return {};
    switch (f.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD: return FormatFloat(format, v.toDouble());
    case ftDate:
    case ftTime:
    case ftDateTime: return FormatDateTime(format, v.toDateTime());
    // Column formats apply to numbers and dates only; other types keep the field's own display
    // text.
    default: return ds->DisplayTextAt(row + 1, shown.field);
    }
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= int(shown_.size()))
        return {};
    const Shown& shown = shown_[size_t(index.column())];
    const TField* f = FieldAt(index.column());
    if (!f)
        return {};
    // The view asks at any time; a dataset changed behind disabled
    // controls may no longer have the row.
    try {
        switch (role) {
        case Qt::DisplayRole: return cellText(index.row(), shown);
        case Qt::EditRole: return DataSet()->ValueAt(index.row() + 1, shown.field);
        case Qt::TextAlignmentRole:
            // The column's alignment wins when set, even when it is left; otherwise the field's is
            // used.
            return QVariant::fromValue(qtAlignment(shown.column.Alignment.value_or(f->Alignment)));
        default: return {};
        }
    } catch (const std::exception&) {
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(shown_.size()))
            return {};
        const TColumn& c = shown_[size_t(section)].column;
        // The heading is the column's Title, else the field's DisplayLabel, else the field name,
        // which is there even while the dataset is closed.
        if (!c.Title.isEmpty())
            return c.Title;
        const TField* f = FieldAt(section);
        return f && !f->DisplayLabel.isEmpty() ? f->DisplayLabel : c.FieldName;
    }
    // The indicator: the current record, and whether it is being edited.
    if (section != CurrentRow())
        return {};
    switch (DataSet()->State()) {
    case dsEdit: return QStringLiteral("I");
    case dsInsert: return QStringLiteral("*");
    default: return QStringLiteral("\u25B8");
    }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- TDBGrid ----

TDBGrid::TDBGrid(QWidget* parent, TComponent* owner, const QString& name)
    : QTableView(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name),
      model_(new TDBGridModel(this))
{
    setObjectName(name);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // Fixed row heights: the view never measures 60,000 rows.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    rows->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("\u25B8")) + 8);
    rows->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    rows->setHighlightSections(false);
    // The rows read again (a refresh, a reopening, a filter) leave the
    // current cell in the column it was in, rather than the first.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The current index is still valid at this point and is lost once the reset ends. An
        // invalid one leaves the remembered column alone, so a second reset in a row does not
        // forget it.
        if (currentIndex().isValid())
            columnBeforeReset_ = currentIndex().column();
    });
    connect(model_, &TDBGridModel::currentRowChanged, this, Guarded([this] { followDataSet(); }));
    // The reset ends before reload emits currentRowChanged, so the widths are set by the time
    // followDataSet scrolls to the current cell.
    connect(model_, &QAbstractItemModel::modelReset, this, Guarded([this] { applyWidths(); }));
    connect(this, &QAbstractItemView::clicked, this, Guarded([this](const QModelIndex& index) {
        if (OnCellClick)
            OnCellClick(index.column());
    }));
    applyOptions();
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetDataSource(TDataSource* source) { model_->SetDataSource(source); }

void TDBGrid::SetColumns(std::vector<TColumn> columns) { model_->SetColumns(std::move(columns)); }

void TDBGrid::SetOptions(TDBGridOptions options)
{
    options_ = options;
    applyOptions();
    // Selects the current record again, so that the selection covers a whole row or a single cell
    // as the new options ask.
    followDataSet();
}

void TDBGrid::applyOptions()
{
    horizontalHeader()->setVisible(options_ & dgTitles);
    verticalHeader()->setVisible(options_ & dgIndicator);
    // The view has one switch for its lines, so either option draws them in both directions.
    setShowGrid(options_ & (dgColLines | dgRowLines));
    setTabKeyNavigation(options_ & dgTabs);
    setSelectionBehavior((options_ & dgRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Without dgAlwaysShowSelection the selection shows only while the
    // grid has the focus.
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        // For the inactive colours, the selection borrows the ordinary background and text when it
        // is to be hidden, and the focused selection's colours when it is to stay. The source is
        // the active group, which this loop never writes, so applying the options again gives the
        // same result.
        const QPalette::ColorRole shown =
            (options_ & dgAlwaysShowSelection) ? role : (role == QPalette::Highlight ? QPalette::Base : QPalette::Text);
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, shown));
    }
    setPalette(p);
}

// Runs after every reset, so a width the user dragged lasts only until the rows are next read
// again.
void TDBGrid::applyWidths()
{
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; c < model_->columnCount(); ++c) {
        int width = model_->ShownColumn(c).Width;
        if (width <= 0) {
            const TField* f = model_->FieldAt(c);
            // The width in characters is capped at 64, and a column without a field counts as 10.
            // A DisplayWidth of 20 at 7 pixels a character gives 20 * 7 + 8 = 148 pixels.
            width = (f ? std::min(f->DisplayWidth, 64) : 10) * charWidth + 8;
        }
        setColumnWidth(c, width);
    }
}

int TDBGrid::SelectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void TDBGrid::SetSelectedIndex(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    // Only the column changes; the row stays the dataset's current one, and without a current
    // record the call does nothing.
    const int row = model_->CurrentRow();
    if (row < 0)
        return;
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

TField* TDBGrid::SelectedField() const { return model_->FieldAt(SelectedIndex()); }

QFont TDBGrid::TitleFont() const { return horizontalHeader()->font(); }

void TDBGrid::SetTitleFont(const QFont& font) { horizontalHeader()->setFont(font); }

void TDBGrid::SetAlternateRowColor(const QColor& color)
{
    alternateRowColor_ = color;
    if (color.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::AlternateBase, color);
        setPalette(p);
    }
    setAlternatingRowColors(color.isValid());
}

// The selection shows the dataset's current record.
void TDBGrid::followDataSet()
{
    const int row = model_->CurrentRow();
    // Selecting below calls currentChanged, which would take it for the user's choice and move the
    // dataset again.
    syncing_ = true;
    if (row < 0 || model_->columnCount() == 0) {
        selectionModel()->clear();
    } else {
        // The column is the current one, or after a reset the remembered one, held within the
        // columns now shown: remembered column 7 with 5 columns becomes 4. The test for zero
        // columns above keeps the upper bound from falling below 0.
        const int column = std::clamp(currentIndex().isValid() ? currentIndex().column() : columnBeforeReset_, 0,
                                      model_->columnCount() - 1);
        const QModelIndex index = model_->index(row, column);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (options_ & dgRowSelect)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);
        scrollTo(index);
    }
    syncing_ = false;
}

// The user chose a row: the dataset goes there. A record being edited is
// posted (or dropped when nothing was typed) first, as any move does.
void TDBGrid::moveDataSetTo(int row)
{
    TApplication::Guard([this, row] {
        TDataSet* ds = DataSet();
        if (!ds || !ds->Active())
            return;
        int target = row;
        if (ds->State() == dsInsert) {
            // Read before CheckBrowseMode, which can end the insert and leave RecNo on another
            // record.
            const int insertRow = ds->RecNo() - 1;
            ds->CheckBrowseMode();
            // A dropped new row no longer pushes the rows below it down.
            if (ds->State() == dsBrowse && target > insertRow && ds->RecordCount() < model_->rowCount())
                --target;
        }
        ds->SetRecNo(target + 1);
    });
    // Runs whether or not the move succeeded. If it failed, the dataset is still on its old record
    // and the selection goes back there.
    followDataSet();
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Moving sideways within the current row ends here, so changing columns does not make the
    // dataset leave, and perhaps post, the record being edited.
    if (syncing_ || !current.isValid() || current.row() == model_->CurrentRow())
        return;
    moveDataSetTo(current.row());
}

void TDBGrid::KeyDown(int& key, int shift)
{
    if (OnKeyDown)
        OnKeyDown(key, shift);
}

// The character is passed by reference; a handler sets it to a null character to consume the key.
void TDBGrid::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(key);
}

void TDBGrid::KeyUp(int& key, int shift)
{
    if (OnKeyUp)
        OnKeyUp(key, shift);
}

// The key goes to KeyDown, then its character to KeyPress, then to the grid's own Home and End,
// and last to QTableView. Any stage may end the chain. QTableView gets the original event, so a
// key that a handler replaced matters only to the Home and End test.
void TDBGrid::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    const int shift = ShiftStateOf(e->modifiers());
    // A key handler that fails has taken the key.
    if (!TApplication::Guard([&] { KeyDown(key, shift); }) || key == 0) {
        e->accept();
        return;
    }
    const QString text = e->text();
    if (!text.isEmpty()) {
        QChar c = text.at(0);
        const bool luata = !TApplication::Guard([&] { KeyPress(c); });
        // Characters are not a way of moving here.
        if (luata || c.isNull() || (c.unicode() >= 32 && c.unicode() != 127)) {
            e->accept();
            return;
        }
    }
    // Without Ctrl or row selection, Home and End are left to the view, which moves among the
    // columns. Otherwise the dataset moves, and the selection follows through currentRowChanged.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && ((shift & ssCtrl) || (options_ & dgRowSelect))) {
        TApplication::Guard([this, key] {
            if (TDataSet* ds = DataSet(); ds && ds->Active())
                key == Qt::Key_Home ? ds->First() : ds->Last();
        });
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TDBGrid::keyReleaseEvent(QKeyEvent* e)
{
    // A held key sends repeated releases; KeyUp is called only for the real one.
    if (e->isAutoRepeat()) {
        QTableView::keyReleaseEvent(e);
        return;
    }
    int key = e->key();
    if (!TApplication::Guard([&] { KeyUp(key, ShiftStateOf(e->modifiers())); }) || key == 0) {
        e->accept();
        return;
    }
    QTableView::keyReleaseEvent(e);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (OnDblClick)
        TApplication::Guard(OnDblClick);
}

void TDBGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    if (OnEnter)
        TApplication::Guard(OnEnter);
}

void TDBGrid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    // Switching windows or opening a popup does not count as leaving the grid, so OnExit is not
    // raised for them.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason && OnExit)
        TApplication::Guard(OnExit);
}
