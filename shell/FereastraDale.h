#pragma once
// A hub of tiles over the whole screen (the catalogue hub, the personnel
// submenu): the background picture stretched over the window, the tiles in
// a grid whose outer rows and columns keep their distance to the edges,
// each tile pressed by its key mark; F11 opens the employee hub, Escape
// closes the window, and the caption goes into the banner when the window
// is activated and after every key.
#include "platform/ui/Actions.h"
#include "platform/ui/Form.h"

#include <QPixmap>
#include <vector>

class TQuenorButton;

// A tile: its key mark, its caption and its place in the grid.
struct DalaFereastra {
    const char* marca;
    const char* caption;
    int rand, coloana;
};

class TFereastraDale : public TForm {
    Q_OBJECT
public:
    // Tile i (from 1) is dale[i - 1], named "QuenorButton<i>".
    TFereastraDale(TComponent* owner, const QString& nume, const QString& caption, std::vector<DalaFereastra> dale,
                   int coloane, int randuri);

    // 1..n; [0] is unused.
    std::vector<TQuenorButton*> QuenorButton;
    TActionList* ActionList1;
    TAction* Action1;  // F11: the employee hub

    void FormActivate() override;
    void FormKeyDown(int& key, int shift) override;
    void FormResize();
    // QuenorButton1Click, QuenorButton2Click...
    virtual void QuenorButtonClick(int i) = 0;
    virtual void Action1Execute();
    // True while a long work of the window lets the message loop run.
    bool Ocupat() const { return ocupat_; }

protected:
    // Every tile disabled while the window is busy, enabled again after.
    void SeteazaOcupat(bool ocupat);
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AsazaButoanele();

    std::vector<DalaFereastra> dale_;
    int coloane_, randuri_;
    int latimeDala_ = 209;
    QPixmap fundal_;
    bool ocupat_ = false;
};
