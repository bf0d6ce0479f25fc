#pragma once
// The declaration 112 screen ("Declaratia 112"): the month's employer
// figures the declaration reads (the current period's rows of cap2 and
// a12, held in edit while the screen shows), the obligation rows of d100
// with their editor, and the buttons that generate the declaration,
// rebuild the obligation list, write the PDF to CD and print annexes 1.1
// and 1.2 from the file that was written.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QuenorGrid;
class QWidget;
class TBrowseForFolderDialog;
class TDBCheckBox;
class TDBEdit;

class TfDeclUnica : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfDeclUnica(TComponent* owner = nullptr);

    QWidget *Panel1, *Panel2, *panel;
    QGroupBox *Somaj, *Pensii;
    // The cap2 and a12 edits, in their entry order.
    QList<TDBEdit*> EditariPerioada;
    QPushButton* Button2;  // "&Initializare"
    QuenorGrid* dbg2;
    TDBCheckBox* DBCheckBox4;
    TDBEdit *DBEdit37, *DBEdit38;
    QCheckBox* cb;
    QPushButton *JvXPButton1, *cd, *JvXPButton2, *JvXPButton3, *j4;
    // The declaration folder; the one chosen at a generation stays for the
    // rest of the run.
    TBrowseForFolderDialog* bffd1;

    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;

    void ModEditare(bool editare);
    bool InEditare() const { return editare_; }

    void dbg2KeyDown(int& key, int shift);
    void DBEdit17KeyDown(int& key, int shift);
    void DBEdit37KeyDown(int& key, int shift);
    void DBEdit38KeyDown(int& key, int shift);
    void JvXPButton1KeyDown(int& key, int shift);
    void j4Click();

    void JvXPButton1Click();  // the generation
    void Button2Click();      // the obligation list rebuilt
    // Whether the company has its obligation rows; their rebuild, unasked.
    bool AreObligatii() const;
    void InitializeazaObligatii();
    void cdClick();           // the PDF to CD
    void JvXPButton2Click();  // annex 1.1
    void JvXPButton3Click();  // annex 1.2

    // The declaration folder now, and the path of the current period's
    // declaration file in it ("xml" or "pdf").
    QString FolderDeclaratie();
    QString CaleDeclaratie(const QString& extensie);

private:
    void CreeazaPerioada(QWidget* parinte);
    void CreeazaObligatii(QWidget* parinte);
    // The period rows saved when edited; false (the error shown) when one
    // cannot be.
    bool SalveazaPerioada();
    // The current period's rows made when missing and put into edit.
    void EditeazaPerioada();

    bool editare_ = false;
    Instanta<TForm> instanta_;
};
