/*
 * Recalculates seniority and indexes salaries for one company. The date and percent rules are
 * plain functions without a database. The bulk operations read the rows under a TransactionGuard,
 * apply those rules here and hand the results to functions on the server, committing last. The
 * seniority allowance is the exception: its lines are worked out wholly on the server.
 */
#include "monthchange/OperatiiFirma.h"

#include "monthchange/NumeTabel.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "shell/LunaDeLucru.h"

#include <QRegularExpression>

namespace monthchange {

namespace {

// A PostgreSQL array literal, such as {3,7,12}, or {} for an empty list.
QByteArray Tablou(const QList<qint64>& v)
{
    QByteArray t = "{";
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (i)
            t += ',';
        t += QByteArray::number(v[i]);
    }
    return t + '}';
}

}  // namespace

std::optional<Vechime> VechimeLa(const QDate& angajare, int luna, int anul)
{
    if (!angajare.isValid())
        return std::nullopt;
    const int y = angajare.year(), m = angajare.month();
    // A later month of this year keeps the rule's count (0 years, the
    // months wrapped); a later year has no length of service at all.
    if (y > anul)
        return std::nullopt;
    Vechime v;
    v.ani = anul - y;
    // Before the hiring month comes round, the last year is not complete. Hired in March 2020, at
    // January 2024: 12 - 3 + 1 = 10 months, and the 4 years drop to 3. Hired in September 2024 at
    // the same period: 4 months, with the years kept at 0 instead of falling to -1.
    if (luna < m) {
        v.luni = 12 - m + luna;
        if (v.ani > 0)
            --v.ani;
    } else {
        v.luni = luna - m;
    }
    return v;
}

std::optional<qint64> ProcentIndexare(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([0-9]{1,3})(?:[.,]([0-9]{1,4}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 intreg = m.captured(1).toLongLong();
    // Padded on the right, so that the digits count as ten thousandths: "2,5" gives 2 * 10000 +
    // 5000 = 25000, and a text without decimals gets "0000".
    const QString zec = m.captured(2).leftJustified(4, u'0');
    const qint64 p = intreg * 10000 + zec.toLongLong();
    // 1 to 100 percent: "0,5" gives 5000 and is refused, as is "100,0001" with 1000001.
    if (p < 10000 || p > 1000000)
        return std::nullopt;
    return p;
}

qint64 Indexeaza(qint64 v, qint64 procentZeciMiimi)
{
    // x = v * p / 100, p in ten thousandths: x = v * P / 1 000 000.
    const qint64 numarator = v * procentZeciMiimi;
    constexpr qint64 numitor = 1000000;
    // For v = 1001 and 2.5 percent (25000) the product is 25025000: 25 whole, a remainder, so the
    // raise is 26 and the result 1027. With the highest percent, 1000000, v may reach about 9.2
    // million million before the product leaves a qint64.
    qint64 r = numarator / numitor;  // toward zero
    if (numarator % numitor != 0)
        r += 1;
    return v + r;
}

QStringList RecalculeazaVechimea(TZConnection& db, const QString& schema, int luna, int anul)
{
    // The rows stay locked from the reading to the commit, so a hiring date cannot change in
    // between. The order by name is also the order of the returned list.
    TransactionGuard tr(db);
    const TPgResult r = db.Execute(QStringLiteral("select id, dataangajarii, coalesce(nume, '') || ' ' || "
                                                  "coalesce(prenume, '') from %1 order by nume, prenume, id for update")
                                       .arg(TabelFirma(schema, "personal")));
    // Three parallel lists: position i in each belongs to the same person, and the server call
    // relies on that.
    QList<qint64> id, ani, luni;
    QStringList sarite;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        // libpq gives an empty string for a null, so null is asked for separately; an invalid date
        // then makes VechimeLa return none.
        const QDate d = PQgetisnull(r.get(), i, 1)
                            ? QDate()
                            : QDate::fromString(QString::fromLatin1(PQgetvalue(r.get(), i, 1)), Qt::ISODate);
        const std::optional<Vechime> v = VechimeLa(d, luna, anul);
        if (!v) {
            sarite << QString::fromUtf8(PQgetvalue(r.get(), i, 2)).trimmed();
            continue;
        }
        id << QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong();
        ani << v->ani;
        luni << v->luni;
    }
    // Written by the server's function, which asks the administrators' right.
    if (!id.isEmpty())
        db.ExecuteParams(
            QStringLiteral("select public.valori_firma($1, 'vechime', $2::integer[], $3::bigint[], $4::bigint[])"),
            {schema.toUtf8(), Tablou(id), Tablou(ani), Tablou(luni)});
    tr.Commit();
    return sarite;
}

RezultatSporVechime RecalculeazaSporulDeVechime(TZConnection& db, const QString& schema, int luna, int anul,
                                                int* persoane)
{
    TransactionGuard tr(db);
    const TPgResult p = db.ExecuteParams(
        QStringLiteral("select coalesce(idsporvechime, 0) from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(TabelFirma(schema, "parametri")),
        {QByteArray::number(luna), QByteArray::number(anul)});
    // Both early returns come before anything is written, so they need no commit; they also leave
    // `persoane` untouched.
    if (PQntuples(p.get()) == 0)
        return RezultatSporVechime::FaraParametri;
    const QByteArray spor = PQgetvalue(p.get(), 0, 0);
    if (spor.toInt() == 0)
        return RezultatSporVechime::FaraSporVechime;
    // The lines come from the seniority bands, by the server's function.
    const TPgResult r = db.ExecuteParams(QStringLiteral("select public.spor_vechime_firma($1, $2, $3, $4)"),
                                         {schema.toUtf8(), QByteArray::number(luna), QByteArray::number(anul), spor});
    if (persoane)
        *persoane = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    tr.Commit();
    return RezultatSporVechime::Facut;
}

// Raises the amounts as they stand, so a second run adds to the first: 1000 at 5 percent becomes
// 1050, then 1103. The result counts pay rows, not persons.
int IndexeazaSalarii(TZConnection& db, const QString& schema, int luna, int anul, const QList<int>& idpers,
                     qint64 procentZeciMiimi, bool siGrila)
{
    if (idpers.isEmpty())
        return 0;
    TransactionGuard tr(db);
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select id, coalesce(tarifar, 0)::bigint, coalesce(bazaplora, 0)::bigint from %1 "
                       "where luna = $1 and anul = $2 and idpers = any($3::integer[]) order by id for update")
            .arg(TabelFirma(schema, "salarizare")),
        {QByteArray::number(luna), QByteArray::number(anul), TablouIntregi(idpers).toUtf8()});
    QList<qint64> id, tarifar, baza;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        id << QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong();
        tarifar << Indexeaza(QByteArray(PQgetvalue(r.get(), i, 1)).toLongLong(), procentZeciMiimi);
        const qint64 b = QByteArray(PQgetvalue(r.get(), i, 2)).toLongLong();
        // Without siGrila the old value is sent back, since the call takes an array for both
        // columns. A null amount was read as 0 and goes out as 0.
        baza << (siGrila ? Indexeaza(b, procentZeciMiimi) : b);
    }
    // Written by the server's function, which asks the administrators' right.
    if (!id.isEmpty())
        db.ExecuteParams(
            QStringLiteral("select public.valori_firma($1, 'indexare', $2::integer[], $3::bigint[], $4::bigint[])"),
            {schema.toUtf8(), Tablou(id), Tablou(tarifar), Tablou(baza)});
    tr.Commit();
    return int(id.size());
}

}  // namespace monthchange
