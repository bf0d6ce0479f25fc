#pragma once
// The research sums' small windows: the research contracts (number and
// date) and the options of the research statement (by contract or by a day
// of the current month). No screen opens them yet.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QCalendarWidget;
class QLabel;
class QPushButton;
class QRadioButton;
class QuenorGrid;
class QWidget;
class TDBEdit;
class TDBLookupComboBox;

class TfContracteCercetare : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfContracteCercetare(TComponent* owner = nullptr);
    ~TfContracteCercetare() override;
    TDBEdit *DBEdit1, *DBEdit2;
    QPushButton *Adauga, *Contracte, *Renunta;
    QWidget* p;
    QuenorGrid* grid;
    // Opens straight on the list of contracts.
    bool ModLista = false;

    void FormShow() override;
    void AdaugaClick();
    void RenuntaClick();
    void ContracteClick();
    void gridKeyDown(int& key, int shift);
    void CampKeyDown(int& key, int shift);
};
extern TfContracteCercetare* fContracteCercetare;

class TfCereZiua : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCereZiua(TComponent* owner = nullptr);
    ~TfCereZiua() override;
    QCalendarWidget* calendar;
    QRadioButton *contr, *zi;
    QLabel* Label1;
    TDBLookupComboBox* combo;
    QPushButton *JvXPButton1, *JvXPButton2;
    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;

private:
    void alege();
};
extern TfCereZiua* fCereZiua;
