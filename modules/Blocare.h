#pragma once
// An import that replaces rows waits for another workstation's run of the
// same import to end, so that its deletions see every row the other wrote.
#include "platform/db/ZConnection.h"
#include "shell/StareFirma.h"
#include "shell/udm.h"

namespace modules {

// Inside the run's transaction; released when it ends. `tabel` is the
// company's table the import fills: who may write it may run it.
inline void AsteaptaAltImport(TZConnection& db, const char* tabel)
{
    QString schema = dm->PrefixSchema;
    schema.chop(1);
    BlocheazaLucrarea(db, schema, QString::fromLatin1(tabel));
}

}  // namespace modules
