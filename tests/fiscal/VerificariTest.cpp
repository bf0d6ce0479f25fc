// The checks of the fiscal data and the tax list by month.
#include "FiscalDb.h"

#include "fiscal/VerificareFise.h"

class Verificari : public FiscalDb {};

TEST_F(Verificari, EachKindOfFaultIsListedAndVerifIsDropped)
{
    // DUMA loses her type of income; a second employee without main job has
    // the unknown type 9.
    pg->exec("update salarii0001.personal set tipvenitff2 = null where id = 4;"
             "update salarii0001.personal set arefunctiedebaza = false, tipvenitff2 = 9 where id = 6");
    const auto p = ArataCuPrevizualizari(hub(), [&] { hub()->QuenorButtonClick(4); });
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qrVerificareFise"));
    // Check 1: BADEA (hired 15 March 2012, January and February with a base
    // of 690 + tax 110 + deduction 100 > 0) and CAZAN (left 10 September,
    // October to December). Check 2: DUMA and FILIP. Check 3: the long
    // name's negative tax, by surname alone.
    EXPECT_EQ(p[0].Texte(QStringLiteral("nume")),
              (QStringList{"BADEA ION", "CAZAN DAN", "DUMA EVA", "FILIP RADU", NumeLung()}));
    EXPECT_EQ(p[0].Texte(QStringLiteral("suma")), (QStringList{"X", "X", "", "", ""}));
    EXPECT_EQ(p[0].Texte(QStringLiteral("venit")), (QStringList{"", "", "X", "X", ""}));
    EXPECT_EQ(p[0].Texte(QStringLiteral("negativ")), (QStringList{"", "", "", "", "X"}));
    EXPECT_EQ(p[0].Texte(QStringLiteral("sectia")), (QStringList{"PRODUCTIE", "BIROU", "BIROU", "PRODUCTIE", "BIROU"}));
    EXPECT_TRUE(p[0].Are(QStringLiteral("Raport verificare corectitudine date din fisele fiscale")));
    EXPECT_TRUE(p[0].Are(QStringLiteral("2.Tipul de venit nedefinit(numai pt.FF2).")));
    // Invalid codes: GHEORGHE's "29007" is listed; ALBU's valid code is not.
    EXPECT_EQ(p[1].raport, QStringLiteral("qrCnp_eronat"));
    EXPECT_TRUE(p[1].Texte(QStringLiteral("nume")).contains(QStringLiteral("GHEORGHE IOANA")));
    EXPECT_TRUE(p[1].Texte(QStringLiteral("cnp")).contains(QStringLiteral("29007")));
    EXPECT_FALSE(p[1].Texte(QStringLiteral("nume")).contains(QStringLiteral("ALBU ANA")));
    EXPECT_EQ(p[1].Texte(QStringLiteral("NrCrt")).value(0), QStringLiteral("1"));
    const TPgResult r = dm->db->Execute(QStringLiteral("select to_regclass('pg_temp.verif') is null"));
    EXPECT_EQ(QByteArray(PQgetvalue(r.get(), 0, 0)), QByteArray("t"));
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(Verificari, NothingToReportSaysSoAndALeftoverTableBlocksNothing)
{
    // A company with ALBU alone (valid code, hired in 2010, nothing negative).
    pg->exec("delete from salarii0001.personal where id <> 1");
    dm->db->ExecuteDirect(QStringLiteral("create temporary table verif (x int)"));  // left by a failed run
    const auto p = ArataCuPrevizualizari(hub(), [&] { hub()->QuenorButtonClick(4); });
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(mesaje->Texts(), QStringList{"Nu exista inregistrari"});
}

TEST_F(Verificari, TaxListForTheCompanyMonthByMonth)
{
    mesaje->Answer(mrNo);
    const auto p = ArataCuPrevizualizari(hub(), [&] { hub()->QuenorButtonClick(5); });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(mesaje->Texts(), QStringList{"Defalcat pe sectii"});
    EXPECT_EQ(mesaje->Log()[0].caption, QStringLiteral("Intrebare"));
    // January to October (the open month), filed employees only.
    EXPECT_EQ(p[0].Texte(QStringLiteral("den_luna")),
              (QStringList{"Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August",
                           "Septembrie", "Octombrie"}));
    // January: ALBU 2900 + BADEA 1000 + DUMA 600 + ENE 500 + the long name
    // 700 = 5700; tax 352 + 110 + 90 + 80 - 20 = 612. October: ALBU 2900 +
    // CAZAN 1000 = 3900.
    const QStringList tb = p[0].Texte(QStringLiteral("tb"));
    ASSERT_EQ(tb.size(), 10);
    EXPECT_EQ(tb[0], QStringLiteral("5700"));
    EXPECT_EQ(tb[9], QStringLiteral("3900"));
    EXPECT_EQ(p[0].Texte(QStringLiteral("impozit")).value(0), QStringLiteral("612"));
    // The whole list: 5700 + 4500 + 3900 + 5 x 2900 + 3900 + 3900 = 36400.
    EXPECT_EQ(p[0].Text(QStringLiteral("total_tb")), QStringLiteral("36400"));
    EXPECT_EQ(p[0].Texte(QStringLiteral("grupa_tb")), QStringList{"36400"});
}

TEST_F(Verificari, TaxListBySection)
{
    mesaje->Answer(mrYes);
    const auto p = ArataCuPrevizualizari(hub(), [&] { hub()->QuenorButtonClick(5); });
    ASSERT_EQ(p.size(), 1u);
    // PRODUCTIE (id 1): ALBU, BADEA, ENE: 12 x 2900... up to October:
    // 10 x 2900 + 3 x 1000 + 500 = 32500. BIROU (id 2): DUMA 2 x 600 +
    // CAZAN 2 x 1000 (September, October) + the long name 700 = 3900.
    EXPECT_EQ(p[0].Texte(QStringLiteral("ValoareGrupa")), (QStringList{"PRODUCTIE", "BIROU"}));
    EXPECT_EQ(p[0].Texte(QStringLiteral("grupa_tb")), (QStringList{"32500", "3900"}));
    EXPECT_EQ(p[0].Text(QStringLiteral("total_tb")), QStringLiteral("36400"));
}
