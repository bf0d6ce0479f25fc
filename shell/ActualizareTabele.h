#pragma once
// The upgrades of a company's tables that come with the program
// (db/pasi_firma.sql): the steps later than the one the company records run
// when it is chosen, each in one transaction with its record.
#include <QString>

// Runs the company's missing steps in order. A step that fails is rolled
// back, its message shown, and the steps after it wait for the next choice;
// the company opens either way. What a step did of the rows its key
// refused (set aside, db/chei_firma.sql) is shown once it is made.
// False when a step failed.
bool ActualizeazaTabeleFirma(const QString& schema);

// The last step the schema records (0 when it records none).
int VersiuneTabeleFirma(const QString& schema);

// Whether the schema records the last step that comes with the program.
bool TabeleFirmeiLaZi(const QString& schema);
