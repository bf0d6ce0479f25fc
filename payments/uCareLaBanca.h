#pragma once
// The bank report ("Raportare banca"): the month's card amounts of one bank,
// as a transfer slip ("Borderou") or as the bank's payment file
// ("Discheta") in the bank's format.
#include "payments/FisiereBanca.h"
#include "platform/ui/Form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class TQuickRep;

class TfCareLaBanca : public TForm {
    Q_OBJECT
public:
    explicit TfCareLaBanca(TComponent* owner = nullptr);
    ~TfCareLaBanca() override;

    QComboBox* DBLookupComboBox1;
    QDateEdit* data;
    QRadioButton* rg1[7];
    QCheckBox *comision, *surse;
    QPushButton *but, *b2, *j4;
    // Under the bank list when the catalogue has none.
    QLabel* FaraBanci;

    // The folder the bank file goes to ("" when the clerk gives up); a
    // folder dialog unless a test puts another chooser here.
    std::function<QString()> AlegeFolder;

    QString TextPlata;
    bool Ocupat = false;

    int Suma() const;
    void FormShow() override;
    // The list and total queries for the bank, amount kind and commission
    // chosen (extra_dm's qTransferaLaBanca, dm's qManevra); TextPlata.
    void PregatesteRaportarea();
    void butClick();
    void b2Click();

    // The bank chosen (its banci.id), 0 when the catalogue is empty.
    int IdBanca() const;
    // The rows of the list and the total, for the bank chosen, in the
    // order its format's file lists them: the list's order with the family
    // name as the file writes it (OrdineaSubNume), or, for a format that
    // writes no name, by what it writes (OrdoneazaDupaCeScrie).
    std::vector<payments::RandBanca> Randuri(int tipRaportare);
    long long TotalLista();
    payments::ContextBanca Context();

private:
    QString coloana_;
};

// The transfer slip "TRANSFER LA BANCA".
TQuickRep* TransferLaBanca();
