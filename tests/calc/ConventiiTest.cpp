// calcul_stat_dda: the agreements of a month, each figure worked by hand
// from the rules (the deduction lowers only the contribution base, capped at
// five average wages; a contribution is at least 1 leu on a base above 0; a
// 10 % tax from 2012 is on the gross less the contributions).
#include "CalculDb.h"

namespace {

class Conventii : public CalculDb {
protected:
    // A person under agreement with his amount of the month; `coloane` sets
    // further columns of dda.
    void Persoana(const QString& nume, int luna, int anul, long long venit, const QString& coloane)
    {
        pg->exec(QStringLiteral("insert into dda(nume, prenume, cnp, tip, platestesomaj, platestepensie, "
                                "platestesanatate, deducere, procentimpozit) values ('%1', 'A', '1', 1, true, true, "
                                "true, 0, 16)")
                     .arg(nume));
        if (!coloane.isEmpty())
            pg->exec(QStringLiteral("update dda set %1 where nume = '%2'").arg(coloane, nume));
        pg->exec(QStringLiteral("insert into sdda(idpers, luna, anul, zile, venit, suma_card) "
                                "select id, %1, %2, 1, %3, 100 from dda where nume = '%4'")
                     .arg(luna)
                     .arg(anul)
                     .arg(venit)
                     .arg(nume));
    }
    Rand Rand_(const QString& nume, int luna, int anul)
    {
        const auto r = Randuri(*pg, QStringLiteral("select * from calcul_stat_dda(%1, %2) where nume = $1").arg(luna).arg(anul),
                               {nume});
        EXPECT_EQ(r.size(), 1u) << nume.toStdString();
        return r.empty() ? Rand() : r.front();
    }
};

TEST_F(Conventii, DeducereaScadeDoarBazaContributiilor)
{
    Cote c;  // 0.5 %, 10.5 %, 5.5 %, tax 16 %
    c.salmediu = 100000;
    Parametri(5, 2011, c);
    Persoana("DOUAZECI", 5, 2011, 1413, "deducere = 20");
    const Rand r = Rand_("DOUAZECI", 5, 2011);
    // deduction R(1413 x 20 %) = 283; base 1130; 5.65 -> 6, 118.65 -> 119, 62.15 -> 62;
    // tax on the whole gross 226.08 -> 226; net 1413 - 6 - 119 - 62 - 226 = 1000.
    EXPECT_EQ(r.Lei("sumadeducere"), 283);
    EXPECT_EQ(r.Lei("baza"), 1130);
    EXPECT_EQ(r.Lei("baza_sanatate"), 1130);
    EXPECT_EQ(r.Lei("somaj"), 6);
    EXPECT_EQ(r.Lei("cas"), 119);
    EXPECT_EQ(r.Lei("cass"), 62);
    EXPECT_EQ(r.Lei("impozit"), 226);
    EXPECT_EQ(r.Lei("salnet"), 1000);
    EXPECT_EQ(r.Lei("suma_card"), 100);
    EXPECT_EQ(r.Lei("restplata"), 900);
}

TEST_F(Conventii, ImpozitDeZecePeBrutMinusContributiiDin2012)
{
    Cote c;
    c.salmediu = 100000;
    Parametri(5, 2012, c);
    Parametri(5, 2011, c);
    Persoana("ZECE", 5, 2012, 1280, "deducere = 20, procentimpozit = 10");
    // 2012: deduction 256, base 1024; 5.12 -> 5, 107.52 -> 108, 56.32 -> 56; tax R(1111 x 10 %) = 111.
    Rand r = Rand_("ZECE", 5, 2012);
    EXPECT_EQ(r.Lei("impozit"), 111);
    EXPECT_EQ(r.Lei("salnet"), 1000);
    // The same in 2011: the tax on the whole gross, 128.
    pg->exec("update sdda set luna = 5, anul = 2011");
    r = Rand_("ZECE", 5, 2011);
    EXPECT_EQ(r.Lei("impozit"), 128);
}

TEST_F(Conventii, PlafoaneSiMinime)
{
    Cote c;
    c.salmediu = 2000;
    c.salminim = 700;
    Parametri(5, 2012, c);
    // A base above 5 x 2000 is cut to 10000: the contributions stop there, the tax does not.
    Persoana("MARE", 5, 2012, 20000, {});
    Rand r = Rand_("MARE", 5, 2012);
    EXPECT_EQ(r.Lei("baza"), 10000);
    EXPECT_EQ(r.Lei("cas"), 1050);
    EXPECT_EQ(r.Lei("impozit"), 3200);
    // A base of 1 at 0.5 % pays 1; a base of 0 pays nothing.
    Persoana("UNU", 5, 2012, 1, "platestepensie = false, platestesanatate = false, procentimpozit = 0");
    r = Rand_("UNU", 5, 2012);
    EXPECT_EQ(r.Lei("somaj"), 1);
    EXPECT_EQ(r.Lei("cas"), 0);
    EXPECT_EQ(r.Lei("baza_sanatate"), 0);
    Persoana("ZERO", 5, 2012, 0, {});
    EXPECT_EQ(Rand_("ZERO", 5, 2012).Lei("somaj"), 0);
    // The health ceilings: the minimum wage, a third of it (R(700 / 3) = 233).
    Persoana("PLAFON1", 5, 2012, 5000, "plafon_sanatate = 1");
    Persoana("PLAFON2", 5, 2012, 5000, "plafon_sanatate = 2");
    EXPECT_EQ(Rand_("PLAFON1", 5, 2012).Lei("baza_sanatate"), 700);
    EXPECT_EQ(Rand_("PLAFON1", 5, 2012).Lei("cass"), 39);  // 38.5 -> 39
    EXPECT_EQ(Rand_("PLAFON2", 5, 2012).Lei("baza_sanatate"), 233);
    EXPECT_EQ(Rand_("PLAFON2", 5, 2012).Lei("baza"), 5000);
}

TEST_F(Conventii, OLunaFaraParametriEsteOEroare)
{
    Persoana("FARA", 7, 2012, 1000, {});
    EXPECT_TRUE(Eroare("select * from calcul_stat_dda(7, 2012)").contains("7/2012"));
}

}  // namespace
