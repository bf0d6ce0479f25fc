#pragma once
// The month operations of the daily attendance sheet that need no window:
// the days off of a month, the month initialisation of a section, the
// filters of the grid, the take-over into the person-month rows, the meal
// tickets and the export of the hours to ore.dbf. They work on the current
// company, month and year of dm.
#include <QList>
#include <QString>
#include <set>

class TDataSet;

namespace timesheet {

// The day numbers of the month that the holiday calendar holds (each a day
// off, whatever its mark).
std::set<int> ZileLibere(int luna, int anul);

// Day of the week of day `zi` counted on from the 1st of the month (also
// past the month's end): 1 Monday .. 7 Sunday.
int ZiSaptamana(int zi, int luna, int anul);

// Builds the month's sheet of a section anew, in one transaction: the
// section's rows of the month and its employees' justifications go, then
// every employee of the section gets a row (blank: 0 hours; filled: his
// daily norm on each working day) and one justification per day with hours.
void InitializeazaFoaie(int idsectie, bool necompletata);

// The grid's filter of a section (or of a site, with Trelmax) and month.
QString FiltruFoaie(int idsect, bool trelmax);

// The rows of the section and month whose totals do not add up: the hours
// worked against their parts (night hours included, as the total counts
// them), and the hours of the month against the row's own daily norm times
// the working days. The grid's filter that shows only them.
QList<int> RanduriAnomalii(int idsect, bool trelmax, int zileLucratoare);
QString FiltruAnomalii(int idsect, bool trelmax, int zileLucratoare);

// The sheet rows (prezenta ids) taken over into their person-month rows of
// the current month, in one transaction; rows without a person-month row are
// passed by. The number of person-month rows written.
int PreiaPrezenta(const QList<int>& randuri, bool trelmax, bool zabrel);

// The month's meal tickets of the sheet rows, written into their
// person-month rows (see the algorithm in the .cpp). The number written.
int CalculeazaTichete(const QList<int>& randuri, bool trelmax, bool zabrel);

// The ids of the rows a dataset shows, in its order.
QList<int> RanduriAfisate(TDataSet* ds);

// Writes one record per attendance row of the current month (every section)
// into the dBase file at `cale`, through the dBase writer of the files for
// other programs: marca (the person's number, as a whole number), t31
// (hours worked plus unpaid overtime), nume, prenume, each row as it
// stands (a name left empty is written empty). The file keeps its fields
// and widths (a missing one is created with the usual fields); a field of
// the outside program's own (a CNP) stays blank, its. Every value written is
// judged first: a marca that is not digits, or that comes out as another
// person's number ("007" beside "7"), a name holding what the file cannot
// (an invisible character, a tab, a letter Windows-1250 lacks), hours below
// zero or too wide stop the writing naming person and field, and the old
// file stays whole. The rows by the names as the file writes them, then by
// row (OrdineaSubNume). The number of records written.
int ExportaOre(const QString& cale);
// ".\Data\ore.dbf" under the working folder.
QString CaleOreDbf();

}  // namespace timesheet
