/*
 * Routes key presses to window handlers and keeps a list of tickable lines. A key travels as an
 * int passed by reference, and a handler that leaves 0 in it stops the press from reaching the
 * widget. Ordinary controls get there through an event filter, the tick list through its own
 * keyPressEvent. Each line of the list carries a row id beside its text, so ticks can be read back
 * as ids.
 */
#include "shell/dialogs/ControaleDialog.h"

#include "platform/core/Application.h"
#include "platform/ui/Form.h"

#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace {

int shiftOf(Qt::KeyboardModifiers m)
{
    // Other modifiers are dropped: Shift+Ctrl on the keypad gives ssShift | ssCtrl and nothing for
    // the keypad.
    return (m & Qt::ShiftModifier ? ssShift : 0) | (m & Qt::AltModifier ? ssAlt : 0) |
           (m & Qt::ControlModifier ? ssCtrl : 0);
}

class FiltruTaste : public QObject {
public:
    FiltruTaste(QObject* parent, TTastaApasata handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The handler changes this copy; the event itself keeps its key.
        int key = k->key();
        // A key handler that fails has taken the key.
        return !TApplication::Guard([&] { handler_(key, shiftOf(k->modifiers())); }) || key == 0;
    }

private:
    TTastaApasata handler_;
};

}  // namespace

void LegaTaste(QWidget* control, TTastaApasata handler)
{
    // The control owns the filter, which therefore lives exactly as long as the control does.
    control->installEventFilter(new FiltruTaste(control, std::move(handler)));
}

TListaBife::TListaBife(QWidget* parent, const QString& name) : QListWidget(parent)
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TListaBife::Adauga(const QString& text, int id)
{
    auto* linie = new QListWidgetItem(text, this);
    linie->setFlags(linie->flags() | Qt::ItemIsUserCheckable);
    linie->setCheckState(Qt::Unchecked);
    linie->setData(Qt::UserRole, id);
}

bool TListaBife::Bifat(int linie) const
{
    // Must come before the clamp, whose upper bound would be -1 on an empty list.
    if (count() == 0)
        return false;
    return item(std::clamp(linie, 0, count() - 1))->checkState() == Qt::Checked;
}

void TListaBife::SetBifat(int linie, bool bifat)
{
    // Unlike Bifat, a line out of range is ignored rather than held at the nearest one.
    if (linie >= 0 && linie < count())
        item(linie)->setCheckState(bifat ? Qt::Checked : Qt::Unchecked);
}

void TListaBife::BifeazaToate(bool bifat)
{
    for (int i = 0; i < count(); ++i)
        SetBifat(i, bifat);
}

QList<int> TListaBife::IdBifate() const
{
    QList<int> id;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            id.append(item(i)->data(Qt::UserRole).toInt());
    return id;
}

bool TListaBife::BifeazaCurenta()
{
    if (currentRow() < 0)
        return false;
    SetBifat(currentRow(), true);
    return true;
}

bool TListaBife::TastaBifeTotale(int& key)
{
    if (key != Qt::Key_Asterisk && key != Qt::Key_Minus)
        return false;
    BifeazaToate(key == Qt::Key_Asterisk);
    key = 0;
    return true;
}

int TListaBife::TastaAlegere(int& key)
{
    // The key is already 0 here, and the result 0 keeps the picker open after ticking or clearing
    // all.
    if (TastaBifeTotale(key))
        return 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter is consumed even when no line is current.
        return BifeazaCurenta() ? mrOk : 0;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        return mrCancel;
    }
    return 0;
}

void TListaBife::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    if ((OnKeyDown && !TApplication::Guard([&] { OnKeyDown(key, shiftOf(e->modifiers())); })) || key == 0) {
        e->accept();
        return;
    }
    // The base class gets the original event, so a handler can consume a key but not replace it
    // with another.
    QListWidget::keyPressEvent(e);
}

TListaBife* ListaBifeInFereastra(QWidget* fereastra, int latime, int inaltime, QLabel*& indiciu, TTastaApasata taste)
{
    auto* lista = new TListaBife(fereastra, QStringLiteral("jclb"));
    lista->setGeometry(0, 0, latime, inaltime);
    lista->OnKeyDown = std::move(taste);
    indiciu = new QLabel(TextBifeTotale(), fereastra);
    indiciu->setGeometry(8, inaltime + 4, latime - 16, 16);
    return lista;
}
