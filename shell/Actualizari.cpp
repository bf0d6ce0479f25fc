#include "shell/Actualizari.h"

#include "db/ScriptCalcul.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/Functii.h"
#include "shell/udm.h"

#include <QFile>

namespace {

// update.xml is optional: without it there is nothing to upgrade.
bool existaActualizari() { return QFile::exists(CaleUpdateXml()); }

void executa(const QString& script)
{
    dm->qry->Close();
    dm->qry->SQL.SetText(script);
    dm->qry->ExecSQL();
}

QString numeSchema()
{
    const QString nume = dm->tMonitor->FieldByName(QStringLiteral("nume")).AsString();
    if (!IsValidSchemaName(nume))
        throw Exception(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(nume));
    return nume;
}

}  // namespace

void ActualizeazaSchemaPublica()
{
    if (!existaActualizari())
        return;
    const ScripturiActualizare s = CitesteActualizari();
    for (const QString& script : {s.principal, s.principal_1, s.principal_2}) {
        dm->tMonitor->Close();
        dm->tMonitor->Open();
        if (script.trimmed().isEmpty())
            continue;
        // The first company by schema name stands for ":schema" (none: empty).
        QString schema;
        if (!dm->tMonitor->IsEmpty())
            schema = dm->tMonitor->FieldByName(QStringLiteral("nume")).AsString();
        if (!schema.isEmpty() && !IsValidSchemaName(schema))
            continue;
        try {
            executa(InlocuiesteText(script, QStringLiteral(":schema"), schema, false));
        } catch (const Exception&) {
        }
    }
}

namespace {

bool ruleazaParametri(const ScripturiActualizare& s, const QString& schema)
{
    if (!s.areParams || s.params.trimmed().isEmpty())
        return true;
    try {
        executa(InlocuiesteText(s.params, QStringLiteral(":schema"), schema, false));
        return true;
    } catch (const Exception&) {
        ShowMessage(QStringLiteral("A intervenit o eroare in modificarea procentelor de calcul!"));
        return false;
    }
}

// The calculation functions come with the program: a company whose functions
// are of another version, or that has none yet, gets this program's, in one
// transaction. A failure stops the choice of the company, as a failed step does.
void actualizeazaFunctiiCalcul(const QString& schema)
{
    const QString versiune = schema + QStringLiteral(".versiune_calcul()");
    const TPgResult exista =
        dm->db->ExecuteParams(QStringLiteral("select to_regprocedure($1) is not null"), {versiune.toUtf8()});
    if (QByteArray(PQgetvalue(exista.get(), 0, 0)) == "t") {
        const TPgResult r = dm->db->Execute(QStringLiteral("select ") + versiune);
        if (QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) == VersiuneFunctiiCalcul())
            return;
    }
    try {
        TransactionGuard tranzactie(*dm->db);
        executa(InlocuiesteText(ScriptFunctiiCalcul(), QStringLiteral(":schema"), schema, false));
        tranzactie.Commit();
    } catch (const Exception&) {
        const QString mesaj = QStringLiteral("A intervenit o eroare la actualizarea functiilor de calcul");
        ShowMessage(mesaj);
        throw Exception(mesaj);
    }
}

}  // namespace

bool RuleazaScriptParametri(const QString& schema)
{
    return !existaActualizari() || ruleazaParametri(CitesteActualizari(), schema);
}

void ActualizeazaSchema()
{
    TZTable* firma = dm->tMonitor;
    int major = firma->FieldByName(QStringLiteral("versiune_major")).AsInteger();
    int minor = firma->FieldByName(QStringLiteral("versiune_minor")).AsInteger();
    dm->VersiuneText = firma->FieldByName(QStringLiteral("versiune_text")).AsString();
    const int majorInregistrat = major, minorInregistrat = minor;
    const QString schema = numeSchema();

    if (existaActualizari()) {
        const ScripturiActualizare s = CitesteActualizari();
        for (const PasActualizare& pas : s.pasi) {
            const bool maiNou = pas.major > major || (pas.major == major && pas.minor > minor);
            if (!maiNou)
                continue;
            major = pas.major;
            minor = pas.minor;
            dm->VersiuneText = pas.text;
            if (pas.areMesaj)
                ShowMessage(pas.mesaj);
            // The step and the record of it stand or fall together, so a
            // failed step runs again at the next choice.
            try {
                TransactionGuard tranzactie(*dm->db);
                executa(InlocuiesteText(pas.sql, QStringLiteral(":schema"), schema, false));
                firma->Edit();
                firma->FieldByName(QStringLiteral("versiune_major")).SetAsInteger(major);
                firma->FieldByName(QStringLiteral("versiune_minor")).SetAsInteger(minor);
                firma->FieldByName(QStringLiteral("versiune_text")).SetAsString(dm->VersiuneText);
                firma->Post();
                tranzactie.Commit();
            } catch (const Exception&) {
                if (firma->State() == dsEdit || firma->State() == dsInsert)
                    firma->Cancel();
                const QString mesaj = QStringLiteral("A intervenit o eroare in versiunea %1.%2.%3")
                                          .arg(major)
                                          .arg(minor)
                                          .arg(dm->VersiuneText);
                ShowMessage(mesaj);
                throw Exception(mesaj);
            }
        }
        ruleazaParametri(s, schema);
    }
    actualizeazaFunctiiCalcul(schema);

    dm->VersiuneMajora = ProgramVersionMajor();
    dm->VersiuneMinora = ProgramVersionMinor();
    dm->ActualizareNecesara =
        dm->VersiuneMajora * 10000 + dm->VersiuneMinora < majorInregistrat * 10000 + minorInregistrat;
}
