#pragma once
// The moment a window has painted for the first time, as the start-up
// benches stop their clock at it.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `dupa` once the window `fereastra` has painted for the first time:
// right after the first paint event of the window or of a widget on it.
class PrimaPictare : public QObject {
public:
    PrimaPictare(QWidget* fereastra, std::function<void()> dupa) : fereastra_(fereastra), dupa_(std::move(dupa))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !pictat_) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->window() == fereastra_) {
                pictat_ = true;
                QTimer::singleShot(0, dupa_);
            }
        }
        return false;
    }

private:
    QWidget* fereastra_;
    std::function<void()> dupa_;
    bool pictat_ = false;
};

