#pragma once
// The daily attendance sheet of one section and month: a grid over
// extra_dm's tPrezenta with the hours and the code of each day and the
// month's totals, edited in place. Holidays show blue, weekends red. F12
// opens the split of the current day (TfJustificare), F11 the attendance
// menu. A save of a row recomputes its totals through the data module
// while "recalculeaza totaluri" is ticked.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class TDataSet;
class TfPontajPrezenta;

namespace timesheet {

// The sheet's rows as the grid shows them. Columns as the grid counts them
// without the row indicator: 0 "Nume", 1 "Prenume", then for day d its
// hours at 2d and its code at 2d+1, then the totals.
class ModelPrezenta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelPrezenta(QObject* parent);

    void SetDataSet(TDataSet* ds) { ds_ = ds; }
    // Reads the rows again (after the dataset was reopened or filtered).
    void Reincarca();
    // The rows' values shown again, the rows the same (after a save).
    void Actualizeaza();
    // The cell a value was last typed into; invalid before the first.
    QPersistentModelIndex UltimaScrisa() const { return ultimaScrisa_; }
    // The codes of the catalogue: a stored code it lacks shows empty.
    void SetCoduri(const QSet<QString>& coduri) { coduri_ = coduri; }
    void SetCuloare(int coloana, const QColor& c) { culori_[size_t(coloana)] = c; }
    QColor Culoare(int coloana) const { return culori_[size_t(coloana)]; }
    QString Camp(int coloana) const { return campuri_[size_t(coloana)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    TDataSet* ds_ = nullptr;
    QPersistentModelIndex ultimaScrisa_;
    std::vector<QString> campuri_, titluri_;
    std::vector<QColor> culori_;
    QSet<QString> coduri_;
};

class GrilaPrezenta : public QTableView {
    Q_OBJECT
public:
    GrilaPrezenta(TfPontajPrezenta* fereastra, ModelPrezenta* model);
    // The current cell as the old grid counted it: the row indicator is
    // column 0, so day d's hours are column 2d+1 and its code 2d+2.
    int ColoanaCurenta() const;
    void SetColoanaCurenta(int coloana);
    // The grid's current row follows the dataset's.
    void UrmeazaSetul();
    // The rows read again (the dataset reopened, filtered or refreshed):
    // the current cell goes to the dataset's row and keeps its column.
    void Reincarca();
    // What the clerk typed into the open cell goes into its row, and the
    // cell's editor closes.
    void InchideEditorul();
    // The dataset stands on the row of the current cell, the row being
    // edited saved first when it is another; false when there is no cell.
    bool LaRandulCelulei();
    // A cell's editor is open.
    bool Editeaza() const { return state() == QAbstractItemView::EditingState; }
    // "Nume" and "Prenume" kept in view over the days and the totals: a
    // view of the same rows and selection laid over the grid's left edge,
    // showing those two columns alone, scrolled with the grid's rows.
    QTableView* Numele() const { return numele_; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;

private:
    void SeteazaCelula(int rand, int coloana);
    // The names' view made, and laid over the two columns it shows.
    void InghetaNumele();
    void AseazaNumele();
    int LatimeNume() const;

    QTableView* numele_ = nullptr;

    TfPontajPrezenta* fereastra_;
    bool sincronizare_ = false;
    // The current cell's column, kept over a reading of the rows again.
    int coloana_ = 0;
};

}  // namespace timesheet

class TfPontajPrezenta : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfPontajPrezenta(TComponent* owner = nullptr);
    ~TfPontajPrezenta() override;

    // Cleared by the writers that post many rows, so that their posts are
    // not recomputed.
    bool RecalculareActiva = true;
    // Set while the per-day editor posts the row.
    bool SalvareJustificare = false;

    timesheet::ModelPrezenta* model;
    timesheet::GrilaPrezenta* dbg1;
    QCheckBox* RecalculeazaTotaluri;  // "recalculeaza totaluri"
    QLabel *EtichetaMeniu, *EtichetaPeZi;
    QProgressBar* pb;
    QMenu* jvpop;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    // The colours of the day columns for the current month.
    void ColoreazaZilele();
    // The grid shows the dataset again, on its current row, and takes the focus.
    void Reimprospateaza();

    // Keys of the grid: Esc, F11, F12, Enter (posts the row).
    void dbg1KeyDown(int& key, int shift);
    // The attendance menu, unless it is showing.
    void ArataMeniu();
    // The split of the current day (F12): only on a day's hours cell.
    void EditarePeZi();
    // Saves the row being edited (the data module then recomputes it);
    // the grid keeps its current cell.
    void SalveazaRandul();
    // The column of the cell whose day a save of the current row
    // recomputes, as the old grid counted it: the cell last typed into on
    // that row, else the current cell.
    int ColoanaSalvata() const;
    // The day of the current cell when it is an hours cell, else 0.
    int ZiuaCelulei() const;
};

TfPontajPrezenta* PontajPrezenta();
