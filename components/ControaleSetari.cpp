/*
 * Shows dataset rows in a one-column grid and edits one field through radio buttons. In the radio
 * group a value comes in through the field link, where showField checks the matching button, and
 * goes out through choose, which asks the link for edit mode and writes the text. A key pressed on
 * a button goes first to OnKeyDown and then to AlegeCuSageata, whose click takes the same way to
 * the field as the mouse. Plain groups get the arrow keys alone, through a small filter object.
 */
#include "components/ControaleSetari.h"

#include "platform/core/Application.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

TDBLookupListBox::TDBLookupListBox(QWidget* parent, TComponent* owner, const QString& name)
    : TDBGrid(parent, owner, name)
{
    SetOptions(dgRowSelect | dgAlwaysShowSelection);
    horizontalHeader()->setStretchLastSection(true);
}

void TDBLookupListBox::SetListField(const QString& field)
{
    listField_ = field;
    SetColumns({TColumn{field}});
}

QVariant TDBLookupListBox::KeyValue() const
{
    TDataSet* ds = DataSet();
    // A null result also covers a closed dataset and a KeyField that was not set.
    if (!ds || !ds->Active() || ds->IsEmpty() || KeyField.isEmpty())
        return {};
    return ds->FieldByName(KeyField).Value();
}

TDBRadioGroup::TDBRadioGroup(QWidget* parent, TComponent* owner, const QString& name, const QString& caption,
                             const QStringList& items)
    : QGroupBox(caption, parent), TComponent(owner, name)
{
    setObjectName(name);
    auto* l = new QVBoxLayout(this);
    for (const QString& item : items) {
        auto* b = new QRadioButton(item, this);
        l->addWidget(b);
        b->installEventFilter(this);
        const int index = int(butoane_.size());
        connect(b, &QRadioButton::clicked, this, Guarded([this, index] { choose(index); }));
        butoane_.append(b);
    }
    link_.OnDataChange = [this] { showField(); };
}

TDBRadioGroup::~TDBRadioGroup() = default;

int TDBRadioGroup::ItemIndex() const
{
    for (int i = 0; i < butoane_.size(); ++i)
        if (butoane_[i]->isChecked())
            return i;
    return -1;
}

void TDBRadioGroup::showField()
{
    const TField* f = link_.Field();
    // With Values "D", "N" a field holding "N" gives 1; with Values empty the field's integer is
    // the index itself. Null or an unlisted value gives -1 and leaves the group unchecked.
    const int index = !f || f->IsNull() ? -1 : int(Values.isEmpty() ? f->AsInteger() : Values.indexOf(f->AsString()));
    loading_ = true;
    // Unchecking every button needs the group's exclusivity lifted.
    for (QRadioButton* b : butoane_) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (index >= 0 && index < butoane_.size())
        butoane_[index]->setChecked(true);
    loading_ = false;
    // Runs on every refresh from the field, even when the same button stays checked.
    if (OnChange)
        OnChange();
}

void TDBRadioGroup::choose(int index)
{
    if (loading_)
        return;
    TApplication::Guard([this, index] {
        // The click has already checked the button, so a refused edit must show the field again to
        // take the mark back.
        if (!link_.Edit()) {
            showField();
            return;
        }
        link_.Field()->SetText(Values.isEmpty() ? QString::number(index) : Values.value(index));
        link_.MarkTyped();
    });
}

bool TDBRadioGroup::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        int key = k->key();
        // A key handler that fails has taken the key.
        if (OnKeyDown && !TApplication::Guard([&] { OnKeyDown(key, ShiftStateOf(k->modifiers())); }))
            return true;
        // Zero means the handler took the key; otherwise the arrow test sees the key as the
        // handler left it.
        if (key == 0 || AlegeCuSageata(butoane_, o, key))
            return true;
    }
    return QGroupBox::eventFilter(o, e);
}

bool AlegeCuSageata(const QList<QRadioButton*>& butoane, QObject* buton, int key)
{
    const int pas = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 0;
    const int aici = int(butoane.indexOf(static_cast<QRadioButton*>(buton)));
    if (pas == 0 || aici < 0)
        return false;
    const int n = int(butoane.size());
    // The next one that can be chosen; hidden or disabled ones are passed by.
    for (int i = 1; i < n; ++i) {
        // Adding n * i keeps the left side of % from going negative: with three buttons, Up on the
        // first gives (0 - 1 + 3) % 3 = 2, the last one.
        QRadioButton* urmator = butoane[(aici + pas * i + n * i) % n];
        if (!urmator->isVisibleTo(urmator->window()) || !urmator->isEnabled())
            continue;
        urmator->setFocus(Qt::TabFocusReason);
        // A real click is needed, since setChecked would not emit clicked, the signal on which
        // TDBRadioGroup writes the field.
        urmator->click();
        return true;
    }
    // The arrow is taken even when no other button can be chosen.
    return true;
}

namespace {

class SagetiRadio : public QObject {
public:
    SagetiRadio(QObject* parinte, QList<QRadioButton*> butoane) : QObject(parinte), butoane_(std::move(butoane))
    {
        for (QRadioButton* b : butoane_)
            b->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && AlegeCuSageata(butoane_, o, static_cast<QKeyEvent*>(e)->key()))
            return true;
        return QObject::eventFilter(o, e);
    }

private:
    QList<QRadioButton*> butoane_;
};

}  // namespace

void SagetiInGrup(const QList<QRadioButton*>& butoane)
{
    // The buttons' parent owns the filter.
    if (!butoane.isEmpty())
        new SagetiRadio(butoane.first()->parent(), butoane);
}
