#pragma once
// Piece-work ("Operatii acord") of the employees of one section: the
// operations and pieces of each day of the current month, the realisation
// percent applied to chosen employees' month rows, and the individual
// piece-work sheet. The opener filters dm's tPersonal to the section.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QuenorGrid;
class TDBGrid;

class TfAcord : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfAcord(TComponent* owner = nullptr);
    ~TfAcord() override;

    QuenorGrid* dbg;
    QWidget *panel, *pann;
    QLineEdit* Edit1;  // "Ziua"
    TDBGrid* DBLookupListBox1;
    QPushButton *Adauga, *Modifica, *Sterge, *Inapoi, *Fisa, *Procent, *Inchide;

    void FormShow() override;
    void ModEditare(bool editare);
    void AfiseazaOperatii(int zi);

    void dbgKeyDown(int& key, int shift);
    void Edit1KeyDown(int& key, int shift);
    void ListaKeyDown(int& key, int shift);
    void AdaugaClick();
    void ModificaClick();
    void StergeClick();
    void FisaClick();
    void ProcentClick();

    // The day accepted in "Ziua", 0 when none.
    int Ziua() const { return ziua_; }

private:
    // The operation appended or put into modify, edited in the picker and
    // saved (SalveazaDinDialog).
    void editeazaOperatia();

    int ziua_ = 0;
    Instanta<TForm> instanta_;
};

// The realisation percent P written into the current month rows of the
// employees, with sumaacord = trunc(tarifar x orelucrate x P / (H x Z x
// 100) + 0.5), H the employee's daily norm and Z the month's working days
// (21 without a parameters row). Nothing with Z = 0; an employee without a
// daily norm or a month row is passed by. The rows written.
int InitializeazaProcentRealizari(const QList<int>& persoane, int procent);

TfAcord* Acord();
