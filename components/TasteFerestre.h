#pragma once
// The keys of the form windows (the settings windows first): one handler per
// window sees every key of the controls given to it before the control does
// (Enter to the next control, Esc to cancel, a few shortcuts), as the old
// windows wired one OnKeyDown to all their controls.
#include "platform/ui/DbControls.h"

#include <QObject>
#include <QPushButton>
#include <QString>

class QWidget;

class RutareTaste : public QObject {
public:
    RutareTaste(QObject* parent, TKeyEvent handler);
    void Adauga(QWidget* control);
    // Every child control of the widget that takes the focus.
    void AdaugaCopii(QWidget* parinte);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TKeyEvent handler_;
};

// A push button of the dialogs: an accelerator from "&", never the default
// button (Enter on it moves on instead of pressing it).
QPushButton* ButonSetari(QWidget* parinte, const QString& nume, const QString& text);

bool EsteEnter(int key);

// Enter moves the focus as Tab does, so the control it reaches shows the
// focus mark (a drop-down too), which the style draws only after a move
// from the keyboard.
void MarcheazaMutareaDeLaTastatura(QWidget* control);
