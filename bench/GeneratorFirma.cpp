/*
 * Builds a PostgreSQL database with a generated payroll and gives the benchmarks their
 * connections, command-line options, registration and timing figures. PregatesteBazaBench
 * recreates the database, has GenereazaFirma fill the company, then applies the caller's
 * adjustments; the SQL sent over libpq passes through ExecutaBench, which throws on failure. Two
 * flags are shared: MicDinLinie sets the small run that RundeDinLinie reads, so it must come
 * first, and EsecBench sets the failure that CodIesireBench returns. InregistreazaRunde and
 * TimpiRunde must agree on the names of the rounds, since the times are looked up by name.
 */
#include "GeneratorFirma.h"
#include "platform/db/SqlText.h"

#include "platform/sys/System.h"
#include "shell/Functii.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>

namespace {

QString citeste(const QString& cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + cale.toStdString());
    return QString::fromUtf8(f.readAll());
}

// The platform must be chosen before the application exists.
int& peEcranAscuns(int& argc)
{
    // Returning argc lets this call sit in the initializer of app_, so the variable is set while
    // the arguments are evaluated, ahead of the TApplication constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

}  // namespace

// The caller owns the connection and closes it with PQfinish. Just the database name is given, so
// host, port and user come from libpq's defaults, such as PGHOST, PGPORT and PGUSER.
PGconn* ConecteazaBench(const char* baza)
{
    PGconn* c = PQconnectdb((QByteArray("dbname=") + baza).constData());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(c));
    return c;
}

std::string ExecutaBench(PGconn* c, const QString& sql)
{
    // As psql runs a script: a CALL of a procedure that commits as it goes
    // on its own (the public script's).
    const QStringList parti = ScriptInParts(sql);
    // All parts but the last go through a call of their own and their values are dropped; the last
    // is sent below and gives the result. Of three parts, the first two recurse and the third is
    // returned.
    for (qsizetype i = 0; i + 1 < parti.size(); ++i)
        ExecutaBench(c, parti[i]);
    // Several statements in one PQexec run as one transaction, unless they hold transaction
    // commands themselves, and the result is that of the last one.
    PGresult* r = PQexec(c, (parti.isEmpty() ? sql : parti.last()).toUtf8().constData());
    const auto st = PQresultStatus(r);
    // The message and the first value are copied into strings before PQclear, because both
    // pointers belong to the result. A NULL in the first column also comes out as an empty string.
    const std::string msg = PQresultErrorMessage(r);
    const std::string valoare = st == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error(msg);
    return valoare;
}

std::string IncarcareMasinaBench()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "n/a";
    // The first three fields, split at spaces, are kept: "0.52 0.48 0.40 1/234 567" gives "0.52
    // 0.48 0.40".
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2).toStdString();
}

AplicatieBench::AplicatieBench(int& argc, char** argv)
    : app_(peEcranAscuns(argc), argv)
{
    // Takes Google Benchmark's flags out of argc and argv in place, so options read afterwards see
    // a shorter line.
    benchmark::Initialize(&argc, argv);
}

QByteArray OptiuneDinLinie(int& argc, char** argv, const char* nume)
{
    const QByteArray n(nume);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // A name ending in '=' matches as a prefix, any other must be the whole argument:
        // "--runde=" matches "--runde=5" and yields "5", while "--mic" does not match "--micro".
        if (!a.startsWith(n) || (!n.endsWith('=') && a != n))
            continue;
        // The later arguments move down one place over the one taken. The first match ends the
        // search, so a repeated option stays on the line.
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        const QByteArray valoare = a.mid(n.size());
        // Callers test isNull to learn whether the option was there, so a present option without a
        // value must come back as empty but not null.
        return valoare.isNull() ? QByteArray("") : valoare;
    }
    return {};
}

namespace {
bool g_mic = false;
bool g_esec = false;
}  // namespace

int RundeDinLinie(int& argc, char** argv, int implicit)
{
    const QByteArray n = OptiuneDinLinie(argc, argv, "--runde=");
    // A value on the line wins even in the small run. Zero, a negative number or text that is no
    // number becomes 1, as toInt gives 0 for such text; `implicit` is returned unchecked.
    return n.isNull() ? (g_mic ? 1 : implicit) : std::max(1, n.toInt());
}

bool MicDinLinie(int& argc, char** argv)
{
    // The flag is removed when found, so a second call would find nothing and set g_mic back to
    // false. Later readers use BenchMic instead.
    g_mic = !OptiuneDinLinie(argc, argv, "--mic").isNull();
    return g_mic;
}

bool BenchMic() { return g_mic; }

void EsecBench(const std::string& motiv)
{
    std::fprintf(stderr, "the bench failed: %s\n", motiv.c_str());
    // Nothing stops here: the run goes on, and since the flag is not cleared anywhere, one failure
    // is enough for exit code 1.
    g_esec = true;
}

int CodIesireBench() { return g_esec ? 1 : 0; }

// Works on its own copy, so the caller's order is kept. {5, 1, 3} gives 3, and {4, 1, 3, 2} gives
// (2 + 3) / 2 = 2.5.
double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void InregistreazaRunde(const std::vector<ProgramBench>& programe, int runde, bool timpManual)
{
    // The rounds are the outer loop: programs A and B in two rounds are registered as A, B, A, B.
    for (int r = 1; r <= runde; ++r)
        for (const auto& [nume, functie] : programe) {
            auto* b = benchmark::RegisterBenchmark((nume + "/round:" + std::to_string(r)).c_str(), functie)
                          ->Unit(benchmark::kMillisecond)
                          ->Iterations(1);
            if (timpManual)
                b->UseManualTime();
        }
}

std::vector<double> TimpiRunde(const RaportTimpi& raport, const std::string& nume, int runde)
{
    std::vector<double> v;
    for (int r = 1; r <= runde; ++r) {
        // Google Benchmark adds "/iterations:1" to the registered name, and "/manual_time" after
        // it with UseManualTime, so both spellings are tried. A round that was filtered out or has
        // no positive time is left out, and the result may be shorter than `runde` or empty.
        const std::string runda = nume + "/round:" + std::to_string(r) + "/iterations:1";
        for (const std::string& cheie : {runda, runda + "/manual_time"})
            if (const auto i = raport.timpi.find(cheie); i != raport.timpi.end() && i->second > 0)
                v.push_back(i->second);
    }
    std::sort(v.begin(), v.end());
    return v;
}

void ScrieIncarcarea()
{
    double incarcare[3] = {};
    if (getloadavg(incarcare, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", incarcare[0], incarcare[1], incarcare[2]);
}

QString Cote2012Bench()
{
    // The table names carry no schema, so the search path must already point at the company. In
    // "einprocent = id = 2" the second sign compares, so the column is true for row 2 and false
    // for the others. The final semicolon lets callers append more statements.
    return QStringLiteral(
            "update parametri set salminim = 700, salmediu = 2117, procentsomajangajat = 0.5, "
            "procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, deducerepersonala = 250, "
            "procentoresup1 = 175, procentoresup2 = 200, procentoranoapte = 25, procentoresd = 100, "
            "tichetnet = 9;"
            "update retineri set prioritate = id, einprocent = id = 2, seaplicala = 3, dreptnet = id = 5;"
            "update persoaneretineri set procent = 5 where idretinere = 2;");
}

MarimeFirma FirmaMare()
{
    // With one salary row per person and month, this makes 120,000 salary rows, 360,000 allowance
    // lines and 240,000 deduction lines.
    MarimeFirma m;
    m.angajati = 10000;
    m.luni = 12;
    m.sporuriPeLuna = 3;
    m.retineriPeLuna = 2;
    return m;
}

QString LunaVariataBench()
{
    // People are picked by the remainder of their id, so the same size gives the same payroll each
    // time. Among ids 5, 15 and 25, which get a certificate, 5 has code '08' and the others '01'.
    // For id 7 the last update gives 1900 + 259 % 600 = 2159, and for id 27 it gives 1900 + 999 %
    // 600 = 2299. The statements change tarifar but leave the generated salbaza as it was.
    return QStringLiteral(
        "update sporuri set modcalcul = 0, permanent = id <= 6, intralaco = id <= 4;"
        "update salarizare set oresup1 = idpers % 5, orenoapte = idpers % 11, "
        "numartichete = 20 where luna = 12 and anul = 2012;"
        "insert into coasigurati(idpers, nume, esteinintretinere) select id, 'COPIL', true "
        "from personal where id % 4 = 0;"
        // One in ten on sick leave, one in thirty of them on maternity leave
        // (code 08).
        "insert into concediimedicale(idpers, luna, anul, cod, serie, numar, nrzile, zilecmu, zilecma, zilecmr, "
        "zilecmru, sumacmu, sumacma, sumacmr, sumacmru, sumacml, medie, dela, panala, dinaltaluna) "
        "select id, 12, 2012, case when id % 30 = 5 then '08' else '01' end, 'CCMAM', id::text, 5, 3, 2, 0, 0, "
        "150 + id % 200, 100 + id % 150, 0, 0, 0, 45.5, date '2012-12-03', date '2012-12-07', false "
        "from personal where id % 10 = 5;"
        // One in seven owes more on a deduction than the net leaves.
        "update persoaneretineri set suma = 100000 where luna = 12 and anul = 2012 and idpers % 7 = 0 "
        "and idretinere in (1, 3, 4);"
        // Low pay, where the personal deduction reaches the net income, and
        // pay on either side of the deduction's bounds (1,000 and 3,000 lei),
        // where the meal tickets carry the gross over one.
        "update salarizare set tarifar = 100 + idpers * 37 % 1000 where luna = 12 and anul = 2012 "
        "and idpers % 20 = 4;"
        "update salarizare set tarifar = 1900 + idpers * 37 % 600 where luna = 12 and anul = 2012 "
        "and idpers % 20 = 7;");
}

void IncalzesteCalculStat(PGconn* c)
{
    // The arguments are those of CalculStatDecembrie and must stay the same, or the warm-up would
    // run another calculation than the measured one.
    ExecutaBench(c, QStringLiteral("select count(*) from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 1)"));
}

void CalculStatDecembrie(benchmark::State& state, PGconn* c)
{
    std::string randuri;
    for (auto _ : state)
        randuri = ExecutaBench(c, QStringLiteral("select count(*) from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 1)"));
    // Set after the loop, so the conversion is not timed.
    state.counters["rows"] = std::stod(randuri);
}

void AlaturiDeCalculStat(void (*calcul)(benchmark::State&), const char* nume, void (*masura)(benchmark::State&),
                         int iteratii, const char* ce)
{
    const std::string numeMasura = std::string(nume) + "/10000";
    benchmark::RegisterBenchmark("CalculStat/10000", calcul)->Unit(benchmark::kMillisecond)->Iterations(iteratii);
    benchmark::RegisterBenchmark(numeMasura.c_str(), masura)->Unit(benchmark::kMillisecond)->Iterations(iteratii);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    // The report's keys are the registered names with this suffix, which Iterations adds. The
    // "/10000" is plain text in the name; no size is passed to the functions.
    const std::string sufix = "/iterations:" + std::to_string(iteratii);
    const double stat = raport.timpi["CalculStat/10000" + sufix];
    const double timp = raport.timpi[numeMasura + sufix];
    // A benchmark that a filter left out has no entry, and operator[] then gives 0, so the ratio
    // is skipped instead of dividing by zero. Times of 300 ms and 200 ms print as 1.50 times.
    if (stat > 0 && timp > 0)
        std::printf("%s %.1f ms, calcul_stat %.1f ms: %.2f times\n", ce, timp, stat, timp / stat);
}

void PregatesteBazaBench(const char* baza, const MarimeFirma& m, const QString& ajustari, const QString& scriptPublic)
{
    std::fprintf(stderr, "generating %d employees x %d months...\n", m.angajati, m.luni);
    PGconn* admin = ConecteazaBench("postgres");
    // Sent from the "postgres" database, because a session cannot drop the one it is connected to;
    // "force" ends other sessions still on it. The name is unquoted here and folds to lower case,
    // while ConecteazaBench uses it as written, so it must be a plain lower-case identifier.
    ExecutaBench(admin, QStringLiteral("drop database if exists %1 with (force)").arg(QLatin1String(baza)));
    // A call apart from the drop, as neither statement may run inside a transaction. template0
    // accepts an encoding other than that of template1.
    ExecutaBench(admin, QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(QLatin1String(baza)));
    PQfinish(admin);
    PGconn* c = ConecteazaBench(baza);
    ExecutaBench(c, QStringLiteral("set client_min_messages to warning"));
    // The public script the build writes: with the functions that make and
    // upgrade the companies, which the program looks for on choosing one.
    ExecutaBench(c, citeste(scriptPublic.isEmpty() ? QStringLiteral(KELBO_DB_PUBLIC) : scriptPublic));
    // The script keeps its own session to the server's schemas only.
    ExecutaBench(c, QStringLiteral("reset search_path"));
    // Made as the program makes a company (owned by the server's owner role,
    // with its calculation functions), the first of the database.
    ExecutaBench(c, QStringLiteral("select public.firma_noua(12, 2012)"));
    ExecutaBench(c, QStringLiteral("update scheme_salarii set numefirma = 'BENCH' where nume = 'salarii0001'"));
    GenereazaFirma(c, QStringLiteral("salarii0001"), m);
    // The adjustments rewrite rows: vacuumed after them, as the server's own
    // vacuum leaves a company's tables, so that no figure counts the dead
    // versions a generation leaves behind.
    if (!ajustari.isEmpty()) {
        // Sets the path for the unqualified table names in the adjustments.
        ExecutaBench(c, QStringLiteral("set search_path to salarii0001;") + ajustari);
        // Kept out of the text above, since VACUUM cannot run inside the transaction that several
        // statements sent together form.
        ExecutaBench(c, QStringLiteral("vacuum analyze"));
    }
    PQfinish(c);
}

// The rows refer to one another by computed ids, which is why the tables must start empty and
// number their rows from 1. `sectii` must be at least 1, because the section is found by a
// remainder.
void GenereazaFirma(PGconn* c, const QString& s, const MarimeFirma& m)
{
    auto exec = [c](const QString& sql) { ExecutaBench(c, sql); };
    exec(QStringLiteral("insert into %1.sectii(denumire, tip) select 'SECTIA ' || i, 1 from generate_series(1, %2) i")
                .arg(s).arg(m.sectii));
    exec(QStringLiteral("insert into %1.sporuri(denumire, permanent) select 'SPOR ' || i, true from generate_series(1, 10) i;"
                           "insert into %1.retineri(denumire) select 'RETINERE ' || i from generate_series(1, 5) i")
                .arg(s));
    // Person i goes to section 1 + i % sectii: with 20 sections, 19 falls in section 20 and 20 in
    // section 1. The modulo signs before plain numbers need their space, or arg would read
    // something like "%5" as a place marker.
    exec(QStringLiteral(
                "insert into %1.personal(nume, prenume, marca, idsectie, cnp, orepezi, orenormale, tarifarlamedie, "
                "platestecas, platestesomaj, platestecass, platesteimpozit, arefunctiedebaza, dataangajarii, functia) "
                "select 'NUME' || i, 'PRENUME' || i, i::text, 1 + i % %2, lpad((1800101000000 + i)::text, 13, '0'), "
                "8, 8, false, true, true, true, true, true, date '2005-01-01' + (i % 2000), 'MUNCITOR' "
                "from generate_series(1, %3) i")
                .arg(s).arg(m.sectii).arg(m.angajati));
    // Month k of the span counts back from December 2012.
    exec(QStringLiteral(
                "insert into %1.salarizare(idpers, luna, anul, orelucrate, tarifar, salbaza, salbrut, cas, cass, somaj, "
                "impozit, salnet, restplata, zileco, sumaco, avans) "
                "select p.id, 12 - (k % 12), 2012 - k / 12, 168, 2000 + p.id % 3000, 2000 + p.id % 3000, "
                "2100 + p.id % 3000, 220, 115, 10, 250, 1505, 1005, k % 3, 0, 500 "
                "from %1.personal p cross join generate_series(0, %2 - 1) k")
                .arg(s).arg(m.luni));
    // Consecutive j give consecutive allowances, wrapping at ten: person 9 gets 1, 2 and 3. More
    // than ten a month would repeat some. For the month, k = 13 gives November 2011.
    exec(QStringLiteral(
                "insert into %1.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
                "select p.id, 1 + (p.id + j) % 10, 12 - (k % 12), 2012 - k / 12, 10, 0 "
                "from %1.personal p cross join generate_series(0, %2 - 1) k cross join generate_series(1, %3) j")
                .arg(s).arg(m.luni).arg(m.sporuriPeLuna));
    // The same scheme over the five deductions, so more than five a month would repeat; person 1
    // with two lines gets 3 and 4.
    exec(QStringLiteral(
                "insert into %1.persoaneretineri(idpers, idretinere, luna, anul, suma) "
                "select p.id, 1 + (p.id + j) % 5, 12 - (k % 12), 2012 - k / 12, 50 "
                "from %1.personal p cross join generate_series(0, %2 - 1) k cross join generate_series(1, %3) j")
                .arg(s).arg(m.luni).arg(m.retineriPeLuna));
    exec(QStringLiteral("insert into %1.parametri(luna, anul, zilelucratoare) "
                           "select 12 - (k % 12), 2012 - k / 12, 21 from generate_series(0, %2 - 1) k")
                .arg(s).arg(m.luni));
    if (m.statistici)
        exec(QStringLiteral("analyze"));
}

// The folder and its salarii.xml are put in place before the data modules are constructed, and the
// database name is set before connecting. An existing salarii.xml in the folder is overwritten.
// The modules have no parent and are not deleted here.
void DeschideModululDate(const char* baza, const QString& folder)
{
    QDir::setCurrent(folder);
    SetProgramFolder(folder);
    QFile x(QDir(folder).filePath(QStringLiteral("salarii.xml")));
    x.open(QIODevice::WriteOnly);
    x.write("<setari><aplicatie/></setari>");
    x.close();
    new Tdm(nullptr);
    new Textra_dm(nullptr);
    new TdmFluturas(nullptr);
    dm->db->Database = QString::fromLatin1(baza);
    dm->db->Connect();
}
