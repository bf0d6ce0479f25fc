#include "components/uPelornAutoCompletitionEdit.h"

#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <vector>

namespace {

const char* const kNeedsValue = "Pentru a continua trebuie sa selectati/adaugati o valoare";

// Sets a flag for a scope, clearing it on every way out.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

int blanksBefore(const QString& s)
{
    int n = 0;
    while (n < s.size() && s.at(n).isSpace())
        ++n;
    return n;
}

}  // namespace

TPelornAutoCompletitionEdit::TPelornAutoCompletitionEdit(QWidget* parent, TComponent* owner, const QString& name)
    : QLineEdit(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    dataLink_.OnDataChange = [this] { TApplication::Guard([this] { dataUpdate(); }); };
    // The record's save asks for what the clerk typed here: a text that
    // names no row of the list is refused, and stays.
    dataLink_.OnUpdateData = [this] { takeTyped(); };
    listLink_.OnDataChange = [this] { TApplication::Guard([this] { listUpdate(); }); };
    connect(this, &QLineEdit::textChanged, this, Guarded([this] { Change(); }));
}

// The drop-down grid belongs to the window, but it calls back into this edit.
TPelornAutoCompletitionEdit::~TPelornAutoCompletitionEdit() { delete grid_.data(); }

void TPelornAutoCompletitionEdit::SetListSource(TDataSource* source)
{
    listLink_.SetDataSource(source);
    dataLink_.OnDataChange();
}

void TPelornAutoCompletitionEdit::SetListField(const QString& field)
{
    listLink_.SetFieldName(field);
    dataLink_.OnDataChange();
}

void TPelornAutoCompletitionEdit::SetKeyField(const QString& field)
{
    keyField_ = field;
    dataLink_.OnDataChange();
}

void TPelornAutoCompletitionEdit::SetGridListFields(const QString& fields)
{
    gridListFields_ = fields;
    refershGrid();
}

bool TPelornAutoCompletitionEdit::isActiveControl() const { return window()->focusWidget() == this; }

bool TPelornAutoCompletitionEdit::listHasRows() const
{
    return listLink_.Active() && !listLink_.DataSet()->IsEmpty();
}

// Moves the list to the first row whose list field begins with (partial) or
// equals the text, letters compared without regard to case and the blanks
// at the ends of both left aside: a name the catalogue holds with a blank
// at one end is the one the clerk types without it.
bool TPelornAutoCompletitionEdit::locate(const QString& text, bool partial)
{
    TLocateOptions options = loCaseInsensitive | loBlanksAside;
    if (partial)
        options |= loPartialKey;
    return listLink_.DataSet()->Locate(ListField(), {text}, options);
}

// Moves the list to the row one of its other names (AlteNume) calls so,
// compared as names are.
bool TPelornAutoCompletitionEdit::locateOtherName(const QString& text)
{
    TDataSet* list = listLink_.DataSet();
    for (const QString& field : AlteNume)
        if (list->FindField(field) && list->Locate(field, {text}, loCaseInsensitive | loBlanksAside))
            return true;
    return false;
}

// The row the whole text names: by its name, or by another name of its.
bool TPelornAutoCompletitionEdit::locateWhole(const QString& text)
{
    return locate(text, false) || locateOtherName(text);
}

// A row taken by another name of its (the text is that name) shows by its
// name.
void TPelornAutoCompletitionEdit::showRowName()
{
    if (notInList_ || !listHasRows() || ListField().isEmpty())
        return;
    const TDataSet* list = listLink_.DataSet();
    const QString typed = text().trimmed();
    const bool altNume = std::any_of(AlteNume.begin(), AlteNume.end(), [&](const QString& field) {
        const TField* f = list->FindField(field);
        return f && !typed.isEmpty() && f->AsString().trimmed().compare(typed, Qt::CaseInsensitive) == 0;
    });
    if (!altNume)
        return;
    const QString name = list->FieldByName(ListField()).AsString();
    FlagScope updating(updating_);
    setText(name);
    setCursorPosition(int(name.length()));
}

// The record is saved: what the clerk typed here names a row of the list,
// whose key it takes, or nothing (the key emptied); a text that names no
// row is refused, said and kept, never dropped for the key the record had.
void TPelornAutoCompletitionEdit::takeTyped()
{
    const QString typed = text().trimmed();
    if (!typed.isEmpty() && listLink_.Active() && !ListField().isEmpty()) {
        notInList_ = !locateWhole(typed);
        if (notInList_) {
            // Leaving the field again asks again whether to add it.
            declined_.clear();
            const QString necunoscut =
                Necunoscut.isEmpty() ? NecunoscutInLista(EtichetaControlului(this)) : Necunoscut;
            throw Exception(QString(necunoscut).arg(typed) +
                            QStringLiteral("\nAlegeti o valoare a listei (sau adaugati-o in lista), ori stergeti "
                                           "textul, apoi salvati din nou."));
        }
        showRowName();
    }
    writeKey();
}

void TPelornAutoCompletitionEdit::Change()
{
    if (updating_)
        return;
    TApplication::Guard([this] {
        FlagScope updating(updating_);
        notInList_ = true;
        const QString typed = text();
        if (typed != declined_)
            declined_.clear();
        const int typedLength = int(typed.length());
        if (typedLength > 0 && listLink_.Active() && !ListField().isEmpty()) {
            // Another name of a row, typed whole, takes it (its name shows
            // once the field is left); a name is completed as it is typed.
            if (!locate(typed, false) && locateOtherName(typed)) {
                notInList_ = false;
            } else if (locate(typed, true)) {
                const QString value = listLink_.DataSet()->FieldByName(ListField()).AsString();
                setText(value);
                notInList_ = false;
                // The completed part is selected, the caret after what was
                // typed (past the blanks the name begins with, not those
                // typed first).
                setCursorPosition(int(value.length()));
                cursorBackward(true, int(value.length()) - (blanksBefore(value) + typedLength - blanksBefore(typed)));
            } else if (ReadOnly) {
                setText(typed.left(typedLength - 1));
            }
            // A name the list lacks is offered to its catalogue only when the
            // clerk has typed it whole: on leaving the edit, or on Enter.
        }
        if (OnChange)
            OnChange();
    });
    showGridWhenUseful();
}

// The drop-down shows while it has something to offer: the list has rows
// and one of them begins with the text typed (or nothing is typed yet).
void TPelornAutoCompletitionEdit::showGridWhenUseful()
{
    if (!grid_)
        return;
    const bool here = isActiveControl() || grid_->hasFocus();
    grid_->setVisible(here && listHasRows() && (text().isEmpty() || !notInList_));
}


bool TPelornAutoCompletitionEdit::AddUnknown()
{
    if (adding_ || !notInList_ || ReadOnly || text().isEmpty() || text() == declined_ ||
        !(OnNotInListSource || AdaugaNou) || !listLink_.Active() || ListField().isEmpty())
        return false;
    const QString typed = text();
    // Said first, and asked: a window opened unasked would take what the
    // clerk types next for this one. "Nu" is the box's own button, so that
    // an Enter typed ahead opens nothing either.
    if (!Necunoscut.isEmpty()) {
        int raspuns = IDNO;
        {
            FlagScope adding(adding_);
            raspuns = MessageBox(IntrebareAdaugare(typed), QStringLiteral("ATENTIE!"),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        }
        if (raspuns != IDYES) {
            declined_ = typed;
            return true;
        }
    }
    {
        FlagScope adding(adding_);
        TApplication::Guard([this] {
            if (OnNotInListSource)
                OnNotInListSource(*this);
            else
                AdaugaValoareNoua();
        });
    }
    // Left without saving: not offered again for the same text.
    if (notInList_)
        declined_ = typed;
    return true;
}

QString TPelornAutoCompletitionEdit::NecunoscutInLista(const QString& eticheta)
{
    QString lista = eticheta.trimmed();
    if (lista.endsWith(u':'))
        lista.chop(1);
    return QStringLiteral("Nici o valoare a listei \"%1\" nu se numeste \"%2\".").arg(lista.trimmed(), QStringLiteral("%1"));
}

QString TPelornAutoCompletitionEdit::IntrebareAdaugare(const QString& typed) const
{
    if (Necunoscut.isEmpty())
        return QString();
    return QString(Necunoscut).arg(typed) + QStringLiteral("\nAdaugati \"%1\" in lista?").arg(typed);
}

void TPelornAutoCompletitionEdit::AdaugaValoareNoua()
{
    if (!AdaugaNou)
        return;
    QString saved;
    {
        const bool inainte = adding_;
        adding_ = true;
        try {
            saved = AdaugaNou(text());
        } catch (...) {
            adding_ = inainte;
            throw;
        }
        adding_ = inainte;
    }
    // Saved: the name as saved. Left without saving: the text stays as
    // typed, and no row of the list is taken for it.
    if (listLink_.Active() && !ListField().isEmpty() && locate(saved, false)) {
        setText(listLink_.DataSet()->FieldByName(ListField()).AsString());
        setCursorPosition(int(text().length()));
    }
    Change();
}

void TPelornAutoCompletitionEdit::createGrid()
{
    auto* grid = new TDBGrid(parentWidget(), Owner());
    grid_ = grid;
    grid->OnExit = [this] { DoExit(); };
    grid->OnKeyDown = [this](int& key, int shift) {
        const bool enter = isEnter(key);
        KeyDown(key, shift);
        if (enter)
            key = 0;  // the grid's own Enter would reach the window
    };
    grid->OnDblClick = [this] {
        int key = Qt::Key_Return;
        KeyDown(key, 0);
    };
    // A click chooses the row clicked, as on a desktop's drop-down list.
    grid->OnCellClick = [this](int) { TApplication::Guard([this] { chooseGridRow(); }); };
}

void TPelornAutoCompletitionEdit::chooseGridRow()
{
    if (!listHasRows() || ListField().isEmpty())
        return;
    {
        FlagScope updating(updating_);
        setText(listLink_.DataSet()->FieldByName(ListField()).AsString());
        notInList_ = false;
    }
    setCursorPosition(int(text().length()));
    setFocus(Qt::MouseFocusReason);
    writeKey();
    if (OnChange)
        OnChange();
}

void TPelornAutoCompletitionEdit::refershGrid()
{
    TDBGrid* grid = grid_;
    if (!grid)
        return;
    if (grid->parentWidget() != parentWidget())
        grid->setParent(parentWidget());
    grid->setGeometry(x(), y() + height(), width(), ListHeight);
    grid->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    grid->SetDataSource(ListSource());
    grid->SetOptions(dgTabs | dgAlwaysShowSelection);
    std::vector<TColumn> columns;
    TColumn first;
    first.FieldName = ListField();
    if (gridListFields_.isEmpty())
        first.Width = width() - 18;
    columns.push_back(first);
    for (const QString& name : gridListFields_.split(u';')) {
        if (name.trimmed().isEmpty())
            continue;
        TColumn c;
        c.FieldName = name.trimmed();
        columns.push_back(c);
    }
    grid->SetColumns(std::move(columns));
    grid->raise();
}

void TPelornAutoCompletitionEdit::DoEnter()
{
    if (OnEnter)
        OnEnter();
    escape_ = false;
    if (gridVisit_) {
        gridVisit_ = false;  // only coming back from the drop-down grid
        return;
    }
    notInList_ = true;
    if (!grid_)
        createGrid();
    refershGrid();
    TApplication::Guard([this] {
        if (OnEnterGotoFirst) {
            setText(QString());
            if (listHasRows())
                listLink_.DataSet()->First();
            return;
        }
        if (!text().isEmpty() && listHasRows() && !ListField().isEmpty())
            notInList_ = !locateWhole(text());
    });
    // Entering shows the list whatever the text, as long as it has rows.
    grid_->setVisible(listHasRows());
}

void TPelornAutoCompletitionEdit::DoExit()
{
    const QWidget* active = window()->focusWidget();
    if (active && (active == this || active == grid_.data())) {
        gridVisit_ = true;
        return;
    }
    if (!escape_ && NoValueNoExit && (text().isEmpty() || (notInList_ && ReadOnly))) {
        ShowMessage(QString::fromLatin1(kNeedsValue));
        gridVisit_ = true;
        // Back once the move that took the focus away has ended.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    if (grid_)
        grid_->hide();
    if (IsDirty)
        window()->update();
    AddUnknown();
    showRowName();
    writeKey();
    if (OnExit)
        OnExit();
}

// The key of the list's current row (where the last search or move left it)
// goes into the record being edited; an emptied edit empties the key, so
// that no row the user did not choose is named.
void TPelornAutoCompletitionEdit::writeKey()
{
    TApplication::Guard([this] {
        if (!dataLink_.Active() || DataField().isEmpty())
            return;
        TDataSet* ds = dataLink_.DataSet();
        if (ds->State() != dsEdit && ds->State() != dsInsert)
            return;
        TField& key = ds->FieldByName(DataField());
        if (text().isEmpty()) {
            if (!key.IsNull()) {
                key.Clear();
                dataLink_.MarkTyped();
            }
            return;
        }
        if (keyField_.isEmpty() || ListField().isEmpty() || !listLink_.Active() || notInList_)
            return;
        const QVariant ales = listLink_.DataSet()->FieldByName(keyField_).Value();
        const bool alta = key.Value() != ales;
        key.SetValue(ales);
        if (alta)
            dataLink_.MarkTyped();
    });
}

// The record moved or changed: show the name of the list row its key names.
void TPelornAutoCompletitionEdit::dataUpdate()
{
    if (updating_ || !dataLink_.Active() || DataField().isEmpty() || keyField_.isEmpty() || hasFocus())
        return;
    FlagScope updating(updating_);
    notInList_ = false;
    const TField* key = dataLink_.Field();
    if (key && listLink_.Active()) {
        if (!listLink_.DataSet()->Locate(keyField_, {key->Text()}, loCaseInsensitive)) {
            setText(QString());
            notInList_ = true;
            return;
        }
        const TField* shown = listLink_.Field();
        setText(shown ? shown->DisplayText() : QString());
    }
    if (OnChange)
        OnChange();
}

// The user moves in the drop-down grid: the text follows the list's row.
void TPelornAutoCompletitionEdit::listUpdate()
{
    if (updating_ || !listLink_.Active() || ListField().isEmpty() || !gridVisit_)
        return;
    FlagScope updating(updating_);
    notInList_ = false;
    if (const TField* f = listLink_.Field())
        setText(hasFocus() && listLink_.DataSet()->CanModify() ? f->Text() : f->DisplayText());
    else
        setText(QString());
    if (OnChange)
        OnChange();
}

void TPelornAutoCompletitionEdit::KeyDown(int& key, int shift)
{
    // Keys held with one or two of Shift, Ctrl and Alt are left alone.
    const int held = std::popcount(unsigned(shift & (ssShift | ssCtrl | ssAlt)));
    if (held != 1 && held != 2) {
        TApplication::Guard([&] {
            switch (key) {
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
                // The shortened text is neither completed nor reported; the
                // key's release lifts this.
                if (isActiveControl()) {
                    updating_ = true;
                    notInList_ = !(listHasRows() && !ListField().isEmpty() && locateWhole(text()));
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (grid_ && grid_->hasFocus())
                    setFocus(Qt::OtherFocusReason);
                if (!gridVisit_) {
                    AddUnknown();
                    showRowName();
                    writeKey();
                }
                if (NoValueNoExit && (text().isEmpty() || (notInList_ && ReadOnly))) {
                    ShowMessage(QString::fromLatin1(kNeedsValue));
                } else if (SetFocusControl) {
                    SetFocusControl->setEnabled(true);
                    SetFocusControl->setFocus(Qt::OtherFocusReason);
                }
                break;
            case Qt::Key_Escape:
                escape_ = true;
                if (SetPriorFocusControl) {
                    SetPriorFocusControl->setEnabled(true);
                    SetPriorFocusControl->setFocus(Qt::OtherFocusReason);
                }
                break;
            case Qt::Key_Up:
            case Qt::Key_PageUp:
            case Qt::Key_Down:
            case Qt::Key_PageDown:
                if (isActiveControl() && grid_ && listHasRows()) {
                    TDataSet* list = listLink_.DataSet();
                    if (key == Qt::Key_Up || key == Qt::Key_PageUp)
                        list->Prior();
                    else
                        list->Next();
                    if (!ListField().isEmpty())
                        setText(list->FieldByName(ListField()).AsString());
                    grid_->setFocus(Qt::OtherFocusReason);
                }
                break;
            default:
                break;
            }
        });
    }
    if (OnKeyDown)
        OnKeyDown(key, shift);
}

void TPelornAutoCompletitionEdit::KeyUp(int& key, int shift)
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        updating_ = false;
        // Rubbed out to nothing: the whole list is on offer again.
        if (text().isEmpty())
            showGridWhenUseful();
    }
}

void TPelornAutoCompletitionEdit::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    // Consumed (a key handler that fails has taken the key), or done here:
    // the arrows moved the list, Enter moved on, Escape went back to the
    // field before.
    if (!TApplication::Guard([&] { KeyDown(key, ShiftStateOf(e->modifiers())); }) || key == 0 || isEnter(key) ||
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
        (key == Qt::Key_Escape && SetPriorFocusControl)) {
        e->accept();
        return;
    }
    const QString inainte = text();
    if (CharCase == ecUpperCase && e->text() != e->text().toUpper()) {
        QKeyEvent upper(e->type(), e->key(), e->modifiers(), e->text().toUpper(), e->isAutoRepeat(), e->count());
        QLineEdit::keyPressEvent(&upper);
        e->setAccepted(upper.isAccepted());
    } else {
        QLineEdit::keyPressEvent(e);
    }
    // What the clerk types here is his: the record's save takes it
    // (takeTyped), or refuses.
    if (text() != inainte)
        dataLink_.SetModified();
}

void TPelornAutoCompletitionEdit::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    if (!e->isAutoRepeat())
        TApplication::Guard([&] { KeyUp(key, ShiftStateOf(e->modifiers())); });
    QLineEdit::keyReleaseEvent(e);
}

// Another window coming in front (a message box) is neither an entry nor an exit.
void TPelornAutoCompletitionEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        TApplication::Guard([this] { DoEnter(); });
}

void TPelornAutoCompletitionEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        TApplication::Guard([this] { DoExit(); });
}
