#pragma once
// What the shared pickers have in common: the tick list with its keys, and
// the routing of a control's keys to the window's key handler.
#include <QList>
#include <QListWidget>
#include <functional>

class QLabel;
class QWidget;

// A key handler as the windows write them; setting the key to 0 consumes it.
using TTastaApasata = std::function<void(int& key, int shift)>;

// Sends the key presses of a control to a handler before the control sees
// them.
void LegaTaste(QWidget* control, TTastaApasata handler);

// A list with a tick box on every line; each line keeps the id of the row
// it shows.
class TListaBife : public QListWidget {
    Q_OBJECT
public:
    TListaBife(QWidget* parent, const QString& name);

    void Adauga(const QString& text, int id);
    int Linii() const { return count(); }
    // The line's tick; a line past the last one reads as the last one (the
    // callers walk their rows with an index held at the last line).
    bool Bifat(int linie) const;
    void SetBifat(int linie, bool bifat);
    void BifeazaToate(bool bifat);
    // The ids of the ticked lines, in list order.
    QList<int> IdBifate() const;

    // Ticks the current line; false when there is none.
    bool BifeazaCurenta();
    // The numeric keypad's "*" ticks every line and "-" clears every tick;
    // true (and the key consumed) when the key was one of them.
    bool TastaBifeTotale(int& key);
    // The keys of a picker over the list: "*" and "-" as above, Enter ticks
    // the current line and chooses (mrOk, none without a current line), Esc
    // gives up (mrCancel); 0 for any other key, which is left alone.
    int TastaAlegere(int& key);

    TTastaApasata OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The hint shown under both tick lists.
inline QString TextBifeTotale() { return QStringLiteral("(* / - ) selectare / deselectare totala"); }

// A picker's tick list over the top of its window, `inaltime` pixels high,
// and the hint of the "*" and "-" keys under it (in `indiciu`); the list's
// keys go to `taste`.
TListaBife* ListaBifeInFereastra(QWidget* fereastra, int latime, int inaltime, QLabel*& indiciu, TTastaApasata taste);
