#pragma once
// The edit of a foreign key: the record stores a key (idlocalitate), the
// user sees and types the name of the referenced row (the locality's
// denumire), completed from a list dataset as he types, with a drop-down
// grid of the list below the edit while it has the focus. On leaving, the
// key of the chosen list row is written into the record. A typed name that
// the list lacks raises OnNotInListSource, or, without a handler, runs the
// catalogue's AdaugaNou and shows the name saved there: once the clerk has
// typed it whole, on leaving the edit or on Enter.
#include "platform/core/Component.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>

class TDBGrid;

enum TEditCharCase { ecNormal, ecUpperCase };

class TPelornAutoCompletitionEdit : public QLineEdit, public TComponent {
    Q_OBJECT
public:
    explicit TPelornAutoCompletitionEdit(QWidget* parent = nullptr, TComponent* owner = nullptr,
                                         const QString& name = QString());
    ~TPelornAutoCompletitionEdit() override;

    // Repaint the owner window after the drop-down grid is hidden.
    bool IsDirty = false;
    // Height of the drop-down grid in pixels.
    int ListHeight = 100;
    // The typed text matches no list value.
    std::function<void(TPelornAutoCompletitionEdit& sender)> OnNotInListSource;
    // The catalogue's add-new routine: opens its editor with the typed text
    // and returns the name finally saved (the typed text when the user
    // left without saving). Used when OnNotInListSource is not set.
    std::function<QString(const QString& typed)> AdaugaNou;
    // What the clerk is told before another window opens on a text the
    // list lacks (OnNotInListSource, AdaugaNou): that nothing of the list is
    // named so (%1 the text); then he is asked whether to add it, and only
    // "Da" opens the window: keys typed meanwhile stay his answer's, never
    // the new row's. Empty: nothing is asked (a handler that opens nothing).
    QString Necunoscut;
    // That first sentence for a list shown under the label `eticheta`.
    static QString NecunoscutInLista(const QString& eticheta);
    // The whole question asked for `typed`; empty when none is asked.
    QString IntrebareAdaugare(const QString& typed) const;
    // The list's fields that name its rows too (a health house's
    // abbreviation, which the declarations write), where it has them: a
    // row is taken by any of its names typed whole.
    QStringList AlteNume{QStringLiteral("abreviere")};
    // On entering, empty the text and go to the first list row.
    bool OnEnterGotoFirst = false;
    // The edit cannot be left without a value (Esc lifts this for a visit).
    bool NoValueNoExit = false;
    // Only values of the list may be typed; the edit itself stays editable.
    bool ReadOnly = false;
    // Esc and Enter move the focus to these.
    QPointer<QWidget> SetPriorFocusControl;
    QPointer<QWidget> SetFocusControl;
    // Kept for the screens that set it; nothing depends on it.
    bool DisableOnExit = false;
    TEditCharCase CharCase = ecNormal;

    // Setting the sources and fields shows the record's key by its name.
    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source) { dataLink_.SetDataSource(source); }
    QString DataField() const { return dataLink_.FieldName(); }
    void SetDataField(const QString& field) { dataLink_.SetFieldName(field); }
    TDataSource* ListSource() const { return listLink_.DataSource(); }
    void SetListSource(TDataSource* source);
    QString ListField() const { return listLink_.FieldName(); }
    void SetListField(const QString& field);
    // Field of the list whose value is stored in DataField.
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& field);
    // Extra columns of the drop-down grid: field names separated by ";".
    QString GridListFields() const { return gridListFields_; }
    void SetGridListFields(const QString& fields);

    // The text is a value of the list.
    bool IsInListSource() const { return !notInList_; }
    // The drop-down grid; null until the edit is first entered.
    TDBGrid* Grid() const { return grid_; }
    // Lays out and fills the drop-down grid.
    void refershGrid();
    // Completes the text from the list; runs after every change of the
    // text, and the not-in-list handlers run it again after setting it.
    void Change();
    // The usual answer to a name the list lacks: AdaugaNou with the text,
    // then the saved name (or the text as typed, left without saving), then
    // Change.
    void AdaugaValoareNoua();

    // The edit's key handling, also run for keys of the drop-down grid.
    void KeyDown(int& key, int shift);
    void KeyUp(int& key, int shift);

    TKeyEvent OnKeyDown;
    std::function<void()> OnChange, OnEnter, OnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DoEnter();
    void DoExit();
    // Offers a typed name the list lacks to its catalogue; true when it did.
    bool AddUnknown();
    void writeKey();
    void dataUpdate();
    void listUpdate();
    bool isActiveControl() const;
    bool listHasRows() const;
    bool locate(const QString& text, bool partial);
    bool locateOtherName(const QString& text);
    bool locateWhole(const QString& text);
    void showRowName();
    // What the record's save takes of the text (dataLink_'s UpdateRecord).
    void takeTyped();
    void setTextQuietly(const QString& text);
    void createGrid();
    // The drop-down's current row becomes the edit's value.
    void chooseGridRow();
    void showGridWhenUseful();

    TFieldDataLink dataLink_;
    TFieldDataLink listLink_;
    QPointer<TDBGrid> grid_;
    QString keyField_;
    QString gridListFields_;
    bool updating_ = false;
    bool notInList_ = false;
    bool gridVisit_ = false;
    bool escape_ = false;
    bool adding_ = false;  // the catalogue's editor is showing
    QString declined_;     // a text offered and left unsaved
};
