// The module hub's payroll exports of a company of 2,000 employees with
// allowance and deduction lines, in December 2012: "salarizare.txt" with
// the bonuses, deductions and card accounts, and "salarizare_cumulat.txt"
// of the twelve months, each made whole in memory, beside the month's
// payroll statement (calcul_stat(0, ...)) alone brought to the client: in
// each of seven rounds they run one after the other (the statement on a
// connection of its own and on the exports' one), and the last lines give
// the best of each and their ratios to the statement, with the load average
// before and after.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_module there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "modules/Export.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Legare.h"
#include "shell/udm.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kBaza = "kelbo_bench_module";
PGconn* g_conexiune = nullptr;

int CalculStat(PGconn* c)
{
    PGresult* r = PQexec(c, "select * from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 1)");
    const int randuri = PQntuples(r);
    PQclear(r);
    return randuri;
}

modules::AlegereExport Alegerea()
{
    modules::AlegereExport a;
    a.coloane = QStringList{"marca", "nume", "prenume", "cnp", "orelucrate", "salbrut", "cas", "cass", "impozit",
                            "salnet", "restplata"};
    a.capete = a.coloane;
    a.sporuri = a.retineri = a.cont = true;
    return a;
}

// The best of each operation over the rounds; in a round each runs once,
// one after the other, so that the load of the machine weighs on all three
// alike.
struct Cele {
    double stat = 1e300, statProgram = 1e300, exportul = 1e300, cumulat = 1e300;
};
Cele g_cele;
// --scrie=FOLDER: the files of the last round are written there, so that
// two builds' bytes can be compared.
QString g_scrie;

double Ms(std::chrono::steady_clock::time_point de, std::chrono::steady_clock::time_point la)
{
    return std::chrono::duration<double, std::milli>(la - de).count();
}

void BM_Alternat(benchmark::State& state)
{
    const modules::AlegereExport a = Alegerea();
    qsizetype octeti = 0, octetiCumulat = 0;
    int linii = 0, randuri = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        randuri = CalculStat(g_conexiune);
        const auto t0p = std::chrono::steady_clock::now();
        CalculStat(dm->db->Handle());
        const auto t1 = std::chrono::steady_clock::now();
        const FisierText l = modules::LiniiSalarizare(a);
        octeti = modules::TextExport(l).size();
        linii = int(l.linii.size());
        const auto t2 = std::chrono::steady_clock::now();
        octetiCumulat = modules::TextExport(modules::LiniiSalarizareCumulat()).size();
        const auto t3 = std::chrono::steady_clock::now();
        if (!g_scrie.isEmpty())
            modules::ScrieExport(g_scrie + QStringLiteral("/salarizare.txt"), l);
        g_cele.stat = std::min(g_cele.stat, Ms(t0, t0p));
        g_cele.statProgram = std::min(g_cele.statProgram, Ms(t0p, t1));
        g_cele.exportul = std::min(g_cele.exportul, Ms(t1, t2));
        g_cele.cumulat = std::min(g_cele.cumulat, Ms(t2, t3));
    }
    state.counters["rows"] = randuri;
    state.counters["lines"] = linii;
    state.counters["kb"] = double(octeti) / 1024;
    state.counters["kb_cumulat"] = double(octetiCumulat) / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--scrie=")) {
            g_scrie = QString::fromLocal8Bit(argv[i] + 8);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 7);
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = mic ? 30 : 2000;
    m.luni = mic ? 2 : 12;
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
            EsecBench("no company");
            return CodIesireBench();
        }
    }
    IncalzesteCalculStat(g_conexiune);
    double incarcare[3] = {};
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average before %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    benchmark::RegisterBenchmark("Alternat/2000", BM_Alternat)->Unit(benchmark::kMillisecond)->Iterations(runde);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average after %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    std::printf("best of %d rounds: calcul_stat %.1f ms; salarizare.txt %.1f ms: %.2f times; "
                "salarizare_cumulat.txt %.1f ms: %.2f times\n",
                runde, g_cele.stat, g_cele.exportul, g_cele.exportul / g_cele.stat, g_cele.cumulat,
                g_cele.cumulat / g_cele.stat);
    std::printf("calcul_stat on the exports' own connection %.1f ms: salarizare.txt %.2f times, "
                "salarizare_cumulat.txt %.2f times\n",
                g_cele.statProgram, g_cele.exportul / g_cele.statProgram, g_cele.cumulat / g_cele.statProgram);
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return CodIesireBench();
}
