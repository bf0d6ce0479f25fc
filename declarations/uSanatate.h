#pragma once
// The health declaration ("Declaratie sanatate"): the houses with their
// amounts due and paid (corrected on the screen), the month's payment
// orders of the contributions, the rectification box, the amount to recover
// from the fund for earlier months, the five annexes printed, the six dBase
// files of a house saved, and the health-insurance contract with its two
// annexes printed and saved. The declaration is calculated when the screen
// shows and again before the files are saved.
#include "declarations/EcranDeclaratie.h"
#include "platform/ui/Instanta.h"

#include <QHash>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QuenorGrid;
class TDataSource;
class TZQuery;

class TfSanatate : public TEcranDeclaratie {
    Q_OBJECT
public:
    explicit TfSanatate(TComponent* owner = nullptr);
    ~TfSanatate() override;

    enum class Stare { Rasfoire, EditareSume, EditareOP };

    // The houses and the house the declaration is for.
    QuenorGrid* dbgCase;
    QComboBox* CasaDeclaratie;  // "Declaratia se depune la casa de asigurari"
    QGroupBox* PanouSume;
    QLineEdit *Esdta, *Esdla, *Esvta, *Esvla;
    QCheckBox* Virat;  // "Contributia asiguratilor a fost virata"
    QPushButton *ModificaSume, *SalveazaSume;

    // The payment orders of the month.
    QuenorGrid* dbgOP;
    QGroupBox* PanouOP;
    QLineEdit *Enrop, *Edataop, *Evalop;
    QComboBox* Tippl;
    QPushButton *AdaugaOP, *ModificaOP, *StergeOP, *SalveazaOP;

    QCheckBox* cb;       // "Declaratie rectificativa"
    QLineEdit* ESuma;    // "Suma de recuperat de la FUNASS pentru lunile anterioare"
    qint64 SumaAnterioara = 0;

    QPushButton *Anexa3a, *Anexa3b, *Anexa3c, *Concedii1, *Concedii2, *Toate, *j13;
    QPushButton *Contract, *Contract1, *Contract2, *SalveazaContract, *Internet;
    QPushButton* Sabloane;  // the three templates, each opened to be edited

    Stare StareEcran() const { return stare_; }
    // The house chosen (its id), 0 when there is none.
    int CasaAleasa() const;
    // The house of the employer's seat (the chosen one when none is).
    int CasaSediu() const;
    void AlegeCasa(int id);

    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    void ModificaSumeClick();
    void SalveazaSumeClick();
    void RenuntaSume();
    void AdaugaOPClick();
    void ModificaOPClick();
    void StergeOPClick();
    void SalveazaOPClick();
    void RenuntaOP();
    void cbClick();
    void Anexa3aClick();
    void Anexa3bClick();
    void Anexa3cClick();
    void Concedii1Click();
    void Concedii2Click();
    void ToateClick();
    void j13Click();  // the declaration's files
    void ContractClick();
    void Contract1Click();
    void Contract2Click();
    void SalveazaContractClick();

private:
    bool Calcul(bool refresh, bool viratAsigurati = false, bool pentruSalvare = false);
    // The edit's amount, when it is a whole number.
    std::optional<qint64> SumaScrisa() const;
    void CitesteCase(int id);
    void CitesteOrdine(int id);
    void UmplePanouSume();
    void SeteazaStare(Stare s);
    bool IntreabaInlocuirea(const QString& folder, const QStringList& nume);
    // The folder asked, the clerk asked before files of those names are
    // replaced, the files written; an error told. False when nothing was
    // written.
    bool SalveazaFisiere(const std::function<QStringList()>& nume, const std::function<void(const QString&)>& scrie);

    TZQuery *qCase_, *qOrdine_;
    TDataSource *sCase_, *sOrdine_;
    Stare stare_ = Stare::Rasfoire;
    // The amount to recover as the month's parameters held it when the window opened.
    qint64 sumaCitita_ = 0;
    int idOrdine_ = 0;  // the order in edit, 0 for a new one
    QHash<QString, QString> ordineCitita_;
    bool sincronizare_ = false;
    Instanta<TForm> instanta_;
};
