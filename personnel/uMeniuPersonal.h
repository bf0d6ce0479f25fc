#pragma once
// The employee hub: the company's employees, a search by employee number,
// the action bar "Operatiuni" whose items open the screens of one employee
// (his card, personal data, money rights, timesheet, advance, premiums,
// other rights and transfer) and "Detalii salariat". Enter on an employee
// chooses him and opens the bar; a second Enter shows his details.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QToolButton;
class QuenorGrid;

class TfMeniuPersonal : public TDialogKelbo, public EcranMeniuPersonal {
    Q_OBJECT
public:
    explicit TfMeniuPersonal(TComponent* owner = nullptr);

    QuenorGrid* dbg;            // the employees
    QLineEdit* Edit1;           // "Marca"
    QPushButton* SpeedButton1;  // the search
    QWidget* JvXPBar1;          // "Operatiuni"
    QToolButton* Titlu;         // its heading, which opens and closes it
    QList<QPushButton*> Operatii;  // its items, in the order shown
    QPushButton* BitBtn1;       // "Detalii salariat"
    QPushButton* Inchide;       // the glyph in the corner

    // The employee chosen with Enter; every item comes back to him.
    int IdPersoana = 0;
    // An employee was chosen: the next Enter shows his details.
    bool PersoanaAleasa = false;

    bool BaraDeschisa() const;
    void DeschideBara(bool deschisa);

    void ScrieMarca(const QString& marca) override;

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void dbgKeyDown(int& key, int shift);
    // Locates the employee whose marca is the typed text exactly.
    void CautaMarca();
    void DetaliiSalariatClick();
    // Item i of the bar (0..7).
    void OperatieClick(int i);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Instanta<TForm> instanta_;
};
