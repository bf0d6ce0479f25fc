#pragma once
// A window of tiles over the whole screen (the main window, the hubs and
// submenus): the background picture stretched over the window, the tiles in
// a grid whose outer rows and columns keep their distance to the edges,
// each tile pressed by its key mark on either keyboard; F11 opens the
// employee hub, Escape closes the window, and the caption goes into the
// banner when the window is activated and after every key.
//
// A window is its table of tiles: each tile names the right it needs, its
// action, the other faces it takes with a setting (the customer's switch,
// the salary type, the month) and its look. A tile asks its right before
// the action runs (the refusal is shown); a tile with no action is inert:
// drawn disabled, deaf to its key and its click. While a long work of the
// window runs (Ocupare) every tile is disabled and the keys do nothing, so
// that no second work starts inside the first; after it, each tile is as
// its face makes it.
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

// Another face of a tile, while its setting holds: the caption and the
// action it has instead of the table's (none: the tile is inert).
struct FataDala {
    std::function<bool()> cand;
    const char* caption;
    std::function<void()> actiune = {};
};

// How a tile is drawn: as the window's tiles are, or plain (a cross-hatched
// shadow and a white border).
enum class AspectDala { Obisnuit, Simplu };

// A tile: its key mark, its caption, its place in the grid, the right it
// asks (none: every user), what it does (nothing: the tile is inert), its
// other faces (the first whose setting holds is shown instead; asked each
// time the window shows or is activated, and when the tile is pressed) and
// its look.
struct DalaFereastra {
    const char* marca;
    const char* caption;
    int rand, coloana;
    std::optional<Operatie> drept = std::nullopt;
    std::function<void()> actiune = {};
    std::vector<FataDala> fete = {};
    AspectDala aspect = AspectDala::Obisnuit;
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

    // Each tile takes the face its setting gives it now.
    void FormShow() override;
    void FormActivate() override;
    // While the window is busy no key does anything.
    void FormKeyDown(int& key, int shift) override;
    virtual void FormResize();
    // Tile i: nothing while the window is busy; its face taken, and unless
    // it is inert, its right asked, then its action.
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
    // given back after to the tiles that are not inert.
    void SeteazaOcupat(bool ocupat);
    // The tiles' look: large type and deep shadows (the main window) or
    // the dialogs' tiles.
    void DaleMari();
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AsazaButoanele();
    // The caption and action tile i shows now (the table's, or the face
    // whose setting holds), put on the tile with its state.
    const std::function<void()>& AplicaFata(size_t i);
    void AplicaFetele();

    std::vector<DalaFereastra> dale_;
    GrilaDale grila_;
    int latimeDala_ = 209;
    QPixmap fundal_;
    int ocupat_ = 0;
};
