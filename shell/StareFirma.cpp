#include "shell/StareFirma.h"

#include "platform/db/ZConnection.h"

#include <algorithm>

namespace {

const QString kSetare = QStringLiteral("kelbo.stare_firma");

// "schema:state:month/year" into its month.
PerioadaFirmei Perioada(const QString& declarat)
{
    PerioadaFirmei p;
    const QStringList luna = declarat.section(u':', 2, 2).split(u'/');
    p.exista = !declarat.isEmpty();
    p.luna = luna.value(0).toInt();
    p.anul = luna.value(1).toInt();
    return p;
}

}  // namespace

PerioadaFirmei DeclaraStareaFirmei(TZConnection& db, const QString& schema, int luna, int anul)
{
    const TPgResult r =
        db.ExecuteParams(QStringLiteral("select coalesce(public.stare_declarata($1), '')"), {schema.toUtf8()});
    QString declarat = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    const PerioadaFirmei p = Perioada(declarat);
    // Bound to a month the company has left: no state of it is this one.
    if (p.exista && luna > 0 && (p.luna != luna || p.anul != anul))
        declarat = QStringLiteral("%1:-1:%2/%3").arg(schema).arg(luna).arg(anul);
    db.SetSessionParameter(kSetare, declarat);
    return p;
}

void UitaStareaFirmei(TZConnection& db) { db.SetSessionParameter(kSetare, QString()); }

void VerificaStareaFirmei(TZConnection& db, const QString& schema)
{
    db.ExecuteParams(QStringLiteral("select public.verifica_stare_firma($1)"), {schema.toUtf8()});
}

EFirmaOcupata::EFirmaOcupata()
    : Exception(QStringLiteral("Firma este folosita chiar acum pe alt calculator (o salvare, o deschidere de luna, o "
                               "restaurare sau o preluare)! Asteptati sa se termine si incercati din nou."))
{
}

PerioadaFirmei IncepeSchimbareaFirmei(TZConnection& db, const QString& schema, int asteptareMs, bool golire)
{
    TPgResult r;
    try {
        r = db.ExecuteParams(QStringLiteral("select luna, anul from public.schimba_firma($1, $2, $3)"),
                             {schema.toUtf8(), QByteArray::number(std::max(asteptareMs, 1)),
                              golire ? QByteArray("true") : QByteArray("false")});
    } catch (const EZSQLException& e) {
        if (e.SQLState == QLatin1String("55P03"))
            throw EFirmaOcupata();
        throw;
    }
    PerioadaFirmei p;
    p.exista = true;
    p.luna = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    p.anul = QByteArray(PQgetvalue(r.get(), 0, 1)).toInt();
    return p;
}

void PastreazaStareaDeclarata(TZConnection& db)
{
    const TPgResult r = db.ExecuteParams(QStringLiteral("select coalesce(current_setting($1, true), '')"),
                                         {kSetare.toUtf8()});
    if (const QString declarat = QString::fromUtf8(PQgetvalue(r.get(), 0, 0)); !declarat.isEmpty())
        db.SetSessionParameter(kSetare, declarat);
}
