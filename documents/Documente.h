#pragma once
// The steps every employee document takes, and the values several of them
// print: the template filled into its work copy, checked by the clerk in
// fFisa, then printed under the company's header; the occupation, the
// locality and county, the health-insurance house of a person.
#include "shell/SablonRtf.h"

#include <QDate>
#include <QString>
#include <functional>

class QuenorGrid;
class QWidget;
class TqAdeverinta;

namespace documents {

// Fills `sablon` into the work copy `copie` (both in data/), shows it in
// fFisa and, on "&De acord", previews `raport` with the work copy as it then
// is. A template that is missing or not RTF, a work copy that cannot be
// written or shown: a message naming it, nothing printed. False when nothing
// was printed.
bool ListeazaDinSablon(const QString& sablon, const QString& copie, const ListaInlocuiri& lista,
                       TqAdeverinta* raport);

// The employees' grid of the documents' windows: nume, prenume, cnp of
// tPersonal, whole rows, its keys to `taste`.
QuenorGrid* GrilaSalariati(QWidget* fereastra, std::function<void(int& key, int shift)> taste);

// The occupation of a code of `cor` (the code read as a number); empty
// when the code is empty, not a number or not in the catalogue.
struct Ocupatie {
    QString denumire;
    QString cod;  // the catalogue's code as a whole number; empty when not found
};
Ocupatie OcupatiaCodului(const QString& cor);

// The locality's name and its county's; empty when not found.
struct Localitate {
    QString nume, judet;
};
Localitate LocalitateaPersoanei(const QVariant& idlocalitate);

// The name of the health-insurance house; empty when not found.
QString CasaDeSanatate(const QVariant& idcasa);

// A replacement of the first free occurrence, and of every occurrence.
inline InlocuireRtf Prima(const char* simbol, const QString& valoare) { return {QString::fromLatin1(simbol), valoare, false}; }
inline InlocuireRtf Toate(const char* simbol, const QString& valoare) { return {QString::fromLatin1(simbol), valoare, true}; }

// Today, as the documents print it (tests fix it).
extern std::function<QDate()> Azi;

// A column of the current employee (tPersonal) as text: a date in the short
// date format, an empty column as empty text.
QString Pers(const char* coloana);
// A column of the current company (tMonitor) as text.
QString Firma(const char* coloana);
// nume, a blank, prenume of the current employee.
QString NumePrenume();

}  // namespace documents
