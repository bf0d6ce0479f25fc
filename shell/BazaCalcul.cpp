/*
 * Computes the days and amounts of the leave bases with one SQL text, which is either read or
 * stored. LuniBaza runs the text of textLuni for one person and turns its rows into LunaBaza
 * values; MutaBazeleCalcul uses the same text as the source of an UPDATE over bazacalcul, for
 * every person. A change to a column or parameter of that text therefore reaches both, and only
 * the rounding of the hours differs between them.
 */
#include "shell/BazaCalcul.h"

#include "shell/udm.h"

#include <QStringList>

namespace bazecalcul {

// A quotient of 10.5 days counts as 10 with Trunchiate and as 11 with Rotunjite.
enum class Ore { Trunchiate, Rotunjite };

// The months $4 .. $4 + $5 - 1 back from $2/$3 of the persons $1 (every
// employee when null), one row a person and month. The certificates of a
// month count by their own days, as the pay counts them; a month row
// without certificates keeps its own columns.
QString textLuni(Ore ore)
{
    // The prefix must bring its own separator, since the text writes it directly before the table
    // names.
    const QString p = dm->PrefixSchema;
    // nullif turns a norm of 0 into null, so the division yields null instead of an error, and the
    // coalesce around %2 then counts 0 days.
    const QString orePeZi = ore == Ore::Trunchiate ? QStringLiteral("floor(o.ore / nullif(p.orepezi, 0))")
                                                   : QStringLiteral("floor(o.ore / nullif(p.orepezi, 0) + 0.5)");
    // Months are subtracted from the first of the month: 1/2024 with $4 = 1 and $5 = 2 gives
    // 12/2023 and 11/2023. The certificates are summed in cm before the join, as several in a
    // month would otherwise repeat the month row. The cross join with luni and the left joins keep
    // a person who has no month row, and are_rand tells the cases apart. least holds zc to the
    // working days: 18 days worked and 5 of leave in a month of 21 give 21.
    return QStringLiteral(
               "WITH luni AS ("
               " SELECT k.n, extract(month FROM k.d)::integer AS luna, extract(year FROM k.d)::integer AS anul,"
               "  k.d AS inceput, (k.d + interval '1 month' - interval '1 day')::date AS sfarsit"
               " FROM (SELECT g.n, (make_date($3::integer, $2::integer, 1) - make_interval(months => g.n))::date AS d"
               "  FROM generate_series($4::integer, $4::integer + $5::integer - 1) AS g(n)) AS k"
               "), cm AS ("
               " SELECT q.idpers, q.luna, q.anul, sum(coalesce(q.zilecmu, 0)) AS zilecmu,"
               "  sum(coalesce(q.zilecma, 0)) AS zilecma, sum(coalesce(q.zilecmr, 0)) AS zilecmr,"
               "  sum(coalesce(q.zilecmru, 0)) AS zilecmru"
               " FROM %1concediimedicale q JOIN luni l ON l.luna = q.luna AND l.anul = q.anul"
               " WHERE $1::integer[] IS NULL OR q.idpers = any($1::integer[])"
               " GROUP BY q.idpers, q.luna, q.anul"
               ")"
               " SELECT p.id AS idpers, l.n, l.luna, l.anul, s.id IS NOT NULL AS are_rand,"
               "  coalesce(p.dataangajarii BETWEEN l.inceput AND l.sfarsit, false) AS angajat, w.zl,"
               "  least(coalesce(%2, 0)::integer + coalesce(s.zileco, 0) + coalesce(cm.zilecmu, s.zilecmu, 0)"
               "   + coalesce(cm.zilecma, s.zilecmbfunass, 0) + coalesce(cm.zilecmr, s.zilecmfambp, 0)"
               "   + coalesce(cm.zilecmru, s.zilecmriscu, 0) + coalesce(s.zlp, 0) + coalesce(s.zile_st, 0)"
               "   + coalesce(s.zile_crestere_copil, 0), w.zl) AS zc,"
               "  (coalesce(s.salbrut, 0) + coalesce(s.stimulente, 0)"
               "   + CASE WHEN coalesce(s.zile_st, 0) <> 0 AND NOT coalesce(s.cs_st, false) AND w.zl > 0"
               "     THEN floor(s.zile_st * w.salminim / w.zl + 0.5) ELSE 0 END)::bigint AS bazacm,"
               "  coalesce(s.bazaco, 0)::bigint AS bazaco"
               " FROM %1personal p"
               " CROSS JOIN luni l"
               " LEFT JOIN %1salarizare s ON s.idpers = p.id AND s.luna = l.luna AND s.anul = l.anul"
               " LEFT JOIN cm ON cm.idpers = p.id AND cm.luna = l.luna AND cm.anul = l.anul"
               " CROSS JOIN LATERAL (SELECT coalesce(s.orelucrate, 0) + coalesce(s.ore_invoire_retribuite, 0) AS ore) o"
               // The month's own parameters; a month without them counts its
               // working days on the calendar and takes the last minimum
               // wage known by then.
               " CROSS JOIN LATERAL (SELECT coalesce(nullif(pm.zilelucratoare, 0),"
               "   %1zile_lucratoare(l.inceput, l.sfarsit)) AS zl,"
               "  coalesce(pm.salminim, (SELECT x.salminim FROM %1parametri x"
               "   WHERE x.anul * 12 + x.luna <= l.anul * 12 + l.luna AND x.salminim IS NOT NULL"
               "   ORDER BY x.anul DESC, x.luna DESC LIMIT 1), 0) AS salminim"
               "  FROM (SELECT 1) u LEFT JOIN LATERAL (SELECT y.* FROM %1parametri y"
               "   WHERE y.luna = l.luna AND y.anul = l.anul ORDER BY y.id LIMIT 1) pm ON true) w"
               " WHERE $1::integer[] IS NULL OR p.id = any($1::integer[])")
        .arg(p, orePeZi);
}

// The parameters travel as decimal text; the casts in the statement give them their type.
QByteArray numar(int v) { return QByteArray::number(v); }

}  // namespace bazecalcul


QList<LunaBaza> LuniBaza(int idpers, int luna, int anul, int luni)
{
    // The id goes as an array of one, such as {7}. Starting at 1 leaves out the month asked for,
    // and luni = 0 makes an empty series, hence an empty list.
    const TPgResult r = dm->db->ExecuteParams(bazecalcul::textLuni(bazecalcul::Ore::Trunchiate) + QStringLiteral(" ORDER BY l.n"),
                                              {QByteArray("{") + bazecalcul::numar(idpers) + '}', bazecalcul::numar(luna), bazecalcul::numar(anul),
                                               bazecalcul::numar(1), bazecalcul::numar(luni)});
    QList<LunaBaza> rezultat;
    PGresult* res = r.get();
    // Columns are found by name, so their order in the SELECT is free, but a renamed one must be
    // renamed here too. A null arrives as an empty text and reads as 0.
    const auto intreg = [res](int rand, const char* coloana) {
        return QByteArray(PQgetvalue(res, rand, PQfnumber(res, coloana))).toLongLong();
    };
    for (int i = 0; i < PQntuples(res); ++i) {
        LunaBaza l;
        l.n = int(intreg(i, "n"));
        l.luna = int(intreg(i, "luna"));
        l.anul = int(intreg(i, "anul"));
        // PostgreSQL writes a boolean as "t" or "f" in text results.
        l.areRand = QByteArray(PQgetvalue(res, i, PQfnumber(res, "are_rand"))) == "t";
        l.angajatInLuna = QByteArray(PQgetvalue(res, i, PQfnumber(res, "angajat"))) == "t";
        l.zl = int(intreg(i, "zl"));
        l.zc = int(intreg(i, "zc"));
        l.bazacm = intreg(i, "bazacm");
        l.bazaco = intreg(i, "bazaco");
        rezultat << l;
    }
    return rezultat;
}

// Each call moves the windows again: run twice for the same month, it leaves that month in both
// slot 1 and slot 2.
void MutaBazeleCalcul(int lunaInchisa, int anulInchis)
{
    const QString p = dm->PrefixSchema;
    QStringList seturi;
    // The right sides of an UPDATE read the row as it was, so luna12 = b.luna11 down to luna2 =
    // b.luna1 is a clean shift in whatever order it is written. The old slot 12 drops out.
    for (const char* c : {"luna", "anul", "zc", "zl", "bazacm"})
        for (int k = 12; k >= 2; --k)
            seturi << QStringLiteral("%1%2 = b.%1%3").arg(QLatin1String(c)).arg(k).arg(k - 1);
    // These two columns have three slots, so their old slot 3 is the one that drops out.
    for (const char* c : {"zco", "bazaco"})
        for (int k = 3; k >= 2; --k)
            seturi << QStringLiteral("%1%2 = b.%1%3").arg(QLatin1String(c)).arg(k).arg(k - 1);
    seturi << QStringLiteral("luna1 = v.luna") << QStringLiteral("anul1 = v.anul") << QStringLiteral("zc1 = v.zc")
           << QStringLiteral("zl1 = v.zl") << QStringLiteral("bazacm1 = v.bazacm") << QStringLiteral("zco1 = v.zl")
           << QStringLiteral("bazaco1 = v.bazaco");
    // The added rows and the move are committed together.
    TransactionGuard tranzactie(*dm->db);
    // This must come before the UPDATE, which reaches only existing rows. NOT EXISTS keeps a
    // person from getting a second row when the month is moved again.
    dm->db->Exec(QStringLiteral("INSERT INTO %1bazacalcul (idpers) SELECT p.id FROM %1personal p"
                                " WHERE NOT EXISTS (SELECT 1 FROM %1bazacalcul b WHERE b.idpers = p.id)")
                     .arg(p),
                 {});
    // The month that closes is the one the months are counted back from: 0
    // months back.
    dm->db->ExecuteParams(QStringLiteral("UPDATE %1bazacalcul b SET %2 FROM (%3) v WHERE v.idpers = b.idpers")
                              .arg(p, seturi.join(QStringLiteral(", ")), bazecalcul::textLuni(bazecalcul::Ore::Rotunjite)),
                          {std::nullopt, bazecalcul::numar(lunaInchisa), bazecalcul::numar(anulInchis), bazecalcul::numar(0), bazecalcul::numar(1)});
    tranzactie.Commit();
}
