// The backup archive of a company of 10,000 employees x 12 months beside
// "pg_dump --data-only -n schema | lbzip2" run by hand with the archive's
// own settings (bzip2 blocks of 100 kB, compressed on as many threads as the
// program uses; lbzip2 is the fastest parallel bzip2 of the distribution),
// and its restore beside "psql -1 -f" of a plain COPY dump of the same
// company: the server's own load of the same rows in one transaction, with
// nothing checked and nothing to decompress, the floor of any restore. Each
// pair takes turns, three rounds; the last lines give each round's ratio,
// the best and the median.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER and
// pg_dump, psql and lbzip2 on the PATH; makes the database kelbo_bench_banca
// there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "components/uBzip2.h"
#include "monthchange/BancaDate.h"
#include "platform/db/ZConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_banca";
QTemporaryDir* g_dosar = nullptr;

QString Fisier(const char* nume) { return g_dosar->filePath(QString::fromLatin1(nume)); }

TZConnection& Conexiune()
{
    static TZConnection db;
    if (!db.Connected()) {
        db.Database = QString::fromLatin1(kBaza);
        db.Connect();
    }
    return db;
}

void Shell(const QString& comanda)
{
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comanda});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        EsecBench(qPrintable(comanda) + std::string(": ") + p.readAllStandardError().constData());
}

// The rows the backup dumps, as it dumps them, compressed with the
// archive's settings: bzip2 blocks of 100 kB (-1), on as many threads as
// the backup compresses on.
void BM_PgDumpLbzip2(benchmark::State& state)
{
    for (auto _ : state)
        Shell(QStringLiteral("pg_dump --data-only --no-owner --encoding=UTF8 -n salarii0001 %1 | "
                             "lbzip2 -1 -n%2 -c > %3")
                  .arg(QLatin1String(kBaza))
                  .arg(std::max(1, QThread::idealThreadCount()))
                  .arg(Fisier("manual.sql.bz2")));
}

void BM_Salvare(benchmark::State& state)
{
    Tbzip2 bz(nullptr);
    bz.Numaratoare = false;
    bz.SetBufferSize(150);
    bz.SetBlockSize(1);
    const monthchange::ConexiuneDump c{QStandardPaths::findExecutable(QStringLiteral("pg_dump")), {}, 0, {}, {},
                                       QString::fromLatin1(kBaza)};
    for (auto _ : state) {
        const QString e = monthchange::ScrieArhiva(Conexiune(), QStringLiteral("salarii0001"), 1, c,
                                                   Fisier("firma.kelbo"), bz);
        if (!e.isEmpty())
            state.SkipWithError(qPrintable(e));
    }
    state.counters["MB"] = double(QFileInfo(Fisier("firma.kelbo")).size()) / 1e6;
}

void BM_PsqlF(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Conexiune().Execute(QStringLiteral("select 1"));
        // One statement for all tables: a deduction line's key refuses to
        // empty its deductions' table alone.
        Shell(QStringLiteral("psql -q %1 -c \"do \\$\\$ begin execute (select 'truncate ' || "
                             "string_agg(format('salarii0001.%I', tablename), ', ') from pg_tables "
                             "where schemaname = 'salarii0001'); end \\$\\$\"")
                  .arg(QLatin1String(kBaza)));
        state.ResumeTiming();
        Shell(QStringLiteral("psql -q -X -1 -v ON_ERROR_STOP=1 %1 -f %2 > /dev/null")
                  .arg(QLatin1String(kBaza), Fisier("dump.sql")));
    }
}

void BM_Restaurare(benchmark::State& state)
{
    Tbzip2 bz(nullptr);
    for (auto _ : state) {
        const monthchange::RezultatRestaurare r =
            monthchange::RestaureazaArhiva(Conexiune(), QStringLiteral("salarii0001"), 1, Fisier("firma.kelbo"), bz);
        if (!r.reusit)
            state.SkipWithError(qPrintable(r.mesaj));
    }
}

// A plain COPY dump of the company, data only, for psql.
void PregatesteDump()
{
    Shell(QStringLiteral("pg_dump --data-only -n salarii0001 %1 > %2").arg(QLatin1String(kBaza), Fisier("dump.sql")));
    std::printf("COPY dump %.1f MB of text, archive %.1f MB\n", double(QFileInfo(Fisier("dump.sql")).size()) / 1e6,
                double(QFileInfo(Fisier("firma.kelbo")).size()) / 1e6);
}

double Ruleaza(const char* nume, void (*f)(benchmark::State&), RaportTimpi& raport)
{
    benchmark::RegisterBenchmark(nume, f)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks(&raport);
    benchmark::ClearRegisteredBenchmarks();
    return raport.timpi[std::string(nume) + "/iterations:1/real_time"];
}

// The ratios of `program` to `podea`, round by round, then the best and
// the median of them.
void ScrieRapoarte(const char* ce, const char* fata, const std::vector<std::pair<double, double>>& runde)
{
    std::vector<double> rapoarte;
    for (size_t i = 0; i < runde.size(); ++i) {
        const auto [program, podea] = runde[i];
        if (program <= 0 || podea <= 0)
            continue;
        rapoarte.push_back(program / podea);
        std::printf("round %zu: %s %.0f ms, %s %.0f ms: %.2f times\n", i + 1, ce, program, fata, podea,
                    program / podea);
    }
    if (!rapoarte.empty())
        std::printf("%s / %s: best %.2f, median %.2f times\n", ce, fata,
                    *std::min_element(rapoarte.begin(), rapoarte.end()), Mediana(rapoarte));
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 3);
    AplicatieBench aplicatie(argc, argv);
    QTemporaryDir dosar;
    g_dosar = &dosar;
    MarimeFirma m = FirmaMare();
    if (mic)
        m = {.angajati = 30, .luni = 2};
    PregatesteBazaBench(kBaza, m);
    RaportTimpi raport;
    // The machine is shared: the program and its floor take turns.
    std::vector<std::pair<double, double>> salvari, restaurari;
    for (int runda = 1; runda <= runde; ++runda) {
        const double manual = Ruleaza("PgDumpLbzip2/10000", BM_PgDumpLbzip2, raport);
        const double salvare = Ruleaza("Salvare/10000", BM_Salvare, raport);
        salvari.emplace_back(salvare, manual);
    }
    PregatesteDump();
    for (int runda = 1; runda <= runde; ++runda) {
        const double psql = Ruleaza("PsqlF/10000", BM_PsqlF, raport);
        const double restaurare = Ruleaza("Restaurare/10000", BM_Restaurare, raport);
        restaurari.emplace_back(restaurare, psql);
    }
    ScrieRapoarte("backup", "pg_dump | lbzip2", salvari);
    ScrieRapoarte("restore", "psql -1 -f", restaurari);
    ScrieIncarcarea();
    return CodIesireBench();
}
