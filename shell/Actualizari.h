#pragma once
// Upgrades of the database from update.xml: the public schema's scripts each
// time the company chooser opens, the numbered steps of a company schema
// once per company (its row records the last step applied), and the script
// of the monthly parameters.
#include <QString>

// Runs principal, principal_1 and principal_2 for the public schema; their
// errors are passed over (the scripts are written to be run again).
void ActualizeazaSchemaPublica();

// Brings the company of tMonitor's current row up to the last step of
// update.xml, runs the parameters script and sets the program version and
// ActualizareNecesara of dm. A failing step is reported and raised.
void ActualizeazaSchema();

// The parameters script for the company schema `schema`; a failure shows
// "A intervenit o eroare in modificarea procentelor de calcul!" and the
// work goes on. False when it failed.
bool RuleazaScriptParametri(const QString& schema);
