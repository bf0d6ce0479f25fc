#pragma once
// The group's declaration set written again from the work tables: the ten
// files one payroll hands in for a month (the health annexes, the
// medical-leave annexes and the payment orders, the pension and the
// unemployment files), under the names each payroll saves them with.
#include <QString>
#include <QStringList>

class TZConnection;

namespace fiscal {

// The ten names in the order they are written.
QStringList FisiereSalvareCumul(int luna, int anul, const QString& cui);

// Writes the ten files into the folder: all are made under temporary names
// first and renamed over their targets only when all ten are whole, so a
// failure leaves the folder's earlier set as it was. Throws Exception.
void ScrieDeclaratiiCumulate(TZConnection& db, const QString& prefixSchema, const QString& folder, int luna, int anul,
                             const QString& cui);

}  // namespace fiscal
