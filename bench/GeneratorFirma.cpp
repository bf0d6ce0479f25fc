#include "GeneratorFirma.h"

#include <libpq-fe.h>
#include <stdexcept>
#include <string>

namespace {
void exec(PGconn* c, const QString& sql)
{
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const auto st = PQresultStatus(r);
    const std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error(msg);
}
}  // namespace

void GenereazaFirma(PGconn* c, const QString& s, const MarimeFirma& m)
{
    exec(c, QStringLiteral("insert into %1.sectii(denumire, tip) select 'SECTIA ' || i, 1 from generate_series(1, %2) i")
                .arg(s).arg(m.sectii));
    exec(c, QStringLiteral("insert into %1.sporuri(denumire, permanent) select 'SPOR ' || i, true from generate_series(1, 10) i;"
                           "insert into %1.retineri(denumire) select 'RETINERE ' || i from generate_series(1, 5) i")
                .arg(s));
    exec(c, QStringLiteral(
                "insert into %1.personal(nume, prenume, marca, idsectie, cnp, orepezi, orenormale, tarifarlamedie, "
                "platestecas, platestesomaj, platestecass, platesteimpozit, arefunctiedebaza, dataangajarii, functia) "
                "select 'NUME' || i, 'PRENUME' || i, i::text, 1 + i % %2, lpad((1800101000000 + i)::text, 13, '0'), "
                "8, 8, false, true, true, true, true, true, date '2005-01-01' + (i % 2000), 'MUNCITOR' "
                "from generate_series(1, %3) i")
                .arg(s).arg(m.sectii).arg(m.angajati));
    // Month k of the span counts back from December 2012.
    exec(c, QStringLiteral(
                "insert into %1.salarizare(idpers, luna, anul, orelucrate, tarifar, salbaza, salbrut, cas, cass, somaj, "
                "impozit, salnet, restplata, zileco, sumaco, avans) "
                "select p.id, 12 - (k % 12), 2012 - k / 12, 168, 2000 + p.id % 3000, 2000 + p.id % 3000, "
                "2100 + p.id % 3000, 220, 115, 10, 250, 1505, 1005, k % 3, 0, 500 "
                "from %1.personal p cross join generate_series(0, %2 - 1) k")
                .arg(s).arg(m.luni));
    exec(c, QStringLiteral(
                "insert into %1.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
                "select p.id, 1 + (p.id + j) % 10, 12 - (k % 12), 2012 - k / 12, 10, 0 "
                "from %1.personal p cross join generate_series(0, %2 - 1) k cross join generate_series(1, %3) j")
                .arg(s).arg(m.luni).arg(m.sporuriPeLuna));
    exec(c, QStringLiteral(
                "insert into %1.persoaneretineri(idpers, idretinere, luna, anul, suma) "
                "select p.id, 1 + (p.id + j) % 5, 12 - (k % 12), 2012 - k / 12, 50 "
                "from %1.personal p cross join generate_series(0, %2 - 1) k cross join generate_series(1, %3) j")
                .arg(s).arg(m.luni).arg(m.retineriPeLuna));
    exec(c, QStringLiteral("insert into %1.parametri(luna, anul, zilelucratoare) "
                           "select 12 - (k % 12), 2012 - k / 12, 21 from generate_series(0, %2 - 1) k")
                .arg(s).arg(m.luni));
    exec(c, QStringLiteral("analyze"));
}
