// The waits of a small company (three employees, two months), from the
// click to the result, as a clerk meets them after the start-up: the rest of
// the program's windows made at once (what the first click pays when it comes
// before the idle moments made them), the declaration 112 window opened and
// its declaration generated (the folder chosen at once, the validator not
// configured), the payroll sheet's preview (the questions answered at once,
// its first page painted) and the month change (without the compressor's
// ten-second countdown, which the month change shows on purpose, so that
// what is left is the program's own work with its backup). Every dialog and
// message is answered the moment it shows: what is timed is the program's
// own work. Each round is a new process of the program over a fresh copy of
// the company; the best and the median of the rounds are given, with the
// load. There is no floor: the target is a wait under one second.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER, and
// pg_dump; makes the databases kelbo_bench_asteptari and
// kelbo_bench_asteptari_model there. --runde=N for other than five rounds.
#include "bench/GeneratorFirma.h"
#include "bench/PornireBench.h"
#include "components/uQuenorPreview.h"
#include "d112/uDeclUnica.h"
#include "monthchange/operatiispeciale.h"
#include "monthchange/uDescluna.h"
#include "payroll/RulareStatLichidare.h"
#include "payroll/uIntrebareStat.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/uCereSectii.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_asteptari";
const char* const kModel = "kelbo_bench_asteptari_model";

// What is timed, in the order the child does it.
const char* const kPasi[] = {"ferestre", "d112_fereastra", "d112", "stat", "deschidere_luna"};

// The child: after the main window's first paint, each wait in turn; one
// line "masurat <ms>..." in the order of kPasi.
void scenariu(const QString& folder)
{
    std::vector<double> ms;
    QElapsedTimer t;
    const auto pas = [&](const std::function<void()>& f) {
        t.start();
        TApplication::Guard(f);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    MessageScript mesaje;  // every message answered by its first button
    // An error shown is a wait that did not end as the clerk's: the round
    // measured nothing, and says why at once rather than wait for a click.
    Application->ExceptionDisplay = [](const QString& eroare) {
        std::fprintf(stderr, "the program showed an error: %s\n", qPrintable(eroare));
        std::fflush(stderr);
        std::_Exit(1);
    };
    TBrowseForFolderDialog::DialogHook = [folder](QString& ales) {
        ales = folder + QStringLiteral("/d112");
        QDir().mkpath(ales);
        return true;
    };
    if (auto* o = dynamic_cast<TfOperatiiSpeciale*>(SalvareLaDeschidereLuna))
        o->NumaratoareCompresie = false;

    pas([] { CreeazaFerestreleAmanate(); });
    double generare = 0;
    TForm::SetModalHook([&](TForm& f) {
        if (&f == fDeclUnica && generare < 0) {
            QElapsedTimer g;
            g.start();
            static_cast<TfDeclUnica&>(f).JvXPButton1Click();
            generare = double(g.nsecsElapsed()) / 1e6;
        } else if (&f == fIntrebareStat) {
            fIntrebareStat->SetItemIndex(0);
            f.SetModalResult(mrOk);
            return;
        } else if (&f == fCereSectii) {
            fCereSectii->jclb->SetBifat(0, true);
            f.SetModalResult(mrOk);
            return;
        } else if (&f == fQuenorPreview) {
            // The first page on the screen.
            f.grab();
        } else if (&f == fDescluna) {
            static_cast<TfDescluna&>(f).j1Click();
            return;
        }
        f.SetModalResult(mrCancel);
    });
    pas([] { fDeclUnica->ShowModal(); });
    generare = -1;
    fDeclUnica->ShowModal();
    ms.push_back(generare);
    pas([] { payroll::StatLichidare(); });
    pas([] { fDescluna->ShowModal(); });
    QByteArray linie("masurat");
    for (const double x : ms)
        linie += ' ' + QByteArray::number(x, 'f', 1);
    std::puts(linie.constData());
    std::fflush(stdout);
    std::_Exit(0);
}

QString g_program;

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--copil") {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        return PornesteProgramulBench(argc, argv, folder, false, [folder] { scenariu(folder); });
    }
    MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 5);
    AplicatieBench app(argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    PregatesteBazaBench(kModel, {.angajati = 3, .luni = 2, .sectii = 1, .sporuriPeLuna = 2, .retineriPeLuna = 1},
                        Cote2012Bench() +
                            QStringLiteral("update public.scheme_salarii set cui = '18547290' where nume = 'salarii0001';"
                                           "update parametri set procentsomajangajator = 0.5, procentcasangajator = 20.8, "
                                           "procentcassangajator = 5.2, procentfambp = 0.5, procentcci = 0.85, "
                                           "procentgarantare = 0.25;"
                                           "insert into casesanatate(id, denumire, abreviere, sediu) values "
                                           "(1, 'CAS', 'B', true);"
                                           "update personal set idcasaasigurari = 1;"));
    qputenv("QT_QPA_PLATFORM", "offscreen");

    std::map<std::string, std::vector<double>> timpi;
    PGconn* admin = ConecteazaBench("postgres");
    for (int r = 1; r <= runde; ++r) {
        // Each round on the company as it was before its month change.
        ExecutaBench(admin, QStringLiteral("drop database if exists %1 with (force)").arg(QLatin1String(kBaza)));
        ExecutaBench(admin, QStringLiteral("create database %1 template %2").arg(QLatin1String(kBaza),
                                                                                    QLatin1String(kModel)));
        // A copy does not take its model's database rights: it lets in every
        // login of the server, and the program refuses to work in it until
        // it is closed as the public script closes the program's databases.
        ExecutaBench(admin, QStringLiteral("revoke connect, temporary on database %1 from public")
                                .arg(QLatin1String(kBaza)));
        QTemporaryDir folder;
        PregatesteFolderBench(folder.path(), kBaza);
        QDir().mkpath(folder.filePath(QStringLiteral("data")));
        QFile::copy(QStringLiteral(KELBO_SOURCE_DIR "/data/DecUnica.xml"),
                    folder.filePath(QStringLiteral("data/DecUnica.xml")));
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(g_program, {QStringLiteral("--copil"), folder.path()});
        p.waitForFinished(300000);
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split('\n').constLast().split(' ');
        if (v.size() != int(std::size(kPasi)) + 1 || v[0] != "masurat") {
            EsecBench("round " + std::to_string(r) + ": the child measured nothing");
            continue;
        }
        std::printf("round %d:", r);
        for (size_t i = 0; i < std::size(kPasi); ++i) {
            timpi[kPasi[i]].push_back(v[qsizetype(i) + 1].toDouble());
            std::printf(" %s %.0f ms", kPasi[i], v[qsizetype(i) + 1].toDouble());
        }
        std::printf("\n");
    }
    PQfinish(admin);
    for (const char* pas : kPasi) {
        const std::vector<double>& t = timpi[pas];
        if (t.empty())
            continue;
        std::printf("%s: best %.0f ms, median %.0f ms (%zu rounds)\n", pas, *std::min_element(t.begin(), t.end()),
                    Mediana(t), t.size());
    }
    ScrieIncarcarea();
    benchmark::Shutdown();
    return CodIesireBench();
}
