#pragma once
// What a clerk sees of a window on the screen: every control he must reach
// inside it, and no caption or list cut short.
#include "components/uQuenorButton.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <algorithm>

namespace testsupport {

// A control the clerk must be able to reach: it lies in its window, or in
// a scroll area whose view lies in the window.
inline QStringList ControaleInAfara(QWidget* fereastra)
{
    QStringList inAfara;
    const QRect ram = fereastra->rect();
    for (QWidget* w : fereastra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fereastra) || w->isWindow())
            continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
            !qobject_cast<QLabel*>(w) && !qobject_cast<TQuenorButton*>(w))
            continue;
        // Inside a scroll area, the area's own view is what must be reachable.
        QWidget* vazut = w;
        for (QWidget* p = w->parentWidget(); p && p != fereastra; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p))
                vazut = p;
        const QRect loc(vazut->mapTo(fereastra, QPoint(0, 0)), vazut->size());
        if (!ram.contains(loc))
            inAfara << QStringLiteral("%1 %2 la %3,%4 %5x%6")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(loc.x())
                           .arg(loc.y())
                           .arg(loc.width())
                           .arg(loc.height());
    }
    return inAfara;
}

// Captions cut short: a label, a button or a tile narrower than its text, a
// list whose columns do not fit its width.
inline QStringList TexteTaiate(QWidget* fereastra)
{
    QStringList taiate;
    const auto nume = [](QWidget* w, const QString& text) {
        return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                                  text);
    };
    for (QWidget* w : fereastra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fereastra))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const bool taiat = l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                                             : l->width() < l->sizeHint().width();
            if (l->pixmap().isNull() && !l->text().isEmpty() && taiat)
                taiate << nume(w, l->text());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString text = QString(b->text()).remove(u'&');
            if (b->fontMetrics().horizontalAdvance(text) + 6 > b->width())
                taiate << nume(w, b->text());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty() && b->width() < b->minimumSizeHint().width())
                taiate << nume(w, b->text());
        } else if (auto* d = qobject_cast<TQuenorButton*>(w)) {
            // A tile paints over its form: under any other parent it shows nothing.
            if (QFontMetrics(d->CaptionFont()).horizontalAdvance(d->Caption()) > d->width() - 8 ||
                !dynamic_cast<TForm*>(d->parentWidget()))
                taiate << nume(w, d->Caption());
        } else if (auto* g = qobject_cast<TDBGrid*>(w)) {
            if (g->horizontalHeader()->isVisible() && g->horizontalHeader()->length() > g->viewport()->width())
                taiate << nume(w, QStringLiteral("coloane %1 > %2")
                                      .arg(g->horizontalHeader()->length())
                                      .arg(g->viewport()->width()));
        }
    }
    return taiate;
}

// The columns of a list narrower than what they show (their title or a
// row's text), as "title: width < needed".
inline QStringList ColoaneTaiate(QTableView* lista)
{
    QStringList taiate;
    QHeaderView* h = lista->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        const int continut = static_cast<QAbstractItemView*>(lista)->sizeHintForColumn(c);
        const int necesar = std::max(continut, h->isVisible() ? h->sectionSizeHint(c) : 0);
        if (lista->columnWidth(c) < necesar)
            taiate << QStringLiteral("%1: %2 < %3")
                          .arg(lista->model()->headerData(c, Qt::Horizontal).toString())
                          .arg(lista->columnWidth(c))
                          .arg(necesar);
    }
    return taiate;
}

}  // namespace testsupport
