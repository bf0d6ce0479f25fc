// The month's timesheet initialisation of a company of 10,000 employees in
// 20 sections: every attendance row of the month made anew and every
// person-month row brought to the norm, in one transaction; beside it the
// customer's piece-work variant with one employee in ten paid by
// piece-work (their efficiency bonus reads the payroll of each of them). The
// machine is shared: the two run in turns, one run each a round, and the best
// round of each is compared; the last lines give the ratio of the two and the
// load average of the machine.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_pregatire there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "payroll/PregatireLuna.h"
#include "platform/sys/System.h"
#include "shell/udm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

using namespace payroll;

namespace {

const char* const kBaza = "kelbo_bench_pregatire";

QList<int> g_sectii;
int g_angajati = 10000;

void Initializeaza(benchmark::State& state, bool trelmax)
{
    ValoriPontaj v;
    v.zileLucrate = 20;
    v.trelmax = trelmax;
    int faraNorma = 0;
    for (auto _ : state)
        faraNorma = int(InitializeazaPontajul(g_sectii, v).faraNorma.size());
    state.counters["employees"] = g_angajati;
    state.counters["without_norm"] = faraNorma;
}

void BM_InitializarePontaj(benchmark::State& state) { Initializeaza(state, false); }
void BM_InitializarePontajAcord(benchmark::State& state) { Initializeaza(state, true); }

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 5);
    if (mic)
        g_angajati = 40;
    AplicatieBench app(argc, argv);
    // The rates of 2012: the piece-work bonus reads the payroll, which is not
    // computed without them.
    PregatesteBazaBench(kBaza, {.angajati = g_angajati, .luni = 3},
                        Cote2012Bench() +
                        QStringLiteral("update parametri set zilelucratoare = 21, prag_randament = 95, "
                                       "valoare_minut_acord = 0.25;"
                                       "update personal set inacord = id % 10 = 0, tipcadru = 3;"));
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SetProgramFolder(dir.path());
    QFile x(dir.filePath(QStringLiteral("salarii.xml")));
    x.open(QIODevice::WriteOnly);
    x.write("<setari><aplicatie/></setari>");
    x.close();
    new Tdm(nullptr);
    dm->db->Database = QString::fromLatin1(kBaza);
    dm->db->Connect();
    dm->PrefixSchema = QStringLiteral("salarii0001.");
    dm->LunaCurenta = 12;
    dm->AnulCurent = 2012;
    {
        PGconn* c = ConecteazaBench(kBaza);
        PGresult* r = PQexec(c, "select id from salarii0001.sectii order by denumire, id");
        for (int i = 0; i < PQntuples(r); ++i)
            g_sectii << QByteArray(PQgetvalue(r, i, 0)).toInt();
        PQclear(r);
        PQfinish(c);
    }
    InregistreazaRunde({{"InitializarePontaj/10000", BM_InitializarePontaj},
                        {"InitializarePontajAcord/10000", BM_InitializarePontajAcord}},
                       runde);
    double incarcare[3] = {0, 0, 0};
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average at the start: %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    double simpla = std::numeric_limits<double>::max(), acord = simpla;
    for (const auto& [nume, timp] : raport.timpi) {
        double& cel_mai_bun = nume.rfind("InitializarePontajAcord/", 0) == 0 ? acord : simpla;
        cel_mai_bun = std::min(cel_mai_bun, timp);
    }
    if (raport.timpi.size() == std::size_t(2 * runde))
        std::printf("best of %d: with piece-work %.1f ms, the plain initialisation %.1f ms: %.2f times\n", runde,
                    acord, simpla, acord / simpla);
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average at the end: %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
    benchmark::Shutdown();
    delete dm;
    return CodIesireBench();
}
