// "Stat lichidare": the sheet of each ticked section from calcul_stat, read
// from the prepared pages; the grand totals of the sections; the warning
// about incomplete timesheets; the inspectorate header.
#include "StatDb.h"

#include "platform/core/SysUtils.h"

class StatLichidare : public StatDb {
protected:
    void SetUp() override
    {
        StatDb::SetUp();
        // A whole month worked by everyone: 21 days of 8 hours.
        pg->exec("update salarii0001.salarizare set orelucrate = 168 where luna = 10 and anul = 2012");
    }
    const Previzualizare& Previz(size_t i)
    {
        EXPECT_GT(previzualizari.size(), i);
        return previzualizari.at(i);
    }
};

// The figures of the three employees, by the month's rules (R(x) = floor(x +
// 0.5); 0.5 % unemployment, 10.5 % pension, 5.5 % health, 16 % tax; the
// personal deduction 250 x (3000 - G) / 2000 raised to the leu, then to 10):
//   ALBU 2100: somaj R(10.5) = 11, cas R(220.5) = 221, cass R(115.5) = 116,
//     venit net 1752, deducere 112.5 -> 113 -> 120, baza 1632,
//     impozit R(261.12) = 261, net 1491.
//   BALAN 1800: somaj 9, cas 189, cass 99, venit net 1503, deducere 150,
//     baza 1353, impozit R(216.48) = 216, net 1287.
//   CODRU 1500: somaj R(7.5) = 8, cas R(157.5) = 158, cass R(82.5) = 83,
//     venit net 1251, deducere 187.5 -> 188 -> 190, baza 1061,
//     impozit R(169.76) = 170, net 1081.
TEST_F(StatLichidare, DouaSectiiDauDouaStateSiTotalulGeneral)
{
    // BIROU is the first line of the checklist, PRODUCTIE the second.
    RuleazaStat(0, {0, 1});
    ASSERT_EQ(previzualizari.size(), 3u) << aratate.join(u',').toStdString();
    EXPECT_EQ(Previz(0).raport, QStringLiteral("qrStatLichidare"));
    EXPECT_EQ(Previz(1).raport, QStringLiteral("qrStatLichidare"));
    EXPECT_EQ(Previz(2).raport, QStringLiteral("qrStatLichidareTotal"));
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();

    const Previzualizare& birou = Previz(0);
    EXPECT_EQ(birou.Texte("sectiaTitlu"), QStringList{"BIROU"});
    EXPECT_EQ(birou.Texte("QRLabel2"), QStringList{"Octombrie - 2012"});
    EXPECT_EQ(birou.Texte("QRLabel49"), QStringList{"Total BIROU"});
    EXPECT_EQ(birou.Texte("QRLabel157"), QStringList{"BIROU - Octombrie 2012"});
    // CODRU's line, as worked out above.
    const struct {
        const char* coloana;
        const char* suma;
    } codru[] = {
        {"d_nume", "CODRU DAN"}, {"d_salbrut", "1500"},   {"d_somaj", "8"},       {"d_cas", "158"},
        {"d_cass", "83"},        {"d_deducere", "190"},   {"d_impozit", "170"},   {"d_salnet", "1081"},
        {"d_restplata", "1081"},
    };
    for (const auto& c : codru)
        EXPECT_EQ(birou.Texte(QString::fromLatin1(c.coloana)), QStringList{QString::fromLatin1(c.suma)}) << c.coloana;

    const Previzualizare& productie = Previz(1);
    EXPECT_EQ(productie.Texte("d_nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
    EXPECT_EQ(productie.Texte("d_crt"), (QStringList{"1", "2"}));
    EXPECT_EQ(productie.Texte("d_venitnet"), (QStringList{"1752", "1503"}));
    EXPECT_EQ(productie.Texte("d_salnet"), (QStringList{"1491", "1287"}));
    // The section's totals: 2100 + 1800, 261 + 216, 1491 + 1287; the
    // hours 168 + 168.
    EXPECT_EQ(productie.Texte("s_salbrut"), QStringList{"3900"});
    EXPECT_EQ(productie.Texte("s_venitbrut"), QStringList{"3900"});
    EXPECT_EQ(productie.Texte("s_impozit"), QStringList{"477"});
    EXPECT_EQ(productie.Texte("s_salnet"), QStringList{"2778"});
    EXPECT_EQ(productie.Texte("s_restplata"), QStringList{"2778"});
    EXPECT_EQ(productie.Texte("s_orelucrate"), QStringList{"336"});
    // The debit columns print only with restplata_pozitiv.
    EXPECT_TRUE(productie.Texte("c_debit_anterior").isEmpty());

    // The grand totals: both sections, 3900 + 1500, 477 + 170, 2778 + 1081.
    const Previzualizare& total = Previz(2);
    EXPECT_EQ(total.Texte("nume"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(total.Texte("sum6_2"), QStringList{"5400"});
    EXPECT_EQ(total.Texte("sum8_4"), QStringList{"647"});
    EXPECT_EQ(total.Texte("sum8_5"), QStringList{"3859"});
    EXPECT_EQ(total.Texte("sum10_4"), QStringList{"3859"});
    EXPECT_EQ(total.Texte("QRLabel25"), QStringList{"Stop prod."});
}

TEST_F(StatLichidare, OSinguraSectieFaraTotalGeneralIarAnulareaNuTipasteNimic)
{
    RuleazaStat(0, {1});
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_EQ(Previz(0).Texte("sectiaTitlu"), QStringList{"PRODUCTIE"});

    RuleazaStat(0, {0, 1}, true);
    EXPECT_TRUE(previzualizari.empty());
}

TEST_F(StatLichidare, PontajIncompletNumestePrimulSalariatSiStatulSeTiparesteOricum)
{
    // ALBU and BALAN have no hours and no days; CODRU (another section)
    // has none either but his section is not ticked.
    pg->exec("update salarii0001.salarizare set orelucrate = 0 where luna = 10 and anul = 2012");
    RuleazaStat(0, {1});
    EXPECT_EQ(mesaje->Texts(), QStringList{"Pontaj incomplet la ALBU ANA"});
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_EQ(Previz(0).Texte("d_nume"), (QStringList{"ALBU ANA", "BALAN ION"}));

    // A medical-leave day, or the switch off, and nobody is named.
    pg->exec("update salarii0001.salarizare set zileco = 1 where idpers = 1 and luna = 10 and anul = 2012");
    mesaje = std::make_unique<MessageScript>();
    RuleazaStat(0, {1});
    EXPECT_EQ(mesaje->Texts(), QStringList{"Pontaj incomplet la BALAN ION"});
    dm->Atentionare = false;
    mesaje = std::make_unique<MessageScript>();
    RuleazaStat(0, {1});
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(StatLichidare, AntetulItmDoarCuCodSiRaspunsDa)
{
    pg->exec("update scheme_salarii set coditm = 'CJ123', localitate = 'Cluj', strada = 'Lunga', nr = '5', "
             "bloc = '', scara = NULL, apartament = '', judet = 'Cluj', cui = '123456', registrucomertului = "
             "'J12/1/2000' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    Firma("salarii0001");
    mesaje->Answer(mrYes);
    RuleazaStat(0, {0});
    ASSERT_EQ(previzualizari.size(), 1u);
    ASSERT_FALSE(mesaje->Log().empty());
    EXPECT_EQ(mesaje->Log()[0].text, QStringLiteral("          Listare stat pentru ITM ?"));
    EXPECT_EQ(mesaje->Log()[0].caption, QStringLiteral("Intrebare"));
    // The empty block, staircase and flat are left out.
    EXPECT_EQ(Previz(0).Texte("t1"), QStringList{"Sediu: Cluj str. Lunga nr. 5 jud. Cluj"});
    EXPECT_EQ(Previz(0).Texte("t2"), QStringList{"CUI 123456  Reg.comert J12/1/2000"});
    EXPECT_EQ(Previz(0).Texte("t3"), QStringList{"cod ITM CJ123"});

    // No: the header lines are not printed.
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrNo);
    RuleazaStat(0, {0});
    EXPECT_TRUE(Previz(0).Texte("t1").isEmpty());

    // A code of one character asks nothing.
    pg->exec("update scheme_salarii set coditm = 'C' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    Firma("salarii0001");
    mesaje = std::make_unique<MessageScript>();
    RuleazaStat(0, {0});
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    EXPECT_TRUE(Previz(0).Texte("t3").isEmpty());
}

TEST_F(StatLichidare, Tipul3NuPuneOIntrebareFaraEfect)
{
    // The sheets are the same whatever the sources of finance: no question.
    pg->exec("update salarii0001.parametri set tipsalarizare = 3 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    RuleazaStat(0, {0, 1});
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();
    ASSERT_EQ(previzualizari.size(), 3u);
    // Type 3 keeps the designed layout: the hours of "Stop prod." show.
    EXPECT_EQ(Previz(1).Texte("o_linia24"), (QStringList{"0", "0"}));
}

TEST_F(StatLichidare, TexteleInterogarilorRevinOricumSeTermina)
{
    const QString manevra = dm->qManevra->SQL.Text();
    const QString total = extra_dm->qCalculTotalSporuri->SQL.Text();
    RuleazaStat(0, {0, 1});
    EXPECT_EQ(dm->qManevra->SQL.Text(), manevra);
    EXPECT_EQ(extra_dm->qCalculTotalSporuri->SQL.Text(), total);
    EXPECT_FALSE(dm->qManevra->Active());
    EXPECT_FALSE(extra_dm->qCalcul->Active());

    // A run that fails on the server (the month's parameters gone) still
    // gives the texts back and takes the wait window away.
    pg->exec("delete from salarii0001.parametri where luna = 10 and anul = 2012");
    // The error reaches the program's error display, as from the menu.
    TApplication::Guard([&] { RuleazaStat(1, {}, true); });
    EXPECT_TRUE(previzualizari.empty());
    EXPECT_TRUE(mesaje->Texts().join(u'|').contains(QStringLiteral("Lipsesc parametrii"))) <<
        mesaje->Texts().join(u'|').toStdString();
    EXPECT_EQ(dm->qManevra->SQL.Text(), manevra);
    EXPECT_FALSE(fAsteptati && fAsteptati->isVisible());
}
