#pragma once
// The mutual-aid fund's exchange files: one line a person, the marca in
// columns 1 to 6 and the amount in lei in columns 7 to 14, both whole
// numbers right-aligned, CR LF, no header; an amount has no sign, in both
// directions. The export ("wok.ret") gives the
// fund the month's deduction of one kind; the import sets that deduction of
// each person listed to the file's amount.
#include "rules/FisiereIesire.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace modules {

// The export's lines of the open month for the deduction `idRetinere`, as
// fields of the text writer: the marca (the person's number, at most 6
// digits; two persons whose marcas are one number are refused) and the
// amount (digits, not below zero, at most 8 characters), each refused by
// person and field when it does not fit. The lines by what they write, the
// marca's number, then by card.
FisierText FisierCar(int idRetinere);

struct LinieCar {
    int numar = 0;  // line of the file, from 1
    QString marca;
    QString suma;  // as written, a number with an optional decimal point
};
// Every line of an import file, checked before anything is written: false
// with `eroare` naming the first bad line.
bool CitesteCar(const QByteArray& continut, std::vector<LinieCar>& linii, QString& eroare);

struct RezultatImportCar {
    int citite = 0, scrise = 0;
    QStringList negasite;  // marci without an employee
};
// Replaces, in one transaction, the month's deduction `idRetinere` of each
// person listed with the line's amount (procent 0).
RezultatImportCar ImportaCar(const std::vector<LinieCar>& linii, int idRetinere);

}  // namespace modules
