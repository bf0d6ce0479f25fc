#pragma once
// The timesheet: the month's hours, days and amounts of the employees of one
// section, entered one employee at a time over dm's qSalarizare (the month
// row joined with the employee). The norm check says when the sheet does
// not add up; leaving some fields runs the rules that fill amounts (net to
// gross, holiday pay, achievement, output bonus, technical unemployment);
// "De acord" saves the row and runs the meal-ticket compensation.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"
#include "shell/uextra_dm.h"
#include "rules/NetBrut.h"

#include <QHash>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QuenorGrid;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBGrid;

class TfPontajSalarizare : public TDialogKelbo, public EcranPontaj {
    Q_OBJECT
public:
    explicit TfPontajSalarizare(TComponent* owner = nullptr);
    ~TfPontajSalarizare() override;

    // The row entered does not add up to the month's norm.
    bool Necorelat = false;
    // Medical-leave days of the person's certificates of the month.
    int ZileMedicale = 0;
    // An Enter confirmed a field (read by the pause-minutes rule).
    bool DupaEnter = false;

    QuenorGrid* dbg;
    QLabel* PanelNecorelat;  // "Pontaj necorelat!"
    QWidget* panel;
    TDBEdit *OreNorma, *OreLucrate, *OreInvoire, *OreInvoireRetribuite, *Zlp, *ZileCfs, *OreNemotivate;
    TDBEdit *ZileNelucrate, *Diurna, *PanaLa, *ZileCo, *SumaBruta, *ProcentRealizari, *SumaAcord, *OreL329;
    TDBEdit *ZileCmNeplatit, *ZileCrestereCopil, *SumaCmFaraSomaj;
    TDBEdit *OreLucrateRegie, *OreStopProductie, *MinAcord, *MinRegie, *MinPauza, *Randament, *ZileSt;
    TDBCheckBox *CsSt, *ImpSt;
    QLineEdit *RealizariNete, *AdaosNet;  // "Relizari nete", "Adaos net"
    QLabel *EtichetaOreNorma, *EtichetaDiurna, *EtichetaProcent;
    // The page of the payroll kind, its tabs hidden: general, schools,
    // hospitals, universities.
    QStackedWidget* PaginaTip;
    TDBGrid* ListaCertificate;     // "Certificate concedii medicale"
    QTextBrowser* SumarConcedii;   // "Zile concedii medicale"
    QPushButton *DeAcord, *Anuleaza, *AdaugaCertificat, *ModificaCertificat, *StergeCertificat, *OreSporuri,
        *EsalonareCo;

    // ---- what the data module and other screens ask ----
    void AfiseazaConcediiMedicale() override;
    void ArataOreNorma(bool vizibil) override;
    void CompensareTichete() override;

    // Edit mode (the panel on one employee) or browse mode (the list).
    void ModEditare(bool editare);
    // The norm check: true when the row does not add up (the warning
    // follows it).
    bool Corelat();

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // ---- keys ----
    void dbgKeyDown(int& key, int shift);
    void CampKeyDown(QWidget* camp, int& key, int shift);

    // ---- buttons ----
    void DeAcordClick();
    void AnuleazaClick();
    void OreSporuriClick();
    void EsalonareCoClick();
    void AdaugaCertificatClick();
    void ModificaCertificatClick();
    void StergeCertificatClick();

    // ---- the field rules ----
    void OreLucrateEnter();
    void OreLucrateExit();
    void OreLucrateRegieExit();
    void SumaBrutaExit();
    void ZileCoExit();
    void ProcentRealizariExit();
    void RandamentExit();
    // Enter in "Zile som.tehnic": the technical-unemployment allowance.
    void ZileStEnter();
    // Enter in "Relizari nete" or "Adaos net": the net-to-gross search.
    void CautaNetBrut(VariantaNetBrut varianta);

private:
    void construiestePanoul();
    QWidget* grupa(QWidget* parinte, const QString& titlu, QGridLayout*& grila, int perechi);
    TDBEdit* camp(QGridLayout* grila, const QString& coloana, const QString& eticheta, QLabel** label = nullptr);
    TDBCheckBox* bifa(QGridLayout* grila, const QString& coloana, const QString& text, int latime = 1);
    void aseaza(QGridLayout* grila, QWidget* control, QLabel* label, int latime = 1);
    // Moves to the next field of the panel that can take the focus.
    void campulUrmator(QWidget* camp);
    void arataAvertizare();
    void activeazaCertificate(bool panouDeschis);
    bool areCertificate() const;
    // The certificate appended or put into modify, edited in its screen and
    // saved (SalveazaDinDialog), then the list shown again.
    void salveazaCertificat();
    // Saves what was typed (so that the server's calculation sees it), reads
    // the employee's calculation and puts the row back into edit.
    RandCalcul calculDupaSalvare();
    RandCalcul calcul();
    int idpers() const;
    // The parameters row of the current month, positioned.
    TDataSet* parametri() const;
    int tipSalarizare_ = 0;
    bool oreNormaVizibile_ = false;
    std::vector<QWidget*> ordine_;
    QHash<QWidget*, int> pozitie_;
    Instanta<TForm> instanta_;
};

// The timesheet as the start-up creates it, or null.
TfPontajSalarizare* PontajSalarizare();
