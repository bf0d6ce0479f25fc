#pragma once
// What the pickers over a catalogue share: the keys of their list and the
// filter a caller puts on a shared table for as long as a screen works.
#include "platform/db/DataSet.h"
#include "platform/ui/Form.h"

#include <functional>

// Esc cancels, Insert adds a row through the catalogue's editor (the
// picker stays open), Enter chooses.
inline void TastaListaAlegere(TForm& picker, int& key, const std::function<void()>& adauga,
                              const std::function<void()>& alege)
{
    switch (key) {
    case Qt::Key_Escape:
        key = 0;
        picker.SetModalResult(mrCancel);
        break;
    case Qt::Key_Insert:
        key = 0;
        adauga();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        alege();
        break;
    default:
        break;
    }
}

// Filters a table and takes the filter away again on every way out.
class FiltruTemporar {
public:
    FiltruTemporar(TDataSet* tabel, const QString& filtru) : tabel_(tabel)
    {
        tabel_->SetFilter(filtru);
        tabel_->SetFiltered(true);
    }
    ~FiltruTemporar()
    {
        tabel_->SetFiltered(false);
        tabel_->SetFilter(QString());
    }
    FiltruTemporar(const FiltruTemporar&) = delete;
    FiltruTemporar& operator=(const FiltruTemporar&) = delete;

private:
    TDataSet* tabel_;
};
