// The functions beside calcul_stat agree with it to the leu on a generated
// company of varied people (part time, an unequal norm, two contracts of
// one person, allowances of every mode and on a base of allowances,
// deductions of every kind, sick and maternity leave, card accounts,
// premiums and bonuses); and the callers' texts run as written and find the
// columns they read.
#include "CalculDb.h"

#include <libpq-fe.h>
#include <set>

namespace {

// calcul_stat's columns that are keys or codes: the summaries do not add them.
const std::set<QString> Coduri = {"idpers",        "idsectie", "luna",  "anul",         "idcasaasigurari",
                                  "id_centru_cost", "tipcadru", "grupamunca", "tasca", "tip_asigurat",
                                  "tip_contract"};

// The net that the sheet passes to calcul_retineri, from a calcul_stat row c.
const char* const NetFoaie =
    "c.salnet - c.avans - c.avansco - c.primaneta - c.sumacercetareacordata - c.sumacursuriacordata - "
    "c.stimulente_nete - c.primavacantaacordata - c.salariul13net";

// The tables of a company's month.
const QStringList TabeleFirma = {"parametri", "sectii", "punctelucru", "banci", "sporuri", "bazesporuri",
                                 "bazelasporuri", "retineri", "personal", "salarizare", "persoanesporuri",
                                 "persoaneretineri", "concediimedicale", "coasigurati", "conturilabanci",
                                 "bazacalcul"};

}  // namespace

// Each test gets a freshly generated company for March 2012 and asks the database to compare two
// ways of reaching the same figures. Most checks are SQL that counts the rows where the two sides
// disagree, so 0 is the expected answer, and a guard nearby asserts that there was something to
// compare. PerioadaUlterioara and TreiMiiDePersoane add to that company and are called by the
// tests that need a second period or a large month.
class Acord : public CalculDb {
protected:
    void SetUp() override
    {
        // The base comes first: the parameters and the company are written through the connection
        // and the schema it prepares.
        CalculDb::SetUp();
        // Month 3 of 2012 is also written into the month rows of GenereazaFirma and into the
        // tests' calls. Another month here would leave those rows without the parameters they are
        // calculated with.
        Parametri(3, 2012, {}, QStringLiteral("procent_social = 50"));
        GenereazaFirma();
    }

    // The company copied whole as a later period of the firm, salarii0002.
    void PerioadaUlterioara()
    {
        // The schema must exist before the loop fills it, and "select *" needs the columns of both
        // schemas in the same order. The copy carries the ids along, so person 5 is the same
        // person in both periods. It draws nothing from an id sequence either, so rows added to
        // the copy later need ids of their own, as the 9000 ones below have.
        FirmaNoua("salarii0002");
        for (const QString& t : TabeleFirma)
            pg->exec(QStringLiteral("insert into salarii0002.%1 select * from salarii0001.%1").arg(t));
    }

    // Three thousand more people (ids 1000 to 3999) with a month row each and
    // three allowance lines, one of them (6) on the base of the other two.
    void TreiMiiDePersoane()
    {
        // With lines of 10 % on kinds 1, 2 and 6, person 2500 has the same three lines as the
        // other added people, which lets a test state his figures by hand. The month gains 3000 x
        // 3 = 9000 lines beside the 180 of GenereazaFirma. The closing analyze gives the planner
        // the new table sizes; without it the plans could still be those for a small table, and
        // the tests that count rows read would measure the wrong thing.
        pg->exec("insert into personal(id, nume, prenume, marca, idsectie, orepezi, orenormale, tipcadru, "
                 "arefunctiedebaza, platestesomaj, platestecas, platestecass, platesteimpozit) "
                 "select i, 'N' || i, 'P', i::text, 1 + i % 4, 8, 8, 1, true, true, true, true, true "
                 "from generate_series(1000, 3999) i;"
                 "insert into salarizare(idpers, luna, anul, tarifar, orelucrate) "
                 "select i, 3, 2012, 2000, 168 from generate_series(1000, 3999) i;"
                 "insert into persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
                 "select i, k, 3, 2012, 10, 0 from generate_series(1000, 3999) i, unnest(array[1, 2, 6]) k;"
                 "analyze");
    }

    // Sixty people in four sections (one of those who left, two of a work
    // point), each with a month row of its own kind, and person 3 with a
    // second contract.
    void GenereazaFirma()
    {
        // All values follow from i, so each run builds the same company, and the remainders by
        // different numbers mix the cases. Person 5 works 4 hours a day at a tariff of 800 + 5 * 7
        // = 835 for 84 - 2 * 4 = 76 hours, with allowances 1, 2 and 3 at 11, 12 and 13 %, and
        // deductions 1 (7 %) and 2 (65). The 5000 deduction of persons 4, 13, 22 and so on is
        // there to exceed their net. Sections 1 and 2 must already exist: just 3 and 4 are
        // inserted.
        pg->exec(
            "insert into punctelucru(id, denumire) values (1, 'FILIALA');"
            "insert into sectii(id, denumire, tip, id_punctlucru) values (3, 'DEPOZIT', 1, 1), (4, 'PLECATI', 0, null);"
            "update sectii set id_punctlucru = 1 where id = 2;"
            "insert into banci(id, denumire) values (1, 'B1'), (2, 'B2');"
            "insert into sporuri(id, denumire, permanent, modcalcul, intralaco, labaza2009, idbazacalcul) values "
            "(1, 'VECHIME', true, 0, true, false, null), (2, 'CONDUCERE', true, 0, true, false, null), "
            "(3, 'ORE', false, 1, false, false, null), (4, 'FIX', false, 2, false, false, null), "
            "(5, 'LA 2009', false, 0, false, true, null), (6, 'PE BAZA', false, 0, true, false, 1);"
            "insert into bazesporuri(id, denumire) values (1, 'BAZA');"
            "insert into bazelasporuri(idbaza, idspor) values (1, 1), (1, 2);"
            "insert into retineri(id, denumire, einprocent, seaplicala, prioritate, dreptnet, edesindicat, dinavans) "
            "values (1, 'SINDICAT', true, 0, 3, false, true, false), (2, 'CHIRIE', false, 3, 1, false, false, false), "
            "(3, 'POPRIRE', true, 3, 2, false, false, false), (4, 'TICHETE', false, 3, 0, true, false, false), "
            "(5, 'RATA AVANS', false, 3, 1, false, false, true), (6, 'PE BRUT', true, 2, 4, false, false, false);"
            "insert into personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, tipcadru, pensionar, "
            "handicapat, arefunctiedebaza, norma_inegala, grupamunca, platestesomaj, platestecas, platestecass, "
            "platesteimpozit, ordine, functia) "
            "select i, 'NUME' || lpad(i::text, 3, '0'), 'P', i::text, 1 + i % 4, '1800101226709', "
            "case when i % 5 = 0 then 4 else 8 end, 8, 1 + i % 3, i % 11 = 0, i % 13 = 0, i % 7 <> 0, i % 17 = 0, "
            "1 + i % 3, true, i % 19 <> 0, true, true, 100 - i, 'FUNCTIA ' || i % 4 from generate_series(1, 60) i;"
            "insert into salarizare(idpers, luna, anul, tarifar, orelucrate, zlp, baza2009, normalunii, oresup1, "
            "orenoapte, oresd, zileco, primabruta, stimulente, primavacanta, avans, avansco, sumaacord, suma_st, cs_st, "
            "debit_anterior, numartichete, ajutordeces, primaneta) "
            "select i, 3, 2012, case when i % 5 = 0 then 800 + i * 7 else 1500 + (i * 37) % 2000 end, "
            "case when i % 5 = 0 then 84 - (i % 3) * 4 else 168 - (i % 4) * 8 end, i % 3, 1400 + (i * 10) % 500, "
            "case when i % 17 = 0 then 150 else 0 end, i % 5, i % 7, i % 4, i % 6, "
            "case when i % 4 = 0 then 300 + i else 0 end, case when i % 5 = 0 then 200 + i else 0 end, "
            "case when i % 6 = 0 then 400 else 0 end, case when i % 2 = 0 then 500 else 0 end, "
            "case when i % 9 = 0 then 100 else 0 end, case when i % 8 = 0 then 250 else 0 end, "
            "case when i % 10 = 0 then 120 else 0 end, i % 20 = 0, case when i % 15 = 0 then 50 else 0 end, "
            "20 - i % 3, case when i % 23 = 0 then 300 else 0 end, case when i % 12 = 0 then 100 else 0 end "
            "from generate_series(1, 60) i;"
            // A second contract of person 3: a person row of its own with his
            // CNP, not his main job.
            "insert into personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, tipcadru, "
            "arefunctiedebaza, grupamunca, platestesomaj, platestecas, platestecass, platesteimpozit, ordine, functia) "
            "select 61, nume, prenume, '61', idsectie, cnp, 2, 8, tipcadru, false, grupamunca, true, true, true, true, "
            "ordine, functia from personal where id = 3;"
            "insert into salarizare(idpers, luna, anul, tarifar, orelucrate) values (61, 3, 2012, 700, 40);"
            "insert into persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) "
            "select i, 1 + (i + j) % 6, 3, 2012, case when 1 + (i + j) % 6 = 4 then 0 else 5 + (i + j) % 20 end, "
            "case when 1 + (i + j) % 6 = 4 then 100 + i else 0 end, "
            "case when 1 + (i + j) % 6 = 3 then 10 + i % 30 else 0 end "
            "from generate_series(1, 60) i cross join generate_series(1, 3) j;"
            "insert into persoaneretineri(idpers, idretinere, luna, anul, procent, suma) "
            "select i, 1 + (i + j) % 6, 3, 2012, case when 1 + (i + j) % 6 in (1, 3, 6) then 1 + (i + j) % 10 else 0 "
            "end, case when 1 + (i + j) % 6 in (2, 4, 5) then 50 + i * 3 else 0 end "
            "from generate_series(1, 60) i cross join generate_series(1, 2) j;"
            "insert into persoaneretineri(idpers, idretinere, luna, anul, procent, suma) "
            "select i, 2, 3, 2012, 0, 5000 from generate_series(1, 60) i where i % 9 = 4;"
            "insert into concediimedicale(idpers, luna, anul, cod, zilecmu, zilecma, zilecmr, zilecmru, sumacmu, "
            "sumacma, sumacmr, sumacmru, sumacml) "
            "select i, 3, 2012, case when i % 21 = 0 then '08' else '01' end, 3, 2, 0, 0, 250, 180 + i, 0, 0, "
            "case when i % 21 = 0 then 180 + i else 0 end from generate_series(1, 60) i "
            "where i % 7 = 3 or i % 21 = 0;"
            "insert into concediimedicale(idpers, luna, anul, cod, zilecmru, sumacmru) "
            "select i, 3, 2012, '02', 2, 160 from generate_series(1, 60) i where i % 14 = 5;"
            "insert into coasigurati(idpers, nume, esteinintretinere) "
            "select i, 'C', true from generate_series(1, 60) i, generate_series(1, i % 3) k;"
            "insert into conturilabanci(idpers, luna, anul, idbanca, sumalichidare, sumaprima, sumastimulent) "
            "select i, 3, 2012, 1 + k % 2, 100, 50, 20 from generate_series(1, 60) i, generate_series(1, i % 3) k "
            "where i % 2 = 1;"
            "insert into bazacalcul(idpers, bazaco1, zco1, bazaco2, zco2, bazaco3, zco3) "
            "select i, 2000 + i * 10, 21, 2100, 20, 2200, 22 from generate_series(1, 60) i where i % 3 = 0;"
            "analyze");
    }

    // Meant for counts and whole sums, as the value is read as an integer. A count of differences
    // is also 0 when both sides are empty, which is why the tests assert row counts before they
    // trust a 0.
    long long Numar(const QString& sql) { return pg->scalar(sql).toLongLong(); }

    // calcul_stat's result columns that hold numbers and are not codes.
    QStringList ColoaneNumerice()
    {
        // "limit 0" brings the column descriptions without rows, and the plain libpq call is used
        // because the types are needed too. A failed query has no fields, so the list comes back
        // empty; the tests that assert more than 150 columns catch that.
        PGresult* r = PQexec(pg->get(), "select * from calcul_stat(0, 3, 2012, 0, 0, 1) limit 0");
        QStringList c;
        for (int i = 0; i < PQnfields(r); ++i) {
            const QString n = QString::fromUtf8(PQfname(r, i));
            const Oid t = PQftype(r, i);
            // These are PostgreSQL's fixed type oids, 23 for int4 and 1700 for numeric. Columns of
            // other types, such as names and yes/no flags, drop out here. A new numeric column
            // joins the comparisons by itself, so one that is a key or a code has to be added to
            // Coduri.
            if ((t == 23 || t == 1700) && !Coduri.count(n))
                c << n;
        }
        // The result belongs to the caller of PQexec. The names were copied into QStrings above,
        // so nothing in the list points into it any more.
        PQclear(r);
        return c;
    }

    // The rows of a summary that differ from calcul_stat's rows summed by the key given.
    long long DiferenteCentralizator(const QString& functie, const QString& cheie)
    {
        // The three lists must stay in step, because the rows are compared by position. For the
        // column avans they receive "sum(avans) as avans", "z.avans" and "s.avans".
        QStringList sume, din_z, din_s;
        for (const QString& c : ColoaneNumerice()) {
            sume << QStringLiteral("sum(%1) as %1").arg(c);
            din_z << "z." + c;
            din_s << "s." + c;
        }
        // The full join keeps a group that only one side has, and "is distinct from" treats null
        // as a value, so such a group counts as a difference instead of vanishing. In the summary
        // idpers holds the number of persons, hence the comparison with count(distinct idpers),
        // and idsectie holds whichever key was grouped by. The five texts go into one arg call,
        // which fills them in a single pass, so a percent sign in one of them is not taken for a
        // placeholder.
        return Numar(QStringLiteral("select count(*) from calcul_centralizator(3, 2012, %1, 0) z "
                                    "full join (select %2 as cheie, count(distinct idpers) as persoane, %3 "
                                    "from calcul_stat(0, 3, 2012, 0, 0, 1) group by 1) s on s.cheie = z.idsectie "
                                    "where (z.idpers, %4) is distinct from (s.persoane, %5)")
                         .arg(functie, cheie, sume.join(", "), din_z.join(", "), din_s.join(", ")));
    }
};

// The summary is checked in its three forms, over all the columns of ColoaneNumerice at once. The
// last check adds up the card accounts: among the odd persons, ten have one account and ten have
// two, so 30 accounts at 20 each make 600.
TEST_F(Acord, TheSummaryIsTheStatementsRowsSummedBySectionOrStaffType)
{
    // Guards the list itself: if the query for the columns failed, the comparisons below would
    // have next to nothing to compare.
    ASSERT_GT(ColoaneNumerice().size(), 150);
    // The 60 generated people and the second contract of person 3, which is a person row of its
    // own and so a statement row of its own.
    ASSERT_EQ(Numar("select count(*) from calcul_stat(0, 3, 2012, 0, 0, 1)"), 61);
    // The third argument picks the grouping. With false and with null the summary goes by section,
    // so both are held against the same key.
    EXPECT_EQ(DiferenteCentralizator("false", "idsectie"), 0);
    EXPECT_EQ(DiferenteCentralizator("null", "idsectie"), 0);
    // With true the summary goes by staff type and returns that type in its idsectie column. A
    // person without a type counts under 0, hence the coalesce: a null key would match nothing in
    // the join.
    EXPECT_EQ(DiferenteCentralizator("true", "coalesce(tipcadru, 0)"), 0);
    // One row for each of the four sections. Person 61 adds none, as he takes over the section of
    // person 3, which is section 4.
    EXPECT_EQ(Numar("select count(*) from calcul_centralizator(3, 2012, false, 0)"), 4);
    // The card part of the bonuses: 20 on each of a person's accounts of the month.
    EXPECT_EQ(Numar("select sum(cardstimulente) from calcul_centralizator(3, 2012, false, 0)"),
              Numar("select sum(sumastimulent) from conturilabanci where luna = 3 and anul = 2012"));
}

// Names that are unambiguous in the summary alone can clash once it is joined with other tables,
// so the text is run in full, with the joins it has in the program. Three of the sums are then
// checked against the statement.
TEST_F(Acord, TheWorkPointSummaryOfTheProgramRunsOverEveryColumnItNames)
{
    // The summary by work point as the program writes it, over its 123
    // columns, each taken from the summary (centr.): punctelucru has a column
    // impozit of its own, so the program's text must name the summary's.
    const QStringList k3 = {
        "orelucrate", "orenemotivate", "oreinvoire", "orenoapte", "orestopproductie", "ziledelegatie", "orenormale",
        "orepezi", "zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecmriscu", "zilecfs",
        "tarifar", "seflucrat", "salbazalucrat", "sumaoresuplim", "sumanoapte", "primabruta", "salariul13",
        "sumastopproducetie", "sumaco", "suma_cmu", "suma_cma", "suma_cmr", "surplus_co", "drepturibrute",
        "sporuri1", "sporuri2", "sumaacord", "diferente", "numartichete", "participarelaprofit",
        "primaneimpozabila", "ajutordeces", "ajutorunitate", "diferentediurna", "salbrut", "somaj", "cas", "cass",
        "min_acord", "min_regie", "min_pauza", "suma_min_acord", "suma_min_regie", "suma_min_pauza",
        "pensieocupationala", "venitnet", "deducere", "venitdebaza", "impozit", "salnet", "primaneta",
        "salariul13net", "avans", "avansco", "cardlichidare", "cardavans", "cardavansco", "cardprime",
        "cardstimulente", "cardsalariul13", "zilecmneplatit", "zilecmfarasomaj", "oresup1", "oresup2", "retineri",
        "drnete", "restplata", "salbaza", "bazaco", "norma_somaj", "baza_somaj", "zilenel", "cassperantd",
        "cassperantv", "plusbazacas", "suma_cmru", "oresd", "sumaoresd", "stimulente", "stimulente_somaj",
        "stimulente_cas", "stimulente_sanatate", "stimulente_impozit", "stimulente_nete", "penalizari_procent",
        "penalizari_suma", "restplata_cu_card", "indcs", "debit_impozit", "prima_somaj", "prima_cas",
        "prima_sanatate", "prima_impozit", "primavacanta", "primavacantaacordata", "zile_cml", "suma_cml",
        "oreplora", "sumaplora", "orecumul", "sumacumul", "oregarda1", "oregarda2", "sumagarda1", "sumagarda2",
        "sumacercetare", "oremasterat", "sumamasterat", "orepsiho", "sumapsiho", "venituriproprii",
        "indprofconsultanti", "valoarecuponpensie", "prima8", "prima10", "sumacursuri", "sumacercetareacordata",
        "sumacursuriacordata"};
    // Catches a name lost or doubled while the list is edited, which the query itself would not
    // report.
    ASSERT_EQ(k3.size(), 123);
    // Each sum ends in a comma, because the fixed part of the text goes on with p.denumire. The
    // cast lets integer and numeric columns be summed in the same way.
    QString sql = QStringLiteral("select ");
    for (const QString& c : k3)
        sql += QStringLiteral("sum(cast(centr.%1 as numeric))  as %1,").arg(c);
    // The joins are inner ones written in the where clause, so sections without a work point fall
    // out. Only sections 2 and 3 are given work point 1, and the people of sections 1 and 4 are
    // not in the result.
    sql += QStringLiteral("p.denumire as nume from salarii0001.calcul_centralizator(3,2012, false,0) as centr,"
                          "salarii0001.punctelucru as p,salarii0001.sectii as s where s.id=centr.idsectie and "
                          "s.id_punctlucru=p.id group by p.id,p.denumire order by p.denumire");
    const auto r = Randuri(*pg, sql);
    // Must stop the test when it fails, since r[0] is read next.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Text("nume"), QStringLiteral("FILIALA"));
    // Sections 2 and 3 make the work point.
    for (const QString& c : {QStringLiteral("salbrut"), QStringLiteral("restplata"), QStringLiteral("orelucrate")})
        EXPECT_EQ(r[0].Text(c).toLongLong(),
                  Numar(QStringLiteral("select sum(%1) from calcul_stat(0, 3, 2012, 0, 0, 1) where idsectie in (2, 3)")
                            .arg(c)))
            << c.toStdString();
}

// The same allowances are reached by four roads: the lines of each person, the two sums of the
// statement, the totals by kind and the breakdown by section. The lines are the common measure, so
// a failure in one check alone points at the function named in it. The hours handed over are the
// days of zlp at the daily norm plus the hours worked: for person 5, 4 * 2 + 76 = 84.
TEST_F(Acord, AllowanceLinesAddUpToTheStatementAndToTheTotals)
{
    // Each row's lines with the arguments the payroll sheet gives them.
    const QString linii = QStringLiteral(
        "select c.idpers, c.idsectie, c.sporuri1, c.sporuri2, s.* from calcul_stat(0, 3, 2012, 0, 0, 1) c "
        "cross join lateral calcul_sporuri(c.idpers, 3, 2012, trunc(c.orepezi * c.zlp + c.orelucrate), c.orepezi, "
        "c.tarifarut, c.baza2009, c.sumaacord) s");
    // Without lines that carry money the equalities below would hold trivially.
    ASSERT_GT(Numar("select count(*) from (" + linii + ") x where sumastat <> 0"), 100);
    // Permanent kinds must add up to sporuri1 and the others to sporuri2. A sum over no lines is
    // null while the statement shows 0, so both sums pass through coalesce. The left join keeps
    // people without any line, such as person 61, in the comparison.
    EXPECT_EQ(Numar("select count(*) from calcul_stat(0, 3, 2012, 0, 0, 1) c left join lateral ("
                    "select sum(s.sumastat) filter (where s.permanent) as p, sum(s.sumastat) filter (where not "
                    "s.permanent) as n from calcul_sporuri(c.idpers, 3, 2012, trunc(c.orepezi * c.zlp + "
                    "c.orelucrate), c.orepezi, c.tarifarut, c.baza2009, c.sumaacord) s) x on true "
                    "where (coalesce(x.p, 0), coalesce(x.n, 0)) is distinct from (c.sporuri1, c.sporuri2)"),
              0);
    // Totals by kind, where the full join also reports a kind that just one side has. sumai is
    // compared beside sumastat, as the lines carry both.
    EXPECT_EQ(Numar("select count(*) from calcul_total_sporuri(3, 2012, -2, 0) t full join (select id, "
                    "sum(sumastat) as v, sum(sumai) as i from (" + linii + ") x group by id) x on x.id = t.idspor "
                    "where (t.sumastat, t.sumai) is distinct from (x.v, x.i)"),
              0);
    // Compares the totals with the statement directly, without calcul_sporuri in between, so an
    // error shared by the lines and the totals would still show.
    EXPECT_EQ(Numar("select sum(sumastat) from calcul_total_sporuri(3, 2012, -2, 0)"),
              Numar("select sum(sporuri1 + sporuri2) from calcul_stat(0, 3, 2012, 0, 0, 1)"));
    // The having clause drops sections whose allowances sum to 0, because the breakdown is
    // expected to have no row for them. Kept, they would stand as 0 against a missing row and
    // count as a difference.
    EXPECT_EQ(Numar("select count(*) from (select idsectie, sum(sumastat) as v from "
                    "calcul_desfasurator_sporuri(3, 2012, false) group by idsectie) d full join (select idsectie, "
                    "sum(sporuri1 + sporuri2) as v from calcul_stat(0, 3, 2012, 0, 0, 1) group by idsectie "
                    "having sum(sporuri1 + sporuri2) <> 0) c on c.idsectie = d.idsectie where d.v is distinct from c.v"),
              0);
}

// Deductions are taken at two moments, from the final pay and from the advance, and
// calcul_retineri is called once for each. The statement's columns are compared with the final
// pay's lines, while the totals by kind must cover both sets.
TEST_F(Acord, DeductionLinesAddUpToTheStatementAndToTheTotals)
{
    // The net from which these lines may be taken is the expression of NetFoaie. It must stay the
    // one the payroll sheet uses: the cap on the deductions depends on it, so another net would
    // give other amounts wherever the money runs out.
    const QString lichidare = QStringLiteral(
        "select c.idpers, r.* from calcul_stat(0, 3, 2012, 0, 0, 1) c cross join lateral calcul_retineri(c.idpers, "
        "3, 2012, %1, c.tarifarut, c.salbaza, c.salbrut, c.salnet, 0, true, false) r").arg(NetFoaie);
    // The same call with the advance as the sum available and the last argument true, which
    // selects the deductions marked dinavans. In the generated company that is kind 5.
    const QString avans = QStringLiteral(
        "select c.idpers, r.* from calcul_stat(0, 3, 2012, 0, 0, 1) c cross join lateral calcul_retineri(c.idpers, "
        "3, 2012, c.avans, c.tarifarut, c.salbaza, c.salbrut, c.salnet, 0, true, true) r");
    // More than 60 lines with money in them, so that the sums below compare real amounts.
    ASSERT_GT(Numar("select count(*) from (" + lichidare + ") x where sumastat <> 0"), 60);
    // The advance has fewer lines: one deduction kind is taken from it, and only the people with
    // an even number receive an advance.
    ASSERT_GT(Numar("select count(*) from (" + avans + ") x where sumastat <> 0"), 5);
    // Some deductions run out of net.
    ASSERT_GT(Numar("select count(*) from (" + lichidare + ") x where sumastat < suma"), 0);
    // Kinds with dreptnet are rights paid out, not amounts held back, so they go to drnete and
    // stay out of retineri. The union fee is counted twice on purpose, inside retineri and again
    // alone in sindicat. Null sums become 0 for people who have no line of a sort.
    EXPECT_EQ(Numar(QStringLiteral(
                  "select count(*) from calcul_stat(0, 3, 2012, 0, 0, 1) c left join lateral (select "
                  "sum(r.sumastat) filter (where not r.dreptnet) as ret, sum(r.sumastat) filter (where r.dreptnet) "
                  "as dr, sum(r.sumastat) filter (where r.edesindicat and not r.dreptnet) as sind from "
                  "calcul_retineri(c.idpers, 3, 2012, %1, c.tarifarut, c.salbaza, c.salbrut, c.salnet, 0, true, "
                  "false) r) x on true where (coalesce(x.ret, 0), coalesce(x.dr, 0), coalesce(x.sind, 0)) is "
                  "distinct from (c.retineri, c.drnete, c.sindicat)")
                  .arg(NetFoaie)),
              0);
    // "union all" keeps equal lines apart, where a plain union would merge them and lose money
    // from the sum. The total names its key idspor for deductions as well, hence the join of id
    // with idspor.
    EXPECT_EQ(Numar("select count(*) from calcul_total_retineri(3, 2012, -2, 0) t full join (select id, "
                    "sum(sumastat) as v from (" + lichidare + " union all " + avans + ") x group by id) x "
                    "on x.id = t.idspor where t.sumastat is distinct from x.v"),
              0);
    // Each deduction's slip adds up to its total; on the funds' sick pay, to
    // what the persons' lines say of it.
    EXPECT_EQ(Numar("select count(*) from calcul_total_retineri(3, 2012, -2, 0) t where t.sumastat is distinct from "
                    "(select sum(b.sumastat) from calcul_borderou_retinere(3, 2012, t.idspor, false, false) b)"),
              0);
    // The generated sick leave has to reach some deduction lines, otherwise the next comparison
    // would set null against null throughout.
    ASSERT_GT(Numar("select count(*) from (" + lichidare + ") x where sumamedical <> 0"), 5);
    // Starting from the retineri table brings in each kind, also one without a line. Zeros are
    // passed for the pay amounts because just sumamedical is read, and t.dinavans asks for each
    // kind at the moment it belongs to. Leaving out the lines of 0 makes the sum null for a kind
    // without sick pay, which equals the null of an empty slip.
    EXPECT_EQ(Numar(QStringLiteral(
                  "select count(*) from retineri t where (select sum(b.sumastat) from calcul_borderou_retinere(3, "
                  "2012, t.id, null, true) b) is distinct from (select sum(r.sumamedical) from (select distinct "
                  "idpers from calcul_stat(0, 3, 2012, 0, 0, 1)) p cross join lateral calcul_retineri(p.idpers, 3, "
                  "2012, 0, 0, 0, 0, 0, 0, true, t.dinavans) r where r.id = t.id and r.sumamedical <> 0)")),
              0);
}

// Premiums, bonuses and sick pay each have a statement of their own and a summary or a counterpart
// in calcul_stat, and each pair is compared. The net is also worked out again from the gross, so
// the contributions must account for the whole difference.
TEST_F(Acord, PremiumsBonusesAndSickPayAddUp)
{
    const QString stat = QStringLiteral("calcul_stat(0, 3, 2012, 0, 0, 1)");
    // The amount is part of the join condition, so a person whose premium differs stays unmatched
    // on both sides and is counted. People without a premium must be matched too, with 0 on each
    // side, as a null would equal nothing.
    EXPECT_EQ(Numar("select count(*) from calcul_stat_suma(0, 3, 2012, 0, 0, 0, 0, 0) p full join " + stat +
                    " c on c.idpers = p.idpers and c.primabruta = p.prima where p.idpers is null or c.idpers is null"),
              0);
    // Premiums go to the people whose number divides by 4, and those are all in section 1. The
    // comparison is therefore about one row, with a gross of 15 * 300 + 480 = 4980. Sections
    // without a premium are filtered out, since the summary has no row for them.
    EXPECT_EQ(Numar("select count(*) from calcul_centralizator_prime(3, 2012, 0, 0, 0) z full join (select idsectie, "
                    "sum(prima) as p, sum(prima_nete) as n, sum(prima_card) as k from calcul_stat_suma(0, 3, 2012, 0, "
                    "0, 0, 0, 0) where prima > 0 group by idsectie) s on s.idsectie = z.idsectie where (z.prima, "
                    "z.prima_nete, z.prima_card) is distinct from (s.p, s.n, s.k)"),
              0);
    // Bonuses go to the people whose number divides by 5, and these twelve are spread over all
    // four sections. The gross comes to 12 * 200 + 390 = 2790.
    EXPECT_EQ(Numar("select count(*) from calcul_centralizator_stimulente(3, 2012) z full join (select idsectie, "
                    "sum(stimulente) as p, sum(stimulente_nete) as n from calcul_stat_stimulente(0, 3, 2012) where "
                    "stimulente > 0 group by idsectie) s on s.idsectie = z.idsectie where (z.stimulente, "
                    "z.stimulente_nete) is distinct from (s.p, s.n)"),
              0);
    // Gross, contributions and tax of each: the net is what is left.
    EXPECT_EQ(Numar("select count(*) from calcul_stat_suma(0, 3, 2012, 0, 0, 0, 0, 0) where prima_nete <> prima - "
                    "prima_somaj - prima_cas - prima_sanatate - prima_impozit"),
              0);
    // The sick pay of the medical-leave statement is the statement's.
    EXPECT_EQ(Numar("select sum(salbrut) from calcul_stat_medicale(3, 2012)"),
              Numar("select sum(suma_cmu + suma_cmru + suma_cma + suma_cml + suma_cmr) from " + stat));
    // This statement holds the part of the sick pay borne by the funds, so suma_cmu and suma_cmru,
    // which are in the sum above, are left out here.
    EXPECT_EQ(Numar("select sum(salbrut) from calcul_stat_medicale_asigurari(3, 2012)"),
              Numar("select sum(suma_cma + suma_cml + suma_cmr) from " + stat));
    // Makes sure that the leave of persons 21 and 42, the two generated with sumacml, really gets
    // into the statement. The sums above would also agree if it were missing on both sides.
    EXPECT_GT(Numar("select count(*) from calcul_stat_medicale(3, 2012) where zile_cml > 0"), 0);
}

// The payslip function lays four statement rows side by side, and the test unfolds them again by
// position. Both calls ask for section 1 in order 2, as row i of the statement is looked for at a
// fixed place and any other order would compare different people.
TEST_F(Acord, FourPayslipsToARowHoldTheStatementsRowsInItsOrder)
{
    const auto stat = Stat("calcul_stat(1, 3, 2012, 0, 2, 1)");
    const auto randuri = Randuri(*pg, "select * from prepare_fluturasi_norvila(3, 2012, 1, 2)");
    // Section 1 has 15 people, so the payslips fill three rows and leave a fourth one incomplete.
    // That covers full rows as well as the end of the list.
    ASSERT_GT(stat.size(), 8u);
    // Rounds up to whole rows: (15 + 3) / 4 = 4.
    ASSERT_EQ(randuri.size(), (stat.size() + 3) / 4);
    for (size_t i = 0; i < stat.size(); ++i) {
        // Row i / 4 and place i % 4 locate the payslip. The first place has plain column names and
        // the others end in 2, 3 or 4: person 5 of the list is in row 1 at place 1, so his name is
        // in nume2.
        const Rand& r = randuri[i / 4];
        const QString sufix = i % 4 == 0 ? QString() : QString::number(i % 4 + 1);
        for (int j = 0; j < stat[i].coloane.size(); ++j) {
            const QString c = stat[i].coloane[j];
            // A null of the statement may come out of the payslip function as null or as 0, and
            // both are accepted. Anything else in its place leaves the expected text empty, so the
            // comparison below fails.
            QString asteptat = stat[i].valori[j];
            if (stat[i].nule[j] && r.Are(c + sufix) && !r.nule[r.coloane.indexOf(c + sufix)])
                asteptat = r.Text(c + sufix) == "0" ? "0" : QString();
            EXPECT_EQ(r.Text(c + sufix), asteptat) << "person " << i << " column " << c.toStdString();
        }
    }
}

// A period compared with its exact copy is the zero point of the difference functions: whatever is
// not 0 here comes from the function and not from the data.
TEST_F(Acord, AnIdenticalLaterPeriodDiffersInNothing)
{
    PerioadaUlterioara();
    // Every amount and count of every row is 0 ...
    QStringList sume;
    // Absolute values keep a plus in one column from cancelling a minus in another, so the grand
    // total is 0 only when the amounts in it are.
    for (const QString& c : ColoaneNumerice())
        sume << QStringLiteral("abs(%1)").arg(c);
    // These eight columns are taken out of the sum, as they are not expected to be 0. orepezi, for
    // one, stays at the period's own 4 or 8 hours, which the comparison of the other columns
    // further down relies on. removeAll does nothing when the text is absent, so a renamed column
    // would stay in the sum and show up as a failure.
    sume.removeAll(QStringLiteral("abs(orepezi)"));
    sume.removeAll(QStringLiteral("abs(orenorma)"));
    sume.removeAll(QStringLiteral("abs(orenormale)"));
    sume.removeAll(QStringLiteral("abs(normalunii)"));
    sume.removeAll(QStringLiteral("abs(penalizari_procent)"));
    sume.removeAll(QStringLiteral("abs(majorare_15)"));
    sume.removeAll(QStringLiteral("abs(indcs)"));
    sume.removeAll(QStringLiteral("abs(zi_avans)"));
    // Checked after the removals, so that the sum is known to cover the bulk of the columns.
    ASSERT_GT(sume.size(), 150);
    // One difference row for each statement row. Together with this equal count, the one-way
    // "except all" below is enough: with as many rows on both sides, none can be left over on the
    // other.
    EXPECT_EQ(Numar("select count(*) from calcul_stat_diferente(0, 3, 2012, 'salarii0002')"),
              Numar("select count(*) from calcul_stat(0, 3, 2012, 0, 0, 1)"));
    // A single number covers the whole company. To find the cause of a failure, select the columns
    // of the list one by one.
    EXPECT_EQ(Numar("select sum(" + sume.join(" + ") + ") from calcul_stat_diferente(0, 3, 2012, 'salarii0002')"), 0);
    // ... and the other columns are the period's own.
    EXPECT_EQ(Numar("select count(*) from (select idpers, nume, marca, orepezi, idsectie, platestecas, cnp "
                    "from calcul_stat_diferente(0, 3, 2012, 'salarii0002') except all select idpers, nume, marca, "
                    "orepezi, idsectie, platestecas, cnp from calcul_stat(0, 3, 2012, 0, 0, 1)) x"),
              0);
    // The allowance lines of every person differ in nothing either.
    EXPECT_EQ(Numar("select count(*) from personal p cross join lateral calcul_sporuri_diferenta(p.id, 3, 2012, 0, "
                    "0, 0, 0, 'salarii0002') s where s.sumastat <> 0 or s.procent <> 0"),
              0);
}

// Every person's difference of allowances against a later period that
// changed them (tariffs, hours, a line's percent and amount, a person's
// month gone and a new person) is his rows of the whole month's difference:
// allowances of every mode, on the 2009 base and on a base of allowances,
// part time, an unequal norm and a second contract.
TEST_F(Acord, EveryPersonsDifferenceOfAllowancesIsHisRowsOfTheWholeMonths)
{
    // The copy is taken before the changes, so the differences found are exactly those made by the
    // statements that follow.
    PerioadaUlterioara();
    // The search path is switched so that the unqualified names change the later period, and it is
    // set back at the end because the other queries expect salarii0001. Person 4 gets 40 more
    // tariff and 4 % 3 * 8 = 8 hours less, and person 6 gets 60 more tariff along with changed
    // lines. Person 7 has no month in the later period, and person 500 exists there alone. The ids
    // from 9000 on keep clear of the copied ones.
    pg->exec("set search_path = salarii0002, public;"
             "update salarizare set tarifar = tarifar + 10 * idpers, orelucrate = orelucrate - idpers % 3 * 8, "
             "baza2009 = baza2009 + 50 where idpers % 2 = 0;"
             "update persoanesporuri set procent = procent + 5, suma = suma + 20, nrore = nrore + 2 "
             "where idpers % 3 = 0;"
             "delete from persoanesporuri where idpers = 7; delete from salarizare where idpers = 7;"
             "insert into personal(id, nume, prenume, marca, idsectie, orepezi, orenormale, arefunctiedebaza) "
             "values (500, 'NOU', 'P', '500', 1, 8, 8, true);"
             "insert into salarizare(id, idpers, luna, anul, tarifar, orelucrate) values "
             "(9000, 500, 3, 2012, 1800, 160);"
             "insert into persoanesporuri(id, idpers, idspor, luna, anul, procent, suma, nrore) values "
             "(9000, 500, 1, 3, 2012, 10, 0, 0), (9001, 500, 6, 3, 2012, 7, 0, 0);"
             "set search_path = salarii0001, public");
    // Compares the persons' own calls with the month's difference, and returns how many rows were
    // compared and how many differed.
    const DiferenteSporuri d = SporuriDiferentaPeLuna(QStringLiteral("salarii0002"));
    // Without a good number of compared rows, the 0 that follows would say nothing.
    EXPECT_GT(d.randuri, 100);
    EXPECT_EQ(d.diferite, 0);
}

// The texts are kept with the spacing, semicolons and schema prefixes of their callers, because
// what is tested is that such a text runs and returns the columns read from it. The values are
// left to the other tests.
TEST_F(Acord, TheCallersTextsRunAndFindTheColumnsTheyRead)
{
    // Some of the texts name salarii0002, so the second period has to be there before they run.
    PerioadaUlterioara();
    // The loop below demands at least one row from each text that lists columns. These rows and
    // the selectat flag serve the texts that read social aid, attendance and the selected
    // sections.
    pg->exec("insert into ajutor_social(nume, suma, plateste_sanatate, procent_impozit) values ('X', 300, true, 16);"
             "insert into arhiva(marca, data, minute) values ('1', '2012-03-01', 60);"
             "update sectii set selectat = true");
    // An empty column list means that the text just has to run, and its result may be empty.
    struct Apel {
        QString text;
        QStringList coloane;
    };
    const QString s = QStringLiteral("salarii0001.");
    // Optional arguments appear both given and left out, as in the two calls of calcul_sporuri
    // with eight and with seven arguments. A change to a function's signature or defaults has to
    // keep both forms working. Texts without a prefix find their function through the search path.
    const std::vector<Apel> apeluri = {
        {"select * from " + s + "calcul_centralizator(3,2012,null,0);",
         {"nume", "idpers", "idsectie", "marca", "gratuitati", "orel329", "zile_st", "suma_st", "tichete_cadou",
          "tichete_cadou_salariati", "valoare_tichete", "suma_majorare_15", "activitatiproprii", "bonus",
          "debit_anterior", "debit_urmator", "orelucrate_regie", "suma_ingrijire_copil", "suma_tichete_compensate",
          "suma_zlp", "zile_crestere_copil", "zlp", "surplus_co"}},
        {"select * from " + s + "calcul_centralizator(3,2012,false,0) where idsectie=1 or idsectie=2", {"nume"}},
        {"select * from salarii0002.calcul_centralizator(3,2012,false,1)", {"idsectie", "salbazalucrat"}},
        {"select * from " + s + "calcul_sporuri(5,3,2012,168,8,2100,1500,0);",
         {"id", "denumire", "procent", "modcalcul", "nrore", "sumastat", "sumai", "permanent"}},
        {"select * from " + s + "calcul_sporuri(5,3,2012,176,7.5,2100,1500)", {"sumai", "permanent"}},
        {"select * from " + s + "calcul_sporuri_diferenta(5,3,2012,0,8,0,0,'salarii0002')",
         {"id", "procent", "modcalcul", "nrore", "sumastat"}},
        {"select * from " + s + "calcul_retineri(5,3,2012,900,2100,2310,2500,1500,0,true,false);",
         {"id", "denumire", "procent", "sumastat"}},
        {"select * from " + s + "calcul_retineri(3,3,2012,462,2100,2310,1900,0,4,true,false)", {"id", "sumamedical"}},
        {"select * from " + s + "calcul_desfasurator_sporuri(3,2012,false)  where idsectie=1",
         {"idsectie", "denumiresectie", "idspor", "denumirespor", "sumastat"}},
        {"select * from " + s + "calcul_borderou_retinere(3,2012, 2, null,false);",
         {"idsectie", "marca", "nume", "prenume", "suma", "sumastat"}},
        {"select * from " + s + "sectii as se, " + s + "calcul_borderou_retinere(3,2012, 2, false,false) as cb "
         "where se.id = cb.idsectie and se.id_punctlucru = 1;",
         {"marca", "suma", "sumastat"}},
        {"select * from " + s + "calcul_total_sporuri(3,2012,-2,0); ", {"denumirespor", "sumastat"}},
        {"select * from " + s + "calcul_total_retineri(3,2012,100,1) order by denumirespor; ",
         {"denumirespor", "sumastat", "idspor"}},
        {"select * from calcul_total_retineri(3,2012,-2,0)", {"idspor", "sumastat"}},
        {"select * from " + s + "calcul_stat_suma(1,3,2012,0,0,0,0,0)\nwhere (prima > 0)",
         {"idpers", "nume", "prenume", "marca", "functia", "prima", "prima_somaj", "prima_cas", "prima_sanatate",
          "prima_impozit", "prima_nete", "prima_card"}},
        {"select * from " + s + "calcul_stat_suma(1,3,2012,0,0,0,0,0) where (idpers=4)  or (idpers=8) ", {"prima"}},
        {"select * from " + s + "calcul_stat_suma(1,3,2012,8,0,0,0,0)", {"prima", "prima_nete"}},
        {"select * from " + s + "calcul_stat_stimulente(1,3,2012) where stimulente >0;",
         {"idpers", "nume", "prenume", "marca", "functia", "stimulente", "stimulente_somaj", "stimulente_cas",
          "stimulente_sanatate", "stimulente_impozit", "stimulente_nete", "stimulente_card"}},
        {"select * from " + s + "calcul_centralizator_prime(3,2012,0,0,0);",
         {"denumire", "prima", "prima_somaj", "prima_cas", "prima_sanatate", "prima_impozit", "prima_nete",
          "prima_card"}},
        {"select * from " + s + "calcul_centralizator_stimulente(3,2012);",
         {"nume", "stimulente", "stimulente_somaj", "stimulente_cas", "stimulente_sanatate", "stimulente_impozit",
          "stimulente_nete", "stimulente_card"}},
        {"select sum(stimulente) as total from " + s + "calcul_centralizator_stimulente(3,2012);", {"total"}},
        {" select * from " + s + "calcul_stat_medicale(3,2012)  as st," + s + "sectii as s where s.id=st.idsectie",
         {"idsectie", "denumire", "marca", "nume", "prenume", "functia", "zilecmu", "zilecmriscu", "zilecmbfunass",
          "zilecmfambp", "suma_cmu", "suma_cmru", "suma_cml", "suma_cma", "suma_ingrijire_copil", "suma_cmr",
          "salbrut", "somaj", "cas", "cass", "impozit", "idpers", "restplata", "tarifar", "salbaza", "tb",
          "salariul13net", "orecumul"}},
        {"select * from " + s + "calcul_stat_medicale_asigurari(3,2012)  as st," + s +
             "sectii as s where s.id=st.idsectie",
         {"denumire", "suma_cma", "tb"}},
        {"select * from " + s + "calcul_stat_ajutor_social(3,2012)",
         {"nume", "prenume", "cnp", "serie", "numar", "suma", "suma_calc", "incalzire", "diferente", "sanatate",
          "impozit", "restplata", "id", "date_angajarii", "idcasaasigurari"}},
        {"select * from " + s + "calcul_stat_diferente(1,3,2012,'salarii0002')",
         {"nume", "salbrut", "tarifarut", "baza2009", "cs_st", "suma_st", "gratuitati", "debit_anterior"}},
        {"select * from " + s + "prepare_fluturasi_norvila(3,2012,1,1)",
         {"nume", "nume2", "nume3", "nume4", "banca1", "sbanca3", "banca24", "sbanca34", "brutfaramedicale4",
          "zilecc3", "sindicat2", "orenorma4"}},
        {"select * from salarii0002.validare_sporuri(3,2012)", {}},
        {"select generare_serii_tichete as final from  " + s +
             "generare_serii_tichete('1', '5000', 3,2012,'t','{1,2}','{}','ordine')",
         {"final"}},
        {"select * from " + s + "stat_functii_invatamant(3, 2012) order by tip_personal, ordine, functie, nume, "
         "prenume",
         {"tipcadru", "tip_personal", "nume", "prenume", "functie", "studii", "grad", "transa", "postocupat",
          "postcumul", "postplora", "total", "norma_didactica", "ore_cumul", "ore_plora", "tarifar", "spor1",
          "spor12", "difsimultan", "difrural", "sumanoapte", "prima", "suma_plora", "suma_cumul", "total_drepturi",
          "total_drepturi_63", "ordine"}},
        {"select * from " + s + "statinspectorat(3,2012) where idsectie in (select id from " + s +
             "sectii where selectat = 't')",
         {"idsectie", "numesiprenume", "functia", "tarifar", "altesporuri", "brut2009", "nouabaza", "sporuriafara",
          "compensatie", "brut2010"}},
        {"select * from " + s + "prezenta_pe_causale() order by nume ", {"nume", "marca", "zl1", "zl31"}},
    };
    // Runs the texts one after the other, each first for errors, then for rows, then for columns.
    for (const Apel& a : apeluri) {
        std::vector<Rand> r;
        try {
            r = Randuri(*pg, a.text);
        } catch (const std::exception& e) {
            // A text that fails is reported with the server's message and the loop goes on, so one
            // run shows all the texts that fail in this way.
            ADD_FAILURE() << a.text.toStdString() << ": " << e.what();
            continue;
        }
        // Comes before the check for rows, so a text without listed columns is not required to
        // return any.
        if (a.coloane.isEmpty())
            continue;
        // Ends the whole test, unlike a missing column: front() may not be called on an empty
        // result.
        ASSERT_FALSE(r.empty()) << a.text.toStdString();
        // The first row is enough, since the rows of a result share their columns.
        for (const QString& c : a.coloane)
            EXPECT_TRUE(r.front().Are(c)) << a.text.toStdString() << " has no " << c.toStdString();
    }
    // Bound as the data modules bind them: every value sent as text.
    EXPECT_NO_THROW(Randuri(*pg, "select * from salarii0001.calcul_sporuri($1,$2,$3,$4,$5,$6,$7,$8);",
                            {"5", "3", "2012", "176", "7.5", "2100", "1500", "0"}));
    // Eight values are bound and the last three stay literals in the text. The server has to find
    // the function from untyped parameters, so a second version with similar arguments could make
    // this call ambiguous.
    EXPECT_NO_THROW(Randuri(*pg, "select * from salarii0001.calcul_retineri($1,$2,$3,$4,$5,$6,$7,$8,0,true,false);",
                            {"5", "3", "2012", "900", "2100", "2310", "2500", "1500"}));
    // Here "t" has to be accepted as the boolean that picks the grouping by staff type.
    EXPECT_NO_THROW(Randuri(*pg, "select * from salarii0001.calcul_centralizator($1,$2,$3,0);", {"3", "2012", "t"}));
    EXPECT_NO_THROW(Randuri(*pg, "select * from salarii0001.calcul_borderou_retinere($1,$2, $3, $4, $5);",
                            {"3", "2012", "2", "t", "f"}));
}

// One person's statement and allowances are his rows of the whole company's,
// to every column, a section's its rows: the bases of allowances (kind 6 on
// kinds 1 and 2) summed for the persons asked for alone give what they give
// summed for the month.
TEST_F(Acord, OnePersonOrSectionIsItsRowsOfTheWholeCompany)
{
    // The bases matter only for people who hold kind 6 together with kind 1 or 2. Those are the
    // ones whose number leaves 3 or 4 when divided by 6, twenty in all: person 3 has kinds 5, 6
    // and 1, person 4 has 6, 1 and 2.
    ASSERT_GT(Numar("select count(distinct a.idpers) from persoanesporuri a join persoanesporuri b "
                    "on b.idpers = a.idpers and b.luna = a.luna and b.idspor = 6 where a.idspor in (1, 2)"),
              10);
    // Counts rows found on one side alone, in both directions, and "except all" also notices a row
    // that occurs a different number of times. The alias c lands on the last item of the from
    // clause, so in a lateral join the text is that of the function's row without the person or
    // section before it. Comparing as text is strict: 12 and 12.00 differ.
    const QString diferente = QStringLiteral(
        "select count(*) from ((select c::text from %1 c except all select c::text from %2 c) union all "
        "(select c::text from %2 c except all select c::text from %1 c)) x");
    // The statement is called once for each person, with his id as the fourth argument, and the
    // rows put together must be those of the single call for the company.
    EXPECT_EQ(Numar(diferente.arg("personal p cross join lateral calcul_stat(0, 3, 2012, p.id, 0, 1)",
                                  "calcul_stat(0, 3, 2012, 0, 0, 1)")),
              0);
    // The same with the section as the first argument. A person in a section that does not exist
    // would be missing on this side and be counted.
    EXPECT_EQ(Numar(diferente.arg("sectii s cross join lateral calcul_stat(s.id, 3, 2012, 0, 0, 1)",
                                  "calcul_stat(0, 3, 2012, 0, 0, 1)")),
              0);
    // One person's allowances, on his month row's hours and tariff, are his
    // lines of the month as the statement values them.
    EXPECT_EQ(Numar(diferente.arg("(select r.idpers, s.id, s.sumastat, s.sumai from randuri_luna(3, 2012, 0, 0, 21) r "
                                  "join personal p on p.id = r.idpers cross join lateral "
                                  "calcul_sporuri(r.idpers, 3, 2012, r.ore, p.orepezi, r.tarif, 1) s)",
                                  "(select idpers, id, sum(sumastat) as sumastat, sum(sumai) as sumai "
                                  "from sporuri_luna(3, 2012, 0, 0) group by idpers, id)")),
              0);
}

// One person's statement and allowances read his allowance lines alone, not
// the month's: in a company of three thousand with bases of allowances, the
// rows read of the lines' table and its indexes are a few of his own.
TEST_F(Acord, OnePersonReadsHisAllowanceLinesAlone)
{
    // In a small table a full scan is cheap and would hardly show in the counts, so the month is
    // made large first.
    TreiMiiDePersoane();
    // For a table the counter gives the rows returned by sequential scans, and for an index the
    // entries returned. Adding the table and its indexes catches a reading of the whole month
    // whichever way the planner does it.
    const QString citite = QStringLiteral(
        "select pg_stat_get_xact_tuples_returned('persoanesporuri'::regclass) + "
        "(select coalesce(sum(pg_stat_get_xact_tuples_returned(x.indexrelid)), 0) from pg_index x "
        "where x.indrelid = 'persoanesporuri'::regclass)");
    const long long linii = Numar("select count(*) from persoanesporuri where luna = 3 and anul = 2012");
    // The 9000 added lines and the 180 generated ones make 9180, far above the limit of 12 set
    // below, so a scan of the month cannot pass for a reading of one person.
    ASSERT_GT(linii, 9000);
    // Person 2500 is one of those added, with three lines, one of them on a base.
    const QStringList apeluri = {"select count(*) from calcul_stat(0, 3, 2012, 2500, 0, 1)",
                                 "select count(*) from calcul_sporuri(2500, 3, 2012, 168, 8, 2000, 1)"};
    for (const QString& apel : apeluri) {
        // Twice: the first call makes the connection's plans. The counts
        // are the backend's own, which it sends on only outside a
        // transaction: inside one, what the call adds is the call's.
        for (int runda = 0; runda < 2; ++runda) {
            // The transaction must surround both readings of the counters and the call between
            // them, since these counters are kept for the current transaction.
            pg->exec("begin");
            const long long inainte = Numar(citite);
            // This is the call being measured, and it must also return something: reading few rows
            // proves nothing for a person who is not found.
            ASSERT_GT(Numar(apel), 0);
            // Taken before the rollback, after which the counts of this transaction are no longer
            // there to read.
            const long long n = Numar(citite) - inainte;
            pg->exec("rollback");
            // His 3 lines, read for themselves and for his bases.
            EXPECT_LE(n, 4 * 3) << apel.toStdString() << ", run " << runda;
        }
    }
}

// One person's difference against a later period of the firm reads, in each
// period, his month row and his allowance lines alone, not the month's: in a
// company of three thousand with bases of allowances, copied as the later
// period, a few rows of his own, the first calls and those of the plan kept
// for the connection alike.
TEST_F(Acord, OnePersonsDifferenceReadsHisRowsAloneInEachPeriod)
{
    // The people are added before the copy, so that both periods hold all three thousand.
    TreiMiiDePersoane();
    PerioadaUlterioara();
    // Only the later tariffs change, which gives each of his lines a difference. The analyze runs
    // again because the copied tables have just been filled.
    pg->exec("update salarii0002.salarizare set tarifar = tarifar + 100; analyze");
    // Two periods with two tables each give four counters, added into one number. The names carry
    // their schema, as both periods have tables of the same name.
    QStringList citite;
    for (const char* schema : {"salarii0001", "salarii0002"})
        for (const char* tabel : {"persoanesporuri", "salarizare"})
            citite << QStringLiteral(
                          "pg_stat_get_xact_tuples_returned('%1.%2'::regclass) + "
                          "(select coalesce(sum(pg_stat_get_xact_tuples_returned(x.indexrelid)), 0) from pg_index x "
                          "where x.indrelid = '%1.%2'::regclass)")
                          .arg(QLatin1String(schema), QLatin1String(tabel));
    // Checks the size of the copy, so that a full scan in the later period would show as clearly
    // as one in the first.
    ASSERT_GT(Numar("select count(*) from salarii0002.persoanesporuri where luna = 3 and anul = 2012"), 9000);
    // Person 2500's tariff rises by 100: 10 % of it on each of his first two
    // lines, 10 and 10, and on the third 10 % of its base, the tariff and
    // those two lines: 10 % of 100 + 10 + 10 = 12.
    EXPECT_EQ(Numar("select sum(sumastat) from calcul_sporuri_diferenta(2500, 3, 2012, 0, 8, 0, 0, 'salarii0002')"),
              32);
    // More calls than the server's first plans made for their values, so
    // that the plan it keeps is read too.
    for (int runda = 0; runda < 8; ++runda) {
        // PostgreSQL plans the first five executions of a prepared statement for their actual
        // values and may then keep one general plan. Eight rounds go past that point, and each has
        // its own transaction so that the counts start afresh.
        pg->exec("begin");
        const long long inainte = Numar("select " + citite.join(" + "));
        // The call being measured, with one difference row for each of his three lines.
        ASSERT_EQ(Numar("select count(*) from calcul_sporuri_diferenta(2500, 3, 2012, 0, 8, 0, 0, 'salarii0002')"),
                  3);
        // The limit below comes to 2 * 14 = 28 rows, while scanning the lines of both periods once
        // would already read 2 * 9180 = 18360.
        const long long n = Numar("select " + citite.join(" + ")) - inainte;
        pg->exec("rollback");
        // In each period his 3 lines, read for themselves and for his
        // bases, and his month row.
        EXPECT_LE(n, 2 * (4 * 3 + 2)) << "run " << runda;
    }
}
