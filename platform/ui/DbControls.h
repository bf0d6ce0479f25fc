#pragma once
// Data-aware controls: each shows one field of its data source's current
// record and writes what the user changes back into it.
//
// Typing in a control whose dataset browses puts the dataset into edit
// first (as AutoEdit did). Text controls keep what was typed until they
// lose the focus, get Enter, or the dataset posts (which asks every bound
// control to write first); a text the field cannot take is reported and
// stays in the control.
#include "platform/core/Component.h"
#include "platform/db/DataSource.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <functional>

class QKeyEvent;

// The key handler every control offers: key is a Qt::Key, shift the ss...
// flags of Form.h; setting key to 0 consumes the key.
using TKeyEvent = std::function<void(int& key, int shift)>;
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

// The link of one control to one field of a data source. Fields are looked
// up by name each time, since a dataset makes new ones when it reopens.
class TFieldDataLink : public QObject, public TDataControl {
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject* parent = nullptr);
    ~TFieldDataLink() override;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);

    TDataSet* DataSet() const;
    // The dataset is open (and the source enabled).
    bool Active() const;
    TField* Field() const;
    // The control's own read-only setting.
    bool ReadOnly = false;
    // The field could be written: it exists and neither the control, the
    // field nor the dataset forbids it.
    bool CanModify() const;
    // The dataset is in edit or insert and the field can be written.
    bool Editing() const;
    // Puts a browsing dataset into edit; true when the field can then be
    // written. Raises what Edit raises.
    bool Edit();

    // The control's value differs from the field's; cleared when the record
    // changes or the value is written.
    bool Modified() const { return modified_; }
    void SetModified();
    void Reset();
    // Writes a modified value through OnUpdateData.
    void UpdateRecord() override;
    // The clerk changed the control's value in the record being edited
    // (typed, ticked, chose), written yet or not; a control marks it as he
    // does, and the window in front then is where he did it.
    bool Typed() const override;
    void MarkTyped();
    QWidget* TypedIn() const { return typedIn_; }

    // Show the field's value (the record moved, reopened, or this field changed).
    std::function<void()> OnDataChange;
    // The dataset's state changed: editing may have begun or ended.
    std::function<void()> OnEditingChange;
    // Write the control's value into Field().
    std::function<void()> OnUpdateData;

private:
    void markTypedIn(const TDataSet* ds);
    void dataChanged();
    void fieldChanged(TField* field);
    void stateChanged();
    void attach();
    void detach();

    QPointer<TDataSource> source_;
    QString fieldName_;
    bool modified_ = false;
    bool updating_ = false;
    // The dataset's edit the clerk changed the value in, and the one he
    // wrote it into the field in.
    quint64 typedEdit_ = 0, writtenEdit_ = 0;
    QPointer<QWidget> typedIn_;
    QList<QMetaObject::Connection> connections_;
};

// What every control over one field offers: the data source, the field's
// name and the field itself, through one link.
class TFieldControl {
public:
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& field) { link_.SetFieldName(field); }
    TField* Field() const { return link_.Field(); }

protected:
    TFieldDataLink link_;
};

// The edit box over a field: shows its display text, and its edit text
// while it has the focus.
class TDBEdit : public QLineEdit, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TDBEdit() override;

    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool value);
    QColor Color() const;
    void SetColor(const QColor& color);

    // Writes the text into the field when it was changed; raises what the
    // field raises.
    void UpdateRecord() { link_.UpdateRecord(); }
    // Puts the field's value back, dropping what was typed.
    void Reset();

    TKeyEvent OnKeyDown;
    std::function<void()> OnEnter, OnExit, OnChange;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString fieldText() const;
    void showField();
    void editingChanged();
    // The look of a box the clerk may change, or of one he may not.
    void showLook();
    void writeField();

    bool loading_ = false;
};

class TDBMemo : public QPlainTextEdit, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TDBMemo() override;

    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool value);
    QString Text() const { return toPlainText(); }
    void UpdateRecord() { link_.UpdateRecord(); }

    TKeyEvent OnKeyDown;
    std::function<void()> OnEnter, OnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showField();
    void editingChanged();
    void showLook();

    bool loading_ = false;
};

// A check box over a boolean field, or over a text field holding
// ValueChecked / ValueUnchecked. A click writes at once.
class TDBCheckBox : public QCheckBox, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TDBCheckBox() override;

    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool value) { link_.ReadOnly = value; }
    // Empty for a boolean field; compared without regard to case.
    QString ValueChecked;
    QString ValueUnchecked;

    TKeyEvent OnKeyDown;
    std::function<void()> OnClick;

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showField();

};

// A label showing a field's display text.
class TDBText : public QLabel, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TDBText() override;


private:
    void showField();

};

// A list of fixed items; the chosen item's text (or, with Values, the
// value at its place) is written into the field at once.
class TDBComboBox : public QComboBox, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TDBComboBox() override;

    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool value) { link_.ReadOnly = value; }
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    // Stored values, one per item; empty stores the items' texts.
    QStringList Values() const { return values_; }
    void SetValues(const QStringList& values);

    TKeyEvent OnKeyDown;
    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showField();
    void choose(int index);

    QStringList items_;
    QStringList values_;
    bool loading_ = false;
};

// A list of the rows of ListSource showing ListField; choosing one writes
// its KeyField into DataField.
class TDBLookupComboBox : public QComboBox, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr, TComponent* owner = nullptr,
                               const QString& name = QString());
    ~TDBLookupComboBox() override;

    TDataSource* ListSource() const { return listLink_.DataSource(); }
    void SetListSource(TDataSource* source);
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& field);
    QString ListField() const { return listLink_.FieldName(); }
    void SetListField(const QString& field);
    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool value) { link_.ReadOnly = value; }
    // The key of the item shown (null when none).
    QVariant KeyValue() const;

    TKeyEvent OnKeyDown;
    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillList();
    void showField();
    void choose(int index);

    TFieldDataLink listLink_;
    QString keyField_;
    bool loading_ = false;
};

// The records in edit that hold what the clerk typed in `window` through
// its controls: what closing it unsaved would drop.
QList<TDataSet*> TypedRecordsIn(const QWidget* window);

// The caption the clerk sees for a control: the label whose buddy it is,
// else its row's label in a form layout, else its accessible name; empty
// when it has none.
QString EtichetaControlului(const QWidget* control);

// Every control over a field inside `parent` read-only (or writable again):
// a window that only shows its rows to whoever may not change them.
void SetDataControlsReadOnly(QWidget* parent, bool readOnly);
