#pragma once
// The statutory rates of a month as "Valori implicite" fills them (and as a
// new company's first month gets them): the rules
// of the years 2007 to 2010 built into the program, the rest from the year
// sections "2007" and "2008" of app.ini, with the program's own default for
// a key (or a section) that is missing.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The section read for a year: "2007" up to 2007, "2008" from 2008 on.
QString SectiuneAnImplicit(int anul);

// A column of parametri and the value it gets.
struct ValoareImplicita {
    QString coloana;
    double valoare = 0;
};

// The values of the month, in the order they are written (salminim first,
// the constants last). A value of the section that is not a number raises
// EConvertError naming the key and the section.
std::vector<ValoareImplicita> ValoriImplicite(int luna, int anul, const QString& caleIni);

// The days 1 to 15 of the month that fall Monday to Friday.
int ZileAvans(int luna, int anul);

// Everything "Valori implicite" puts into a month's parametri row: the
// rates of ValoriImplicite (app.ini beside the program), the working days
// of the month from the catalogue of working days (21 when the month is not
// there) and the days of the advance. Read in full before anything is
// written, so that a bad value leaves the row as it was.
std::vector<ValoareImplicita> ValoriImpliciteLuna(int luna, int anul);

// The legal figures the program holds for particular months, over what
// the parameters would otherwise carry: the minimum wage of 2007, 2008,
// 2009 and 2012, the average wage of 2012, the employee's health percentage
// of July 2008. A figure without a rule for the month is empty.
struct CifreLegale {
    std::optional<int64_t> salminim, salmediu;
    std::optional<double> procentcassangajat;
};
CifreLegale CifreLegaleLuna(int luna, int anul);

// A new company's first month: the defaults of ValoriImpliciteLuna with the
// legal figures of that month over them.
std::vector<ValoareImplicita> ValoriPrimaLuna(int luna, int anul);

// The labour-inspectorate commission is 0, 0.75 or 0.25 (or none of them,
// which the parameters window reports after saving).
bool ComisionItmUzual(double procent);
