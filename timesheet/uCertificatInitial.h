#pragma once
// "Certificat initial": links a continuation certificate to the initial
// certificate of the same illness. It lists the employee's initial
// certificates of any month; "<<" (or a double click) copies the chosen
// one's series, number, average and base into the certificate being edited
// (dm's tConcediiMedicale), whose fields it also shows for typing.
#include "platform/core/Currency.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QPushButton;
class TDataSource;
class TDBEdit;
class TDBGrid;
class TZQuery;

class TfCertificatInitial : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCertificatInitial(TComponent* owner = nullptr);
    ~TfCertificatInitial() override;

    // The chosen initial certificate's average as it was stored; 0 while
    // none was chosen since the certificate screen was last shown.
    Currency MedieInitial;

    TZQuery* qInitiale;
    TDataSource* sInitiale;
    TDBGrid* dbg;
    TDBEdit *Seriei, *Numari, *Medie, *BazaCalc, *ZiBzCalc;
    QPushButton *Preia, *DeAcord;  // "<<", "&De acord"

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    // "<<": the chosen certificate into the one being edited.
    void PreiaClick();
    void CampKeyDown(QWidget* camp, int& key, int shift);

private:
    Instanta<TfCertificatInitial> instanta_;
};

extern TfCertificatInitial* fCertificatInitial;
