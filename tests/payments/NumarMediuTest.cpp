// The average headcount of the transfers screen: day by day from the
// attendance rows (a rest day counts as the last day before it that was
// not one, across the month's start), the share of a part-time contract,
// the ticked sections only, the list, and a typed value.
#include "PlatiDb.h"

#include "payments/NumarMediu.h"

#include <QLineEdit>

namespace {

// An attendance row: `coduri` holds the day codes from day 1 on.
QString Prezenta(int idpers, int idsect, int luna, int an, const QStringList& coduri)
{
    QString coloane, valori;
    for (int z = 0; z < coduri.size(); ++z) {
        coloane += QStringLiteral(", causal_%1").arg(z + 1);
        valori += QStringLiteral(", '%1'").arg(coduri[z]);
    }
    return QStringLiteral("insert into salarii0001.prezenta(idpers, idsect, luna, anul%1) values (%2, %3, %4, %5%6);")
        .arg(coloane)
        .arg(idpers)
        .arg(idsect)
        .arg(luna)
        .arg(an)
        .arg(valori);
}

QStringList Zile(const char* text) { return QString::fromLatin1(text).split(u' '); }

}  // namespace

class NumarMediuEcran : public PlatiDb {
protected:
    void SetUp() override
    {
        PlatiDb::SetUp();
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi, orenormale) values "
                 "(2, 'BRAD', 'ION', '2', 1, 4, 8), (3, 'CRIN', 'ANA', '3', 1, 10, 8), (4, 'DUD', 'GE', '4', 2, 8, 8)");
        // October 2012 starts on a Monday. Person 1: a week worked, the
        // weekend, a week of leave, the weekend, four days worked and a
        // day of sickness on Friday 19, the weekend, a week worked, the
        // weekend, three days worked.
        pg->exec(Prezenta(1, 1, 10, 2012,
                          Zile("LUC LUC LUC LUC LUC S D CO CO CO CO CO S D LUC LUC LUC LUC INV S D LUC LUC LUC LUC LUC "
                               "S D LUC LUC LUC")) +
                 // Person 2 (4 of 8 hours): a legal holiday on the 1st, after
                 // the September weekend that follows a worked Friday 28.
                 Prezenta(2, 1, 10, 2012, Zile("SL")) + Prezenta(2, 1, 9, 2012, QStringList(27, QString()) + Zile("LUC S D")) +
                 // Person 3 (10 of 8 hours, counted 1): a holiday on the 1st
                 // with no September row, then one day worked.
                 Prezenta(3, 1, 10, 2012, Zile("SL LUC")) +
                 // Person 4 works every day in the section left unticked.
                 Prezenta(4, 2, 10, 2012, QStringList(31, QStringLiteral("LUC"))));
    }
};

TEST_F(NumarMediuEcran, TheAverageOfTheTickedSectionsIsKeptAndListed)
{
    auto p = Ruleaza([&] {
        for (int i = 0; i < v()->jclb->count(); ++i)
            v()->jclb->SetBifat(i, v()->jclb->item(i)->text() != QStringLiteral("COLAB"));
        mesaje->Answer(mrOk);
        v()->JvXPButton3Click();
        // Person 1: 5 + 2 (weekend after work) + 5 (leave) + 2 + 4 + 1 (the
        // sick Friday itself) + 0 (weekend after sickness) + 5 + 2 + 3 = 29;
        // person 2: 0.5 on the 1st; person 3: 0 on the 1st, 1 on the 2nd.
        // (29 + 0.5 + 1) / 31 days = 0.98387... -> "   0.984".
        EXPECT_EQ(v()->nr_mediu->text(), QStringLiteral("   0.984"));
    });
    EXPECT_EQ(pg->scalar("select nr_mediu from salarii0001.parametri where luna = 10 and anul = 2012"),
              QStringLiteral("0.984"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text("QRLabel32"), QStringLiteral("Octombrie 2012"));
    EXPECT_EQ(p[0].Text("QRLabel34"), QStringLiteral("   0.984"));
    EXPECT_EQ(p[0].Text("z1"), QStringLiteral("Luni"));
    EXPECT_EQ(p[0].Text("z7"), QStringLiteral("Duminica"));
    EXPECT_EQ(p[0].Text("n1"), QStringLiteral("1.5"));  // 1 + 0.5 + 0
    EXPECT_EQ(p[0].Text("n2"), QStringLiteral("2"));    // 1 + 0 + 1
    EXPECT_EQ(p[0].Text("n20"), QStringLiteral("0"));
    EXPECT_EQ(p[0].Text("n31"), QStringLiteral("1"));
}

TEST_F(NumarMediuEcran, ByTheCurrentSectionAPersonMovedIsCounted)
{
    // Person 4's row stays in section 2, but he is now in section 1.
    pg->exec("update salarii0001.personal set idsectie = 1 where id = 4");
    dm->LunaCurenta = 10;
    const payments::NumarMediu cuSectiaRandului = payments::CalculeazaNumarMediu({1}, false);
    const payments::NumarMediu cuSectiaCurenta = payments::CalculeazaNumarMediu({1}, true);
    EXPECT_DOUBLE_EQ(cuSectiaRandului.total, 30.5);
    EXPECT_DOUBLE_EQ(cuSectiaCurenta.total, 30.5 + 31);
    EXPECT_EQ(cuSectiaCurenta.zile, 31);
}

TEST_F(NumarMediuEcran, ATypedHeadcountThatIsNotANumberIsRefused)
{
    pg->exec("update salarii0001.parametri set nr_mediu = 12.5 where luna = 10 and anul = 2012");
    dm->tParametrii->Refresh();
    Ruleaza([&] {
        v()->nr_mediu->setText(QStringLiteral("doisprezece"));
        v()->nr_mediuExit();
        EXPECT_EQ(v()->nr_mediu->text(), QStringLiteral("12.5"));
        v()->nr_mediu->setText(QStringLiteral("47,25"));
        v()->nr_mediuExit();
    });
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Introduceti o valoare numerica!!!")});
    EXPECT_EQ(pg->scalar("select nr_mediu from salarii0001.parametri where luna = 10 and anul = 2012"),
              QStringLiteral("47.250"));
}

TEST(NumarMediuZile, WeekdayNamesFollowTheMonthsFirstDay)
{
    // 1 October 2012 is a Monday (Qt 1); 1 September 2012 a Saturday (6);
    // 1 July 2012 a Sunday (7).
    EXPECT_EQ(payments::NumeZi(1, 1), QStringLiteral("Luni"));
    EXPECT_EQ(payments::NumeZi(7, 1), QStringLiteral("Duminica"));
    EXPECT_EQ(payments::NumeZi(1, 6), QStringLiteral("Sambata"));
    EXPECT_EQ(payments::NumeZi(2, 6), QStringLiteral("Duminica"));
    EXPECT_EQ(payments::NumeZi(1, 7), QStringLiteral("Duminica"));
    EXPECT_EQ(payments::NumeZi(31, 7), QStringLiteral("Marti"));
}

TEST_F(NumarMediuEcran, TheContributionsOnThePayReductions)
{
    // ALBU ANA (pays everything, work group 3) has 210 lei of reductions.
    pg->exec("update salarii0001.salarizare set penalizari_suma = 210 where idpers = 1 and luna = 10 and anul = 2012");
    ASSERT_EQ(pg->scalar("select penalizari_suma from salarii0001.calcul_stat(1, 10, 2012, 0, 0, 1)"),
              QStringLiteral("210"));
    auto p = Ruleaza([&] { v()->JvXPButton6Click(); });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text("l1"), QStringLiteral("210"));
    EXPECT_EQ(p[0].Text("l2"), QStringLiteral("1"));   // 210 × 0.5 % = 1.05
    EXPECT_EQ(p[0].Text("l3"), QStringLiteral("44"));  // 210 × 20.8 % = 43.68
    EXPECT_EQ(p[0].Text("l4"), QStringLiteral("0"));   // nobody in group 2
    EXPECT_EQ(p[0].Text("l5"), QStringLiteral("0"));   // nor in group 1
    EXPECT_EQ(p[0].Text("l6"), QStringLiteral("11"));  // 210 × 5.2 % = 10.92
    EXPECT_EQ(p[0].Text("l7"), QStringLiteral("2"));   // 210 × 0.85 % = 1.785
    EXPECT_EQ(p[0].Text("l8"), QStringLiteral("0"));   // 210 × 0.15 % = 0.315
    EXPECT_EQ(p[0].Text("l9"), QStringLiteral("0.15%"));
    EXPECT_EQ(p[0].Text("QRLabel17"), QStringLiteral("Octombrie - 2012"));
}

TEST_F(NumarMediuEcran, AMonthWithoutParametersComputesNothing)
{
    pg->exec("delete from salarii0001.parametri where luna = 10 and anul = 2012");
    dm->tParametrii->Refresh();
    auto p = Ruleaza([&] {
        v()->JvXPButton6Click();
        v()->JvXPButton3Click();
    });
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(mesaje->Texts(), (QStringList{QStringLiteral("Luna Octombrie 2012 nu are parametri ! Completati parametrii lunii."),
                                            QStringLiteral("Luna Octombrie 2012 nu are parametri ! Completati parametrii lunii.")}));
}
