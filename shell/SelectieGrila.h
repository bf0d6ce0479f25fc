#pragma once
// A picker over a catalogue of the data module: one grid of the catalogue's
// names, whole rows; Enter chooses (OK), Esc and the close button cancel.
// The choice is the catalogue's current row.
#include "shell/uAspect.h"

#include <functional>

class QLabel;
class TDataSource;
class TDBGrid;

class TSelectieGrila : public TDialogKelbo {
    Q_OBJECT
public:
    TSelectieGrila(TComponent* owner, const QString& name, TDataSource* sursa, int latime);

    TDBGrid* DBGrid1;
    QLabel* Gol = nullptr;  // shown while the catalogue is empty (IndiciuGol)

    void FormShow() override;
    void DBGrid1KeyDown(int& key, int shift);

protected:
    // Whether the show moves the catalogue to its first row.
    bool LaPrimulRand = false;
    // The line shown under the list while the catalogue has no row, its
    // text made each time the window shows.
    void IndiciuGol(std::function<QString()> text);

private:
    std::function<QString()> textGol_;
};
