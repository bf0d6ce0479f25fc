// The payroll sheet of 10,000 employees of one section written as PDF, as
// the export does it and as the print on a machine without a printer does
// it (a PDF printer), each with the client's peak memory; beside a bare
// QPdfWriter program writing as many pages and the same texts, in the same
// fonts at the same places. Each run is a process of its own (so that its
// peak memory and its heap are its own), in rounds that run every program
// once, so that the machine's load falls alike on each; the best of the
// rounds counts.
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

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

const char* const kBaza = "kelbo_bench_stat_pdf";
QString g_pdf;

const int kAngajati = 10000;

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

// What a child measured, as the line it writes: its time, its peak
// resident memory and its growth over what it held before, the PDF's size.
void scrieMasurat(const QElapsedTimer& t)
{
    const double v = stareMb("VmHWM:");
    // Numbers as the parent reads them, whatever the child's locale.
    QByteArray linie("masurat");
    for (const double x : {double(t.nsecsElapsed()) / 1e6, v, v - g_inainte, double(QFile(g_pdf).size()) / 1024})
        linie += ' ' + QByteArray::number(x, 'f', 3);
    std::puts(linie.constData());
    std::fflush(stdout);
}

// What the bare writer draws: each page's texts with their fonts and places.
struct TextPagina {
    QString text;
    QFont font;
    QRectF rect;
};

// The sheet laid out as the export lays it out, its texts kept for the bare
// writer in the file `fisier`.
bool scrieTextele(const QString& fisier)
{
    TZQuery* q = extra_dm->qCalcul;
    q->Close();
    q->Open();
    qrStatLichidare->ArataDetalii = false;
    qrStatLichidare->Prepare();
    q->Close();
    QFile f(fisier);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&f);
    const auto& pagini = qrStatLichidare->Pages();
    out << (pagini.empty() ? QSizeF() : pagini.front().Size) << qint32(pagini.size());
    for (const TQRPage& p : pagini) {
        qint32 texte = 0;
        for (const TQRPageItem& i : p.Items)
            texte += i.Kind == TQRItemKind::Text;
        out << texte;
        for (const TQRPageItem& i : p.Items)
            if (i.Kind == TQRItemKind::Text)
                out << i.Text << i.Font << i.Rect;
    }
    return out.status() == QDataStream::Ok;
}

// The texts the file `fisier` keeps, page by page.
std::vector<std::vector<TextPagina>> citesteTextele(const QString& fisier, QSizeF& hartie)
{
    std::vector<std::vector<TextPagina>> texte;
    QFile f(fisier);
    if (!f.open(QIODevice::ReadOnly))
        return texte;
    QDataStream in(&f);
    qint32 pagini = 0;
    in >> hartie >> pagini;
    for (qint32 p = 0; p < pagini && in.status() == QDataStream::Ok; ++p) {
        qint32 n = 0;
        in >> n;
        auto& pagina = texte.emplace_back();
        pagina.resize(size_t(std::max(n, 0)));
        for (TextPagina& t : pagina)
            in >> t.text >> t.font >> t.rect;
    }
    return texte;
}

// The bare QPdfWriter program: the texts of `fisier` drawn page by page.
int copilGol(const QString& fisier)
{
    QSizeF hartie;
    const std::vector<std::vector<TextPagina>> texte = citesteTextele(fisier, hartie);
    if (texte.empty()) {
        std::fprintf(stderr, "no texts in %s\n", qPrintable(fisier));
        return 1;
    }
    reiaVarful();
    QElapsedTimer t;
    t.start();
    QPdfWriter w(g_pdf);
    w.setResolution(qrmeasure::Resolution);
    w.setPageSize(QPageSize(hartie, QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    const double k = w.resolution() / 25.4;
    QFont font;
    bool fontAles = false;
    for (size_t i = 0; i < texte.size(); ++i) {
        if (i > 0)
            w.newPage();
        for (const TextPagina& text : texte[i]) {
            if (!fontAles || font != text.font) {
                font = text.font;
                fontAles = true;
                p.setFont(font);
            }
            p.drawText(QRectF(text.rect.topLeft() * k, text.rect.size() * k), Qt::AlignLeft | Qt::AlignTop, text.text);
        }
    }
    p.end();
    scrieMasurat(t);
    return 0;
}

// The sheet written by the program: "export" opens the rows and writes the
// sheet as PDF as the export does it; "pregatit" lays every page out and
// holds them before any is written (as the export did before it wrote the
// pages as they were laid out); "tiparit" prints it on a PDF printer, as the
// print of a machine without a printer does it.
int copilStat(const QByteArray& fel, const QString& folder)
{
    if (!DeschideStatulBench(kBaza, kAngajati, folder, false))
        return 1;
    if (fel == "tiparit") {
        TQuickRep::InstalledPrinters = [] { return QStringList(); };
        TQuickRep::PrintDialogHook = [](QPrinter&) { return true; };
        TQuickRep::PdfFileName = [](const TQuickRep&) { return g_pdf; };
    }
    TZQuery* q = extra_dm->qCalcul;
    reiaVarful();
    QElapsedTimer t;
    t.start();
    q->Close();
    q->Open();
    qrStatLichidare->ArataDetalii = false;
    if (fel == "tiparit") {
        qrStatLichidare->Print();
    } else {
        if (fel == "pregatit")
            qrStatLichidare->Prepare();
        qrStatLichidare->ExportToPdf(g_pdf);
    }
    q->Close();
    scrieMasurat(t);
    return 0;
}

QString g_program;
QStringList g_argumenteGol;

// One child: its time is what it measured of its own work (its launch, its
// connection and its reading of the texts are not counted).
void ruleaza(benchmark::State& state, const QStringList& argumente)
{
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(g_program, argumente);
        p.waitForFinished(600000);
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split('\n').constLast().split(' ');
        bool citit = v.size() == 5 && v[0] == "masurat";
        for (qsizetype i = 1; citit && i < v.size(); ++i)
            v[i].toDouble(&citit);
        if (p.exitCode() != 0 || !citit) {
            state.SkipWithError("the child measured nothing");
            return;
        }
        state.SetIterationTime(v[1].toDouble() / 1000);
        state.counters["peak_mb"] = v[2].toDouble();
        state.counters["growth_mb"] = v[3].toDouble();
        state.counters["pdf_kb"] = v[4].toDouble();
    }
}

QString g_folder;

void BM_QPdfWriterGol(benchmark::State& state) { ruleaza(state, g_argumenteGol); }
void BM_StatPdf(benchmark::State& state) { ruleaza(state, {QStringLiteral("--copil-stat"), QStringLiteral("export"), g_folder}); }
void BM_StatPregatitApoiPdf(benchmark::State& state)
{
    ruleaza(state, {QStringLiteral("--copil-stat"), QStringLiteral("pregatit"), g_folder});
}
void BM_StatTiparitPdf(benchmark::State& state)
{
    ruleaza(state, {QStringLiteral("--copil-stat"), QStringLiteral("tiparit"), g_folder});
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    g_pdf = dir.filePath(QStringLiteral("stat.pdf"));
    if (argc >= 3 && QByteArray(argv[1]) == "--copil-gol") {
        QGuiApplication app(argc, argv);
        // The report's font families, as the program's texts ask for them.
        MapReportFonts();
        return copilGol(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 4 && QByteArray(argv[1]) == "--copil-stat") {
        AplicatieBench app(argc, argv);
        return copilStat(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    // --runde=N: how many rounds (three unless told).
    int runde = 3;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--runde=")) {
            runde = std::max(1, QByteArray(argv[i]).mid(8).toInt());
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    AplicatieBench app(argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    g_folder = dir.path();
    if (!DeschideStatulBench(kBaza, kAngajati, g_folder))
        return 1;
    const QString texte = dir.filePath(QStringLiteral("texte.bin"));
    if (!scrieTextele(texte)) {
        std::fprintf(stderr, "the sheet's texts could not be written\n");
        return 1;
    }
    delete qrStatLichidare;
    g_argumenteGol = {QStringLiteral("--copil-gol"), texte};
    // The children write on no screen either.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    const std::pair<const char*, void (*)(benchmark::State&)> programe[] = {
        {"QPdfWriterGol", BM_QPdfWriterGol},
        {"StatPdf", BM_StatPdf},
        {"StatPregatitApoiPdf", BM_StatPregatitApoiPdf},
        {"StatTiparitPdf", BM_StatTiparitPdf},
    };
    for (int r = 1; r <= runde; ++r)
        for (const auto& [nume, functie] : programe)
            benchmark::RegisterBenchmark((std::string(nume) + "/10000/round:" + std::to_string(r)).c_str(), functie)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const auto timp = [&](const char* nume, int r) {
        return raport.timpi[std::string(nume) + "/10000/round:" + std::to_string(r) + "/iterations:1/manual_time"];
    };
    const auto celMaiBun = [&](const char* nume) {
        double t = 0;
        for (int r = 1; r <= runde; ++r)
            if (const double x = timp(nume, r); x > 0 && (t == 0 || x < t))
                t = x;
        return t;
    };
    const double gol = celMaiBun("QPdfWriterGol");
    for (const char* nume : {"StatPdf", "StatPregatitApoiPdf", "StatTiparitPdf"}) {
        const double t = celMaiBun(nume);
        if (gol <= 0 || t <= 0)
            continue;
        std::printf("%s %.0f ms, bare QPdfWriter %.0f ms: %.2f times (best of %d rounds); round by round:", nume, t,
                    gol, t / gol, runde);
        for (int r = 1; r <= runde; ++r)
            if (timp("QPdfWriterGol", r) > 0)
                std::printf(" %.2f", timp(nume, r) / timp("QPdfWriterGol", r));
        std::printf("\n");
    }
    double incarcare[3] = {};
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    benchmark::Shutdown();
    return 0;
}
