// The program's start-up to its main window's first paint (the company
// chosen in the chooser included), with an empty company and with one of
// 1,000 employees and 60 months, beside a bare Qt Widgets program showing
// one window of the same size (maximized); and the same with every window of
// the program made before the main window shows. The bare program
// (kelbo_qt_gol, built beside this one) is the floor: a process that links
// only Qt's widgets, starts them and paints one window, as any program with
// a window must, and does nothing else. Each run is a new
// process of this same program, timed whole from its launch to the line it
// writes once its window has painted for the first time.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// databases kelbo_bench_pornire and kelbo_bench_pornire_gol there (dropped
// and made again on each run).
#include "bench/GeneratorFirma.h"
#include "bench/PornireBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_pornire";
const char* const kBazaGoala = "kelbo_bench_pornire_gol";

// The line a child writes once its window is on the screen.
void gata()
{
    std::fputs("gata\n", stdout);
    std::fflush(stdout);
    // The parent's clock stopped at the line; the teardown is not measured.
    std::_Exit(0);
}

QString g_program, g_gol;

// One child from its launch to its line.
void porneste(benchmark::State& state, const QString& program, const QStringList& argumente)
{
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(program, argumente);
        QByteArray linie;
        while (!linie.contains('\n') && p.waitForReadyRead(60000))
            linie += p.readAllStandardOutput();
        const double secunde = double(t.nsecsElapsed()) / 1e9;
        p.waitForFinished(60000);
        if (!linie.startsWith("gata")) {
            state.SkipWithError("the child did not reach its window");
            return;
        }
        state.SetIterationTime(secunde);
    }
}

QString g_folderGol, g_folderMare;

void BM_QtGol(benchmark::State& state) { porneste(state, g_gol, {}); }
void BM_PornireFirmaGoala(benchmark::State& state) { porneste(state, g_program, {QStringLiteral("--copil-kelbo"), g_folderGol}); }
void BM_PornireFirma1000x60(benchmark::State& state)
{
    porneste(state, g_program, {QStringLiteral("--copil-kelbo"), g_folderMare});
}
// Every window made before the main window shows.
void BM_PornireToateFirmaGoala(benchmark::State& state)
{
    porneste(state, g_program, {QStringLiteral("--copil-kelbo-toate"), g_folderGol});
}
void BM_PornireToateFirma1000x60(benchmark::State& state)
{
    porneste(state, g_program, {QStringLiteral("--copil-kelbo-toate"), g_folderMare});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--copil-kelbo")
        return PornesteProgramulBench(argc, argv, QString::fromLocal8Bit(argv[2]), false, gata);
    if (argc >= 3 && QByteArray(argv[1]) == "--copil-kelbo-toate")
        return PornesteProgramulBench(argc, argv, QString::fromLocal8Bit(argv[2]), true, gata);

    // --runde=N: how many rounds (seven unless told); --mic: the small run
    // (a company of 30 employees, one round).
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 7);
    AplicatieBench app(argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    // The bare program is a program of its own, built beside this one.
    g_gol = QCoreApplication::applicationDirPath() + QStringLiteral("/kelbo_qt_gol");
    MarimeFirma goala;
    goala.angajati = 0;
    goala.luni = 1;
    goala.sectii = 1;
    PregatesteBazaBench(kBazaGoala, goala);
    MarimeFirma mare;
    if (mic)
        mare = {.angajati = 30, .luni = 3};
    PregatesteBazaBench(kBaza, mare);
    QTemporaryDir dirGol, dirMare;
    g_folderGol = dirGol.path();
    g_folderMare = dirMare.path();
    PregatesteFolderBench(g_folderGol, kBazaGoala);
    PregatesteFolderBench(g_folderMare, kBaza);
    // The children show their windows on no screen either.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // In rounds, each round starting every program once, so that the
    // machine's load falls alike on each; the best and the median of the
    // rounds are given.
    InregistreazaRunde({{"QtGol", BM_QtGol},
                        {"PornireFirmaGoala", BM_PornireFirmaGoala},
                        {"PornireFirma/1000x60", BM_PornireFirma1000x60},
                        {"PornireToateFirmaGoala", BM_PornireToateFirmaGoala},
                        {"PornireToateFirma/1000x60", BM_PornireToateFirma1000x60}},
                       runde, true);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const auto timpi = [&](const char* nume) { return TimpiRunde(raport, nume, runde); };
    const auto mediana = [](const std::vector<double>& v) { return Mediana(v); };
    const std::vector<double> gol = timpi("QtGol");
    if (!gol.empty())
        std::printf("bare Qt: best %.1f ms, median %.1f ms\n", gol.front(), mediana(gol));
    // The start-up window's pause is time the program waits, not work it
    // does: the ratio is given without it too.
    for (const char* nume :
         {"PornireFirmaGoala", "PornireFirma/1000x60", "PornireToateFirmaGoala", "PornireToateFirma/1000x60"}) {
        const std::vector<double> t = timpi(nume);
        if (gol.empty() || t.empty())
            continue;
        std::printf("%s best %.1f ms (%.2f times), median %.1f ms (%.2f times), %d rounds; less the start-up "
                    "window's pause of %d ms: best %.2f times, median %.2f times\n",
                    nume, t.front(), t.front() / gol.front(), mediana(t), mediana(t) / mediana(gol), runde,
                    PauzaFereastraPornire, (t.front() - PauzaFereastraPornire) / gol.front(),
                    (mediana(t) - PauzaFereastraPornire) / mediana(gol));
    }
    ScrieIncarcarea();
    benchmark::Shutdown();
    return CodIesireBench();
}
