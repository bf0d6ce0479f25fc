// The previous-month takeover of a generated firm of 2,000 employees: its
// December 2012 kept in salarii0001 is copied into salarii0002, the same
// firm in January 2013 (pay rows and leave bases), beside the other
// schema's payroll statement of that month (calcul_stat(0, ...)) alone, in
// the same run. The last line gives the ratio.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_luna_precedenta there (dropped and made again on each
// run).
#include "bench/GeneratorFirma.h"
#include "platform/db/ZConnection.h"
#include "shell/udm.h"
#include "takeover/LunaPrecedenta.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

const char* const kBaza = "kelbo_bench_luna_precedenta";

PGconn* g_conexiune = nullptr;

void BM_CalculStat(benchmark::State& state) { CalculStatDecembrie(state, g_conexiune); }

void BM_LunaPrecedenta(benchmark::State& state)
{
    int copiate = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ExecutaBench(g_conexiune, QStringLiteral("delete from salarii0002.salarizare where luna = 12 and anul = 2012"));
        state.ResumeTiming();
        copiate = takeover::CopiazaLuna(QStringLiteral("salarii0001"), 12, 2012).copiate;
    }
    state.counters["rows"] = copiate;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    AplicatieBench aplicatie(argc, argv);
    benchmark::Initialize(&argc, argv);
    MarimeFirma m;
    m.angajati = mic ? 30 : 2000;
    m.luni = mic ? 2 : 12;
    m.sectii = mic ? 2 : 10;
    PregatesteBazaBench(kBaza, m, Cote2012Bench() + LunaVariataBench());
    g_conexiune = ConecteazaBench(kBaza);
    // The same firm in January 2013 in a schema of its own: its people (the
    // same ids and personal codes), a leave-base window holding December
    // 2012, and the month's parameters.
    ExecutaBench(g_conexiune,
                 QStringLiteral(
                     "update scheme_salarii set cui = '18547290' where nume = 'salarii0001';"
                     "insert into scheme_salarii(id, nume, numefirma, luna, anul, cui) values (2, 'salarii0002', "
                     "'BENCH', 1, 2013, '18547290');"
                     "create schema salarii0002;"
                     "create table salarii0002.personal (like salarii0001.personal including all);"
                     "create table salarii0002.salarizare (like salarii0001.salarizare including all);"
                     "create table salarii0002.bazacalcul (like salarii0001.bazacalcul including all);"
                     "create table salarii0002.parametri (like salarii0001.parametri including all);"
                     "update salarii0001.personal set cnp = lpad(id::text, 13, '1') where coalesce(cnp, '') = '';"
                     "insert into salarii0002.personal select * from salarii0001.personal;"
                     "insert into salarii0002.bazacalcul(idpers, luna1, anul1, luna2, anul2) select id, 1, 2013, 12, "
                     "2012 from salarii0002.personal;"
                     "insert into salarii0002.parametri(luna, anul, zilelucratoare, salminim) values (1, 2013, 21, 700);"
                     "analyze"));
    IncalzesteCalculStat(g_conexiune);
    QTemporaryDir folder;
    DeschideModululDate(kBaza, folder.path());
    dm->PrefixSchema = QStringLiteral("salarii0002.");
    dm->LunaCurenta = 1;
    dm->AnulCurent = 2013;
    // The program's session warmed as the statement's is (its first call of
    // the function plans it).
    takeover::CopiazaLuna(QStringLiteral("salarii0001"), 12, 2012);
    AlaturiDeCalculStat(BM_CalculStat, "LunaPrecedenta", BM_LunaPrecedenta, mic ? 1 : 3, "previous-month copy");
    std::printf("pay rows: %s, leave bases holding December 2012: %s\n",
                ExecutaBench(g_conexiune,
                             QStringLiteral("select count(*) from salarii0002.salarizare where luna = 12 and anul = 2012"))
                    .c_str(),
                ExecutaBench(g_conexiune, QStringLiteral("select count(*) from salarii0002.bazacalcul where bazacm2 > 0"))
                    .c_str());
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return CodIesireBench();
}
