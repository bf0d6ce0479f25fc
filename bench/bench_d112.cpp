// Declaration 112 of a company of 10,000 insured persons (with dependants,
// medical certificates and two work points), built and saved, beside the
// month's payroll statement (calcul_stat(0, ...)) it reads, brought to the
// client; and beside the floor: that statement brought to the client and
// the finished declaration's bytes written to a file. No declaration can
// do less than read the month's figures and write its file; the floor
// formats nothing, decides nothing and adds nothing up. In rounds that run
// each once, so that the machine's load falls alike on each; the best and
// the median of the rounds are given, with the load, and the client's own
// processor time of the declaration's rounds.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_d112 there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "d112/GeneratorD112.h"
#include "d112/ObligatiiD100.h"
#include "d112/ValidareD112.h"
#include "platform/core/Exceptions.h"
#include "shell/udm.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kBaza = "kelbo_bench_d112";
PGconn* g_conexiune = nullptr;
QString g_folder;
QByteArray g_octeti;  // the declaration as the program saved it

void BM_CalculStat(benchmark::State& state)
{
    int randuri = 0;
    for (auto _ : state) {
        PGresult* r = PQexec(g_conexiune, "select * from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 0) "
                                          "order by platestesomaj desc, plateste_cci desc, nume, prenume, idpers");
        randuri = PQntuples(r);
        PQclear(r);
    }
    state.counters["rows"] = randuri;
}

// The floor: the figures read, the file's bytes written.
void BM_Podea(benchmark::State& state)
{
    for (auto _ : state) {
        PGresult* r = PQexec(g_conexiune, "select * from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 0) "
                                          "order by platestesomaj desc, plateste_cci desc, nume, prenume, idpers");
        PQclear(r);
        QFile f(g_folder + QStringLiteral("/podea.xml"));
        if (!f.open(QIODevice::WriteOnly) || f.write(g_octeti) != g_octeti.size())
            state.SkipWithError("the floor's file could not be written");
    }
}

// December's declaration built and saved; the saved file's path. Throws the
// declaration's refusal (Exception) when it cannot be made.
QString genereazaSiSalveaza(int* persoane = nullptr)
{
    d112::IntrareD112 in;
    in.schema = QStringLiteral("salarii0001");
    in.luna = 12;
    in.anul = 2012;
    in.sablon = QStringLiteral(KELBO_SOURCE_DIR "/data/DecUnica.xml");
    d112::RezultatGenerare g = d112::GenereazaD112(*dm->db, in);
    if (persoane) {
        *persoane = 0;
        for (auto a = g.document.documentElement().firstChildElement(QStringLiteral("asigurat")); !a.isNull();
             a = a.nextSiblingElement(QStringLiteral("asigurat")))
            ++*persoane;
    }
    return d112::SalveazaDeclaratia(g.document, g_folder, d112::NumeDeclaratie(g.cui, 12, 2012));
}

// The client's processor time (this process's, all its threads) in
// milliseconds: what the declaration costs the clerk's machine, apart from
// the server's work and the waiting for it.
double ProcesorClient()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
std::vector<double> g_procesor;  // the client's processor time of each round of D112

void BM_D112(benchmark::State& state)
{
    int persoane = 0;
    for (auto _ : state) {
        const double inainte = ProcesorClient();
        try {
            genereazaSiSalveaza(&persoane);
        } catch (const Exception& e) {
            state.SkipWithError(e.Message.toStdString().c_str());
            break;
        }
        g_procesor.push_back(ProcesorClient() - inainte);
    }
    state.counters["persons"] = persoane;
}


}  // namespace

int main(int argc, char** argv)
{
    // --runde=N: how many rounds (five unless told); --refoloseste: the
    // database of an earlier run as it stands (to profile the client);
    // --scrie=FILE: the declaration's bytes also copied there (to compare
    // two builds' files).
    const bool mic = MicDinLinie(argc, argv);
    const int runde = RundeDinLinie(argc, argv, 5);
    const bool refoloseste = !OptiuneDinLinie(argc, argv, "--refoloseste").isNull();
    const QByteArray copie = OptiuneDinLinie(argc, argv, "--scrie=");
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = mic ? 40 : 10000;
    m.luni = mic ? 2 : 12;
    m.sporuriPeLuna = 3;
    m.retineriPeLuna = 2;
    if (!refoloseste)
        PregatesteBazaBench(kBaza, m,
                        Cote2012Bench() + QStringLiteral(
                                // The employer's fiscal code, which the
                                // declaration names it by.
                                "update public.scheme_salarii set cui = '18547290' where nume = 'salarii0001';"
                                "update parametri set procentsomajangajator = 0.5, procentcasangajator = 20.8, "
                                "procentcasgrupa2 = 25.8, procentcasgrupa1 = 30.8, procentcassangajator = 5.2, "
                                "procentfambp = 0.5, procentcci = 0.85, procentgarantare = 0.25;"
                                "update personal set cnp = (1700101000000 + id)::text, idcasaasigurari = 1;"
                                "insert into casesanatate(id, denumire, abreviere, sediu) values (1, 'CAS', 'B', true);"
                                "insert into punctelucru(id, denumire, codfiscal) values (1, 'SEDIU', '18547290'), "
                                "(2, 'PUNCT', 'RO1');"
                                "update sectii set id_punctlucru = 1 + id % 2;"
                                "insert into coasigurati(idpers, nume, prenume, cnp, tip, esteinintretinere, "
                                "seraporteazalacass) select id, 'COPIL', 'A', '5000101000000', 1, true, true "
                                "from personal where id % 4 = 0;"
                                "insert into concediimedicale(idpers, luna, anul, cod, serie, numar, nrzile, zilecmu, "
                                "zilecma, zilecmr, zilecmru, sumacmu, sumacma, sumacmr, sumacmru, sumacml, medie, "
                                "dela, panala, data_acord, dinaltaluna) select id, 12, 2012, '01', 'CCMAM', id::text, "
                                "5, 3, 2, 0, 0, 300, 200, 0, 0, 0, 45.5, '2012-12-03', '2012-12-07', '2012-12-03', "
                                "false from personal where id % 10 = 0;"
                                "update personal set pensionar = true where id % 25 = 0;"));
    g_conexiune = ConecteazaBench(kBaza);
    QTemporaryDir folder;
    DeschideModululDate(kBaza, folder.path());
    // The obligation rows the declaration writes its amounts into.
    d112::InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 12, 2012);
    QTemporaryDir iesire;
    g_folder = iesire.path();
    ExecutaBench(g_conexiune, QStringLiteral("select count(*) from salarii0001.calcul_stat(0, 12, 2012, 0, 0, 0)"));
    try {
        // The bytes the floor writes: the program's own declaration.
        QFile f(genereazaSiSalveaza());
        f.open(QIODevice::ReadOnly);
        g_octeti = f.readAll();
        QFile c(QString::fromLocal8Bit(copie));
        if (!copie.isEmpty() && !(c.open(QIODevice::WriteOnly) && c.write(g_octeti) == g_octeti.size()))
            std::fprintf(stderr, "%s could not be written\n", copie.constData());
    } catch (const Exception& e) {
        EsecBench("the declaration of the generated company: " + e.Message.toStdString());
        return CodIesireBench();
    }
    const std::string marime = "/" + std::to_string(m.angajati);
    InregistreazaRunde({{"CalculStat" + marime, BM_CalculStat}, {"Podea" + marime, BM_Podea},
                        {"D112" + marime, BM_D112}},
                       runde);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const auto timpi = [&](const char* nume) { return TimpiRunde(raport, std::string(nume) + marime, runde); };
    const auto mediana = [](const std::vector<double>& v) { return Mediana(v); };
    const std::vector<double> c = timpi("CalculStat"), p = timpi("Podea"), d = timpi("D112");
    if (!c.empty() && !p.empty() && !d.empty()) {
        std::printf("calcul_stat best %.0f ms, median %.0f ms; floor (calcul_stat and the file's %lld KB written) "
                    "best %.0f ms, median %.0f ms\n",
                    c.front(), mediana(c), static_cast<long long>(g_octeti.size() / 1024), p.front(), mediana(p));
        std::printf("declaration 112 best %.0f ms, median %.0f ms: %.2f / %.2f times calcul_stat, %.2f / %.2f times "
                    "the floor (best / median, %d rounds)\n",
                    d.front(), mediana(d), d.front() / c.front(), mediana(d) / mediana(c), d.front() / p.front(),
                    mediana(d) / mediana(p), runde);
    }
    if (!g_procesor.empty())
        std::printf("declaration 112 client processor best %.0f ms, median %.0f ms (%zu rounds)\n",
                    *std::min_element(g_procesor.begin(), g_procesor.end()), Mediana(g_procesor), g_procesor.size());
    ScrieIncarcarea();
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return CodIesireBench();
}
