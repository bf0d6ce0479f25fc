/*
 * Reads one person's figures for the first part of a split month from stored functions in that
 * part's schema and joins them to the second part's allowance lines. The payroll row has to be
 * read first, since its hours, tariff, base and piece-work sum are arguments of the allowances
 * query. The amounts found, keyed by kind id, then extend the printed lines.
 */
#include "payroll/PrimaParteMai.h"

#include "platform/core/SysUtils.h"
#include "platform/db/ZConnection.h"
#include "shell/Functii.h"
#include "shell/udm.h"

namespace payroll {

int64_t RandPrimaParte::Intreg(const char* c) const
{
    // A missing column and a null both arrive as an empty text and count as 0. Rounding comes
    // before the fraction is dropped: 1234.60 gives 1235, where WholePart alone would give 1234.
    const QString t = Text(c);
    return t.isEmpty() ? 0 : Currency::FromString(t).Round(0).WholePart();
}

RandPrimaParte CitestePrimaParte(const QString& schema, int idpers)
{
    // A schema name cannot be a bound parameter, so it is placed in the statement itself and must
    // arrive already quoted; the values travel as parameters.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select * from %1.calcul_stat(-1, $1, $2, $3, 0, 1)").arg(schema),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent), QByteArray::number(idpers)});
    RandPrimaParte rand;
    if (PQntuples(r.get()) == 0)
        return rand;
    for (int c = 0; c < PQnfields(r.get()); ++c)
        rand.coloane.insert(QString::fromUtf8(PQfname(r.get(), c)),
                            PQgetisnull(r.get(), 0, c) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), 0, c)));
    return rand;
}

QHash<int, int64_t> SporuriPrimaParte(const QString& schema, int idpers, const RandPrimaParte& rand,
                                      const Currency& orepezi)
{
    // May 2011 whatever the period, baza2009 in the staff type's place.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select id, sumastat from %1.calcul_sporuri($1, 5, 2011, $2, $3, $4, $5, $6)").arg(schema),
        {QByteArray::number(idpers), QByteArray::number(rand.Intreg("orelucrate")), orepezi.ToString().toUtf8(),
         QByteArray::number(rand.Intreg("tarifar")), QByteArray::number(rand.Intreg("baza2009")),
         QByteArray::number(rand.Intreg("sumaacord"))});
    QHash<int, int64_t> sume;
    // A null amount is stored as 0 instead of being skipped, so the kind stays in the map and
    // SporuriMai still prints its " + 0".
    for (int i = 0; i < PQntuples(r.get()); ++i)
        sume.insert(QByteArray(PQgetvalue(r.get(), i, 0)).toInt(),
                    PQgetisnull(r.get(), i, 1)
                        ? 0
                        : Currency::FromString(QString::fromUtf8(PQgetvalue(r.get(), i, 1))).Round(0).WholePart());
    return sume;
}

std::vector<LinieDetaliu> SporuriMai(const LiniiDetaliu& detalii, const RandLinii& rand,
                                     const QHash<int, int64_t>& primaParte)
{
    // With a decimal comma, a kind named Spor at 12.5 percent, 150 now and 60 in the first part,
    // gives "Spor (12,5%) 150 + 60". With modcalcul 1 the hours also stand inside the bracket; at
    // percent 0 the bracket is dropped and two blanks precede the amount.
    return detalii.Sporuri(rand, [&primaParte](const FelDetaliu& f, const Currency& procent, int modcalcul,
                                               const Currency& nrore, qint64 sumastat) {
        QString t = f.denumire;
        if (procent != Currency(0)) {
            QString p = procent.ToString();
            p.replace(u'.', FormatSettings.DecimalSeparator);
            t += QStringLiteral(" (") + p + u'%';
            if (modcalcul == 1)
                t += QStringLiteral(" pt. ") + nrore.ToString() + QStringLiteral(" ore");
            t += QStringLiteral(") ") + QString::number(sumastat);
        } else {
            t += QStringLiteral("  ") + QString::number(sumastat);
        }
        if (primaParte.contains(f.id))
            t += QStringLiteral(" + ") + QString::number(primaParte.value(f.id));
        return t;
    });
}

}  // namespace payroll
