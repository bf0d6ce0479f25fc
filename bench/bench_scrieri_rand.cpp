// One row written at a time, as a clerk's save writes it, by the payroll
// clerk (the month's hours; a deduction line of a person) and by the
// personnel clerk (the month's salary base), each on his own connection
// with the company's state declared as the program declares it; and the
// month change's copy of the deduction lines into the new month, as an
// administrator's month change copies them (DeschidereLuna::TransferRetineri:
// December 2012's lines, two a person, into January 2013, in a transaction
// undone after, untimed). On copies of the same company's rows, 2,000
// persons:
//   simplu      no trigger and no foreign key at all: the fastest plain way
//               to write the row (the floor);
//   precedenta  the previous release's: the check of the company's state,
//               once a statement;
//   inainte     that, and the check as it was before it became what it is:
//               for a month row, two tests of the session's groups on every
//               row, for every login; for a deduction line, the row trigger
//               that locked its deduction (a function run with its owner's
//               rights that built its statement from the trigger's
//               arguments), skipped by the administrators;
//   acum        that, and the check as it is: for a month row, one test of
//               the personnel clerk's group; for a deduction line, the
//               foreign key to its deduction, for every login;
//   comparat    with --comparat=FILE, the company of a database made by
//               another release's public script (FILE: the landed code's,
//               to compare this build with), in its own database, the same
//               clerks its users too.
// In rounds, each round writing with every clerk on every copy in turn (so
// that the machine's load falls alike on each), N single-row writes each
// (the deduction lines of a round are removed after it, untimed) and
// --copieri=N copies of the lines (5); it prints the best and the median
// time of one write, and of one copy, and the ratios to the previous
// release, to the compared release and to the floor, with the load. Before
// anything is timed, each copy is checked to hold its checks (the
// personnel clerk's write of a closed month is refused where the month
// check is on, and only there; a deduction line naming no deduction is
// refused where a deduction line's check is on, and only there).
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER (its
// superuser); makes the databases kelbo_bench_scrieri (and, compared,
// kelbo_bench_scrieri_comparat) there (dropped and made again on each run)
// and three logins of the program. --runde=N rounds (7), --scrieri=N writes
// a round (5,000).
#include "bench/GeneratorFirma.h"

#include <QByteArray>
#include <QStringList>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_scrieri";
const char* const kBazaComparata = "kelbo_bench_scrieri_comparat";

// The copies of the company and what each keeps of the triggers; the last
// is in the compared database, when there is one.
const char* const kCopii[] = {"simplu", "precedenta", "inainte", "acum", "comparat"};
const char* const kSchemaCopie[] = {"salarii0004", "salarii0003", "salarii0002", "salarii0001", "salarii0001"};
constexpr int kComparat = 4;
constexpr int kMaxCopii = 5;
int numarCopii = 4;
const char* bazaCopiei(int k) { return k == kComparat ? kBazaComparata : kBaza; }

// The clerks and the column of the month row each writes; the deduction
// lines are the payroll clerk's, the copy of the lines the administrator's.
const char* const kFunctionari[] = {"salarizare", "personal", "administrare"};
const char* const kColoana[] = {"orelucrate", "tarifar"};
// What is timed: a month row by each clerk, a deduction line, the copy.
constexpr int kScrieri = 4;
constexpr int kCopiere = 3;
const char* const kNumeScriere[kScrieri] = {"salarizare", "personal", "linie_retinere", "copie_linii"};

int scrieri = 5000;
int copieri = 5;
QString scriptComparat;

// The databases' roles, dropped with them.
QStringList grupuri;

struct Scriere {
    PGconn* conn = nullptr;
    QByteArray sql;
    // The month rows written in turn; for the deduction lines, the persons
    // (each gets a line of each deduction in turn).
    std::vector<QByteArray> iduri;
    int retineri = 0;  // the deductions a line may name (1 to retineri)
    QByteArray curata;  // what removes the round's lines, untimed
    QByteArray sterge;  // the copy's first statement: the new month's lines go
    int linii = 0;  // the lines a copy writes
};

Scriere scriere[kScrieri][kMaxCopii];

QString rolFunctionar(int f) { return QStringLiteral("bench_%1_%2").arg(QLatin1String(kFunctionari[f])).arg(getpid()); }

const char* const kParola = "Bench1parola";

PGconn* conecteazaCa(const QString& rol, const char* baza)
{
    const QByteArray port = qgetenv("PGPORT"), gazda = qgetenv("PGHOST"), r = rol.toUtf8();
    const char* chei[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* valori[] = {gazda.isEmpty() ? "127.0.0.1" : gazda.constData(), port.constData(), baza,
                            r.constData(), kParola, nullptr};
    PGconn* c = PQconnectdbParams(chei, valori, 0);
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(c));
    return c;
}

// The month check as it was: on every row of every login, two tests of
// the session's groups, then the function (its body then) for those who
// pass them.
QString paza_inainte(const QString& schema, const QString& administrare, const QString& salarizare,
                     const QString& proprietar)
{
    QString sql = QStringLiteral(
        "create or replace function public.bench_paza_luna_inainte() returns trigger language plpgsql "
        "set search_path = pg_catalog, pg_temp as $f$ declare f record; begin "
        "select coalesce(s.luna, 0) as luna, coalesce(s.anul, 0) as anul into f from public.scheme_salarii s "
        "where s.nume = TG_TABLE_SCHEMA; "
        "if (TG_OP <> 'INSERT' and (OLD.luna, OLD.anul) is distinct from (f.luna, f.anul)) "
        "or (TG_OP <> 'DELETE' and (NEW.luna, NEW.anul) is distinct from (f.luna, f.anul)) then "
        "raise exception 'Se scriu doar randurile lunii de lucru a firmei (%/%): celelalte luni nu se modifica!', "
        "f.luna, f.anul using errcode = 'insufficient_privilege'; end if; return null; end $f$;");
    sql += QStringLiteral("drop trigger kelbo_luna on %1.salarizare; "
                          "create trigger kelbo_luna after insert or update or delete on %1.salarizare for each row "
                          "when (CURRENT_USER <> '%4' and not pg_has_role(SESSION_USER, '%2', 'MEMBER') "
                          "and not pg_has_role(SESSION_USER, '%3', 'MEMBER')) "
                          "execute function public.bench_paza_luna_inainte();")
               .arg(schema, administrare, salarizare, proprietar);
    return sql;
}

// The deduction line's check as it was: a row trigger, skipped by the
// administrators, whose function ran with the owner's rights and locked the
// deduction by a statement it built from the trigger's arguments; no
// foreign key.
QString referinta_inainte(const QString& schema, const QString& administrare, const QString& proprietar)
{
    return QStringLiteral(
               "alter table %1.persoaneretineri drop constraint persoaneretineri_idretinere_fkey;"
               "create or replace function public.bench_paza_referinta_inainte() returns trigger language plpgsql "
               "security definer set search_path = pg_catalog, pg_temp as $f$ declare valoare integer; gasit boolean; "
               "begin execute format('SELECT ($1).%I', TG_ARGV[1]) into valoare using NEW; "
               "if valoare is null then return null; end if; "
               "execute format('SELECT true FROM %I.%I WHERE id = $1 FOR KEY SHARE', TG_TABLE_SCHEMA, TG_ARGV[0]) "
               "into gasit using valoare; "
               "if gasit is null then raise exception '%', TG_ARGV[2] using errcode = 'foreign_key_violation'; end if; "
               "return null; end $f$;"
               "alter function public.bench_paza_referinta_inainte() owner to %3;"
               "create trigger kelbo_retinere after insert or update of idretinere on %1.persoaneretineri "
               "for each row when (not pg_has_role(SESSION_USER, '%2', 'MEMBER')) "
               "execute function public.bench_paza_referinta_inainte('retineri', 'idretinere', "
               "'Retinerea nu mai exista: a fost stearsa pe alt calculator!');")
        .arg(schema, administrare, proprietar);
}

// The month change's copy of the deduction lines (TransferRetineri), of
// December 2012 into January 2013 on the company `schema`: the new month's
// lines go first, then the lines of the deductions that carry over.
QByteArray stergeLinii(const QString& schema)
{
    return QStringLiteral("DELETE FROM %1.persoaneretineri WHERE luna = 1 AND anul = 2013 AND idpers IN "
                          "(SELECT id FROM %1.personal)")
        .arg(schema)
        .toUtf8();
}

QByteArray copiazaLinii(const QString& schema)
{
    return QStringLiteral("INSERT INTO %1.persoaneretineri (idpers, idretinere, luna, anul, procent, suma) "
                          "SELECT l.idpers, l.idretinere, 1, 2013, coalesce(l.procent, 0), round(coalesce(l.suma, 0)) "
                          "FROM %1.persoaneretineri l WHERE l.luna = 12 AND l.anul = 2012 AND l.idpers IN "
                          "(SELECT id FROM %1.personal) AND l.idretinere IN (SELECT id FROM %1.retineri WHERE "
                          "sepastreaza) ORDER BY l.id")
        .arg(schema)
        .toUtf8();
}

// A user of the program as the users window makes one, in `c`'s database:
// the login with its password when `nou`, else the login another database
// made, added to this one.
void utilizator(PGconn* c, int f, bool nou)
{
    const QString rol = rolFunctionar(f);
    QString parola = QStringLiteral("null");
    if (nou) {
        ExecutaBench(c, QStringLiteral("drop role if exists %1").arg(rol));
        char* verificator = PQencryptPasswordConn(c, kParola, rol.toUtf8().constData(), "scram-sha-256");
        parola = QStringLiteral("'%1'").arg(QString::fromLatin1(verificator));
        PQfreemem(verificator);
    }
    const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    ExecutaBench(c, QStringLiteral("select public.utilizator_aplicatie('adauga', '%1', %2, %3, %4, %5, false)")
                        .arg(rol, parola, b(f == 2), b(f == 0), b(f == 1)));
}

// The roles of the database `c` is connected to (this release's, or as many
// as the compared release's script makes).
void roluriBazei(PGconn* c)
{
    for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal", "proprietar", "sesiuni"})
        grupuri << QString::fromStdString(
            ExecutaBench(c, QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru))));
}

void pregateste()
{
    MarimeFirma m;
    m.angajati = BenchMic() ? 30 : 2000;
    m.luni = BenchMic() ? 2 : 12;
    m.retineriPeLuna = 2;
    PregatesteBazaBench(kBaza, m);
    PGconn* c = ConecteazaBench(kBaza);
    ExecutaBench(c, QStringLiteral("set client_min_messages to warning"));
    for (const char* schema : {"salarii0002", "salarii0003", "salarii0004"}) {
        if (ExecutaBench(c, QStringLiteral("select public.firma_noua(12, 2012)")) != schema)
            throw std::runtime_error("unexpected company");
        GenereazaFirma(c, QString::fromLatin1(schema), m);
    }
    const auto grup = [c](const char* lucru) {
        return QString::fromStdString(
            ExecutaBench(c, QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru))));
    };
    const QString administrare = grup("administrare"), salarizare = grup("salarizare"), proprietar = grup("proprietar");
    ExecutaBench(c, paza_inainte(QStringLiteral("salarii0002"), administrare, salarizare, proprietar));
    ExecutaBench(c, referinta_inainte(QStringLiteral("salarii0002"), administrare, proprietar));
    ExecutaBench(c, QStringLiteral("drop trigger kelbo_luna on salarii0003.salarizare; "
                                   "alter table salarii0003.persoaneretineri "
                                   "drop constraint persoaneretineri_idretinere_fkey"));
    ExecutaBench(c, QStringLiteral("drop trigger kelbo_luna on salarii0004.salarizare; "
                                   "drop trigger kelbo_stare_firma on salarii0004.salarizare; "
                                   "drop trigger kelbo_stare_firma on salarii0004.persoaneretineri; "
                                   "alter table salarii0004.persoaneretineri "
                                   "drop constraint persoaneretineri_idretinere_fkey"));
    // The compared release's database: the same company, its own checks.
    PGconn* comparata = nullptr;
    if (!scriptComparat.isEmpty()) {
        PregatesteBazaBench(kBazaComparata, m, {}, scriptComparat);
        comparata = ConecteazaBench(kBazaComparata);
        ExecutaBench(comparata, QStringLiteral("set client_min_messages to warning"));
    }
    // Deductions enough for a round's lines, one of each per person; those
    // of the generated lines carry over to the next month.
    const int retineri = std::max(5, (scrieri + m.angajati - 1) / m.angajati);
    for (int k = 0; k < numarCopii; ++k)
        ExecutaBench(k == kComparat ? comparata : c,
                     QStringLiteral("insert into %1.retineri(id, denumire) select i, 'RETINERE ' || i "
                                    "from generate_series(6, %2) i; update %1.retineri set sepastreaza = true")
                         .arg(QLatin1String(kSchemaCopie[k]))
                         .arg(retineri));
    // The clerks and the administrator, as the users window makes them.
    for (int f = 0; f < 3; ++f) {
        utilizator(c, f, true);
        if (comparata)
            utilizator(comparata, f, false);
    }
    roluriBazei(c);
    ExecutaBench(c, QStringLiteral("vacuum analyze"));
    PQfinish(c);
    if (comparata) {
        roluriBazei(comparata);
        ExecutaBench(comparata, QStringLiteral("vacuum analyze"));
        PQfinish(comparata);
    }
    // The company's state, as the program declares it on choosing it.
    const auto declara = [](PGconn* c, int k) {
        ExecutaBench(c, QStringLiteral("select set_config('kelbo.stare_firma', public.stare_declarata('%1'), false)")
                            .arg(QLatin1String(kSchemaCopie[k])));
    };
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < numarCopii; ++k) {
            Scriere& s = scriere[f][k];
            s.conn = conecteazaCa(rolFunctionar(f), bazaCopiei(k));
            declara(s.conn, k);
            s.sql = QStringLiteral("update %1.salarizare set %2 = $2 where id = $1")
                        .arg(QLatin1String(kSchemaCopie[k]), QLatin1String(kColoana[f]))
                        .toUtf8();
            PGresult* r = PQexec(s.conn, QStringLiteral("select id from %1.salarizare where luna = 12 and anul = 2012 "
                                                        "order by id")
                                             .arg(QLatin1String(kSchemaCopie[k]))
                                             .toUtf8()
                                             .constData());
            for (int i = 0; i < PQntuples(r); ++i)
                s.iduri.emplace_back(PQgetvalue(r, i, 0));
            PQclear(r);
            if (s.iduri.empty())
                throw std::runtime_error("no month rows");
        }
    for (int k = 0; k < numarCopii; ++k) {
        const QString schema = QLatin1String(kSchemaCopie[k]);
        // The payroll clerk's deduction lines, in a month no line is in yet.
        Scriere& s = scriere[2][k];
        s.conn = conecteazaCa(rolFunctionar(0), bazaCopiei(k));
        declara(s.conn, k);
        s.sql = QStringLiteral("insert into %1.persoaneretineri(idpers, idretinere, luna, anul, suma) "
                               "values ($1, $2, 1, 2013, $3)")
                    .arg(schema)
                    .toUtf8();
        s.curata = QStringLiteral("delete from %1.persoaneretineri where luna = 1 and anul = 2013").arg(schema).toUtf8();
        s.retineri = retineri;
        PGresult* r = PQexec(s.conn, QStringLiteral("select id from %1.personal order by id").arg(schema).toUtf8().constData());
        for (int i = 0; i < PQntuples(r); ++i)
            s.iduri.emplace_back(PQgetvalue(r, i, 0));
        PQclear(r);
        if (s.iduri.size() * size_t(s.retineri) < size_t(scrieri))
            throw std::runtime_error("not enough persons and deductions for a round's lines");
        // The administrator's month change copies the lines.
        Scriere& copie = scriere[kCopiere][k];
        copie.conn = conecteazaCa(rolFunctionar(2), bazaCopiei(k));
        declara(copie.conn, k);
        copie.sterge = stergeLinii(schema);
        copie.sql = copiazaLinii(schema);
        copie.linii = std::stoi(ExecutaBench(copie.conn,
                                             QStringLiteral("select count(*) from %1.persoaneretineri "
                                                            "where luna = 12 and anul = 2012")
                                                 .arg(schema)));
        if (copie.linii != 2 * m.angajati)
            throw std::runtime_error("not two deduction lines a person in December 2012");
    }
}

// The check of the copies: where the month check is on, the personnel
// clerk's write of a closed month is refused; each clerk's write of the
// company's month goes through everywhere. A line naming no deduction is
// refused where a line's check is on. The copy of the lines writes every
// line of the month before, each with its deduction.
void verifica()
{
    for (int k = 0; k < numarCopii; ++k) {
        const bool paza = k >= 2;
        for (int f = 0; f < 2; ++f) {
            PGconn* c = scriere[f][k].conn;
            ExecutaBench(c, QStringLiteral("begin"));
            ExecutaBench(c, QStringLiteral("update %1.salarizare set %2 = %2 where luna = 12 and anul = 2012")
                                .arg(QLatin1String(kSchemaCopie[k]), QLatin1String(kColoana[f])));
            ExecutaBench(c, QStringLiteral("rollback"));
            ExecutaBench(c, QStringLiteral("begin"));
            bool refuzat = false;
            try {
                ExecutaBench(c, QStringLiteral("update %1.salarizare set %2 = %2 where luna = 11 and anul = 2012")
                                    .arg(QLatin1String(kSchemaCopie[k]), QLatin1String(kColoana[f])));
            } catch (const std::runtime_error&) {
                refuzat = true;
            }
            ExecutaBench(c, QStringLiteral("rollback"));
            if (refuzat != (paza && f == 1))
                throw std::runtime_error(std::string(kCopii[k]) + ": the month check is not as this copy keeps it");
        }
        PGconn* c = scriere[2][k].conn;
        ExecutaBench(c, QStringLiteral("begin"));
        bool refuzat = false;
        try {
            ExecutaBench(c, QStringLiteral("insert into %1.persoaneretineri(idpers, idretinere, luna, anul, suma) "
                                           "values (%2, 999999, 1, 2013, 1)")
                                .arg(QLatin1String(kSchemaCopie[k]), QString::fromLatin1(scriere[2][k].iduri[0])));
        } catch (const std::runtime_error&) {
            refuzat = true;
        }
        ExecutaBench(c, QStringLiteral("rollback"));
        if (refuzat != paza)
            throw std::runtime_error(std::string(kCopii[k]) + ": the deduction line's check is not as this copy keeps it");
        Scriere& copie = scriere[kCopiere][k];
        ExecutaBench(copie.conn, QStringLiteral("begin"));
        ExecutaBench(copie.conn, QString::fromUtf8(copie.sterge));
        ExecutaBench(copie.conn, QString::fromUtf8(copie.sql));
        const int copiate = std::stoi(ExecutaBench(
            copie.conn, QStringLiteral("select count(*) from %1.persoaneretineri l join %1.retineri r on r.id = "
                                       "l.idretinere where l.luna = 1 and l.anul = 2013")
                            .arg(QLatin1String(kSchemaCopie[k]))));
        ExecutaBench(copie.conn, QStringLiteral("rollback"));
        if (copiate != copie.linii)
            throw std::runtime_error(std::string(kCopii[k]) + ": the copy of the lines wrote another count of lines");
    }
}

// Runs one statement; false when it failed or changed another count of rows.
bool executa(PGconn* c, const QByteArray& sql, int nParams, const char* const* valori, int randuri)
{
    PGresult* r = PQexecParams(c, sql.constData(), nParams, nullptr, valori, nullptr, nullptr, 0);
    const bool bun = PQresultStatus(r) == PGRES_COMMAND_OK && (randuri < 0 || std::atoi(PQcmdTuples(r)) == randuri);
    PQclear(r);
    return bun;
}

void scrie(benchmark::State& state, int f, int k)
{
    Scriere& s = scriere[f][k];
    for (auto _ : state) {
        if (f == kCopiere) {
            // Each copy in a transaction of its own, undone after it; the
            // undoing is not timed.
            qint64 ns = 0;
            for (int i = 0; i < copieri; ++i) {
                PQclear(PQexec(s.conn, "begin"));
                QElapsedTimer ceas;
                ceas.start();
                const bool bun = executa(s.conn, s.sterge, 0, nullptr, -1) && executa(s.conn, s.sql, 0, nullptr, s.linii);
                ns += ceas.nsecsElapsed();
                PQclear(PQexec(s.conn, "rollback"));
                if (!bun) {
                    state.SkipWithError("a copy of the lines failed");
                    return;
                }
            }
            state.SetIterationTime(double(ns) / 1e9);
            continue;
        }
        QElapsedTimer ceas;
        ceas.start();
        for (int i = 0; i < scrieri; ++i) {
            const QByteArray valoare = QByteArray::number(100 + i % 50);
            // A line: person i, then the next deduction for each round of
            // the persons.
            const QByteArray retinere = QByteArray::number(1 + i / int(s.iduri.size()));
            const char* valori[] = {s.iduri[size_t(i) % s.iduri.size()].constData(),
                                    s.retineri > 0 ? retinere.constData() : valoare.constData(), valoare.constData()};
            if (!executa(s.conn, s.sql, s.retineri > 0 ? 3 : 2, valori, 1)) {
                state.SkipWithError("a write failed");
                return;
            }
        }
        state.SetIterationTime(double(ceas.nsecsElapsed()) / 1e9);
        if (!s.curata.isEmpty())
            PQclear(PQexec(s.conn, s.curata.constData()));
    }
}

std::string numeProgram(int f, int k) { return std::string(kNumeScriere[f]) + "/" + kCopii[k]; }

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    AplicatieBench app(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 7);
    if (mic) {
        scrieri = 100;
        copieri = 1;
    }
    if (const QByteArray n = OptiuneDinLinie(argc, argv, "--scrieri="); !n.isNull())
        scrieri = std::max(100, n.toInt());
    if (const QByteArray n = OptiuneDinLinie(argc, argv, "--copieri="); !n.isNull())
        copieri = std::max(1, n.toInt());
    if (const QByteArray f = OptiuneDinLinie(argc, argv, "--comparat="); !f.isNull()) {
        scriptComparat = QString::fromLocal8Bit(f);
        numarCopii = kMaxCopii;
    }
    pregateste();
    verifica();
    for (int r = 1; r <= runde; ++r)
        for (int f = 0; f < kScrieri; ++f)
            for (int k = 0; k < numarCopii; ++k)
                benchmark::RegisterBenchmark((numeProgram(f, k) + "/round:" + std::to_string(r)).c_str(),
                                             [f, k](benchmark::State& st) { scrie(st, f, k); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->UseManualTime();
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    // Microseconds a write, milliseconds a copy: the best and the median
    // round.
    const auto timp = [&](int f, int k) {
        const std::vector<double> t = TimpiRunde(raport, numeProgram(f, k), runde);
        const double pe = f == kCopiere ? 1.0 / copieri : 1000.0 / scrieri;
        return std::pair<double, double>(t.empty() ? 0 : t.front() * pe, Mediana(t) * pe);
    };
    std::printf("\n%d single-row writes a round, %d copies of %d deduction lines a round, %d rounds; "
                "microseconds a write, milliseconds a copy, best / median\n",
                scrieri, copieri, scriere[kCopiere][0].linii, runde);
    for (int f = 0; f < kScrieri; ++f) {
        std::pair<double, double> t[kMaxCopii];
        for (int k = 0; k < numarCopii; ++k)
            t[k] = timp(f, k);
        const char* const ce[kScrieri] = {"payroll clerk:", "personnel clerk:", "payroll clerk, a deduction line:",
                                         "administrator, the month change's copy of the lines:"};
        std::printf("%s", ce[f]);
        for (int k = 0; k < numarCopii; ++k)
            std::printf(" %s %.1f / %.1f;", kCopii[k], t[k].first, t[k].second);
        std::printf("\n");
        const auto raport_ = [&](const char* cum, int a, int b) {
            if (a < numarCopii && b < numarCopii && t[b].first > 0 && t[b].second > 0)
                std::printf("  %s: %.3f / %.3f\n", cum, t[a].first / t[b].first, t[a].second / t[b].second);
        };
        raport_(f < 2 ? "acum / precedenta (the goal: within 1.05)" : "acum / precedenta", 3, 1);
        raport_("acum / comparat", 3, kComparat);
        raport_("comparat / precedenta", kComparat, 1);
        raport_("inainte / precedenta", 2, 1);
        raport_("acum / simplu (the floor)", 3, 0);
        raport_("precedenta / simplu", 1, 0);
    }
    ScrieIncarcarea();
    for (auto& rand : scriere)
        for (Scriere& s : rand)
            if (s.conn)
                PQfinish(s.conn);
    PGconn* c = ConecteazaBench("postgres");
    for (const char* baza : {kBaza, kBazaComparata})
        ExecutaBench(c, QStringLiteral("drop database if exists %1 with (force)").arg(QLatin1String(baza)));
    for (int f = 0; f < 3; ++f)
        ExecutaBench(c, QStringLiteral("drop role if exists %1").arg(rolFunctionar(f)));
    for (const QString& g : grupuri)
        ExecutaBench(c, QStringLiteral("drop role if exists %1").arg(g));
    PQfinish(c);
    benchmark::Shutdown();
    return CodIesireBench();
}
