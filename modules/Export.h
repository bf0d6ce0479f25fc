#pragma once
// The payroll text exports that outside programs read: the month's payroll
// with the columns chosen in export.ini ("salarizare.txt") and the year's
// figures month by month ("salarizare_cumulat.txt"). Lines end in ";",
// fields are separated by ";", and the file is Windows-1250 with CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modules {

// export.ini: the columns on offer and their captions come with the program
// (its data folder); the clerk's choice is kept in the working folder's
// copy, read from the program's one until the first choice is saved.
QString ExportIniProgram();
QString ExportIniAles();

// The number of "c<i>" keys export.ini may hold.
constexpr int kCheiExport = 256;

struct AlegereExport {
    QStringList coloane;  // the chosen columns' names ("Configurari"), in key order
    QStringList capete;   // their captions ("Denumiri")
    bool plecati = false, sporuri = false, retineri = false, cont = false;
};
// The choice as export.ini holds it; raises std::runtime_error with the
// system's message when a file is not one it can read.
AlegereExport CitesteAlegerea();

// The lines of "salarizare.txt" for the open month (the header first);
// raises std::runtime_error naming a chosen column the rows lack, and
// ValoriRefuzate naming by person and field every value the file cannot
// take (a ";", a control character, a letter Windows-1250 lacks, a
// personal code that is not 13 digits). The code is written as every file
// writes it (CnpInFisier); a person without one has the field empty.
QStringList LiniiSalarizare(const AlegereExport& alegere);
// The lines of "salarizare_cumulat.txt" for the open year up to the open
// month (the header first); its values are checked as above.
QStringList LiniiSalarizareCumulat();

// A value as it goes into a field: a ";" or a line break would shift the
// outside reader's columns, so each becomes a blank (the lines refuse such
// a value first; this keeps any other caller's line whole).
QString Camp(const QString& valoare);
// The lines as the file holds them: Windows-1250, each ended by CR LF.
QByteArray TextExport(const QStringList& linii);

}  // namespace modules
