#pragma once
// The printed fiscal sheet (form 210) of one employee for one year: one A4
// page from his fiscal record, with the employer's identification and the
// signatory set as captions.
#include "fiscal/FiseFiscale.h"
#include "platform/report/QuickRep.h"

#include <QHash>

class TqrListareFisaFiscala : public TQuickRep {
public:
    TqrListareFisaFiscala();
    ~TqrListareFisaFiscala() override;

    TQRBand* TitleBand1;
    // The captions set at run time.
    TQRLabel *an, *are, *nuare, *rec, *cod_a, *nume, *adresa, *numer, *functie;

    // The record's values into the boxes named "d_" + the column of dec210.
    void Umple(const fiscal::RandDec210& r);
    TQRLabel* Camp(const QString& coloana) const { return campuri_.value(coloana); }

private:
    QHash<QString, TQRLabel*> campuri_;
};

extern TqrListareFisaFiscala* qrListareFisaFiscala;
