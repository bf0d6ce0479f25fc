// What the clerk enters in the money rights and the deductions reaches the
// payroll: calcul_stat's gross, deductions and rest to pay for the person,
// worked out here from the rules of the calculation.
#include "DrepturiDb.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"

namespace {

// R(x) = floor(x + 0.5), for x = a / b with b > 0.
long long R(long long a, long long b) { return (2 * a + b) / (2 * b); }

struct Stat {
    long long salbrut, somaj, cas, cass, impozit, salnet, retineri, drnete, restplata, restplataCuCard;
};

}  // namespace

class CalculDrepturi : public DrepturiDb {
protected:
    void SetUp() override
    {
        DrepturiDb::SetUp();
        // 21 working days, 8 hours a day; 0.5 % unemployment, 10.5 % pension,
        // 5.5 % health, 16 % tax, a personal deduction of 250.
        pg->exec("update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
                 "procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, "
                 "deducerepersonala = 250, procentoresup1 = 175, procentoresup2 = 200, procentoranoapte = 25, "
                 "procentoresd = 100, procentorastop = 75, tichetnet = 9, procentsomajangajator = 0.5, "
                 "procentcasangajator = 20.8, procentcasgrupa2 = 25.8, procentcasgrupa1 = 30.8, "
                 "procentcassangajator = 5.2, procentfambp = 0.5, procentcci = 0.85, procentgarantare = 0.25, "
                 "procentcomisionitm = 0.75;"
                 "update salarii0001.personal set orepezi = 8, orenormale = 8, platestesomaj = true, platestecas = true,"
                 " platestecass = true, platesteimpozit = true, arefunctiedebaza = true, pensionar = false,"
                 " handicapat = false, grupamunca = 3, tasca = 1 where id = 1;"
                 "update salarii0001.salarizare set orelucrate = 168 where idpers = 1");
        Citeste();
    }

    Stat Calcul()
    {
        const auto r = pg->rows("select salbrut, somaj, cas, cass, impozit, salnet, retineri, drnete, restplata, "
                                "restplata_cu_card from salarii0001.calcul_stat(-1, 10, 2012, 1, 0, 1)");
        EXPECT_EQ(r.size(), 1);
        if (r.size() != 1)
            return {};
        const QStringList& v = r[0];
        return {v[0].toLongLong(), v[1].toLongLong(), v[2].toLongLong(), v[3].toLongLong(), v[4].toLongLong(),
                v[5].toLongLong(), v[6].toLongLong(), v[7].toLongLong(), v[8].toLongLong(), v[9].toLongLong()};
    }

    // The figures of a full month at `brut`, with the deductions taken and
    // the net rights added, by the rules: contributions and the tax
    // rounded to the leu, the personal deduction of 250 shrinking between
    // 1000 and 3000 lei of gross and raised to the next 10 lei.
    static Stat Asteptat(long long brut, long long retinut, long long drnete, bool card)
    {
        Stat s{};
        s.salbrut = brut;
        s.somaj = R(brut * 5, 1000);
        s.cas = R(std::min(brut, 5LL * 2117) * 105, 1000);
        s.cass = R(brut * 55, 1000);
        const long long venitnet = brut - s.somaj - s.cas - s.cass;
        const long long deducere = brut <= 1000 ? 250 : brut >= 3000 ? 0 : (250 * (3000 - brut) + 19999) / 20000 * 10;
        s.impozit = R((venitnet - deducere) * 16, 100);
        s.salnet = venitnet - s.impozit;
        s.retineri = retinut;
        s.drnete = drnete;
        s.restplata = s.salnet - retinut + drnete;
        s.restplataCuCard = card ? s.restplata : 0;
        return s;
    }

    static void Egal(const Stat& a, const Stat& b)
    {
        EXPECT_EQ(a.salbrut, b.salbrut);
        EXPECT_EQ(a.somaj, b.somaj);
        EXPECT_EQ(a.cas, b.cas);
        EXPECT_EQ(a.cass, b.cass);
        EXPECT_EQ(a.impozit, b.impozit);
        EXPECT_EQ(a.salnet, b.salnet);
        EXPECT_EQ(a.retineri, b.retineri);
        EXPECT_EQ(a.drnete, b.drnete);
        EXPECT_EQ(a.restplata, b.restplata);
        EXPECT_EQ(a.restplataCuCard, b.restplataCuCard);
    }
};

TEST_F(CalculDrepturi, TheSalaryTheLinesAndTheAccountEnteredChangeTheGrossTheDeductionsAndTheRest)
{
    // The salary of the month, then a 10 % seniority allowance and a card
    // account in the money rights.
    int pas = 0;
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            Editeaza(f->dbg, 1);
            Scrie(f->DBEditTarifar, "2000");
            f->j1Click();
            // 2000 for 168 of 168 hours; the deduction is 250 x 1000 / 2000
            // = 125 -> 130; tax 16 % of 1670 - 130 = 246.4 -> 246.
            Egal(Calcul(), Asteptat(2000, 0, 0, false));
            EXPECT_EQ(Calcul().impozit, 246);
            Editeaza(f->dbg, 1);
            f->b1Click();
            f->bc1Click();
            f->j1Click();
        },
        [&](TForm& n) {
            if (pas++ == 0) {
                ASSERT_EQ(&n, fProcentSpor);
                Linie("SPOR VECHIME", "10", "0");
            } else {
                ASSERT_EQ(&n, fContBancar);
                Scrie(fContBancar->DBEdit1, "RO49AAAA1B31007593840000");
                fContBancar->PelornAutoCompletitionEdit1->setText("BCR");
                fContBancar->PelornAutoCompletitionEdit1->Change();
                Tasta(fContBancar->PelornAutoCompletitionEdit1, Qt::Key_Return);
            }
        });
    // 10 % of 2000 is 200 a month, paid whole for the whole month: gross
    // 2200; deduction 250 x 800 / 2000 = 100; the whole rest goes to the card.
    const Stat cuSpor = Asteptat(2200, 0, 0, true);
    EXPECT_EQ(cuSpor.somaj + cuSpor.cas + cuSpor.cass, 11 + 231 + 121);
    Egal(Calcul(), cuSpor);

    // A rent of 300 withheld and a net right of 50 added to the rest.
    pas = 0;
    Arata(
        fPersoanaRetineri,
        [&] {
            Editeaza(retineri()->dbg, 1);
            retineri()->JvXPButton1Click();
            retineri()->JvXPButton1Click();
        },
        [&](TForm&) {
            if (pas++ == 0)
                Linie("CHIRIE", "0", "300");
            else
                Linie("PRIMA NETA", "0", "50");
        });
    const Stat cuRetineri = Asteptat(2200, 300, 50, true);
    EXPECT_EQ(cuRetineri.restplata, 1559 - 300 + 50);
    Egal(Calcul(), cuRetineri);

    // The allowance changed to 20 %: 400 more a month, gross 2400.
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            Editeaza(drepturi()->dbg, 1);
            drepturi()->b2Click();
            drepturi()->j2Click();
        },
        [&](TForm&) { Linie(QString(), "20", "0"); });
    Egal(Calcul(), Asteptat(2400, 300, 50, true));
}
