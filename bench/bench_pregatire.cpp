// The month's timesheet initialisation of a company of 10,000 employees in
// 20 sections: every attendance row of the month made anew and every
// person-month row brought to the norm, in one transaction; beside it the
// customer's piece-work variant with one employee in ten paid by
// piece-work (their efficiency bonus reads the payroll of each of them, section
// by section); the last line gives the ratio of the two.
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
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace payroll;

namespace {

const char* const kBaza = "kelbo_bench_pregatire";

QList<int> g_sectii;

void Initializeaza(benchmark::State& state, bool trelmax)
{
    ValoriPontaj v;
    v.zileLucrate = 20;
    v.trelmax = trelmax;
    int faraNorma = 0;
    for (auto _ : state)
        faraNorma = int(InitializeazaPontajul(g_sectii, v).size());
    state.counters["employees"] = 10000;
    state.counters["without_norm"] = faraNorma;
}

void BM_InitializarePontaj(benchmark::State& state) { Initializeaza(state, false); }
void BM_InitializarePontajAcord(benchmark::State& state) { Initializeaza(state, true); }

}  // namespace

int main(int argc, char** argv)
{
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = 10000;
    m.luni = 3;
    // The rates of 2012: the piece-work bonus reads the payroll, which is not
    // computed without them.
    PregatesteBazaBench(kBaza, m,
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
    benchmark::RegisterBenchmark("InitializarePontaj/10000", BM_InitializarePontaj)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("InitializarePontajAcord/10000", BM_InitializarePontajAcord)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const double simpla = raport.timpi["InitializarePontaj/10000/iterations:3"];
    const double acord = raport.timpi["InitializarePontajAcord/10000/iterations:3"];
    if (simpla > 0 && acord > 0)
        std::printf("with piece-work %.1f ms, the plain initialisation %.1f ms: %.2f times\n", acord, simpla,
                    acord / simpla);
    benchmark::Shutdown();
    delete dm;
    return 0;
}
