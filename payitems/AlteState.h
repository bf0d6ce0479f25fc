#pragma once
// The other amounts of education payrolls: the dialog that chooses the kind
// (hourly pay, cumulated posts, I.D.D.) and the list (statements per
// section, or a summary of the company or of a work point) and prepares
// qManevra, and its four A3 reports.
#include "platform/core/Currency.h"
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/RaportTabel.h"
#include "shell/uAspect.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace payitems {

// The hourly rate of a post: its monthly pay over its norm hours, divided by
// 1.15 for a post "cu 1,15", printed with two decimals in six characters;
// empty when the norm is under one hour.
QString TarifOrar(Currency incadrare, Currency orenorma, bool cu115);

}  // namespace payitems

// The hourly-pay (and I.D.D.) statement of a section: a person's posts one
// under the other with their total when he has more than one.
class TqrStatPartial : public RaportTabel {
public:
    TqrStatPartial();
    TQRLabel *luna, *denumire, *QRLabel8, *total;
    TQRShape* linie;
    TQRGroup* Grupa;
    TQRBand* subtotal;
    TQRSysData* Datal;
    int RanduriGrup = 0;
};

class TqrStatPartialCumul : public RaportTabel {
public:
    TqrStatPartialCumul();
    TQRLabel *luna, *denumire;
    TQRSysData* Datal;
};

// A summary of the hourly pay (cumul: of the cumulated posts) by section,
// internal and external staff on two lines and their total on a third.
class TqrCentralizatorPartial : public RaportTabel {
public:
    explicit TqrCentralizatorPartial(bool cumul);
    TQRLabel* luna;
    TQRSysData* Datal;
    // The detail's and the summary's three lines, by column.
    struct Linii {
        TQRLabel* valori[3][4];
    };
    Linii Detaliu3, Total3;

private:
    bool cumul_;
    Currency sume_[3][4];
};

extern TqrStatPartial* qrStatPartial;
extern TqrStatPartialCumul* qrStatPartialCumul;
extern TqrCentralizatorPartial *qrCentralizatorPartial, *qrCentralizatorPartialCumul;

class TfAlteState : public TDialogKelbo, public EcranAlteState {
    Q_OBJECT
public:
    explicit TfAlteState(TComponent* owner = nullptr);
    QGroupBox* actiuni;
    QPushButton *actiuniItems0, *actiuniItems4, *actiuniItems1;  // "Plata cu ora", "Cumul", "I.D.D"
    QRadioButton *r1, *r2, *r3;
    bool Cumul = false;

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    // An item of the bar: 0 hourly pay, 1 cumul, 2 I.D.D.
    void AlegeFel(int k);

    void ExtindeActiuni() override;
    bool StatePeSectii() const override;
    TQuickRep* RaportStat() override;
    TQuickRep* RaportCentralizator() override;

private:
    Instanta<TForm> instanta_;
};
