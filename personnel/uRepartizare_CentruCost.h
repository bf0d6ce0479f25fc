#pragma once
// The cost centres of one employee by day: the intervals of repartizare_
// centre in which he works for a centre, shown for the current month as a
// grid of its days (an "X" on each day an interval covers, clipped to the
// month), each day column in the colour of its centre, legal holidays blue
// and weekends red. Intervals are added, changed and deleted here, and the
// employee's month can be copied to the others of his section.
//
// The opener makes the employee the current row of tPersonal.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QColor>
#include <QDate>
#include <array>

class QPushButton;
class QuenorGrid;
class TDataSource;
class TDBEdit;
class TDBLookupComboBox;
class TZReadOnlyQuery;

class TfRepartizare_CentruCost : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfRepartizare_CentruCost(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    // The month's grid, read from the temporary table repartizare.
    TZReadOnlyQuery* tRepartizare;
    TDataSource* sRepartizare;
    QWidget* Panel1;  // the interval being edited
    TDBEdit* data_start;
    TDBEdit* data_sfarsit;
    TDBLookupComboBox* DBLookupComboBox1;  // "Centru de cost"
    QPushButton* JvXPButton1;              // "&De acord"
    QWidget* Panel2;
    QPushButton *b1, *b2, *b3;  // "&Adauga", "&Modifica", "&Sterge"
    QPushButton* JvXPButton2;   // the copy to the section
    QPushButton* JvXPButton3;   // the copy to the work team (no action)
    QPushButton* j4;            // closes

    // The colour of day d's column (1..31).
    QColor CuloareZi(int zi) const { return culori_[size_t(zi)]; }

    // Fills the grid with the employee's intervals of the current month.
    void AfiseazaRepartizarea();
    // Edit mode (the interval's panel open) or browse mode, the grid filled
    // first when asked.
    void ModEditare(bool editare, bool umple = false);

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    void tRepartizareAfterScroll();
    void b1Click();
    void b2Click();
    void b3Click();
    void JvXPButton1Click();
    void JvXPButton2Click();
    void j4Click();
    void dbgKeyDown(int& key, int shift);
    // The fields of the interval: Enter moves on, Esc drops the edit; Ins in
    // the centre opens the cost-centre editor.
    void CampKeyDown(QWidget* camp, int& key, int shift);

private:
    int idPersoana() const;
    // Drops the interval being edited and goes back to the grid.
    void renunta();
    // The current grid row's interval made current in tRepartizare_centre.
    bool intervalulRandului();

    std::array<QColor, 32> culori_{};
    Instanta<TForm> instanta_;
};

// The employee's intervals of the month [prima, ultima] become those of the
// month for every other employee of the section (those who left included):
// their intervals inside the month go, those that cross its edges keep the
// part outside, and the employee's, clipped to the month, are copied to
// each; other months are not touched. One transaction.
void CopiazaRepartizareaLunii(int idpers, int idsectie, const QDate& prima, const QDate& ultima);
