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

// ---- the summary slip ----------------------------------------------------------------

#include "fiscal/uBorderouFiseFiscale.h"
#include "shell/Setari.h"

#include <QLineEdit>

class Borderou : public FiscalDb {
protected:
    // The slip from the tile, the contact dialog answered with `tasta`
    // after typing `text`.
    std::vector<Previzualizare> Tipareste(const QString& text, int tasta, QString* aratat = nullptr)
    {
        return ArataCuPrevizualizari(hub(), [&] { hub()->QuenorButtonClick(2); }, [&](TForm& f) {
            ASSERT_EQ(&f, fPersoanaContact);
            if (aratat)
                *aratat = fPersoanaContact->pers->text();
            fPersoanaContact->pers->setText(text);
            int k = tasta;
            fPersoanaContact->persKeyDown(k, 0);
        });
    }
};

TEST_F(Borderou, CountsAndTaxesAgreeWithTheMonthRows)
{
    const auto p = Tipareste(QStringLiteral("POPA MIHAI"), Qt::Key_Return);
    ASSERT_EQ(p.size(), 1u);
    const Previzualizare& b = p[0];
    EXPECT_EQ(b.raport, QStringLiteral("qrBorderouFiseFiscale"));
    // Filed: ALBU, BADEA, CAZAN, ENE, GHEORGHE, the long name with their
    // main job here, DUMA without. 2012 taxes: ALBU 12 x 352 = 4224, BADEA
    // 3 x 110 = 330, CAZAN 4 x 110 = 440, ENE 80, GHEORGHE none, the long
    // name -20: 5054; DUMA 2 x 90 = 180 (her 2011 row does not count).
    EXPECT_EQ(b.Text(QStringLiteral("nr_are")), QStringLiteral("6"));
    EXPECT_EQ(b.Text(QStringLiteral("impozit_are")), QStringLiteral("5 054"));
    EXPECT_EQ(b.Text(QStringLiteral("nr_afara")), QStringLiteral("1"));
    EXPECT_EQ(b.Text(QStringLiteral("impozit_afara")), QStringLiteral("180"));
    EXPECT_EQ(b.Text(QStringLiteral("QRLabel28")), QStringLiteral("7"));
    EXPECT_EQ(b.Text(QStringLiteral("QRLabel27")), QStringLiteral("5234"));
    // The same sums in SQL.
    EXPECT_EQ(pg->scalar("select sum(s.impozit) from salarii0001.salarizare s join salarii0001.personal p on "
                         "p.id = s.idpers where p.sedepuneff and s.anul = 2012"),
              QStringLiteral("5234"));
    // The lines by full name; BADEA: main job and a fiscal rectification.
    const QStringList nume = b.Texte(QStringLiteral("nume_angajat"));
    ASSERT_EQ(nume.size(), 7);
    EXPECT_EQ(nume[1], QStringLiteral("BADEA ION"));
    EXPECT_EQ(b.Texte(QStringLiteral("unu"))[1], QStringLiteral("X"));
    EXPECT_EQ(b.Texte(QStringLiteral("doi"))[1], QString());
    EXPECT_EQ(b.Texte(QStringLiteral("trei"))[1], QStringLiteral("X"));
    EXPECT_EQ(b.Texte(QStringLiteral("trei"))[0], QString());  // ALBU's row is not fiscal
    EXPECT_EQ(b.Texte(QStringLiteral("doi"))[3], QStringLiteral("X"));  // DUMA
    EXPECT_EQ(b.Texte(QStringLiteral("impozit"))[0], QStringLiteral("4224"));
    EXPECT_EQ(b.Texte(QStringLiteral("impozit")).value(5), QString());  // GHEORGHE: no pay rows
    EXPECT_EQ(nume[6], (NumeLung() + u' ' + PrenumeLung()).left(40));
    EXPECT_EQ(b.Text(QStringLiteral("pers")), QStringLiteral("POPA MIHAI"));
    EXPECT_EQ(b.Text(QStringLiteral("nume")), QStringLiteral("ALBU ANA"));
    EXPECT_EQ(b.Text(QStringLiteral("functia")), QStringLiteral("DIRECTOR"));
    EXPECT_EQ(b.Text(QStringLiteral("cui")), QStringLiteral(" 1234567 "));
    EXPECT_EQ(b.Text(QStringLiteral("anul")), QStringLiteral("2012"));
    // Address parts that are empty (block, staircase, floor, flat) are left out.
    EXPECT_EQ(b.Text(QStringLiteral("adresa")), QStringLiteral("BUCURESTI BUCURESTI Str.Lunga nr.10  cod postal 030167 "
                                                               "tel.0213456789  e-mail:office@firma.ro"));
}

TEST_F(Borderou, EscSavesTheContactAndPrintsNothingTheNextPrintingShowsIt)
{
    EXPECT_TRUE(Tipareste(QStringLiteral("IONESCU ANA"), Qt::Key_Escape).empty());
    QString aratat;
    const auto p = Tipareste(QStringLiteral("IONESCU ANA"), Qt::Key_Return, &aratat);
    EXPECT_EQ(aratat, QStringLiteral("IONESCU ANA"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text(QStringLiteral("pers")), QStringLiteral("IONESCU ANA"));
}

TEST(GrupeDeTrei, DigitsInGroupsOfThree)
{
    EXPECT_EQ(fiscal::GrupeDeTrei(0), QStringLiteral("0"));
    EXPECT_EQ(fiscal::GrupeDeTrei(999), QStringLiteral("999"));
    EXPECT_EQ(fiscal::GrupeDeTrei(5054), QStringLiteral("5 054"));
    EXPECT_EQ(fiscal::GrupeDeTrei(1234567), QStringLiteral("1 234 567"));
    EXPECT_EQ(fiscal::GrupeDeTrei(-20), QStringLiteral("-20"));
}
