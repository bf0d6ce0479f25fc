/*
 * Passes the key presses of registered controls to one handler before the controls get them. The
 * handler takes a key by setting it to 0; a key left nonzero goes on to the control. Small helpers
 * for Enter and for dialog buttons complete it.
 */
#include "components/TasteFerestre.h"

#include "platform/core/Application.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

RutareTaste::RutareTaste(QObject* parent, TKeyEvent handler) : QObject(parent), handler_(std::move(handler)) {}

void RutareTaste::Adauga(QWidget* control) { control->installEventFilter(this); }

void RutareTaste::AdaugaCopii(QWidget* parinte)
{
    // The search goes down through nested containers, but finds just the controls that exist at
    // the time of the call.
    for (QWidget* w : parinte->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus &&
            (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)))
            Adauga(w);
}

bool RutareTaste::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    int key = k->key();
    // Done before the handler runs, because the handler may move the focus.
    if (EsteEnter(key))
        MarcheazaMutareaDeLaTastatura(static_cast<QWidget*>(o));
    // A key handler that fails has taken the key.
    return !TApplication::Guard([&] { handler_(key, ShiftStateOf(k->modifiers())); }) || key == 0;
}

void MarcheazaMutareaDeLaTastatura(QWidget* control)
{
    if (control && control->window())
        control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

QPushButton* ButonSetari(QWidget* parinte, const QString& nume, const QString& text)
{
    auto* b = new QPushButton(text, parinte);
    b->setObjectName(nume);
    // Qt makes buttons in a QDialog auto-default unless told otherwise.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

bool EsteEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
