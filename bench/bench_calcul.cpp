// The month's payroll statement of companies of 1,000, 10,000 and 50,000
// employees with their allowances, deductions, dependants and card accounts:
// the whole company beside the floor (kPodeaRanduri: one plain statement
// computing the same main columns, checked row by row against it first), one
// person, and the month run section by section (in one statement and as
// twenty separate calls); then, over 10,000, beside one plain pass that sums
// the month's person-month rows and beside the summary of the payroll sheets
// (calcul_centralizator, calcul_stat's rows summed by section), in one run.
// The statement, its floor and the sections run in turns, one run each a
// round; the last lines give the ratios of the best rounds and of the
// medians, the cost per employee, the server backend's peak memory and the
// load average of the machine.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// databases kelbo_bench_calcul, kelbo_bench_calcul_1000 and
// kelbo_bench_calcul_50000 there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_calcul";

PGconn* g_conexiune = nullptr;

// The floor the payroll statement is measured against: the fastest plain
// way to compute the statement's main columns. One statement, prepared once
// on its connection (as calcul_stat keeps its plan), with the same joins the
// rules need for them (the month rows and their persons, the allowance lines
// with their kinds and bases of allowances, the medical certificates, the
// dependants, the leave base, the deduction lines and their kinds) and the
// same arithmetic written out with no function call: the allowances valued
// line by line, the salary worked, overtime, night, weekend, production stop,
// paid free days, holiday pay, pause minutes, raise, meal tickets, medical
// amounts and the amounts entered, the penalty, the gross, the three
// contributions with the pension base's cap, the personal deduction, the
// taxable base, the tax, the net, the deductions taken in their order with a
// running sum, the net rights and the rest to pay. It is a floor because it
// does less than calcul_stat: it returns the sums of those columns alone (not
// the statement's two hundred columns: the copies of the month row and the
// person, the days, the bases, the employer's contributions, the insured
// hours, the card), in no order, straight to its caller rather than through
// a function's result, and with no check of the month's rates and lines.
// Before anything is timed its rows are checked against calcul_stat's, column
// by column, person by person.
const char* const kPodeaRanduri = R"SQL(
with pr as materialized (
    select * from parametri where luna = 12 and anul = 2012 order by id limit 1
), m as not materialized (
    select s.id as sid, s.idpers,
           case when p.norma_inegala and s.normalunii > 0 then s.normalunii
                else coalesce(pr.zilelucratoare, 0) * coalesce(p.orepezi, 0) end as norma,
           trunc(coalesce(p.orepezi, 0) * coalesce(s.zlp, 0) + coalesce(s.orelucrate, 0)) as ore,
           coalesce(s.tarifar, 0)::numeric as tarif, coalesce(s.baza2009, 0)::numeric as baza09
    from salarizare s join personal p on p.id = s.idpers cross join pr
    where s.luna = 12 and s.anul = 2012
), sp as (
    select v.sid,
           sum(v.stat) filter (where v.permanent) as s1, sum(v.stat) filter (where not v.permanent) as s2,
           sum(v.luna) filter (where v.permanent) as permanente, sum(v.luna) filter (where v.intralaco) as luna_co,
           sum(v.stat) filter (where v.intralaco) as lucrat_co
    from (select u.sid, u.permanent, u.intralaco,
                 case when u.modcalcul = 2 then floor(u.val + 0.5)
                      when u.modcalcul = 1 then floor(case when u.norma > 0 then u.val * u.nrore / u.norma else 0 end + 0.5)
                      else floor(case when u.norma > 0 then u.val * u.ore / u.norma else 0 end + 0.5) end as stat,
                 floor(case when u.modcalcul = 1 then case when u.norma > 0 then u.val * u.nrore / u.norma else 0 end
                            else u.val end + 0.5) as luna
          from (select m.sid, m.norma, m.ore, coalesce(s.permanent, false) as permanent,
                       coalesce(s.intralaco, false) as intralaco, coalesce(s.modcalcul, 0) as modcalcul,
                       coalesce(ps.nrore, 0) as nrore,
                       case when coalesce(ps.procent, 0) <> 0
                            then ((case when s.labaza2009 then 0 else 1 end + coalesce(b.t, 0)) * m.tarif
                                  + (case when s.labaza2009 then 1 else 0 end + coalesce(b.b09, 0)) * m.baza09
                                  + coalesce(b.f, 0)) * ps.procent * 0.01
                            else coalesce(ps.suma, 0) end as val
                from m join persoanesporuri ps on ps.idpers = m.idpers and ps.luna = 12 and ps.anul = 2012
                join sporuri s on s.id = ps.idspor
                left join (select pm.idpers, bl.idbaza,
                                  sum(case when sm.labaza2009 then 0 else coalesce(pm.procent, 0) * 0.01 end) as t,
                                  sum(case when sm.labaza2009 then coalesce(pm.procent, 0) * 0.01 else 0 end) as b09,
                                  sum(case when coalesce(pm.procent, 0) <> 0 then 0 else coalesce(pm.suma, 0) end) as f
                           from persoanesporuri pm join sporuri sm on sm.id = pm.idspor
                           join bazelasporuri bl on bl.idspor = sm.id
                           where pm.luna = 12 and pm.anul = 2012
                           group by pm.idpers, bl.idbaza) b
                       on s.idbazacalcul > 0 and b.idpers = ps.idpers and b.idbaza = s.idbazacalcul
                offset 0) u) v
    group by v.sid
), n as materialized (
-- The net, what is left for the deductions and the rest before them.
select e.sid, e.idpers, e.tarifar, e.salbaza, e.brut, e.somaj, e.cas, e.cass, e.venitnet, e.deducere, e.venitbaza,
       e.impozit, e.salnet, e.salnet - e.platite as net,
       e.salnet - e.platite - e.debit_anterior + e.ajutordeces as rest, e.cardlichidare
from (
select d.*, d.venitnet - d.impozit + d.stimulente_nete + case when d.cs_st then 0 else d.suma_st end as salnet
from (
-- The taxable base and the tax.
select c.*, greatest(c.venitnet - c.deducere, 0) + c.tichete as venitbaza,
       case when c.pl_impozit
            then c.debit + floor((greatest(c.venitnet - c.deducere, 0) + c.tichete)
                                 * coalesce(pr.procentimpozit, 0) * 0.01 + 0.5)
            else 0 end as impozit
from (
-- The personal deduction.
select k.*,
       case when not k.functiebaza then 0
            else greatest(0, least(k.venitnet,
                 case when k.brut + k.tichete <= 1000
                      then ceil(coalesce(pr.deducerepersonala, 0) + 100 * least(k.persoane, 4))
                      when k.brut + k.tichete >= 3000 then 0
                      else ceil((coalesce(pr.deducerepersonala, 0) + 100 * least(k.persoane, 4))
                                * (3000 - k.brut - k.tichete) * 0.00005) * 10 end)) end as deducere
from (
select j.*, j.brut - j.somaj - j.cas - j.cass as venitnet
from (
-- The contributions, the pension base taking the sick pay back up to its cap.
select h.*,
       case when h.pl_somaj then floor(h.baza * coalesce(pr.procentsomajangajat, 0) * 0.01 + 0.5) else 0 end as somaj,
       case when h.pl_cas
            then floor(least(h.baza + h.medicale, 5 * pr.salmediu) * coalesce(pr.procentcasangajat, 0) * 0.01 + 0.5)
            else 0 end as cas,
       case when h.pl_cass then floor(h.baza * coalesce(pr.procentcassangajat, 0) * 0.01 + 0.5) else 0 end as cass
from (
select g.*, g.brut_inainte - g.penalizari as brut, g.brut_inainte - g.penalizari - g.medicale as baza
from (
-- The penalty.
select f.*,
       case when f.penalizari_suma <> 0 then f.penalizari_suma
            when f.penalizari_procent = 0 then 0
            when f.ore_penalizate > 0
                then floor(case when f.norma > 0
                                then case when f.penalizarilabaza then f.brut_inainte else f.tarifar end
                                     * f.ore_penalizate / f.norma
                                else 0 end * f.penalizari_procent * 0.01 + 0.5)
            else floor(case when f.penalizarilabaza then f.brut_inainte else f.tarifar end
                       * f.penalizari_procent * 0.01 + 0.5) end as penalizari
from (
-- The gross before the penalty.
select a.*,
       case when pr.acord then 0 else a.seflucrat end + a.sporuri + a.suplim + a.noapte + a.sd + a.stop + a.co
           + a.zlp_suma + a.medicale + a.cmru + a.pauza + a.majorare + a.sume
           + case when a.cs_st then a.suma_st else 0 end as brut_inainte
from (
-- The amounts of the month; an amount entered wins over the one computed.
select z.*,
       floor(case when z.norma > 0 then z.tarifar * z.ore_platite / z.norma else 0 end + 0.5) as seflucrat,
       case when z.sumaoresuplimentare <> 0 then z.sumaoresuplimentare
            else floor(case when z.norma > 0
                            then case when pr.suplimlabaza then z.salbaza else z.tarifar end
                                 * (z.oresup1 * coalesce(pr.procentoresup1, 0) + z.oresup2 * coalesce(pr.procentoresup2, 0))
                                 / z.norma
                            else 0 end * 0.01 + 0.5) end as suplim,
       case when z.sumanoapte <> 0 then z.sumanoapte
            else floor(case when z.norma > 0
                            then case when pr.noaptelabaza then z.salbaza else z.tarifar end
                                 * z.orenoapte * coalesce(pr.procentoranoapte, 0) / z.norma
                            else 0 end * 0.01 + 0.5) end as noapte,
       case when z.sumaoresd <> 0 then z.sumaoresd
            else floor(case when z.norma > 0
                            then case when pr.sdlabaza then z.salbaza else z.tarifar end
                                 * z.oresd * coalesce(pr.procentoresd, 0) / z.norma
                            else 0 end * 0.01 + 0.5) end as sd,
       case when z.sumastopproducetie <> 0 then z.sumastopproducetie
            when coalesce(pr.valoareorastop, 0) > 0 then floor(z.orestopproductie * pr.valoareorastop + 0.5)
            else floor(case when z.norma > 0
                            then z.tarifar * z.orestopproductie * coalesce(pr.procentorastop, 0) / z.norma
                            else 0 end * 0.01 + 0.5) end as stop,
       floor(case when z.norma > 0 then z.tarifar * z.zlp * z.orepezi / z.norma else 0 end + 0.5) as zlp_suma,
       case when z.sumaco <> 0 then z.sumaco
            else floor(z.zileco * greatest(z.co_zi_baza, z.co_zi_medie) + 0.5) end as co,
       case when z.min_pauza > 0
            then floor(case when 60 * z.orepezi * pr.zilelucratoare > 0
                            then z.salbaza * z.min_pauza / (60 * z.orepezi * pr.zilelucratoare)
                            else 0 end + 0.5)
            else 0 end as pauza,
       case when z.suma_majorare_15 <> 0 then z.suma_majorare_15
            else floor(z.tarifar * z.majorare_15 * 0.01 + 0.5) end as majorare,
       floor(z.numartichete * coalesce(pr.tichetnet, 0) + 0.5) as tichete,
       z.cmu + z.cma + z.cml + z.cmr as medicale
from (
-- What the rules read of the month row, the person, the allowances, the
-- certificates, the dependants and the leave base.
select s.id as sid, s.idpers,
       case when p.norma_inegala and s.normalunii > 0 then s.normalunii
            else coalesce(pr.zilelucratoare, 0) * coalesce(p.orepezi, 0) end as norma,
       coalesce(p.orepezi, 0) as orepezi, coalesce(s.tarifar, 0)::numeric as tarifar,
       coalesce(s.orelucrate, 0) + coalesce(s.ore_invoire_retribuite, 0) as ore_platite,
       coalesce(sp.s1, 0) + coalesce(sp.s2, 0) as sporuri, coalesce(s.tarifar, 0) + coalesce(sp.permanente, 0) as salbaza,
       coalesce(s.oresup1, 0) as oresup1, coalesce(s.oresup2, 0) as oresup2, coalesce(s.orenoapte, 0) as orenoapte,
       coalesce(s.oresd, 0) as oresd, coalesce(s.orestopproductie, 0) as orestopproductie, coalesce(s.zlp, 0) as zlp,
       coalesce(s.zileco, 0) as zileco, coalesce(s.min_pauza, 0) as min_pauza, coalesce(s.majorare_15, 0) as majorare_15,
       coalesce(s.numartichete, 0) as numartichete, coalesce(s.sumaoresuplimentare, 0) as sumaoresuplimentare,
       coalesce(s.sumanoapte, 0) as sumanoapte, coalesce(s.sumaoresd, 0) as sumaoresd,
       coalesce(s.sumastopproducetie, 0) as sumastopproducetie, coalesce(s.sumaco, 0) as sumaco,
       coalesce(s.suma_majorare_15, 0) as suma_majorare_15, coalesce(s.penalizari_suma, 0) as penalizari_suma,
       coalesce(s.penalizari_procent, 0) as penalizari_procent, coalesce(s.ore_penalizate, 0) as ore_penalizate,
       coalesce(s.penalizarilabaza, false) as penalizarilabaza, coalesce(s.cs_st, false) as cs_st,
       coalesce(s.suma_st, 0) as suma_st, coalesce(s.stimulente_nete, 0) as stimulente_nete,
       coalesce(s.debit_impozit, 0) as debit, coalesce(s.debit_anterior, 0) as debit_anterior,
       coalesce(s.ajutordeces, 0) as ajutordeces, coalesce(s.cardlichidare, 0) as cardlichidare,
       coalesce(cm.sumacmu, s.suma_cmu, 0) as cmu, coalesce(cm.sumacma, s.suma_cma, 0) as cma,
       coalesce(cm.sumacml, s.suma_cml, 0) as cml, coalesce(cm.sumacmr, s.suma_cmr, 0) as cmr,
       coalesce(cm.sumacmru, s.suma_cmru, 0) as cmru,
       case when pr.zilelucratoare > 0 then (coalesce(s.tarifar, 0) + coalesce(sp.luna_co, 0)) / pr.zilelucratoare
            else 0 end as co_zi_baza,
       case when coalesce(bc.zco1, 0) + coalesce(bc.zco2, 0) + coalesce(bc.zco3, 0) > 0
            then (coalesce(bc.bazaco1, 0) + coalesce(bc.bazaco2, 0) + coalesce(bc.bazaco3, 0))::numeric
                 / (coalesce(bc.zco1, 0) + coalesce(bc.zco2, 0) + coalesce(bc.zco3, 0))
            else 0 end as co_zi_medie,
       coalesce(s.sumaacord, 0) + coalesce(s.salariul13, 0) + coalesce(s.primabruta, 0) + coalesce(s.primavacanta, 0)
           + coalesce(s.drepturibrute, 0) + coalesce(s.participarelaprofit, 0) + coalesce(s.diferente, 0)
           + coalesce(s.diferentediurna, 0) + coalesce(s.ajutorunitate, 0) + coalesce(s.prima8, 0)
           + coalesce(s.bonus, 0) + coalesce(s.suma_min_acord, 0) + coalesce(s.suma_min_regie, 0)
           + coalesce(s.sumaplora, 0) + coalesce(s.sumacumul, 0) + coalesce(s.sumagarda1, 0)
           + coalesce(s.sumagarda2, 0) + coalesce(s.sumamasterat, 0) + coalesce(s.sumapsiho, 0)
           + coalesce(s.sumacercetare, 0) + coalesce(s.sumacursuri, 0) as sume,
       coalesce(s.avans, 0) + coalesce(s.avansco, 0) + coalesce(s.primaneta, 0)
           + coalesce(s.sumacercetareacordata, 0) + coalesce(s.sumacursuriacordata, 0)
           + coalesce(s.stimulente_nete, 0) + coalesce(s.primavacantaacordata, 0)
           + coalesce(s.salariul13net, 0) as platite,
       coalesce(p.platestesomaj, true) and not coalesce(p.pensionar, false) as pl_somaj,
       coalesce(p.platestecas, true) as pl_cas, coalesce(p.platestecass, true) as pl_cass,
       coalesce(p.platesteimpozit, true) and not coalesce(p.handicapat, false) as pl_impozit,
       coalesce(p.arefunctiedebaza, true) as functiebaza, coalesce(co.n, 0) as persoane
from salarizare s join personal p on p.id = s.idpers
left join sp on sp.sid = s.id
left join (select q.idpers, sum(coalesce(q.sumacmu, 0))::numeric as sumacmu,
                  coalesce(sum(q.sumacma) filter (where q.cod is distinct from '08'), 0)::numeric as sumacma,
                  sum(coalesce(q.sumacmr, 0))::numeric as sumacmr, sum(coalesce(q.sumacmru, 0))::numeric as sumacmru,
                  coalesce(sum(q.sumacma) filter (where q.cod = '08'), 0)::numeric as sumacml
           from concediimedicale q where q.luna = 12 and q.anul = 2012 group by q.idpers) cm on cm.idpers = s.idpers
left join (select idpers, count(*) as n from coasigurati where esteinintretinere group by idpers) co
       on co.idpers = s.idpers
left join bazacalcul bc on bc.idpers = s.idpers
cross join pr
where s.luna = 12 and s.anul = 2012
offset 0) z cross join pr
offset 0) a cross join pr
offset 0) f
offset 0) g
offset 0) h cross join pr
offset 0) j
offset 0) k cross join pr
offset 0) c cross join pr
offset 0) d
offset 0) e
), rt as (
    -- The deductions take, in their order, what they ask while the net lasts.
    select w.sid, sum(w.luata) filter (where not w.dreptnet) as retinute,
           sum(w.luata) filter (where w.dreptnet) as drnete
    from (select u.sid, u.dreptnet,
                 case when u.dreptnet then u.ceruta
                      else greatest(0, least(u.ceruta, u.net - coalesce(sum(u.ceruta) filter (where not u.dreptnet)
                          over (partition by u.sid order by u.prioritate, u.idretinere, u.id
                                rows between unbounded preceding and 1 preceding), 0))) end as luata
          from (select n.sid, n.net, l.id, l.idretinere, coalesce(r.prioritate, 0) as prioritate,
                       coalesce(r.dreptnet, false) as dreptnet,
                       case when coalesce(r.einprocent, false) or coalesce(l.suma, 0) = 0
                            then floor(case coalesce(r.seaplicala, 3) when 0 then n.tarifar when 1 then n.salbaza
                                                                       when 2 then n.brut else n.salnet end
                                       * coalesce(l.procent, 0) * 0.01 + 0.5)
                            else l.suma end as ceruta
                from n join persoaneretineri l on l.idpers = n.idpers and l.luna = 12 and l.anul = 2012
                join retineri r on r.id = l.idretinere and not coalesce(r.dinavans, false)) u) w
    group by w.sid
)
select n.idpers, n.brut, n.somaj, n.cas, n.cass, n.venitnet, n.deducere, n.venitbaza, n.impozit, n.salnet,
       coalesce(rt.retinute, 0) as retineri, coalesce(rt.drnete, 0) as drnete,
       case when pr.restplata_pozitiv then greatest(n.rest + coalesce(rt.drnete, 0) - coalesce(rt.retinute, 0), 0)
            else n.rest + coalesce(rt.drnete, 0) - coalesce(rt.retinute, 0) end - n.cardlichidare as restplata
from n left join rt on rt.sid = n.sid cross join pr)SQL";

// The floor, summed: what is timed.
const std::string kCalculDeBaza = std::string("select count(*), sum(brut), sum(somaj), sum(cas), sum(cass), "
                                              "sum(venitnet), sum(deducere), sum(venitbaza), sum(impozit), "
                                              "sum(salnet), sum(retineri), sum(drnete), sum(restplata) from (") +
                                  kPodeaRanduri + ") f";

// The rows of the floor and calcul_stat's that differ in a main column, or
// that one of them lacks.
const std::string kDiferente =
        std::string("select count(*) from (") + kPodeaRanduri +
        ") f full join calcul_stat(0, 12, 2012, 0, 0, 1) c on c.idpers = f.idpers where f.idpers is null or "
        "c.idpers is null or (f.brut, f.somaj, f.cas, f.cass, f.venitnet, f.deducere, f.venitbaza, f.impozit, "
        "f.salnet, f.retineri, f.drnete, f.restplata) is distinct from (c.salbrut, c.somaj, c.cas, c.cass, "
        "c.venitnet, c.deducere, c.venitdebaza, c.impozit, c.salnet, c.retineri, c.drnete, c.restplata)";

// How many of calcul_stat's rows meet each rule the check above would
// otherwise never compare: medical amounts, maternity among them, fixed
// deductions cut to what the net leaves, a personal deduction as large as
// the net income, and a gross that the meal tickets carry over one of the
// personal deduction's bounds.
const char* const kReguliIntalnite = R"SQL(
select count(*) filter (where c.suma_cmu + c.suma_cma + c.suma_cml > 0),
       count(*) filter (where c.suma_cml > 0),
       count(*) filter (where c.retineri < l.ceruta),
       count(*) filter (where c.deducere > 0 and c.deducere = c.venitnet),
       count(*) filter (where (c.salbrut <= 1000) <> (c.salbrut + c.numartichete * t.tichetnet <= 1000)
                           or (c.salbrut >= 3000) <> (c.salbrut + c.numartichete * t.tichetnet >= 3000))
from calcul_stat(0, 12, 2012, 0, 0, 1) c
left join (select l.idpers, sum(l.suma) as ceruta from persoaneretineri l join retineri r on r.id = l.idretinere
           where l.luna = 12 and l.anul = 2012 and not coalesce(r.einprocent, false)
             and not coalesce(r.dreptnet, false) and not coalesce(r.dinavans, false) group by l.idpers) l
       on l.idpers = c.idpers
cross join (select coalesce(tichetnet, 0) as tichetnet from parametri where luna = 12 and anul = 2012
            order by id limit 1) t)SQL";

// A statement with every row and column brought to the client, as the
// program reads it.
void LaClient(benchmark::State& state, const char* sql)
{
    int randuri = 0;
    for (auto _ : state) {
        PGresult* r = PQexec(g_conexiune, sql);
        randuri = PQntuples(r);
        benchmark::DoNotOptimize(randuri);
        PQclear(r);
    }
    state.counters["rows"] = randuri;
}

// The payroll statement brought to the client.
void BM_CalculStatLaClient(benchmark::State& state)
{
    LaClient(state, "select * from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 1)");
}

// One plain pass over the same month's person-month rows and their persons.
void BM_SumaLunii(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecutaBench(
            g_conexiune, QStringLiteral("select sum(s.tarifar), sum(s.orelucrate), sum(s.avans), count(p.nume) "
                                        "from salarii0001.salarizare s join salarii0001.personal p on p.id = "
                                        "s.idpers where s.luna = 12 and s.anul = 2012")));
}

// The summary of the month's payroll sheets, one row per section, brought to
// the client as the program reads it.
void BM_CalculCentralizator(benchmark::State& state)
{
    LaClient(state, "select * from salarii0001.calcul_centralizator(12, 2012, false, 0)");
}

// The month's totals of the deductions, from every person's lines.
void BM_CalculTotalRetineri(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecutaBench(
            g_conexiune, QStringLiteral("select count(*) from salarii0001.calcul_total_retineri(12, 2012, -2, 0)")));
}

// The month's statement of the whole company on the connection `c`.
void CalculStatFirma(benchmark::State& state, PGconn* c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
                ExecutaBench(c, QStringLiteral("select count(*) from calcul_stat(0, 12, 2012, 0, 0, 1)")));
}

// The floor of the same month, prepared on `c` (PregatesteFirma).
void CalculDeBaza(benchmark::State& state, PGconn* c)
{
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(c, "podea", 0, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            state.SkipWithError(PQresultErrorMessage(r));
        benchmark::DoNotOptimize(PQntuples(r));
        PQclear(r);
    }
}

// One person's statement, each time another person of the `angajati`.
void CalculStatPersoana(benchmark::State& state, PGconn* c, int angajati)
{
    int i = 0;
    for (auto _ : state) {
        const int idpers = 1 + (++i * 7919) % angajati;
        benchmark::DoNotOptimize(ExecutaBench(
                c, QStringLiteral("select count(*) from calcul_stat(-1, 12, 2012, %1, 0, 1)").arg(idpers)));
    }
}

// The month run section by section: twenty separate section calls, as a
// clerk printing each section's statement in turn asks for them.
void CalculStatPeSectii(benchmark::State& state, PGconn* c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecutaBench(
                c, QStringLiteral("select count(*) from sectii s cross join lateral calcul_stat(s.id, 12, 2012, 0, 0, 1)")));
}

// The month run section by section in one statement, as the bonuses, the
// card transfer, the personnel list and the declarations read it.
void CalculStatSectiiDeodata(benchmark::State& state, PGconn* c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecutaBench(
                c, QStringLiteral("select count(*) from calcul_stat_sectii(array(select id from sectii order by id), "
                                  "12, 2012, 0, 1)")));
}

// The peak resident memory of the server backend of `c` over one
// company-wide statement, in MB, when the server runs on this machine and
// its process may be read (its peak is reset first); -1 otherwise. It counts
// the shared buffers the backend touched.
double VarfMemorieServer(PGconn* c)
{
    const QString pid = QString::fromStdString(ExecutaBench(c, QStringLiteral("select pg_backend_pid()")));
    QFile reset(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    ExecutaBench(c, QStringLiteral("select count(*) from calcul_stat(0, 12, 2012, 0, 0, 1)"));
    QFile stare(QStringLiteral("/proc/%1/status").arg(pid));
    if (!stare.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& rand : stare.readAll().split('\n'))
        if (rand.startsWith("VmHWM:"))
            return rand.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// A generated company of `angajati` employees with the bench's December
// 2012; its own database.
PGconn* PregatesteFirma(const char* baza, int angajati)
{
    MarimeFirma m = FirmaMare();
    m.angajati = angajati;
    // The rates of 2012, allowances computed by the hour (four of them
    // entering the holiday pay), some overtime, night hours, meal tickets,
    // dependants and card accounts.
    PregatesteBazaBench(baza, m,
                        Cote2012Bench() + QStringLiteral(
                                "update parametri set procentorastop = 75, procentsomajangajator = 0.5, "
                                "procentcasangajator = 20.8, procentcasgrupa2 = 25.8, procentcasgrupa1 = 30.8, "
                                "procentcassangajator = 5.2, procentfambp = 0.5, procentcci = 0.85, "
                                "procentgarantare = 0.25, procentcomisionitm = 0.75;") +
                            LunaVariataBench() +
                            QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca) select id, 12, "
                                           "2012, 1 from personal where id % 2 = 0;"));
    PGconn* c = ConecteazaBench(baza);
    ExecutaBench(c, QStringLiteral("set search_path to salarii0001; set jit = off"));
    IncalzesteCalculStat(c);
    PGresult* r = PQprepare(c, "podea", kCalculDeBaza.c_str(), 0, nullptr);
    const bool pregatit = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!pregatit)
        std::fprintf(stderr, "the floor: %s", PQresultErrorMessage(r));
    PQclear(r);
    // A floor that computes other figures proves nothing.
    const std::string diferite = pregatit ? ExecutaBench(c, QString::fromStdString(kDiferente)) : "?";
    if (diferite != "0") {
        std::fprintf(stderr, "the floor and calcul_stat differ on %s rows of %d employees\n", diferite.c_str(),
                     angajati);
        std::exit(1);
    }
    // A check that meets none of a rule's rows does not check that rule.
    PGresult* reguli = PQexec(c, kReguliIntalnite);
    const char* const nume[] = {"medical amounts", "maternity", "deductions cut to the net",
                                "a personal deduction as large as the net income",
                                "a gross carried over a bound of the deduction by the meal tickets"};
    bool toate = PQresultStatus(reguli) == PGRES_TUPLES_OK && PQntuples(reguli) == 1;
    std::printf("%d employees, rows the check compared that meet each rule:", angajati);
    for (int i = 0; i < 5 && PQresultStatus(reguli) == PGRES_TUPLES_OK; ++i) {
        std::printf("%s %s %s", i ? "," : "", nume[i], PQgetvalue(reguli, 0, i));
        toate = toate && std::atoi(PQgetvalue(reguli, 0, i)) > 0;
    }
    std::printf("\n");
    if (!toate) {
        std::fprintf(stderr, "the generated company leaves a rule unchecked: %s\n", PQresultErrorMessage(reguli));
        std::exit(1);
    }
    PQclear(reguli);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("load average at the start: %s\n", IncarcareMasinaBench().c_str());
    // The sizes the cost per employee is measured at; the company of 10,000
    // carries the statement's other benchmarks too (the small run: one
    // company of 200, where every rule the floor's check compares is met).
    const std::vector<int> marimi = mic ? std::vector<int>{200} : std::vector<int>{1000, 10000, 50000};
    const int mare = mic ? 200 : 10000;
    std::map<int, PGconn*> firme;
    for (const int n : marimi) {
        const std::string baza = n == mare ? std::string(kBaza) : std::string(kBaza) + "_" + std::to_string(n);
        firme[n] = PregatesteFirma(baza.c_str(), n);
    }
    g_conexiune = firme[mare];
    RaportTimpi raport;
    std::map<int, std::string> incarcare;
    std::map<int, double> memorie;
    for (const int n : marimi) {
        PGconn* c = firme[n];
        // The machine is shared: the statement, its floor and the sections
        // run in turns, one run each a round, and the best round of each
        // counts.
        const int runde = mic ? 1 : n >= 50000 ? 5 : 7;
        const std::string s = "/" + std::to_string(n);
        benchmark::ClearRegisteredBenchmarks();
        for (int i = 1; i <= runde; ++i) {
            const std::string r = s + "/round:" + std::to_string(i);
            benchmark::RegisterBenchmark(("CalculStat" + r).c_str(), CalculStatFirma, c)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            benchmark::RegisterBenchmark(("CalculDeBaza" + r).c_str(), CalculDeBaza, c)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            benchmark::RegisterBenchmark(("CalculStatPeSectii" + r).c_str(), CalculStatPeSectii, c)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            benchmark::RegisterBenchmark(("CalculStatSectiiDeodata" + r).c_str(), CalculStatSectiiDeodata, c)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
        }
        benchmark::RegisterBenchmark(("CalculStatPersoana" + s).c_str(), CalculStatPersoana, c, n)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        benchmark::RunSpecifiedBenchmarks(&raport);
        incarcare[n] = IncarcareMasinaBench();
        memorie[n] = VarfMemorieServer(c);
    }
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("CalculStatLaClient/10000", BM_CalculStatLaClient)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("SumaLunii/10000", BM_SumaLunii)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("CalculCentralizator/10000", BM_CalculCentralizator)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("CalculTotalRetineri/10000", BM_CalculTotalRetineri)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks(&raport);
    // The rounds of a benchmark, fastest first (one person: the mean of its
    // 20 calls); the best and the median of them.
    auto runde = [&raport](const std::string& nume, int n) {
        const std::string prefix = nume + "/" + std::to_string(n) + "/";
        std::vector<double> t;
        for (const auto& [cheie, v] : raport.timpi)
            if (cheie.rfind(prefix, 0) == 0)
                t.push_back(v);
        std::sort(t.begin(), t.end());
        return t;
    };
    auto timp = [&runde](const std::string& nume, int n) {
        const std::vector<double> t = runde(nume, n);
        return t.empty() ? 0.0 : t.front();
    };
    auto mediana = [&runde](const std::string& nume, int n) {
        const std::vector<double> t = runde(nume, n);
        return t.empty() ? 0.0 : t[t.size() / 2];
    };
    for (const int n : marimi) {
        const double stat = timp("CalculStat", n);
        const double baza = timp("CalculDeBaza", n);
        const double sectii = timp("CalculStatPeSectii", n);
        const double deodata = timp("CalculStatSectiiDeodata", n);
        const double statMediana = mediana("CalculStat", n);
        const double bazaMediana = mediana("CalculDeBaza", n);
        std::printf("%d employees (load average %s): calcul_stat %.1f ms, the floor %.1f ms: %.2f times (best "
                    "rounds); medians %.1f and %.1f ms: %.2f times; %.1f us per employee (the floor %.1f us)\n",
                    n, incarcare[n].c_str(), stat, baza, baza > 0 ? stat / baza : 0.0, statMediana, bazaMediana,
                    bazaMediana > 0 ? statMediana / bazaMediana : 0.0, stat * 1000.0 / n, baza * 1000.0 / n);
        std::printf("  one person %.2f ms; twenty sections in one statement %.1f ms: %.2f times the whole company; "
                    "twenty separate section calls %.1f ms: %.2f times; server backend peak %.0f MB\n",
                    timp("CalculStatPersoana", n), deodata, stat > 0 ? deodata / stat : 0.0, sectii,
                    stat > 0 ? sectii / stat : 0.0, memorie[n]);
    }
    const double stat = timp("CalculStat", mare);
    const double suma = raport.timpi["SumaLunii/10000/iterations:5"];
    const double centralizator = raport.timpi["CalculCentralizator/10000/iterations:5"];
    if (stat > 0 && suma > 0)
        std::printf("calcul_stat %.1f ms, the plain pass %.1f ms: %.1f times\n", stat, suma, stat / suma);
    if (stat > 0 && centralizator > 0)
        std::printf("calcul_centralizator %.1f ms, calcul_stat %.1f ms: %.2f times\n", centralizator, stat,
                    centralizator / stat);
    std::printf("load average at the end: %s\n", IncarcareMasinaBench().c_str());
    for (const auto& [n, c] : firme)
        PQfinish(c);
    benchmark::Shutdown();
    return CodIesireBench();
}
