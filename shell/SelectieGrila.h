#pragma once
// A picker over a catalogue of the data module: one grid of the catalogue's
// names, whole rows; Enter chooses (OK), Esc and the close button cancel.
// The choice is the catalogue's current row.
#include "shell/uAspect.h"

class TDataSource;
class TDBGrid;

class TSelectieGrila : public TDialogKelbo {
    Q_OBJECT
public:
    TSelectieGrila(TComponent* owner, const QString& name, TDataSource* sursa, int latime);

    TDBGrid* DBGrid1;

    void FormShow() override;
    void DBGrid1KeyDown(int& key, int shift);

protected:
    // Whether the show moves the catalogue to its first row.
    bool LaPrimulRand = false;
};
