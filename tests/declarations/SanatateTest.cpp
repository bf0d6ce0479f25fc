// The health declaration on the fixture company (DeclaratiiDb) with two
// houses, certificates of several codes, co-insured persons, social-aid
// beneficiaries and a rectification: annexes 3A, 3B, 3C and the
// medical-leave rows cm2 and cm1 worked out by hand; the rules of the
// employer row as a table of cases.
#include "SanatateDb.h"
#include "declarations/CalculSanatate.h"
#include "platform/core/Exceptions.h"
#include "tests/support/AltaStatie.h"

TEST_F(Sanatate, AnnexesOfTwoHousesWorkedByHand)
{
    const QStringList probleme = CalculDeclaratieSanatate(OptiuniSanatate{});
    // IONITA and TOMA have no house: named, never put on another.
    ASSERT_EQ(probleme.size(), 2);
    EXPECT_TRUE(probleme[0].contains(QStringLiteral("IONITA LIA"))) << probleme[0].toStdString();
    EXPECT_TRUE(probleme[1].contains(QStringLiteral("TOMA GIL"))) << probleme[1].toStdString();

    // Health 5.5 % of the gross less the medical amounts, a half up:
    // CAZAN 3000 -> 165; ENE 1500 -> 82.5 -> 83 and 600 -> 33, one "S" row
    // of 116; FILIP (a section without labour contracts) 800 -> 44, "CT";
    // ALBU 2100 -> 115.5 -> 116; BADEA 714 -> 39.27 -> 39; DUMA 1100 ->
    // 60.5 -> 61. Sick-leave days give "CM", technical unemployment "SS",
    // in that order before "S". Paid only at house B. Sections by name
    // (BIROU, COLAB, PRODUCTIE), persons by name; GHEORGHE's section is
    // passive. POP: 500 x 5.5 % = 27.5 -> 28, "TAS".
    const QList<QStringList> a3a = {
        R({"CAZAN", "DAN", "1750303123458", "CM", "0", "0", "1"}),
        R({"CAZAN", "DAN", "1750303123458", "S", "165", "165", "1"}),
        R({"ENE", "GEO", "1820505123450", "S", "116", "116", "1"}),
        R({"FILIP", "RADU", "1700606123451", "CT", "44", "0", "2"}),
        R({"ALBU", "ANA", "2800101123456", "CM", "0", "0", "1"}),
        R({"ALBU", "ANA", "2800101123456", "S", "116", "116", "1"}),
        R({"BADEA", "ION", "1790202123457", "CM", "0", "0", "2"}),
        R({"BADEA", "ION", "1790202123457", "S", "39", "0", "2"}),
        R({"DUMA", "EVA", "2850404123459", "SS", "0", "0", "2"}),
        R({"DUMA", "EVA", "2850404123459", "S", "61", "0", "2"}),
        R({"POP", "MARIA", "2700101123455", "TAS", "28", "0", "2"}),
    };
    EXPECT_EQ(Rows("select nume, prenume, cnp, cat, sdl, svl, idcasaasigurari from salarii0001.a3a order by id"), a3a);
    // The register split, the representative on every row.
    EXPECT_EQ(Rows("select distinct ln, an, cf, rj, rn, ra, nrep, prep from salarii0001.a3a"),
              QList<QStringList>{R({"10", "2012", "1234567", "J40", "1234", "2005", "ALBU", "ANA"})});

    // Spouse "S" in both; the child only in the contract annex, "C"; the
    // unreported aunt nowhere; BADEA's reported dependant "P" in both; POP's
    // spouse in 3B only.
    EXPECT_EQ(Rows("select cnp, cnpc, numec, prenumec, tipc, idcasaasigurari from salarii0001.a3b order by id"),
              (QList<QStringList>{R({"2800101123456", "1780101123451", "ALBU", "MIHAI", "S", "1"}),
                                  R({"1790202123457", "2500202123454", "BADEA", "IOANA", "P", "2"}),
                                  R({"2700101123455", "1690101123458", "POP", "ION", "S", "2"})}));

    // Bases of the employer: gross less the fund's and maternity amounts:
    // house B: CAZAN 3300 - 300 = 3000, ENE 1500 + 600, ALBU 2350 - 100 =
    // 2250 -> 7350 x 5.2 % = 382.2 -> 382; house OPS: FILIP 800, BADEA 914
    // - 200 = 714, DUMA 1600 - 500 = 1100 -> 2614 x 5.2 % = 135.93 -> 136.
    // Insured: B 165 + 116 + 116 = 397 (all paid); OPS 44 + 39 + 61 + 28 =
    // 172, none paid.
    EXPECT_EQ(Rows("select cas_asig, sdla, svta, sdl_asig, svt_asig, nrep from salarii0001.a3c order by cas_asig"),
              (QList<QStringList>{R({"B", "382", "382", "397", "397", "ALBU"}),
                                  R({"OPS", "136", "136", "172", "0", "ALBU"})}));
    EXPECT_EQ(Rows("select abreviere, sdla, svla, sdl_asig, svt_asig from salarii0001.casesanatate order by id"),
              (QList<QStringList>{R({"B", "382", "382", "397", "397"}), R({"OPS", "136", "136", "172", "0"})}));

    // The certificates: codes 03 and the other month's left out; days
    // worked 21 - 3 - 2 = 16 for ALBU, 21 - 4 = 17 for BADEA, 21 for DUMA
    // (maternity days are not the fund's sick days).
    EXPECT_EQ(Rows("select nr_crt, tipd, coalesce(tip_rectif, '-'), nume_asig, cnp, cas_asig, zi_lucrat, tot_zi_luc, "
                   "serie_ccm, numar_ccm, zi_pre_ang, zi_pre, zi_fn, cod_indemn, fn, sum_ang, loc_pres, data_inc, "
                   "data_sf, mzbci from salarii0001.cm2 order by nr_crt"),
              (QList<QStringList>{
                  R({"1", "0", "", "ALBU ANA", "2800101123456", "B", "21", "16", "CCMAA", "111", "3", "5", "2", "01",
                     "100", "150", "3", "2012-10-01", "2012-10-05", "100.5000"}),
                  R({"2", "0", "", "BADEA ION", "1790202123457", "OPS", "21", "17", "CCMBB", "221", "0", "4", "4", "07",
                     "200", "0", "1", "2012-10-08", "2012-10-11", "0.0000"}),
                  R({"3", "0", "", "DUMA EVA", "2850404123459", "OPS", "21", "21", "CCMCC", "331", "0", "10", "10", "08",
                     "500", "0", "2", "2012-10-15", "2012-10-24", "0.0000"})}));

    // The employer row: bases 7350 + 2614 + IONITA's 1000 = 10964 for 8
    // persons (cap 700 x 8 x 12 = 67200); 10964 x 0.85 % = 93.19 -> 93.
    // Group 1 ALBU, 2 BADEA, 3 DUMA: 800 from the fund >= 93, so nothing
    // is paid and 800 - 93 = 707 is to recover. Eight employees in the
    // active sections. Salaries paid on 10 November.
    EXPECT_EQ(Rows("select cas_ang, tipd, ln, an, den_ang, cui, reg_com, nr_angaj, tot_sal_br, tot_contri, faambp, "
                   "c_faambp, fond_contr from salarii0001.cm1"),
              QList<QStringList>{R({"B", "0", "10", "2012", "FIRMA TEST", "1234567", "J40/1234/2005", "8", "10964", "93",
                                    "0", "0", "93"})});
    EXPECT_EQ(Rows("select caz_g1, zi_pre_g1, zi_fn_g1, fn_g1, caz_g2, zi_pre_g2, zi_fn_g2, fn_g2, caz_g3, zi_pre_g3, "
                   "zi_fn_g3, fn_g3, caz_g4, caz_g5, tot_zi_pre, tot_sum, tot_anter, tot_cuant_, compensat, tot_virat, "
                   "tot_recup, adr_jud, adr_sect, data_lichi from salarii0001.cm1"),
              QList<QStringList>{R({"1", "5", "2", "100", "1", "4", "4", "200", "1", "10", "10", "500", "0", "0", "3",
                                    "150", "0", "800", "0", "0", "707", "B", "3", "2012-11-10"})});
}

TEST_F(Sanatate, ContractAnnexTables)
{
    CalculDeclaratieSanatate(OptiuniSanatate{});
    // Every employee with a house (IONITA has none), whatever his rows.
    EXPECT_EQ(Temporar("select nume, cnp, idcas, tip, nrep from tabela_an1 order by nume, idcas"),
              (QList<QStringList>{R({"ALBU", "2800101123456", "1", "0", "ALBU"}),
                                  R({"BADEA", "1790202123457", "2", "0", "ALBU"}),
                                  R({"CAZAN", "1750303123458", "1", "0", "ALBU"}),
                                  R({"DUMA", "2850404123459", "2", "0", "ALBU"}),
                                  R({"ENE", "1820505123450", "1", "0", "ALBU"}),
                                  R({"ENE", "1820505123450", "1", "0", "ALBU"}),
                                  R({"FILIP", "1700606123451", "2", "0", "ALBU"})}));
    EXPECT_EQ(Temporar("select numec, cnp, cnpc, tipc, idcas from tabela_an2 order by numec, prenumec"),
              (QList<QStringList>{R({"ALBU", "2800101123456", "5100101123452", "C", "1"}),
                                  R({"ALBU", "2800101123456", "1780101123451", "S", "1"}),
                                  R({"BADEA", "1790202123457", "2500202123454", "P", "2"})}));
    // A second run makes the tables again, not twice the rows.
    CalculDeclaratieSanatate(OptiuniSanatate{});
    EXPECT_EQ(Temporar("select count(*) from tabela_an1"), QList<QStringList>{R({"7"})});
    StergeTabeleAnexe();
    EXPECT_EQ(pg->scalar("select count(*) from pg_class where relname in ('tabela_an1', 'tabela_an2') and "
                         "relpersistence = 't'"),
              QStringLiteral("0"));
}

TEST_F(Sanatate, CorrectedHouseAmountsStandWithoutRefresh)
{
    CalculDeclaratieSanatate(OptiuniSanatate{});
    // The clerk's corrections on house B.
    pg->exec("update salarii0001.casesanatate set sdla = 700, sdta = 100, svla = 650, svta = 0, sdl_asig = 5, "
             "svt_asig = 6 where id = 1");
    OptiuniSanatate o;
    o.refresh = false;
    CalculDeclaratieSanatate(o);
    // 700 + 100 due, 650 + 0 paid; the insured persons' columns still sum
    // the a3a rows.
    EXPECT_EQ(Rows("select sdla, svta, sdl_asig, svt_asig from salarii0001.a3c where cas_asig = 'B'"),
              QList<QStringList>{R({"800", "650", "397", "397"})});
    EXPECT_EQ(Rows("select sdla, sdta, svla, svta, sdl_asig, svt_asig from salarii0001.casesanatate where id = 1"),
              QList<QStringList>{R({"700", "100", "650", "0", "5", "6"})});

    // House B no longer paid over: its rows and its total paid are 0;
    // ticked again, they are back (computed, not kept).
    pg->exec("update salarii0001.casesanatate set casigvirat = false where id = 1");
    o.viratAsigurati = true;
    CalculDeclaratieSanatate(o);
    EXPECT_EQ(pg->scalar("select sum(svl) from salarii0001.a3a where idcasaasigurari = 1"), QStringLiteral("0"));
    EXPECT_EQ(Rows("select svt_asig from salarii0001.a3c where cas_asig = 'B'"), QList<QStringList>{R({"0"})});
    EXPECT_EQ(pg->scalar("select svt_asig from salarii0001.casesanatate where id = 1"), QStringLiteral("0"));
    pg->exec("update salarii0001.casesanatate set casigvirat = true where id = 1");
    CalculDeclaratieSanatate(o);
    EXPECT_EQ(Rows("select svt_asig from salarii0001.a3c where cas_asig = 'B'"), QList<QStringList>{R({"397"})});
    EXPECT_EQ(pg->scalar("select svt_asig from salarii0001.casesanatate where id = 1"), QStringLiteral("397"));
    // The typed amounts still stand.
    EXPECT_EQ(Rows("select sdla, sdta, svla, svta from salarii0001.casesanatate where id = 1"),
              QList<QStringList>{R({"700", "100", "650", "0"})});
}

TEST_F(Sanatate, RectifyingMedicalLeave)
{
    // BADEA's certificate is deleted ("S"), ALBU's is not marked.
    pg->exec("insert into salarii0001.rectificari(idpers, rectconcedii) values (2, true), (1, true);"
             "update salarii0001.concediimedicale set rectificare = true, tipm = 'S' where numar = '221';");
    OptiuniSanatate o;
    o.rectificativa = true;
    o.sumaAnterioara = 50;
    CalculDeclaratieSanatate(o);
    EXPECT_EQ(Rows("select nr_crt, tipd, tip_rectif, nume_asig from salarii0001.cm2 order by nr_crt"),
              QList<QStringList>{R({"1", "1", "S", "BADEA ION"})});
    // The month's totals without BADEA's: groups 1 and 3, 600 from the
    // fund >= 93; 50 of earlier months: 50 + 600 - 93 = 557 to recover.
    EXPECT_EQ(Rows("select tipd, caz_g1, caz_g2, caz_g3, tot_cuant_, tot_anter, compensat, tot_virat, tot_recup "
                   "from salarii0001.cm1"),
              QList<QStringList>{R({"1", "1", "0", "1", "600", "50", "0", "0", "557"})});
    // The insured persons' annexes are the same as in an initial one.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.a3a"), QStringLiteral("11"));

    // A seat house "DJ": a marked certificate without a type is a change.
    pg->exec("update salarii0001.casesanatate set abreviere = 'DJ' where id = 1;"
             "update salarii0001.concediimedicale set tipm = null where numar = '221'");
    CalculDeclaratieSanatate(o);
    EXPECT_EQ(Rows("select tip_rectif, cas_asig from salarii0001.cm2"), QList<QStringList>{R({"M", "OPS"})});
    EXPECT_EQ(pg->scalar("select caz_g2 from salarii0001.cm1"), QStringLiteral("1"));
    // Any other seat keeps the empty type.
    pg->exec("update salarii0001.casesanatate set abreviere = 'AB' where id = 1");
    CalculDeclaratieSanatate(o);
    EXPECT_EQ(Rows("select coalesce(tip_rectif, '-') from salarii0001.cm2"), QList<QStringList>{R({""})});
}

TEST_F(Sanatate, NoSeatHouseIsReported)
{
    pg->exec("update salarii0001.casesanatate set sediu = false");
    const QStringList probleme = CalculDeclaratieSanatate(OptiuniSanatate{});
    ASSERT_FALSE(probleme.isEmpty());
    EXPECT_TRUE(probleme[0].contains(QStringLiteral("sediului"))) << probleme[0].toStdString();
    EXPECT_EQ(Rows("select coalesce(cas_ang, '-'), coalesce(adr_jud, '-') from salarii0001.cm1"),
              QList<QStringList>{R({"", ""})});
}

// Two workstations computing at once, the second before the first has
// saved: it waits, then replaces the first one's rows.
TEST_F(Sanatate, TwoWorkstationsAtOnceLeaveOneDeclaration)
{
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([] { CalculDeclaratieSanatate(OptiuniSanatate{}); });
    EXPECT_TRUE(alta.DupaCeAsteapta([] { CalculDeclaratieSanatate(OptiuniSanatate{}); }));
    EXPECT_EQ(pg->rows("select (select count(*) from salarii0001.a3a), (select count(*) from salarii0001.a3b), "
                       "(select count(*) from salarii0001.a3c), (select count(*) from salarii0001.cm1), "
                       "(select count(*) from salarii0001.cm2)"),
              QList<QStringList>{R({"11", "3", "2", "1", "3"})});
}

TEST_F(Sanatate, BadPersonalCodeWritesNothing)
{
    CalculDeclaratieSanatate(OptiuniSanatate{});
    pg->exec("update salarii0001.personal set cnp = '12A' where id = 2");
    EXPECT_THROW(CalculDeclaratieSanatate(OptiuniSanatate{}), Exception);
    // The previous run's rows stay whole.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.a3a"), QStringLiteral("11"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.cm1"), QStringLiteral("1"));
}

TEST(ReguliConcedii, Recovery)
{
    struct Caz {
        qint64 d, p, a, compensat, virat, recup;
    };
    // From the rule: P < D sets off min(A, D - P); otherwise nothing is
    // paid and A + P - D is recovered.
    const Caz cazuri[] = {
        {1000, 300, 500, 500, 200, 0},   // 1000 - 300 = 700 > 500: pay 200
        {1000, 300, 900, 700, 0, 200},   // 700 set off, 200 left to recover
        {1000, 1200, 100, 0, 0, 300},    // 100 + 1200 - 1000
        {1000, 1000, 0, 0, 0, 0},
    };
    for (const Caz& c : cazuri) {
        const RecuperareFnuass r = Recuperare(c.d, c.p, c.a);
        EXPECT_EQ(r.compensat, c.compensat) << c.d << ' ' << c.p << ' ' << c.a;
        EXPECT_EQ(r.virat, c.virat) << c.d << ' ' << c.p << ' ' << c.a;
        EXPECT_EQ(r.recuperat, c.recup) << c.d << ' ' << c.p << ' ' << c.a;
    }
}

TEST(ReguliConcedii, BaseAndContribution)
{
    struct Caz {
        TotaluriConcedii t;
        bool faraColaboratori, profit;
        qint64 salminim;
        int luna, anul;
        qint64 totSalBr, totContri;
    };
    auto tot = [](qint64 baze, qint64 persoane, qint64 stimulente = 0) {
        TotaluriConcedii t;
        t.baze = baze;
        t.persoane = persoane;
        t.stimulente = stimulente;
        return t;
    };
    TotaluriConcedii cuColaboratori = tot(10000, 5);
    cuColaboratori.baze23 = 2000;
    cuColaboratori.persoane23 = 1;
    cuColaboratori.bazeTc5 = 1000;
    cuColaboratori.persoaneTc5 = 1;
    cuColaboratori.profit = 500;
    const Caz cazuri[] = {
        // 100000 x 0.85 % = 850.
        {tot(100000, 20), false, false, 1000, 10, 2012, 100000, 850},
        // 50 x 0.85 % = 0.425 -> 0, at least 1 on a base.
        {tot(50, 1), false, false, 1000, 10, 2012, 50, 1},
        // Ten persons at 600: capped at 600 x 10 x 12 = 72000 -> 612.
        {tot(80000, 10), false, false, 600, 10, 2012, 72000, 612},
        // September 2008: E shows the 1000 incentives, F leaves them out:
        // 9000 x 0.85 % = 76.5 -> 77. October 2008: both 10000 -> 85.
        {tot(10000, 5, 1000), false, false, 1000, 9, 2008, 10000, 77},
        {tot(10000, 5, 1000), false, false, 1000, 10, 2008, 10000, 85},
        // Without collaborators, contract kind 5 and the profit share out:
        // 10000 - 2000 - 1000 - 500 = 6500, 3 persons -> 55.25 -> 55.
        {cuColaboratori, true, true, 1000, 10, 2012, 6500, 55},
        // Kind 5 always out: 9000 -> 76.5 -> 77.
        {cuColaboratori, false, false, 1000, 10, 2012, 9000, 77},
    };
    for (const Caz& c : cazuri) {
        RegulaConcedii r;
        r.faraColaboratori = c.faraColaboratori;
        r.sanatateProfit = c.profit;
        r.salminim = c.salminim;
        r.procentCciRaw = Currency::FromString(QStringLiteral("0.85")).Raw();
        r.luna = c.luna;
        r.anul = c.anul;
        const BazaConcedii b = BazaContributieConcedii(c.t, r);
        EXPECT_EQ(b.totSalBr, c.totSalBr) << c.luna << '/' << c.anul << ' ' << c.t.baze;
        EXPECT_EQ(b.totContri, c.totContri) << c.luna << '/' << c.anul << ' ' << c.t.baze;
    }
    // At a rate of 0 nothing is owed, not 1 leu.
    RegulaConcedii zero;
    zero.salminim = 1000;
    EXPECT_EQ(BazaContributieConcedii(tot(50, 1), zero).totContri, 0);
}

TEST(ReguliConcedii, SettlementDateAndGroups)
{
    EXPECT_EQ(DataLichidarii(10, false, 12, 2008), QDate(2009, 1, 10));
    EXPECT_EQ(DataLichidarii(10, true, 12, 2008), QDate(2008, 12, 10));
    EXPECT_FALSE(DataLichidarii(31, false, 10, 2012).isValid());  // 31 November
    EXPECT_FALSE(DataLichidarii(0, true, 10, 2012).isValid());
    const std::pair<int, int> grupe[] = {{1, 1}, {7, 2}, {10, 2}, {8, 3}, {9, 4}, {15, 5}, {16, 1}, {14, 1}};
    for (const auto& [cod, grupa] : grupe)
        EXPECT_EQ(GrupaConcediu(cod), grupa) << cod;
}

// The dependants annex 3B leaves out because no contract of their insured
// person pays the health contribution are named with him, each as the
// files' refusals name a dependant: by his name, else by his code, else as
// one without either; never "coasiguratul" twice. One of them who is in 3B
// all the same, as the dependant of another insured person who pays it
// (DUMA, house OPS), is declared: not named. BADEA no longer pays it; his
// dependants: BADEA IOANA (of the fixture), one without a name (code
// 6010101123450), one without a name or a code, and DUMA RADU, whom DUMA's
// card names too. Listed by the names they are written under, the nameless
// after, by their rows.
TEST_F(Sanatate, TheDependantsLeftOutOf3BAreEachNamedOnceAndOnlyThoseLeftOut)
{
    pg->exec("update salarii0001.personal set platestecass = false where id = 2;"
             "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(2, null, null, '6010101123450', 0, true), (2, null, null, null, 0, true), "
             "(2, 'DUMA', 'RADU', '1900303123459', 0, true), (4, 'DUMA', 'RADU', '1900303123459', 0, true)");
    Reciteste({dm->tPersonal});
    const QStringList probleme = CalculDeclaratieSanatate(OptiuniSanatate{});
    EXPECT_EQ(probleme.filter(QStringLiteral("Coasigurati nedeclarati")),
              QStringList{QStringLiteral("Coasigurati nedeclarati in anexa 3B (1b), fiindca asiguratul lor nu plateste "
                                         "contributia de sanatate pe niciun contract: BADEA ION, coasiguratul BADEA "
                                         "IOANA; BADEA ION, coasiguratul CNP 6010101123450; BADEA ION, coasiguratul "
                                         "fara nume si CNP")})
        << probleme.join(u'\n').toStdString();
    // DUMA RADU is in 3B, under DUMA, in house OPS.
    EXPECT_EQ(Rows("select cnp, cnpc, numec, prenumec, idcasaasigurari from salarii0001.a3b where cnpc = "
                   "'1900303123459'"),
              (QList<QStringList>{R({"2850404123459", "1900303123459", "DUMA", "RADU", "2"})}));
}

// A person's rows of one category and house are one row of annex 3A, as
// his "S" rows are: ENE's two contracts (both of house B), each with sick
// days the employer pays, make one "CM" row, not one a contract.
TEST_F(Sanatate, APersonsContractsMakeOneRowOfACategoryAndHouse)
{
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, cod, dela, panala, nrzile, "
             "zilecmu, zilecma, sumacmu, sumacma, loc_pres, data_acord, baza_calc, zi_bz_calc, medie, dinaltaluna, "
             "rectificare) values "
             "(5, 10, 2012, 'CCMEE', '551', '01', '2012-10-01', '2012-10-02', 2, 2, 0, 100, 0, 1, null, 0, 0, 0, "
             "false, false), "
             "(6, 10, 2012, 'CCMEE', '661', '01', '2012-10-03', '2012-10-04', 2, 2, 0, 50, 0, 1, null, 0, 0, 0, "
             "false, false)");
    CalculDeclaratieSanatate(OptiuniSanatate{});
    EXPECT_EQ(Rows("select cat, idcasaasigurari, count(*) from salarii0001.a3a where cnp = '1820505123450' "
                   "group by cat, idcasaasigurari order by cat"),
              (QList<QStringList>{R({"CM", "1", "1"}), R({"S", "1", "1"})}));
}
