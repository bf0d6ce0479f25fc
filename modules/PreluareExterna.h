#pragma once
// The imports from an outside dBase file with a field map: amounts into the
// month rows and personal data into the employees (found by marca or cnp),
// and the civil agreements (dda with their month rows, sdda), which they
// replace whole. Each reads and checks the whole file first, then writes in
// one transaction.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TDbfTable;

namespace modules {

// The personnel columns rows 9 and 10 may fill.
const QStringList& ColoanePersonal();
// The civil-agreement person columns (rows 11 to 15) and monthly ones (16, 17).
const QStringList& ColoaneConventii();
const QStringList& ColoaneLunareConventii();
// The month-row columns rows 1 to 8 may fill: every column of salarizare
// but its key, person, month and year, in the table's order.
QStringList ColoaneSalarizare();

// A row of the map: its target column and the file's source field.
struct Pereche {
    QString tinta, sursa;
};

struct RezultatPreluare {
    int citite = 0, scrise = 0;
    QStringList sarite;  // records passed over, each with the reason
};

// Rows 1 to 10: `link` is the file's field matched against the employees'
// `coloanaLegatura` ("marca" or "cnp", case ignored); `salarizare` go into
// the month row, `personal` into the employee. Raises std::runtime_error
// with the message to show (nothing changed).
RezultatPreluare PreluareDate(TDbfTable& t, const QString& link, const QString& coloanaLegatura,
                              const std::vector<Pereche>& salarizare, const std::vector<Pereche>& personal);

// Rows 11 to 17: every record becomes a person of dda and his row of the
// open month in sdda; the earlier ones of every month are gone.
RezultatPreluare PreluareConventii(TDbfTable& t, const std::vector<Pereche>& persoane,
                                   const std::vector<Pereche>& lunare);

}  // namespace modules
