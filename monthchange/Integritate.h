#pragma once
// The data check and repair of the current company, without a window: each
// repair one transaction of set-based statements.
#include <QString>

class TZConnection;

namespace monthchange {

// Empty numeric columns (small integer, integer, decimal, floating point)
// of the pay and personnel rows, of every month, set to 0; never a column
// whose name holds "id". Rows changed.
int CorecteazaNuleSalarizare(TZConnection& db, const QString& schema);
// The same for the deduction lines.
int CorecteazaNuleRetineri(TZConnection& db, const QString& schema);

// The note shares of every person capped at 100 in the order of their ids:
// the share that passes 100 is cut to what is left, later ones removed.
struct RezultatNote {
    int taiate = 0, sterse = 0;
};
RezultatNote PlafoneazaNotele(TZConnection& db, const QString& schema);

// One pay row per person and month of the year: of several, the one with the
// highest id stays. Rows removed.
int EliminaDuplicate(TZConnection& db, const QString& schema, int anul);

// The built-in attendance codes and payslip lines in place of the tables'
// rows; the cumulation folders emptied.
void RepuneCausale(TZConnection& db, const QString& schema);
void RepuneCorespondente(TZConnection& db, const QString& schema);
void StergeDirectoare(TZConnection& db, const QString& schema);

// The school allowance preset of May 2011: the bases "baza1" and "sal.baza"
// (the company's own when it has them, so that a second run adds none), the
// allowances that enter them and the base of each, found by fragments of
// their names; a fragment that matches nothing is passed over.
void SchemaSporuriInvatamant(TZConnection& db, const QString& schema);

}  // namespace monthchange
