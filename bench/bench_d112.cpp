// Declaration 112 of a company of 10,000 insured persons (with dependants,
// medical certificates and two work points), built and saved, beside the
// month's payroll statement (calcul_stat(0, ...)) it reads, brought to the
// client, in one run; the last line gives the ratio.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_d112 there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "d112/GeneratorD112.h"
#include "d112/ObligatiiD100.h"
#include "d112/ValidareD112.h"
#include "shell/udm.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

const char* const kBaza = "kelbo_bench_d112";
PGconn* g_conexiune = nullptr;
QString g_folder;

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

void BM_D112(benchmark::State& state)
{
    int persoane = 0;
    for (auto _ : state) {
        d112::IntrareD112 in;
        in.schema = QStringLiteral("salarii0001");
        in.luna = 12;
        in.anul = 2012;
        in.sablon = QStringLiteral(KELBO_SOURCE_DIR "/data/DecUnica.xml");
        const d112::RezultatGenerare g = d112::GenereazaD112(*dm->db, in);
        d112::SalveazaDeclaratia(g.document, g_folder, d112::NumeDeclaratie(g.cui, 12, 2012));
        persoane = g.document.documentElement().elementsByTagName(QStringLiteral("asigurat")).size();
    }
    state.counters["persons"] = persoane;
}


}  // namespace

int main(int argc, char** argv)
{
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = 10000;
    m.luni = 12;
    m.sporuriPeLuna = 3;
    m.retineriPeLuna = 2;
    PregatesteBazaBench(kBaza, m,
                        Cote2012Bench() + QStringLiteral(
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
    AlaturiDeCalculStat(BM_CalculStat, "D112", BM_D112, 3, "declaration 112");
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return 0;
}
