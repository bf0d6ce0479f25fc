#pragma once
// Social aid: the hub, the beneficiaries with their co-insured persons, the
// month's amounts recalculated with the payment percentage, and the
// social-aid payroll.
#include "payitems/RaportLista.h"
#include "platform/core/Currency.h"
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"
#include "shell/uAspect.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QuenorGrid;
class QWidget;
class TDBEdit;
class TNav;

// The month's amount of every beneficiary: the amount due × the
// percentage, to the whole leu (halves up); a beneficiary without a row for
// the month gets one. The percentage is saved into the month's parameters
// row (tParametrii, when it is being edited) with the amounts, in one
// transaction. The rows written.
int RecalculeazaAjutoare(Currency procent);
// The recalculated amount of one beneficiary.
qint64 SumaRecalculata(Currency suma, Currency procent);

class TfModulAjutorSocial : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfModulAjutorSocial(TComponent* owner = nullptr);
    QProgressBar* pb;
    // Every tile first asks the advance hub's right.
    void QuenorButtonClick(int i) override;
    // "Borderou ajutor social".
    void QuenorButton2Click();

private:
    Instanta<TForm> instanta_;
};

class TfCoasigurati_sociali : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCoasigurati_sociali(TComponent* owner = nullptr);
    ~TfCoasigurati_sociali() override;
    TDBEdit *Nume, *Prenume, *CNP, *Adresa;
    QComboBox* Tip;
    QPushButton *BitBtn1, *BitBtn2;
    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    // The kind chosen is written into the row.
    void BitBtn1Click();
};
extern TfCoasigurati_sociali* fCoasigurati_sociali;

class TfAjutorSocial : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfAjutorSocial(TComponent* owner = nullptr);
    QuenorGrid *dbg, *QuenorGrid1;
    TNav* nav;
    QWidget* panel;
    TDBEdit *Nume, *Prenume, *Cnp, *Serie, *Numar, *Adresa, *Data, *Suma;
    QComboBox* Impozit;
    class TDBCheckBox* PlatesteSanatate;
    class TPelornAutoCompletitionEdit* PelornAutoCompletitionEdit3;  // "Casa asigurari"
    QPushButton *Adauga, *Modifica, *Sterge;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    // The co-insured persons of the beneficiary on screen.
    void ArataCoasigurati();
    void AdaugaClick();
    void ModificaClick();
    void StergeClick();
    // The keys of the list, of the panel's fields and of the co-insured list.
    void dbgKeyDown(int& key, int shift);
    void CampKeyDown(int& key, int shift);
    void QuenorGrid1KeyDown(int& key, int shift);

private:
    // The co-insured dialog over the current row of tCoasigurati_sociali.
    void editeazaCoasigurat();
    Instanta<TForm> instanta_;
};

class TfStatSocial : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfStatSocial(TComponent* owner = nullptr);
    TDBEdit* Procent;
    QPushButton *rec, *j1, *j2, *j4;
    QuenorGrid* dbg;
    QWidget* panel;
    TDBEdit *SumaCalc, *Incalzire, *Diferente;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void recClick();
    void dbgKeyDown(int& key, int shift);
    void j1Click();
    void j2Click();

private:
    void modLista(bool editare);
    Instanta<TForm> instanta_;
};

class TqStatSocial : public TqrLista {
public:
    TqStatSocial();
    TQRLabel *text, *procent, *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
};
extern TqStatSocial* qStatSocial;
