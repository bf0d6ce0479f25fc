// Choosing a company of 1,000 employees and 60 months as the program does it
// (its tables open when first used), and the same choice with every table
// it binds then opened in full, beside the server's own COPY of the same
// tables; in rounds, each round running the three one after the other, so
// that the machine's load falls alike on each (best of the rounds).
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
#include <cstdlib>
#include <string>

namespace {

const char* const kBaza = "kelbo_bench";

void alege(benchmark::State& state)
{
    if (!dm->TableTexts.empty()) {
        dm->TexteSalvate = true;
        RestaureazaTexte();
    }
    dm->tMonitor->Open();
    dm->tMonitor->First();
    if (!AlegeFirma())
        state.SkipWithError("no company");
}

// The choice alone.
void BM_LegareFirma(benchmark::State& state)
{
    for (auto _ : state)
        alege(state);
    int citite = 0;
    for (const auto& e : dm->TableTexts)
        citite += e.tabel->Active() && !e.tabel->OpenPending();
    state.counters["tables_read"] = citite;
}

// The choice, then every table it binds read, as screens using them all
// would read them.
void BM_LegareSiCitire(benchmark::State& state)
{
    for (auto _ : state) {
        alege(state);
        for (const auto& e : dm->TableTexts)
            e.tabel->OpenIfPending();
    }
    state.counters["salarizare_rows"] = dm->tSalarizare->RecordCount();
    state.counters["salarizare_cols"] = dm->tSalarizare->FieldCount();
}

// The same tables the binding binds to be read, read by the server's COPY.
void BM_CopyAceleasiTabele(benchmark::State& state)
{
    if (dm->TableTexts.empty()) {
        dm->tMonitor->Open();
        dm->tMonitor->First();
        AlegeFirma();
    }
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
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 7);
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    if (mic)
        m = {.angajati = 30, .luni = 3};
    PregatesteBazaBench(kBaza, m);
    QTemporaryDir dir;
    DeschideModululDate(kBaza, dir.path());
    InregistreazaRunde({{"CopyAceleasiTabele/1000x60", BM_CopyAceleasiTabele},
                        {"LegareFirma/1000x60", BM_LegareFirma},
                        {"LegareSiCitire/1000x60", BM_LegareSiCitire}},
                       runde);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const auto cel_mai_bun = [&](const std::string& nume) {
        const std::vector<double> t = TimpiRunde(raport, nume, runde);
        return t.empty() ? 0.0 : t.front();
    };
    const double copy = cel_mai_bun("CopyAceleasiTabele/1000x60");
    for (const char* nume : {"LegareFirma/1000x60", "LegareSiCitire/1000x60"}) {
        const double t = cel_mai_bun(nume);
        if (copy > 0 && t > 0)
            std::printf("%s %.1f ms, COPY of the same tables %.1f ms: %.2f times (best of %d rounds)\n", nume, t, copy,
                        t / copy, runde);
    }
    double incarcare[3] = {};
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    benchmark::Shutdown();
    return CodIesireBench();
}
