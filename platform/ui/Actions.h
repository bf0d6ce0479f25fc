#pragma once
// Timers and action lists: small components over QTimer and QShortcut.
#include "platform/core/Component.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QShortcut;
class QTimer;
class QWidget;

class TTimer : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TTimer(TComponent* owner = nullptr, const QString& name = QString());
    ~TTimer() override;
    void SetInterval(int ms);
    int Interval() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;
    std::function<void()> OnTimer;

private:
    QTimer* timer_;
};

class TActionList;

class TAction : public TComponent {
public:
    TAction(TActionList* list, const QString& name, const QString& caption, const QList<QKeySequence>& shortcuts,
            std::function<void()> onExecute);
    QString Caption;
    // The main shortcut first, then the secondary ones.
    QList<QKeySequence> ShortCuts;
    std::function<void()> OnExecute;
    bool Enabled = true;
    // Runs the action unless it or its list is switched off; true when it ran.
    bool Execute();

private:
    TActionList* list_;
};

// The actions of a window with their shortcuts; while Suspended, no
// shortcut fires.
class TActionList : public QObject, public TComponent {
    Q_OBJECT
public:
    TActionList(QWidget* window, TComponent* owner = nullptr, const QString& name = QString());
    TAction* Add(const QString& name, const QString& caption, const QKeySequence& shortcut,
                 std::function<void()> onExecute);
    // An action with a main shortcut and secondary ones.
    TAction* Add(const QString& name, const QString& caption, const QList<QKeySequence>& shortcuts,
                 std::function<void()> onExecute);
    bool Suspended = false;
    TAction* Find(const QString& name) const;

private:
    QWidget* window_;
    std::vector<QShortcut*> shortcuts_;
};
