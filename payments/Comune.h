#pragma once
// What the screens of the transfers, the note, the cards and the bank files
// share beside the open month's helpers of the shell: the rights, the pay
// type, the month's agreements and deductions, the note's preview.
#include "shell/LunaDeLucru.h"
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class TZQuery;

namespace payments {

// The month's pay type (parametri.tipsalarizare), 0 without a row.
int TipSalarizare();
// The statement with the company schema's prefix where it says ":s.".
QString CuSchema(const QString& sql);
// Lets pending window messages run (the please-wait window repaints).
void ProceseazaMesaje();
// Fills a combo with the rows (id, denumire) of a statement whose text has
// %1 for the schema prefix; the id is each item's data.
void UmpleCombo(QComboBox* c, const QString& text);

// The month's civil and copyright agreements (calcul_stat_dda): count and
// withholdings; zeros while the company has no such function.
struct Conventii {
    long long numar = 0, somaj = 0, cas = 0, cass = 0, impozit = 0;
};
Conventii TotaluriConventii();
// The month's deductions taken, over the whole company.
long long TotalRetineriLunii();
// The accounting note of the month, previewed: plain, or split by note kind
// (a heading per kind).
void PrevizualizeazaNota(bool defalcata = false);

}  // namespace payments
