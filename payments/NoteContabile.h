#pragma once
// The accounting note's lines rebuilt from the obligations ("Initializare
// note contabile"): one line per obligation (per note kind and obligation
// when the note is split), the accounts copied from the obligation, the
// amounts 0; for a budget institution also the budget lines, chapters by
// economic classifications of the accounting schema named in app.ini.
#include <QString>

namespace payments {

// Asks first; the whole rebuild runs in one transaction, and a failure (an
// accounting schema that does not exist or lacks its tables, a database
// error) leaves the lines as they were and says why. False when nothing was
// rebuilt.
bool InitializareNoteContabile();

// The accounting schema's name as app.ini gives it, quoted for SQL; empty
// when none is set. Raises when the name is not a plain identifier.
QString SchemaContabilitate();

}  // namespace payments
