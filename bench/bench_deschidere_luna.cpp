// The month change (December 2012 to January 2013) of a company of 10,000
// employees with their allowance and deduction lines, dependants, card
// accounts and leave bases, beside one payroll statement of the closing
// month (calcul_stat(0, ...)), each run once: the change cannot run twice
// on the same month. The last line gives the ratio.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_deschidere there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "monthchange/DeschidereLuna.h"
#include "platform/db/ZConnection.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const kBaza = "kelbo_bench_deschidere";

PGconn* g_conexiune = nullptr;

void BM_CalculStat(benchmark::State& state) { CalculStatDecembrie(state, g_conexiune); }

void BM_DeschidereLuna(benchmark::State& state)
{
    TZConnection db;
    db.Database = QString::fromLatin1(kBaza);
    db.Connect();
    db.SetSessionParameter(QStringLiteral("search_path"), QStringLiteral("salarii0001, public"));
    monthchange::CerereDeschidere c;
    c.schema = QStringLiteral("salarii0001");
    c.idFirma = 1;
    c.lunaInchisa = 12;
    c.anulInchis = 2012;
    for (auto _ : state) {
        const monthchange::RezultatDeschidere r = monthchange::DeschidereLuna(db, c).Ruleaza();
        benchmark::DoNotOptimize(r.lunaNoua);
    }
    state.counters["rows"] = std::stod(ExecutaBench(
        g_conexiune, QStringLiteral("select count(*) from salarii0001.salarizare where luna = 1 and anul = 2013")));
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const MarimeFirma m = FirmaMare();
    // The varied December of the calculation benchmark, the seniority bands
    // and allowance, the advance kept, deductions kept from month to month,
    // two card accounts for half of the people, a leave-base row for
    // everyone, social aid and agreements.
    PregatesteBazaBench(kBaza, m,
                        Cote2012Bench() + LunaVariataBench() +
                            QStringLiteral(
                                "update parametri set idsporvechime = 1, pastrareavans = true;"
                                "update retineri set sepastreaza = id <= 3;"
                                "insert into transev(dela, panala, procvech) values (0, 3, 0), (3, 5, 5), "
                                "(5, 10, 10), (10, 15, 15), (15, 99, 20);"
                                "update personal set vechime_ll = id % 12, vechime_aa = id % 20;"
                                "insert into banci(id, denumire) values (1, 'BT'), (2, 'BCR');"
                                "insert into conturilabanci(idpers, luna, anul, idbanca, simbol, nr_cont) select id, "
                                "12, 2012, b, 'B' || b, 'RO' || id from personal cross join generate_series(1, 2) b "
                                "where id % 2 = 0;"
                                "insert into bazacalcul(idpers, luna1, anul1, zl1, zc1, bazacm1) select id, 11, 2012, "
                                "21, 21, 2000 from personal;"
                                "insert into ajutor_social(nume) select 'SOCIAL' || i from generate_series(1, 100) i;"
                                "insert into dda(nume) select 'DDA' || i from generate_series(1, 100) i;"));
    g_conexiune = ConecteazaBench(kBaza);
    IncalzesteCalculStat(g_conexiune);
    AlaturiDeCalculStat(BM_CalculStat, "DeschidereLuna", BM_DeschidereLuna, 1, "month change");
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return 0;
}
