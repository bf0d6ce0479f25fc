// The public schema's script, as ./run.sh runs it at every start, on a
// database with no company and with 1, 10 and 100 companies, beside the
// script of the release before this one (4e31bf7, kept beside the tests as
// tests/shell/date/public_4e31bf7.sql.bz2), which did not measure the
// database against what the program makes. Each run is a psql of its own,
// as ./run.sh starts one at every start. This release's script is timed
// three times: as it runs at a start after one of its own (the database
// measured and recorded by that run: "la_pornire"), measuring every schema
// in full, as after something changed ("masurat"), and at the first start
// after an upgrade: on a database that 4e31bf7's script made and last ran
// in, its companies made by that release's program, which it converts
// ("dupa_actualizare"). In rounds, each round running every program once,
// so that the machine's load falls alike on each; the medians and their
// ratios go out at the end.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER and psql;
// makes the databases kelbo_bench_script_<n>_<what> there (dropped and made
// again on each run).
#include "bench/GeneratorFirma.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The numbers of companies (a smaller set for the small run).
std::vector<int> g_firme = {0, 1, 10, 100};
// The rows of each company: a small firm's year, its statistics taken once
// for the whole database.
MarimeFirma g_marime = [] {
    MarimeFirma m;
    m.angajati = 20;
    m.luni = 12;
    m.sectii = 3;
    m.statistici = false;
    return m;
}();
// psql, and the two releases' scripts as the files it runs.
QString g_psql, g_acum, g_vechi;

// kelbo_bench_script_<firme>_<ce>: "acum" made by this release's script,
// "vechi" by 4e31bf7's, "convertit" made by 4e31bf7's for this release to
// convert.
std::string Baza(int firme, const char* ce)
{
    return "kelbo_bench_script_" + std::to_string(firme) + "_" + ce;
}

QByteArray Dezarhiveaza(const QString& cale)
{
    QProcess bzip2;
    bzip2.start(QStandardPaths::findExecutable(QStringLiteral("bzip2")), {QStringLiteral("-dc"), cale});
    if (!bzip2.waitForFinished(60000) || bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0)
        throw std::runtime_error("cannot read " + cale.toStdString());
    return bzip2.readAllStandardOutput();
}

// What a run of a script said: its warnings, and what stopped it (empty when
// it ran to its end).
struct Rulare {
    int avertismente = 0;
    std::string eroare;
};

// The script in the file `script` run once on database `baza` as ./run.sh
// runs it at a start: a psql of its own as the server's superuser, stopping
// at the first error, told only warnings (a script that commits a company
// at a time cannot run as one statement of a libpq connection).
Rulare Ruleaza(const std::string& baza, const QString& script)
{
    QProcess psql;
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    psql.setProcessEnvironment(mediu);
    psql.setStandardOutputFile(QProcess::nullDevice());
    psql.start(g_psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-d"), QString::fromStdString(baza), QStringLiteral("-f"), script});
    Rulare r;
    if (!psql.waitForFinished(-1)) {
        r.eroare = baza + ": psql: " + psql.errorString().toStdString();
        return r;
    }
    const QByteArray spus = psql.readAllStandardError();
    r.avertismente = int(spus.count("WARNING:"));
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        r.eroare = baza + ": " + (spus.isEmpty() ? std::string("psql ended in failure") : spus.right(2000).toStdString());
    return r;
}

void RuleazaSauOpreste(const std::string& baza, const QString& script)
{
    const Rulare r = Ruleaza(baza, script);
    if (!r.eroare.empty())
        throw std::runtime_error(r.eroare);
}

// The server's own database, where databases and roles are made and
// dropped (its notices, as "does not exist, skipping", not shown).
PGconn* ConecteazaServer()
{
    PGconn* server = ConecteazaBench("postgres");
    PQsetNoticeProcessor(server, [](void*, const char*) {}, nullptr);
    return server;
}

void StergeBaza(PGconn* server, const std::string& baza)
{
    ExecutaBench(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QString::fromStdString(baza)));
}

// A database made afresh by the script in the file `script` (this
// release's or 4e31bf7's), with `firme` companies made as that release's
// program makes them, each with a small firm's rows, and the script run
// once more, as the start after it runs it.
void Pregateste(const std::string& baza, const QString& script, int firme)
{
    PGconn* server = ConecteazaServer();
    StergeBaza(server, baza);
    ExecutaBench(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                             .arg(QString::fromStdString(baza)));
    PQfinish(server);
    RuleazaSauOpreste(baza, script);
    PGconn* c = ConecteazaBench(baza.c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    for (int i = 0; i < firme; ++i)
        GenereazaFirma(c, QString::fromStdString(ExecutaBench(c, QStringLiteral("SELECT public.firma_noua(1, 2012)"))),
                       g_marime);
    ExecutaBench(c, QStringLiteral("ANALYZE"));
    PQfinish(c);
    RuleazaSauOpreste(baza, script);
}

// The database that a first start after an upgrade converted dropped, with
// the roles of its own that 4e31bf7's script made for it (the next one
// made under its name makes the same ones).
void StergeConvertita(int firme)
{
    const std::string baza = Baza(firme, "convertit");
    PGconn* server = ConecteazaServer();
    StergeBaza(server, baza);
    ExecutaBench(server, QStringLiteral("DO $$DECLARE r text; BEGIN FOR r IN SELECT rolname FROM pg_catalog.pg_roles "
                                        "WHERE rolname ~ '^kelbo_%1(_[0-9]+)?_(utilizatori|administrare|salarizare|"
                                        "personal|proprietar|sesiuni)$' LOOP EXECUTE format('DROP ROLE %I', r); "
                                        "END LOOP; END$$")
                             .arg(QString::fromStdString(baza)));
    PQfinish(server);
}

// The database of a first start after an upgrade: made afresh by 4e31bf7's
// script and program, so that the roles it has are its own, as an upgraded
// database's are. Not a copy of one made once: a copy shares its source's
// roles until its first run gives it its own, every object of every
// company given again to them, which no upgrade does (minutes with a
// hundred companies).
void PregatesteConversia(int firme)
{
    StergeConvertita(firme);
    Pregateste(Baza(firme, "convertit"), g_vechi, firme);
}

// One start: the script run once. `kInIntregime`: this release's script
// measuring every schema, its record of the last run taken away first
// (not timed).
template <int kIndice, bool kAcum, bool kInIntregime>
void BM_Script(benchmark::State& state)
{
    const std::string baza = Baza(g_firme[kIndice], kAcum ? "acum" : "vechi");
    for (auto _ : state) {
        if (kInIntregime) {
            state.PauseTiming();
            PGconn* c = ConecteazaBench(baza.c_str());
            ExecutaBench(c, QStringLiteral("DELETE FROM public.masuratori"));
            PQfinish(c);
            state.ResumeTiming();
        }
        const Rulare r = Ruleaza(baza, kAcum ? g_acum : g_vechi);
        if (!r.eroare.empty()) {
            state.SkipWithError(r.eroare.c_str());
            return;
        }
    }
}

// The first start after an upgrade: this release's script on a database
// 4e31bf7 made, which it converts; the database made before and dropped
// after, not timed.
template <int kIndice>
void BM_DupaActualizare(benchmark::State& state)
{
    const int firme = g_firme[kIndice];
    for (auto _ : state) {
        state.PauseTiming();
        Rulare r;
        try {
            PregatesteConversia(firme);
        } catch (const std::exception& e) {
            r.eroare = e.what();
        }
        state.ResumeTiming();
        if (r.eroare.empty())
            r = Ruleaza(Baza(firme, "convertit"), g_acum);
        state.PauseTiming();
        try {
            StergeConvertita(firme);
        } catch (const std::exception& e) {
            r.eroare += e.what();
        }
        state.ResumeTiming();
        if (!r.eroare.empty()) {
            state.SkipWithError(r.eroare.c_str());
            return;
        }
        state.counters["warnings"] = r.avertismente;
    }
}

template <int kIndice>
void Inregistreaza(std::vector<ProgramBench>& programe)
{
    const std::string n = std::to_string(g_firme[kIndice]);
    programe.push_back({"Script4e31bf7/" + n, BM_Script<kIndice, false, false>});
    programe.push_back({"ScriptDupaActualizare/" + n, BM_DupaActualizare<kIndice>});
    programe.push_back({"ScriptLaPornire/" + n, BM_Script<kIndice, true, false>});
    programe.push_back({"ScriptMasurat/" + n, BM_Script<kIndice, true, true>});
}

void StergeBazele()
{
    PGconn* server = ConecteazaServer();
    for (int firme : g_firme)
        for (const char* ce : {"acum", "vechi"})
            StergeBaza(server, Baza(firme, ce));
    PQfinish(server);
    for (int firme : g_firme)
        StergeConvertita(firme);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 5);
    // --pastreaza: the databases of 4e31bf7 and of this release are kept at
    // the end, to look at by hand.
    const bool pastreaza = !OptiuneDinLinie(argc, argv, "--pastreaza").isNull();
    AplicatieBench app(argc, argv);
    if (mic) {
        g_firme = {0, 1, 2, 3};
        g_marime.angajati = 5;
        g_marime.luni = 2;
    }
    QTemporaryDir dosar;
    try {
        g_psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
        if (g_psql.isEmpty())
            throw std::runtime_error("psql not found");
        g_acum = QStringLiteral(KELBO_DB_PUBLIC);
        g_vechi = dosar.filePath(QStringLiteral("public_4e31bf7.sql"));
        QFile vechi(g_vechi);
        if (!dosar.isValid() || !vechi.open(QIODevice::WriteOnly) ||
            vechi.write(Dezarhiveaza(QStringLiteral(KELBO_SOURCE_DIR "/tests/shell/date/public_4e31bf7.sql.bz2"))) < 0 ||
            !vechi.flush())
            throw std::runtime_error("cannot write " + g_vechi.toStdString());
        vechi.close();
        for (int firme : g_firme) {
            StergeConvertita(firme);
            Pregateste(Baza(firme, "vechi"), g_vechi, firme);
            Pregateste(Baza(firme, "acum"), g_acum, firme);
        }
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
        const double dupa = Mediana(TimpiRunde(raport, "ScriptDupaActualizare/" + n, runde));
        const double pornire = Mediana(TimpiRunde(raport, "ScriptLaPornire/" + n, runde));
        const double masurat = Mediana(TimpiRunde(raport, "ScriptMasurat/" + n, runde));
        if (vechi > 0)
            std::printf("%d companies: 4e31bf7 %.0f ms; this release at the first start after an upgrade from it %.0f "
                        "ms (%.2f times), at a start %.0f ms (%.2f times), measuring every schema %.0f ms (%.2f "
                        "times); medians of %d rounds\n",
                        firme, vechi, dupa, dupa / vechi, pornire, pornire / vechi, masurat, masurat / vechi, runde);
    }
    ScrieIncarcarea();
    try {
        if (!pastreaza)
            StergeBazele();
    } catch (const std::exception& e) {
        EsecBench(e.what());
    }
    benchmark::Shutdown();
    return CodIesireBench();
}
