#pragma once
// A window of tiles over the whole screen (the main window, the hubs and
// submenus): the background picture stretched over the window, the tiles in
// a grid whose outer rows and columns keep their distance to the edges,
// each tile pressed by its key mark on either keyboard; F11 opens the
// employee hub, Escape closes the window, and the caption goes into the
// banner when the window is activated and after every key.
//
// A window is its table of tiles: each tile names the right it needs and
// its action. A tile asks its right before the action runs (the refusal is
// shown); while a long work of the window runs (Ocupare) the tiles are
// disabled and the keys do nothing, so that no second work starts inside
// the first.
#include "platform/ui/Actions.h"
#include "platform/ui/Form.h"
#include "shell/Drepturi.h"

#include <QPixmap>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QProgressBar;
class TQuenorButton;

// A tile: its key mark, its caption, its place in the grid, the right it
// asks (none: every user) and what it does.
struct DalaFereastra {
    const char* marca;
    const char* caption;
    int rand, coloana;
    std::optional<Operatie> drept = std::nullopt;
    std::function<void()> actiune = {};
};

// The grid of a window: its columns and rows, the distances of the outer
// tiles to the edges and the least room between two columns.
struct GrilaDale {
    int coloane, randuri;
    int stanga = 40, sus = 60, dreapta = 40, jos = 60;
    int intre = 24;
};

class TFereastraDale : public TForm {
    Q_OBJECT
public:
    // Tile i (from 1) is dale[i - 1], named "QuenorButton<i>".
    TFereastraDale(TComponent* owner, const QString& nume, const QString& caption, std::vector<DalaFereastra> dale,
                   int coloane, int randuri);
    TFereastraDale(TComponent* owner, const QString& nume, const QString& caption, std::vector<DalaFereastra> dale,
                   const GrilaDale& grila);

    // 1..n; [0] is unused.
    std::vector<TQuenorButton*> QuenorButton;
    TActionList* ActionList1;
    TAction* Action1;  // F11: the employee hub

    void FormActivate() override;
    // While the window is busy no key does anything.
    void FormKeyDown(int& key, int shift) override;
    virtual void FormResize();
    // Tile i: nothing while the window is busy; its right asked, then its
    // action.
    virtual void QuenorButtonClick(int i);
    virtual void Action1Execute();
    // True while a long work of the window lets the message loop run.
    bool Ocupat() const { return ocupat_ > 0; }
    // The right tile i asks, if any.
    std::optional<Operatie> DreptDala(int i) const;

    // The window busy for as long as it lives, however the work ends; a
    // text given stands in the banner meanwhile. After, the keys come back
    // to the window (and to the control that had them).
    class Ocupare {
    public:
        explicit Ocupare(TFereastraDale& f, const QString& baner = QString());
        ~Ocupare();
        Ocupare(const Ocupare&) = delete;
        Ocupare& operator=(const Ocupare&) = delete;

    private:
        TFereastraDale& f_;
        bool baner_;
        QPointer<QWidget> focus_;
    };

protected:
    // The progress bar of a long work, hidden until it runs, named "pb".
    QProgressBar* BaraProgres();
    // Every tile disabled and the keys suspended while the window is busy,
    // given back after.
    void SeteazaOcupat(bool ocupat);
    // The tiles' look: large type and deep shadows (the main window) or
    // the dialogs' tiles.
    void DaleMari();
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AsazaButoanele();

    std::vector<DalaFereastra> dale_;
    GrilaDale grila_;
    int latimeDala_ = 209;
    QPixmap fundal_;
    int ocupat_ = 0;
};
