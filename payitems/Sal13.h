#pragma once
// The 13th salary: the twelve monthly base amounts of a year (their screen
// and their breakdown with the 13th salary at a percent), the percent and
// year dialog, the menu that stores the computed gross as the current
// month's 13th salary, prints its statement, payslips and summary, and
// rebuilds the base salaries of past months.
#include "payitems/RaportLista.h"
#include "payitems/quStatSume.h"
#include "platform/core/Currency.h"
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"
#include "shell/uAspect.h"

#include <array>
#include <map>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QuenorGrid;
class QWidget;
class TDataSource;
class TZQuery;

namespace payitems {

// The column of the month rows the 13th salary is computed on, by the
// setting Sal13: 0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat; empty for
// any other value.
QString ColoanaSal13(int index);
// app.ini [Configurari] Sal13, read every time (default 0).
int CitesteSal13();
// The 13th salary of a year's total at a percent: R(total x percent / 1200).
int64_t PrimaSal13(int64_t total, int procent);

// The employer's transfers on the 13th salary: the nine rates of the month's
// parameters row (0 when it has none) and the five gross totals.
struct BruteSal13 {
    int64_t contracte = 0, functionari = 0, grupa1 = 0, grupa2 = 0, grupa3 = 0;
};
struct CoteSal13 {
    Currency somaj, sanatate, fambp, cci, garantare, itm, casGrupa3, casGrupa2, casGrupa1;
};
CoteSal13 CoteLunii();
struct ViramentSal13 {
    const char* eticheta;  // the label of the amount (SumaSom1 ...)
    QString procent;       // its rate label's text ("(0.5%)x")
    QString baza;          // its base label's text ("10000="), empty where none
    int64_t suma;
};
std::vector<ViramentSal13> ViramenteSal13(const BruteSal13& b, const CoteSal13& c);

// Rebuilds salbazalucrat and salbaza of the months luna1..luna2 of the
// current year from the stored month rows (the tariff and the permanent
// allowances), in one transaction. The persons passed over for having no
// hours a day are returned ("NUME PRENUME").
QStringList RecalculeazaSalariiBaza(int luna1, int luna2);

}  // namespace payitems

class TfSal13 : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSal13(TComponent* owner = nullptr);
    ~TfSal13() override;

    QLineEdit* an;
    QuenorGrid* dbg;
    QWidget* panel;
    QGroupBox* grup;
    std::array<QLineEdit*, 12> luna{};
    QPushButton *j1, *j2;
    TZQuery* tSal13;
    TDataSource* sSal13;

    // Binds the query to the current company and opens it on a year, the
    // Sal13 index and a section.
    void Leaga(int anul, int index, int sectia);

    void FormShow() override;
    void anKeyDown(int& key, int shift);
    void anExit();
    void dbgKeyDown(int& key, int shift);
    void luna_1KeyDown(int& key, int shift);
    // "&De acord": the twelve amounts, all or none.
    void j1Click();
    void j2Click();

private:
    void navigare();
    Instanta<TfSal13> instanta_;
};
extern TfSal13* fSal13;

class TfProcentAn : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfProcentAn(TComponent* owner = nullptr);
    ~TfProcentAn() override;
    QLineEdit *procent, *an;
    QPushButton *JvXPButton1, *JvXPButton2;
    void FormShow() override;
    void procentKeyDown(int& key, int shift);
    void anKeyDown(int& key, int shift);
    // The edits as whole numbers; a text that is not one raises the
    // conversion error.
    int Procent() const;
    int An() const;
};
extern TfProcentAn* fProcentAn;

class TqrDesfasurator : public TQuickRep {
public:
    TqrDesfasurator();
    TQRLabel *firma, *anul, *sectia, *procent, *prima, *t_prima;
    int64_t TotalPrima = 0;
};
extern TqrDesfasurator* qrDesfasurator;

// The summary by section with the employer's transfers ("Viramente
// unitate:") on the five gross totals its opener reads.
class TqrCentralizator_sal13 : public TqrStatSume {
public:
    TqrCentralizator_sal13(TDataSet* date, const std::vector<Coloana>& coloane);
    payitems::BruteSal13 Brute;  // BrutContracte, BrutFunctionari, BrutGrupa1..3
    // ProcSom1, bs1, SumaSom1 ... by name.
    std::map<QString, TQRLabel*> Etichete;
};
extern TqrStatSume* qrStatSal13;
extern TqrFluturasSume* qrFluturasSal13;
extern TqrCentralizator_sal13* qrCentralizator_sal13;

class TfModulSal13 : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfModulSal13(TComponent* owner = nullptr);
    void QuenorButton8Click();  // "Modificare date"
    void QuenorButton1Click();  // "Listare Desfasurator"
    void QuenorButton2Click();  // "Validare suma bruta"
    void QuenorButton3Click();  // "Stat salariul 13"
    void QuenorButton4Click();  // "Fluturasi salariul 13"
    void QuenorButton5Click();  // "Centralizator salariul 13"
    void QuenorButton6Click();  // "Recalculare salarii baza"

private:
    Instanta<TForm> instanta_;
};
