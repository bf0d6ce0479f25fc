// The cash payment list of "Stat lichidare" and the grand-totals page's
// allowance and deduction totals.
#include "StatDb.h"

class ListaPlata : public StatDb {
protected:
    void SetUp() override
    {
        StatDb::SetUp();
        // Nets (see StatLichidareTest): ALBU 1491, BALAN 1287, CODRU 1081.
        // ALBU and CODRU have card accounts that received 1000 each (their
        // month rows say so); BALAN has none.
        pg->exec("update salarii0001.salarizare set orelucrate = 168 where luna = 10 and anul = 2012;"
                 "update salarii0001.salarizare set cardlichidare = 1000 where idpers in (1, 3);"
                 "insert into salarii0001.conturilabanci(idpers, luna, anul, sumalichidare) values "
                 " (1, 10, 2012, 1000), (3, 10, 2012, 1000)");
    }
    const Previzualizare& Lista()
    {
        EXPECT_EQ(previzualizari.size(), 1u);
        EXPECT_EQ(previzualizari.at(0).raport, QStringLiteral("qrListaPlata"));
        return previzualizari.at(0);
    }
};

// The cash parts: ALBU 1491 - 1000 = 491, BALAN 1287 (no card), CODRU
// 1081 - 1000 = 81; the sections' totals 491 + 1287 = 1778 and 81; in all
// 1859.
TEST_F(ListaPlata, ListaAnulataCuprindeToateSectiile)
{
    RuleazaStat(1, {}, true);
    const Previzualizare& l = Lista();
    EXPECT_EQ(l.Texte("titlu"), QStringList{"LISTA PLATA CASIERIE"});
    EXPECT_EQ(l.Texte("luna"), QStringList{"pentru luna  Octombrie 2012"});
    EXPECT_EQ(l.Texte("sectia"), (QStringList{"PRODUCTIE", "BIROU"}));
    EXPECT_EQ(l.Texte("nume"), (QStringList{"ALBU ANA", "BALAN ION", "CODRU DAN"}));
    EXPECT_EQ(l.Texte("nrcrt"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(l.Texte("cnp"), (QStringList{"2800101400011", "1750202400022", "1700303400033"}));
    EXPECT_EQ(l.Texte("functia"), (QStringList{"STRUNGAR", "FREZOR", "CONTABIL"}));
    EXPECT_EQ(l.Texte("restplata"), (QStringList{"491", "1287", "81"}));
    EXPECT_EQ(l.Texte("totalGrup"), (QStringList{"1778", "81"}));
    EXPECT_EQ(l.Texte("totalGeneral"), QStringList{"1859"});
    // The wait window went before the preview.
    EXPECT_FALSE(fAsteptati && fAsteptati->isVisible());
}

TEST_F(ListaPlata, SectiiBifateSiCardIntegralPlatit)
{
    // BIROU alone.
    RuleazaStat(1, {0});
    EXPECT_EQ(Lista().Texte("nume"), QStringList{"CODRU DAN"});
    EXPECT_EQ(Lista().Texte("totalGeneral"), QStringList{"81"});

    // CODRU's whole net on the card: nobody of BIROU is paid at the desk;
    // the list still prints its total and signatures.
    pg->exec("update salarii0001.conturilabanci set sumalichidare = 1081 where idpers = 3");
    RuleazaStat(1, {0});
    EXPECT_TRUE(Lista().Texte("nume").isEmpty());
    EXPECT_EQ(Lista().Texte("totalGeneral"), QStringList{"0"});
    EXPECT_EQ(Lista().Texte("QRLabel10"), QStringList{"Total general"});
}

TEST_F(ListaPlata, Tipul3NuCereSectii)
{
    // For universities the list reads the stored rest of the month rows of
    // everyone without a settlement on a card.
    pg->exec("update salarii0001.parametri set tipsalarizare = 3 where luna = 10 and anul = 2012;"
             "update salarii0001.salarizare set restplata = idpers * 100 where luna = 10 and anul = 2012;"
             "update salarii0001.conturilabanci set sumalichidare = 0 where idpers = 3");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    RuleazaStat(1, {0});
    EXPECT_FALSE(aratate.contains(QStringLiteral("fCereSectii")));
    // ALBU has 1000 on the card: not listed; BALAN 200 and CODRU 300 are.
    EXPECT_EQ(Lista().Texte("nume"), (QStringList{"BALAN ION", "CODRU DAN"}));
    EXPECT_EQ(Lista().Texte("totalGeneral"), QStringList{"500"});
}

class TotalGeneral : public StatDb {
protected:
    void SetUp() override
    {
        StatDb::SetUp();
        // A third section, SERVICE, with DOBRE RADU (1200 lei); an allowance
        // of a fixed 100 lei for ALBU and CODRU and of 300 for DOBRE, a
        // deduction of 50 for ALBU and of 70 for DOBRE.
        pg->exec("update salarii0001.salarizare set orelucrate = 168 where luna = 10 and anul = 2012;"
                 "insert into salarii0001.sectii(id, denumire, tip) values (3, 'SERVICE', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi, orenormale, "
                 "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, "
                 "handicapat, norma_inegala, inacord, bonus_dublu) values (4, 'DOBRE', 'RADU', '20', 3, 8, 8, "
                 "true, true, true, true, true, false, false, false, false, false);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values "
                 " (4, 10, 2012, 1200, 168);"
                 "insert into salarii0001.sporuri(id, denumire, permanent, modcalcul) values (1, 'Prima fixa', "
                 "false, 2);"
                 "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
                 " (1, 1, 10, 2012, 0, 100, 0), (3, 1, 10, 2012, 0, 100, 0), (4, 1, 10, 2012, 0, 300, 0);"
                 "insert into salarii0001.retineri(id, denumire, einprocent, seaplicala, prioritate, dreptnet, "
                 " dinavans) values (1, 'Chirie', false, 3, 1, false, false);"
                 "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values "
                 " (1, 1, 10, 2012, 0, 50), (4, 1, 10, 2012, 0, 70)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSporuri, dm->tRetineri});
    }
};

TEST_F(TotalGeneral, SporurileSiRetinerileAcelorasiSectiiCaBlocul)
{
    // BIROU and PRODUCTIE (lines 0 and 1 of BIROU, PRODUCTIE, SERVICE).
    RuleazaStat(0, {0, 1});
    ASSERT_EQ(previzualizari.size(), 3u);
    const Previzualizare& t = previzualizari.at(2);
    EXPECT_EQ(t.Texte("nume"), (QStringList{"BIROU", "PRODUCTIE"}));
    // The gross: 2100 + 100, 1800, 1500 + 100 = 5600 (DOBRE's 1500 not in).
    EXPECT_EQ(t.Texte("sum6_2"), QStringList{"5600"});
    // The allowance of the two sections: 100 + 100, not DOBRE's 300; the
    // deduction: ALBU's 50, not DOBRE's 70.
    EXPECT_EQ(t.Texte("ql11"), QStringList{"Prima fixa  200"});
    EXPECT_EQ(t.Texte("ql51"), QStringList{"Chirie  50"});
    EXPECT_TRUE(t.Texte("ql12").isEmpty()) << t.Texte("ql12").join(u'|').toStdString();

    // All three: the whole company's figures.
    RuleazaStat(0, {0, 1, 2});
    ASSERT_EQ(previzualizari.size(), 4u);
    const Previzualizare& toate = previzualizari.at(3);
    // DOBRE's gross: 1200 + 300.
    EXPECT_EQ(toate.Texte("sum6_2"), QStringList{"7100"});
    EXPECT_EQ(toate.Texte("ql11"), QStringList{"Prima fixa  500"});
    EXPECT_EQ(toate.Texte("ql51"), QStringList{"Chirie  120"});
}

TEST_F(TotalGeneral, TipulSalarizariiSchimbaDouaCelule)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 1 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    RuleazaStat(0, {0, 1});
    ASSERT_EQ(previzualizari.size(), 3u);
    EXPECT_EQ(previzualizari.at(2).Texte("QRLabel25"), QStringList{"Suma pl.ora"});
    EXPECT_EQ(previzualizari.at(2).Texte("QRLabel26"), QStringList{"Ore/sum cumul"});
    // Then type 4 (kept as designed): the captions of type 0 again.
    pg->exec("update salarii0001.parametri set tipsalarizare = 4 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    RuleazaStat(0, {0, 1});
    ASSERT_EQ(previzualizari.size(), 3u);
    EXPECT_EQ(previzualizari.at(2).Texte("QRLabel25"), QStringList{"Stop prod."});
    EXPECT_EQ(previzualizari.at(2).Texte("QRLabel26"), QStringList{"Acord"});
}
