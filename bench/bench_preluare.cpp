// The takeover of a KELBO company folder of 2,000 employees in 20
// sections, open in June (five earlier months of fiscal figures each),
// with a dependant for every fourth employee: the whole run (files read
// and checked, the company wiped and rebuilt in one transaction), beside
// one COPY of as many personal and salarizare rows into the same tables
// (rolled back), in one run; the last line gives the ratio.
//
// Needs a PostgreSQL server reached through PGHOST/PGPORT/PGUSER; makes the
// database kelbo_bench_preluare there (dropped and made again on each run).
#include "bench/GeneratorFirma.h"
#include "shell/udm.h"
#include "takeover/PreluareDos.h"
#include "tests/support/FisierDos.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const char* const kBaza = "kelbo_bench_preluare";
int g_angajati = 2000;
constexpr int kLuna = 6;
PGconn* g_conexiune = nullptr;
QString g_dosar;

fisierdos::Firma FirmaDos()
{
    fisierdos::Firma f;
    f.nume = "SC BENCH SRL";
    f.luna = kLuna;
    f.anul = 2012;
    f.cui = "RO1";
    f.caen = "7020";
    f.case_ = {fisierdos::CasaDos("DJ", "CAS DOLJ"), fisierdos::CasaDos("MB", "CAS BUCURESTI")};
    for (int s = 1; s <= 20; ++s)
        f.sectii.push_back({s, QStringLiteral("SECTIA %1").arg(s).toLatin1(), 0});
    for (int i = 1; i <= g_angajati; ++i) {
        fisierdos::Angajat a;
        a.sectie = 1 + i % 20;
        a.marca = i;
        a.cheie = 100000 + i;
        a.functie = QStringLiteral("FUNCTIA %1").arg(i % 50).toLatin1();
        a.casa = i % 2;
        a.tarifar = 1500 + i;
        a.orelucrate = 168;
        a.nume = QStringLiteral("NUME%1").arg(i).toLatin1();
        a.prenume = "ION";
        a.cnp = 1700101000000.0 + i;
        a.localitate = QStringLiteral("LOC%1").arg(i % 100).toLatin1();
        a.judet = "DOLJ";
        a.angajare = "01.02.2005";
        for (int m = 0; m < 12; ++m)
            a.luni[size_t(m)] = {2000 + m, 1500, 250, 1250, 200, 0};
        a.bazacm[0] = 1800;
        a.lunaB[0] = 1;
        a.anulB[0] = 2012;
        f.angajati.push_back(a);
        if (i % 4 == 0) {
            fisierdos::Intretinut c;
            c.cheie = a.cheie;
            c.nume = QStringLiteral("COPIL%1").arg(i).toLatin1();
            c.start = "01.01.2010";
            c.localitate = a.localitate;
            c.judet = "DOLJ";
            c.tip = 1;
            c.luni.fill(1.0f);
            f.intretinuti.push_back(c);
        }
    }
    return f;
}

int g_idFirma = 0;

void BM_Preluare(benchmark::State& state)
{
    const QString schema = QStringLiteral("salarii0001");
    const int id = g_idFirma;
    takeover::SumarPreluare s;
    for (auto _ : state) {
        takeover::PreluareDos p(takeover::ProgramDos::Kelbo, g_dosar, false);
        p.Verifica();
        s = p.Scrie(*dm->db, schema, id, {});
    }
    state.counters["employees"] = s.angajati;
    state.counters["dependants"] = s.intretinuti;
}

void Executa(const char* sql, ExecStatusType asteptat)
{
    PGresult* r = PQexec(g_conexiune, sql);
    if (PQresultStatus(r) != asteptat)
        EsecBench(std::string(sql) + ": " + PQerrorMessage(g_conexiune));
    PQclear(r);
}

void Copiaza(const char* copy, const QByteArray& date)
{
    Executa(copy, PGRES_COPY_IN);
    PQputCopyData(g_conexiune, date.constData(), int(date.size()));
    PQputCopyEnd(g_conexiune, nullptr);
    PGresult* r = PQgetResult(g_conexiune);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        EsecBench(std::string("COPY: ") + PQerrorMessage(g_conexiune));
    PQclear(r);
}

// The same rows a takeover writes into personal and salarizare, in COPY's
// text format, sent in one COPY each.
void BM_Copy(benchmark::State& state)
{
    QByteArray personal, salarizare;
    for (int i = 1; i <= g_angajati; ++i) {
        personal += QStringLiteral("%1\tC%2\tNUME%2\tION\t1700101%3\tFUNCTIA %4\t2005-02-01\t8\t8\tt\tt\tt\tt\tt\tf\n")
                        .arg(900000 + i)
                        .arg(i)
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(i % 50)
                        .toLatin1();
        for (int m = 1; m <= kLuna; ++m)
            salarizare += QStringLiteral("%1\t%2\t2012\t%3\t168\t%4\t1500\t250\t1250\t200\n")
                              .arg(900000 + i)
                              .arg(m)
                              .arg(1500 + i)
                              .arg(2000 + m)
                              .toLatin1();
    }
    for (auto _ : state) {
        Executa("begin", PGRES_COMMAND_OK);
        Copiaza("copy salarii0001.personal (id, marca, nume, prenume, cnp, functia, dataangajarii, orepezi, "
                "orenormale, platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, "
                "pensionar) from stdin",
                personal);
        Copiaza("copy salarii0001.salarizare (idpers, luna, anul, tarifar, orelucrate, tb, venitnet, deducere, "
                "venitdebaza, impozit) from stdin",
                salarizare);
        Executa("rollback", PGRES_COMMAND_OK);
    }
    state.counters["rows"] = g_angajati * (1 + kLuna);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool mic = MicDinLinie(argc, argv);
    if (mic)
        g_angajati = 40;
    AplicatieBench app(argc, argv);
    MarimeFirma m;
    m.angajati = 10;
    m.luni = 1;
    m.sectii = 2;
    PregatesteBazaBench(kBaza, m, Cote2012Bench());
    g_conexiune = ConecteazaBench(kBaza);
    QTemporaryDir dosar, folder;
    g_dosar = dosar.path();
    fisierdos::ScrieKelbo(g_dosar, FirmaDos());
    // The run needs only the connection and the company's row.
    DeschideModululDate(kBaza, folder.path());
    g_idFirma = std::stoi(ExecutaBench(g_conexiune, "select id from scheme_salarii where nume = 'salarii0001'"));
    benchmark::RegisterBenchmark("PreluareKelbo/2000", BM_Preluare)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("CopyPersonalSalarizare/2000", BM_Copy)->Unit(benchmark::kMillisecond)->Iterations(3);
    RaportTimpi raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    const double preluare = raport.timpi["PreluareKelbo/2000/iterations:3"];
    const double copy = raport.timpi["CopyPersonalSalarizare/2000/iterations:3"];
    if (preluare > 0 && copy > 0)
        std::printf("takeover %.1f ms, COPY of %d personal and %d salarizare rows %.1f ms: %.2f times\n", preluare,
                    g_angajati, g_angajati * kLuna, copy, preluare / copy);
    PQfinish(g_conexiune);
    benchmark::Shutdown();
    return CodIesireBench();
}
