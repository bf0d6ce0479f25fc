#pragma once
// Keys pressed as the clerk presses them: sent to the control that has the
// focus in the window (the window itself when none has), so that a key goes
// through the control first and then up to the window, as a real key does.
#include "platform/ui/Form.h"

#include <QApplication>
#include <QKeyEvent>

namespace testsupport {

inline void ApasaTasta(TForm& fereastra, int key, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    QWidget* tinta = fereastra.focusWidget() ? fereastra.focusWidget() : &fereastra;
    QKeyEvent apasata(QEvent::KeyPress, key, modificatori);
    QApplication::sendEvent(tinta, &apasata);
}

// Text typed into a control, one key at a time.
inline void ScrieTaste(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent apasata(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &apasata);
    }
}

}  // namespace testsupport
