// The module hub's payroll exports of a company of 2,000 employees with
// allowance and deduction lines, in December 2012: "salarizare.txt" with
// the bonuses, deductions and card accounts, and "salarizare_cumulat.txt"
// of the twelve months, each made whole in memory, beside the month's
// payroll statement (calcul_stat(0, ...)) alone brought to the client, in
// one run; the last lines give the ratios.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_module there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "modules/Export.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Legare.h"
#include "shell/udm.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const char* const kBaza = "kelbo_bench_module";
PGconn* g_conexiune = nullptr;

void BM_CalculStat(benchmark::State& state)
{
    int randuri = 0;
    for (auto _ : state) {
        PGresult* r = PQexec(g_conexiune, "select * from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 1)");
        randuri = PQntuples(r);
        PQclear(r);
    }
    state.counters["rows"] = randuri;
}

void BM_Export(benchmark::State& state)
{
    modules::AlegereExport a;
    a.coloane = QStringList{"marca", "nume", "prenume", "cnp", "orelucrate", "salbrut", "cas", "cass", "impozit",
                            "salnet", "restplata"};
    a.capete = a.coloane;
    a.sporuri = a.retineri = a.cont = true;
    qsizetype octeti = 0;
    int linii = 0;
    for (auto _ : state) {
        const QStringList l = modules::LiniiSalarizare(a);
        octeti = modules::TextExport(l).size();
        linii = int(l.size());
    }
    state.counters["lines"] = linii;
    state.counters["kb"] = double(octeti) / 1024;
}

void BM_ExportCumulat(benchmark::State& state)
{
    qsizetype octeti = 0;
    int linii = 0;
    for (auto _ : state) {
        const QStringList l = modules::LiniiSalarizareCumulat();
        octeti = modules::TextExport(l).size();
        linii = int(l.size());
    }
    state.counters["lines"] = linii;
    state.counters["kb"] = double(octeti) / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = 2000;
    m.luni = 12;
    m.sporuriPeLuna = 3;
    m.retineriPeLuna = 2;
    PregatesteBazaBench(kBaza, m, Cote2012Bench() + LunaVariataBench() + QStringLiteral(
                                                                            "insert into banci(id, denumire) values (1, 'BCR');"
                                                                            "insert into conturilabanci(idpers, luna, anul, idbanca, simbol) "
                                                                            "select id, 12, 2012, 1, 'RO' || id from personal;"));
    g_conexiune = ConecteazaBench(kBaza);
    QTemporaryDir folder;
    DeschideModululDate(kBaza, folder.path());
    dm->tMonitor->Open();
    dm->tMonitor->First();
    {
        // A message on choosing the company (an upgrade step's notice) is
        // printed instead of waiting for a click nobody gives.
        MessageScript mesaje;
        const bool aleasa = AlegeFirma();
        for (const QString& t : mesaje.Texts())
            std::fprintf(stderr, "message: %s\n", qPrintable(t));
        if (!aleasa) {
            std::fprintf(stderr, "no company\n");
            return 1;
        }
    }
    IncalzesteCalculStat(g_conexiune);
    benchmark::RegisterBenchmark("CalculStat/2000", BM_CalculStat)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ExportSalarizare/2000", BM_Export)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ExportCumulat/2000", BM_ExportCumulat)->Unit(benchmark::kMillisecond)->Iterations(3);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const double stat = raport.timpi["CalculStat/2000/iterations:3"];
    for (const char* b : {"ExportSalarizare/2000", "ExportCumulat/2000"}) {
        const double t = raport.timpi[std::string(b) + "/iterations:3"];
        if (stat > 0 && t > 0)
            std::printf("%s %.1f ms, calcul_stat %.1f ms: %.2f times\n", b, t, stat, t / stat);
    }
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return 0;
}
