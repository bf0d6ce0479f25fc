// The attendance sheet's initialisation ("Initializare formular", a filled
// sheet) of every section of a company of 10,000 employees in 20 sections:
// the program's (timesheet::InitializeazaFoaie), beside the way of the
// release before the key on a person's day (4e31bf7): its statements, on a
// copy of the same company as that release left it (the splits indexed by
// person, no key on the person's day). Two ways a sheet is initialised are
// timed:
//   din_nou    the sheet initialised again, every row of it there (the
//              section's rows and splits deleted and written anew);
//   prima      the month's first initialisation, after the month change
//              emptied the splits (the month's rows and splits removed
//              before, untimed).
// In rounds, each round running the program and the older statements in
// turn, the 20 sections each (so that the machine's load falls alike on
// both); it prints the best and the median of each and their ratios, with
// the load. Before anything is timed, the two copies are initialised once
// and must hold the same rows (the sheet's rows and the splits, but their
// numbers), else the bench stops.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER (its
// superuser); makes the database kelbo_bench_foaie_prezenta there (dropped
// and made again on each run). --runde=N rounds (7).
#include "bench/GeneratorFirma.h"
#include "platform/db/ZConnection.h"
#include "shell/udm.h"
#include "timesheet/FoaiePrezenta.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <set>
#include <string>

namespace {

const char* const kBaza = "kelbo_bench_foaie_prezenta";
// The company as the program keeps it, and its copy as 4e31bf7 left it.
const char* const kProgram = "salarii0001.";
const char* const kVechi = "salarii0002.";
const int kLuna = 12, kAnul = 2012;

QList<int> g_sectii;
int g_angajati = 10000;

// 4e31bf7's statements of a filled sheet's initialisation of a section, in
// its one transaction, on the company dm->PrefixSchema names.
void InitializareVeche(int idsectie)
{
    const QString s = dm->PrefixSchema;
    const std::set<int> libere = timesheet::ZileLibere(kLuna, kAnul);
    const int zile = QDate(kAnul, kLuna, 1).daysInMonth();
    QStringList coloane, valori;
    TPgParams parametri{QByteArray::number(idsectie), QByteArray::number(kLuna), QByteArray::number(kAnul)};
    QStringList lucrate;
    for (int d = 1; d <= 31; ++d) {
        const int zs = timesheet::ZiSaptamana(d, kLuna, kAnul);
        const bool lucru = zs < 6 && d <= zile && !libere.count(d);
        parametri.push_back(zs == 7   ? TPgParam(QByteArray("D"))
                            : zs == 6 ? TPgParam(QByteArray("S"))
                            : d > zile ? TPgParam()
                                       : TPgParam(QByteArray(libere.count(d) ? "SL" : "LUC")));
        coloane << QStringLiteral("minute_%1, causal_%1").arg(d);
        valori << QStringLiteral("%1, $%2::varchar")
                      .arg(lucru ? QStringLiteral("n.norma") : zs < 6 && d > zile ? QStringLiteral("null") : QStringLiteral("0"))
                      .arg(parametri.size());
        if (lucru)
            lucrate << QString::number(d);
    }
    const QString nrZile = QString::number(lucrate.size());
    const QString norma = QStringLiteral("cross join lateral (select coalesce(round(p.orepezi), 0)::integer as norma) n ");
    TransactionGuard tranzactie(*dm->db);
    BlocheazaLunaFirmei(QStringLiteral("prezenta"));
    dm->db->ExecuteParams(QStringLiteral("delete from %1prezenta where luna = $2 and anul = $3 and (idsect = $1 or idpers "
                                         "in (select id from %1personal where idsectie = $1))")
                              .arg(s),
                          {parametri[0], parametri[1], parametri[2]});
    dm->db->ExecuteParams(
        QStringLiteral("delete from %1justificari where idpers in (select id from %1personal where idsectie = $1)").arg(s),
        {parametri[0]});
    dm->db->ExecuteParams(
        QStringLiteral("insert into %1prezenta (idpers, idsect, nume, prenume, marca, luna, anul, %2, noapte, "
                       "invoire_retribuita, invoire_neretribuita, suplim1, oresd, suplim2, orenel, orenemotivate, "
                       "suplimneplatite, stopproductie, co, bo, lehuzie, cc, total_nelucrate, total_lucrate, "
                       "total_lucrate_norma, gresit) select p.id, p.idsectie, left(p.nume, 40), left(p.prenume, 40), "
                       "left(p.marca, 10), $2, $3, %3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, n.norma * %4, "
                       "n.norma * %4, false from %1personal p %5where p.idsectie = $1 order by p.nume, p.prenume, p.id")
            .arg(s, coloane.join(u','), valori.join(u','), nrZile, norma),
        parametri);
    dm->db->ExecuteParams(QStringLiteral("insert into %1justificari (idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, "
                                         "stp) select p.id, z, n.norma, 0, 0, 0, 0, 0, 0 from %1personal p %2cross join "
                                         "unnest($2::integer[]) z where p.idsectie = $1 and n.norma <> 0 order by p.id, z")
                              .arg(s, norma),
                          {parametri[0], (u'{' + lucrate.join(u',') + u'}').toUtf8()});
    tranzactie.Commit();
}

// Every section's sheet initialised on the company `schema`, the program's
// way or the older one; the time it took.
double InitializeazaSectiile(const char* schema, bool program)
{
    dm->PrefixSchema = QString::fromLatin1(schema);
    QElapsedTimer ceas;
    ceas.start();
    for (int idsectie : g_sectii) {
        if (program)
            timesheet::InitializeazaFoaie(idsectie, false);
        else
            InitializareVeche(idsectie);
    }
    return double(ceas.nsecsElapsed()) / 1e9;
}

// The month's rows and splits gone from the company, as the month change
// leaves a new month.
void GolesteLuna(const char* schema)
{
    dm->db->Execute(QStringLiteral("delete from %1justificari").arg(QLatin1String(schema)));
    dm->db->Execute(
        QStringLiteral("delete from %1prezenta where luna = %2 and anul = %3").arg(QLatin1String(schema)).arg(kLuna).arg(kAnul));
}

void Runda(benchmark::State& state, const char* schema, bool program, bool prima)
{
    for (auto _ : state) {
        if (prima)
            GolesteLuna(schema);
        state.SetIterationTime(InitializeazaSectiile(schema, program));
    }
    state.counters["employees"] = g_angajati;
}

void BM_DinNou(benchmark::State& state) { Runda(state, kProgram, true, false); }
void BM_DinNouVeche(benchmark::State& state) { Runda(state, kVechi, false, false); }
void BM_Prima(benchmark::State& state) { Runda(state, kProgram, true, true); }
void BM_PrimaVeche(benchmark::State& state) { Runda(state, kVechi, false, true); }

// The rows of the month's sheets and splits of the two copies that the
// other lacks (their numbers aside): none, when both did the same work.
long long Deosebiri()
{
    const QString sql = QStringLiteral(
        "select (select count(*) from (select to_jsonb(p) - 'id' from %1prezenta p except all "
        "select to_jsonb(p) - 'id' from %2prezenta p) x) + "
        "(select count(*) from (select idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp, intarzieri "
        "from %1justificari except all select idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp, intarzieri "
        "from %2justificari) x)");
    const TPgResult a = dm->db->Execute(sql.arg(QLatin1String(kProgram), QLatin1String(kVechi)));
    const TPgResult b = dm->db->Execute(sql.arg(QLatin1String(kVechi), QLatin1String(kProgram)));
    return QByteArray(PQgetvalue(a.get(), 0, 0)).toLongLong() + QByteArray(PQgetvalue(b.get(), 0, 0)).toLongLong();
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 7);
    if (mic)
        g_angajati = 40;
    AplicatieBench app(argc, argv);
    // The copy as 4e31bf7 left a company: the same people in the same
    // sections, the splits indexed by person, without the key on his day.
    PregatesteBazaBench(kBaza, {.angajati = g_angajati, .luni = 1},
                        QStringLiteral("select public.firma_noua(12, 2012);"
                                       "insert into salarii0002.sectii select * from salarii0001.sectii;"
                                       "insert into salarii0002.personal select * from salarii0001.personal;"
                                       "drop index salarii0002.justificari_idpers_ziua_key;"
                                       "create index justificari_idpers_idx on salarii0002.justificari (idpers);"));
    QTemporaryDir dir;
    DeschideModululDate(kBaza, dir.path());
    dm->LunaCurenta = kLuna;
    dm->AnulCurent = kAnul;
    {
        const TPgResult r = dm->db->Execute(QStringLiteral("select id from salarii0001.sectii order by id"));
        for (int i = 0; i < PQntuples(r.get()); ++i)
            g_sectii << QByteArray(PQgetvalue(r.get(), i, 0)).toInt();
    }
    // Both ways once, untimed: the same rows, and a sheet there to
    // initialise again.
    InitializeazaSectiile(kProgram, true);
    InitializeazaSectiile(kVechi, false);
    if (const long long d = Deosebiri())
        EsecBench(std::to_string(d) + " rows of the sheets differ between the program and 4e31bf7's statements");
    InregistreazaRunde({{"FoaieDinNou/10000", BM_DinNou},
                        {"FoaieDinNou4e31bf7/10000", BM_DinNouVeche},
                        {"FoaiePrima/10000", BM_Prima},
                        {"FoaiePrima4e31bf7/10000", BM_PrimaVeche}},
                       runde, true);
    ScrieIncarcarea();
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    for (const char* fel : {"FoaieDinNou", "FoaiePrima"}) {
        const std::vector<double> acum = TimpiRunde(raport, std::string(fel) + "/10000", runde);
        const std::vector<double> vechi = TimpiRunde(raport, std::string(fel) + "4e31bf7/10000", runde);
        if (acum.empty() || vechi.empty())
            continue;
        std::printf("%s: the program %.1f / %.1f ms, 4e31bf7's statements %.1f / %.1f ms (best / median): %.2f / "
                    "%.2f times\n",
                    fel, acum.front(), Mediana(acum), vechi.front(), Mediana(vechi), acum.front() / vechi.front(),
                    Mediana(acum) / Mediana(vechi));
    }
    ScrieIncarcarea();
    benchmark::Shutdown();
    return CodIesireBench();
}
