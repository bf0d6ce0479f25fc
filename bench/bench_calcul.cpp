// The month's payroll statement of companies of 1,000, 10,000 and 50,000
// employees with their allowances, deductions, dependants and card accounts:
// the whole company beside a staged set-based statement computing the same
// main columns (the floor), one person, and the month run section by section
// (in one statement and as twenty separate calls);
// then, over 10,000, beside one plain pass that sums the month's person-month
// rows and beside the summary of the payroll sheets (calcul_centralizator,
// calcul_stat's rows summed by section), in one run; the last lines give the
// ratios (of the best of rounds run in turns), the cost per employee, the
// server backend's peak memory and the load average of the machine.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// databases kelbo_bench_calcul, kelbo_bench_calcul_1000 and
// kelbo_bench_calcul_50000 there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const kBaza = "kelbo_bench_calcul";

PGconn* g_conexiune = nullptr;

// One set-based statement with staged steps that computes, for the same rows
// and by the same rules, the statement's main columns (the allowances, the
// gross, the contributions, the personal deduction, the tax, the net, the
// deductions taken in their order and what is left to pay) and sums them: the
// floor the payroll statement is measured against. Its sums equal those of
// calcul_stat over the generated company (checked before anything is timed).
const char* const kCalculDeBaza = R"SQL(
with pr as (
    select * from parametri where luna = 12 and anul = 2012 order by id limit 1
), m as (
    select s.id as sid, s.idpers, coalesce(s.tarifar, 0)::numeric as tarifar, coalesce(s.baza2009, 0)::numeric as baza09,
           coalesce(p.orepezi, 0) as orepezi,
           case when p.norma_inegala and s.normalunii > 0 then s.normalunii
                else pr.zilelucratoare * coalesce(p.orepezi, 0) end as norma,
           trunc(coalesce(p.orepezi, 0) * coalesce(s.zlp, 0) + coalesce(s.orelucrate, 0)) as ore,
           coalesce(s.orelucrate, 0) + coalesce(s.ore_invoire_retribuite, 0) as ore_platite,
           coalesce(s.oresup1, 0) * coalesce(pr.procentoresup1, 0) + coalesce(s.oresup2, 0) * coalesce(pr.procentoresup2, 0) as oresup,
           coalesce(s.orenoapte, 0) * coalesce(pr.procentoranoapte, 0) as orenoapte,
           coalesce(s.zileco, 0) as zileco, coalesce(s.zlp, 0) as zlp,
           floor(coalesce(s.numartichete, 0) * coalesce(pr.tichetnet, 0) + 0.5) as tichete,
           coalesce(s.avans, 0) + coalesce(s.avansco, 0) + coalesce(s.primaneta, 0) as platite,
           coalesce(s.sumaacord, 0) + coalesce(s.salariul13, 0) + coalesce(s.primabruta, 0) + coalesce(s.bonus, 0) as sume,
           coalesce(s.debit_impozit, 0) as debit, coalesce(s.debit_anterior, 0) as debit_anterior,
           coalesce(s.cardlichidare, 0) as cardlichidare,
           coalesce(p.platestesomaj, true) and not coalesce(p.pensionar, false) as pl_somaj,
           coalesce(p.platestecas, true) as pl_cas, coalesce(p.platestecass, true) as pl_cass,
           coalesce(p.platesteimpozit, true) and not coalesce(p.handicapat, false) as pl_impozit,
           coalesce(p.arefunctiedebaza, true) as baza
    from salarizare s join personal p on p.id = s.idpers, pr
    where s.luna = 12 and s.anul = 2012
), sp as (
    select l.sid, sum(l.stat) filter (where l.permanent) as s1, sum(l.stat) filter (where not l.permanent) as s2,
           sum(l.luna) filter (where l.permanent) as permanente, sum(l.luna) filter (where l.intralaco) as luna_co,
           sum(l.stat) filter (where l.intralaco) as lucrat_co
    from (select m.sid, coalesce(s.permanent, false) as permanent, coalesce(s.intralaco, false) as intralaco,
                 case when s.modcalcul = 2 then floor(v.val + 0.5)
                      when s.modcalcul = 1 then floor(case when m.norma > 0 then v.val * ps.nrore / m.norma else 0 end + 0.5)
                      else floor(case when m.norma > 0 then v.val * m.ore / m.norma else 0 end + 0.5) end as stat,
                 floor(case when s.modcalcul = 1 then case when m.norma > 0 then v.val * ps.nrore / m.norma else 0 end
                            else v.val end + 0.5) as luna
          from m join persoanesporuri ps on ps.idpers = m.idpers and ps.luna = 12 and ps.anul = 2012
          join sporuri s on s.id = ps.idspor
          cross join lateral (select case when coalesce(ps.procent, 0) <> 0
                                          then case when s.labaza2009 then m.baza09 else m.tarifar end * ps.procent * 0.01
                                          else coalesce(ps.suma, 0) end as val) v) l
    group by l.sid
), a as (
    select m.*, coalesce(sp.s1, 0) + coalesce(sp.s2, 0) as sporuri, m.tarifar + coalesce(sp.permanente, 0) as salbaza,
           floor(case when m.norma > 0 then m.tarifar * m.ore_platite / m.norma else 0 end + 0.5) as seflucrat,
           floor(case when m.norma > 0 then m.tarifar * m.oresup / m.norma else 0 end * 0.01 + 0.5) as suplim,
           floor(case when m.norma > 0 then m.tarifar * m.orenoapte / m.norma else 0 end * 0.01 + 0.5) as noapte,
           floor(m.zileco * case when pr.zilelucratoare > 0 then (m.tarifar + coalesce(sp.luna_co, 0)) / pr.zilelucratoare else 0 end + 0.5) as co,
           floor(case when m.norma > 0 then m.tarifar * m.zlp * m.orepezi / m.norma else 0 end + 0.5) as zlp_suma
    from m left join sp on sp.sid = m.sid, pr
), g as (
    select a.sid, a.idpers, a.tichete, a.platite, a.debit, a.debit_anterior, a.cardlichidare, a.pl_impozit, a.baza,
           a.tarifar, a.salbaza, a.seflucrat + a.sporuri + a.suplim + a.noapte + a.co + a.zlp_suma + a.sume as brut,
           a.pl_somaj, a.pl_cas, a.pl_cass
    from a
), c as (
    select g.*, case when g.pl_somaj then floor(g.brut * pr.procentsomajangajat * 0.01 + 0.5) else 0 end as somaj,
           case when g.pl_cas then floor(least(g.brut, 5 * pr.salmediu) * pr.procentcasangajat * 0.01 + 0.5) else 0 end as cas,
           case when g.pl_cass then floor(g.brut * pr.procentcassangajat * 0.01 + 0.5) else 0 end as cass
    from g, pr
), d as (
    select c.*, c.brut - c.somaj - c.cas - c.cass as venitnet,
           case when not c.baza then 0
                else greatest(0, least(c.brut - c.somaj - c.cas - c.cass,
                     case when c.brut + c.tichete <= 1000 then ceil(pr.deducerepersonala + 100 * least(coalesce(co.n, 0), 4))
                          when c.brut + c.tichete >= 3000 then 0
                          else ceil((pr.deducerepersonala + 100 * least(coalesce(co.n, 0), 4)) * (3000 - c.brut - c.tichete) * 0.00005) * 10 end)) end as deducere
    from c left join (select idpers, count(*) as n from coasigurati where esteinintretinere group by idpers) co
         on co.idpers = c.idpers, pr
), t as (
    select d.*, case when d.pl_impozit then d.debit + floor((greatest(d.venitnet - d.deducere, 0) + d.tichete) * pr.procentimpozit * 0.01 + 0.5) else 0 end as impozit
    from d, pr
), n as (
    select t.*, t.venitnet - t.impozit as salnet from t
), rl as (
    select n.sid, r.dreptnet, r.suma,
           coalesce(sum(r.suma) filter (where not r.dreptnet) over (partition by n.sid order by r.ordine
                    rows between unbounded preceding and 1 preceding), 0) as inainte,
           n.salnet - n.platite as net
    from n join (select pr2.idpers, coalesce(r.dreptnet, false) as dreptnet,
                        row_number() over (partition by pr2.idpers order by coalesce(r.prioritate, 0), r.id, pr2.id) as ordine,
                        pr2.procent, pr2.suma as s0, r.einprocent, r.seaplicala
                 from persoaneretineri pr2 join retineri r on r.id = pr2.idretinere
                 where pr2.luna = 12 and pr2.anul = 2012 and not coalesce(r.dinavans, false)) l0 on l0.idpers = n.idpers
    cross join lateral (select l0.dreptnet, l0.ordine,
                               case when coalesce(l0.einprocent, false) or coalesce(l0.s0, 0) = 0
                                    then floor(case coalesce(l0.seaplicala, 3) when 0 then n.tarifar when 1 then n.salbaza when 2 then n.brut
                                                    else n.salnet end * coalesce(l0.procent, 0) * 0.01 + 0.5)
                                    else l0.s0 end as suma) r
), rs as (
    select sid, sum(greatest(0, least(suma, net - inainte))) filter (where not dreptnet) as retinute,
           sum(suma) filter (where dreptnet) as drnete
    from rl group by sid
)
select count(*), sum(n.brut), sum(n.impozit),
       sum(n.salnet - n.platite - n.debit_anterior + coalesce(rs.drnete, 0) - coalesce(rs.retinute, 0) - n.cardlichidare)
from n left join rs on rs.sid = n.sid)SQL";

// The same sums from calcul_stat.
const char* const kSumeCalculStat =
    "select count(*), sum(salbrut), sum(impozit), sum(restplata) from calcul_stat(0, 12, 2012, 0, 0, 1)";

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

// The staged floor of the same month.
void CalculDeBaza(benchmark::State& state, PGconn* c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecutaBench(c, QString::fromUtf8(kCalculDeBaza)));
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

// The machine is shared: every figure goes out with the load average.
std::string IncarcareMasina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "n/a";
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2).toStdString();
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
    // The floor must compute what the statement computes.
    const std::string a = ExecutaBench(c, QString::fromUtf8(kCalculDeBaza));
    const std::string b = ExecutaBench(c, QString::fromUtf8(kSumeCalculStat));
    if (a != b)
        std::fprintf(stderr, "warning: the floor and calcul_stat differ over %d employees (%s / %s)\n", angajati,
                     a.c_str(), b.c_str());
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("load average at the start: %s\n", IncarcareMasina().c_str());
    // The sizes the cost per employee is measured at; the company of 10,000
    // carries the statement's other benchmarks too.
    const int marimi[] = {1000, 10000, 50000};
    std::map<int, PGconn*> firme;
    for (const int n : marimi) {
        const std::string baza = n == 10000 ? std::string(kBaza) : std::string(kBaza) + "_" + std::to_string(n);
        firme[n] = PregatesteFirma(baza.c_str(), n);
    }
    g_conexiune = firme[10000];
    RaportTimpi raport;
    std::map<int, std::string> incarcare;
    std::map<int, double> memorie;
    for (const int n : marimi) {
        PGconn* c = firme[n];
        // The machine is shared: the statement, its floor and the sections
        // run in turns, one run each a round, and the best round of each
        // counts.
        const int runde = n >= 50000 ? 3 : 5;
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
        incarcare[n] = IncarcareMasina();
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
    // The best round of a benchmark (one person: the mean of its 20 calls).
    auto timp = [&raport](const std::string& nume, int n) {
        const std::string prefix = nume + "/" + std::to_string(n) + "/";
        double cel_mai_bun = 0;
        for (const auto& [cheie, t] : raport.timpi)
            if (cheie.rfind(prefix, 0) == 0 && (cel_mai_bun == 0 || t < cel_mai_bun))
                cel_mai_bun = t;
        return cel_mai_bun;
    };
    for (const int n : marimi) {
        const double stat = timp("CalculStat", n);
        const double baza = timp("CalculDeBaza", n);
        const double sectii = timp("CalculStatPeSectii", n);
        const double deodata = timp("CalculStatSectiiDeodata", n);
        std::printf("%d employees (load average %s): calcul_stat %.1f ms, the staged floor %.1f ms: %.2f times; "
                    "%.1f us per employee (the floor %.1f us)\n",
                    n, incarcare[n].c_str(), stat, baza, baza > 0 ? stat / baza : 0.0, stat * 1000.0 / n,
                    baza * 1000.0 / n);
        std::printf("  one person %.2f ms; twenty sections in one statement %.1f ms: %.2f times the whole company; "
                    "twenty separate section calls %.1f ms: %.2f times; server backend peak %.0f MB\n",
                    timp("CalculStatPersoana", n), deodata, stat > 0 ? deodata / stat : 0.0, sectii,
                    stat > 0 ? sectii / stat : 0.0, memorie[n]);
    }
    const double stat = timp("CalculStat", 10000);
    const double suma = raport.timpi["SumaLunii/10000/iterations:5"];
    const double centralizator = raport.timpi["CalculCentralizator/10000/iterations:5"];
    if (stat > 0 && suma > 0)
        std::printf("calcul_stat %.1f ms, the plain pass %.1f ms: %.1f times\n", stat, suma, stat / suma);
    if (stat > 0 && centralizator > 0)
        std::printf("calcul_centralizator %.1f ms, calcul_stat %.1f ms: %.2f times\n", centralizator, stat,
                    centralizator / stat);
    std::printf("load average at the end: %s\n", IncarcareMasina().c_str());
    for (const auto& [n, c] : firme)
        PQfinish(c);
    benchmark::Shutdown();
    return 0;
}
