/*
 * Fills a payroll database through plain SQL and reads the results back as text, for the tests
 * built on the CalculDb fixture. SetUp opens the one connection, pg, that the helpers share, and
 * adds the section that Angajat puts its people in. A test then adds the month's rates, a person,
 * the person's month row and any lines that hang on the returned ids. Stat, StatPersoana and
 * Eroare all run their query through Randuri, which turns a result into Rand objects or throws the
 * server's message.
 */
#include "CalculDb.h"

#include "tests/support/TestFiles.h"

#include <libpq-fe.h>
#include <stdexcept>

QString Rand::Text(const QString& coloana) const
{
    // A missing column is recorded as a failure but the test goes on with an empty string, so
    // Bifat reads it as false. When two columns share a name, the first one is taken.
    const int i = coloane.indexOf(coloana);
    if (i < 0) {
        ADD_FAILURE() << "no column " << coloana.toStdString();
        return {};
    }
    return valori.at(i);
}

long long Rand::Lei(const QString& coloana) const
{
    const QString t = Text(coloana);
    bool ok = false;
    // An empty text, which is also how a null arrives, does not convert: it fails the test and
    // gives 0. So does "10.50", even though it is a number.
    const long long v = t.toLongLong(&ok);
    EXPECT_TRUE(ok) << coloana.toStdString() << " = \"" << t.toStdString() << "\" is not a whole number";
    return v;
}

std::vector<Rand> Randuri(testsupport::PgConn& pg, const QString& sql, const QStringList& parametri)
{
    // These byte arrays own the characters that p points to, so they must stay alive and unchanged
    // until PQexecParams has returned.
    QList<QByteArray> valori;
    std::vector<const char*> p;
    for (const QString& v : parametri)
        valori << v.toUtf8();
    for (const QByteArray& v : valori)
        p.push_back(v.constData());
    // No types are given, so the server infers them from the statement. The last 0 asks for text
    // results, which is why a boolean comes back as "t" and numbers need converting in Lei.
    PGresult* r = PQexecParams(pg.get(), sql.toUtf8().constData(), int(p.size()), nullptr, p.data(), nullptr,
                               nullptr, 0);
    // Only a statement that yields a row set passes, even one of zero rows; an insert without
    // "returning" ends in the throw too.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message belongs to the result and is freed by PQclear, so it is copied first.
        const std::string mesaj = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(mesaj);
    }
    std::vector<Rand> randuri;
    for (int i = 0; i < PQntuples(r); ++i) {
        Rand rand;
        for (int j = 0; j < PQnfields(r); ++j) {
            rand.coloane << QString::fromUtf8(PQfname(r, j));
            rand.valori << QString::fromUtf8(PQgetvalue(r, i, j));
            // PQgetvalue gives an empty string for a null as well; only this flag tells the two
            // apart.
            rand.nule << bool(PQgetisnull(r, i, j));
        }
        randuri.push_back(rand);
    }
    PQclear(r);
    return randuri;
}

QString ProcentText(long long miimi)
{
    // The remainder is padded to three digits: 10500 gives 10 and 500, "10.500", and 850 gives
    // "0.850"; without the padding 5 would read as "0.5" instead of "0.005". The value must not be
    // negative, as the remainder would carry its sign behind the point.
    return QStringLiteral("%1.%2").arg(miimi / 1000).arg(miimi % 1000, 3, 10, QChar(u'0'));
}

void CalculDb::SetUp()
{
    DbPerTest::SetUp();
    pg = std::make_unique<testsupport::PgConn>(DatabaseName());
    // The search path lets the helpers name their tables without a schema.
    pg->exec(QStringLiteral("set search_path to salarii0001, public;"
                            "insert into sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1)"));
}

void CalculDb::TearDown()
{
    // The connection goes before the base class cleans up, since PostgreSQL refuses to drop a
    // database that still has sessions.
    pg.reset();
    DbPerTest::TearDown();
}

void CalculDb::Parametri(int luna, int anul, const Cote& c, const QString& extra)
{
    // Each arg call fills the lowest numbered places still open, several at once when given
    // several texts: somaj to impozit take %6 to %9, deducere %10. A new rate must therefore take
    // the same position in the column list, the values and the arguments.
    pg->exec(QStringLiteral(
                 "insert into parametri(luna, anul, zilelucratoare, salminim, salmediu, procentsomajangajat, "
                 "procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala, procentoresup1, "
                 "procentoresup2, procentoranoapte, procentoresd, procentorastop, tichetnet, procentsomajangajator, "
                 "procentcasangajator, procentcasgrupa2, procentcasgrupa1, procentcassangajator, procentfambp, "
                 "procentcci, procentgarantare, procentcomisionitm) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, "
                 "%11, %12, %13, %14, %15, %16, %17, %18, %19, %20, %21, %22, %23, %24, %25)")
                 .arg(luna)
                 .arg(anul)
                 .arg(c.zilelucratoare)
                 .arg(c.salminim)
                 .arg(c.salmediu)
                 .arg(ProcentText(c.somaj), ProcentText(c.cas), ProcentText(c.cass), ProcentText(c.impozit))
                 .arg(c.deducere)
                 .arg(ProcentText(c.oresup1), ProcentText(c.oresup2), ProcentText(c.noapte), ProcentText(c.oresd),
                      ProcentText(c.orastop))
                 .arg(c.tichet)
                 .arg(ProcentText(c.somajAngajator), ProcentText(c.casAngajator), ProcentText(c.casGrupa2),
                      ProcentText(c.casGrupa1), ProcentText(c.cassAngajator), ProcentText(c.fambp),
                      ProcentText(c.cci), ProcentText(c.garantare), ProcentText(c.itm)));
    // Runs after the full insert, so it can also override a rate just written, as "salmediu =
    // null" does.
    if (!extra.isEmpty())
        pg->exec(QStringLiteral("update parametri set %1 where luna = %2 and anul = %3").arg(extra).arg(luna).arg(anul));
}

int CalculDb::Angajat(const QString& nume, const QString& coloane)
{
    // The marca is the count of people plus one: "1" for the first, "2" for the second. The name
    // is bound as a parameter, while coloane goes into the update as raw SQL and overrides the
    // defaults set here.
    const int id = pg->scalar(QStringLiteral("insert into personal(nume, prenume, marca, idsectie, cnp, orepezi, "
                                             "orenormale, platestesomaj, platestecas, platestecass, platesteimpozit, "
                                             "arefunctiedebaza, pensionar, handicapat, grupamunca, plateste_cci, "
                                             "plateste_fambp, plateste_garantare, tasca) values ($1, 'ION', "
                                             "(select count(*) + 1 from personal)::text, 1, '1800101226709', 8, 8, "
                                             "true, true, true, true, true, false, false, 3, true, true, true, 1) "
                                             "returning id"),
                                {nume})
                         .toInt();
    if (!coloane.isEmpty())
        pg->exec(QStringLiteral("update personal set %1 where id = %2").arg(coloane).arg(id));
    return id;
}

void CalculDb::Luna(int idpers, int luna, int anul, const QString& coloane)
{
    // Only the keys are inserted; columns not named in coloane keep the table's defaults.
    pg->exec(QStringLiteral("insert into salarizare(idpers, luna, anul) values (%1, %2, %3)")
                 .arg(idpers)
                 .arg(luna)
                 .arg(anul));
    if (!coloane.isEmpty())
        pg->exec(QStringLiteral("update salarizare set %1 where idpers = %2 and luna = %3 and anul = %4")
                     .arg(coloane)
                     .arg(idpers)
                     .arg(luna)
                     .arg(anul));
}

int CalculDb::Spor(const QString& denumire, bool permanent, int modcalcul, bool intralaco)
{
    return pg->scalar(QStringLiteral("insert into sporuri(denumire, permanent, modcalcul, intralaco, labaza2009) "
                                     "values ($1, $2, $3, $4, false) returning id"),
                      {denumire, permanent ? "true" : "false", QString::number(modcalcul), intralaco ? "true" : "false"})
        .toInt();
}

void CalculDb::LinieSpor(int idpers, int idspor, int luna, int anul, const QString& procent, long long suma, int nrore)
{
    // The percent is pasted in unquoted, so it must be a valid SQL number; use "0", not an empty
    // text, for a line that goes by amount.
    pg->exec(QStringLiteral("insert into persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) "
                            "values (%1, %2, %3, %4, %5, %6, %7)")
                 .arg(idpers)
                 .arg(idspor)
                 .arg(luna)
                 .arg(anul)
                 .arg(procent)
                 .arg(suma)
                 .arg(nrore));
}

int CalculDb::Retinere(const QString& denumire, const QString& coloane)
{
    const int id =
        pg->scalar(QStringLiteral("insert into retineri(denumire) values ($1) returning id"), {denumire}).toInt();
    // Unlike in Angajat and Luna, coloane may not be empty here: the update always runs and needs
    // something to set.
    pg->exec(QStringLiteral("update retineri set %1 where id = %2").arg(coloane).arg(id));
    return id;
}

void CalculDb::LinieRetinere(int idpers, int idretinere, int luna, int anul, const QString& procent, long long suma)
{
    pg->exec(QStringLiteral("insert into persoaneretineri(idpers, idretinere, luna, anul, procent, suma) "
                            "values (%1, %2, %3, %4, %5, %6)")
                 .arg(idpers)
                 .arg(idretinere)
                 .arg(luna)
                 .arg(anul)
                 .arg(procent)
                 .arg(suma));
}

void CalculDb::Certificat(int idpers, int luna, int anul, const QString& cod, int zileUnitate, long long sumaUnitate,
                          int zileFond, long long sumaFond)
{
    // The total of days is derived: 5 of the employer and 3 of the fund give nrzile 8. With code
    // "08", 1000 lei of the fund go into both sumacma and sumacml; with another code sumacml is 0.
    pg->exec(QStringLiteral("insert into concediimedicale(idpers, luna, anul, cod, nrzile, zilecmu, zilecma, zilecmr, "
                            "zilecmru, sumacmu, sumacma, sumacmr, sumacmru, sumacml) values (%1, %2, %3, '%4', %5, %6, "
                            "%7, 0, 0, %8, %9, 0, 0, %10)")
                 .arg(idpers)
                 .arg(luna)
                 .arg(anul)
                 .arg(cod)
                 .arg(zileUnitate + zileFond)
                 .arg(zileUnitate)
                 .arg(zileFond)
                 .arg(sumaUnitate)
                 .arg(sumaFond)
                 .arg(cod == QStringLiteral("08") ? sumaFond : 0));
}

void CalculDb::Coasigurati(int idpers, int cati)
{
    // One row per number of the series, named COPIL 1, COPIL 2 and so on; a count of 0 inserts
    // nothing.
    pg->exec(QStringLiteral("insert into coasigurati(idpers, nume, esteinintretinere) "
                            "select %1, 'COPIL ' || i, true from generate_series(1, %2) i")
                 .arg(idpers)
                 .arg(cati));
}

void CalculDb::FirmaNoua(const QString& schema)
{
    const QString script = QString::fromUtf8(testsupport::ReadFile(QStringLiteral(KELBO_DB_COMPANY_SQL)));
    // The script's :schema marks are filled in here as plain text, before the server sees them.
    pg->exec(QString(script).replace(QStringLiteral(":schema"), schema));
    pg->exec(QStringLiteral("insert into public.scheme_salarii(id, nume, numefirma) "
                            "select nextval('public.scheme_salarii_id_seq'), '%1', 'FIRMA' ").arg(schema));
}

CalculDb::DiferenteSporuri CalculDb::SporuriDiferentaPeLuna(const QString& schema)
{
    // The union takes in people found in only one of the two periods, each once, and the lateral
    // call runs the function for each of them.
    const QString oPersoana = QStringLiteral(
        "(select p.id as idpers, d.id, d.procent, d.nrore, d.sumastat, d.sumai from (select id from personal union "
        "select id from %1.personal) p cross join lateral "
        "calcul_sporuri_diferenta(p.id, 3, 2012, 0, 8, 0, 0, '%1') d)").arg(schema);
    // Several lines of one allowance are summed per person. The %1 stays open here, to be filled
    // once with each period's schema.
    const QString peLuna = QStringLiteral(
        "(select idpers, id, sum(procent) as procent, sum(nrore) as nrore, sum(sumastat) as sumastat, "
        "sum(sumai) as sumai from %1.sporuri_luna(3, 2012, 0, 0) group by idpers, id)");
    // Later minus earlier: sums of 210 and 160 give 50. The full join keeps an allowance found in
    // one period only, the other side counting as 0, so 160 in the earlier period alone gives
    // -160.
    const QString luna = QStringLiteral(
        "(select coalesce(n.idpers, v.idpers) as idpers, coalesce(n.id, v.id) as id, "
        "coalesce(n.procent, 0) - coalesce(v.procent, 0) as procent, "
        "(coalesce(n.nrore, 0) - coalesce(v.nrore, 0))::integer as nrore, "
        "coalesce(n.sumastat, 0) - coalesce(v.sumastat, 0) as sumastat, "
        "coalesce(n.sumai, 0) - coalesce(v.sumai, 0) as sumai "
        "from %1 n full join %2 v on v.idpers = n.idpers and v.id = n.id)")
                             .arg(peLuna.arg(schema), peLuna.arg(QStringLiteral("salarii0001")));
    DiferenteSporuri d;
    // Rows are compared by position, so both selects must list their columns in the same order. A
    // row whose sumai is 50 on one side and 51 on the other counts twice, once from each
    // direction; "all" makes repeated rows count too.
    d.diferite = pg->scalar(QStringLiteral("select count(*) from ((select * from %1 x except all select * from %2 y) "
                                           "union all (select * from %2 y except all select * from %1 x)) z")
                                .arg(oPersoana, luna))
                     .toLongLong();
    // Two empty sides also give 0 differences; this count shows whether there was anything to
    // compare.
    d.randuri = pg->scalar("select count(*) from " + oPersoana + " x").toLongLong();
    return d;
}

QString CalculDb::Eroare(const QString& sql, const QStringList& parametri)
{
    try {
        // The rows are dropped; only the exception matters. The sql has to be a query that returns
        // rows, as Randuri accepts nothing else.
        Randuri(*pg, sql, parametri);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

std::vector<Rand> CalculDb::Stat(const QString& apel) { return Randuri(*pg, QStringLiteral("select * from ") + apel); }

Rand CalculDb::StatPersoana(int idpers, int luna, int anul)
{
    const auto r = Stat(QStringLiteral("calcul_stat(-1, %1, %2, %3, 0, 1)").arg(luna).arg(anul).arg(idpers));
    // No row or several rows fail the test here, and the empty Rand returned makes each later
    // column read fail as well instead of crashing.
    if (r.size() != 1) {
        ADD_FAILURE() << "calcul_stat gave " << r.size() << " rows for person " << idpers;
        return {};
    }
    return r.front();
}
