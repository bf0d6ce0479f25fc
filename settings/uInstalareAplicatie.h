#pragma once
// The company data: the current company's row of scheme_salarii and four
// fields of the parameters row of its working month, saved together. A
// save that changes the working month or year starts the program again,
// since every bound text of the data modules carries the period.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <QHash>
#include <functional>

class QPushButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class RutareTaste;

class TfInstalareAplicatie : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfInstalareAplicatie(TComponent* owner = nullptr);

    TDBEdit* DBEdit1;        // "Nume firma"
    TDBComboBox* prefix;     // "Tip": the legal-form prefix
    TDBComboBox* sufix;      // "Forma de proprietate:"
    TDBEdit* JvDBMaskEdit2;  // "C.U.I./C.N.P.A."
    TDBLookupComboBox* judet;
    TDBComboBox* codtara;
    TDBEdit* sector;
    TDBCheckBox* lichidareainluna;
    TDBEdit* DBEdit16;  // "Luna de lucru"
    TDBEdit* DBEdit17;  // "Anul de lucru"
    QPushButton* jvx3;  // "&De acord"
    QPushButton* JvXPButton1;  // "Sigla"
    TDBComboBox* tipsalarizare;
    TDBCheckBox* neplatitor_tva;
    QPushButton* j4;  // the close glyph

    // The control of a column (of scheme_salarii or parametri).
    QWidget* Control(const QString& coloana) const { return controale_.value(coloana); }

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void jvx3Click();
    void j4Click();
    void JvXPButton1Click();
    void DBEdit1KeyDown(int& key, int shift);
    void DBEdit17KeyDown(int& key, int shift);
    void JvDBMaskEdit2KeyDown(int& key, int shift);

private:
    TDBEdit* camp(const QString& coloana, const QString& eticheta, bool dinParametri = false);
    TDBEdit* editColoana(QWidget* parinte, const QString& coloana, bool dinParametri);
    void aseaza(QWidget* control, const QString& eticheta);
    // Label-edit pairs (column, label) on one line spanning the grid.
    void randBanca(std::initializer_list<std::pair<QString, QString>> campuri);
    void salveazaImpreuna();
    // Tells the clerk when no health-insurance house is the company's seat.
    void AvertizeazaFaraCasaSediu();

    QHash<QString, QWidget*> controale_;
    class QGridLayout* grila_;
    int pozitie_ = 0;
    Instanta<TfInstalareAplicatie> instanta_;
    // The special-operations hub opens the window through this one.
    Instanta<TForm> ecran_{FerestreDeSetari.InstalareAplicatie, this};
};

extern TfInstalareAplicatie* fInstalareAplicatie;

// Starts the program again after the working period changed: the program's
// own binary, by its absolute path, once this instance has ended. Tests put
// their own routine here.
extern std::function<void()> RepornireAplicatie;
void RepornesteAplicatia();
