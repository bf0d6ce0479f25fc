// The public schema's script, as ./run.sh runs it at every start, on a
// database with no company and with 1, 10 and 100 companies, beside the
// script of the release before this one (4e31bf7, kept beside the tests as
// tests/shell/date/public_4e31bf7.sql.bz2), which did not measure the
// database against what the program makes. Each run is a connection of its
// own, as a start's psql is. This release's script is timed twice: as it
// runs at a start after one of its own (the database measured and recorded
// by that run: "la_pornire"), and measuring every schema in full, as at the
// first start after an upgrade or after something changed ("masurat"). In
// rounds, each round running every program once, so that the machine's
// load falls alike on each; the medians and their ratios go out at the end.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// databases kelbo_bench_script_<n>_<release> there (dropped and made again
// on each run).
#include "bench/GeneratorFirma.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The numbers of companies (a smaller set for the small run).
std::vector<int> g_firme = {0, 1, 10, 100};
QByteArray g_acum, g_vechi;

std::string Baza(int firme, bool acum)
{
    return "kelbo_bench_script_" + std::to_string(firme) + (acum ? "_acum" : "_vechi");
}

QByteArray Citeste(const QString& cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + cale.toStdString());
    return f.readAll();
}

QByteArray Dezarhiveaza(const QString& cale)
{
    QProcess bzip2;
    bzip2.start(QStandardPaths::findExecutable(QStringLiteral("bzip2")), {QStringLiteral("-dc"), cale});
    if (!bzip2.waitForFinished(60000) || bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0)
        throw std::runtime_error("cannot read " + cale.toStdString());
    return bzip2.readAllStandardOutput();
}

// The script run once on database `baza` as the server's superuser, on a
// connection of its own; false (and the server's message) when it failed.
bool Ruleaza(const std::string& baza, const QByteArray& script, std::string& eroare)
{
    PGconn* c = ConecteazaBench(baza.c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, script.constData());
    const bool bine = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!bine)
        eroare = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    return bine;
}

// A database made by `script`, with `firme` companies made as the program
// makes them, and the script run once more, as the start after it runs it.
void Pregateste(int firme, bool acum)
{
    const std::string baza = Baza(firme, acum);
    PGconn* server = ConecteazaBench("postgres");
    ExecutaBench(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QString::fromStdString(baza)));
    ExecutaBench(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                             .arg(QString::fromStdString(baza)));
    PQfinish(server);
    std::string eroare;
    if (!Ruleaza(baza, acum ? g_acum : g_vechi, eroare))
        throw std::runtime_error(baza + ": " + eroare);
    PGconn* c = ConecteazaBench(baza.c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    for (int i = 0; i < firme; ++i)
        ExecutaBench(c, QStringLiteral("SELECT public.firma_noua(1, 2012)"));
    PQfinish(c);
    if (!Ruleaza(baza, acum ? g_acum : g_vechi, eroare))
        throw std::runtime_error(baza + ": " + eroare);
}

// One start: the script run once. `in_intregime`: this release's script
// measuring every schema, its record of the last run taken away first
// (not timed).
template <int kIndice, bool kAcum, bool kInIntregime>
void BM_Script(benchmark::State& state)
{
    const std::string baza = Baza(g_firme[kIndice], kAcum);
    for (auto _ : state) {
        if (kInIntregime) {
            state.PauseTiming();
            PGconn* c = ConecteazaBench(baza.c_str());
            ExecutaBench(c, QStringLiteral("DELETE FROM public.masuratori"));
            PQfinish(c);
            state.ResumeTiming();
        }
        std::string eroare;
        if (!Ruleaza(baza, kAcum ? g_acum : g_vechi, eroare)) {
            state.SkipWithError(eroare.c_str());
            return;
        }
    }
}

template <int kIndice>
void Inregistreaza(std::vector<ProgramBench>& programe)
{
    const std::string n = std::to_string(g_firme[kIndice]);
    programe.push_back({"Script4e31bf7/" + n, BM_Script<kIndice, false, false>});
    programe.push_back({"ScriptLaPornire/" + n, BM_Script<kIndice, true, false>});
    programe.push_back({"ScriptMasurat/" + n, BM_Script<kIndice, true, true>});
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 5);
    AplicatieBench app(argc, argv);
    if (mic)
        g_firme = {0, 1, 2, 3};
    try {
        g_acum = Citeste(QStringLiteral(KELBO_DB_PUBLIC));
        g_vechi = Dezarhiveaza(QStringLiteral(KELBO_SOURCE_DIR "/tests/shell/date/public_4e31bf7.sql.bz2"));
        for (int firme : g_firme)
            for (bool acum : {false, true})
                Pregateste(firme, acum);
    } catch (const std::exception& e) {
        EsecBench(e.what());
        return CodIesireBench();
    }
    std::vector<ProgramBench> programe;
    Inregistreaza<0>(programe);
    Inregistreaza<1>(programe);
    Inregistreaza<2>(programe);
    Inregistreaza<3>(programe);
    InregistreazaRunde(programe, runde);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    for (int firme : g_firme) {
        const std::string n = std::to_string(firme);
        const double vechi = Mediana(TimpiRunde(raport, "Script4e31bf7/" + n, runde));
        const double pornire = Mediana(TimpiRunde(raport, "ScriptLaPornire/" + n, runde));
        const double masurat = Mediana(TimpiRunde(raport, "ScriptMasurat/" + n, runde));
        if (vechi > 0)
            std::printf("%d companies: 4e31bf7 %.0f ms; this release at a start %.0f ms (%.2f times), measuring every "
                        "schema %.0f ms (%.2f times); medians of %d rounds\n",
                        firme, vechi, pornire, pornire / vechi, masurat, masurat / vechi, runde);
    }
    ScrieIncarcarea();
    PGconn* server = ConecteazaBench("postgres");
    for (int firme : g_firme)
        for (bool acum : {false, true})
            ExecutaBench(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                     .arg(QString::fromStdString(Baza(firme, acum))));
    PQfinish(server);
    benchmark::Shutdown();
    return CodIesireBench();
}
