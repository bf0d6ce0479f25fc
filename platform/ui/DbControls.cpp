/*
 * Binds Qt widgets to dataset fields through TFieldDataLink. Changes in the data travel from the
 * data source's signals through the link to OnDataChange, which refreshes the widget. Typing goes
 * the other way: Edit puts the dataset in edit, SetModified notes text not yet written, and
 * UpdateRecord calls OnUpdateData to store it. The edit box writes on Enter or on losing focus,
 * the memo on losing focus, check boxes and combo boxes at once. The flags loading_ and updating_
 * keep a change made in one direction from being taken for one in the other.
 */
#include "platform/ui/DbControls.h"

#include "platform/core/Application.h"
#include "platform/core/WindowDates.h"
#include "platform/db/Field.h"
#include "platform/ui/Form.h"
#include "platform/ui/WindowText.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace {

// A date field with a DisplayFormat of its own is not counted here, so its format wins over the
// window's date form.
bool isDate(const TField& f)
{
    return f.DisplayFormat.isEmpty() && (f.DataType() == ftDate || f.DataType() == ftDateTime);
}

QString windowDate(const TField& f, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    const QDateTime t = v.toDateTime();
    return f.DataType() == ftDate ? DateToWindowStr(t.date()) : DateTimeToWindowStr(t);
}

}  // namespace

QString WindowText(const TField& field)
{
    if (!isDate(field))
        return field.DisplayText();
    return field.IsNull() ? QString() : windowDate(field, field.AsDateTime());
}

QString WindowTextAt(const TDataSet& dataSet, int recNo, int fieldIndex)
{
    // The field only decides the form of the text; the value comes from row recNo, which need not
    // be the current one.
    const TField& f = dataSet.Fields(fieldIndex);
    if (!isDate(f))
        return dataSet.DisplayTextAt(recNo, fieldIndex);
    return windowDate(f, dataSet.ValueAt(recNo, fieldIndex));
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

namespace {

// Keys that change a text box's contents, and so need the dataset in edit.
bool changesText(QKeyEvent* e)
{
    const QString text = e->text();
    // The letter "a" (97) counts as text, while Escape (27) and Delete (127) arrive as control
    // codes and do not. Backspace and Delete are therefore recognised by key below, and Ctrl
    // combinations only when they paste, cut, undo or redo.
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127 &&
        !(e->modifiers() & Qt::ControlModifier))
        return true;
    return e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->matches(QKeySequence::Paste) ||
           e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
}

// Runs the control's key handler; true when it consumed the key.
bool runKeyDown(const TKeyEvent& handler, QKeyEvent* e)
{
    if (!handler)
        return false;
    // The handler works on this copy and sets it to 0 to consume the key; the event keeps its own
    // key for the default handling.
    int key = e->key();
    // A handler that fails has taken the key.
    if (TApplication::Guard([&] { handler(key, ShiftStateOf(e->modifiers())); }) && key != 0)
        return false;
    e->accept();
    return true;
}

// Focus moves inside the window; a window losing activation (a message box
// opening) is no exit.
bool leavesControl(QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

}  // namespace

// ---- TFieldDataLink ----

namespace {

// Every link alive, to find what the clerk typed in a window.
QSet<TFieldDataLink*>& links()
{
    // Links enter this set in their constructor and leave it in their destructor; TypedRecordsIn
    // follows the raw pointers, so a link left behind would be read after its end.
    static QSet<TFieldDataLink*> all;
    return all;
}

bool inEdit(const TDataSet* ds) { return ds && ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert); }

}  // namespace

TFieldDataLink::TFieldDataLink(QObject* parent) : QObject(parent) { links().insert(this); }

TFieldDataLink::~TFieldDataLink()
{
    links().remove(this);
    detach();
}

void TFieldDataLink::SetModified()
{
    // Marks text that is still only in the control. MarkTyped is for a value already in the field,
    // which is why it also sets writtenEdit_ and leaves modified_ alone.
    modified_ = true;
    markTypedIn(DataSet());
}

void TFieldDataLink::MarkTyped()
{
    TDataSet* ds = DataSet();
    markTypedIn(ds);
    if (inEdit(ds))
        writtenEdit_ = ds->EditNumber();
}

// The window in front when the clerk began to change the value in this edit.
void TFieldDataLink::markTypedIn(const TDataSet* ds)
{
    if (!inEdit(ds))
        return;
    // The first change in an edit records the form; later ones in the same edit keep it. If edit 7
    // began in one window and another comes to the front before the next key, the record still
    // belongs to the first. A new edit number, or no form recorded yet, takes the active form
    // again.
    if (typedEdit_ != ds->EditNumber() || !typedIn_)
        typedIn_ = TForm::ActiveForm();
    typedEdit_ = ds->EditNumber();
}

bool TFieldDataLink::Typed() const
{
    // The mark belongs to one edit: a link typed in during edit 5 does not count as typed in edit
    // 6, nor once the dataset has left edit and insert.
    const TDataSet* ds = DataSet();
    return inEdit(ds) && typedEdit_ == ds->EditNumber();
}

QList<TDataSet*> TypedRecordsIn(const QWidget* window)
{
    // Several controls can share a dataset, so each dataset is added once. A null window gives an
    // empty list; without that test it would match links that have no form recorded.
    QList<TDataSet*> records;
    for (const TFieldDataLink* link : links())
        if (window && link->TypedIn() == window && link->Typed() && !records.contains(link->DataSet()))
            records << link->DataSet();
    return records;
}

void TFieldDataLink::SetDataSource(TDataSource* source)
{
    if (source == source_)
        return;
    // The old source must be released while source_ still points to it, since detach takes this
    // link off that source. Text not yet written is dropped: modified_ is cleared and the control
    // is filled from the new source.
    detach();
    source_ = source;
    attach();
    modified_ = false;
    dataChanged();
    stateChanged();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == fieldName_)
        return;
    fieldName_ = name;
    // As with a new source, text typed for the former field is given up, not written to the new
    // one.
    modified_ = false;
    dataChanged();
    stateChanged();
}

void TFieldDataLink::attach()
{
    if (!source_)
        return;
    source_->AddControl(this);
    // Slots never let an error escape into Qt's signal code.
    connections_ << connect(source_, &TDataSource::dataSetChanged, this, Guarded([this] {
        // The value is shown before the editing state, so controls react to the state with the new
        // dataset's contents already in place.
        dataChanged();
        stateChanged();
    }));
    connections_ << connect(source_, &TDataSource::recordChanged, this, Guarded([this] { dataChanged(); }));
    connections_ << connect(source_, &TDataSource::fieldChanged, this,
                            Guarded([this](TField* f) { fieldChanged(f); }));
    connections_ << connect(source_, &TDataSource::stateChanged, this, Guarded([this] { stateChanged(); }));
}

void TFieldDataLink::detach()
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    if (source_)
        source_->RemoveControl(this);
}

TDataSet* TFieldDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool TFieldDataLink::Active() const
{
    const TDataSet* ds = DataSet();
    return ds && ds->Active() && source_->Enabled();
}

TField* TFieldDataLink::Field() const
{
    // Looked up at each call instead of being kept, so reopening the dataset leaves no old pointer
    // here. Callers must expect null: an inactive dataset, a disabled source or an empty name has
    // no field.
    if (!Active() || fieldName_.isEmpty())
        return nullptr;
    return DataSet()->FindField(fieldName_);
}

bool TFieldDataLink::CanModify() const
{
    // Tells whether an edit could begin or go on; Editing tells whether one is under way. A
    // browsing dataset can satisfy the first but not the second.
    const TField* f = Field();
    return f && !ReadOnly && !f->ReadOnly && DataSet()->CanModify();
}

bool TFieldDataLink::Editing() const
{
    const TField* f = Field();
    if (!f || ReadOnly || f->ReadOnly)
        return false;
    const TDataSetState state = DataSet()->State();
    return state == dsEdit || state == dsInsert;
}

bool TFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    // A dataset already in edit or insert is left as it is. The result is read from the state
    // afterwards, so a call to Edit that did not lead to editing gives false.
    if (DataSet()->State() == dsBrowse)
        DataSet()->Edit();
    return Editing();
}

void TFieldDataLink::Reset()
{
    modified_ = false;
    // A text typed and taken back before it was written is no typing.
    if (const TDataSet* ds = DataSet(); !ds || writtenEdit_ != ds->EditNumber())
        typedEdit_ = 0;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::UpdateRecord()
{
    if (!modified_ || !Field())
        return;
    // Storing the value makes the field announce a change, which comes back to dataChanged.
    // Without this flag that would refresh the control and clear modified_ in the middle of the
    // write.
    updating_ = true;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        // The flag must fall on failure too, or the control would ignore later data changes.
        // modified_ stays true, so the text remains pending and the next UpdateRecord tries again.
        updating_ = false;
        throw;
    }
    updating_ = false;
    modified_ = false;
    MarkTyped();
}

void TFieldDataLink::dataChanged()
{
    if (updating_)
        return;
    // The field's value replaces what the control holds, so unwritten text is no longer pending.
    modified_ = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::fieldChanged(TField* field)
{
    // A change to another field of the record must not wipe text still being typed in this
    // control.
    if (field && field == Field())
        dataChanged();
}

void TFieldDataLink::stateChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

// ---- TDBEdit ----

TDBEdit::TDBEdit(QWidget* parent, TComponent* owner, const QString& name)
    : QLineEdit(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    // Locked until the link reports an edit; editingChanged then opens the box.
    setReadOnly(true);
    link_.OnDataChange = [this] {
        showLook();
        showField();
    };
    link_.OnEditingChange = [this] { editingChanged(); };
    link_.OnUpdateData = [this] { writeField(); };
    connect(this, &QLineEdit::textChanged, this, Guarded([this] {
        // QLineEdit emits textChanged for setText as well. showField raises loading_ around its
        // own call; text set by other code counts as typed.
        if (loading_)
            return;
        link_.SetModified();
        if (OnChange)
            OnChange();
    }));
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::SetReadOnly(bool value)
{
    link_.ReadOnly = value;
    editingChanged();
}

QColor TDBEdit::Color() const { return palette().color(QPalette::Base); }

void TDBEdit::SetColor(const QColor& color)
{
    // The colour of a box in use: a disabled one keeps the grey that says so.
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Base, color);
    p.setColor(QPalette::Inactive, QPalette::Base, color);
    setPalette(p);
}

void TDBEdit::Reset() { link_.Reset(); }

// The edit text while the user may change it, the display text otherwise.
QString TDBEdit::fieldText() const
{
    // A date reads the same with and without focus. Other fields show their edit text only while
    // the box has the focus and the field can be changed, so the text depends on when this is
    // called: showField must run again after focus moves.
    const TField* f = link_.Field();
    return !f                                  ? QString()
           : isDate(*f)                        ? WindowText(*f)
           : hasFocus() && link_.CanModify() ? f->Text()
                                               : f->DisplayText();
}

void TDBEdit::showField()
{
    const QString text = fieldText();
    if (text == this->text())
        return;  // keeps the caret and the selection
    loading_ = true;
    setText(text);
    loading_ = false;
}

void TDBEdit::editingChanged()
{
    setReadOnly(!link_.Editing());
    showLook();
    // Text not yet written stays when the dataset changes state; only an untouched box is filled
    // again.
    if (!link_.Modified())
        showField();
}

void TDBEdit::showLook()
{
    // Typing puts a browsing dataset into edit: the box looks read-only only
    // when nothing lets the clerk change the field.
    const bool nemodificabil = !link_.CanModify();
    // The property is compared first so that the frequent data and state notices repaint the box
    // only when its look really changes.
    if (property(kReadOnlyLook) != QVariant(nemodificabil)) {
        setProperty(kReadOnlyLook, nemodificabil);
        update();
    }
}

// UpdateRecord has already checked that the field exists, so the pointer is used without a test;
// call this only through the link. The control's label goes along with the text.
void TDBEdit::writeField() { link_.Field()->SetText(text(), EtichetaControlului(this)); }

void TDBEdit::keyPressEvent(QKeyEvent* e)
{
    if (runKeyDown(OnKeyDown, e))
        return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter writes the value; moving on is the window's business.
        TApplication::Guard([this] { link_.UpdateRecord(); });
        QLineEdit::keyPressEvent(e);
        return;
    case Qt::Key_Escape:
        // With nothing unwritten, Escape passes to the base class.
        if (link_.Modified()) {
            // The field's value back, and what was typed gone, only when
            // the clerk says so; "Nu" keeps it all in the box.
            bool renunta = true;
            // Text typed and then changed back by hand equals the field's text, so there is
            // nothing to lose and no question is asked.
            if (text() != fieldText())
                TApplication::Guard([&] { renunta = DropTypedWork(false); });
            if (!renunta) {
                e->accept();
                return;
            }
            Reset();
            selectAll();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    default:
        break;
    }
    // The widget is still read-only while the dataset browses. Edit changes the state, the link's
    // notice runs editingChanged, and that unlocks the box before the base class sees the key, so
    // the first character typed is not lost. If no edit starts, the key is swallowed.
    if (changesText(e)) {
        bool editing = false;
        TApplication::Guard([&] { editing = link_.Edit(); });
        if (!editing) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TDBEdit::focusInEvent(QFocusEvent* e)
{
    // The edit text first, so that entering by Tab selects all of it.
    if (!link_.Modified())
        TApplication::Guard([this] { showField(); });
    QLineEdit::focusInEvent(e);
    if (OnEnter)
        TApplication::Guard(OnEnter);
}

void TDBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (!leavesControl(e))
        return;
    try {
        // The write comes before OnExit, so the exit handler finds the new value in the field. On
        // failure OnExit is not run, because the clerk is sent back to the box.
        link_.UpdateRecord();
    } catch (...) {
        // The text stays for the user to correct; the focus comes back
        // once the move that took it away has ended.
        Application->HandleException(std::current_exception());
        selectAll();
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    // The focus is gone by now, so this replaces the edit text with the display text.
    if (!link_.Modified())
        TApplication::Guard([this] { showField(); });
    if (OnExit)
        TApplication::Guard(OnExit);
}

// ---- TDBMemo ----

TDBMemo::TDBMemo(QWidget* parent, TComponent* owner, const QString& name)
    : QPlainTextEdit(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    setReadOnly(true);
    // Refreshing the look before the text lets the grey follow a change of dataset or field even
    // when the text is the same.
    link_.OnDataChange = [this] {
        showLook();
        showField();
    };
    link_.OnEditingChange = [this] { editingChanged(); };
    link_.OnUpdateData = [this] { link_.Field()->SetAsString(toPlainText()); };
    connect(this, &QPlainTextEdit::textChanged, this, Guarded([this] {
        if (!loading_)
            link_.SetModified();
    }));
}

TDBMemo::~TDBMemo() = default;

void TDBMemo::SetReadOnly(bool value)
{
    link_.ReadOnly = value;
    editingChanged();
}

void TDBMemo::editingChanged()
{
    // As in the edit box, this unlocks the memo during Edit, in time for the key that started it.
    setReadOnly(!link_.Editing());
    showLook();
    if (!link_.Modified())
        showField();
}

// On the grey of an edit box the clerk cannot change.
void TDBMemo::showLook()
{
    // The normal colour comes from the memo's own palette and is applied to the viewport. Reading
    // it back from the viewport would return the grey set earlier, and the memo would never turn
    // normal again.
    const QColor fond = link_.CanModify() ? palette().color(QPalette::Base) : ReadOnlyBase(palette());
    if (viewport()->palette().color(QPalette::Base) == fond)
        return;
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, fond);
    viewport()->setPalette(p);
}

void TDBMemo::showField()
{
    const TField* f = link_.Field();
    const QString text = f ? f->AsString() : QString();
    if (text == toPlainText())
        return;  // keeps the caret and the selection
    // setPlainText emits textChanged; the flag keeps the loaded text from being marked as typed.
    loading_ = true;
    setPlainText(text);
    loading_ = false;
}

void TDBMemo::keyPressEvent(QKeyEvent* e)
{
    if (runKeyDown(OnKeyDown, e))
        return;
    // Enter starts a new line here, so it needs an edit. It is named apart because its text is a
    // control code below 32, which changesText does not count.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || changesText(e)) {
        bool editing = false;
        TApplication::Guard([&] { editing = link_.Edit(); });
        if (!editing) {
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TDBMemo::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (OnEnter)
        TApplication::Guard(OnEnter);
}

void TDBMemo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (!leavesControl(e))
        return;
    // Guard stops an error from a failed write here; the text stays modified and OnExit still
    // runs.
    TApplication::Guard([this] { link_.UpdateRecord(); });
    if (OnExit)
        TApplication::Guard(OnExit);
}

// ---- TDBCheckBox ----

TDBCheckBox::TDBCheckBox(QWidget* parent, TComponent* owner, const QString& name)
    : QCheckBox(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    link_.OnDataChange = [this] { showField(); };
}

TDBCheckBox::~TDBCheckBox() = default;

void TDBCheckBox::showField()
{
    const TField* f = link_.Field();
    bool checked = false;
    if (f && !f->IsNull()) {
        // A null field leaves the box unchecked. With no ValueChecked, a boolean field is read as
        // such and another type is compared with "True". With ValueChecked "D", a stored "d" also
        // checks the box, since case is ignored.
        if (ValueChecked.isEmpty() && f->DataType() == ftBoolean)
            checked = f->AsBoolean();
        else
            checked = f->AsString().compare(ValueChecked.isEmpty() ? QStringLiteral("True") : ValueChecked,
                                            Qt::CaseInsensitive) == 0;
    }
    setChecked(checked);
}

// A click toggles only when the field can be written; the new state is
// written at once.
void TDBCheckBox::nextCheckState()
{
    TApplication::Guard([this] {
        // Overriding this step keeps Qt from toggling the box itself, so a refused edit leaves it
        // as it was.
        if (!link_.Edit())
            return;
        const bool checked = !isChecked();
        TField* f = link_.Field();
        if (ValueChecked.isEmpty() && ValueUnchecked.isEmpty())
            f->SetAsBoolean(checked);
        else
            f->SetAsString(checked ? ValueChecked : ValueUnchecked);
        link_.MarkTyped();
        // The box is set from the field, not from the click, so it shows what was really stored
        // before OnClick runs.
        showField();
        if (OnClick)
            OnClick();
    });
}

void TDBCheckBox::keyPressEvent(QKeyEvent* e)
{
    if (runKeyDown(OnKeyDown, e))
        return;
    QCheckBox::keyPressEvent(e);
}

// ---- TDBText ----

TDBText::TDBText(QWidget* parent, TComponent* owner, const QString& name)
    : QLabel(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    link_.OnDataChange = [this] { showField(); };
}

TDBText::~TDBText() = default;

void TDBText::showField()
{
    const TField* f = link_.Field();
    setText(f ? WindowText(*f) : QString());
}

// ---- TDBComboBox ----

TDBComboBox::TDBComboBox(QWidget* parent, TComponent* owner, const QString& name)
    : QComboBox(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    link_.OnDataChange = [this] { showField(); };
    // QComboBox emits activated for the user's picks and not for setCurrentIndex, so showing a
    // field's value does not come back as a choice.
    connect(this, &QComboBox::activated, this, Guarded([this](int index) { choose(index); }));
}

TDBComboBox::~TDBComboBox() = default;

void TDBComboBox::SetItems(const QStringList& items)
{
    items_ = items;
    // clear and addItems move the current index; the flag covers them, and showField then selects
    // the field's value again in the new list.
    loading_ = true;
    clear();
    addItems(items_);
    loading_ = false;
    TApplication::Guard([this] { showField(); });
}

void TDBComboBox::SetValues(const QStringList& values)
{
    values_ = values;
    TApplication::Guard([this] { showField(); });
}

void TDBComboBox::showField()
{
    const TField* f = link_.Field();
    int index = -1;
    if (f && !f->IsNull()) {
        // Values run parallel to items. With items "Da", "Nu" and values "D", "N", a field holding
        // "N" selects index 1 and shows "Nu". Without values the item texts are what is stored. A
        // null or unlisted value gives -1, an empty box.
        const QStringList& stored = values_.isEmpty() ? items_ : values_;
        index = int(stored.indexOf(f->AsString()));
    }
    loading_ = true;
    setCurrentIndex(index);
    loading_ = false;
}

void TDBComboBox::choose(int index)
{
    if (loading_)
        return;
    TApplication::Guard([this, index] {
        if (index < 0 || !link_.Edit()) {
            // Qt has already moved the selection, so a refused edit must put the field's value
            // back.
            showField();
            return;
        }
        const QStringList& stored = values_.isEmpty() ? items_ : values_;
        // When the values list is shorter than the items, an item beyond its end stores its own
        // text.
        link_.Field()->SetText(index < stored.size() ? stored[index] : itemText(index));
        link_.MarkTyped();
        if (OnChange)
            OnChange();
    });
}

void TDBComboBox::keyPressEvent(QKeyEvent* e)
{
    if (runKeyDown(OnKeyDown, e))
        return;
    QComboBox::keyPressEvent(e);
}

// ---- TDBLookupComboBox ----

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent, TComponent* owner, const QString& name)
    : QComboBox(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    // Two links work here: link_ joins the field that receives the key, listLink_ the dataset that
    // supplies the rows.
    link_.OnDataChange = [this] { showField(); };
    // The list is read again when the list dataset reopens or a row of it
    // is posted; scrolling it changes nothing here.
    listLink_.OnEditingChange = [this] { fillList(); };
    connect(this, &QComboBox::activated, this, Guarded([this](int index) { choose(index); }));
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::SetListSource(TDataSource* source)
{
    // The order of the three list setters does not matter: each fills the list again, and it stays
    // empty until source, key field and shown field are all there.
    listLink_.SetDataSource(source);
    TApplication::Guard([this] { fillList(); });
}

void TDBLookupComboBox::SetKeyField(const QString& field)
{
    keyField_ = field;
    TApplication::Guard([this] { fillList(); });
}

void TDBLookupComboBox::SetListField(const QString& field)
{
    listLink_.SetFieldName(field);
    TApplication::Guard([this] { fillList(); });
}

void TDBLookupComboBox::fillList()
{
    loading_ = true;
    clear();
    TDataSet* list = listLink_.DataSet();
    const TField* shown = listLink_.Field();
    // Active is tested first because it also ensures that the list dataset exists before it is
    // used.
    const TField* key = listLink_.Active() && !keyField_.isEmpty() ? list->FindField(keyField_) : nullptr;
    if (shown && key) {
        const int rows = list->RecordCount();
        // Records are counted from 1, combo items from 0: record 1 becomes item 0. The shown text
        // is the item's label and the key its data.
        for (int r = 1; r <= rows; ++r)
            addItem(WindowTextAt(*list, r, shown->Index()), list->ValueAt(r, key->Index()));
    }
    loading_ = false;
    // Clearing the list lost the selection, so it is found again from the field's key.
    showField();
}

QVariant TDBLookupComboBox::KeyValue() const { return currentIndex() < 0 ? QVariant() : currentData(); }

void TDBLookupComboBox::showField()
{
    const TField* f = link_.Field();
    int index = -1;
    if (f && !f->IsNull()) {
        // Keys are compared as text, so an integer 12 in the list matches a field of another type
        // that reads "12". The first match wins, and a key missing from the list leaves the box
        // empty.
        const QString value = f->AsString();
        for (int i = 0; i < count() && index < 0; ++i)
            if (itemData(i).toString() == value)
                index = i;
    }
    loading_ = true;
    setCurrentIndex(index);
    loading_ = false;
}

void TDBLookupComboBox::choose(int index)
{
    if (loading_)
        return;
    TApplication::Guard([this, index] {
        // An index below 0 gives an empty QVariant as the key. It is taken before Edit, whose
        // notices could change the list or the selection.
        const QVariant key = index < 0 ? QVariant() : itemData(index);
        if (!link_.Edit()) {
            showField();
            return;
        }
        link_.Field()->SetValue(key);
        link_.MarkTyped();
        if (OnChange)
            OnChange();
    });
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* e)
{
    if (runKeyDown(OnKeyDown, e))
        return;
    QComboBox::keyPressEvent(e);
}

void SetDataControlsReadOnly(QWidget* parent, bool readOnly)
{
    // findChildren goes through all depths, so controls inside panels and tabs are reached, but
    // not the parent itself. Widgets of other types are left alone.
    for (QWidget* w : parent->findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<TDBEdit*>(w))
            e->SetReadOnly(readOnly);
        else if (auto* m = qobject_cast<TDBMemo*>(w))
            m->SetReadOnly(readOnly);
        else if (auto* c = qobject_cast<TDBCheckBox*>(w))
            c->SetReadOnly(readOnly);
        else if (auto* b = qobject_cast<TDBComboBox*>(w))
            b->SetReadOnly(readOnly);
        else if (auto* l = qobject_cast<TDBLookupComboBox*>(w))
            l->SetReadOnly(readOnly);
    }
}

QString EtichetaControlului(const QWidget* control)
{
    if (!control)
        return {};
    // A label's buddy is the explicit tie and is tried first. Next come form layout rows, from the
    // nearest parent outwards, and last the accessible name, which may be empty.
    for (const QLabel* l : control->window()->findChildren<QLabel*>())
        if (l->buddy() == control)
            return l->text();
    // A form's row may stand in a layout inside the window's.
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        QLayout* l = p->layout();
        if (!l)
            continue;
        // findChildren does not include the layout it is called on, so a form layout set directly
        // on the parent is added by hand, in front.
        QList<QFormLayout*> forme = l->findChildren<QFormLayout*>();
        if (auto* f = qobject_cast<QFormLayout*>(l))
            forme.prepend(f);
        for (QFormLayout* f : forme)
            if (auto* eticheta = qobject_cast<QLabel*>(f->labelForField(const_cast<QWidget*>(control))))
                return eticheta->text();
    }
    return control->accessibleName();
}
