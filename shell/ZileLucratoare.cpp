/*
 * Turns two dates into one server query and its whole-number answer; an invalid date or a reversed
 * period gives 0 without a query.
 */
#include "shell/ZileLucratoare.h"

#include "shell/udm.h"

int ZileLucratoare(const QDate& dela, const QDate& panala)
{
    if (!dela.isValid() || !panala.isValid() || panala < dela)
        return 0;
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select %1zile_lucratoare($1::date, $2::date)").arg(dm->PrefixSchema),
        {dela.toString(Qt::ISODate).toUtf8(), panala.toString(Qt::ISODate).toUtf8()});
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}
