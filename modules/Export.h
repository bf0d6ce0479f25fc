#pragma once
// The payroll text exports that outside programs read: the month's payroll
// with the columns chosen in export.ini ("salarizare.txt") and the year's
// figures month by month ("salarizare_cumulat.txt"). Lines end in ";",
// fields are separated by ";", and the file is Windows-1250 with CR LF.
#include "rules/FisiereIesire.h"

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

// "salarizare.txt" for the open month (the header first), its values as
// fields of the text writer: raises std::runtime_error naming a chosen
// column the rows lack; the writer then refuses by person and field every
// value the file cannot take (a ";", a control character, a letter
// Windows-1250 lacks, a personal code that is not 13 digits). The code is
// written as every file writes it (CnpInFisier); a person without one has
// the field empty. An active section's rows in its statement's order with
// each card's name as the file writes it (OrdineaStatului), a passive
// section's by card.
FisierText LiniiSalarizare(const AlegereExport& alegere);
// "salarizare_cumulat.txt" for the open year up to the open month (the
// header first); its values are judged as above, an empty code, marca or
// function written as a blank.
FisierText LiniiSalarizareCumulat();

// The bytes of an export as the file holds them: Windows-1250, each line
// ended by CR LF; raises ValoriRefuzate when a value is refused.
QByteArray TextExport(const FisierText& fisier);
// Writes an export, or the fund's file, as `cale` through the text writer:
// every value judged first, the file whole or not at all.
void ScrieExport(const QString& cale, FisierText fisier);

}  // namespace modules
