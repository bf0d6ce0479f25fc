#include "shell/ActualizareTabele.h"

#include "db/PasiFirma.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "shell/Functii.h"
#include "shell/udm.h"

int VersiuneTabeleFirma(const QString& schema)
{
    const QString functie = schema + QStringLiteral(".versiune_tabele()");
    const TPgResult exista =
        dm->db->ExecuteParams(QStringLiteral("select to_regprocedure($1) is not null"), {functie.toUtf8()});
    if (QByteArray(PQgetvalue(exista.get(), 0, 0)) != "t")
        return 0;
    const TPgResult r = dm->db->Execute(QStringLiteral("select ") + functie);
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

bool ActualizeazaTabeleFirma(const QString& schema)
{
    if (!IsValidSchemaName(schema))
        return false;
    const int inregistrat = VersiuneTabeleFirma(schema);
    for (const PasFirma& pas : PasiFirma()) {
        if (pas.numar <= inregistrat)
            continue;
        try {
            TransactionGuard tranzactie(*dm->db);
            // Two workstations choosing the company at once run a step once.
            dm->db->ExecuteParams(QStringLiteral("select pg_advisory_xact_lock(hashtext($1))"),
                                  {(QStringLiteral("pasi_firma ") + schema).toUtf8()});
            if (VersiuneTabeleFirma(schema) < pas.numar) {
                dm->db->ExecuteDirect(InlocuiesteText(pas.sql, QStringLiteral(":schema"), schema, false));
                dm->db->ExecuteDirect(QStringLiteral("create or replace function %1.versiune_tabele() returns integer "
                                                     "language sql immutable parallel safe return %2")
                                          .arg(schema)
                                          .arg(pas.numar));
            }
            tranzactie.Commit();
        } catch (const EZSQLException& e) {
            ShowMessage(QStringLiteral("A intervenit o eroare la actualizarea tabelelor firmei (pasul %1):\n%2")
                            .arg(pas.numar)
                            .arg(e.Message));
            return false;
        }
    }
    return true;
}
