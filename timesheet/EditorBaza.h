#pragma once
// What the two editors of the leave bases share: the section's employees
// on the left, the panel of the employee's base row (dm's tBazaCm) beside
// them. Enter on the list edits the row of the employee shown (made when he
// has none), "De acord" saves and "Renunta" drops the changes; Enter moves
// through the fields and, on the last, saves; Esc in a field drops the
// changes, on the list closes the window.
#include "shell/uAspect.h"

#include <vector>

class QHBoxLayout;
class QPushButton;
class QuenorGrid;
class QVBoxLayout;
class TDBComboBox;
class TDBEdit;

namespace timesheet {

class TEditorBaza : public TDialogKelbo {
    Q_OBJECT
public:
    // The window's caption while browsing, the one before the employee's
    // name while editing, and the caption of the take-over button.
    TEditorBaza(TComponent* owner, const QString& nume, const QString& titlu, const QString& titluEditare,
                const QString& preluare);
    ~TEditorBaza() override;

    QuenorGrid* dbg;
    QWidget* panel;
    QPushButton *DeAcord, *Renunta;
    // The take-over of the window from the month rows, while editing.
    QPushButton* Preluare;

    // true: the panel on the employee shown, his row in edit; false: back
    // to the list.
    virtual void ModEditare(bool editare);
    void DeAcordClick();
    void RenuntaClick();
    virtual void PreluareClick() = 0;
    void dbgKeyDown(int& key, int shift);
    void CampKeyDown(QWidget* camp, int& key, int shift);

protected:
    // A field of the row, visited in the order the fields were made.
    TDBEdit* Camp(QWidget* parinte, const QString& coloana, int latime = 60);
    // The month of a slot, by name, storing 1..12.
    TDBComboBox* ListaLuni(QWidget* parinte, const QString& coloana);
    // The base row of the employee the list shows, positioned and made when
    // missing; his id, 0 when the list is empty.
    int AsiguraRandul();
    // The take-over asks first; the employee whose row is being edited
    // once the clerk agrees, 0 otherwise.
    static int IncepePreluarea(const QString& intrebare);
    // Writes a whole number into a field of the row being edited.
    static void Scrie(const QString& coloana, qint64 valoare);

    QHBoxLayout* continut_;  // the list, then the right-hand column
    QVBoxLayout* dreapta_;
    // The take-over, then "De acord" and "Renunta", for the window to place.
    QHBoxLayout* butoane_;

private:
    void legaTaste(QWidget* camp);

    QString titlu_;
    QString titluEditare_;
    std::vector<QWidget*> campuri_;
};

}  // namespace timesheet
