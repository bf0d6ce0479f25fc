// The month's payroll statement of a company of 10,000 employees with their
// allowances, deductions, dependants and card accounts, beside one plain pass
// that sums the same month's person-month rows and beside the summary of the
// payroll sheets (calcul_centralizator, calcul_stat's rows summed by section),
// in one run; the last lines give the ratios.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_calcul there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const kBaza = "kelbo_bench_calcul";

PGconn* g_conexiune = nullptr;

// The payroll statement of the whole company, summed on the server.
void BM_CalculStat(benchmark::State& state) { CalculStatDecembrie(state, g_conexiune); }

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

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const MarimeFirma m = FirmaMare();
    // The rates of 2012, allowances computed by the hour (four of them
    // entering the holiday pay), some overtime, night hours, meal tickets,
    // dependants and card accounts.
    PregatesteBazaBench(kBaza, m,
                        Cote2012Bench() + QStringLiteral(
                                "update parametri set procentorastop = 75, procentsomajangajator = 0.5, "
                                "procentcasangajator = 20.8, procentcasgrupa2 = 25.8, procentcasgrupa1 = 30.8, "
                                "procentcassangajator = 5.2, procentfambp = 0.5, procentcci = 0.85, "
                                "procentgarantare = 0.25, procentcomisionitm = 0.75;") +
                            LunaVariataBench() +
                            QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca) select id, 12, "
                                           "2012, 1 from personal where id % 2 = 0;"));
    g_conexiune = ConecteazaBench(kBaza);
    IncalzesteCalculStat(g_conexiune);
    benchmark::RegisterBenchmark("CalculStat/10000", BM_CalculStat)->Unit(benchmark::kMillisecond)->Iterations(5);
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
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const double stat = raport.timpi["CalculStat/10000/iterations:5"];
    const double suma = raport.timpi["SumaLunii/10000/iterations:5"];
    const double centralizator = raport.timpi["CalculCentralizator/10000/iterations:5"];
    if (stat > 0 && suma > 0)
        std::printf("calcul_stat %.1f ms, the plain pass %.1f ms: %.1f times\n", stat, suma, stat / suma);
    if (stat > 0 && centralizator > 0)
        std::printf("calcul_centralizator %.1f ms, calcul_stat %.1f ms: %.2f times\n", centralizator, stat,
                    centralizator / stat);
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return 0;
}
