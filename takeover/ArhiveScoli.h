#pragma once
// The month rows of the open year from the school edition of KELBO (DOS):
// for each employee the company already holds, his record of personal.dat
// (by his number), his fiscal-sheet record of ff1.dat and his records of
// the monthly archives arhiva01.dat ... (by the person key) give, from the
// month chosen down to January, the base salary, the gross total, the net
// income, the deduction, the taxable base and the tax. Every file is read
// and checked first; then the rows are written in one transaction.
#include "takeover/DosRecordFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TZConnection;

namespace takeover {

// The records of the school edition's files.
inline constexpr int kInregistrarePersonalScoli = 963;  // personal.dat and the archives
inline constexpr int kInregistrareFf1Scoli = 1346;      // ff1.dat

// "arhiva" + the month in two digits + ".dat".
QString NumeArhivaLunii(int luna);

// What a completed run reports.
struct SumarArhive {
    int angajati = 0;  // employees whose month rows were written
    int randuri = 0;   // month rows written (added or updated)
    // Employees passed over (no record, a number the files cannot hold),
    // one line each.
    QStringList observatii;
};

class ArhiveScoli {
public:
    // The files of `dosar`, months `luna` down to 1.
    ArhiveScoli(const QString& dosar, int luna);
    ~ArhiveScoli();

    // Reads every file and checks that each holds whole records; raises
    // EroarePreluare naming the file otherwise (personal.dat and ff1.dat
    // that cannot be opened included). The paths of the months' archives
    // that are not there are returned: those months get only the fiscal
    // sheet's figures.
    QStringList Verifica();

    // Writes the month rows of `anul` for the employees of `schema` in one
    // transaction on `db`; `progres` gets the employees done so far and the
    // name of the one at hand. Raises EroarePreluare (rolled back) naming
    // the employee and month where the database refused a row.
    SumarArhive Scrie(TZConnection& db, const QString& schema, int anul,
                      const std::function<void(int facuti, int total, const QString& nume)>& progres);

private:
    struct Date;
    std::unique_ptr<Date> d_;
};

}  // namespace takeover
