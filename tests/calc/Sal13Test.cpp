// The 13th salary (its base amounts, their validation as the month's gross,
// the statement and the summary by section) and the hourly-pay and
// cumulated-post lines of education payrolls; every figure worked by hand.
#include "CalculDb.h"

namespace {

class Sal13 : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        Parametri(12, 2012);  // 0.5 %, 10.5 %, 5.5 %, tax 16 %
        // Hired before the year: twelve months of 1800 in salbaza.
        intreg = Angajat(QStringLiteral("INTREG"), QStringLiteral("dataangajarii = '2010-03-01'"));
        for (int l = 1; l <= 12; ++l)
            Luna(intreg, l, 2012, QStringLiteral("salbaza = 1800, tarifar = 1700"));
        // Hired on 16 July, a civil servant of group 1 in the second section:
        // six months of 1500.
        mijloc = Angajat(QStringLiteral("MIJLOC"), QStringLiteral("dataangajarii = '2012-07-16', idsectie = 2, "
                                                                  "efunctionarpublic = true, grupamunca = 1"));
        for (int l = 7; l <= 12; ++l)
            Luna(mijloc, l, 2012, QStringLiteral("salbaza = 1500, tarifar = 1400"));
    }
    Rand Date(int index, int sectia, int idpers)
    {
        for (const Rand& r : Randuri(*pg, QStringLiteral("select * from calcul_date_sal13(2012, $1, $2)"),
                                     {QString::number(index), QString::number(sectia)}))
            if (r.Lei("idpers") == idpers)
                return r;
        ADD_FAILURE() << "no row of " << idpers;
        return {};
    }
    long long Sal13Lunii(int idpers)
    {
        return pg->scalar(QStringLiteral("select salariul13 from salarizare where idpers = $1 and luna = 12 and anul = 2012"),
                          {QString::number(idpers)})
            .toLongLong();
    }
    int intreg = 0, mijloc = 0;
};

TEST_F(Sal13, DateleAnuluiDinColoanaAleasa)
{
    Rand r = Date(0, 1, intreg);
    for (int l = 1; l <= 12; ++l)
        EXPECT_EQ(r.Lei(QStringLiteral("luna_%1").arg(l)), 1800) << l;
    EXPECT_EQ(r.Lei("total"), 21600);  // 12 x 1800
    EXPECT_EQ(r.Text("dataangajarii"), QStringLiteral("2010-03-01"));
    // Index 1 reads tarifar; the months before the hiring are 0.
    r = Date(1, 2, mijloc);
    EXPECT_EQ(r.Lei("luna_6"), 0);
    EXPECT_EQ(r.Lei("luna_7"), 1400);
    EXPECT_EQ(r.Lei("total"), 8400);  // 6 x 1400
    // An index that names no column gives 0 everywhere.
    EXPECT_EQ(Date(5, 1, intreg).Lei("total"), 0);
    // Only the section's employees.
    EXPECT_EQ(Randuri(*pg, QStringLiteral("select * from calcul_date_sal13(2012, 0, 1)")).size(), 1u);
}

TEST_F(Sal13, ValidareaScrieSalariul13LaProcent)
{
    // 100 %: 21600 x 100 / 1200 = 1800; hired mid-year 9000 x 100 / 1200 = 750.
    EXPECT_EQ(pg->scalar("select randuri from validare_sal13(2012, 100, 12, 2012, 0)").toInt(), 2);
    EXPECT_EQ(Sal13Lunii(intreg), 1800);
    EXPECT_EQ(Sal13Lunii(mijloc), 750);
    // 75 % replaces them: 21600 x 75 / 1200 = 1350; 9000 x 75 / 1200 = 562.5, half up 563.
    pg->exec("select * from validare_sal13(2012, 75, 12, 2012, 0)");
    EXPECT_EQ(Sal13Lunii(intreg), 1350);
    EXPECT_EQ(Sal13Lunii(mijloc), 563);
    // Earlier months are not touched.
    EXPECT_EQ(pg->scalar("select count(*) from salarizare where salariul13 <> 0 and luna < 12").toInt(), 0);
}

TEST_F(Sal13, StatulCuContributiiSiImpozit)
{
    pg->exec("select * from validare_sal13(2012, 100, 12, 2012, 0)");
    pg->exec(QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca, sumasal13) values (%1, 12, 2012, 1, 1000)")
                 .arg(intreg));
    const auto r = Randuri(*pg, "select * from calcul_stat_sal13(1, 12, 2012)");
    ASSERT_EQ(r.size(), 1u);
    // 1800: unemployment 9, pension 189, health 99; tax R((1800 - 297) x 16 %) = R(240.48) = 240;
    // net 1800 - 297 - 240 = 1263; 1000 on the card, 263 in cash.
    EXPECT_EQ(r[0].Text("nume"), QStringLiteral("INTREG"));
    EXPECT_EQ(r[0].Lei("suma_bruta"), 1800);
    EXPECT_EQ(r[0].Lei("somaj"), 9);
    EXPECT_EQ(r[0].Lei("pensii"), 189);
    EXPECT_EQ(r[0].Lei("sanatate"), 99);
    EXPECT_EQ(r[0].Lei("impozit"), 240);
    EXPECT_EQ(r[0].Lei("card"), 1000);
    EXPECT_EQ(r[0].Lei("rest_fara_card"), 263);
    EXPECT_EQ(r[0].Lei("rest"), 1263);
    // 750: 3.75 -> 4, 78.75 -> 79, 41.25 -> 41; tax R(626 x 16 %) = R(100.16) = 100; net 526.
    const auto m = Randuri(*pg, "select * from calcul_stat_sal13(2, 12, 2012)");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Lei("somaj"), 4);
    EXPECT_EQ(m[0].Lei("pensii"), 79);
    EXPECT_EQ(m[0].Lei("sanatate"), 41);
    EXPECT_EQ(m[0].Lei("impozit"), 100);
    EXPECT_EQ(m[0].Lei("rest_fara_card"), 526);
    // A person without a 13th salary is not on the statement.
    pg->exec(QStringLiteral("update salarizare set salariul13 = 0 where idpers = %1").arg(mijloc));
    EXPECT_TRUE(Randuri(*pg, "select * from calcul_stat_sal13(2, 12, 2012)").empty());
}

TEST_F(Sal13, CentralizatorulPeSectiiSiFeluriDePersonal)
{
    pg->exec("select * from validare_sal13(2012, 100, 12, 2012, 0)");
    const auto r = Randuri(*pg, "select * from calcul_centralizator_sal13(12, 2012)");
    ASSERT_EQ(r.size(), 2u);
    // BIROU: the civil servant of group 1, 750.
    EXPECT_EQ(r[0].Text("nume"), QStringLiteral("BIROU"));
    EXPECT_EQ(r[0].Lei("suma_bruta"), 750);
    EXPECT_EQ(r[0].Lei("rest_fara_card"), 526);
    EXPECT_EQ(r[0].Lei("brut_contracte"), 0);
    EXPECT_EQ(r[0].Lei("brut_functionari"), 750);
    EXPECT_EQ(r[0].Lei("brut_grupa1"), 750);
    EXPECT_EQ(r[0].Lei("brut_grupa3"), 0);
    // PRODUCTIE: the contract employee of group 3, 1800.
    EXPECT_EQ(r[1].Text("nume"), QStringLiteral("PRODUCTIE"));
    EXPECT_EQ(r[1].Lei("brut_contracte"), 1800);
    EXPECT_EQ(r[1].Lei("brut_functionari"), 0);
    EXPECT_EQ(r[1].Lei("brut_grupa2"), 0);
    EXPECT_EQ(r[1].Lei("brut_grupa3"), 1800);
    EXPECT_EQ(pg->scalar("select sum(brut_contracte) + sum(brut_functionari) from calcul_centralizator_sal13(12, 2012)")
                  .toLongLong(),
              2550);
}

class PlataCuOra : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        pg->exec("insert into functii(id, denumire, orenorma) values (5, 'LECTOR', 100)");
        pg->exec("update sectii set id_punctlucru = 7 where id = 1");
        intern = Angajat(QStringLiteral("AVRAM"));
        extern_ = Angajat(QStringLiteral("BUCUR"), QStringLiteral("angajatextern = true"));
        Luna(intern, 3, 2012, QStringLiteral("proccumul = 25"));
        Linie(intern, 0, "3", "2", "1150", true, "500");
        Linie(intern, 0, "1", "0", "1150", false, "200.40");
        Linie(extern_, 0, "4", "1", "1150", false, "300");
        Linie(intern, 1, "5", "0", "1200", false, "400");
    }
    void Linie(int idpers, int tip, const char* ore, const char* seminar, const char* baza, bool cu115, const char* suma)
    {
        pg->exec(QStringLiteral("insert into cumulsialtele(idpers, luna, anul, tip, idgrila, ore, oreseminar, "
                                "bazacalcul, cu115, suma) values (%1, 3, 2012, %2, 5, %3, %4, %5, %6, %7)")
                     .arg(idpers)
                     .arg(tip)
                     .arg(QLatin1String(ore), QLatin1String(seminar), QLatin1String(baza),
                          QLatin1String(cu115 ? "true" : "false"), QLatin1String(suma)));
    }
    int intern = 0, extern_ = 0;
};

TEST_F(PlataCuOra, StatulPeSectieCuLiniilePersoaneiAlaturate)
{
    const auto r = Randuri(*pg, "select * from calcul_stat_ploracumul(1, 3, 2012, 0) where (suma > 0)");
    ASSERT_EQ(r.size(), 3u);
    // AVRAM's two lines one after the other, then BUCUR's.
    EXPECT_EQ(r[0].Text("nume"), QStringLiteral("AVRAM"));
    EXPECT_EQ(r[1].Text("nume"), QStringLiteral("AVRAM"));
    EXPECT_EQ(r[2].Text("nume"), QStringLiteral("BUCUR"));
    EXPECT_EQ(r[0].Text("functia"), QStringLiteral("LECTOR"));
    EXPECT_EQ(r[0].Lei("incadrare"), 1150);
    EXPECT_EQ(r[0].Text("orenorma").toDouble(), 100.0);
    EXPECT_TRUE(r[0].Bifat("cu115"));
    // 200.40 is 200 whole lei.
    EXPECT_EQ(r[0].Lei("suma") + r[1].Lei("suma"), 700);
    // The cumulated post carries the month's cumul percent.
    const auto c = Randuri(*pg, "select * from calcul_stat_ploracumul(1, 3, 2012, 1)");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Text("prspor1").toDouble(), 25.0);
    EXPECT_EQ(c[0].Lei("suma"), 400);
    // Another section has none.
    EXPECT_TRUE(Randuri(*pg, "select * from calcul_stat_ploracumul(2, 3, 2012, 0)").empty());
}

TEST_F(PlataCuOra, CentralizatorulInterniSiExterni)
{
    const auto r = Randuri(*pg, "select * from calcul_centralizator_ploracumul(3, 2012, 0, -1)");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Text("denumire"), QStringLiteral("PRODUCTIE"));
    // Internal: 3 + 1 course hours, 2 seminar hours, 500 + 200 lei; external: 4, 1, 300.
    EXPECT_EQ(r[0].Text("ore1").toDouble(), 4.0);
    EXPECT_EQ(r[0].Text("oreseminar1").toDouble(), 2.0);
    EXPECT_EQ(r[0].Lei("suma1"), 700);
    EXPECT_EQ(r[0].Text("ore2").toDouble(), 4.0);
    EXPECT_EQ(r[0].Text("oreseminar2").toDouble(), 1.0);
    EXPECT_EQ(r[0].Lei("suma2"), 300);
    // One work point: its sections only.
    EXPECT_EQ(Randuri(*pg, "select * from calcul_centralizator_ploracumul(3, 2012, 0, 7)").size(), 1u);
    EXPECT_TRUE(Randuri(*pg, "select * from calcul_centralizator_ploracumul(3, 2012, 0, 8)").empty());
}

}  // namespace
