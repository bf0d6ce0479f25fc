// The payroll sheet of one section of 1,000 employees, prepared alone, and
// prepared and written as PDF (without and with the allowance and deduction
// lines of each employee), beside calcul_stat alone for the same month
// brought to the client; one run of each.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_stat there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "bench/StatBench.h"
#include "payroll/uqrStatLichidare.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/sys/System.h"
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

const char* const kBaza = "kelbo_bench_stat";
QString g_pdf;

// The section's rows of calcul_stat brought to the client, as the sheet
// opens them.
void BM_CalculStat(benchmark::State& state)
{
    TZQuery* q = extra_dm->qCalcul;
    int randuri = 0;
    for (auto _ : state) {
        q->Close();
        q->Open();
        randuri = q->RecordCount();
    }
    q->Close();
    state.counters["rows"] = randuri;
}

// The sheet: the rows opened, prepared, written as PDF.
void statulCaPdf(benchmark::State& state, bool detalii)
{
    TZQuery* q = extra_dm->qCalcul;
    for (auto _ : state) {
        q->Close();
        q->Open();
        qrStatLichidare->ArataDetalii = detalii;
        qrStatLichidare->Prepare();
        qrStatLichidare->ExportToPdf(g_pdf);
        q->Close();
    }
    state.counters["pages"] = qrStatLichidare->PageCount();
    state.counters["pdf_kb"] = double(QFile(g_pdf).size()) / 1024;
}

// The sheet prepared alone, without the PDF.
void BM_StatPregatit(benchmark::State& state)
{
    TZQuery* q = extra_dm->qCalcul;
    for (auto _ : state) {
        q->Close();
        q->Open();
        qrStatLichidare->ArataDetalii = false;
        qrStatLichidare->Prepare();
        q->Close();
    }
    state.counters["pages"] = qrStatLichidare->PageCount();
}

void BM_StatPdf(benchmark::State& state) { statulCaPdf(state, false); }
void BM_StatPdfCuDetalii(benchmark::State& state) { statulCaPdf(state, true); }

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    AplicatieBench app(argc, argv);
    QTemporaryDir dir;
    g_pdf = dir.filePath(QStringLiteral("stat.pdf"));
    if (!DeschideStatulBench(kBaza, mic ? 30 : 1000, dir.path())) {
        EsecBench("the company could not be chosen");
        return CodIesireBench();
    }
    TZQuery* q = extra_dm->qCalcul;
    // Warm the server's caches and the function's plan before measuring.
    q->Open();
    q->Close();
    benchmark::RegisterBenchmark("CalculStat/1000", BM_CalculStat)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("StatPregatit/1000", BM_StatPregatit)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("StatPdf/1000", BM_StatPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("StatPdfCuDetalii/1000", BM_StatPdfCuDetalii)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    benchmark::Shutdown();
    delete qrStatLichidare;
    return CodIesireBench();
}
