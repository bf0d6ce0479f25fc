#pragma once
// The program settings: options of the workstation (app.ini, section
// Configurari, most of them also members of dm), options of the company
// that the payroll functions read (the current month's parametri row) and
// the update choice (salarii.xml). Stored on "&De acord" only.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <QHash>
#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TDBComboBox;
class TDBEdit;
class TDBGrid;

class TfConfigurari : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfConfigurari(TComponent* owner = nullptr);

    // The check boxes of app.ini by key, those of parametri by column.
    QHash<QString, QCheckBox*> BifeIni;
    QHash<QString, QCheckBox*> BifeParametri;
    // The two items of each radio group of parametri, by column; the second
    // stores true.
    QHash<QString, std::array<QRadioButton*, 2>> RadioParametri;
    std::array<QRadioButton*, 2> sortareSelectie{};  // "Nume", "Cod ordine"
    std::array<QRadioButton*, 2> sortareListe{};
    QComboBox* sal13;                 // "Salariul 13 se calculeaza la"
    TDBGrid* scheme;                  // "Schema contabilitate"
    QCheckBox* descarcActualizarile;  // "Descarca automat actualizarile de pe internet"
    TDBComboBox* pastrareavans;
    TDBComboBox* pastrezpensii;
    TDBEdit* limita_impozit_tichete;
    QPushButton* JvXPButton1;  // "&De acord"
    QPushButton* JvXPButton2;  // "Re&nunta"
    QPushButton* JvXPButton3;  // "Directoare Cumul"
    QScrollArea* zonaOptiuni;  // every option, above the buttons

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();

    // Once the accounting schemas could not be read, the choice stays off
    // for the rest of the run.
    static bool ListaSchemeIndisponibila;

private:
    void citesteControale();
    bool listaDeschisa_ = false;
    Instanta<TfConfigurari> instanta_;
    // The special-operations hub opens the window through this one.
    Instanta<TForm> ecran_{FerestreDeSetari.Configurari, this};
};

extern TfConfigurari* fConfigurari;
