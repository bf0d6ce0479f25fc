// The allowance and deduction lines of the payroll sheet, the band that
// holds them, and the layout changes of a preparation (salary type,
// reductions, debits, difference mode), each preparation starting from the
// designed layout.
#include "StatDb.h"

#include "payroll/LiniiDetaliu.h"
#include "platform/core/SysUtils.h"

using namespace payroll;

class StatDetalii : public StatDb {
protected:
    void SetUp() override
    {
        StatDb::SetUp();
        pg->exec("update salarii0001.salarizare set orelucrate = 168 where luna = 10 and anul = 2012;"
                 "insert into salarii0001.sporuri(id, denumire, permanent, modcalcul, labaza2009) values "
                 " (1, 'Spor vechime', true, 0, false), (2, 'Spor noapte', false, 1, false),"
                 " (3, 'Prima fixa', false, 2, false), (4, 'Spor toxic', false, 0, false);"
                 "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
                 " (1, 1, 10, 2012, 10, 0, 0), (1, 2, 10, 2012, 7.5, 0, 20), (1, 3, 10, 2012, 0, 150, 0);"
                 "insert into salarii0001.retineri(id, denumire, einprocent, seaplicala, prioritate, dreptnet, "
                 " dinavans) values (1, 'Chirie', false, 3, 1, false, false),"
                 " (2, 'Pensie alimentara', true, 0, 2, false, false), (3, 'Rata CAR', false, 3, 3, false, false),"
                 " (4, 'Avans chenzina', false, 3, 0, false, true);"
                 "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values "
                 " (1, 1, 10, 2012, 0, 200), (1, 2, 10, 2012, 10, 0)");
        Reciteste({dm->tSporuri, dm->tRetineri});
        dm->DetaliiStat = true;
    }

    // The section PRODUCTIE (second line of the checklist) alone.
    const Previzualizare& Productie()
    {
        RuleazaStat(0, {1});
        EXPECT_EQ(previzualizari.size(), 1u);
        return previzualizari.at(0);
    }
};

TEST_F(StatDetalii, TexteleLiniilor)
{
    // The shortest form of the percent, with the program's separator.
    EXPECT_EQ(TextSpor("Spor noapte", Currency::FromString("7.5"), 1, Currency(20), 150),
              QStringLiteral("Spor noapte (7.5% pt. 20 ore)  150"));
    FormatSettings.DecimalSeparator = u',';
    EXPECT_EQ(TextSpor("Spor noapte", Currency::FromString("7.5"), 1, Currency(20), 150),
              QStringLiteral("Spor noapte (7,5% pt. 20 ore)  150"));
    SetProgramFormats();
    EXPECT_EQ(TextSpor("Spor vechime", Currency(10), 0, Currency(0), 210), QStringLiteral("Spor vechime (10%)  210"));
    // A percent under 1 counts as none.
    EXPECT_EQ(TextSpor("Prima", Currency::FromString("0.5"), 0, Currency(0), 150), QStringLiteral("Prima  150"));
    EXPECT_EQ(TextRetinere("Pensie", Currency(10), 200), QStringLiteral("Pensie (10%)  200"));
    EXPECT_EQ(TextRetinere("Pensie", Currency::FromString("12.7"), 200), QStringLiteral("Pensie (12%)  200"));
    EXPECT_EQ(TextRetinere("Chirie", Currency(0), 200), QStringLiteral("Chirie  200"));
}

// ALBU (2100 lei, 168 of 168 hours):
//   Spor vechime 10 % of 2100 = 210 for the whole month: 210;
//   Spor noapte 7.5 % of 2100 = 157.5 on its 20 hours: R(157.5 x 20 / 168)
//     = R(18.75) = 19;
//   Prima fixa, a sum of 150: 150; Spor toxic: he has none, so no line.
//   Chirie 200; Pensie alimentara 10 % of the tariff 2100 = 210; Rata CAR:
//   none, no line. "Avans chenzina" is taken from the advance: not a line
//   here. BALAN has no allowance and no deduction: no line at all.
TEST_F(StatDetalii, DoarFelurileCarePersoanaLeAreInLuna)
{
    const Previzualizare& p = Productie();
    // The catalogue's order by name: Prima fixa, Spor noapte, (Spor toxic),
    // Spor vechime; ALBU alone has lines.
    EXPECT_EQ(p.Texte("ql11"), QStringList{"Prima fixa  150"});
    EXPECT_EQ(p.Texte("ql12"), QStringList{"Spor noapte (7.5% pt. 20 ore)  19"});
    EXPECT_EQ(p.Texte("ql13"), QStringList{"Spor vechime (10%)  210"});
    EXPECT_TRUE(p.Texte("ql14").isEmpty());
    // The deductions of the settlement by priority.
    EXPECT_EQ(p.Texte("ql51"), QStringList{"Chirie  200"});
    EXPECT_EQ(p.Texte("ql52"), QStringList{"Pensie alimentara (10%)  210"});
    EXPECT_TRUE(p.Texte("ql53").isEmpty());
    for (const QString& t : p.Toate())
        EXPECT_FALSE(t.startsWith(QStringLiteral("Spor toxic")) || t.startsWith(QStringLiteral("Rata CAR"))) << t.toStdString();
    // The lines add up to the row's own figures: sporuri1 210 (permanent),
    // sporuri2 19 + 150; retineri 200 + 210.
    EXPECT_EQ(p.Texte("d_sporuri1"), (QStringList{"210", "0"}));
    // ("Compensatii", sporuri2, is not printed for salary type 0.)
    EXPECT_TRUE(p.Texte("d_sporuri2").isEmpty());
    EXPECT_EQ(Valoare("select sporuri2 from salarii0001.calcul_stat(1, 10, 2012, 1, 0)"), QStringLiteral("169"));
    EXPECT_EQ(p.Texte("d_retineri"), (QStringList{"410", "0"}));
    // Each band as high as its person's lines: ALBU's 3 allowances and 2
    // deductions take ((3 - 1) div 3) x 21 + 130 = 130 units, with the line
    // under them; BALAN's band ends under the grid, 109 units.
    // The band's full-height frame line measures it.
    const TQRPage& pagina = p.pagini.at(0);
    const auto rama = pagina.ItemsNamed("QRShape58");
    const auto jos = pagina.ItemsNamed("QRShape49");
    ASSERT_EQ(rama.size(), 2u);
    ASSERT_EQ(jos.size(), 1u);
    EXPECT_NEAR(rama[0]->Rect.height(), 130 * TqrStatLichidare::MmPeUnitate, 0.01);
    EXPECT_NEAR(rama[1]->Rect.height(), 109 * TqrStatLichidare::MmPeUnitate, 0.01);
    EXPECT_LT(jos[0]->Rect.top(), rama[1]->Rect.top());
    EXPECT_EQ(qrStatLichidare->QRBand4->Height, 109 * TqrStatLichidare::MmPeUnitate);
}

TEST_F(StatDetalii, AntetulUneiFirmeFaraFormaJuridicaAleasaAreDoarNumele)
{
    pg->exec("update scheme_salarii set numefirma = 'BRUTARIA MODEL SRL', prefix = null, sufix = null "
             "where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    dm->DetaliiStat = false;
    EXPECT_EQ(Productie().Texte("numefirma"), QStringList{"BRUTARIA MODEL SRL"});
}

TEST_F(StatDetalii, InaltimeaBenzii)
{
    struct Caz {
        bool detalii;
        int A, D, inaltime;
    };
    // 0 kinds count like 1 to 3; 25 kinds: ((25 - 1) div 3) x 21 + 130 = 298.
    const Caz cazuri[] = {{false, 25, 25, 109}, {true, 0, 0, 130}, {true, 3, 1, 130}, {true, 4, 3, 151},
                          {true, 3, 7, 172},    {true, 21, 2, 256}, {true, 25, 0, 298}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(TqrStatLichidare::InaltimeBandaPersoana(c.detalii, c.A, c.D), c.inaltime) << c.A << " " << c.D;
}

TEST_F(StatDetalii, MaiMultDe21DeFeluriSeTiparescToate)
{
    // 25 kinds in all, and ALBU has every one of them: the 21 designed
    // labels and four more, in the band grown to hold them.
    pg->exec("insert into salarii0001.sporuri(id, denumire, permanent, modcalcul) select g, 'Z spor ' || "
             "lpad(g::text, 2, '0'), false, 2 from generate_series(5, 25) g;"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) "
             "select 1, g, 10, 2012, 0, 77, 0 from generate_series(4, 25) g");
    Reciteste({dm->tSporuri});
    const Previzualizare& p = Productie();
    // Prima fixa, Spor noapte, Spor toxic, Spor vechime, then Z spor 05 on:
    // the 21st line is Z spor 21.
    EXPECT_EQ(p.Texte("ql31"), QStringList{"Z spor 21  77"});
    EXPECT_EQ(p.Texte("qls22"), QStringList{"Z spor 22  77"});
    EXPECT_EQ(p.Texte("qls25"), QStringList{"Z spor 25  77"});
    // ALBU's band: ((25 - 1) div 3) x 21 + 130 = 298 units, to BALAN's name.
    const TQRPage& pagina = p.pagini.at(0);
    const auto rama = pagina.ItemsNamed("QRShape58");
    ASSERT_EQ(rama.size(), 2u);
    EXPECT_NEAR(rama[0]->Rect.height(), 298 * TqrStatLichidare::MmPeUnitate, 0.01);
    // Every label lies inside the band.
    const auto eticheta = pagina.ItemsNamed("qls25");
    const auto jos = pagina.ItemsNamed("QRShape49");
    ASSERT_FALSE(eticheta.empty());
    ASSERT_FALSE(jos.empty());
    EXPECT_LT(eticheta[0]->Rect.bottom(), jos[0]->Rect.bottom() + 0.01);

    // Without the lines the band is 109 high and prints none of them.
    dm->DetaliiStat = false;
    const Previzualizare& fara = Productie();
    EXPECT_TRUE(fara.Texte("ql11").isEmpty());
    EXPECT_TRUE(fara.Texte("qls25").isEmpty());
    EXPECT_EQ(qrStatLichidare->QRBand4->Height, 109 * TqrStatLichidare::MmPeUnitate);
}

TEST_F(StatDetalii, ModulDiferentaFaraRetineri)
{
    // The company against itself: every difference is 0.
    dm->tSectii->Locate("id", {1});
    extra_dm->qCalcul->Close();
    extra_dm->qCalcul->ParamByName("idsectie").SetAsInteger(1);
    extra_dm->qCalcul->ParamByName("ordonare").SetAsInteger(0);
    extra_dm->qCalcul->Open();
    qrStatLichidare->ArataDetalii = true;
    qrStatLichidare->StatDiferenta = true;
    qrStatLichidare->SchemaDiferenta = QStringLiteral("salarii0001");
    const QString textSporuri = extra_dm->qSporuri->SQL.Text();
    qrStatLichidare->Prepare();
    extra_dm->qCalcul->Close();
    const TQRPage& p = qrStatLichidare->Page(1);
    EXPECT_NE(p.FindText("stat diferenta"), nullptr);
    EXPECT_TRUE(p.ItemsNamed("ql51").empty());
    // ALBU's three kinds, each with no difference; BALAN has none.
    ASSERT_EQ(p.ItemsNamed("ql13").size(), 1u);
    EXPECT_EQ(p.ItemsNamed("ql13")[0]->Text, QStringLiteral("Spor vechime  0"));
    EXPECT_TRUE(p.ItemsNamed("ql14").empty());
    // The allowance query has its own text back.
    EXPECT_EQ(extra_dm->qSporuri->SQL.Text(), textSporuri);

    // The menu's showing leaves the difference mode; the next sheet has no
    // "stat diferenta".
    qrStatLichidare->SchemaDiferenta.clear();
    const Previzualizare& normal = Productie();
    EXPECT_TRUE(normal.Texte("QRLabel112").isEmpty());
    EXPECT_EQ(normal.Texte("ql51"), QStringList{"Chirie  200"});
}

TEST_F(StatDetalii, TipulSalarizariiSiFiecarePregatireDeLaProiect)
{
    dm->DetaliiStat = false;
    const auto tip = [&](int t, bool diminuari, bool debite) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1, diminuari = %2, "
                                "restplata_pozitiv = %3 where luna = 10 and anul = 2012")
                     .arg(t)
                     .arg(diminuari ? "true" : "false")
                     .arg(debite ? "true" : "false"));
        Reciteste({dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        return Productie();
    };
    // Type 7: own funds and budget contributions, the fund total in group 4.
    const Previzualizare& t7 = tip(7, false, true);
    EXPECT_EQ(t7.Texte("c_linia24"), QStringList{"Fonduri proprii"});
    EXPECT_EQ(t7.Texte("c_linia25"), QStringList{"Contr.buget"});
    EXPECT_EQ(t7.Texte("c_drepturibrute"), QStringList{"Total fd.prorpii"});
    EXPECT_TRUE(t7.Texte("b_linia24").isEmpty());
    EXPECT_EQ(t7.Texte("c_penalizari"), QStringList{"Dimin. L118(25%)"});
    EXPECT_EQ(t7.Texte("c_linia54"), QStringList{"MajorareL285(15%)"});
    EXPECT_EQ(t7.Texte("c_debit_anterior"), QStringList{"Debit luna prec."});
    EXPECT_EQ(t7.Texte("d_debit_anterior"), (QStringList{"0", "0"}));

    // Then type 0 in the same program: its own captions, nothing of type 7.
    const Previzualizare& t0 = tip(0, true, false);
    EXPECT_EQ(t0.Texte("c_linia24"), QStringList{"Stop prod."});
    EXPECT_EQ(t0.Texte("c_linia25"), QStringList{"Acord"});
    EXPECT_EQ(t0.Texte("c_drepturibrute"), QStringList{"Drepturi brute gratuitati"});
    EXPECT_FALSE(t0.pagini.at(0).ItemNamed("c_drepturibrute")->Font.bold() &&
                 t0.pagini.at(0).ItemNamed("c_drepturibrute")->Font.pointSizeF() == 8);
    EXPECT_TRUE(t0.Texte("o_linia24").isEmpty());
    EXPECT_EQ(t0.Texte("b_linia24"), (QStringList{"/", "/"}));
    EXPECT_EQ(t0.Texte("c_penalizari"), QStringList{"Diminuari"});
    EXPECT_EQ(t0.Texte("c_linia54"), QStringList{"Indemn.CA"});
    EXPECT_TRUE(t0.Texte("c_debit_anterior").isEmpty());
    EXPECT_TRUE(t0.Texte("c_sporuri2").isEmpty());
    EXPECT_EQ(t0.Texte("c_seflucrat"), QStringList{"Sal. lucrat"});

    // Type 1: the grid salary, no salary worked, the compensations shown.
    const Previzualizare& t1 = tip(1, false, false);
    EXPECT_EQ(t1.Texte("c_tarifar"), QStringList{"Sal.grila"});
    EXPECT_TRUE(t1.Texte("c_seflucrat").isEmpty());
    EXPECT_TRUE(t1.Texte("d_seflucrat").isEmpty());
    EXPECT_EQ(t1.Texte("c_sporuri2"), QStringList{"Compensatii"});
    EXPECT_EQ(t1.Texte("c_linia24"), QStringList{"Suma pl.ora"});
    EXPECT_EQ(t1.Texte("k_orestopproductie"), (QStringList{"[PLO]", "[PLO]"}));
    EXPECT_EQ(t1.Texte("c_linia25"), QStringList{"Ore/sum cumul"});
    EXPECT_EQ(t1.Texte("o_linia25"), (QStringList{"0", "0"}));
    EXPECT_EQ(t1.Texte("c_penalizari"), QStringList{"Dimin. L118(25%)"});
}

TEST_F(StatDetalii, LiniilePregatiteDintrOdataSuntCeleRandCuRand)
{
    // BALAN gets a deduction that takes more than is left to him, and a
    // second line of an allowance ALBU has too.
    pg->exec("insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values "
             " (2, 3, 10, 2012, 0, 5000);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             " (2, 2, 10, 2012, 5, 0, 10)");
    TZQuery* q = extra_dm->qCalcul;
    q->Close();
    q->ParamByName("idsectie").SetAsInteger(1);
    q->ParamByName("ordonare").SetAsInteger(0);
    q->Open();
    for (bool diferenta : {false, true}) {
        LiniiDetaliu unaCateUna, toateOdata;
        for (LiniiDetaliu* l : {&unaCateUna, &toateOdata}) {
            l->Diferenta = diferenta;
            l->SchemaDiferenta = QStringLiteral("salarii0001");
            l->CitesteCataloage();
        }
        toateOdata.PregatesteRanduri(*q);
        int randuri = 0;
        for (q->First(); !q->Eof(); q->Next(), ++randuri) {
            const RandLinii r = RandLiniiStat(*q);
            const auto texte = [](const std::vector<LinieDetaliu>& v) {
                QStringList t;
                for (const LinieDetaliu& l : v)
                    t << l.Text;
                return t;
            };
            EXPECT_EQ(texte(toateOdata.Sporuri(r, q->RecNo())), texte(unaCateUna.Sporuri(r)));
            EXPECT_EQ(texte(toateOdata.Retineri(r, q->RecNo())), texte(unaCateUna.Retineri(r)));
        }
        EXPECT_EQ(randuri, 2);
    }
    // BALAN's line: 5 % of 1800 = 90 on 10 of 168 hours, R(5.357...) = 5.
    LiniiDetaliu l;
    l.CitesteCataloage();
    ASSERT_TRUE(q->Locate("idpers", {2}));
    // His only allowance: the one line he gets.
    const std::vector<LinieDetaliu> balan = l.Sporuri(RandLiniiStat(*q));
    ASSERT_EQ(balan.size(), 1u);
    EXPECT_EQ(balan[0].Text, QStringLiteral("Spor noapte (5% pt. 10 ore)  5"));
    q->Close();
}
