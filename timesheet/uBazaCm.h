#pragma once
// "Baza calcul concedii medicale": the medical-leave window of each
// employee's leave bases, twelve months with the days with contributions,
// the working days and the gross base, slot 1 the most recent. From the
// catalogue hub it lists the section's employees; from a certificate
// (DinConcedii) it edits that employee's window alone and prints the
// certificate's contribution stage.
#include "platform/ui/Instanta.h"
#include "timesheet/EditorBaza.h"

#include <array>

class QLabel;
class TDBComboBox;
class TDBText;
class TqrStagiuCotizare;

class TfBazaCm : public timesheet::TEditorBaza {
    Q_OBJECT
public:
    explicit TfBazaCm(TComponent* owner = nullptr);
    ~TfBazaCm() override;

    // Opened from the certificate screen, for the certificate's employee
    // (dm's tPersonal stands on him, tConcediiMedicale on the certificate).
    bool DinConcedii = false;

    QLabel* Antet;  // "Stagiul de cotizare ..."
    TDBText* DataAngajarii;
    std::array<TDBComboBox*, 12> Luna{};
    std::array<TDBEdit*, 12> Anul{}, Zc{}, Zl{}, Baza{};
    QPushButton *Listeaza, *Inchide;
    TqrStagiuCotizare* Raport;

    void FormShow() override;
    void ModEditare(bool editare) override;
    // "Preluare automata din lunile anterioare".
    void PreluareClick() override;
    // "Listeaza stagiu de cotizare".
    void ListeazaClick();

private:
    Instanta<TForm> instanta_;
};
