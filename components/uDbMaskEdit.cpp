/*
 * Keeps an edit, a row's key and a drop-down list in step. Changes in the row or the list arrive
 * through two data links and end in DataChange or ListChange, while typing arrives through
 * textChanged and ends in Change, which moves the list box's dataset and completes the text. These
 * paths share busy_: while it is set, text and row changes made by the edit itself start no
 * further lookup. DoEnter has to run before DoExit, which restores the colour saved there. The key
 * goes into the row through WriteKey alone.
 */
#include "components/uDbMaskEdit.h"

#include "platform/core/Application.h"
#include "platform/db/Field.h"
#include "platform/ui/WindowText.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// The key that types "`" and "~".
bool maskIsListKey(const QKeyEvent* e)
{
    return e->key() == Qt::Key_QuoteLeft || e->key() == Qt::Key_AsciiTilde || e->text() == QLatin1String("`") ||
           e->text() == QLatin1String("~");
}

// A window losing activation (a message box opening) is no exit.
bool maskLeavesControl(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

QColor maskBaseColor(const QWidget* w) { return w->palette().color(QPalette::Base); }

void maskSetBaseColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

}  // namespace

// ---- TLookupListBox ----

TLookupListBox::TLookupListBox(QWidget* parent, TComponent* owner, const QString& name)
    : QListWidget(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    connect(this, &QListWidget::currentRowChanged, this, Guarded([this](int row) {
        TDataSet* ds = ListDataSet();
        // Items count from 0 and records from 1, so item 4 is record 5. A row already current is
        // skipped, and filling_ keeps the list's own refilling from moving the dataset.
        if (filling_ || !ds || row < 0 || row + 1 == ds->RecNo())
            return;
        TApplication::Guard([ds, row] { ds->SetRecNo(row + 1); });
    }));
}

TLookupListBox::~TLookupListBox() = default;

void TLookupListBox::SetListSource(TDataSource* source)
{
    // Without this, a replaced source would go on refreshing the list.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    listSource_ = source;
    if (source) {
        connections_ << connect(source, &TDataSource::dataSetChanged, this, Guarded([this] { Refresh(); }));
        connections_ << connect(source, &TDataSource::recordChanged, this, Guarded([this] { selectCurrent(); }));
    }
    Refresh();
}

TDataSet* TLookupListBox::ListDataSet() const
{
    TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

// With ListField "cod; nume", index 1 gives "nume" without its blank; an index outside the names
// falls back to the first one.
QString TLookupListBox::ListFieldName() const
{
    const QStringList names = ListField.split(u';');
    const int index = ListFieldIndex >= 0 && ListFieldIndex < names.size() ? ListFieldIndex : 0;
    return names.value(index).trimmed();
}

int TLookupListBox::RowCount() const
{
    // From the box's own height: a hidden box's viewport is not laid out yet.
    const int row = qMax(1, sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height());
    // The frame is taken off at both edges and a partly visible row is not counted: height 100,
    // frame 1 and rows of 15 give 98 / 15 = 6.
    return qMax(1, (height() - 2 * frameWidth()) / row);
}

void TLookupListBox::Refresh()
{
    // Clearing and adding items can change the current item, which would move the dataset if
    // filling_ were not set.
    filling_ = true;
    clear();
    TDataSet* ds = ListDataSet();
    const TField* field = ds ? ds->FindField(ListFieldName()) : nullptr;
    if (field)
        for (int recNo = 1; recNo <= ds->RecordCount(); ++recNo)
            addItem(WindowTextAt(*ds, recNo, field->Index()));
    filling_ = false;
    selectCurrent();
}

void TLookupListBox::selectCurrent()
{
    TDataSet* ds = ListDataSet();
    filling_ = true;
    // A RecNo of 0 or a closed list gives -1, which selects nothing.
    setCurrentRow(ds && ds->RecNo() > 0 ? ds->RecNo() - 1 : -1);
    filling_ = false;
}

QColor TLookupListBox::Color() const { return maskBaseColor(this); }
void TLookupListBox::SetColor(const QColor& color) { maskSetBaseColor(this, color); }

// ---- DbMaskEdit ----

DbMaskEdit::DbMaskEdit(QWidget* parent, TComponent* owner, const QString& name)
    : QLineEdit(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    dataLink_.OnDataChange = [this] { DataChange(); };
    listLink_.OnDataChange = [this] { ListChange(); };
    connect(this, &QLineEdit::textChanged, this, Guarded([this] { Change(); }));
    // What the clerk types is written on leaving (WriteKey).
    connect(this, &QLineEdit::textEdited, this, [this] { dataLink_.SetModified(); });
}

DbMaskEdit::~DbMaskEdit() = default;

// What is shown depends on the list source, the list field and the key field together, so each of
// the three setters looks the key up again. They may come in any order, because DataChange copes
// with an incomplete setup.
void DbMaskEdit::SetListSource(TDataSource* source)
{
    listLink_.SetDataSource(source);
    DataChange();
}

void DbMaskEdit::SetListField(const QString& field)
{
    listLink_.SetFieldName(field);
    DataChange();
}

void DbMaskEdit::SetKeyField(const QString& field)
{
    keyField_ = field;
    DataChange();
}

void DbMaskEdit::SetDataLookupListBox(TLookupListBox* listBox)
{
    listBox_ = listBox;
    if (listBox_)
        listBox_->hide();
}

QColor DbMaskEdit::Color() const { return maskBaseColor(this); }
void DbMaskEdit::SetColor(const QColor& color) { maskSetBaseColor(this, color); }

TDataSet* DbMaskEdit::ListBoxDataSet() const { return listBox_ ? listBox_->ListDataSet() : nullptr; }

void DbMaskEdit::SetTextQuietly(const QString& text)
{
    // The earlier value is put back rather than false, because DataChange calls this while it
    // holds busy_ itself. OnChange is still raised; only the completion is held back.
    const bool wasBusy = busy_;
    busy_ = true;
    setText(text);
    busy_ = wasBusy;
}

void DbMaskEdit::ShowNone()
{
    // The mask goes first: with one in place, QLineEdit would keep the mask's separators in an
    // emptied text.
    setInputMask(QString());
    SetTextQuietly(QString());
}

// As a data-aware edit shows a field: its edit text while the user may
// change it, its display text otherwise.
void DbMaskEdit::ShowField(const TFieldDataLink& link)
{
    const TField* f = link.Field();
    if (!f) {
        ShowNone();
        return;
    }
    if (hasFocus() && link.CanModify()) {
        SetTextQuietly(f->Text());
    } else {
        SetTextQuietly(WindowText(*f));
        // setText has just cleared the edit's modified mark, so it is set again from the link's
        // state.
        setModified(link.Editing());
    }
}

void DbMaskEdit::DataChange()
{
    if (busy_ || !DataSource())
        return;
    // Locate below moves the list, which can call ListChange; busy_ stops that from showing a row
    // halfway through the lookup.
    busy_ = true;
    try {
        const TField* data = dataLink_.Field();
        if (!data) {
            ShowNone();
        } else if (ShowFromDataSource && !hasFocus()) {
            ShowField(dataLink_);
        } else if (ListSource() && !ListField().isEmpty()) {
            TDataSet* list = listLink_.DataSet();
            // A list without the key (while the edit is being set up) shows nothing.
            const bool found = list && list->Active() && !keyField_.isEmpty() && list->FindField(keyField_) &&
                               list->Locate(keyField_, {data->AsString()}, loCaseInsensitive);
            if (found)
                ShowField(listLink_);
            else
                SetTextQuietly(QString());
        }
    } catch (...) {
        // Left set, busy_ would make the edit ignore later changes of the row.
        busy_ = false;
        throw;
    }
    busy_ = false;
}

void DbMaskEdit::ListChange()
{
    // listDisplayOff_ is set by typing and cleared by a match, so text that matches no row is not
    // overwritten when the list moves.
    if (!busy_ && ListSource() && !listDisplayOff_)
        ShowField(listLink_);
}

void DbMaskEdit::Change()
{
    // Only text changed while the edit has the focus is completed. Typing "ab" with a row "Abcd"
    // puts "Abcd" in the edit and selects from 4 back by 2, so "cd" is selected and the cursor
    // stands after "Ab". The inner setText raises OnChange once more, for the completed text.
    if (!busy_ && hasFocus()) {
        busy_ = true;
        listDisplayOff_ = true;
        const QString typed = text();
        TDataSet* list = ListBoxDataSet();
        if (!typed.isEmpty() && list) {
            const QString field = listBox_->ListFieldName();
            if (list->Locate(field, {typed}, loCaseInsensitive | loPartialKey)) {
                const QString whole = list->FieldByName(field).AsString();
                setText(whole);
                listDisplayOff_ = false;
                // Typing on replaces the completed part.
                setSelection(int(whole.size()), int(typed.size()) - int(whole.size()));
                if (listBox_)
                    listBox_->Refresh();
            } else if (OnNotInDataSet) {
                OnNotInDataSet(*this);
            }
        }
        busy_ = false;
    }
    if (OnChange)
        OnChange();
}

void DbMaskEdit::puneListField()
{
    // The text comes from the list, so it must not be looked up there again.
    busy_ = true;
    if (TDataSet* list = ListBoxDataSet()) {
        if (const TField* f = list->FindField(listBox_->ListFieldName())) {
            setText(f->AsString());
            if (OnMoveInDataLookupListBoxSetSelected)
                selectAll();
        }
    }
    busy_ = false;
}

void DbMaskEdit::DoEnter()
{
    savedColor_ = Color();
    SetColor(OnEnterColor);
    listEntered_ = false;
    if (listBox_) {
        QWidget* area = listBox_->parentWidget();
        // The edit and the list box may have different parents, so the point goes through window
        // coordinates. An edit at (20, 30) of height 24 gives (20, 55), which is (10, 45) in a
        // parent placed at (10, 10).
        const QPoint below = mapTo(window(), QPoint(0, height() + 1));
        listBox_->move(area ? area->mapFrom(window(), below) : below);
        listBox_->SetColor(DataLookupListBoxColor);
        listBox_->setVisible(DropOnEnterDataLookupListBox);
        listBox_->raise();
        if (OnEnterGotoFirst)
            if (TDataSet* list = ListBoxDataSet())
                list->First();
    }
}

void DbMaskEdit::WriteKey()
{
    TDataSet* row = dataLink_.DataSet();
    // A row that is not being edited or inserted is left alone; the key is not a reason to start
    // an edit.
    if (keyField_.isEmpty() || !DataSource() || !row || (row->State() != dsEdit && row->State() != dsInsert))
        return;
    TField& key = row->FieldByName(keyField_);
    TDataSet* list = ListBoxDataSet();
    // An emptied edit names no row, wherever the list stands.
    if (SetKeyFieldFromDataLookupListNotText && list && text().isEmpty())
        key.Clear();
    else if (SetKeyFieldFromDataLookupListNotText && list)
        key.SetValue(list->FieldByName(listBox_->KeyField.isEmpty() ? keyField_ : listBox_->KeyField).Value());
    else
        key.SetText(text());
}

void DbMaskEdit::DoExit()
{
    // Guarded on its own, so that a key the row refuses does not keep the colour and the list box
    // from being put back.
    TApplication::Guard([this] { WriteKey(); });
    SetColor(savedColor_);
    // When the focus went into the list box itself, listEntered_ is set and the box stays open.
    if (listBox_ && listBox_->isVisible() && !listEntered_) {
        listBox_->hide();
        if (DisableOnExit)
            setEnabled(false);
        if (DisableThisControl)
            DisableThisControl->setEnabled(false);
    }
}

void DbMaskEdit::MoveFocus(bool forward)
{
    QWidget* enable = forward ? EnableThisControl.data() : EnableThisPriorControl.data();
    QWidget* target = forward ? SetFocusControl.data() : SetPriorFocusControl.data();
    if (!target)
        return;
    if (enable)
        enable->setEnabled(true);
    // A disabled widget cannot take the focus, so enabling comes first. Without a target nothing
    // is enabled either.
    target->setEnabled(true);
    target->setFocus(Qt::OtherFocusReason);
}

bool DbMaskEdit::MoveLists(int rows, bool page)
{
    TDataSet* boxList = ListBoxDataSet();
    TDataSet* list = listLink_.DataSet();
    // One move when the edit's list and the list box's are the same rows.
    if (!page && list && list->Active() && list != boxList)
        list->MoveBy(rows);
    if (!boxList)
        return false;
    // A page is as many single moves as the box has visible rows: 6 rows and rows = -1 make six
    // steps up.
    const int steps = page ? listBox_->RowCount() : 1;
    for (int i = 0; i < steps; ++i)
        boxList->MoveBy(rows);
    listBox_->Refresh();
    return true;
}

void DbMaskEdit::keyPressEvent(QKeyEvent* e)
{
    if (maskIsListKey(e)) {
        e->accept();
        if (IfTabPressedEnterDataLookupListBox && listBox_) {
            busy_ = true;
            // Must be set before setFocus, which runs this edit's focusOutEvent at once, and with
            // it DoExit.
            listEntered_ = true;
            listBox_->show();
            listBox_->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (OnKeyDown) {
        int key = e->key();
        // A key handler that fails has taken the key.
        if (!TApplication::Guard([&] { OnKeyDown(key, ShiftStateOf(e->modifiers())); }) || key == 0) {
            e->accept();
            return;
        }
    }
    bool handled = false;
    TApplication::Guard([&] {
        switch (e->key()) {
        case Qt::Key_Backspace:
        // Completion is held off until the key is released; otherwise deleting the "d" of "Abcd"
        // would bring it straight back.
        case Qt::Key_Delete: busy_ = true; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // If writing the key throws, MoveFocus is not reached and the focus stays here.
            WriteKey();
            QLineEdit::keyPressEvent(e);
            MoveFocus(true);
            handled = true;
            break;
        case Qt::Key_Escape:
            // Back to the field before, and nothing more.
            if (EscapeIsPrior) {
                MoveFocus(false);
                handled = true;
            }
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (ListBoxDataSet()) {
                MoveLists(e->key() == Qt::Key_PageUp ? -1 : 1, true);
                handled = true;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const bool down = e->key() == Qt::Key_Down;
            // Without an open list in the list box the arrows move the focus instead, Down to the
            // next control and Up to the prior one.
            if (MoveLists(down ? 1 : -1, false))
                handled = true;
            else
                MoveFocus(down);
            break;
        }
        default: break;
        }
    });
    if (handled) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DbMaskEdit::keyReleaseEvent(QKeyEvent* e)
{
    if (maskIsListKey(e)) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    // Ends the hold that Backspace or Delete placed on completion.
    case Qt::Key_Backtab: busy_ = false; break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down: e->accept(); return;
    default: break;
    }
    if (OnKeyUp) {
        int key = e->key();
        TApplication::Guard([&] { OnKeyUp(key, ShiftStateOf(e->modifiers())); });
    }
    QLineEdit::keyReleaseEvent(e);
}

void DbMaskEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // The same reasons are skipped as on leaving. Entering twice without an exit between would
    // save OnEnterColor as the colour to restore.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    TApplication::Guard([this] {
        DoEnter();
        if (OnEnter)
            OnEnter();
    });
}

void DbMaskEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (!maskLeavesControl(e))
        return;
    DoExit();
    if (OnExit)
        TApplication::Guard(OnExit);
    // The list key, or a Backspace whose release goes to another control, can leave busy_ set;
    // leaving clears it for the next visit.
    busy_ = false;
}
