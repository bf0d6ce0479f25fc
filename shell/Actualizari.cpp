#include "shell/Actualizari.h"

#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/ActualizareTabele.h"
#include "shell/Drepturi.h"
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

// Whether the company's functions already are those of this release, asked
// with the clerk's own rights: its version function against the server's.
// A company without one (or any error) is not; the server's function then
// decides, under its lock. Inside a transaction the question is not asked:
// its error would end that transaction.
bool functiiCalculLaZi(const QString& schema)
{
    if (dm->db->InTransaction())
        return false;
    try {
        const TPgResult r = dm->db->Execute(
            QStringLiteral("select %1.versiune_calcul() is not distinct from public.versiune_functii_calcul()")
                .arg(QuoteIdent(schema)));
        return QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
    } catch (const EConnectionLost&) {
        throw;
    } catch (const Exception&) {
        return false;
    }
}

// The calculation functions come with the program: a company whose functions
// are of another version, or that has none yet, gets those the server holds
// for this release, in one transaction, from the server's function that runs
// as their owner. A failure stops the choice of the company, as a failed step
// does.
void actualizeazaFunctiiCalcul(const QString& schema)
{
    // Nearly every choice of a company finds its functions up to date: the
    // plain question costs a fifth of the server's function on a new
    // connection.
    if (functiiCalculLaZi(schema))
        return;
    try {
        TransactionGuard tranzactie(*dm->db);
        dm->db->ExecuteParams(QStringLiteral("select public.actualizeaza_functii_calcul($1)"), {schema.toUtf8()});
        tranzactie.Commit();
    } catch (const EConnectionLost&) {
        throw;
    } catch (const Exception& e) {
        // Why, in the server's words: who holds the company, when that is it.
        const QString mesaj =
            QStringLiteral("A intervenit o eroare la actualizarea functiilor de calcul:\n%1").arg(e.Message);
        ShowMessage(mesaj);
        throw Exception(mesaj);
    }
}

// The functions through which the server makes and upgrades the companies
// come with public.sql, which a superuser of the server runs for each
// release; a server without them cannot bring a company up to date.
bool serverulAreFunctiileFirmelor()
{
    const TPgResult r = dm->db->Execute(QStringLiteral(
        "select to_regprocedure('public.pas_firma(text, integer)') is not null "
        "and to_regprocedure('public.actualizeaza_functii_calcul(text)') is not null "
        "and to_regprocedure('public.schimba_firma(text, integer, boolean)') is not null"));
    if (QByteArray(PQgetvalue(r.get(), 0, 0)) == "t")
        return true;
    ShowMessage(QStringLiteral("Baza de date nu are functiile acestei versiuni a programului: administratorul "
                               "serverului trebuie sa ruleze public.sql al acestei versiuni (ca superuser)."));
    return false;
}

}  // namespace

bool RuleazaScriptParametri(const QString& schema)
{
    return !existaActualizari() || ruleazaParametri(CitesteActualizari(), schema);
}

namespace {

struct Versiune {
    int major = 0;
    int minor = 0;
    QString text;
};

bool maiNou(const PasActualizare& pas, const Versiune& v)
{
    return pas.major > v.major || (pas.major == v.major && pas.minor > v.minor);
}

// The version the company's row holds now (the record on screen may be
// older); `blocheaza` keeps the row locked until the transaction ends.
Versiune versiuneInregistrata(const QString& idFirma, bool blocheaza)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select coalesce(versiune_major, 0), coalesce(versiune_minor, 0), coalesce(versiune_text, '') "
                       "from public.scheme_salarii where id = $1") +
            (blocheaza ? QStringLiteral(" for update") : QString()),
        {idFirma.toUtf8()});
    if (PQntuples(r.get()) == 0)
        return {};
    return {QByteArray(PQgetvalue(r.get(), 0, 0)).toInt(), QByteArray(PQgetvalue(r.get(), 0, 1)).toInt(),
            QString::fromUtf8(PQgetvalue(r.get(), 0, 2))};
}

}  // namespace

void ActualizeazaSchema()
{
    const QString schema = numeSchema();
    const QString idFirma = dm->tMonitor->FieldByName(QStringLiteral("id")).AsString();
    Versiune v = versiuneInregistrata(idFirma, false);
    const Versiune inregistrata = v;
    dm->VersiuneText = v.text;

    if (existaActualizari()) {
        const ScripturiActualizare s = CitesteActualizari();
        // The steps change the whole company and run with the user's own
        // rights: one who may not make them is told so before any of them
        // starts, and the company is not opened at a version its data lacks.
        const PasActualizare* primul = nullptr;
        for (const PasActualizare& pas : s.pasi)
            if (!primul && maiNou(pas, v))
                primul = &pas;
        if (primul && !Permis(Operatie::ActualizareFirma)) {
            const QString mesaj = QStringLiteral("Datele firmei trebuie aduse la versiunea %1 de un administrator al "
                                                 "programului inainte de a se putea lucra in ea!")
                                      .arg(primul->text);
            ShowMessage(mesaj);
            Abort();  // told once, the choice stops
        }
        for (const PasActualizare& pas : s.pasi) {
            if (!maiNou(pas, v))
                continue;
            if (pas.areMesaj)
                ShowMessage(pas.mesaj);
            // The step and the record of it stand or fall together, so a
            // failed step runs again at the next choice; the row stays locked
            // meanwhile, so a step another workstation has just run is not
            // run again.
            try {
                TransactionGuard tranzactie(*dm->db);
                const Versiune acum = versiuneInregistrata(idFirma, true);
                if (maiNou(pas, acum)) {
                    executa(InlocuiesteText(pas.sql, QStringLiteral(":schema"), schema, false));
                    dm->db->ExecuteParams(QStringLiteral("update public.scheme_salarii set versiune_major = $2, "
                                                         "versiune_minor = $3, versiune_text = $4 where id = $1"),
                                          {idFirma.toUtf8(), QByteArray::number(pas.major),
                                           QByteArray::number(pas.minor), pas.text.toUtf8()});
                    v = {pas.major, pas.minor, pas.text};
                } else {
                    v = acum;
                }
                tranzactie.Commit();
            } catch (const Exception&) {
                const QString mesaj = QStringLiteral("A intervenit o eroare in versiunea %1.%2.%3")
                                          .arg(pas.major)
                                          .arg(pas.minor)
                                          .arg(pas.text);
                ShowMessage(mesaj);
                throw Exception(mesaj);
            }
            dm->VersiuneText = v.text;
        }
        ruleazaParametri(s, schema);
    }
    if (serverulAreFunctiileFirmelor()) {
        // The steps and the calculation functions of this release change
        // the whole company, as the steps of update.xml do: one who may not
        // make them is told so, and the company is not opened without them.
        if (!Permis(Operatie::ActualizareFirma) && (!TabeleFirmeiLaZi(schema) || !functiiCalculLaZi(schema))) {
            ShowMessage(QStringLiteral("Datele firmei trebuie aduse la versiunea %1.%2 de un administrator al "
                                       "programului inainte de a se putea lucra in ea!")
                            .arg(ProgramVersionMajor())
                            .arg(ProgramVersionMinor()));
            Abort();
        }
        ActualizeazaTabeleFirma(schema);
        actualizeazaFunctiiCalcul(schema);
    }

    dm->VersiuneMajora = ProgramVersionMajor();
    dm->VersiuneMinora = ProgramVersionMinor();
    dm->ActualizareNecesara =
        dm->VersiuneMajora * 10000 + dm->VersiuneMinora < inregistrata.major * 10000 + inregistrata.minor;
}
