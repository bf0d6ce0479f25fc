#pragma once
// Two data-aware controls the catalogue editors need beside those of the
// platform: the list of a dataset's rows that moves the dataset as the
// highlight moves (the old lookup list box), and a group of radio buttons
// over one numeric field.
#include "platform/core/Component.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"

#include <QGroupBox>
#include <QList>

class QRadioButton;

// The rows of ListSource, one line each showing ListField; the highlighted
// line is the dataset's current row both ways.
class TDBLookupListBox : public TDBGrid {
    Q_OBJECT
public:
    explicit TDBLookupListBox(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());

    TDataSource* ListSource() const { return DataSource(); }
    void SetListSource(TDataSource* source) { SetDataSource(source); }
    QString ListField() const { return listField_; }
    void SetListField(const QString& field);
    QString KeyField;
    // The key of the highlighted row (null when there is none).
    QVariant KeyValue() const;

private:
    QString listField_;
};

// The arrow keys in a group of radio buttons choose, as on the desktop:
// the next (Down, Right) or previous (Up, Left) button, round the ends, is
// clicked and takes the focus. True when the key was such a move.
bool AlegeCuSageata(const QList<QRadioButton*>& butoane, QObject* buton, int key);
// The same for a plain group of radio buttons.
void SagetiInGrup(const QList<QRadioButton*>& butoane);

// Radio buttons whose index (or the value at its place in Values) is the
// field's value; a click writes it at once.
class TDBRadioGroup : public QGroupBox, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    TDBRadioGroup(QWidget* parent, TComponent* owner, const QString& name, const QString& caption,
                  const QStringList& items);
    ~TDBRadioGroup() override;

    QStringList Values;
    // -1 when no button is checked.
    int ItemIndex() const;
    QRadioButton* Buton(int index) const { return butoane_.value(index); }
    const QList<QRadioButton*>& Butoane() const { return butoane_; }

    // The key handler of every button.
    TKeyEvent OnKeyDown;
    std::function<void()> OnChange;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showField();
    void choose(int index);

    QList<QRadioButton*> butoane_;
    bool loading_ = false;
};
