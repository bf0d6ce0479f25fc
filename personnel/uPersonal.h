#pragma once
// The employee card: the employees of one section are added, modified and
// deleted here, with their identity, contract, working time, contribution
// switches, place in the organisation and dependants. The record, its
// starting values and its statements are dm's tPersonal and uPersonal; the
// opener filters tPersonal to the section and positions tSectii on it.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <memory>

namespace personnel { class PanouCampuri; }
class QLabel;
class QPushButton;
class QStackedWidget;
class QuenorGrid;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TNav;
class TPelornAutoCompletitionEdit;

class TfPersonal : public TDialogKelbo, public EcranPersonal {
    Q_OBJECT
public:
    explicit TfPersonal(TComponent* owner = nullptr);
    ~TfPersonal() override;

    TNav* navigator = nullptr;
    QuenorGrid* dbg;
    QWidget* panel;

    TDBEdit *DBEditNume, *DBEditCnp, *DBEditMarca, *DBEditCor, *DBEditFunctia, *DBEditPlecatLa;
    TPelornAutoCompletitionEdit* CasaAsigurari;
    // "Functie"; the catalogue hub finds it by this name.
    TPelornAutoCompletitionEdit* PelornAutoCompletitionEdit1;
    QLabel* LabelConducere;  // "cu functie de conducere" / "Functie in unitate"
    TDBComboBox *GrupaMunca, *IndicatorCs, *TipVenit, *TipBonus, *TipContract, *TipAsigurat, *TipSalariat;
    TDBLookupComboBox *Compartiment, *Formatie;
    TDBCheckBox *FunctieDeBaza, *SeDepuneFisa, *Integrare;
    QStackedWidget* PageControl1;  // "Tip salariat" or "Integrare"
    QPushButton* CautaCor;         // "&Cauta Cor"
    TDBGrid* ListaCoasigurati;     // "Persoane in intretinere"
    QPushButton *AdaugaCoasigurat, *ModificaCoasigurat, *StergeCoasigurat;

    void AlegeListaFunctii(TDataSource* sursa, const QString& coloana) override;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    // ---- keys ----
    // The list: Esc closes, Insert adds, Delete deletes, Enter modifies.
    void dbgKeyDown(int& key, int shift);
    // Every field of the panel: Enter moves on (testing the CNP first), Esc
    // cancels the edit.
    void CampKeyDown(QWidget* camp, int& key, int shift);
    void ListaCoasiguratiKeyDown(int& key, int shift);

    // ---- leaving a field ----
    // Another employee with the same CNP is named (only a warning).
    void CnpExit();
    // functia takes the name of the function chosen.
    void FunctieExit();
    // "Tip venit" is for those whose main job is elsewhere.
    void FunctieDeBazaClick();
    void FunctieDeBazaExit();
    // The special-conditions indicator is for special conditions only.
    void GrupaMuncaExit();
    // Local councillors pay no unemployment contribution.
    void TipContractExit();
    // The work teams of the department chosen.
    void CompartimentExit();
    void CautaCorClick();

    // ---- dependants ----
    void AdaugaCoasiguratClick();
    void ModificaCoasiguratClick();
    void StergeCoasiguratClick();

private:
    void construiestePanoul();
    void NavInainteActiune();
    void NavDupaEditare();
    void NavDupaActiune();
    void NavInainteSalvare();
    // Saves the person; one without a health-insurance house is told of.
    void SalveazaPersoana();
    // The list of dependants shows the current employee's.
    void filtreazaCoasiguratii();
    void activeazaButoaneCoasigurati(bool panouDeschis);
    bool areCoasigurati() const;
    void pregatesteTipSalarizare();
    // A dependant appended but not saved is dropped with the edit.
    void renuntaLaCoasiguratNou();
    // The dependant appended or put into modify, edited in its dialog and
    // saved on its own (SalveazaDinDialog).
    void salveazaCoasigurat();
    void functieNouaInLista(TPelornAutoCompletitionEdit& functie);

    std::unique_ptr<personnel::PanouCampuri> campuri_;
    int tipSalarizare_ = 0;
    Instanta<TForm> instanta_;
};

// The card as the start-up creates it, or null.
TfPersonal* FisaPersonal();
