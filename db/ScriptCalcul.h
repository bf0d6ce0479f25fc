#pragma once
// The calculation functions of a company schema as this program brings them
// (db/calcul.sql), to bring a company made before them up to date.
#include <QString>

// The script, with ":schema" still to be replaced by the schema's name. It
// only creates or replaces functions, so it may run again.
QString ScriptFunctiiCalcul();

// Its version: what versiune_calcul() of a schema returns once the script ran.
QString VersiuneFunctiiCalcul();
