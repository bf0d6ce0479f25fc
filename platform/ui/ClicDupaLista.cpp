/*
 * Watches mouse presses through an application-wide event filter and, when one falls outside an
 * open combo box list, repeats it as a press and release on the widget found there once the list
 * is gone. The filter returns false on each path, so Qt still closes the list itself; the zero
 * timer lets that happen first.
 */
#include "platform/ui/ClicDupaLista.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

class ClicDupaLista : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obiect, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress || !obiect->isWidgetType())
            return false;
        // Qt sends a press outside an open popup to the popup, so the receiver's window is the
        // list even though the pointer is elsewhere.
        QWidget* lista = static_cast<QWidget*>(obiect)->window();
        if (!lista->isVisible() || !lista->inherits("QComboBoxPrivateContainer"))
            return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        const QPoint unde = m->globalPosition().toPoint();
        if (lista->frameGeometry().contains(unde))
            return false;
        // Repeating a press on the list's own box would open the list again.
        const auto* cutie = qobject_cast<QComboBox*>(lista->parentWidget());
        if (cutie && QRect(cutie->mapToGlobal(QPoint(0, 0)), cutie->size()).contains(unde))
            return false;
        lista->setAttribute(Qt::WA_NoMouseReplay);
        const Qt::MouseButton buton = m->button();
        // Once the list is gone: the widget under the pointer then.
        QTimer::singleShot(0, qApp, [unde, buton] {
            QPointer<QWidget> tinta = QApplication::widgetAt(unde);
            if (!tinta || !tinta->isEnabled() || QApplication::activePopupWidget())
                return;
            // Never past a modal window over it.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !modal->isAncestorOf(tinta) && modal != tinta)
                return;
            const QPoint local = tinta->mapFromGlobal(unde);
            QMouseEvent apasare(QEvent::MouseButtonPress, local, unde, buton, buton, Qt::NoModifier);
            QCoreApplication::sendEvent(tinta, &apasare);
            if (!tinta)
                return;
            QMouseEvent eliberare(QEvent::MouseButtonRelease, tinta->mapFromGlobal(unde), unde, buton, Qt::NoButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(tinta, &eliberare);
        });
        return false;
    }
};

}  // namespace

void ClicDupaListaInchisa()
{
    static QPointer<ClicDupaLista> filtru;
    // Later calls find the filter alive and stop; a second one would repeat the click twice.
    if (filtru || !qApp)
        return;
    filtru = new ClicDupaLista(qApp);
    qApp->installEventFilter(filtru);
}
