/*
 * Works entirely in the database, one update statement per function, for the current month held by
 * dm. CalculeazaK stores the two indexes of one department or team, and TransferaK later reads the
 * stored values into the month rows. An index must therefore be recomputed before the transfer
 * that is to use it.
 */
#include "personnel/IndiceManopera.h"

#include "shell/udm.h"

namespace personnel {

namespace {

QByteArray numarK(int n) { return QByteArray::number(n); }

}  // namespace

// Table and column names cannot be bound as parameters, so they come from the NivelOrganizare
// constants. An employee without a month row drops out of the join. With 21 days of 8 hours the
// norm is 168, so a tariff of 2000 and 84 hours add trunc(2000 * 84 / 168 + 0.5) = 1000 to the
// value. With 400 labour hours typed against 320 worked, kore is trunc(1250 + 0.5) * 0.001 = 1.25.
void CalculeazaK(const NivelOrganizare& nivel, int id)
{
    // Exact decimals all through; the hours per day count as a whole number
    // (rounded), as the whole values of the month row do.
    dm->db->ExecuteParams(
        QStringLiteral(
            "with norma as (select coalesce((select zilelucratoare from %1parametri where luna = $2 and anul = $3 "
            "limit 1), 0) as zile), "
            "angajati as (select s.orelucrate::numeric as ore, round(s.tarifar) as tarifar, "
            "case when n.zile * round(coalesce(p.orepezi, 0)) = 0 then 168 "
            "else n.zile * round(coalesce(p.orepezi, 0)) end as norma "
            "from %1personal p join %1salarizare s on s.idpers = p.id and s.luna = $2 and s.anul = $3 "
            "cross join norma n where p.%3 = $1), "
            "sume as (select coalesce(sum(coalesce(ore, 0)), 0) as ore, "
            "coalesce(sum(trunc(coalesce(tarifar, 0) * coalesce(ore, 0) / norma + 0.5)), 0) as valoare from angajati) "
            "update %1%2 e set "
            "kore = case when sume.ore <> 0 then trunc(coalesce(e.ore_manopera, 0) * 1000 / sume.ore + 0.5) * 0.001 "
            "else e.kore end, "
            "klei = case when sume.valoare <> 0 then "
            "trunc(coalesce(e.valoare_manopera, 0) * 1000 / sume.valoare + 0.5) * 0.001 else e.klei end "
            "from sume where e.id = $1")
            .arg(dm->PrefixSchema, QLatin1String(nivel.tabel), QLatin1String(nivel.loc)),
        {numarK(id), numarK(dm->LunaCurenta), numarK(dm->AnulCurent)});
}

// The left joins keep employees with no team or no department; with neither, k is null and the row
// stays untouched. A chosen index of 1.25 is written as 125.
int TransferaK()
{
    // A work team the employee is placed in decides, even with a K of 0;
    // only without one does his department's K count.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral(
            "update %1salarizare s set procrealizari = k.k * 100 "
            "from (select p.id as idpers, "
            "case when f.id is not null then (case when coalesce(f.k, 0) <> 0 then f.kore else f.klei end) "
            "when c.id is not null then (case when coalesce(c.k, 0) <> 0 then c.kore else c.klei end) end as k "
            "from %1personal p join %1sectii se on se.id = p.idsectie and se.tip > 0 "
            "left join %1formatii f on f.id = p.idformatie "
            "left join %1compartimente c on c.id = p.idcompartiment) k "
            "where s.idpers = k.idpers and s.luna = $1 and s.anul = $2 and coalesce(k.k, 0) <> 0")
            .arg(dm->PrefixSchema),
        {numarK(dm->LunaCurenta), numarK(dm->AnulCurent)});
    // Counts the rows matched, including those that already held the same percentage.
    return RowsAffectedOf(r);
}

}  // namespace personnel
