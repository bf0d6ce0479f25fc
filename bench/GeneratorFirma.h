#pragma once
// Fills a company schema with a plausible payroll: people in sections, their
// month rows over a span of months, bonuses and deductions each month; and
// the database of a benchmark that holds such a company.
#include "platform/core/Application.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct MarimeFirma {
    int angajati = 1000;
    int luni = 60;
    int sectii = 20;
    int sporuriPeLuna = 2;
    int retineriPeLuna = 1;
    // Fresh statistics of the whole database at the end (ANALYZE); a bench
    // that fills many companies takes them once, after the last.
    bool statistici = true;
};

// The company of the calculation benchmarks: 10,000 employees, 12 months,
// three allowance and two deduction lines a month.
MarimeFirma FirmaMare();

// Runs on an open libpq connection; the schema must exist and be empty.
void GenereazaFirma(PGconn* conn, const QString& schema, const MarimeFirma& m);

// A connection to that database; throws when it fails.
PGconn* ConecteazaBench(const char* baza);

// Runs statements and returns the first value of the result (empty when
// none); throws with the server's message when they fail.
std::string ExecutaBench(PGconn* c, const QString& sql);

// Makes the database again from nothing: the public schema (the build's
// script, or the one in the file `scriptPublic`, another release's), the
// company salarii0001 (month 12 of 2012) with its schema script, and its
// payroll; then, when given, the statements `ajustari` (each ending in ';')
// on the company's schema, and a vacuum with fresh statistics after them.
void PregatesteBazaBench(const char* baza, const MarimeFirma& m, const QString& ajustari = {},
                         const QString& scriptPublic = {});

// The rates of 2012 in every month of salarii0001 and its deductions taken
// by priority (one in percent of the net, one a net right), as statements
// for PregatesteBazaBench.
QString Cote2012Bench();

// Beside the rates of 2012, what makes December 2012 a varied payroll:
// allowances computed by the hour (four of them entering the holiday
// pay), some overtime, night hours, meal tickets, dependants, medical
// certificates (maternity among them), deductions asking more than the net
// leaves, and low pay and pay near the personal deduction's bounds, some
// of it carried over a bound by the meal tickets.
QString LunaVariataBench();

// Runs December 2012's calcul_stat once, so that the server's caches and
// the function's plan are warm before anything is measured.
void IncalzesteCalculStat(PGconn* c);

// The machine's load average (the three figures of /proc/loadavg), which
// goes out with every figure: the machine is shared.
std::string IncarcareMasinaBench();

// The Qt application of a benchmark on the offscreen platform, with Google
// Benchmark's own flags taken from the command line.
class AplicatieBench {
public:
    AplicatieBench(int& argc, char** argv);

private:
    TApplication app_;
};

// The program's data modules over that database, as the start-up makes
// them, with the working and program folder `folder` (it gets a minimal
// salarii.xml); the connection open.
void DeschideModululDate(const char* baza, const QString& folder);

// The payroll statement of December 2012 of the whole company salarii0001,
// counted on the server, timed on the connection `c`.
void CalculStatDecembrie(benchmark::State& state, PGconn* c);

// Times `calcul` ("CalculStat/10000") and then `masura` ("<nume>/10000"),
// each `iteratii` times, and prints "<ce> X ms, calcul_stat Y ms: Z times".
void AlaturiDeCalculStat(void (*calcul)(benchmark::State&), const char* nume, void (*masura)(benchmark::State&),
                         int iteratii, const char* ce);

// Takes the option "<nume>VALUE" (as "--runde=") out of the command line
// and gives VALUE; null when it is not there. A bare flag ("--refoloseste")
// gives an empty, non-null value.
QByteArray OptiuneDinLinie(int& argc, char** argv, const char* nume);
// How many rounds "--runde=N" asks for, `implicit` without it; one for the
// small run.
int RundeDinLinie(int& argc, char** argv, int implicit);
// The small run of a bench ("--mic", as ./test.sh runs each one): a company
// of a few dozen employees and one round, so that every bench is seen to run
// and to agree with its floor; its figures mean nothing. Taken out of the
// command line; asked once, before RundeDinLinie.
bool MicDinLinie(int& argc, char** argv);
bool BenchMic();

// A bench that could not do what it measures, or whose floor disagrees with
// it: the reason goes to stderr and the bench ends in failure.
void EsecBench(const std::string& motiv);
// What main returns: 0, or 1 after an EsecBench or a benchmark that ended
// in an error (reported through RaportTimpi).
int CodIesireBench();
// The median of the values (0 for none).
double Mediana(std::vector<double> v);
// The load average on a line of its own.
void ScrieIncarcarea();

// The console report that also keeps the real time of each benchmark, for
// the ratios a benchmark prints at the end.
class RaportTimpi : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            timpi[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (r.error_occurred)
                EsecBench(r.benchmark_name() + ": " + r.error_message);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> timpi;
};

// A benchmark's program: its name and its function.
using ProgramBench = std::pair<std::string, void (*)(benchmark::State&)>;

// Registers the programs in rounds, each round running every program once in
// the order given, so that the machine's load falls alike on each:
// "<name>/round:<r>", one iteration, in milliseconds (the time the program
// sets when `timpManual`).
void InregistreazaRunde(const std::vector<ProgramBench>& programe, int runde, bool timpManual = false);

// The real times of the rounds of `nume` that ran, sorted (the best first).
std::vector<double> TimpiRunde(const RaportTimpi& raport, const std::string& nume, int runde);
