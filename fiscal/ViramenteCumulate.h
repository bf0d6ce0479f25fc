#pragma once
// The group's list of transfers from the summed transfer totals: the
// employer's contributions worked out on the cumulated bases with the
// month's rates, the withholdings, the deductions and the cards, as the
// texts of the transfers report's labels.
#include "platform/core/Currency.h"

#include <QHash>
#include <QString>

namespace fiscal {

// The month's rates (percentages) and the payroll type.
struct CoteViramente {
    Currency somaj, garantare, casGrupa1, casGrupa2, casGrupa3, sanatate, sanatateSalariat, fambp, cci, itm;
    int tipSalarizare = 0;
};

struct ListaViramenteCumulate {
    QHash<QString, QString> texte;  // label -> caption
    QHash<QString, bool> vizibil;   // labels shown or hidden
    qint64 total = 0;               // N, the grand total
    qint64 retineri = 0;            // the deductions total
};

// The rate as the list prints it: its shortest decimal text with the
// program's separator, and "%".
QString TextCota(const Currency& cota);

// amount(base, rate) = R(base x rate / 100), exact.
qint64 SumaCota(qint64 baza, const Currency& cota);

// The labels of the list from the summed record (fields by upper-case
// name; a missing one reads 0), for the month and year given.
ListaViramenteCumulate ListaViramente(const CoteViramente& c, const QHash<QString, qint64>& v, int luna, int anul,
                                      const QString& numeLuna);

}  // namespace fiscal
