#pragma once
// The ordinary payslip: one framed payslip per row of calcul_stat open in
// extra_dm's qCalcul, one under the other on A4, cut apart along a printed
// line; four columns (identity and time, gross pay, other rights,
// contributions and net pay) and, with ArataDetalii, the allowances and
// deductions the person has under the box.
#include "payroll/LiniiDetaliu.h"
#include "shell/BenziRaport.h"

#include <memory>

class TqrFluturasLichidare : public TQuickRep {
public:
    explicit TqrFluturasLichidare(TComponent* owner = nullptr);
    ~TqrFluturasLichidare() override;

    // Set by the caller before each preview.
    bool ArataDetalii = false;

    TQRBand* QRBand1;
    TQRLabel *QRLabel3, *numefirma, *QRLabel11, *QRLabel14, *QRLabel81, *QRLabel82, *QRLabel107, *comp1, *QRLabel6;
    TQRExpr *QRDBText24, *QRDBText22, *QRDBText59, *QRDBText32, *QRDBText58, *QRDBText57, *QRExpr11, *comp2;
    TQRShape *QRShape1, *QRShape2, *QRShape38, *QRShape39, *QRShape44;
    TQRImage* QRImage1;
    // The detail labels, two a line: the allowances (ql11 to ql30, then
    // qls21 on) under the first two columns, the deductions (ql51 to ql70,
    // then qlr21 on) under the last two.
    std::unique_ptr<payroll::GrilaLinii> Sporuri, Retineri;

    void QuickRepBeforePrint();
    void QRBand1BeforePrint();

    // The allowance and deduction lines of the person printed last.
    int NumarSporuri = 0, NumarRetineri = 0;

private:
    // The band with `linii` lines of details under the box (0: none).
    void AsazaBanda(int linii);
    void Coloana1();
    void Coloana2();
    void Coloana3();
    void Coloana4();

    payroll::LiniiDetaliu linii_{payroll::CatalogRetineri::Toate};
    CeluleProiectate celule_;
    struct Proiect {
        TQRCustomLabel* eticheta;
        QString text;
        bool enabled;
    };
    std::vector<Proiect> proiect_;
};

extern TqrFluturasLichidare* qrFluturasLichidare;
