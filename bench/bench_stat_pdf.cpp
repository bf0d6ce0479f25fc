// The payroll sheet of 10,000 employees of one section written as PDF, as
// the export does it and as the print on a machine without a printer does
// it (a PDF printer), each with the client's peak memory; beside a bare
// QPdfWriter writing as many pages and the same texts, in the same fonts at
// the same places.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_stat_pdf there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "bench/StatBench.h"
#include "payroll/uqrStatLichidare.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/report/QRPage.h"
#include "platform/report/QuickRep.h"
#include "shell/Legare.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

const char* const kBaza = "kelbo_bench_stat_pdf";
QString g_pdf;

// A line of /proc/self/status in MB.
double stareMb(const char* cheie)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linie : f.readAll().split('\n'))
        if (linie.startsWith(cheie))
            return linie.mid(int(qstrlen(cheie))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

double g_inainte = 0;

// The client's peak resident memory starts again from what it holds now
// (the heap freed before given back first).
void reiaVarful()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    g_inainte = stareMb("VmRSS:");
}

// The client's peak resident memory since then, and its growth over what
// it held before.
void varf(benchmark::State& state)
{
    const double v = stareMb("VmHWM:");
    state.counters["peak_mb"] = v;
    state.counters["growth_mb"] = v - g_inainte;
}

// What the bare writer draws: each page's texts with their fonts and places.
struct TextPagina {
    QString text;
    QFont font;
    QRectF rect;
};
std::vector<std::vector<TextPagina>> g_texte;
void uitaPaginile();
QSizeF g_hartie;
long long g_caractere = 0;

void citesteTextele()
{
    TZQuery* q = extra_dm->qCalcul;
    q->Close();
    q->Open();
    qrStatLichidare->ArataDetalii = false;
    qrStatLichidare->Prepare();
    q->Close();
    for (const TQRPage& p : qrStatLichidare->Pages()) {
        g_hartie = p.Size;
        auto& pagina = g_texte.emplace_back();
        for (const TQRPageItem& i : p.Items)
            if (i.Kind == TQRItemKind::Text) {
                pagina.push_back({i.Text, i.Font, i.Rect});
                g_caractere += i.Text.size();
            }
    }
    uitaPaginile();
}

// Nothing of a preparation stays: the sheet is made again, not prepared.
void uitaPaginile()
{
    delete qrStatLichidare;
    new TqrStatLichidare(nullptr);
}

void BM_QPdfWriterGol(benchmark::State& state)
{
    reiaVarful();
    for (auto _ : state) {
        QPdfWriter w(g_pdf);
        w.setResolution(qrmeasure::Resolution);
        w.setPageSize(QPageSize(g_hartie, QPageSize::Millimeter));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        const double k = w.resolution() / 25.4;
        QFont font;
        bool fontAles = false;
        for (size_t i = 0; i < g_texte.size(); ++i) {
            if (i > 0)
                w.newPage();
            for (const TextPagina& t : g_texte[i]) {
                if (!fontAles || font != t.font) {
                    font = t.font;
                    fontAles = true;
                    p.setFont(font);
                }
                p.drawText(QRectF(t.rect.topLeft() * k, t.rect.size() * k), Qt::AlignLeft | Qt::AlignTop, t.text);
            }
        }
        p.end();
    }
    state.counters["pages"] = double(g_texte.size());
    state.counters["chars"] = double(g_caractere);
    varf(state);
    state.counters["pdf_kb"] = double(QFile(g_pdf).size()) / 1024;
}

// The rows opened and the sheet written as PDF, as the export does it; or
// with every page laid out and held before any is written (as the export
// did before it wrote the pages as they were laid out).
void statulCaPdf(benchmark::State& state, bool pregatitIntai)
{
    TZQuery* q = extra_dm->qCalcul;
    // The bare writer's texts go first.
    g_texte = {};
    reiaVarful();
    for (auto _ : state) {
        q->Close();
        q->Open();
        qrStatLichidare->ArataDetalii = false;
        if (pregatitIntai)
            qrStatLichidare->Prepare();
        qrStatLichidare->ExportToPdf(g_pdf);
        q->Close();
    }
    varf(state);
    state.counters["pdf_kb"] = double(QFile(g_pdf).size()) / 1024;
    if (pregatitIntai)
        uitaPaginile();
}

void BM_StatPdf(benchmark::State& state) { statulCaPdf(state, false); }
void BM_StatPregatitApoiPdf(benchmark::State& state) { statulCaPdf(state, true); }

// The rows opened and the sheet printed on a PDF printer, as the print of a
// machine without a printer does it.
void BM_StatTiparitPdf(benchmark::State& state)
{
    TZQuery* q = extra_dm->qCalcul;
    TQuickRep::InstalledPrinters = [] { return QStringList(); };
    TQuickRep::PrintDialogHook = [](QPrinter&) { return true; };
    TQuickRep::PdfFileName = [](const TQuickRep&) { return g_pdf; };
    reiaVarful();
    for (auto _ : state) {
        q->Close();
        q->Open();
        qrStatLichidare->ArataDetalii = false;
        qrStatLichidare->Print();
        q->Close();
    }
    varf(state);
    state.counters["pdf_kb"] = double(QFile(g_pdf).size()) / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    // --fara-baza: the sheet alone, each export in a process of its own (with
    // --benchmark_filter), so that its peak memory is its own.
    bool faraBaza = false;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--fara-baza") {
            faraBaza = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    AplicatieBench app(argc, argv);
    QTemporaryDir dir;
    g_pdf = dir.filePath(QStringLiteral("stat.pdf"));
    if (!DeschideStatulBench(kBaza, 10000, dir.path()))
        return 1;
    RaportTimpi raport;
    if (!faraBaza) {
        citesteTextele();
        benchmark::RegisterBenchmark("QPdfWriterGol/10000", BM_QPdfWriterGol)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("StatPdf/10000", BM_StatPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("StatPregatitApoiPdf/10000", BM_StatPregatitApoiPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("StatTiparitPdf/10000", BM_StatTiparitPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks(&raport);
    const double gol = raport.timpi["QPdfWriterGol/10000/iterations:1"];
    for (const char* nume : {"StatPdf/10000", "StatPregatitApoiPdf/10000", "StatTiparitPdf/10000"}) {
        const double t = raport.timpi[std::string(nume) + "/iterations:1"];
        if (gol > 0 && t > 0)
            std::printf("%s %.0f ms, bare QPdfWriter %.0f ms: %.2f times\n", nume, t, gol, t / gol);
    }
    double incarcare[3] = {};
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    benchmark::Shutdown();
    delete qrStatLichidare;
    return 0;
}
