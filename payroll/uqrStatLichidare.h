#pragma once
// The payroll sheet "Stat plata lichidare" of one section: for every
// employee the grid of figures of his calcul_stat row, optionally followed
// by the lines of every allowance and deduction kind of the company with
// his amount of each; then the section's totals and the signatures.
//
// The rows are those of extra_dm->qCalcul, opened by the caller, who also
// sets the labels t1..t3, QRLabel2, QRLabel49, QRLabel157, QRLabel163 and
// enables Datal. Each preparation starts from the designed layout.
#include "payroll/GrilaStat.h"
#include "payroll/LiniiDetaliu.h"
#include "payroll/ProiectRaport.h"
#include "platform/report/QuickRep.h"
#include "shell/Ecrane.h"

#include <memory>

class TqrStatLichidare : public TQuickRep, public RaportStatDiferente {
public:
    explicit TqrStatLichidare(TComponent* owner = nullptr);
    ~TqrStatLichidare() override;

    // Print the allowance and deduction lines of each employee.
    bool ArataDetalii = false;
    // Difference mode: allowances against the company period of
    // SchemaDiferenta, no deduction lines.
    bool StatDiferenta = false;
    QString SchemaDiferenta;
    // (in RulareStatLichidare.cpp, beside the ordinary run's labels)
    void PrevizualizeazaDiferente(const QString& sectia, const QString& schema) override;

    // The person band's height, in the layout's units (pixels of 1/96
    // inch), for a person with A allowance and D deduction lines.
    static int InaltimeBandaPersoana(bool detalii, int A, int D);
    static constexpr double MmPeUnitate = 25.4 / 96;

    TQRBand *QRBand1, *QRBand2, *QRBand4, *QRBand7, *QRBand8;  // title, page header, person, summary, page footer
    TQRLabel *numefirma, *t1, *t2, *t3, *QRLabel1, *QRLabel2, *QRLabel112, *QRLabel72;
    TQRDBText *sectiaTitlu, *sectiaAntet;
    TQRLabel *QRLabel49, *QRLabel157, *QRLabel163, *certifica, *QRLabel75, *QRLabel76, *QRLabel77;
    TQRSysData* Datal;
    TQRShape *QRShape11, *QRShape49, *QRShape58, *QRShape17, *QRShape50;
    std::unique_ptr<payroll::GrilaStat> grila;
    std::unique_ptr<payroll::GrilaLinii> sporuri, retineri;

    void QuickRepBeforePrint();
    void QRBand4BeforePrint();
    void QRBand7BeforePrint();

private:
    void AplicaTipSalarizare(int tip);
    // The person band and its lines for A allowance and D deduction lines;
    // without detail lines the band ends under the grid.
    void InaltimeBanda(bool detalii, int A, int D);

    payroll::LiniiDetaliu linii_;
    payroll::ProiectRaport proiect_;
};

extern TqrStatLichidare* qrStatLichidare;
