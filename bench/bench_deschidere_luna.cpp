// The month change (December 2012 to January 2013) of a company of 10,000
// employees with their allowance and deduction lines, dependants, card
// accounts and leave bases, beside one payroll statement of the closing
// month (calcul_stat(0, ...)). The change cannot run twice on the same month,
// so each round works on a fresh copy of the generated database, its month
// read once by the statement first: the statement is timed on a connection
// that has computed it once (its plan kept); the change on the program's
// kind of connection, one that has shown a person's statement (the payroll
// screen), so that it pays for its own company-wide plan as the program's
// does. The last lines give the best and the median of the rounds and their
// ratio.
//
// Why one calcul_stat is the floor of the change: the change freezes the
// closing month from one calcul_stat over the whole company; everything else
// it does (writing the figures into the month rows, the leave bases, the new
// month's rows, allowance and deduction lines, accounts and parameters) is
// on top of that one statement, which it cannot do without.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// databases kelbo_bench_deschidere and kelbo_bench_deschidere_runda there
// (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "monthchange/DeschidereLuna.h"
#include "platform/db/ZConnection.h"
#include "shell/StareFirma.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_deschidere";
const char* const kRunda = "kelbo_bench_deschidere_runda";
std::string g_angajati = "10000";  // the company's employees, as the server counts them

// A fresh copy of the generated database for one round.
void CopieProaspata()
{
    PGconn* admin = ConecteazaBench("postgres");
    ExecutaBench(admin, QStringLiteral("drop database if exists %1 with (force)").arg(QLatin1String(kRunda)));
    ExecutaBench(admin, QStringLiteral("create database %1 template %2").arg(QLatin1String(kRunda), QLatin1String(kBaza)));
    PQfinish(admin);
}

// A fresh copy whose month the statement has read once, and the
// connection that read it.
PGconn* CopieCitita()
{
    CopieProaspata();
    PGconn* c = ConecteazaBench(kRunda);
    IncalzesteCalculStat(c);
    return c;
}

// The statement of December on a fresh copy, on a connection that has
// computed it once.
void BM_CalculStat(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PGconn* c = CopieCitita();
        state.ResumeTiming();
        const std::string randuri =
            ExecutaBench(c, QStringLiteral("select count(*) from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 1)"));
        state.PauseTiming();
        PQfinish(c);
        if (randuri != g_angajati)
            state.SkipWithError("calcul_stat gave another number of rows");
        state.ResumeTiming();
    }
}

// The month change of a fresh copy, on the program's kind of connection.
void BM_DeschidereLuna(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The month read once by the statement, on a connection of its own,
        // as for the statement timed beside it: the data warm, the change's
        // own plan not.
        PQfinish(CopieCitita());
        TZConnection db;
        db.Database = QString::fromLatin1(kRunda);
        db.Connect();
        db.SetSessionParameter(QStringLiteral("search_path"), QStringLiteral("salarii0001, public"));
        // The company's state declared, as the program's session does: the
        // server checks it at every statement of the change.
        DeclaraStareaFirmei(db, QStringLiteral("salarii0001"));
        db.ExecuteDirect(QStringLiteral("select count(*) from salarii0001.calcul_stat(-1, 12, 2012, 1, 0, 1)"));
        monthchange::CerereDeschidere c;
        c.schema = QStringLiteral("salarii0001");
        c.idFirma = 1;
        c.lunaInchisa = 12;
        c.anulInchis = 2012;
        state.ResumeTiming();
        const monthchange::RezultatDeschidere r = monthchange::DeschidereLuna(db, c).Ruleaza();
        state.PauseTiming();
        db.Disconnect();
        PGconn* v = ConecteazaBench(kRunda);
        const std::string randuri = ExecutaBench(
            v, QStringLiteral("select count(*) from salarii0001.salarizare where luna = 1 and anul = 2013"));
        PQfinish(v);
        if (r.lunaNoua != 1 || randuri != g_angajati)
            state.SkipWithError("the month change made another number of rows");
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // --runde=N: how many rounds (five unless told); --refoloseste: the
    // database of an earlier run as it stands (to profile the change);
    // --pastreaza: the last round's copy is kept as the change left it (to
    // compare the month it made between two builds).
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 5);
    const bool refoloseste = !OptiuneDinLinie(argc, argv, "--refoloseste").isNull();
    const bool pastreaza = !OptiuneDinLinie(argc, argv, "--pastreaza").isNull();
    benchmark::Initialize(&argc, argv);
    MarimeFirma m = FirmaMare();
    if (mic)
        m = {.angajati = 40, .luni = 2};
    g_angajati = std::to_string(m.angajati);
    // The varied December of the calculation benchmark, the seniority bands
    // and allowance, the advance kept, deductions kept from month to month,
    // two card accounts for half of the people, a leave-base row for
    // everyone, social aid and agreements.
    if (!refoloseste)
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
    std::printf("load average at the start: %s\n", IncarcareMasinaBench().c_str());
    // The two take turns, one run each a round.
    InregistreazaRunde({{"CalculStat/10000", BM_CalculStat}, {"DeschidereLuna/10000", BM_DeschidereLuna}}, runde);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const std::vector<double> stat = TimpiRunde(raport, "CalculStat/10000", runde),
                              schimbare = TimpiRunde(raport, "DeschidereLuna/10000", runde);
    if (stat.empty() || schimbare.empty()) {
        EsecBench("the month change or its floor was not measured");
        return CodIesireBench();
    }
    const double s = stat.front();
    const double d = schimbare.front();
    std::printf("month change %.1f ms, calcul_stat %.1f ms: %.2f times (best of %d rounds); medians %.1f and %.1f "
                "ms: %.2f times\n",
                d, s, d / s, runde, Mediana(schimbare), Mediana(stat), Mediana(schimbare) / Mediana(stat));
    std::printf("load average at the end: %s\n", IncarcareMasinaBench().c_str());
    if (!pastreaza) {
        PGconn* admin = ConecteazaBench("postgres");
        ExecutaBench(admin, QStringLiteral("drop database if exists %1 with (force)").arg(QLatin1String(kRunda)));
        PQfinish(admin);
    }
    benchmark::Shutdown();
    return CodIesireBench();
}
