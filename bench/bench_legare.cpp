// Binding a company of 1,000 employees and 60 months (every table opened in
// full), beside the server's own COPY of the same tables.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "platform/sys/System.h"
#include "shell/Functii.h"
#include "shell/Legare.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const char* const kBaza = "kelbo_bench";

void BM_LegareFirma(benchmark::State& state)
{
    for (auto _ : state) {
        if (!dm->TableTexts.empty()) {
            dm->TexteSalvate = true;
            RestaureazaTexte();
        }
        dm->tMonitor->Open();
        dm->tMonitor->First();
        if (!AlegeFirma())
            state.SkipWithError("no company");
    }
    state.counters["salarizare_rows"] = dm->tSalarizare->RecordCount();
    state.counters["salarizare_cols"] = dm->tSalarizare->FieldCount();
}

// The same tables the binding opens, read by the server's COPY.
void BM_CopyAceleasiTabele(benchmark::State& state)
{
    QStringList tabele;
    for (const auto& e : dm->TableTexts)
        if (e.tabel->Active())
            tabele << e.tabel->TableName();
    PGconn* c = ConecteazaBench(kBaza);
    for (auto _ : state) {
        long long octeti = 0;
        for (const QString& t : tabele) {
            PGresult* r = PQexec(c, QStringLiteral("copy (select * from %1) to stdout").arg(t).toUtf8().constData());
            PQclear(r);
            char* buf = nullptr;
            int n;
            while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
                octeti += n;
                PQfreemem(buf);
            }
            PQclear(PQgetResult(c));
        }
        benchmark::DoNotOptimize(octeti);
    }
    state.counters["tables"] = tabele.size();
    PQfinish(c);
}

}  // namespace

int main(int argc, char** argv)
{
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    PregatesteBazaBench(kBaza, m);
    QTemporaryDir dir;
    DeschideModululDate(kBaza, dir.path());
    benchmark::RegisterBenchmark("LegareFirma/1000x60", BM_LegareFirma)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("CopyAceleasiTabele/1000x60", BM_CopyAceleasiTabele)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
