// The upgrade step that makes the key on a person's day (step 16: the
// splits of a day held twice set aside, the sheet left as the per-day
// editor leaves it once each split that stays is saved, its totals made
// again), as an administrator's first choice of the company runs it
// (public.pas_firma), on a company of 10,000 persons whose December 2012
// sheet was prepared (every working day split at 8 hours) and whose days 3
// and 4 were typed again on a workstation that had not read the splits (7
// hours on the sheet, a second split of each day): of each person's two
// days, for a third the newer split agrees with the sheet, for a third the
// older, for a third neither (the day then takes the split's hours).
// Beside it, its floor: the same step on the same company in a database
// made by the public script of the release before (67c11e2, kept beside
// the tests as tests/shell/date/public_67c11e2.sql.bz2), whose step made
// the totals from the splits' sums in one statement.
// In rounds, each round running this release's step and 67c11e2's in
// turn, each in a transaction undone after it (the tables vacuumed after,
// untimed), so that the machine's load falls alike on both; it prints the
// best and the median of each, their ratio and the load. Before anything
// is timed, both steps run once and must keep the same splits and set the
// same ones aside, else the bench stops.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER (its
// superuser); makes the databases kelbo_bench_defalcari and
// kelbo_bench_defalcari_67c11e2 there (dropped and made again on each run).
// --runde=N rounds (5).
#include "bench/GeneratorFirma.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

const char* const kBaze[] = {"kelbo_bench_defalcari", "kelbo_bench_defalcari_67c11e2"};
int g_persoane = 10000;
PGconn* g_conn[2] = {};

// December 2012's sheet of every person (the preparation's: each working
// day 8 hours, days 3 and 4 typed again as 7) and its splits, with the
// company recording the step before the key, as 4e31bf7 left it.
QString Foaia()
{
    QStringList coloane, valori;
    for (int d = 1; d <= 31; ++d) {
        coloane << QStringLiteral("minute_%1, causal_%1").arg(d);
        valori << QStringLiteral("(select case when cod = 'LUC' then case when d in (3, 4) then 7 else 8 end else 0 "
                                 "end from zile where d = %1), (select cod from zile where d = %1)")
                      .arg(d);
    }
    return QStringLiteral(
               "create temporary table zile as select d, case when extract(isodow from make_date(2012, 12, d)) = 7 "
               "then 'D' when extract(isodow from make_date(2012, 12, d)) = 6 then 'S' when d in (1, 25, 26) then 'SL' "
               "else 'LUC' end as cod from generate_series(1, 31) d;"
               "insert into prezenta(idpers, idsect, nume, prenume, marca, luna, anul, %1, noapte, invoire_retribuita, "
               "invoire_neretribuita, suplim1, oresd, suplim2, orenel, orenemotivate, suplimneplatite, stopproductie, "
               "co, bo, lehuzie, cc, st, cfs, total_nelucrate, total_lucrate, total_lucrate_norma, gresit) "
               "select p.id, p.idsectie, p.nume, p.prenume, p.marca, 12, 2012, %2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
               "0, 0, 0, 0, 0, 150, 150, false from personal p order by p.id;"
               "insert into justificari(idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
               "select p.id, z.d, case when z.d in (3, 4) then case p.id % 3 when 0 then 8 when 1 then 7 else 5 end "
               "else 8 end, 0, 0, 0, 0, 0, 0 from personal p, zile z where z.cod = 'LUC' order by p.id, z.d;"
               "drop index justificari_idpers_ziua_key;"
               "create index justificari_idpers_idx on justificari (idpers);"
               "create or replace function versiune_tabele() returns integer language sql immutable return 15;")
        .arg(coloane.join(u','), valori.join(u','));
}

// The days typed again, in a transaction of their own: a second split of
// days 3 and 4 of every person (7, 6 or 6 hours by his third).
const char* const kDubluri =
    "insert into salarii0001.justificari(idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
    "select p.id, z.d, case p.id % 3 when 0 then 7 else 6 end, 0, 0, 0, 0, 0, 0 "
    "from salarii0001.personal p, generate_series(3, 4) z(d) order by p.id, z.d";

// The step run on release `r`'s database, in a transaction undone after
// it; its time in seconds.
double Pasul(int r)
{
    ExecutaBench(g_conn[r], QStringLiteral("begin"));
    QElapsedTimer ceas;
    ceas.start();
    ExecutaBench(g_conn[r], QStringLiteral("select public.pas_firma('salarii0001', 16)"));
    const double timp = double(ceas.nsecsElapsed()) / 1e9;
    ExecutaBench(g_conn[r], QStringLiteral("rollback"));
    ExecutaBench(g_conn[r], QStringLiteral("vacuum analyze salarii0001.justificari, salarii0001.prezenta, "
                                           "salarii0001.randuri_deoparte"));
    return timp;
}

void Runda(benchmark::State& state, int r)
{
    for (auto _ : state)
        state.SetIterationTime(Pasul(r));
    state.counters["persons"] = g_persoane;
}

void BM_Acum(benchmark::State& state) { Runda(state, 0); }
void BM_67c11e2(benchmark::State& state) { Runda(state, 1); }

// The splits that stay and those set aside by the step on release `r`'s
// database (run once, undone), as ids.
std::string Ramase(int r)
{
    ExecutaBench(g_conn[r], QStringLiteral("begin"));
    ExecutaBench(g_conn[r], QStringLiteral("select public.pas_firma('salarii0001', 16)"));
    const std::string ramase = ExecutaBench(
        g_conn[r], QStringLiteral("select md5(string_agg(id::text, ',' order by id)) || ' ' || "
                                  "(select md5(string_agg(rand ->> 'id', ',' order by (rand ->> 'id')::integer)) "
                                  "from salarii0001.randuri_deoparte) from salarii0001.justificari"));
    ExecutaBench(g_conn[r], QStringLiteral("rollback"));
    return ramase;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 5);
    if (mic)
        g_persoane = 40;
    AplicatieBench app(argc, argv);
    QTemporaryDir dir;
    const QString script67 = dir.filePath(QStringLiteral("public_67c11e2.sql"));
    {
        QProcess bzip2;
        bzip2.setStandardOutputFile(script67);
        bzip2.start(QStandardPaths::findExecutable(QStringLiteral("bzip2")),
                    {QStringLiteral("-dc"), QStringLiteral(KELBO_SOURCE_DIR "/tests/shell/date/public_67c11e2.sql.bz2")});
        if (!bzip2.waitForFinished(60000) || bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0) {
            EsecBench("cannot read 67c11e2's public script");
            return CodIesireBench();
        }
    }
    const MarimeFirma m{.angajati = g_persoane, .luni = 1};
    PregatesteBazaBench(kBaze[0], m, Foaia());
    PregatesteBazaBench(kBaze[1], m, Foaia(), script67);
    for (int r = 0; r < 2; ++r) {
        g_conn[r] = ConecteazaBench(kBaze[r]);
        ExecutaBench(g_conn[r], QStringLiteral("set client_min_messages to warning"));
        ExecutaBench(g_conn[r], QString::fromLatin1(kDubluri));
        ExecutaBench(g_conn[r], QStringLiteral("vacuum analyze"));
    }
    // Both steps keep the same splits and set the same ones aside.
    const std::string acum = Ramase(0), vechi = Ramase(1);
    if (acum != vechi)
        EsecBench("the step keeps other splits than 67c11e2's: " + acum + " against " + vechi);
    InregistreazaRunde({{"Pasul16/" + std::to_string(g_persoane), BM_Acum},
                        {"Pasul16_67c11e2/" + std::to_string(g_persoane), BM_67c11e2}},
                       runde, true);
    ScrieIncarcarea();
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const std::vector<double> t = TimpiRunde(raport, "Pasul16/" + std::to_string(g_persoane), runde);
    const std::vector<double> v = TimpiRunde(raport, "Pasul16_67c11e2/" + std::to_string(g_persoane), runde);
    if (!t.empty() && !v.empty())
        std::printf("step 16 on %d persons x 2 doubled days: this release %.1f / %.1f ms, 67c11e2's %.1f / %.1f ms "
                    "(best / median): %.2f / %.2f times\n",
                    g_persoane, t.front(), Mediana(t), v.front(), Mediana(v), t.front() / v.front(),
                    Mediana(t) / Mediana(v));
    ScrieIncarcarea();
    for (PGconn* c : g_conn)
        PQfinish(c);
    benchmark::Shutdown();
    return CodIesireBench();
}
