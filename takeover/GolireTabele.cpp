/*
 * Hands the schema and the table names, joined by line feeds into one bound parameter, to the
 * server function that empties them.
 */
#include "takeover/GolireTabele.h"

#include "platform/db/ZConnection.h"

namespace takeover {

void GolesteTabele(TZConnection& db, const QString& schema, const QStringList& tabele)
{
    db.ExecuteParams(QStringLiteral("select public.goleste_tabele_firma($1, string_to_array($2, chr(10)))"),
                     {schema.toUtf8(), tabele.join(u'\n').toUtf8()});
}

}  // namespace takeover
