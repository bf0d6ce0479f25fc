/*
 * Wraps QTimer and QShortcut as named components whose callbacks run through Guarded. A shortcut
 * made by an action list calls the action's Execute, and the switches are tested there, so turning
 * off an action or its list needs no change to the QShortcut objects. Without a window the actions
 * still exist and can be found and executed, but no shortcuts are made for them.
 */
#include "platform/ui/Actions.h"

#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"

#include <QShortcut>
#include <QTimer>
#include <QWidget>

TTimer::TTimer(TComponent* owner, const QString& name) : TComponent(owner, name), timer_(new QTimer(this))
{
    QObject::connect(timer_, &QTimer::timeout, this, Guarded([this] {
        // While a statement waits for the server with the windows kept
        // painted, the tick is left for the next one: its work may need the
        // connection.
        if (OnTimer && !TZConnection::StatementWaiting())
            OnTimer();
    }));
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int ms) { timer_->setInterval(ms); }
int TTimer::Interval() const { return timer_->interval(); }
void TTimer::SetEnabled(bool enabled)
{
    // Starting a running QTimer begins its interval again, so enabling an enabled timer postpones
    // the next tick.
    if (enabled)
        timer_->start();
    else
        timer_->stop();
}
bool TTimer::Enabled() const { return timer_->isActive(); }

TAction::TAction(TActionList* list, const QString& name, const QString& caption, const QList<QKeySequence>& shortcuts,
                 std::function<void()> onExecute)
    : TComponent(list, name), Caption(caption), ShortCuts(shortcuts), OnExecute(std::move(onExecute)), list_(list)
{
}

bool TAction::Execute()
{
    if (!Enabled || (list_ && list_->Suspended) || !OnExecute)
        return false;
    OnExecute();
    return true;
}

TActionList::TActionList(QWidget* window, TComponent* owner, const QString& name)
    : TComponent(owner, name), window_(window)
{
}

TAction* TActionList::Add(const QString& name, const QString& caption, const QKeySequence& shortcut,
                          std::function<void()> onExecute)
{
    // An empty key sequence becomes an empty list, so the loop in the other Add makes no QShortcut
    // for it.
    return Add(name, caption, shortcut.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{shortcut},
               std::move(onExecute));
}

TAction* TActionList::Add(const QString& name, const QString& caption, const QList<QKeySequence>& shortcuts,
                          std::function<void()> onExecute)
{
    auto* a = new TAction(this, name, caption, shortcuts, std::move(onExecute));
    if (!window_)
        return a;
    for (const QKeySequence& key : shortcuts) {
        auto* sc = new QShortcut(key, window_);
        sc->setContext(Qt::WindowShortcut);
        // The shortcut holds a raw pointer to the action, which must stay alive while the key can
        // fire.
        QObject::connect(sc, &QShortcut::activated, this, Guarded([a] { a->Execute(); }));
        shortcuts_.push_back(sc);
    }
    return a;
}

TAction* TActionList::Find(const QString& name) const { return dynamic_cast<TAction*>(FindComponent(name)); }
