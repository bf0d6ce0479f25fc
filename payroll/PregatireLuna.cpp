/*
 * Prepares the current month's payroll for chosen sections: resets attendance and worked hours,
 * computes bonuses as a percent of earnings, and sets the penalty fields. The arithmetic is done
 * in SQL sent through dm->db, with values passed as text parameters and the company's schema
 * written into the statement. Each of the three runs writes inside one transaction ended by
 * Commit, and they meet in salarizare, on the rows of the current month and year.
 * InitializeazaPontajul and InitializeazaPenalizarile first add the rows that are lacking;
 * CalculeazaPrimele does not, so it reaches only employees who have one.
 */
#include "payroll/PregatireLuna.h"

#include <QSet>

#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "shell/udm.h"

namespace payroll {

namespace {

// The dot is replaced along with the mark, so PrefixSchema has to bring its own:
// ":schema.personal" becomes the prefix followed directly by "personal".
QString sql(const QString& text) { return QString(text).replace(QStringLiteral(":schema."), dm->PrefixSchema); }

QByteArray numar(qint64 v) { return QByteArray::number(v); }
QByteArray logic(bool v) { return v ? QByteArrayLiteral("true") : QByteArrayLiteral("false"); }
// Parameters travel to PostgreSQL as text, which is why the statements cast many of them, and a
// numeric there needs a decimal point.
QByteArray zecimal(Currency v) { return v.ToString().toUtf8(); }

// Writes a PostgreSQL array: 3 and 7 give {3,7}. An empty list gives {}, and "= any" over it is
// true for no row.
QByteArray tablou(const QList<int>& valori)
{
    QByteArray t = "{";
    for (int i = 0; i < valori.size(); ++i) {
        if (i)
            t += ',';
        t += QByteArray::number(valori[i]);
    }
    return t + '}';
}

// The month rows the employees of the sections lack, with every amount 0.
void asiguraRanduriLunii(const QByteArray& sectii)
{
    dm->db->ExecuteParams(Tdm::TextRandNou(dm->PrefixSchema + QStringLiteral("salarizare"),
                                           QStringLiteral("p.id, $2::integer, $3::integer"),
                                           sql(QStringLiteral("from :schema.personal p where p.idsectie = any($1::integer[])"))),
                          {sectii, numar(dm->LunaCurenta), numar(dm->AnulCurent)});
}

// The month's efficiency threshold; 0 when there is none.
Currency pragRandament()
{
    const TPgResult r = dm->db->ExecuteParams(
        sql(QStringLiteral("select coalesce(prag_randament, 0) from :schema.parametri where luna = $1 and anul = $2 "
                           "order by id limit 1")),
        {numar(dm->LunaCurenta), numar(dm->AnulCurent)});
    // A month without a parametri row and a null threshold both come out as 0, which
    // InitializeazaPontajul takes as no bonus to compute.
    return PQntuples(r.get()) > 0 ? Currency::FromString(QString::fromLatin1(PQgetvalue(r.get(), 0, 0))) : Currency();
}

QStringList coloane(const char* prefix, int n)
{
    QStringList c;
    for (int i = 1; i <= n; ++i)
        c << QString::fromLatin1(prefix) + QString::number(i);
    return c;
}

// The sums of a month's earnings that the bonus is a percent of: the
// live payroll's names and the stored row's names of the same amounts.
const char* const kCastigLive =
    "coalesce(c.seflucrat, 0) + coalesce(c.sporuri1, 0) + coalesce(c.sporuri2, 0) + coalesce(c.sumaco, 0) "
    "+ coalesce(c.sumaoresuplim, 0) + coalesce(c.sumaoresd, 0) + coalesce(c.sumanoapte, 0) "
    "+ coalesce(c.sumastopproducetie, 0) + coalesce(c.drepturibrute, 0) + coalesce(c.sumaacord, 0) "
    "+ coalesce(c.diferente, 0) + coalesce(c.sumagarda1, 0) + coalesce(c.sumagarda2, 0) - coalesce(c.penalizari_suma, 0) "
    "+ case when $10 = 1 then coalesce(c.sumaplora, 0) + coalesce(c.sumacumul, 0) else 0 end";
// Has to keep the same terms and signs as kCastigLive, or a month would count differently once it
// is no longer the current one; sporuri1 there is spor1 here, and sumaoresuplim is
// sumaoresuplimentare. Each term has its coalesce because a single null would make the whole sum
// null. $10 is the salary type, so both texts depend on its place in the parameters of
// CalculeazaPrimele.
const char* const kCastigStocat =
    "coalesce(v.seflucrat, 0) + coalesce(v.spor1, 0) + coalesce(v.spor2, 0) + coalesce(v.sumaco, 0) "
    "+ coalesce(v.sumaoresuplimentare, 0) + coalesce(v.sumaoresd, 0) + coalesce(v.sumanoapte, 0) "
    "+ coalesce(v.sumastopproducetie, 0) + coalesce(v.drepturibrute, 0) + coalesce(v.sumaacord, 0) "
    "+ coalesce(v.diferente, 0) + coalesce(v.sumagarda1, 0) + coalesce(v.sumagarda2, 0) - coalesce(v.penalizari_suma, 0) "
    "+ case when $10 = 1 then coalesce(v.sumaplora, 0) + coalesce(v.sumacumul, 0) else 0 end";

}  // namespace

std::optional<Currency> CitesteZecimal(const QString& text)
{
    // The clerk's regional settings give the decimal comma; the program's
    // own texts the point.
    QString t = text.trimmed();
    // A comma is taken as the decimal mark only when there is no point: "12,5" is read as 12.5,
    // and "1,234" as 1.234, not as thousands. Empty and unreadable texts both return nullopt,
    // which keeps them apart from a typed 0.
    if (!t.contains(u'.'))
        t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    try {
        return Currency::FromString(t);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

int ZileLucratoareLuna()
{
    const TPgResult r = dm->db->ExecuteParams(
        sql(QStringLiteral("select coalesce(zilelucratoare, 0) from :schema.parametri where luna = $1 and anul = $2 "
                           "order by id limit 1")),
        {numar(dm->LunaCurenta), numar(dm->AnulCurent)});
    // 0 when the month has no parametri row, just as for a null column.
    return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toInt() : 0;
}

RezultatPontaj InitializeazaPontajul(const QList<int>& sectii, const ValoriPontaj& valori)
{
    const QByteArray s = tablou(sectii);
    const QByteArray luna = numar(dm->LunaCurenta), anul = numar(dm->AnulCurent);
    // Covers the delete and everything written after it, so an error midway does not leave the
    // sections with their attendance removed and nothing in its place.
    TransactionGuard tranzactie(*dm->db);
    // One preparation of the month at a time: a second workstation waits,
    // then replaces the first one's rows instead of adding its own beside
    // them.
    BlocheazaLunaFirmei(QStringLiteral("prezenta"));
    // Read once, with the lock held, and used for both the hours and the bonus, so the two rest on
    // the same number of days.
    const int z = ZileLucratoareLuna();
    // Every employee has one attendance row a month: the sections' rows go,
    // and those of their employees filed under another section.
    dm->db->ExecuteParams(sql(QStringLiteral("delete from :schema.prezenta where (idsect = any($1::integer[]) or idpers "
                                             "in (select id from :schema.personal where idsectie = any($1::integer[]))) "
                                             "and luna = $2 and anul = $3")),
                          {s, luna, anul});
    // With trelmax set, the old attendance rows go and no blank ones are written here; the flag
    // also travels as $7 and $6 to the updates below, where it opens the piece-work fields.
    if (!valori.trelmax) {
        // A blank row per employee: no minutes, no codes, no totals.
        const QStringList minute = coloane("minute_", 31), coduri = coloane("causal_", 31);
        const QStringList totaluri{"noapte", "invoire_retribuita", "invoire_neretribuita", "suplim1", "oresd",
                                   "suplim2", "orenel", "orenemotivate", "suplimneplatite", "stopproductie"};
        QStringList zerouri, goluri, zerouriTotaluri;
        for (int i = 0; i < 31; ++i) {
            zerouri << QStringLiteral("0");
            goluri << QStringLiteral("''");
        }
        for (int i = 0; i < totaluri.size(); ++i)
            zerouriTotaluri << QStringLiteral("0");
        // Names and values are separate lists that must agree in number and order: 31 minutes, 31
        // codes, then the totals. A column added to totaluri gets its zero from the loop above.
        // Rows are inserted in the order the caller gave the sections, then by name.
        dm->db->ExecuteParams(
            sql(QStringLiteral("insert into :schema.prezenta (idpers, idsect, nume, prenume, marca, luna, anul, %1, %2, %3) "
                               "select p.id, p.idsectie, left(p.nume, 40), left(p.prenume, 40), left(p.marca, 10), $2, $3, "
                               "%4, %5, %6 from :schema.personal p where p.idsectie = any($1::integer[]) "
                               "order by array_position($1::integer[], p.idsectie), p.nume, p.id")
                    .arg(minute.join(u','), coduri.join(u','), totaluri.join(u','), zerouri.join(u','),
                         goluri.join(u','), zerouriTotaluri.join(u','))),
            {s, luna, anul});
    }
    // Has to precede the update, which changes only rows that exist; an employee without a row for
    // the month would otherwise get no hours.
    asiguraRanduriLunii(s);
    // The teaching staff on leave: the month's working days less the leave;
    // everyone else the days typed. The piece-work fields of the customer's
    // variant go only to the others paid by piece-work.
    const TPgParam concediu = valori.zileConcediu ? TPgParam(numar(*valori.zileConcediu)) : TPgParam();
    const TPgParams p{s, luna, anul, numar(valori.zileLucrate), concediu, numar(z), logic(valori.trelmax)};
    RezultatPontaj rezultat;
    // With z = 21, a teacher of 6 hours a day and 5 days' leave gets (21 - 5) x 6 = 96 hours;
    // another employee of 7.5 hours and 20 days typed gets 150. Adding 0.5 before trunc rounds to
    // the nearest hour. For piece-work at 8 hours, min_pauza is 21 x 20 = 420 and min_acord is 8 x
    // 60 x 21 - 420 = 9660. The else branches keep the value already in the row.
    const TPgResult scrise = dm->db->ExecuteParams(
        sql(QStringLiteral(
            "update :schema.salarizare s set "
            "zileco = case when x.profesor then $5::integer else s.zileco end, "
            "orelucrate = case when x.profesor then trunc(($6::integer - $5::integer) * x.h + 0.5) "
            "else trunc($4::integer * x.h + 0.5) end, "
            "min_acord = case when x.acord then trunc(x.h * 60 * $6::integer - $6::integer * 20) else s.min_acord end, "
            "min_pauza = case when x.acord then $6::integer * 20 else s.min_pauza end, "
            "randament = case when x.acord then coalesce((select pr.prag_randament from :schema.parametri pr "
            "where pr.luna = $2 and pr.anul = $3 order by pr.id limit 1), 0) else s.randament end "
            "from (select p.id, coalesce(p.orepezi, 0) as h, "
            "($5::integer is not null and p.tipcadru = 1) as profesor, "
            "($7::boolean and coalesce(p.inacord, false) and not ($5::integer is not null and p.tipcadru = 1)) as acord "
            "from :schema.personal p where p.idsectie = any($1::integer[])) x "
            "where s.idpers = x.id and s.luna = $2 and s.anul = $3 returning s.idpers")),
        p);
    QSet<QByteArray> persoane;
    // The ids go through a set, so persoane counts employees and not rows, even if one has several
    // rows for the month.
    for (int i = 0; i < PQntuples(scrise.get()); ++i)
        persoane.insert(QByteArray(PQgetvalue(scrise.get(), i, 0)));
    rezultat.persoane = int(persoane.size());
    // A second statement is needed because PostgreSQL does not show a statement its own changes,
    // and the bonus reads the minutes just written. With 9660 piece-work minutes at 0.25 (2415),
    // no overhead, and 420 pause minutes at a base of 3024 over 8 x 21 x 60 = 10080 minutes (126),
    // the bonus is a tenth of 2541, cut to 254.
    if (valori.trelmax && pragRandament() > 0) {
        // The efficiency bonus: a tenth of the piece-work, overhead and
        // pause minutes valued at the base salary's minute, read from the
        // payroll of the rows just written (of the persons paid by
        // piece-work alone, computed at once, the sections checked as their
        // payroll checks them). Without hours per day there is no minute to
        // value: the bonus stays as it was.
        dm->db->ExecuteParams(
            sql(QStringLiteral(
                "with pr as (select coalesce(valoare_minut_acord, 0) as valoare from :schema.parametri "
                "where luna = $2 and anul = $3 order by id limit 1), "
                "acord as (select p.id, p.orepezi * $5::integer * 60 as m from :schema.personal p "
                "where p.idsectie = any($1::integer[]) and coalesce(p.inacord, false) and coalesce(p.orepezi, 0) <> 0 "
                "and not ($4::integer is not null and p.tipcadru = 1) and $6::boolean), "
                "stat as (select c.idpers, trunc(coalesce(c.salbaza, 0)) as baza "
                "from :schema.salbaza_persoanelor($2, $3, $1::integer[], array(select id from acord)) c "
                "where exists (select 1 from acord)), "
                "b as (select a.id, a.m, coalesce(st.baza, 0) as baza from acord a left join stat st on st.idpers = a.id) "
                "update :schema.salarizare s set bonus = trunc((trunc(coalesce(s.min_acord, 0) * pr.valoare + 0.5) "
                "+ trunc(coalesce(s.min_regie, 0) * b.baza / b.m + 0.5) "
                "+ trunc(coalesce(s.min_pauza, 0) * b.baza / b.m + 0.5)) * 0.1) "
                "from b, pr where s.idpers = b.id and s.luna = $2 and s.anul = $3")),
            {s, luna, anul, concediu, numar(z), logic(valori.trelmax)});
    }
    // Employees with no hours per day are still processed, with their hours coming out as 0, so
    // their names are handed back to the caller. The coalesce on each part matters: joining a null
    // to a text gives null, and the name would be lost.
    const TPgResult fara = dm->db->ExecuteParams(
        sql(QStringLiteral("select trim(coalesce(nume, '') || ' ' || coalesce(prenume, '')) from :schema.personal "
                           "where idsectie = any($1::integer[]) and coalesce(orepezi, 0) = 0 order by nume, prenume, id")),
        {s});
    for (int i = 0; i < PQntuples(fara.get()); ++i)
        rezultat.faraNorma << QString::fromUtf8(PQgetvalue(fara.get(), i, 0));
    tranzactie.Commit();
    return rezultat;
}

int CalculeazaPrimele(const QList<int>& sectii, const std::optional<QList<int>>& persoane, const ValoriPrime& valori)
{
    const int lunaCurenta = dm->LunaCurenta;
    // The current month counts with its live payroll; the stored rows
    // cover the months before it.
    const bool cuLunaCurenta = valori.luna2 == lunaCurenta;
    // With May current and the range March to May, the stored rows give months 3 and 4 and the
    // live payroll gives 5. For May alone the stored range is 5 to 4, which matches nothing and
    // counts as 0.
    const int ultimaStocata = cuLunaCurenta ? lunaCurenta - 1 : valori.luna2;
    // No list means everybody in the sections; a list that is present but empty selects nobody.
    const TPgParam alesi = persoane ? TPgParam(tablou(*persoane)) : TPgParam();
    // Stays 0 without a parametri row. The statement acts on two values: 1 adds sumaplora and
    // sumacumul to the earnings, and 2 lets a person's own procrealizari, when above 0, replace
    // the typed percent.
    int tip = 0;
    {
        const TPgResult r = dm->db->ExecuteParams(
            sql(QStringLiteral("select coalesce(tipsalarizare, 0) from :schema.parametri where luna = $1 and anul = $2 "
                               "order by id limit 1")),
            {numar(lunaCurenta), numar(dm->AnulCurent)});
        if (PQntuples(r.get()) > 0)
            tip = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    }
    // The order here is the numbering $1 to $11 in the statement and in the two earnings texts; a
    // value inserted in the middle renumbers all that follow.
    const TPgParams p{tablou(sectii),          numar(lunaCurenta),    numar(dm->AnulCurent), numar(valori.ordonare),
                      alesi,                   numar(valori.luna1),   numar(ultimaStocata),  logic(cuLunaCurenta),
                      zecimal(valori.procent), numar(tip),            logic(valori.primeAvans)};
    // The live payroll decides who gets a bonus, even when its month is outside the range and its
    // earnings count as 0. For earnings of 5000 at 10 percent, pb is 500. With rates of 0.5, 25
    // and 10, the contributions are 3, 125 and 50; a 10 percent tax on the remaining 322 is 32,
    // and the net is 290. Without $11 only primabruta is written, and the other bonus columns keep
    // their values.
    const QString text = sql(QStringLiteral(
        "with cs as (select distinct on (c.idpers) c.* from :schema.calcul_stat_sectii($1::integer[], $2, $3, $4, 1) c "
        "where $5::integer[] is null or c.idpers = any($5::integer[]) order by c.idpers), "
        "live as (select c.idpers, case when $8::boolean then %1 else 0 end as baza from cs c), "
        "stocat as (select v.idpers, sum(%2) as baza from :schema.salarizare v "
        "where v.anul = $3 and v.luna between $6 and $7 and v.idpers in (select idpers from live) group by v.idpers), "
        "pr as (select coalesce(procentsomajangajat, 0) as som, coalesce(procentcasangajat, 0) as cas, "
        "coalesce(procentcassangajat, 0) as cass, coalesce(procentimpozit, 0) as imp "
        "from :schema.parametri where luna = $2 and anul = $3 order by id limit 1), "
        "bruta as (select s.id, trunc((l.baza + coalesce(st.baza, 0)) * case when $10 = 2 and s.procrealizari > 0 "
        "then s.procrealizari else $9::numeric end * 0.01 + 0.5) as pb, pe.platestesomaj, pe.platestecas, "
        "pe.platestecass, pe.platesteimpozit from live l join :schema.salarizare s on s.idpers = l.idpers "
        "and s.luna = $2 and s.anul = $3 join :schema.personal pe on pe.id = l.idpers "
        "left join stocat st on st.idpers = l.idpers), "
        // A contribution that rounds to nothing on a bonus is taken as one leu.
        "contributii as (select b.*, "
        "case when coalesce(b.platestesomaj, false) then greatest(trunc(pr.som * b.pb * 0.01 + 0.5), "
        "case when b.pb > 0 then 1 else 0 end) else 0 end as som, "
        "case when coalesce(b.platestecas, false) then greatest(trunc(pr.cas * b.pb * 0.01 + 0.5), "
        "case when b.pb > 0 then 1 else 0 end) else 0 end as cas, "
        "case when coalesce(b.platestecass, false) then greatest(trunc(pr.cass * b.pb * 0.01 + 0.5), "
        "case when b.pb > 0 then 1 else 0 end) else 0 end as cass, pr.imp "
        "from bruta b left join pr on true), "
        "impozit as (select c.*, case when coalesce(c.platesteimpozit, false) "
        "then trunc(coalesce(c.imp, 0) * (c.pb - c.som - c.cas - c.cass) * 0.01 + 0.5) else 0 end as impozit "
        "from contributii c) "
        "update :schema.salarizare s set primabruta = i.pb, "
        "prima_somaj = case when $11::boolean then i.som else s.prima_somaj end, "
        "prima_cas = case when $11::boolean then i.cas else s.prima_cas end, "
        "prima_sanatate = case when $11::boolean then i.cass else s.prima_sanatate end, "
        "prima_impozit = case when $11::boolean then i.impozit else s.prima_impozit end, "
        "primaneta = case when $11::boolean then i.pb - i.cas - i.cass - i.som - i.impozit else s.primaneta end "
        "from impozit i where s.id = i.id"));
    TransactionGuard tranzactie(*dm->db);
    // Both earnings texts go in through one arg call, the live sum at %1 and the stored one at %2.
    // The count returned is that of salarizare rows updated.
    const int scrise = RowsAffectedOf(
        dm->db->ExecuteParams(text.arg(QString::fromLatin1(kCastigLive), QString::fromLatin1(kCastigStocat)), p));
    tranzactie.Commit();
    return scrise;
}

int InitializeazaPenalizarile(const QList<int>& sectii, const ValoriPenalizari& valori)
{
    const QByteArray s = tablou(sectii);
    TransactionGuard tranzactie(*dm->db);
    // Within the same transaction as the update, so rows added for the month are not kept without
    // their penalty values if the update fails.
    asiguraRanduriLunii(s);
    // The penalised hours are cut, not rounded as the worked hours are: 3 days at 7.5 hours make
    // 22.5, stored as 22. An employee without hours per day gets 0.
    const int scrise = RowsAffectedOf(dm->db->ExecuteParams(
        sql(QStringLiteral("update :schema.salarizare s set penalizari_procent = $4::numeric, majorare_15 = $5::numeric, "
                           "ore_penalizate = trunc($6::integer * coalesce(p.orepezi, 0)), penalizarilabaza = $7::boolean "
                           "from :schema.personal p where p.idsectie = any($1::integer[]) and s.idpers = p.id "
                           "and s.luna = $2 and s.anul = $3")),
        {s, numar(dm->LunaCurenta), numar(dm->AnulCurent), zecimal(valori.diminuare), zecimal(valori.majorare),
         numar(valori.zile), logic(valori.laBrut)}));
    tranzactie.Commit();
    return scrise;
}

}  // namespace payroll
