// The rule of the keys the upgrade steps add, where nothing else in the
// company tells which of two rows the clerk meant: the row written last
// stays, told by the transaction that last wrote it, whatever its id, and
// the message says so; a row written after the table was frozen is the
// last beside the rows the freeze reached; where every row is older than
// the table's frozen horizon, or one transaction wrote them, nothing tells,
// and the message says that which was meant could not be told. Every row
// set aside is named with the statement that takes it back, and one the
// message only counts is taken back by its number the same way. A meal
// ticket set aside keeps its series from the next generation of the month.
#include "db/PasiFirma.h"
#include "tests/support/DubluriChei.h"
#include "tests/support/PgTest.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Each key's step run as the administrator's choice runs it, on a company
// that records the step before it; what it said.
QString Pas(testsupport::PgConn& pg, int pas)
{
    pg.exec(QStringLiteral("create or replace function salarii0001.versiune_tabele() returns integer language sql "
                           "immutable return %1")
                .arg(pas - 1));
    return pg.scalar(QStringLiteral("select public.pas_firma('salarii0001', %1)").arg(pas));
}

}  // namespace

class RegulaCheilor : public testsupport::DbPerTest {
protected:
    void SetUp() override
    {
        DbPerTest::SetUp();
        pg = std::make_unique<testsupport::PgConn>(DatabaseName());
        pg->exec(dubluri_chei::FaraChei(QStringLiteral("salarii0001")) +
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1);"
                 "insert into salarii0001.sporuri(id, denumire) values (1, 'SPOR VECHIME');"
                 "insert into salarii0001.retineri(id, denumire) values (1, 'CHIRIE');"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (1, 'ALBU', 'ANA', '1', 1), "
                 "(2, 'BALAN', 'ION', '2', 1)");
    }
    void TearDown() override
    {
        pg.reset();
        DbPerTest::TearDown();
    }
    // CODRU DAN (36) with his month row 10 of January 2012 and its meal
    // tickets 5001 and 5002 (ids 50, 51), DINU EMIL (37) with his row 12;
    // two tickets each.
    void CodruSiDinu()
    {
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values "
                 "(36, 'CODRU', 'DAN', '36', 1), (37, 'DINU', 'EMIL', '37', 1);"
                 "insert into salarii0001.salarizare(id, idpers, luna, anul, numartichete) values (10, 36, 1, 2012, 2), "
                 "(12, 37, 1, 2012, 2);"
                 "insert into salarii0001.tichete(id, idsalarizare, serie, de_avans) values (50, 10, '5001', false), "
                 "(51, 10, '5002', false)");
    }
    std::unique_ptr<testsupport::PgConn> pg;
};

// Two rows each key refuses, written in one transaction; later, in a
// transaction of its own, the one added first is written again (its id the
// lower): it stays, under every key, and the other goes as the key says.
TEST_F(RegulaCheilor, TheRowWrittenLastStaysUnderEveryKeyWhereNothingElseTells)
{
    pg->exec(dubluri_chei::InLuna(9));
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (3, 'CODRU', 'DAN', '8', 1), "
             "(4, 'DINU', 'EMIL', '8', 1);"
             "insert into salarii0001.salarizare(id, idpers, luna, anul, salnet) values (10, 1, 9, 2012, 100), "
             "(11, 1, 9, 2012, 200);"
             "insert into salarii0001.tichete(id, idsalarizare, serie) values (50, 10, 'A'), (51, 10, 'A'), "
             "(52, 11, 'B');"
             "insert into salarii0001.compartimente(id, idsectie, denumire) values (1, 1, 'MONTAJ'), (2, 1, 'MONTAJ'), "
             "(3, 1, 'SUDURA');"
             "insert into salarii0001.formatii(id, idcompartiment, denumire) values (1, 3, 'E1'), (2, 3, 'E1');"
             "insert into salarii0001.persoanesporuri(id, idpers, idspor, luna, anul, procent) values "
             "(20, 1, 1, 9, 2012, 10), (21, 1, 1, 9, 2012, 15);"
             "insert into salarii0001.persoaneretineri(id, idpers, idretinere, luna, anul, suma) values "
             "(30, 1, 1, 9, 2012, 50), (31, 1, 1, 9, 2012, 60);"
             "insert into salarii0001.prezenta(id, idpers, idsect, luna, anul) values (40, 1, 1, 9, 2012), "
             "(41, 1, 1, 9, 2012);"
             "insert into salarii0001.justificari(id, idpers, ziua, lucr) values (60, 1, 2, 8), (61, 1, 2, 8)");
    pg->exec("update salarii0001.personal set prenume = 'DAN' where id = 3;"
             "update salarii0001.salarizare set salnet = 150 where id = 10;"
             "update salarii0001.tichete set de_avans = false where id = 50;"
             "update salarii0001.compartimente set k = 1 where id = 1;"
             "update salarii0001.formatii set ore_manopera = 1 where id = 1;"
             "update salarii0001.persoanesporuri set procent = 12 where id = 20;"
             "update salarii0001.persoaneretineri set suma = 55 where id = 30;"
             "update salarii0001.prezenta set gresit = false where id = 40;"
             "update salarii0001.justificari set nem = 0 where id = 60");
    const QString unul = QStringLiteral(" 1 rand a fost pus deoparte in tabela randuri_deoparte a firmei.");
    const QString inapoi = QStringLiteral(
        " a fost pus deoparte si se aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(%1).");
    const QString denumire = QStringLiteral("Denumirea a ramas la cel scris ultimul, ceilalti au numarul lor in denumire: ");
    const struct {
        int pas;
        QString spus;
    } pasi[] = {
        {1, QStringLiteral("Salariati cu mai multe randuri de salarizare in aceeasi luna. A ramas randul scris ultimul: "
                           "ALBU ANA (9/2012) - a ramas randul cu id 10, randul cu id 11") +
                inapoi.arg(1) + unul + QStringLiteral(" Cu el au fost puse deoparte si randurile din tichete care il numeau: 1.")},
        {2, QStringLiteral("Marci folosite la mai multi salariati. Marca a ramas la salariatul a carui fisa a fost "
                           "scrisa ultima, ceilalti au ramas fara ea: 8 (DINU EMIL).")},
        {5, QStringLiteral("Compartimente fara denumire sau cu aceeasi denumire in aceeasi sectie. ") + denumire +
                QStringLiteral("PRODUCTIE: MONTAJ -> MONTAJ (2). Fiecare are acum o denumire a lui.\n"
                               "Formatii fara denumire sau cu aceeasi denumire in acelasi compartiment. ") +
                denumire + QStringLiteral("SUDURA: E1 -> E1 (2). Fiecare are acum o denumire a lui.")},
        {6, QStringLiteral("Linii de sporuri repetate in aceeasi luna. A ramas randul scris ultimul: ALBU ANA - spor "
                           "SPOR VECHIME (9/2012) - a ramas randul cu id 20, randul cu id 21") +
                inapoi.arg(3) + unul +
                QStringLiteral("\nLinii de retineri repetate in aceeasi luna. A ramas randul scris ultimul: ALBU ANA - "
                               "retinere CHIRIE (9/2012) - a ramas randul cu id 30, randul cu id 31") +
                inapoi.arg(4) + unul},
        {9, QStringLiteral("Salariati cu mai multe randuri de prezenta in aceeasi luna. A ramas randul scris ultimul: "
                           "ALBU ANA (9/2012) - a ramas randul cu id 40, randul cu id 41") +
                inapoi.arg(5) + unul},
        {10, QStringLiteral("Tichete de masa cu aceeasi serie de mai multe ori la acelasi salariat in aceeasi luna. A "
                            "ramas randul scris ultimul: ALBU ANA (9/2012) seria A - a ramas randul cu id 50, randul cu "
                            "id 51") +
                 inapoi.arg(6) + unul},
        {16, QStringLiteral("Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. A ramas randul "
                             "scris ultimul: ALBU ANA (ziua 2) - a ramas randul cu id 60, randul cu id 61") +
                 inapoi.arg(7) + unul +
                 QStringLiteral(" Ziua din foaia de prezenta care nu se potrivea cu defalcarea ramasa a luat orele ei, "
                                "ca la salvarea defalcarii: ALBU ANA (ziua 2: - -> 8). Totalurile foii de prezenta au "
                                "fost facute din nou din defalcarile ramase, ca la salvarea unei defalcari: 1 salariat.")},
    };
    for (const auto& p : pasi)
        EXPECT_EQ(Pas(*pg, p.pas), p.spus) << p.pas;
    // ALBU's sheet, without a day, is left as the per-day editor leaves it
    // once it has saved the split that stays: day 2 its 8 hours, still
    // without a code, so that no day is coded worked: 0 within the norm.
    EXPECT_EQ(pg->scalar("select coalesce(causal_2, '') || minute_2 || ' ' || total_lucrate_norma || ' ' || total_lucrate "
                         "from salarii0001.prezenta where id = 40"),
              QStringLiteral("8 0 0"));
    EXPECT_EQ(dubluri_chei::Stare(*pg, QStringLiteral("salarii0001")),
              QStringLiteral("personal 1:1 2:2 3:8 4:\n"
                             "salarizare 10:1:9:150\n"
                             "compartimente 1:1:MONTAJ 2:1:MONTAJ (2) 3:1:SUDURA\n"
                             "formatii 1:3:E1 2:3:E1 (2)\n"
                             "persoanesporuri 20:1:12.000\n"
                             "persoaneretineri 30:1:55\n"
                             "prezenta 40:1:0\n"
                             "tichete 50:10:A\n"
                             "justificari 60:1:2:8\n"
                             "randuri_deoparte 1:salarizare:11:cheia salarizare_idpers_luna_anul_key: a ramas randul cu "
                             "id 10, scris ultimul 2:tichete:52:cheia salarizare_idpers_luna_anul_key: pus deoparte cu "
                             "randul cu id 11 din salarizare 3:persoanesporuri:21:cheia "
                             "persoanesporuri_idpers_luna_anul_idspor_key: a ramas randul cu id 20, scris ultimul "
                             "4:persoaneretineri:31:cheia persoaneretineri_idpers_luna_anul_idretinere_key: a ramas "
                             "randul cu id 30, scris ultimul 5:prezenta:41:cheia prezenta_idpers_luna_anul_key: a ramas "
                             "randul cu id 40, scris ultimul 6:tichete:51:cheia tichete_idsalarizare_serie_key: a ramas "
                             "randul cu id 50, scris ultimul 7:justificari:61:cheia justificari_idpers_ziua_key: a ramas "
                             "randul cu id 60, scris ultimul"));
}

// The same two splits, the first written again later, and then the whole
// table frozen (VACUUM FREEZE): the transactions that wrote them are older
// than the table's horizon, and tell nothing any more. The split added
// last stays, and the message says that which was meant could not be told,
// naming both and the statement that swaps them.
TEST_F(RegulaCheilor, RowsOlderThanTheFrozenHorizonTellNothing)
{
    pg->exec("insert into salarii0001.justificari(id, idpers, ziua, lucr) values (60, 1, 2, 8), (61, 1, 2, 8)");
    pg->exec("update salarii0001.justificari set nem = 0 where id = 60");
    pg->exec("vacuum (freeze) salarii0001.justificari");
    EXPECT_EQ(Pas(*pg, 16), QStringLiteral("Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. Nu "
                                           "se poate sti care rand era cel dorit; a ramas cel adaugat ultimul: ALBU ANA "
                                           "(ziua 2) - a ramas randul cu id 61, randul cu id 60 a fost pus deoparte si se "
                                           "aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(1). 1 rand a "
                                           "fost pus deoparte in tabela randuri_deoparte a firmei."));
    EXPECT_EQ(pg->scalar("select string_agg(id::text, ' ' order by id) from salarii0001.justificari"),
              QStringLiteral("61"));
}

// Rows the freeze reached beside a row written after it, under the keys of
// a day's split, a month row and an employee number: the row written after
// the freeze is the one written last, whatever its id, and stays; where
// one statement wrote both rows after it, nothing tells, and the row added
// last stays (where nothing was written after the freeze:
// RowsOlderThanTheFrozenHorizonTellNothing).
TEST_F(RegulaCheilor, ARowWrittenAfterAFreezeIsTheLastBesideTheFrozenOnes)
{
    pg->exec(dubluri_chei::InLuna(9));
    const struct {
        const char* caz;
        int pas;
        const char* tabela;
        const char* rand;
        QString randuri, dupa, spus, ramase;
    } cazuri[] = {
        {"a split retyped", 16, "justificari", "id::text",
         QStringLiteral("insert into salarii0001.justificari(id, idpers, ziua, lucr) values (60, 1, 2, 8), (61, 1, 2, 6)"),
         QStringLiteral("update salarii0001.justificari set lucr = 7 where id = 60"),
         QStringLiteral("Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. A ramas randul scris "
                        "ultimul: ALBU ANA (ziua 2) - a ramas randul cu id 60, randul cu id 61 a fost pus deoparte si se "
                        "aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(1). 1 rand a fost pus deoparte "
                        "in tabela randuri_deoparte a firmei."),
         QStringLiteral("60")},
        {"a split added", 16, "justificari", "id::text",
         QStringLiteral("insert into salarii0001.justificari(id, idpers, ziua, lucr) values (60, 1, 2, 8)"),
         QStringLiteral("insert into salarii0001.justificari(id, idpers, ziua, lucr) values (59, 1, 2, 6)"),
         QStringLiteral("Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. A ramas randul scris "
                        "ultimul: ALBU ANA (ziua 2) - a ramas randul cu id 59, randul cu id 60 a fost pus deoparte si se "
                        "aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(1). 1 rand a fost pus deoparte "
                        "in tabela randuri_deoparte a firmei."),
         QStringLiteral("59")},
        {"a month row retyped", 1, "salarizare", "id::text",
         QStringLiteral("insert into salarii0001.salarizare(id, idpers, luna, anul, salnet) values (10, 1, 9, 2012, 100), "
                        "(11, 1, 9, 2012, 200)"),
         QStringLiteral("update salarii0001.salarizare set salnet = 150 where id = 10"),
         QStringLiteral("Salariati cu mai multe randuri de salarizare in aceeasi luna. A ramas randul scris ultimul: "
                        "ALBU ANA (9/2012) - a ramas randul cu id 10, randul cu id 11 a fost pus deoparte si se aduce "
                        "inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(1). 1 rand a fost pus deoparte in "
                        "tabela randuri_deoparte a firmei."),
         QStringLiteral("10")},
        {"an employee's file retyped", 2, "personal", "id || ':' || marca",
         QStringLiteral("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values "
                        "(3, 'CODRU', 'DAN', '8', 1), (4, 'DINU', 'EMIL', '8', 1)"),
         QStringLiteral("update salarii0001.personal set prenume = 'DANIEL' where id = 3"),
         QStringLiteral("Marci folosite la mai multi salariati. Marca a ramas la salariatul a carui fisa a fost scrisa "
                        "ultima, ceilalti au ramas fara ea: 8 (DINU EMIL)."),
         QStringLiteral("1:1 2:2 3:8 4:")},
        {"both retyped by one statement", 16, "justificari", "id::text",
         QStringLiteral("insert into salarii0001.justificari(id, idpers, ziua, lucr) values (60, 1, 2, 8), (61, 1, 2, 6), "
                        "(62, 1, 3, 8)"),
         QStringLiteral("update salarii0001.justificari set nem = 0 where id in (60, 61)"),
         QStringLiteral("Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. Nu se poate sti care "
                        "rand era cel dorit; a ramas cel adaugat ultimul: ALBU ANA (ziua 2) - a ramas randul cu id 61, "
                        "randul cu id 60 a fost pus deoparte si se aduce inapoi in locul lui cu SELECT "
                        "salarii0001.ia_inapoi_rand(1). 1 rand a fost pus deoparte in tabela randuri_deoparte a firmei."),
         QStringLiteral("61 62")},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.caz);
        pg->exec("begin");
        pg->exec(c.randuri);
        pg->exec("commit");
        pg->exec(QStringLiteral("vacuum (freeze) salarii0001.%1").arg(QLatin1String(c.tabela)));
        if (!c.dupa.isEmpty())
            pg->exec(c.dupa);
        EXPECT_EQ(Pas(*pg, c.pas), c.spus);
        EXPECT_EQ(pg->scalar(QStringLiteral("select string_agg(%2, ' ' order by id) from salarii0001.%1")
                                 .arg(QLatin1String(c.tabela), QLatin1String(c.rand))),
                  c.ramase);
        // The next case on a company without the keys again.
        pg->exec(QStringLiteral("delete from salarii0001.justificari; delete from salarii0001.salarizare; "
                                "delete from salarii0001.personal where id > 2; ") +
                 dubluri_chei::FaraChei(QStringLiteral("salarii0001")));
    }
}

// More rows set aside than a message names (50): ALBU's 31 days and
// BALAN's 21 (or 20) each split twice in one transaction, the lower id of
// each going. Each named row comes with the statement that takes it back,
// by its own number in randuri_deoparte (set aside in the order of their
// ids: ALBU's days 1-31, then BALAN's); those the message only counts, the
// last by name (BALAN's days 8 and 9, the 39th and 40th; of 20 days his
// day 9, the 40th), are given the same statement with their numbers.
TEST_F(RegulaCheilor, EveryRowSetAsideIsGivenTheStatementThatTakesItBack)
{
    const struct {
        int zileBalan;
        QString coada;
        QList<int> nenumite;
    } cazuri[] = {
        {21,
         QStringLiteral("salarii0001.ia_inapoi_rand(38) si inca 2. 52 randuri au fost puse deoparte in tabela "
                        "randuri_deoparte a firmei; celelalte 2, cu numerele intre 39 si 40 in randuri_deoparte, se aduc "
                        "inapoi fiecare cu SELECT salarii0001.ia_inapoi_rand(<numarul lui>)."),
         {39, 40}},
        {20,
         QStringLiteral("salarii0001.ia_inapoi_rand(39) si inca 1. 51 randuri au fost puse deoparte in tabela "
                        "randuri_deoparte a firmei; celalalt, cu numarul 40 in randuri_deoparte, se aduce inapoi cu "
                        "SELECT salarii0001.ia_inapoi_rand(40)."),
         {40}},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.zileBalan);
        pg->exec(QStringLiteral("insert into salarii0001.justificari(id, idpers, ziua, lucr) "
                                "select 1000 * p + d + k, p, d, 8 from generate_series(1, 2) p, "
                                "generate_series(1, case p when 1 then 31 else %1 end) d, (values (0), (100)) x(k)")
                     .arg(c.zileBalan));
        const QString spus = Pas(*pg, 16);
        EXPECT_TRUE(spus.startsWith(QStringLiteral(
            "Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. Nu se poate sti care rand era "
            "cel dorit; a ramas cel adaugat ultimul: ALBU ANA (ziua 1) - a ramas randul cu id 1101, randul cu id 1001 a "
            "fost pus deoparte si se aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(1); ALBU ANA (ziua "
            "10) - ")))
            << spus.toStdString();
        EXPECT_TRUE(spus.endsWith(c.coada)) << spus.toStdString();
        // Each named row: the person's day, the id that stayed, the id set
        // aside and its number, which holds that very row.
        static const QRegularExpression re(
            QStringLiteral("(ALBU ANA|BALAN ION) \\(ziua (\\d+)\\) - a ramas randul cu id (\\d+), randul cu id (\\d+) a "
                           "fost pus deoparte si se aduce inapoi in locul lui cu SELECT "
                           "salarii0001\\.ia_inapoi_rand\\((\\d+)\\)"));
        QSet<int> numere;
        for (auto i = re.globalMatch(spus); i.hasNext();) {
            const QRegularExpressionMatch g = i.next();
            const int p = g.captured(1) == QStringLiteral("ALBU ANA") ? 1 : 2, d = g.captured(2).toInt();
            EXPECT_EQ(g.captured(3).toInt(), 1000 * p + 100 + d) << g.captured(0).toStdString();
            EXPECT_EQ(g.captured(4).toInt(), 1000 * p + d) << g.captured(0).toStdString();
            EXPECT_EQ(pg->scalar("select rand ->> 'id' from salarii0001.randuri_deoparte where id = $1",
                                 {g.captured(5)}),
                      g.captured(4));
            numere.insert(g.captured(5).toInt());
        }
        EXPECT_EQ(numere.size(), 50);
        QStringList deoparte;
        for (const int n : c.nenumite) {
            numere << n;
            deoparte << QStringLiteral("%1:%2").arg(n).arg(2000 + n - 31);
        }
        EXPECT_EQ(numere.size(), 31 + c.zileBalan);
        EXPECT_EQ(pg->scalar(QStringLiteral("select string_agg(d.id || ':' || (d.rand ->> 'id'), ' ' order by d.id) "
                                            "from salarii0001.randuri_deoparte d where d.id in (%1)")
                                 .arg(QString::number(c.nenumite.first()) + u',' + QString::number(c.nenumite.last()))),
                  deoparte.join(u' '));
        // The next case on a company without the keys again.
        pg->exec(QStringLiteral("delete from salarii0001.justificari;") +
                 dubluri_chei::FaraChei(QStringLiteral("salarii0001")));
    }
}

// Person 36's month row twice, the older one with the meal tickets 5001 and
// 5002, the one written after it with 5003 and 5004: the key keeps the
// later and sets the older aside with its tickets. The month's series,
// those of its rows and those set aside, before and after: the next
// generation gives person 37 the numbers after them (5005, 5006), never a
// series set aside; the older row taken back brings 5001 and 5002 back with
// it and sets 5003 and 5004 aside with the later one, and no series is held
// twice in the month.
TEST_F(RegulaCheilor, AMealTicketSeriesSetAsideIsNotHandedOutAgain)
{
    CodruSiDinu();
    pg->exec("insert into salarii0001.salarizare(id, idpers, luna, anul, numartichete) values (11, 36, 1, 2012, 2);"
             "insert into salarii0001.tichete(id, idsalarizare, serie, de_avans) values (52, 11, '5003', false), "
             "(53, 11, '5004', false)");
    // The month's series: on its rows (person:series), set aside (the
    // table comes with the step), and those held twice.
    const auto serii = [&] {
        const bool deoparte = pg->scalar("select to_regclass('salarii0001.randuri_deoparte') is not null") == "t";
        return pg->scalar(
            QStringLiteral("with a as (select s.idpers, t.serie, false as deoparte from salarii0001.tichete t "
                           "           join salarii0001.salarizare s on s.id = t.idsalarizare "
                           "           where s.luna = 1 and s.anul = 2012 ") +
            (deoparte ? QStringLiteral("union all "
                                       "select (x.rand ->> 'idpers')::integer, d.rand ->> 'serie', true "
                                       "from salarii0001.randuri_deoparte d join salarii0001.randuri_deoparte x "
                                       "  on x.tabela = 'salarizare' and x.rand -> 'id' = d.rand -> 'idsalarizare' "
                                       "where d.tabela = 'tichete'")
                      : QString()) +
            QStringLiteral(") select coalesce(string_agg(idpers || ':' || serie, ' ' order by serie) "
                           "filter (where not deoparte), '-') || ' / ' || coalesce(string_agg(idpers || ':' || serie, "
                           "' ' order by serie) filter (where deoparte), '-') || ' / ' || "
                           "(select count(*) - count(distinct serie) from a) from a"));
    };
    EXPECT_EQ(serii(), QStringLiteral("36:5001 36:5002 36:5003 36:5004 / - / 0"));
    EXPECT_EQ(Pas(*pg, 1),
              QStringLiteral("Salariati cu mai multe randuri de salarizare in aceeasi luna. A ramas randul scris ultimul: "
                             "CODRU DAN (1/2012) - a ramas randul cu id 11, randul cu id 10 a fost pus deoparte si se "
                             "aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(1). 1 rand a fost pus "
                             "deoparte in tabela randuri_deoparte a firmei. Cu el au fost puse deoparte si randurile din "
                             "tichete care il numeau: 2."));
    EXPECT_EQ(serii(), QStringLiteral("36:5003 36:5004 / 36:5001 36:5002 / 0"));
    EXPECT_EQ(pg->scalar("select salarii0001.generare_serii_tichete('5001', '5999', 1, 2012, false, null, '{37}', "
                         "'nume')"),
              QStringLiteral("t"));
    EXPECT_EQ(serii(), QStringLiteral("36:5003 36:5004 37:5005 37:5006 / 36:5001 36:5002 / 0"));
    EXPECT_EQ(pg->scalar("select salarii0001.ia_inapoi_rand(1)"),
              QStringLiteral("Randul cu id 10 a revenit in tabela salarizare (cu randurile care il numesc: 2); randul cu "
                             "id 11, care ii tinea locul, a fost pus deoparte (cu randurile care il numesc: 2); se aduce "
                             "inapoi cu SELECT salarii0001.ia_inapoi_rand(4)."));
    EXPECT_EQ(serii(), QStringLiteral("36:5001 36:5002 37:5005 37:5006 / 36:5003 36:5004 / 0"));
}

// Person 36's month row twice, each with the meal tickets 5001 and 5002 (an
// earlier release generated the month's series twice, before a series was
// checked against the month's): the key keeps the later row and sets the
// older aside with its tickets. The series are held: person 37 typing 5001
// is refused, naming who holds it; the older row taken back comes with its
// 5001 and 5002 in place of the later one's, which go aside with it (the
// same person's series of the same month, the one in place of the other),
// and is taken back again the same way.
TEST_F(RegulaCheilor, ARowTakenBackInPlaceOfItsTwinBringsTheSameSeriesBack)
{
    CodruSiDinu();
    pg->exec("begin; set local session_replication_role = replica;"
             "insert into salarii0001.salarizare(id, idpers, luna, anul, numartichete) values (11, 36, 1, 2012, 2);"
             "insert into salarii0001.tichete(id, idsalarizare, serie, de_avans) values (52, 11, '5001', false), "
             "(53, 11, '5002', false); commit");
    ASSERT_FALSE(Pas(*pg, 1).isEmpty());
    const auto serii = [&] {
        return pg->scalar("select coalesce((select string_agg(t.idsalarizare || ':' || t.serie, ' ' order by t.id) "
                          "from salarii0001.tichete t), '-') || ' / ' || coalesce((select string_agg((d.rand ->> "
                          "'idsalarizare') || ':' || (d.rand ->> 'serie'), ' ' order by d.id) from "
                          "salarii0001.randuri_deoparte d where d.tabela = 'tichete'), '-')");
    };
    EXPECT_EQ(serii(), QStringLiteral("11:5001 11:5002 / 10:5001 10:5002"));
    try {
        pg->exec("insert into salarii0001.tichete(idsalarizare, serie, de_avans) values (12, '5001', false)");
        ADD_FAILURE() << "5001 was written twice in the month";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("Seria de tichet 5001 este deja in luna 1/2012, la CODRU DAN. O serie de tichet este a unui "
                           "singur salariat in luna: nu s-a scris nimic.")))
            << e.what();
    }
    EXPECT_EQ(pg->scalar("select salarii0001.ia_inapoi_rand(1)"),
              QStringLiteral("Randul cu id 10 a revenit in tabela salarizare (cu randurile care il numesc: 2); randul cu "
                             "id 11, care ii tinea locul, a fost pus deoparte (cu randurile care il numesc: 2); se aduce "
                             "inapoi cu SELECT salarii0001.ia_inapoi_rand(4)."));
    EXPECT_EQ(serii(), QStringLiteral("10:5001 10:5002 / 11:5001 11:5002"));
    EXPECT_FALSE(pg->scalar("select salarii0001.ia_inapoi_rand(4)").isEmpty());
    EXPECT_EQ(serii(), QStringLiteral("11:5001 11:5002 / 10:5001 10:5002"));
}

// ALBU's month row of a month twice (the later written last, and kept),
// the company in October 2012: a row of September, a month closed, or of
// November, one not opened yet, is set aside and said to stay there, with
// no statement that the take-back would refuse; one of October is given the
// statement, which takes it back.
TEST_F(RegulaCheilor, AKeysMessageGivesNoStatementForARowOfAnotherMonth)
{
    const QString pus = QStringLiteral(
        "Salariati cu mai multe randuri de salarizare in aceeasi luna. A ramas randul scris ultimul: ALBU ANA (%1/2012) "
        "- a ramas randul cu id 11, randul cu id 10 a fost pus deoparte si ");
    const QString unul = QStringLiteral(". 1 rand a fost pus deoparte in tabela randuri_deoparte a firmei.");
    const struct {
        int luna;
        QString spus, refuz;
    } cazuri[] = {
        {9,
         pus.arg(9) + QStringLiteral("ramane in tabela randuri_deoparte a firmei, cu numarul 1: este din luna 9/2012, pe "
                                     "care firma a inchis-o, iar un rand se aduce inapoi doar in luna lui, cat timp ea "
                                     "este deschisa") + unul,
         QStringLiteral("Randul cu id 10 din salarizare este din luna 9/2012, pe care firma a inchis-o (firma este in "
                        "luna 10/2012): un rand se aduce inapoi doar in luna lui, cat timp ea este deschisa. Ramane in "
                        "tabela randuri_deoparte a firmei, cu numarul 1; nu s-a schimbat nimic.")},
        {11,
         pus.arg(11) + QStringLiteral("ramane in tabela randuri_deoparte a firmei, cu numarul 1: este din luna 11/2012, "
                                      "pe care firma nu a deschis-o inca, iar un rand se aduce inapoi doar in luna lui, cat "
                                      "timp ea este deschisa") + unul,
         QStringLiteral("Randul cu id 10 din salarizare este din luna 11/2012, pe care firma nu a deschis-o inca (firma "
                        "este in luna 10/2012): un rand se aduce inapoi doar in luna lui, cat timp ea este deschisa. "
                        "Ramane in tabela randuri_deoparte a firmei, cu numarul 1; nu s-a schimbat nimic.")},
        {10, pus.arg(10) + QStringLiteral("se aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(1)") + unul,
         QString()},
    };
    pg->exec(dubluri_chei::InLuna(10));
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.luna);
        pg->exec(QStringLiteral("insert into salarii0001.salarizare(id, idpers, luna, anul, salnet) values "
                                "(10, 1, %1, 2012, 100), (11, 1, %1, 2012, 200)")
                     .arg(c.luna));
        pg->exec("update salarii0001.salarizare set salnet = 150 where id = 11");
        EXPECT_EQ(Pas(*pg, 1), c.spus);
        // What the statement does, run on its own connection (a refusal
        // ends its transaction).
        testsupport::PgConn administrator(DatabaseName());
        const QString inainte = pg->scalar("select string_agg(to_jsonb(s)::text, ' ' order by id) from "
                                           "salarii0001.salarizare s") +
                                pg->scalar("select string_agg(to_jsonb(d)::text, ' ' order by id) from "
                                           "salarii0001.randuri_deoparte d");
        if (c.refuz.isEmpty()) {
            EXPECT_EQ(administrator.scalar("select salarii0001.ia_inapoi_rand(1)").left(42),
                      QStringLiteral("Randul cu id 10 a revenit in tabela salari"));
        } else {
            try {
                administrator.scalar("select salarii0001.ia_inapoi_rand(1)");
                ADD_FAILURE() << "the take-back of a row of another month was not refused";
            } catch (const std::exception& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.refuz)) << e.what();
            }
            EXPECT_EQ(pg->scalar("select string_agg(to_jsonb(s)::text, ' ' order by id) from salarii0001.salarizare s") +
                          pg->scalar("select string_agg(to_jsonb(d)::text, ' ' order by id) from "
                                     "salarii0001.randuri_deoparte d"),
                      inainte);
        }
        // The next case on a company without the keys again.
        pg->exec(QStringLiteral("delete from salarii0001.salarizare; delete from salarii0001.randuri_deoparte; ") +
                 dubluri_chei::FaraChei(QStringLiteral("salarii0001")));
    }
}
