#pragma once
// The occupation codes (COR): the classification of the shared table cor,
// from which the clerk gives the employee being edited his code, and with
// it, when he wants, his function; and the load of the classification from
// the file that comes beside the program.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QProgressBar;
class QPushButton;
class QuenorGrid;

class TfCataCor : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCataCor(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    QPushButton* BitBtn1;  // "&Adauga cor"
    QPushButton* BitBtn2;  // "Adauga cor si &functie"
    QPushButton* BitBtn3;  // "A&nuleaza"
    QPushButton* BitBtn4;  // "Actualizeaza nomenclator COR"
    QProgressBar* ProgressBar1;

    void FormShow() override;
    // The employee (tPersonal in edit or insert) takes the chosen code.
    void BitBtn1Click();
    // ...and, as his function, the occupation's name cut to 29 letters,
    // added to the functions when they lack it.
    void BitBtn2Click();
    // Loads the classification from its file, after the clerk's yes.
    void BitBtn4Click();
    // Enter in the list is "&Adauga cor", Esc closes.
    void dbgKeyDown(int& key, int shift);

private:
    bool persoanaInEditare() const;

    Instanta<TfCataCor> instanta_;
};

extern TfCataCor* fCataCor;
