#pragma once
// Where a window shows again: at the place and the size it had when it was
// last hidden (as the clerk left it), whatever the window manager would
// make of a window shown anew, so that reopening never moves it; and never
// reaching below the screen's free area, frame included (a window that does
// not fit is raised, or made shorter when it is taller than the screen).
// A window that the program placed itself while it was hidden keeps that
// place; a maximised window is left to fill the screen.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

class WindowPlacement : public QObject {
public:
    // Watches `window` (a top-level widget) for the rest of its life.
    static void Keep(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowPlacement(QWidget* window);
    bool Placeable() const;
    void Remember();
    // False when the program placed the window itself meanwhile.
    bool Restore();
    void FitOnScreen();

    QWidget* window_;
    QRect last_;        // where it was when last hidden (null: never shown)
    QMargins frame_;    // its frame then
    bool fitPending_ = false;  // shown, and the window manager may still frame it
    bool fitting_ = false;
};
