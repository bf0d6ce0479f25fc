#include "shell/ActualizareTabele.h"

#include "db/PasiFirma.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "shell/Functii.h"
#include "shell/StareFirma.h"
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

namespace {

// A change of a table refused for what depends on it: a column a view
// uses (feature_not_supported), an object others depend on
// (dependent_objects_still_exist).
bool EsteRefuzDeDependente(const QString& sqlState)
{
    return sqlState == QLatin1String("0A000") || sqlState == QLatin1String("2BP01");
}

int UltimulPas()
{
    const QList<PasFirma> pasi = PasiFirma();
    return pasi.isEmpty() ? 0 : pasi.last().numar;
}

}  // namespace

bool TabeleFirmeiLaZi(const QString& schema) { return VersiuneTabeleFirma(schema) >= UltimulPas(); }

bool ActualizeazaTabeleFirma(const QString& schema)
{
    if (!IsValidSchemaName(schema))
        return false;
    const int ultimul = UltimulPas();
    // The server runs each step as the tables' owner, the one it came with;
    // two workstations choosing the company at once run a step once.
    for (int pas = VersiuneTabeleFirma(schema) + 1; pas <= ultimul; ++pas) {
        for (bool reluat = false;; reluat = true) {
            try {
                TransactionGuard tranzactie(*dm->db);
                const TPgResult r = dm->db->ExecuteParams(QStringLiteral("select public.pas_firma($1, $2)"),
                                                          {schema.toUtf8(), QByteArray::number(pas)});
                // What the step did of the rows its key refused.
                const QString spus = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
                tranzactie.Commit();
                if (!spus.isEmpty())
                    ShowMessage(QStringLiteral("Actualizarea tabelelor firmei (pasul %1):\n%2").arg(pas).arg(spus));
                break;
            } catch (const EConnectionLost&) {
                // Nothing more can be done without the server; the choice ends.
                throw;
            } catch (const EZSQLException& e) {
                // A step that changes what another session's temporary
                // object depends on is refused for as long as that session
                // lives: who it is, and his end if the administrator wants.
                QString mesaj = e.Message;
                if (!reluat && EsteRefuzDeDependente(e.SQLState) && LegaturiFirma(*dm->db, schema, mesaj))
                    continue;
                ShowMessage(QStringLiteral("A intervenit o eroare la actualizarea tabelelor firmei (pasul %1):\n%2")
                                .arg(pas)
                                .arg(mesaj));
                return false;
            }
        }
    }
    return true;
}
