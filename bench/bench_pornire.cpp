// The program's start-up to its main window on the screen (the company
// chosen in the chooser included), with an empty company and with one of
// 1,000 employees and 60 months, beside a bare Qt Widgets program showing
// one window; and the same with every window of the program made before the
// main window shows. Each run is a new process of this same program, timed from
// its launch to the line it writes once its window shows.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// databases kelbo_bench_pornire and kelbo_bench_pornire_gol there (dropped
// and made again on each run).
#include "bench/GeneratorFirma.h"
#include "platform/core/Application.h"
#include "platform/files/IniFile.h"
#include "platform/report/QRPage.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/QtTexts.h"
#include "shell/Pornire.h"
#include "shell/main/FerestreleProgramului.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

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

// The bare program: one window shown.
int copilGol(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(800, 600);
    w.show();
    QTimer::singleShot(0, [] { gata(); });
    return app.exec();
}

// The program as it starts, with its folder in `folder` and the company
// chooser answered by its OK.
int copilKelbo(int argc, char** argv, const QString& folder, bool toate)
{
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kelbo"));
    QDir::setCurrent(folder);
    SetProgramFolder(folder);
    MapReportFonts();
    InstallExceptionDisplay();
    InstallRomanianQtTexts();
    new TfMain(nullptr);
    InregistreazaFerestreleProgramului();
    TForm::SetModalHook([](TForm& f) {
        if (auto* m = dynamic_cast<TfMonitor*>(&f))
            m->j2Click();
    });
    QTimer::singleShot(0, [toate] {
        bool pornit = false;
        TApplication::Guard([&] {
            pornit = PornesteAplicatia(fMain);
            if (pornit && toate)
                CreeazaFerestreleAmanate();
        });
        if (!pornit) {
            std::fputs("refuzat\n", stdout);
            std::fflush(stdout);
            std::_Exit(1);
        }
        fMain->showMaximized();
        fMain->raise();
        fMain->activateWindow();
        QTimer::singleShot(0, [] { gata(); });
    });
    return app.exec();
}

// The folder of a child program over the database `baza`: its settings, and
// a server that trusts it.
void pregatesteFolder(const QString& folder, const char* baza)
{
    QFile hba(QDir(folder).filePath(QStringLiteral("pg_hba.conf")));
    hba.open(QIODevice::WriteOnly);
    hba.write("# hba\nhost all all 127.0.0.1/32 trust\n");
    hba.close();
    TIniFile(QDir(folder).filePath(QStringLiteral("app.ini")))
        .WriteString(QStringLiteral("Configurari"), QStringLiteral("PgHba"), hba.fileName());
    QFile x(QDir(folder).filePath(QStringLiteral("salarii.xml")));
    x.open(QIODevice::WriteOnly);
    x.write(QStringLiteral("<setari><aplicatie/><informatiiutilizator><gazda valoare=\"%1\"/><port valoare=\"%2\"/>"
                           "<utilizator valoare=\"%3\"/><protocol valoare=\"postgresql-8.1\"/>"
                           "<bazadedate valoare=\"%4\"/></informatiiutilizator><sql><scheme/></sql></setari>")
                .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"), qEnvironmentVariable("PGUSER"),
                     QString::fromLatin1(baza))
                .toUtf8());
}

QString g_program;

// One child from its launch to its line.
void porneste(benchmark::State& state, const QStringList& argumente)
{
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(g_program, argumente);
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

void BM_QtGol(benchmark::State& state) { porneste(state, {QStringLiteral("--copil-gol")}); }
void BM_PornireFirmaGoala(benchmark::State& state) { porneste(state, {QStringLiteral("--copil-kelbo"), g_folderGol}); }
void BM_PornireFirma1000x60(benchmark::State& state)
{
    porneste(state, {QStringLiteral("--copil-kelbo"), g_folderMare});
}
// Every window made before the main window shows.
void BM_PornireToateFirmaGoala(benchmark::State& state)
{
    porneste(state, {QStringLiteral("--copil-kelbo-toate"), g_folderGol});
}
void BM_PornireToateFirma1000x60(benchmark::State& state)
{
    porneste(state, {QStringLiteral("--copil-kelbo-toate"), g_folderMare});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--copil-gol")
        return copilGol(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--copil-kelbo")
        return copilKelbo(argc, argv, QString::fromLocal8Bit(argv[2]), false);
    if (argc >= 3 && QByteArray(argv[1]) == "--copil-kelbo-toate")
        return copilKelbo(argc, argv, QString::fromLocal8Bit(argv[2]), true);

    AplicatieBench app(argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    MarimeFirma goala;
    goala.angajati = 0;
    goala.luni = 1;
    goala.sectii = 1;
    PregatesteBazaBench(kBazaGoala, goala);
    PregatesteBazaBench(kBaza, MarimeFirma());
    QTemporaryDir dirGol, dirMare;
    g_folderGol = dirGol.path();
    g_folderMare = dirMare.path();
    pregatesteFolder(g_folderGol, kBazaGoala);
    pregatesteFolder(g_folderMare, kBaza);
    // The children show their windows on no screen either.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // In rounds, each round starting every program once, so that the
    // machine's load falls alike on each; the best of the rounds counts.
    const int runde = 7;
    const std::pair<const char*, void (*)(benchmark::State&)> programe[] = {
        {"QtGol", BM_QtGol},
        {"PornireFirmaGoala", BM_PornireFirmaGoala},
        {"PornireFirma/1000x60", BM_PornireFirma1000x60},
        {"PornireToateFirmaGoala", BM_PornireToateFirmaGoala},
        {"PornireToateFirma/1000x60", BM_PornireToateFirma1000x60},
    };
    for (int r = 1; r <= runde; ++r)
        for (const auto& [nume, functie] : programe)
            benchmark::RegisterBenchmark((std::string(nume) + "/round:" + std::to_string(r)).c_str(), functie)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const auto celMaiBun = [&](const char* nume) {
        double t = 0;
        for (int r = 1; r <= runde; ++r) {
            const double x =
                raport.timpi[std::string(nume) + "/round:" + std::to_string(r) + "/iterations:1/manual_time"];
            if (x > 0 && (t == 0 || x < t))
                t = x;
        }
        return t;
    };
    const double gol = celMaiBun("QtGol");
    // The start-up window's pause is time the program waits, not work it
    // does: the ratio is given without it too.
    for (const char* nume :
         {"PornireFirmaGoala", "PornireFirma/1000x60", "PornireToateFirmaGoala", "PornireToateFirma/1000x60"}) {
        const double t = celMaiBun(nume);
        if (gol > 0 && t > 0)
            std::printf("%s %.1f ms, bare Qt %.1f ms: %.2f times (best of %d rounds); less the start-up "
                        "window's pause of %d ms: %.2f times\n",
                        nume, t, gol, t / gol, runde, PauzaFereastraPornire, (t - PauzaFereastraPornire) / gol);
    }
    double incarcare[3] = {};
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    benchmark::Shutdown();
    return 0;
}
