// One person's difference of allowances against a later period of the firm
// (calcul_sporuri_diferenta), in a company of 12,000 employees whose
// allowances use a base of allowances, the later period a copy with every
// tariff of December raised: a hundred persons one by one, as the
// differences' statement asks for them, beside its floor, a plain statement
// prepared once that reads the same rows and values them with the same
// arithmetic, its figures checked against the program's first. In rounds
// taking turns; the best and the median of the rounds, per person, and the
// load average.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_diferenta there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

const char* const kBaza = "kelbo_bench_diferenta";
int g_angajati = 12000;
int g_persoane = 100;
PGconn* g_c = nullptr;

// The hundred persons, spread over the company.
int persoana(int i) { return 1 + (i * 7919) % g_angajati; }

void BM_Diferenta(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < g_persoane; ++i)
            benchmark::DoNotOptimize(ExecutaBench(
                    g_c, QStringLiteral("select count(*) from calcul_sporuri_diferenta(%1, 12, 2012, 0, 8, 0, 0, "
                                        "'salarii0002')")
                                 .arg(persoana(i))));
}

// The floor: one plain statement, prepared once, that reads what the
// difference reads (the person's month row and allowance lines in both
// periods, and for a line on a base of allowances his lines of that base)
// and values his lines with the same arithmetic written out: the rise of
// his allowances, summed.
const char* const kPodea = R"(
select coalesce(sum(x.v), 0) from (
  select p.semn * round(s.tarifar * (1 + coalesce(b.procent, 0) * 0.01) * l.procent * 0.01) as v
  from (values (1, 'salarii0002'), (-1, 'salarii0001')) p(semn, schema)
  cross join lateral (
    select s.tarifar from salarii0002.salarizare s where p.semn = 1 and s.idpers = $1 and s.luna = 12 and s.anul = 2012
    union all
    select s.tarifar from salarii0001.salarizare s where p.semn = -1 and s.idpers = $1 and s.luna = 12 and s.anul = 2012
  ) s
  cross join lateral (
    select l.procent, sp.idbazacalcul from salarii0002.persoanesporuri l join salarii0002.sporuri sp on sp.id = l.idspor
    where p.semn = 1 and l.idpers = $1 and l.luna = 12 and l.anul = 2012
    union all
    select l.procent, sp.idbazacalcul from salarii0001.persoanesporuri l join salarii0001.sporuri sp on sp.id = l.idspor
    where p.semn = -1 and l.idpers = $1 and l.luna = 12 and l.anul = 2012
  ) l
  left join lateral (
    select sum(m.procent) as procent from salarii0002.persoanesporuri m
    join salarii0002.bazelasporuri bl on bl.idspor = m.idspor
    where p.semn = 1 and m.idpers = $1 and m.luna = 12 and m.anul = 2012 and bl.idbaza = l.idbazacalcul
    union all
    select sum(m.procent) from salarii0001.persoanesporuri m join salarii0001.bazelasporuri bl on bl.idspor = m.idspor
    where p.semn = -1 and m.idpers = $1 and m.luna = 12 and m.anul = 2012 and bl.idbaza = l.idbazacalcul
  ) b on l.idbazacalcul > 0 and b.procent is not null) x
)";

std::string podea(int idpers)
{
    const QByteArray id = QByteArray::number(idpers);
    const char* valori[] = {id.constData()};
    PGresult* r = PQexecPrepared(g_c, "podea", 1, valori, nullptr, nullptr, 0);
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    return v;
}

void BM_Podea(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < g_persoane; ++i)
            benchmark::DoNotOptimize(podea(persoana(i)));
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    AplicatieBench app(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 7);
    if (mic) {
        g_angajati = 40;
        g_persoane = 10;
    }
    MarimeFirma m = FirmaMare();
    m.angajati = g_angajati;
    if (mic)
        m.luni = 2;
    // Allowances 8 to 10 are computed on the tariff and the person's
    // allowances 1 to 5.
    PregatesteBazaBench(kBaza, m,
                        Cote2012Bench() + QStringLiteral(
                                "insert into bazesporuri(id, denumire) values (1, 'BAZA');"
                                "insert into bazelasporuri(idbaza, idspor) select 1, i from generate_series(1, 5) i;"
                                "update sporuri set idbazacalcul = 1 where id between 8 and 10;"));
    // The later period: the company made again as the program makes one,
    // its tables copied and December's tariffs raised.
    PGconn* c = ConecteazaBench(kBaza);
    ExecutaBench(c, QStringLiteral("set client_min_messages to warning; select public.firma_noua(12, 2012)"));
    for (const char* t : {"parametri", "sectii", "sporuri", "bazesporuri", "bazelasporuri", "retineri", "personal",
                          "salarizare", "persoanesporuri", "persoaneretineri"})
        ExecutaBench(c, QStringLiteral("insert into salarii0002.%1 select * from salarii0001.%1").arg(t));
    ExecutaBench(c, QStringLiteral("update salarii0002.salarizare set tarifar = tarifar + 100 "
                                   "where luna = 12 and anul = 2012"));
    ExecutaBench(c, QStringLiteral("vacuum analyze"));
    ExecutaBench(c, QStringLiteral("set search_path to salarii0001; set jit = off"));
    g_c = c;
    PGresult* r = PQprepare(c, "podea", kPodea, 1, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        EsecBench(std::string("the floor: ") + PQresultErrorMessage(r));
        return CodIesireBench();
    }
    PQclear(r);
    // A floor that computes other figures proves nothing: each person's
    // rise, summed, is the sum of his difference's lines.
    for (int i = 0; i < g_persoane; ++i) {
        const std::string program = ExecutaBench(
                c, QStringLiteral("select coalesce(sum(sumastat), 0) from calcul_sporuri_diferenta(%1, 12, 2012, 0, 8, "
                                  "0, 0, 'salarii0002')")
                           .arg(persoana(i)));
        if (program != podea(persoana(i)) || program == "0") {
            EsecBench("person " + std::to_string(persoana(i)) + ": the difference " + program + ", the floor " +
                      podea(persoana(i)));
            return CodIesireBench();
        }
    }
    std::printf("load average at the start: %s\n", IncarcareMasinaBench().c_str());
    InregistreazaRunde({{"Diferenta/100", BM_Diferenta}, {"Podea/100", BM_Podea}}, runde);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const std::vector<double> d = TimpiRunde(raport, "Diferenta/100", runde);
    const std::vector<double> p = TimpiRunde(raport, "Podea/100", runde);
    if (!d.empty() && !p.empty())
        std::printf("one person's difference %.2f ms best, %.2f ms median; its floor %.2f / %.2f ms: %.2f / %.2f "
                    "times (%d rounds of %d persons)\n",
                    d.front() / g_persoane, Mediana(d) / g_persoane, p.front() / g_persoane, Mediana(p) / g_persoane,
                    d.front() / p.front(), Mediana(d) / Mediana(p), runde, g_persoane);
    std::printf("load average at the end: %s\n", IncarcareMasinaBench().c_str());
    PQfinish(c);
    benchmark::Shutdown();
    return CodIesireBench();
}
