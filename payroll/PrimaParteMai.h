#pragma once
// The first part (days 1 to 12) of the split month of May 2011, read from
// its schema for one person: his payroll row and his allowances, and the
// allowance lines that add the first part's amount to the second's.
#include "payroll/LiniiDetaliu.h"

#include <QHash>
#include <QString>
#include <cstdint>

namespace payroll {

// The person's row of the first part, by column, as the server's texts;
// empty when the first part does not hold him.
struct RandPrimaParte {
    QHash<QString, QString> coloane;
    QString Text(const char* c) const { return coloane.value(QString::fromLatin1(c)); }
    // Whole lei (0 for a missing row).
    int64_t Intreg(const char* c) const;
};

// `schema` checked and quoted; month and year are the current ones.
RandPrimaParte CitestePrimaParte(const QString& schema, int idpers);

// His first-part allowances (kind id -> amount), valued on the first
// part's hours, tariff, base and piece-work and his hours per day.
QHash<int, int64_t> SporuriPrimaParte(const QString& schema, int idpers, const RandPrimaParte& rand,
                                      const Currency& orepezi);

// The May allowance lines: the second part's line with one blank after
// the bracket, then " + " and the first part's amount when he has the kind
// there too; a kind of the first part alone is printed as one he lacks.
std::vector<LinieDetaliu> SporuriMai(const LiniiDetaliu& detalii, const RandLinii& rand,
                                     const QHash<int, int64_t>& primaParte);

}  // namespace payroll
