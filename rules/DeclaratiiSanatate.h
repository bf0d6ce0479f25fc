#pragma once
// The dBase layouts of the health declaration's files (annexes 3A, 3B, 3C,
// the medical-leave annexes 1 and 2 and the payment orders) and of the
// health-insurance contract's files (its two annexes and the contract row).
// The declaration screen writes them and the multi-company cumulation reads
// them back, so both take them from here. Field names are the work tables'
// column names, as the files are filled by name.
#include "platform/files/DbfTable.h"

#include <QString>
#include <vector>

// The tax code as it goes into the files' names, trimmed; throws Exception
// when it holds anything but letters and digits (it goes into a path).
QString CodFiscalInNumeFisiere(const QString& cui);
// "_MMYY_<tax code>.dbf", the suffix of the month's health files
// ("1a", "1b", "1c", "a1", "a2", "pl" before it).
QString SufixFisiereSanatate(int luna, int anul, const QString& cui);

const std::vector<TDbfFieldDef>& Structura3A();
const std::vector<TDbfFieldDef>& Structura3B();
const std::vector<TDbfFieldDef>& Structura3C();
const std::vector<TDbfFieldDef>& StructuraConcediiA1();
const std::vector<TDbfFieldDef>& StructuraConcediiA2();
const std::vector<TDbfFieldDef>& StructuraPlatiSanatate();

const std::vector<TDbfFieldDef>& StructuraContractA1();
const std::vector<TDbfFieldDef>& StructuraContractA2();
const std::vector<TDbfFieldDef>& StructuraContract();
