// The bonus of the month as a percent of the earnings over a range of
// months: the stored rows of the months before the current one, the live
// payroll of the current one, and with the advance the bonus's own
// contributions, tax and net.
#include "PregatireDb.h"
#include "tests/support/ArataModal.h"

#include <QComboBox>
#include <QLineEdit>

class CalculPrimeTest : public PregatireDb {
protected:
    void SetUp() override
    {
        PregatireDb::SetUp();
        // ALBU: August 2000 + 100 allowance - 50 penalty = 2050; September
        // 2000 + 300 holiday pay = 2300; October, full hours (21 x 8 = 168)
        // of a 2100 tariff and 100 of differences: 2100 + 100 = 2200 live.
        // CODRU: August 30. A previous bonus of 9 on every row.
        pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, seflucrat, spor1, penalizari_suma, sumaco) values "
                 " (1, 8, 2012, 2000, 100, 50, 0), (1, 9, 2012, 2000, 0, 0, 300), (3, 8, 2012, 30, 0, 0, 0),"
                 " (1, 8, 2011, 5000, 0, 0, 0);"
                 "update salarii0001.salarizare set orelucrate = 168, diferente = 100 where idpers = 1 and luna = 10;"
                 "update salarii0001.salarizare set prima_somaj = 9, prima_cas = 9, prima_sanatate = 9, "
                 "prima_impozit = 9, primaneta = 9 where luna = 10");
        Reciteste({dm->tSalarizare});
    }

    // The run over months m1..m2 (1-based) with the percent typed, the
    // section lines and, for one section, the employee lines ticked.
    void Ruleaza(int m1, int m2, const QString& procent, const QList<int>& sectii, const QList<int>& persoane = {})
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fCerePerioada) {
                fCerePerioada->luna1->setCurrentIndex(m1 - 1);
                fCerePerioada->luna2->setCurrentIndex(m2 - 1);
                fCerePerioada->procent->setText(procent);
                fCerePerioada->j1Click();
            } else if (&f == fCereSectii) {
                BifeazaSectii(f, sectii);
            } else if (&f == fCereSalariat) {
                for (int linie : persoane)
                    fCereSalariat->jclb->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            }
        });
        CalculPrime();
        aratate = hook.Shown();
    }

    QString Prima(int idpers)
    {
        return Luna(idpers, "primabruta || ' ' || prima_somaj || ' ' || prima_cas || ' ' || prima_sanatate || ' ' || "
                            "prima_impozit || ' ' || primaneta");
    }
    QStringList aratate;
};

TEST_F(CalculPrimeTest, ThreeMonthsToTheCurrentOneWithTheAdvanceContributions)
{
    dm->PrimeAvans = true;
    Ruleaza(8, 10, "10", {0}, {0});  // ATELIER, ALBU alone
    EXPECT_EQ(aratate, (QStringList{"fCerePerioada", "fCereSectii", "fCereSalariat"}));
    EXPECT_FALSE(dm->tPersonal->Filtered());
    // 2050 + 2300 + 2200 = 6550, 10 per cent: 655. Unemployment
    // 655 x 0.5 % = 3.275 -> 3; pension 68.775 -> 69; health 36.025 -> 36;
    // tax 16 % of 655 - 3 - 69 - 36 = 547: 87.52 -> 88; net 655 - 69 - 36 -
    // 3 - 88 = 459.
    EXPECT_EQ(Prima(1), QStringLiteral("655 3 69 36 88 459"));
    // DUMA was not ticked.
    EXPECT_EQ(Prima(4), QStringLiteral("0 9 9 9 9 9"));
}

TEST_F(CalculPrimeTest, StoredMonthsOnlyWithoutTheAdvanceKeepTheContributions)
{
    // Two sections: everyone the payroll lists, no employee picker. The
    // percent typed with the decimal comma.
    Ruleaza(8, 9, "12,5", {0, 1});
    EXPECT_EQ(aratate, (QStringList{"fCerePerioada", "fCereSectii"}));
    // ALBU 2050 + 2300 = 4350 (not October, nor August 2011): 543.75 -> 544.
    // CODRU August 30: 3.75 -> 4. DUMA nothing: 0.
    EXPECT_EQ(Prima(1), QStringLiteral("544 9 9 9 9 9"));
    EXPECT_EQ(Prima(3), QStringLiteral("4 9 9 9 9 9"));
    EXPECT_EQ(Prima(4), QStringLiteral("0 9 9 9 9 9"));
}

TEST_F(CalculPrimeTest, ASmallBonusPaysAtLeastOneLeuOfEachContribution)
{
    dm->PrimeAvans = true;
    // BALAN pays no pension contribution and has no October row: nothing
    // is written for him.
    Ruleaza(8, 8, "10", {1}, {0});  // BIROU, CODRU
    // 30 x 10 % = 3; each contribution rounds to 0 and is taken as 1; tax
    // on 3 - 3 = 0 is 0; net 0.
    EXPECT_EQ(Prima(3), QStringLiteral("3 1 1 1 0 0"));
}

TEST_F(CalculPrimeTest, APercentThatIsNotANumberIsRefusedBeforeAnythingIsAsked)
{
    Ruleaza(8, 10, "zece", {0}, {0});
    EXPECT_EQ(aratate, QStringList{"fCerePerioada"});
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Introduceti o valoare numerica!"));
    EXPECT_EQ(Prima(1), QStringLiteral("0 9 9 9 9 9"));
}

// The salary type decides what the earnings hold and which percent applies.
TEST_F(CalculPrimeTest, TheSalaryTypeAddsHourlyPayOrTakesTheRealisationPercent)
{
    // August also holds 200 of hourly pay and 50 of cumulation.
    pg->exec("update salarii0001.salarizare set sumaplora = 200, sumacumul = 50 where idpers = 1 and luna = 8");
    struct Caz {
        int tip;
        int procrealizari;
        const char* prima;
    };
    const Caz cazuri[] = {
        {0, 80, "435"},   // (2050 + 2300) x 10 % = 435: neither the hourly pay nor the realisation
        {1, 0, "460"},    // a school adds them: (2300 + 2300) x 10 % = 460
        {2, 80, "3480"},  // a hospital with 80 % realised: 4350 x 80 % = 3480
        {2, 0, "435"},    // ... and without it, the percent typed
    };
    for (const Caz& c : cazuri) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1;"
                                "update salarii0001.salarizare set procrealizari = %2 where idpers = 1 and luna = 10")
                     .arg(c.tip)
                     .arg(c.procrealizari));
        Ruleaza(8, 9, "10", {0}, {0});
        EXPECT_EQ(Prima(1).section(u' ', 0, 0), QString::fromLatin1(c.prima)) << c.tip << ' ' << c.procrealizari;
    }
}
