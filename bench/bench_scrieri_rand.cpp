// One row written at a time, as a clerk's save writes it, by the payroll
// clerk (the month's hours; a deduction line of a person) and by the
// personnel clerk (the month's salary base), each on his own connection
// with the company's state declared as the program declares it, on four
// copies of the same company's rows:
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
//               foreign key to its deduction, for every login.
// In rounds, each round writing with every clerk on every copy in turn (so
// that the machine's load falls alike on each), N single-row writes each
// (the deduction lines of a round are removed after it, untimed); it prints
// the best and the median time of one write, and the ratios to the previous
// release and to the floor, with the load. Before anything is timed, each
// copy is checked to hold its checks (the personnel clerk's write of a
// closed month is refused where the month check is on, and only there; a
// deduction line naming no deduction is refused where a deduction line's
// check is on, and only there).
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER (its
// superuser); makes the database kelbo_bench_scrieri there (dropped and made
// again on each run) and two logins of the program. --runde=N rounds (7),
// --scrieri=N writes a round (5,000).
#include "bench/GeneratorFirma.h"

#include <QByteArray>
#include <QStringList>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_scrieri";

// The copies of the company and what each keeps of the triggers.
const char* const kCopii[] = {"simplu", "precedenta", "inainte", "acum"};
const char* const kSchemaCopie[] = {"salarii0004", "salarii0003", "salarii0002", "salarii0001"};
constexpr int kNumarCopii = 4;

// The clerks and the column of the month row each writes; the deduction
// lines are the payroll clerk's.
const char* const kFunctionari[] = {"salarizare", "personal"};
const char* const kColoana[] = {"orelucrate", "tarifar"};
// The writes timed: a month row by each clerk, a deduction line.
constexpr int kScrieri = 3;
const char* const kNumeScriere[kScrieri] = {"salarizare", "personal", "linie_retinere"};

int scrieri = 5000;

// The database's groups, dropped with it.
QStringList grupuri;

struct Scriere {
    PGconn* conn = nullptr;
    QByteArray sql;
    // The month rows written in turn; for the deduction lines, the persons
    // (each gets a line of each deduction in turn).
    std::vector<QByteArray> iduri;
    int retineri = 0;  // the deductions a line may name (1 to retineri)
    QByteArray curata;  // what removes the round's lines, untimed
};

Scriere scriere[kScrieri][kNumarCopii];

QString rolFunctionar(int f) { return QStringLiteral("bench_%1_%2").arg(QLatin1String(kFunctionari[f])).arg(getpid()); }

const char* const kParola = "Bench1parola";

PGconn* conecteazaCa(const QString& rol)
{
    const QByteArray port = qgetenv("PGPORT"), gazda = qgetenv("PGHOST"), r = rol.toUtf8();
    const char* chei[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* valori[] = {gazda.isEmpty() ? "127.0.0.1" : gazda.constData(), port.constData(), kBaza,
                            r.constData(), kParola, nullptr};
    PGconn* c = PQconnectdbParams(chei, valori, 0);
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(c));
    return c;
}

// The month check as it was: on every row of every login, two tests of
// the session's groups, then the function (its body then) for those who
// pass them.
QString paza_inainte(const QString& schema, const QString& administrare, const QString& salarizare)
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
                          "when (CURRENT_USER <> 'kelbo_owner' and not pg_has_role(SESSION_USER, '%2', 'MEMBER') "
                          "and not pg_has_role(SESSION_USER, '%3', 'MEMBER')) "
                          "execute function public.bench_paza_luna_inainte();")
               .arg(schema, administrare, salarizare);
    return sql;
}

// The deduction line's check as it was: a row trigger, skipped by the
// administrators, whose function ran with the owner's rights and locked the
// deduction by a statement it built from the trigger's arguments; no
// foreign key.
QString referinta_inainte(const QString& schema, const QString& administrare)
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
               "alter function public.bench_paza_referinta_inainte() owner to kelbo_owner;"
               "create trigger kelbo_retinere after insert or update of idretinere on %1.persoaneretineri "
               "for each row when (not pg_has_role(SESSION_USER, '%2', 'MEMBER')) "
               "execute function public.bench_paza_referinta_inainte('retineri', 'idretinere', "
               "'Retinerea nu mai exista: a fost stearsa pe alt calculator!');")
        .arg(schema, administrare);
}

void pregateste()
{
    MarimeFirma m;
    m.angajati = BenchMic() ? 30 : 1000;
    m.luni = BenchMic() ? 2 : 12;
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
    const QString administrare = grup("administrare"), salarizare = grup("salarizare");
    ExecutaBench(c, paza_inainte(QStringLiteral("salarii0002"), administrare, salarizare));
    ExecutaBench(c, referinta_inainte(QStringLiteral("salarii0002"), administrare));
    ExecutaBench(c, QStringLiteral("drop trigger kelbo_luna on salarii0003.salarizare; "
                                   "alter table salarii0003.persoaneretineri "
                                   "drop constraint persoaneretineri_idretinere_fkey"));
    ExecutaBench(c, QStringLiteral("drop trigger kelbo_luna on salarii0004.salarizare; "
                                   "drop trigger kelbo_stare_firma on salarii0004.salarizare; "
                                   "drop trigger kelbo_stare_firma on salarii0004.persoaneretineri; "
                                   "alter table salarii0004.persoaneretineri "
                                   "drop constraint persoaneretineri_idretinere_fkey"));
    // Deductions enough for a round's lines, one of each per person.
    const int retineri = std::max(5, (scrieri + m.angajati - 1) / m.angajati);
    for (const char* schema : kSchemaCopie)
        ExecutaBench(c, QStringLiteral("insert into %1.retineri(id, denumire) select i, 'RETINERE ' || i "
                                       "from generate_series(6, %2) i")
                            .arg(QLatin1String(schema))
                            .arg(retineri));
    // The two clerks, as the users window makes them.
    for (int f = 0; f < 2; ++f) {
        const QString rol = rolFunctionar(f);
        ExecutaBench(c, QStringLiteral("drop role if exists %1").arg(rol));
        char* verificator = PQencryptPasswordConn(c, kParola, rol.toUtf8().constData(), "scram-sha-256");
        const QString v = QString::fromLatin1(verificator);
        PQfreemem(verificator);
        ExecutaBench(c, QStringLiteral("select public.utilizator_aplicatie('adauga', '%1', '%2', false, %3, %4, false)")
                            .arg(rol, v, f == 0 ? QStringLiteral("true") : QStringLiteral("false"),
                                 f == 1 ? QStringLiteral("true") : QStringLiteral("false")));
    }
    for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal"})
        grupuri << grup(lucru);
    ExecutaBench(c, QStringLiteral("vacuum analyze"));
    PQfinish(c);
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < kNumarCopii; ++k) {
            Scriere& s = scriere[f][k];
            s.conn = conecteazaCa(rolFunctionar(f));
            // The company's state, as the program declares it on choosing it.
            ExecutaBench(s.conn, QStringLiteral("select set_config('kelbo.stare_firma', public.stare_declarata('%1'), "
                                                "false)")
                                     .arg(QLatin1String(kSchemaCopie[k])));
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
    // The payroll clerk's deduction lines, in a month no line is in yet.
    for (int k = 0; k < kNumarCopii; ++k) {
        Scriere& s = scriere[2][k];
        const QString schema = QLatin1String(kSchemaCopie[k]);
        s.conn = conecteazaCa(rolFunctionar(0));
        ExecutaBench(s.conn, QStringLiteral("select set_config('kelbo.stare_firma', public.stare_declarata('%1'), "
                                            "false)")
                                 .arg(schema));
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
    }
}

// The check of the copies: where the month check is on, the personnel
// clerk's write of a closed month is refused; each clerk's write of the
// company's month goes through everywhere.
void verifica()
{
    for (int k = 0; k < kNumarCopii; ++k) {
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
        // A line naming no deduction: refused where a line's check is on.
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
    }
}

void scrie(benchmark::State& state, int f, int k)
{
    Scriere& s = scriere[f][k];
    for (auto _ : state) {
        QElapsedTimer ceas;
        ceas.start();
        for (int i = 0; i < scrieri; ++i) {
            const QByteArray valoare = QByteArray::number(100 + i % 50);
            // A line: person i, then the next deduction for each round of
            // the persons.
            const QByteArray retinere = QByteArray::number(1 + i / int(s.iduri.size()));
            const char* valori[] = {s.iduri[size_t(i) % s.iduri.size()].constData(),
                                    s.retineri > 0 ? retinere.constData() : valoare.constData(), valoare.constData()};
            PGresult* r = PQexecParams(s.conn, s.sql.constData(), s.retineri > 0 ? 3 : 2, nullptr, valori, nullptr,
                                       nullptr, 0);
            const bool bun = PQresultStatus(r) == PGRES_COMMAND_OK && std::string(PQcmdTuples(r)) == "1";
            PQclear(r);
            if (!bun) {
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
    if (mic)
        scrieri = 100;
    if (const QByteArray n = OptiuneDinLinie(argc, argv, "--scrieri="); !n.isNull())
        scrieri = std::max(100, n.toInt());
    pregateste();
    verifica();
    for (int r = 1; r <= runde; ++r)
        for (int f = 0; f < kScrieri; ++f)
            for (int k = 0; k < kNumarCopii; ++k)
                benchmark::RegisterBenchmark((numeProgram(f, k) + "/round:" + std::to_string(r)).c_str(),
                                             [f, k](benchmark::State& st) { scrie(st, f, k); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->UseManualTime();
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    // Microseconds a write: the best and the median round.
    const auto pe_scriere = [&](int f, int k) {
        const std::vector<double> t = TimpiRunde(raport, numeProgram(f, k), runde);
        return std::pair<double, double>(t.empty() ? 0 : t.front() * 1000 / scrieri, Mediana(t) * 1000 / scrieri);
    };
    std::printf("\n%d single-row writes a round, %d rounds; microseconds a write, best / median\n", scrieri, runde);
    for (int f = 0; f < kScrieri; ++f) {
        std::pair<double, double> t[kNumarCopii];
        for (int k = 0; k < kNumarCopii; ++k)
            t[k] = pe_scriere(f, k);
        if (f < 2)
            std::printf("%s clerk:", kNumeScriere[f]);
        else
            std::printf("payroll clerk, a deduction line:");
        for (int k = 0; k < kNumarCopii; ++k)
            std::printf(" %s %.1f / %.1f;", kCopii[k], t[k].first, t[k].second);
        std::printf("\n");
        const auto raport_ = [&](const char* ce, int a, int b) {
            if (t[b].first > 0 && t[b].second > 0)
                std::printf("  %s: %.3f / %.3f\n", ce, t[a].first / t[b].first, t[a].second / t[b].second);
        };
        raport_(f < 2 ? "acum / precedenta (the goal: within 1.05)" : "acum / precedenta", 3, 1);
        raport_("inainte / precedenta", 2, 1);
        raport_("acum / simplu (the floor)", 3, 0);
        raport_("precedenta / simplu", 1, 0);
    }
    ScrieIncarcarea();
    for (auto& rand : scriere)
        for (Scriere& s : rand)
            PQfinish(s.conn);
    PGconn* c = ConecteazaBench("postgres");
    ExecutaBench(c, QStringLiteral("drop database if exists %1 with (force)").arg(QLatin1String(kBaza)));
    for (int f = 0; f < 2; ++f)
        ExecutaBench(c, QStringLiteral("drop role if exists %1").arg(rolFunctionar(f)));
    for (const QString& g : grupuri)
        ExecutaBench(c, QStringLiteral("drop role if exists %1").arg(g));
    PQfinish(c);
    benchmark::Shutdown();
    return CodIesireBench();
}
