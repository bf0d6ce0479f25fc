#pragma once
// The dBase layouts of the health declaration's files (annexes 3A, 3B, 3C,
// the medical-leave annexes 1 and 2 and the payment orders) and of the
// health-insurance contract's files (its two annexes and the contract row).
// The declaration screen writes them and the multi-company cumulation reads
// them back, so both take them from here. Field names are the work tables'
// column names, as the files are filled by name.
#include "platform/files/DbfTable.h"

#include <vector>

const std::vector<TDbfFieldDef>& Structura3A();
const std::vector<TDbfFieldDef>& Structura3B();
const std::vector<TDbfFieldDef>& Structura3C();
const std::vector<TDbfFieldDef>& StructuraConcediiA1();
const std::vector<TDbfFieldDef>& StructuraConcediiA2();
const std::vector<TDbfFieldDef>& StructuraPlatiSanatate();

const std::vector<TDbfFieldDef>& StructuraContractA1();
const std::vector<TDbfFieldDef>& StructuraContractA2();
const std::vector<TDbfFieldDef>& StructuraContract();
