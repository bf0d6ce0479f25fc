#pragma once
// An import that replaces rows waits for another workstation's run of the
// same import to end, so that its deletions see every row the other wrote.
#include "platform/db/ZConnection.h"
#include "shell/udm.h"

namespace modules {

// Inside the run's transaction; released when it ends.
inline void AsteaptaAltImport(TZConnection& db, const char* import)
{
    db.Exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1))"),
            {dm->PrefixSchema + QString::fromLatin1(import)});
}

}  // namespace modules
