#pragma once
// "Certificate concedii medicale": one medical-leave certificate of the
// employee of the timesheet (dm's tConcediiMedicale, put into insert or
// edit by the timesheet, which also posts or cancels it). The screen counts
// the working days of the period on the holidays calendar, reads the daily
// average from the calculation base (calcul_mediecocm) and computes each
// payer's amount as days x average x the code's percent. "De acord" checks
// the certificate, recomputes the days and amounts from what it finally
// holds and closes with OK; "A&nuleaza" or Esc closes with Cancel.
#include "platform/core/Currency.h"
#include "platform/ui/Instanta.h"
#include "rules/Exact.h"
#include "shell/uAspect.h"

#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class TDBCheckBox;
class TDBComboBox;
namespace timesheet { class TDBDateEdit; }
class TDBEdit;
class TDBText;

class TfConcediiMedicale : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfConcediiMedicale(TComponent* owner = nullptr);
    ~TfConcediiMedicale() override;

    // The employee's daily average as last read (rounded to two decimals
    // from March 2011), the base sum and days behind it.
    Exact MedieZilnica;
    int64_t SumaBaza = 0;
    int64_t ZileBaza = 0;
    // The percent of the current code, as a fraction.
    Exact ProcentCod;
    // True while the screen is shown.
    bool Afisat = false;

    QWidget* panel;
    TDBEdit *Serie, *Numar, *NumarZile, *MedieSugerata, *CodUrgent, *CodContag, *CnpCopil, *NrAviz;
    TDBEdit *ZileUnitate, *SumaUnitate, *ZileBfunass, *SumaBfunass, *ZileFambp, *SumaFambp, *ZileAccUnitate,
        *SumaAccUnitate;
    TDBComboBox* CodBoala;
    timesheet::TDBDateEdit *DeLa, *PanaLa, *DataAcord;
    TDBCheckBox *EInitial, *Cu80, *DinAltaLuna;
    TDBText *BazaCalc, *ZiBzCalc, *Medie;
    QLabel *EtichetaMedieSugerata, *StagiuIncomplet;
    QPushButton* EtichetaMedie;  // "Medie zilnica pentru calcul: ", opens the base
    QGroupBox* LocPrescriere;    // " Loc prescriere "
    QButtonGroup* Locuri;
    QPushButton *VerificaUrgent, *VerificaContag, *ConcediuInitial, *CalculConcediu, *DeAcord, *Anuleaza;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    // The fields that belong to the code are enabled (the others not); true
    // when the code is a whole number.
    bool CodBoalaExit();
    // The working days of the period and whether it ends in another month;
    // for another month, an average suggested from the base of the months
    // before it.
    void PanaLaExit();
    void CalculeazaProcent();
    // The four amounts; false (nothing changed) when the payers' days
    // exceed the certificate's.
    bool CalculeazaConcediu();
    void CalculConcediuClick();
    void DeAcordClick();
    void AnuleazaClick();
    void EInitialClick();
    void ConcediuInitialClick();
    // The average, a click away from the employee's calculation base.
    void EtichetaMedieClick();
    void VerificaUrgentClick();
    void VerificaContagClick();
    void CampKeyDown(QWidget* camp, int& key, int shift);

private:
    void arataMedia();
    // The period is refused (told) when it ends before it starts.
    bool perioadaValida();
    // The average the amounts are computed with.
    Exact medieDeCalcul() const;
    int idpers() const;
    // The average and base of an initial certificate of this month: the
    // employee's current ones.
    void medieCurenta();
    void scrieMedia(const Currency& medie, int64_t baza, int64_t zile);
    void urmatorul(QWidget* camp);
    void ordine(QWidget* camp);

    std::vector<QWidget*> ordine_;
    bool numara_ = false;
    // The average the screen itself last wrote; another one was typed.
    Currency medieScrisa_;
    Instanta<TForm> instanta_;
};

TfConcediiMedicale* ConcediiMedicale();
