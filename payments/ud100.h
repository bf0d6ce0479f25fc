#pragma once
// "Declaratia la bugetul consolidat": the month's D100 and D102 obligation
// rows (one tab each, the amounts typed in the edit panel), their files,
// and the month's payment orders and slips to the treasury with their
// printing.
#include "payments/ObligatiiBugetare.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QuenorGrid;
class TBrowseForFolderDialog;
class TDBCheckBox;
class TDBEdit;
class TZTable;
struct DocumentPlata;
struct FirmaPredare;

class Tfd100 : public TDialogKelbo {
    Q_OBJECT
public:
    explicit Tfd100(TComponent* owner = nullptr);
    ~Tfd100() override;

    QTabWidget* pc1;
    QWidget *TabSheet1, *TabSheet2;
    QuenorGrid *dbg, *dbg2;
    QPushButton *Button2, *Button1;  // "&Initializare" of D100 and of D102
    QWidget* panel;
    TDBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit16;
    TDBCheckBox* DBCheckBox4;
    QLabel* Label2;
    QLineEdit* ve1;  // total of the payments made by reducing pay rights
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton6, *JvXPButton5, *JvXPButton7;
    TBrowseForFolderDialog* bffd1;
    QWidget* Panel1;
    QuenorGrid* DBLookupListBox1;  // the month's orders
    QLineEdit *Edit1, *Edit2;      // last order number, day of generation
    QComboBox* DBLookupComboBox1;  // treasury (id as item data)
    QPushButton *generare, *j7, *j6, *j8, *JvXPButton3, *JvXPButton4, *JvXPButton9, *j4;
    QCheckBox *exop, *exfv;

    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;

    void ModEditare(bool editare);
    // Tab 0 shows D100, tab 1 D102.
    void ArataTab(int tab);
    // "&Initializare": asks, then rebuilds the table whole.
    void Button2Click() { Initializeaza(payments::DeclaratieD100); }
    void Button1Click() { Initializeaza(payments::DeclaratieD102); }

    // The declaration file in a folder the clerk picks (D100 1, D102 0);
    // decl100.txt and the form printer (D100 1, D102 0, reductions 2).
    void SalvareDeclaratie(int fel);
    void ListareDeclaratie(int fel);

    void generareClick();
    void j7Click();
    void j6Click();
    void j8Click();
    // The current document to its printer: order (brontiel), slip (vanelop).
    void JvXPButton3Click();
    void JvXPButton4Click();
    // "Listare borderou OP/FV": the documents of one payment day.
    void JvXPButton9Click();

    // The number typed in ve1 (0 when empty).
    int64_t TotalDiminuari() const;
    // The largest order number of the month, 1 with none.
    int UltimulNumar() const;

private:
    TZTable* Tabel() const;
    void Initializeaza(payments::FelDeclaratie fel);
    void RandMinim();
    void LasaMinim();
    void TiparesteDocument(bool foaie);
    // Whole numbers typed in Edit1 and Edit2; false, with the message,
    // when one is not.
    bool CitesteNumerele(int& ultim, int& zi);
    bool deschis_ = false;  // between FormShow and FormClose
    Instanta<TForm> instanta_;
};

namespace payments {
// The company's row as the hand-off files and the declaration head print it.
FirmaPredare FirmaCurenta();
AntetDeclaratie AntetFirma();
}  // namespace payments
