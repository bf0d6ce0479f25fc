// The cumulation of five payrolls' declaration folders of 2,000 insured
// persons each (read, checked, added up, the nine work tables replaced in
// one transaction and the transfer totals written), beside the same files
// read with shapelib alone and loaded into the work tables by one COPY per
// table, in the same run; the last line gives the ratio.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_cumul there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "fiscal/CumulDeclaratii.h"
#include "rules/DeclaratiiSanatate.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <shapefil.h>

namespace {

const char* const kBaza = "kelbo_bench_cumul";
// Read by ScrieFolder while it makes the rows, so main has to lower it for a small run before the
// folders are written.
int g_persoane = 2000;  // insured persons in each folder
constexpr int kFoldere = 5;
// Opened in main before the benchmarks run and closed after them. Only BM_ShapelibCopy sends its
// statements through it; BM_Cumul works through dm->db.
PGconn* g_conexiune = nullptr;
QStringList g_foldere;
QString g_viramente;

QString L(const char* s) { return QString::fromLatin1(s); }

// Month, year and fiscal code are the values ScrieFolder builds its file names and rows from;
// change them in both places, and in BM_ShapelibCopy, together.
fiscal::ParametriCumul Parametri()
{
    fiscal::ParametriCumul p;
    p.luna = 12;
    p.anul = 2012;
    p.cui = L("1234567");
    p.numeFirma = L("GRUP");
    p.ziuaLichidarii = 10;
    p.procentcci = Currency::FromString(L("0.85"));
    p.procentfambp = Currency::FromString(L("0.4"));
    p.procentsomajangajator = Currency::FromString(L("0.5"));
    p.procentcasangajator = Currency::FromString(L("20.8"));
    return p;
}

// One payroll's folder: every insured person in 1a, 1b, a11 and cap1.
void ScrieFolder(const QString& dir, int k)
{
    // The suffix goes on the names of 1a, 1b, 1c, a1 and a2, while the other files have fixed
    // names. BM_ShapelibCopy rebuilds the same names to open them.
    const QString s = SufixFisiereSanatate(12, 2012, L("1234567"));
    std::vector<QHash<QString, QString>> a3a, a3b, a11, cap1, cm2;
    for (int i = 0; i < g_persoane; ++i) {
        // Each folder has its own block of 10000 numbers, so no person repeats between folders as
        // long as g_persoane stays within 10000. Folder 1, person 5 gets 1800101010005.
        const QString cnp = QString::number(1800101000000LL + k * 10000 + i);
        const QString nume = QStringLiteral("PERSOANA %1 %2").arg(k).arg(i);
        a3a.push_back({{L("ln"), L("12")}, {L("an"), L("2012")}, {L("nume"), nume}, {L("prenume"), L("ION")},
                       {L("cnp"), cnp}, {L("ang"), L("2010-01-01")}, {L("sdl"), L("21")}});
        a3b.push_back({{L("ln"), L("12")}, {L("an"), L("2012")}, {L("cnp"), cnp}, {L("numec"), nume}});
        a11.push_back({{L("an"), L("2012")}, {L("ln"), L("12")}, {L("nume"), nume}, {L("cnp"), cnp}, {L("tv"), L("3000")}});
        cap1.push_back({{L("ln"), L("12")}, {L("ad"), L("2012")}, {L("nume"), nume}, {L("cnp"), cnp}, {L("bc"), L("3000")}});
        // Every tenth person has a medical leave row: 200 rows in a folder of 2,000.
        if (i % 10 == 0)
            cm2.push_back({{L("ln"), L("12")}, {L("nume_asig"), nume}, {L("cnp"), cnp}, {L("fn"), L("100")}});
    }
    // The files without a row per person get a single row. Its 6000000 is 2,000 persons at 3000
    // each, and it stays so when g_persoane is smaller.
    ScrieFisiereDbf(
        dir, {{L("1a") + s, Structura3A(), a3a},
              {L("1b") + s, Structura3B(), a3b},
              {L("1c") + s, Structura3C(), {{{L("cas_asig"), L("CJ")}, {L("sdla"), L("6000000")}}}},
              {L("a1") + s, StructuraConcediiA1(), {{{L("tot_sal_br"), L("6000000")}, {L("faambp"), L("6000000")}}}},
              {L("a2") + s, StructuraConcediiA2(), cm2},
              {L("a11.dbf"), StructuraA11(), a11},
              {L("a12.dbf"), StructuraA12(), {{{L("fsn"), L("6000000")}, {L("ln"), L("12")}, {L("an"), L("2012")}}}},
              {L("cap1.dbf"), StructuraCap1(), cap1},
              {L("cap2.dbf"), StructuraCap2(), {{{L("fs1"), L("6000000")}, {L("ld"), L("12")}, {L("ad"), L("2012")}}}},
              {L("viramente.dbf"), StructuraViramente(), {{{L("sal_incadr"), L("6000000")}}}}});
}

void BM_Cumul(benchmark::State& state)
{
    int randuri = 0;
    for (auto _ : state) {
        fiscal::CumulDeclaratii c(*dm->db, L("salarii0001."), Parametri());
        const fiscal::SetCumulat s = c.Citeste(g_foldere);
        c.Scrie(s, g_viramente);
        // Reset on each pass, so the counter shows the rows of one cumulation and not a sum over
        // iterations.
        randuri = 0;
        for (const auto& [f, n] : s.citite)
            randuri += n;
    }
    state.counters["rows"] = randuri;
}

// The files read with shapelib and copied as text into their tables.
void BM_ShapelibCopy(benchmark::State& state)
{
    const QString s = SufixFisiereSanatate(12, 2012, L("1234567"));
    const std::vector<std::pair<QString, const char*>> fisiere = {
        {L("1a") + s, "a3a"},   {L("1b") + s, "a3b"},   {L("1c") + s, "a3c"},   {L("a1") + s, "cm1"},
        {L("a2") + s, "cm2"},   {L("a11.dbf"), "a11"},  {L("a12.dbf"), "a12"},  {L("cap1.dbf"), "cap1"},
        {L("cap2.dbf"), "cap2"}};
    for (auto _ : state) {
        // One transaction spans the deletes and copies of all nine tables, so the baseline too
        // commits once, at the end.
        PQclear(PQexec(g_conexiune, "begin"));
        for (const auto& [fisier, tabel] : fisiere) {
            const std::string sterge = std::string("delete from salarii0001.") + tabel;
            PQclear(PQexec(g_conexiune, sterge.c_str()));
            // The table's columns that the file has.
            const std::string col = std::string("select column_name from information_schema.columns where "
                                                "table_schema = 'salarii0001' and table_name = '") + tabel + "'";
            PGresult* c = PQexec(g_conexiune, col.c_str());
            QSet<QString> are;
            for (int i = 0; i < PQntuples(c); ++i)
                are.insert(QString::fromUtf8(PQgetvalue(c, i, 0)));
            PQclear(c);
            // The first folder's file alone decides the column list and field positions for all
            // five. This holds because ScrieFolder writes every folder with the same structures.
            DBFHandle h = DBFOpen(QFile::encodeName(QDir(g_foldere[0]).filePath(fisier)).constData(), "rb");
            QStringList nume;
            std::vector<int> campuri;
            for (int i = 0; i < DBFGetFieldCount(h); ++i) {
                // Twelve bytes hold the longest name shapelib returns, 11 characters and the
                // closing zero.
                char n[12] = {};
                DBFGetFieldInfo(h, i, n, nullptr, nullptr);
                // The set lookup is case-sensitive, so the field name is lowered to match the
                // table's column names.
                const QString x = QString::fromLatin1(n).toLower();
                if (are.contains(x)) {
                    // The two lists grow together: the column at position k of the COPY list is
                    // filled from field campuri[k].
                    nume << x;
                    campuri.push_back(i);
                }
            }
            DBFClose(h);
            const std::string copy =
                "copy salarii0001." + std::string(tabel) + " (" + nume.join(L(",")).toStdString() + ") from stdin";
            // From here the connection is in copy mode and takes only row data until PQputCopyEnd.
            // A single COPY therefore receives the rows of all five folders.
            PQclear(PQexec(g_conexiune, copy.c_str()));
            for (const QString& folder : g_foldere) {
                DBFHandle d = DBFOpen(QFile::encodeName(QDir(folder).filePath(fisier)).constData(), "rb");
                QByteArray bloc;
                for (int r = 0; r < DBFGetRecordCount(d); ++r) {
                    for (size_t k = 0; k < campuri.size(); ++k) {
                        if (k)
                            bloc += '\t';
                        // shapelib returns a pointer into a buffer it reuses at the next read, so
                        // the text is copied into a QByteArray at once. Padding is trimmed, and a
                        // field left blank is sent as \N, the null of COPY's text format, just
                        // like a null one.
                        const QByteArray v = DBFIsAttributeNULL(d, r, campuri[k])
                                                 ? QByteArray()
                                                 : QByteArray(DBFReadStringAttribute(d, r, campuri[k])).trimmed();
                        bloc += v.isEmpty() ? QByteArray("\\N") : v;
                    }
                    bloc += '\n';
                }
                DBFClose(d);
                PQputCopyData(g_conexiune, bloc.constData(), int(bloc.size()));
            }
            PQputCopyEnd(g_conexiune, nullptr);
            // The outcome of the whole COPY arrives only after the end is sent, so a row the
            // server refused shows up here and not at PQputCopyData.
            PGresult* rez = PQgetResult(g_conexiune);
            if (PQresultStatus(rez) != PGRES_COMMAND_OK)
                EsecBench(std::string("COPY ") + tabel + ": " + PQerrorMessage(g_conexiune));
            PQclear(rez);
        }
        PQclear(PQexec(g_conexiune, "commit"));
    }
}

// The load average of the last minute, as /proc tells it.
double Incarcare()
{
    // The first field is the one-minute average: "0.52 0.40 0.31 ..." gives 0.52. A file that
    // can't be opened gives -1.
    QFile f(L("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    // The baseline and the cumulation take turns, one run each per round,
    // so that both meet the same load; the best of the rounds is compared.
    const int runde = RundeDinLinie(argc, argv, 7);
    if (mic)
        g_persoane = 20;
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = 10;
    m.luni = 1;
    PregatesteBazaBench(kBaza, m);
    g_conexiune = ConecteazaBench(kBaza);
    QTemporaryDir folder;
    DeschideModululDate(kBaza, folder.path());
    // The directory is deleted when this object goes out of scope, so it has to live in main until
    // the benchmarks have read the folders.
    QTemporaryDir date;
    for (int k = 0; k < kFoldere; ++k) {
        const QString d = date.filePath(QStringLiteral("firma%1").arg(k));
        QDir().mkpath(d);
        ScrieFolder(d, k);
        g_foldere << d;
    }
    // The totals go to a Data folder beside firma0 to firma4, apart from the viramente.dbf that
    // each of those holds.
    g_viramente = date.filePath(L("Data/viramente.dbf"));
    for (int r = 1; r <= runde; ++r) {
        // Benchmarks run in the order they are registered, so registering the pair inside the loop
        // with one iteration each is what makes them alternate.
        benchmark::RegisterBenchmark(("ShapelibCopy/5x2000/" + std::to_string(r)).c_str(), BM_ShapelibCopy)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("Cumul/5x2000/" + std::to_string(r)).c_str(), BM_Cumul)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    const double inainte = Incarcare();
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const double dupa = Incarcare();
    double copy = 0, cumul = 0;
    for (const auto& [nume, timp] : raport.timpi) {
        // rfind with position 0 tests the prefix only; whatever doesn't begin with "Cumul/" counts
        // as the baseline.
        double& cel = nume.rfind("Cumul/", 0) == 0 ? cumul : copy;
        // Zero means no time yet, so the first round is always taken: 900, 850, 870 leaves 850.
        if (cel == 0 || timp < cel)
            cel = timp;
    }
    // Both times are needed for the ratio, and the test also keeps the division from a zero
    // baseline. 300 ms against 200 ms prints 1.50 times.
    if (copy > 0 && cumul > 0)
        std::printf("best of %d interleaved rounds: cumulation %.1f ms, shapelib + COPY %.1f ms: %.2f times "
                    "(load %.2f before, %.2f after)\n",
                    runde, cumul, copy, cumul / copy, inainte, dupa);
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return CodIesireBench();
}
