#pragma once
// The labour-inspectorate commission declaration on its statutory form, one
// A4 portrait page, filled from the validated record.
#include "platform/report/QuickRep.h"

#include <QHash>

class TrLunff : public TQuickRep {
public:
    TrLunff();
    ~TrLunff() override;

    // The filled labels by name (densus, den, denumire, initiala, luna, cui,
    // judet, localitate, str, nr, bloc, scara, ap, sect, codpostal,
    // telefon, email, banca, cont, c75, c25, lunajos, nrsal, fondlunsal,
    // comdat, comac, comdat_comac, numerep, prenumerep, funcrep, fal).
    TQRLabel* L(const QString& nume) const { return etichete_.value(nume); }

private:
    QHash<QString, TQRLabel*> etichete_;
};

extern TrLunff* rLunff;

// The legal-form texts of the form, by the company's prefix and suffix
// codes; empty for a code the company data does not offer.
QString TextPrefixItm(int cod);
QString TextSufixItm(int cod);
