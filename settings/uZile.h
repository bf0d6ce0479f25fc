#pragma once
// The working days of each month, one table for all companies
// (zilelucratoare): a list, newest month first, and an edit panel that is
// enabled only while a row is added or modified.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLineEdit;
class QPushButton;
class QuenorGrid;
class TDataSource;
class TZQuery;

class TfZile : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfZile(TComponent* owner = nullptr);

    TZQuery* qry;
    TDataSource* sqry;
    QuenorGrid* grid;
    QLineEdit* anul;   // "Anul"
    QLineEdit* luna;   // "Luna"
    QLineEdit* zile;   // "Zile normate"
    QPushButton* Adauga;
    QPushButton* Sterge;
    QPushButton* Modifica;
    QPushButton* DeAcord;
    QPushButton* Renunta;
    QPushButton* inchide;

    bool ModEditare() const { return modEditare_; }

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void AdaugaClick();
    void ModificaClick();
    void DeAcordClick();
    void RenuntaClick();
    void StergeClick();
    void gridKeyDown(int& key, int shift);
    void editKeyDown(int& key, int shift);

private:
    void modEditare(bool editare);
    void arataRandul();
    bool cautaRandul();
    bool modEditare_ = false;
    Instanta<TfZile> instanta_;
};

extern TfZile* fZile;
