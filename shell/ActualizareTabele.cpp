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

namespace {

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
        try {
            TransactionGuard tranzactie(*dm->db);
            dm->db->ExecuteParams(QStringLiteral("select public.pas_firma($1, $2)"),
                                  {schema.toUtf8(), QByteArray::number(pas)});
            tranzactie.Commit();
        } catch (const EConnectionLost&) {
            // Nothing more can be done without the server; the choice ends.
            throw;
        } catch (const EZSQLException& e) {
            ShowMessage(QStringLiteral("A intervenit o eroare la actualizarea tabelelor firmei (pasul %1):\n%2")
                            .arg(pas)
                            .arg(e.Message));
            return false;
        }
    }
    return true;
}
