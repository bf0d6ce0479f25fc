#pragma once
// The files of the health declaration for one house (1a, 1b, 1c, a1, a2 and
// pl followed by "_MMYY_<tax code>.dbf") and of its health-insurance
// contract (ca1, ca2 and contr followed by "_<tax code>.dbf"), written from
// the work tables as they stand (the screen calculates first), each replaced
// whole or not at all.
#include <QString>
#include <QStringList>

namespace declarations {

// The names of the declaration's six files (the month and the company's
// trimmed tax code) and of the contract's three. Throws Exception when the
// tax code holds anything but letters and digits (it goes into a path).
QStringList NumeFisiereSanatate();
QStringList NumeFisiereContract();

// The six files of the house. The payment orders of the month go to pl,
// with those typed before orders had a month (which then take this month).
// A certificate row a field of a2 cannot take stops the save with one
// message naming every such field and row. Throws Exception with the
// message for the clerk.
void ScrieFisiereSanatate(const QString& folder, int idCasa);

// The contract's files of the house, from the annex tables of the last
// calculation.
void ScrieFisiereContract(const QString& folder, int idCasa);

}  // namespace declarations
