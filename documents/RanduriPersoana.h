#pragma once
// What the decisions and the additional acts windows share: the employees
// on the left, the selected employee's rows on the right (a query that the
// data module reopens as the employee changes), the bar "Adauga",
// "Modifica", "Sterge", "Listeaza", and the edit panel over the row being
// added or changed in the whole-table dataset, shown only while editing.
#include "platform/ui/Form.h"

class QPushButton;
class QVBoxLayout;
class QuenorGrid;
class QWidget;
class TDataSource;
class TZQuery;
class TZTable;

namespace documents {

class RanduriPersoana : public TForm {
    Q_OBJECT
public:
    RanduriPersoana(const QString& nume, const QString& titlu, TZTable* tabel, TZQuery* lista,
                    TDataSource* sursaLista);

    QuenorGrid* dbg;          // the employees
    QuenorGrid* dbg_decizii;  // the employee's rows
    QWidget* panel_butoane;
    QPushButton *j_adauga, *j_modifica, *j_sterge, *j_listare;
    QWidget* panel;  // the edit panel
    QPushButton *j1, *j2;  // "&De acord", "A&nuleaza (Esc)"

    void ModEditare(bool editare);
    void j_adaugaClick();
    void j_modificaClick();
    void j_stergeClick();
    void j1Click();
    void j2Click();
    void j_listareClick();
    void dbgKeyDown(int& key, int shift);
    void dbg_deciziiKeyDown(int& key, int shift);
    // Enter moves to the next control, Esc gives up the edit.
    void numarKeyDown(int& key, int shift);

    // Reads the current employee's rows again.
    void Reciteste();

protected:
    // The panel's layout, for the fields of each window.
    QVBoxLayout* campuri;
    // The first field of the panel.
    QWidget* primulCamp = nullptr;
    // Sets the panel's keys on the controls made so far.
    void LegaTastePanou();

    // A new row's own values (idpers is set).
    virtual void LaAdaugare() {}
    // Before the row is saved.
    virtual void InainteDeSalvare() {}
    // After it was saved.
    virtual void DupaSalvare() {}
    // Prints the current row of the list.
    virtual void Listeaza() = 0;

    TZTable* tabel_;
    TZQuery* lista_;

private:
    bool AreRanduri() const;
    // The table on the list's current row; false when it is not there.
    bool LaRandulListei();
};

}  // namespace documents
