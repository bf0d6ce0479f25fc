#pragma once
// The current employee of dm's tPersonal on one page, read-only: identity,
// contract, address and work book as lines on the left; the month's
// allowances, the dependants, the bank accounts, the medical leaves of the
// last twelve months and the holiday of this year on the right. Two buttons
// walk to the previous and next employee of the list.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QPushButton;
class TDBGrid;
class TDataSource;

class TfArataPersoana : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfArataPersoana(TComponent* owner = nullptr);

    QLabel* Label1;
    QPushButton *Prima, *Ultima, *j4;
    QLabel *Label6, *CNP, *marca, *functia, *Label5, *Label2, *Label3, *Label4, *Label7, *Label8, *Label12, *Label13,
        *Label14, *Label15, *Label16, *Label18, *Label19, *Label20, *Label21, *Label11, *Label10, *Label9, *ll1, *ll2;
    TDBGrid *DBGrid5, *JvDBGrid1, *DBGrid6, *DBGrid3, *JvDBGrid2;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    void PrimaClick();
    void UltimaClick();
    void AfiseazaPersoana();

private:
    TDataSource *sManevra2_, *sManevra3_;
    Instanta<TForm> instanta_;
};
