#pragma once
// A masked edit that shows a row's key through a lookup list: it displays
// the list's text for the row's key, completes what the user types from
// the list, drives a companion list box that drops below it, moves the
// focus on with Enter and the arrow keys, and writes the chosen key back
// into the row (KeyField of the row) on Enter and on leaving.
//
// The list key (the key of "`" and "~") moves the focus into the list box;
// those two characters are never typed into the edit.
#include "platform/core/Component.h"
#include "platform/ui/DbControls.h"

#include <QColor>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <functional>

// The companion list (the old lookup list box; named apart from the
// settings screens' grid-based one): the rows of ListSource showing the ListField name at
// ListFieldIndex (ListField holds names separated by ";"), the current row
// selected. Choosing an item moves the list to that row.
class TLookupListBox : public QListWidget, public TComponent {
    Q_OBJECT
public:
    explicit TLookupListBox(QWidget* parent = nullptr, TComponent* owner = nullptr,
                              const QString& name = QString());
    ~TLookupListBox() override;

    TDataSource* ListSource() const { return listSource_; }
    void SetListSource(TDataSource* source);
    QString ListField;
    int ListFieldIndex = 0;
    QString KeyField;

    // The list's dataset when it is open; null otherwise.
    TDataSet* ListDataSet() const;
    // The name at ListFieldIndex among ListField's names.
    QString ListFieldName() const;
    // Rows that fit in the box (at least one).
    int RowCount() const;
    // Fills the rows again and selects the list's current row.
    void Refresh();

    QColor Color() const;
    void SetColor(const QColor& color);

private:
    void selectCurrent();

    QPointer<TDataSource> listSource_;
    QList<QMetaObject::Connection> connections_;
    bool filling_ = false;
};

class DbMaskEdit : public QLineEdit, public TComponent {
    Q_OBJECT
public:
    explicit DbMaskEdit(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~DbMaskEdit() override;

    // The row and field whose value is the key shown.
    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source) { dataLink_.SetDataSource(source); }
    QString DataField() const { return dataLink_.FieldName(); }
    void SetDataField(const QString& field) { dataLink_.SetFieldName(field); }
    // The list and the field of it that is displayed.
    TDataSource* ListSource() const { return listLink_.DataSource(); }
    void SetListSource(TDataSource* source);
    QString ListField() const { return listLink_.FieldName(); }
    void SetListField(const QString& field);
    // The key's field name: looked up in the list, written into the row.
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& field);
    // The edit mask (QLineEdit's input mask syntax); empty for none.
    QString EditMask() const { return inputMask(); }
    void SetEditMask(const QString& mask) { setInputMask(mask); }

    TLookupListBox* DataLookupListBox() const { return listBox_; }
    // Setting it hides the list box.
    void SetDataLookupListBox(TLookupListBox* listBox);

    bool DropOnEnterDataLookupListBox = false;
    bool IfTabPressedEnterDataLookupListBox = true;
    bool OnMoveInDataLookupListBoxSetSelected = true;
    QColor OnEnterColor{255, 255, 180};
    QColor DataLookupListBoxColor{255, 255, 180};
    bool OnEnterGotoFirst = false;
    bool SetKeyFieldFromDataLookupListNotText = false;
    QPointer<QWidget> SetFocusControl;
    QPointer<QWidget> SetPriorFocusControl;
    QPointer<QWidget> EnableThisControl;
    QPointer<QWidget> EnableThisPriorControl;
    QPointer<QWidget> DisableThisControl;
    bool DisableOnExit = false;
    bool EscapeIsPrior = false;
    bool ShowFromDataSource = false;
    // Typed text matches no row of the list.
    std::function<void(DbMaskEdit& sender)> OnNotInDataSet;

    // The list box's current row shown in the edit (selected whole with
    // OnMoveInDataLookupListBoxSetSelected).
    void puneListField();

    QColor Color() const;
    void SetColor(const QColor& color);

    TKeyEvent OnKeyDown, OnKeyUp;
    std::function<void()> OnChange, OnEnter, OnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DataChange();
    void ListChange();
    void Change();
    void DoEnter();
    void DoExit();
    void WriteKey();
    void ShowField(const TFieldDataLink& link);
    void ShowNone();
    void SetTextQuietly(const QString& text);
    void MoveFocus(bool forward);
    // Moves the list one row (or a page) in whichever lists are set; true
    // when the list box took the key.
    bool MoveLists(int rows, bool page);
    TDataSet* ListBoxDataSet() const;

    TFieldDataLink dataLink_;
    TFieldDataLink listLink_;
    QString keyField_;
    QPointer<TLookupListBox> listBox_;
    QColor savedColor_;
    bool busy_ = false;
    bool listEntered_ = false;
    bool listDisplayOff_ = false;
};
