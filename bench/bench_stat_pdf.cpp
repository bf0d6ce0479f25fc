// The payroll sheet of 10,000 and of 50,000 employees of one section
// written as PDF, as the export does it and as the print on a machine
// without a printer does it (a PDF printer), each with the client's peak
// memory; beside a bare QPdfWriter program drawing as many pages with the
// same texts, lines and frames, in the same fonts at the same places. The
// bare writer is the floor: it draws what the sheet draws and nothing else,
// with everything already laid out and in memory before its clock starts
// (it reads no row, lays nothing out, computes no sum, and each text is
// placed by its baseline, measured beforehand, not aligned in a box at
// drawing time); the sheet reads its rows from the server, lays them out and
// draws them (the bare writer keeps its heap's top from being given back
// between pages, which the pages it holds would otherwise cost it). Each
// run is a process of its own (so that its peak memory and its heap are its
// own), in rounds that run every program once, so that the machine's load
// falls alike on each; the best and the median of the rounds are given.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// databases kelbo_bench_stat_pdf_<employees> there (dropped and made again
// on each run). --runde=N for other than three rounds, --angajati=N[,M...]
// for other sizes.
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
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace {

QString g_pdf;
int g_angajati = 10000;

QByteArray numeBaza(int angajati) { return "kelbo_bench_stat_pdf_" + QByteArray::number(angajati); }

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

// What the bare writer draws, as the sheet's pages hold it: each page's
// texts (one line each, with their fonts by their number in the fonts' table,
// their boxes and alignment), lines and frames, in millimetres.
struct ElementPagina {
    qint32 fel = 0;  // TQRItemKind
    QRectF rect;
    QString text;
    qint32 font = 0;
    qint32 aliniere = 0;  // TAlignment
    double creion = 0;    // the pen's width; 0: none
};

QDataStream& operator<<(QDataStream& s, const ElementPagina& e)
{
    return s << e.fel << e.rect << e.text << e.font << e.aliniere << e.creion;
}

QDataStream& operator>>(QDataStream& s, ElementPagina& e)
{
    return s >> e.fel >> e.rect >> e.text >> e.font >> e.aliniere >> e.creion;
}

// The items of a laid-out page the bare writer draws: a text of several
// lines becomes a text per line, as the sheet draws it.
std::vector<ElementPagina> elementele(const TQRPage& p, QList<QFont>& fonturi)
{
    std::vector<ElementPagina> v;
    for (const TQRPageItem& i : p.Items) {
        ElementPagina e;
        e.fel = qint32(i.Kind);
        e.rect = i.Rect;
        if (i.Kind == TQRItemKind::Line || i.Kind == TQRItemKind::Rectangle) {
            e.creion = i.PenWidth > 0 && i.PenStyle != Qt::NoPen ? i.PenWidth : 0;
            v.push_back(e);
            continue;
        }
        if (i.Kind != TQRItemKind::Text)
            continue;
        qsizetype k = fonturi.indexOf(i.Font);
        if (k < 0) {
            k = fonturi.size();
            fonturi << i.Font;
        }
        e.font = qint32(k);
        e.aliniere = qint32(i.Alignment);
        const QStringList linii = i.Text.split(u'\n');
        const double spatiu = i.LineSpacing > 0 ? i.LineSpacing : i.Rect.height() / double(linii.size());
        for (qsizetype l = 0; l < linii.size(); ++l) {
            e.text = linii[l];
            e.rect = QRectF(i.Rect.x(), i.Rect.y() + double(l) * spatiu, i.Rect.width(), spatiu);
            v.push_back(e);
        }
    }
    return v;
}

// The sheet laid out as the export lays it out, what it draws kept for the
// bare writer in the file `fisier`: the paper, the fonts, then page by page.
bool scrieTextele(const QString& fisier)
{
    TZQuery* q = extra_dm->qCalcul;
    q->Close();
    q->Open();
    qrStatLichidare->ArataDetalii = false;
    QFile f(fisier);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&f);
    qrStatLichidare->Prepare();
    QList<QFont> fonturi;
    QByteArray pagini;
    QDataStream outPagini(&pagini, QIODevice::WriteOnly);
    const qint32 numar = qint32(qrStatLichidare->Pages().size());
    QSizeF hartie;
    for (const TQRPage& p : qrStatLichidare->Pages()) {
        hartie = p.Size;
        const std::vector<ElementPagina> v = elementele(p, fonturi);
        outPagini << qint32(v.size());
        for (const ElementPagina& e : v)
            outPagini << e;
    }
    q->Close();
    out << hartie << fonturi << numar;
    out.writeRawData(pagini.constData(), int(pagini.size()));
    return out.status() == QDataStream::Ok;
}

// What the file `fisier` keeps, page by page.
std::vector<std::vector<ElementPagina>> citesteTextele(const QString& fisier, QSizeF& hartie, QList<QFont>& fonturi)
{
    std::vector<std::vector<ElementPagina>> pagini;
    QFile f(fisier);
    if (!f.open(QIODevice::ReadOnly))
        return pagini;
    QDataStream in(&f);
    qint32 numar = 0;
    in >> hartie >> fonturi >> numar;
    for (qint32 p = 0; p < numar && in.status() == QDataStream::Ok; ++p) {
        qint32 n = 0;
        in >> n;
        auto& pagina = pagini.emplace_back();
        pagina.resize(size_t(std::max(n, 0)));
        for (ElementPagina& e : pagina)
            in >> e;
    }
    return pagini;
}

// An element in the writer's dots, ready to draw: a text at its baseline,
// a line from corner to corner, a frame.
struct DeDesenat {
    qint32 fel = 0;
    QPointF punct;
    QRectF rect;
    QString text;
    qint32 font = -1;
    double creion = 0;
};

// Every element placed on the writer's dots before any is drawn: a text's
// baseline from its box, its alignment and its font's measures.
std::vector<std::vector<DeDesenat>> aseaza(const std::vector<std::vector<ElementPagina>>& pagini,
                                           const QList<QFont>& fonturi, QPdfWriter& w)
{
    const double k = w.resolution() / 25.4;
    std::vector<QFontMetricsF> masuri;
    for (const QFont& f : fonturi)
        masuri.emplace_back(f, &w);
    std::vector<std::vector<DeDesenat>> v(pagini.size());
    for (size_t p = 0; p < pagini.size(); ++p)
        for (const ElementPagina& e : pagini[p]) {
            DeDesenat d{e.fel, {}, QRectF(e.rect.topLeft() * k, e.rect.size() * k), e.text, e.font, e.creion * k};
            if (e.fel == qint32(TQRItemKind::Text)) {
                const QFontMetricsF& m = masuri[size_t(e.font)];
                const double liber = d.rect.width() - m.horizontalAdvance(e.text);
                const double x = e.aliniere == taRightJustify ? liber : e.aliniere == taCenter ? liber / 2 : 0;
                d.punct = QPointF(d.rect.x() + x, d.rect.y() + m.ascent());
            }
            v[p].push_back(std::move(d));
        }
    return v;
}

// The bare QPdfWriter program: what `fisier` keeps, drawn page by page.
int copilGol(const QString& fisier)
{
    QSizeF hartie;
    QList<QFont> fonturi;
    const std::vector<std::vector<ElementPagina>> pagini = citesteTextele(fisier, hartie, fonturi);
    if (pagini.empty()) {
        std::fprintf(stderr, "no pages in %s\n", qPrintable(fisier));
        return 1;
    }
    QPdfWriter w(g_pdf);
    w.setResolution(qrmeasure::Resolution);
    w.setPageSize(QPageSize(hartie, QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    const std::vector<std::vector<DeDesenat>> deDesenat = aseaza(pagini, fonturi, w);
    reiaVarful();
    // Above the pages held here, every page's buffers freed would give the
    // heap's top back to the system and take it again for the next page
    // (twice the drawing's time at 10,000 employees); the sheet, which
    // holds no pages, never pays for that.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    QElapsedTimer t;
    t.start();
    QPainter p(&w);
    qint32 font = -1;
    // The pen set: a line's width (0, none), or the texts' black pen.
    constexpr double kCreionText = -2;
    double creion = -1;
    for (size_t i = 0; i < deDesenat.size(); ++i) {
        if (i > 0)
            w.newPage();
        for (const DeDesenat& d : deDesenat[i]) {
            if (d.fel == qint32(TQRItemKind::Text)) {
                if (font != d.font) {
                    font = d.font;
                    p.setFont(fonturi.value(font));
                }
                if (creion != kCreionText) {
                    p.setPen(Qt::black);
                    creion = kCreionText;
                }
                p.drawText(d.punct, d.text);
                continue;
            }
            if (creion != d.creion) {
                creion = d.creion;
                p.setPen(creion > 0 ? QPen(Qt::black, std::max(1.0, creion)) : QPen(Qt::NoPen));
            }
            if (d.fel == qint32(TQRItemKind::Line))
                p.drawLine(QLineF(d.rect.topLeft(), d.rect.bottomRight()));
            else
                p.drawRect(d.rect);
        }
    }
    p.end();
    scrieMasurat(t);
    return 0;
}

// The sheet written by the program: "export" opens the rows and writes the
// sheet as PDF as the export does it; "pregatit" lays every page out and
// holds them before any is written (as the preview does); "tiparit" prints
// it on a PDF printer, as the print of a machine without a printer does it;
// "randuri" only opens the rows and walks them forward, as the sheet does.
int copilStat(const QByteArray& fel, const QString& folder)
{
    if (!DeschideStatulBench(numeBaza(g_angajati).constData(), g_angajati, folder, false))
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
    if (fel == "randuri") {
        q->BeginForwardWalk();
        qint64 suma = 0;
        for (q->First(); !q->Eof(); q->Next())
            suma += q->FieldByName(QStringLiteral("idpers")).AsInteger();
        q->EndForwardWalk();
        std::fprintf(stderr, "%lld\n", static_cast<long long>(suma % 7));
    } else if (fel == "tiparit") {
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
QStringList copil(const char* fel)
{
    return {QStringLiteral("--copil-stat"), QString::fromLatin1(fel), g_folder, QString::number(g_angajati)};
}

void BM_QPdfWriterGol(benchmark::State& state) { ruleaza(state, g_argumenteGol); }
void BM_StatPdf(benchmark::State& state) { ruleaza(state, copil("export")); }
void BM_StatPregatitApoiPdf(benchmark::State& state) { ruleaza(state, copil("pregatit")); }
void BM_StatTiparitPdf(benchmark::State& state) { ruleaza(state, copil("tiparit")); }
void BM_StatRanduri(benchmark::State& state) { ruleaza(state, copil("randuri")); }

// The console report that also keeps each run's peak memory.
class RaportVarf : public RaportTimpi {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (const auto c = r.counters.find("peak_mb"); c != r.counters.end())
                varf[r.benchmark_name()] = c->second.value;
        RaportTimpi::ReportRuns(runs);
    }
    std::map<std::string, double> varf;
};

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
    if (argc >= 5 && QByteArray(argv[1]) == "--copil-stat") {
        g_angajati = QByteArray(argv[4]).toInt();
        AplicatieBench app(argc, argv);
        return copilStat(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    // --runde=N: how many rounds (three unless told); --angajati=N,M: the
    // sizes (10,000 and 50,000 unless told; 30 for the small run).
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 3);
    QList<int> marimi = mic ? QList<int>{30} : QList<int>{10000, 50000};
    if (const QByteArray m = OptiuneDinLinie(argc, argv, "--angajati="); !m.isNull()) {
        marimi.clear();
        for (const QByteArray& n : m.split(','))
            if (n.toInt() > 0)
                marimi << n.toInt();
    }
    // --fara-podea: the sheet's own runs alone, without the bare writer (a
    // large company's memory, when the rounds of every program would take
    // too long).
    const bool faraPodea = !OptiuneDinLinie(argc, argv, "--fara-podea").isNull();
    AplicatieBench app(argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    g_folder = dir.path();
    const std::pair<const char*, void (*)(benchmark::State&)> programe[] = {
        {"QPdfWriterGol", BM_QPdfWriterGol},       {"StatPdf", BM_StatPdf},
        {"StatPregatitApoiPdf", BM_StatPregatitApoiPdf}, {"StatTiparitPdf", BM_StatTiparitPdf},
        {"StatRanduri", BM_StatRanduri},
    };
    std::vector<std::string> rezumat;
    for (const int angajati : marimi) {
        g_angajati = angajati;
        if (!DeschideStatulBench(numeBaza(angajati).constData(), angajati, g_folder)) {
            EsecBench("the company could not be chosen");
            return CodIesireBench();
        }
        const QString texte = dir.filePath(QStringLiteral("texte.bin"));
        if (!faraPodea && !scrieTextele(texte)) {
            EsecBench("the sheet's texts could not be written");
            return CodIesireBench();
        }
        delete qrStatLichidare;
        dm->db->Disconnect();
        g_argumenteGol = {QStringLiteral("--copil-gol"), texte};
        // The children write on no screen either.
        qputenv("QT_QPA_PLATFORM", "offscreen");

        benchmark::ClearRegisteredBenchmarks();
        const std::string marime = "/" + std::to_string(angajati) + "/round:";
        for (int r = 1; r <= runde; ++r)
            for (const auto& [nume, functie] : programe)
                if (!faraPodea || functie != BM_QPdfWriterGol)
                    benchmark::RegisterBenchmark((nume + marime + std::to_string(r)).c_str(), functie)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
        RaportVarf raport;
        benchmark::RunSpecifiedBenchmarks(&raport);
        const auto cheie = [&](const char* nume, int r) {
            return nume + marime + std::to_string(r) + "/iterations:1/manual_time";
        };
        const auto timpi = [&](const char* nume) {
            std::vector<double> v;
            for (int r = 1; r <= runde; ++r)
                if (const double x = raport.timpi[cheie(nume, r)]; x > 0)
                    v.push_back(x);
            return v;
        };
        const auto varfuri = [&](const char* nume) {
            std::vector<double> v;
            for (int r = 1; r <= runde; ++r)
                if (raport.varf.count(cheie(nume, r)))
                    v.push_back(raport.varf[cheie(nume, r)]);
            return v;
        };
        const std::vector<double> gol = timpi("QPdfWriterGol");
        const double golBun = gol.empty() ? 0 : *std::min_element(gol.begin(), gol.end()), golMedian = Mediana(gol);
        char linie[512];
        std::snprintf(linie, sizeof linie, "%d employees: bare QPdfWriter best %.0f ms, median %.0f ms, peak %.0f MB",
                      angajati, golBun, golMedian, Mediana(varfuri("QPdfWriterGol")));
        rezumat.emplace_back(linie);
        for (const char* nume : {"StatPdf", "StatTiparitPdf", "StatPregatitApoiPdf", "StatRanduri"}) {
            const std::vector<double> t = timpi(nume);
            if (t.empty())
                continue;
            const double bun = *std::min_element(t.begin(), t.end()), median = Mediana(t);
            const std::vector<double> v = varfuri(nume);
            std::snprintf(linie, sizeof linie,
                          "  %s best %.0f ms (%.2f times), median %.0f ms (%.2f times), peak memory median %.0f MB, "
                          "largest %.0f MB",
                          nume, bun, golBun > 0 ? bun / golBun : 0, median, golMedian > 0 ? median / golMedian : 0,
                          Mediana(v),
                          v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
            rezumat.emplace_back(linie);
        }
    }
    for (const std::string& l : rezumat)
        std::printf("%s\n", l.c_str());
    std::printf("(%d rounds; StatRanduri only reads the rows, its times are not against the writer)\n", runde);
    ScrieIncarcarea();
    benchmark::Shutdown();
    return CodIesireBench();
}
