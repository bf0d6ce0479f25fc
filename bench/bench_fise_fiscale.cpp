// The year file of the fiscal sheets of a company of 2,000 employees with
// twelve months and dependants (ff refilled, the lines made, the file
// written), beside one COPY of the same year's salarizare rows joined with
// personal, brought to the client, in the same run; the last line gives the
// ratio.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_fise there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "fiscal/FiseFiscale.h"
#include "shell/udm.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const char* const kBaza = "kelbo_bench_fise";
// Lowered to 30 by main for a small run, before the database is filled. The benchmark names keep
// 2000 either way.
int g_angajati = 2000;
PGconn* g_conexiune = nullptr;
QString g_folder;

void BM_CopyAn(benchmark::State& state)
{
    qint64 octeti = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter gives the bytes of one COPY and not the sum of the
        // five.
        octeti = 0;
        PGresult* r = PQexec(g_conexiune, "copy (select s.*, p.* from salarii0001.salarizare s join "
                                          "salarii0001.personal p on p.id = s.idpers where s.anul = 2012) to stdout");
        PQclear(r);
        char* buf = nullptr;
        int n = 0;
        // With 0 as its last argument the call waits for a whole row and returns its length. A
        // negative value, at the end of the data or on an error, ends the loop. libpq allocates
        // each buffer, so each is given back with PQfreemem.
        while ((n = PQgetCopyData(g_conexiune, &buf, 0)) > 0) {
            octeti += n;
            PQfreemem(buf);
        }
        // The COPY's final status comes as a result of its own after the last row, and is taken
        // here so that the command is finished before the next pass.
        PQclear(PQgetResult(g_conexiune));
    }
    state.counters["bytes"] = double(octeti);
}

void BM_FisierAnual(benchmark::State& state)
{
    int linii = 0;
    for (auto _ : state) {
        // The refill hands the whole year back in memory and the writer works from that, so the
        // time covers both the database work and the file.
        const fiscal::AnFiscal an = fiscal::ReumpleFf(*dm->db, QStringLiteral("salarii0001."), 2012,
                                                      {QStringLiteral("1234567"), QStringLiteral("BENCH"),
                                                       QStringLiteral("BUCURESTI")});
        fiscal::ScrieFisierAnual(g_folder, an);
        linii = int(an.fisier.linii.size());
    }
    state.counters["lines"] = linii;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    if (mic)
        g_angajati = 30;
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = g_angajati;
    m.luni = 12;
    // In an UPDATE the right-hand sides see the old row, so salbrut * 0.8 is written out again
    // instead of reading venitnet. A salbrut of 1000 gives venitnet 800, venitdebaza 550 and
    // impozit 88. Person 15 gets both dependants, the second from May only; person 10 has no
    // arefunctiedebaza and tipvenitff2 1.
    PregatesteBazaBench(kBaza, m,
                        QStringLiteral(
                            "update personal set cnp = (1700101000000 + id)::text, sedepuneff = true, "
                            "arefunctiedebaza = id % 10 <> 0, tipvenitff2 = case when id % 10 = 0 then 1 end;"
                            "update salarizare set tb = salbrut, venitnet = salbrut * 0.8, deducere = 250, "
                            "venitdebaza = salbrut * 0.8 - 250, impozit = (salbrut * 0.8 - 250) * 0.16;"
                            "insert into coasigurati(idpers, nume, prenume, cnp, tip) select id, 'COPIL', 'A', "
                            "'5000101000000', 1 from personal where id % 3 = 0;"
                            "insert into coasigurati(idpers, nume, prenume, cnp, tip, startintretinere) select id, "
                            "'COPIL', 'B', '5000101000001', 1, '2012-05-01' from personal where id % 5 = 0;"));
    g_conexiune = ConecteazaBench(kBaza);
    QTemporaryDir folder;
    DeschideModululDate(kBaza, folder.path());
    // Deleted with its contents when main returns; g_folder holds just the path, so this object
    // has to outlive the benchmarks.
    QTemporaryDir iesire;
    g_folder = iesire.path();
    const std::string luni = ExecutaBench(g_conexiune, QStringLiteral("select count(*) from salarii0001.salarizare "
                                                                      "where anul = 2012"));
    std::fprintf(stderr, "month rows of 2012: %s\n", luni.c_str());
    benchmark::RegisterBenchmark("CopyAn/2000", BM_CopyAn)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("FisierAnual/2000", BM_FisierAnual)->Unit(benchmark::kMillisecond)->Iterations(3);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    // The library appends the fixed iteration count to the name, so these keys must change
    // together with the Iterations calls above.
    const double copy = raport.timpi["CopyAn/2000/iterations:5"];
    const double fisier = raport.timpi["FisierAnual/2000/iterations:3"];
    if (copy > 0 && fisier > 0)
        std::printf("year file %.1f ms, COPY of the year's rows %.1f ms: %.2f times\n", fisier, copy, fisier / copy);
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return CodIesireBench();
}
