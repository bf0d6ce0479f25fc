// The payroll summaries, the allowance breakdown and the deduction slips,
// from the tiles' runs to the prepared pages.
#include "FluturasDb.h"
#include "tests/support/ArataModal.h"

#include "payroll/RulareBorderou.h"
#include "payroll/RulareCentralizator.h"

using namespace payroll;

namespace {

// The month's figures of the fixture, worked out from the rules (R is
// rounding half up to whole lei):
//   POP ANA: gross 3000 + 10 % = 3300; unemployment R(16.5) = 17, pension
//     R(346.5) = 347, health R(181.5) = 182; net income 2754; gross above
//     3000, no deduction; tax R(440.64) = 441; net 2313; union dues 30 and
//     "Popriri" 200 deducted: 230; rest 2083.
//   RUS ION: gross 1000; 5, 105, 55; net income 835; deduction 250; base
//     585, tax R(93.6) = 94; net 741; "Popriri" asks 800, takes 741; rest 0.
//   STAN DAN: gross 2000 + 200 = 2200; 11, 231, 121; net income 1837;
//     deduction 250 x (3000 - 2200) / 2000 = 100; base 1737, tax R(277.92) =
//     278; net 1559; "Popriri" 200; rest 1359.
struct Sume {
    const char* camp;
    const char* birou;
    const char* productie;
    const char* total;
};
const Sume kSume[] = {
    {"tarifar", "4000", "2000", "6000"},      {"seflucrat", "4000", "2000", "6000"},
    {"sporuri1", "300", "200", "500"},        {"salbrut", "4300", "2200", "6500"},
    {"somaj", "22", "11", "33"},              {"cas", "452", "231", "683"},
    {"cass", "237", "121", "358"},            {"venitnet", "3589", "1837", "5426"},
    {"deducere", "250", "100", "350"},        {"venitdebaza", "3339", "1737", "5076"},
    {"impozit", "535", "278", "813"},         {"salnet", "3054", "1559", "4613"},
    {"retineri", "971", "200", "1171"},       {"restplata", "2083", "1359", "3442"},
    {"idpers", "2", "1", "3"},                {"orelucrate", "336", "168", "504"},
};

}  // namespace

class Centralizator : public FluturasDb {};

TEST_F(Centralizator, GeneralSummaryHasOneLinePerSectionAndTheTotalsOfTheSheets)
{
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::General);
    // The insured-leave kind prints nothing here and is not offered.
    EXPECT_EQ(oferite, 4);
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.raport, QStringLiteral("qrCentralizatorLichidare"));
    EXPECT_EQ(p.Texte("nume"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(p.Text("QRLabel2"), QStringLiteral("Octombrie - 2012"));
    for (const Sume& s : kSume) {
        const QString camp = QString::fromLatin1(s.camp);
        if (camp != QLatin1String("idpers")) {
            EXPECT_EQ(p.Texte(QStringLiteral("v_") + camp), (QStringList{s.birou, s.productie})) << s.camp;
        }
        EXPECT_EQ(p.Text(QStringLiteral("t_") + camp), QString::fromLatin1(s.total)) << s.camp;
    }
    EXPECT_EQ(p.Texte("idpers"), (QStringList{"2", "1"}));
    // "Venit brut" is the gross and the bonuses (none): 6500.
    EXPECT_EQ(p.Text("t_venitbrut"), QStringLiteral("6500"));
    // Salary type 0: no "Compensatii" line, "Stop prod." as designed.
    EXPECT_TRUE(p.Texte("comp3").isEmpty());
    EXPECT_TRUE(p.Are(QStringLiteral("Stop prod.")));
    // Neither bonuses nor incentives with the advance: the line band is 88 units.
    EXPECT_DOUBLE_EQ(qrCentralizatorLichidare->QRBand1->Height, 88 * UnitateRaport);
    EXPECT_TRUE(p.Texte("b1").isEmpty());
    EXPECT_FALSE(extra_dm->qCentralizator->Active());
}

TEST_F(Centralizator, SelectiveSummaryTakesTheTickedSectionsAndLeavesTheQueryAsItWas)
{
    const QString inainte = extra_dm->qCentralizator->SQL.Text();
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::Selectiv, {1});
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_EQ(previzualizari[0].Texte("nume"), QStringList{"PRODUCTIE"});
    EXPECT_EQ(previzualizari[0].Text("t_salnet"), QStringLiteral("1559"));
    EXPECT_EQ(extra_dm->qCentralizator->SQL.Text(), inainte);

    // Nothing ticked: every section, as the general summary.
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::Selectiv, {});
    EXPECT_EQ(previzualizari[0].Texte("nume"), (QStringList{"BIROU", "PRODUCTIE"}));
}

TEST_F(Centralizator, WorkPointSummarySumsTheSectionsOfEachWorkPoint)
{
    pg->exec("update salarii0001.sectii set id_punctlucru = 1");
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::PePuncteLucru);
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.Texte("nume"), QStringList{"PUNCT NORD"});
    EXPECT_EQ(p.Texte("v_salbrut"), QStringList{"6500"});
    EXPECT_EQ(p.Text("t_impozit"), QStringLiteral("813"));
    // A work-point row has no head count: its cell is empty.
    EXPECT_EQ(p.Texte("idpers"), QStringList{""});
}

TEST_F(Centralizator, CancelledKindPrintsNothing)
{
    ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
    RuleazaCentralizatorState();
    RuleazaCentralizatorSporuri();
    RuleazaBorderouRetineri();
    EXPECT_EQ(hook.Shown(), (QStringList{"fIntrebare", "fIntrebare", "fIntrebare"}));
}

TEST_F(Centralizator, AllowanceBreakdownTotalsEveryKindOfTheCatalogue)
{
    struct Caz {
        int fel;
        QList<int> sectii;  // lines ticked (BIROU is line 0)
        QStringList denumiri, sume;
        const char* vechime;
    };
    const Caz cazuri[] = {
        // Both sections: BIROU's seniority 10 % of POP ANA's 3000 = 300,
        // PRODUCTIE's 10 % of STAN DAN's 2000 = 200; 500 in all.
        {TfIntrebare::General, {}, {"BIROU", "PRODUCTIE"}, {"300", "200"}, "Spor vechime = 500"},
        // BIROU alone: 300.
        {TfIntrebare::Selectiv, {0}, {"BIROU"}, {"300"}, "Spor vechime = 300"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fel);
        Ruleaza(RuleazaCentralizatorSporuri, c.fel, c.sectii);
        EXPECT_EQ(oferite, 3);
        ASSERT_EQ(previzualizari.size(), 1u);
        const Previzualizare& p = previzualizari.front();
        EXPECT_EQ(p.Texte("denumiresectie"), c.denumiri);
        EXPECT_EQ(p.Texte("sumastat"), c.sume);
        // Catalogue order (by name); the kind nobody has reads 0.
        EXPECT_EQ(p.Text("ql1"), QStringLiteral("Spor toxic = 0"));
        EXPECT_EQ(p.Text("ql2"), QString::fromLatin1(c.vechime));
    }
}

TEST_F(Centralizator, AllowanceTotalsHaveNoCapOnTheCatalogue)
{
    // 45 further kinds sort before the two of the fixture ("A01".."A45").
    pg->exec("insert into salarii0001.sporuri(denumire, permanent, modcalcul, intralaco, labaza2009) "
             "select 'A' || lpad(g::text, 2, '0'), true, 0, false, false from generate_series(1, 45) g");
    Reciteste({dm->tSporuri});
    Ruleaza(RuleazaCentralizatorSporuri, TfIntrebare::General);
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_EQ(previzualizari[0].Text("ql1"), QStringLiteral("A01 = 0"));
    EXPECT_EQ(previzualizari[0].Text("ql47"), QStringLiteral("Spor vechime = 500"));
}

TEST_F(Centralizator, DeductionSlipTotalsEqualTheDeductionLines)
{
    Ruleaza(RuleazaBorderouRetineri, TfIntrebare::General, {}, {}, 1);
    EXPECT_EQ(oferite, 5);
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.Text("QRLabel10"), QStringLiteral("Popriri"));
    EXPECT_EQ(p.Texte("sect"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(p.Texte("numele"), (QStringList{"POP ANA", "RUS ION", "STAN DAN"}));
    EXPECT_EQ(p.Texte("suma"), (QStringList{"200", "800", "200"}));
    // RUS ION's net of 741 is all that could be taken: 59 is owed next month.
    EXPECT_EQ(p.Texte("sumastat"), (QStringList{"200", "741", "200"}));
    EXPECT_EQ(p.Texte("QRExpr5"), (QStringList{"0", "59", "0"}));
    EXPECT_EQ(p.Texte("totalsectie"), (QStringList{"TOTAL BIROU", "TOTAL PRODUCTIE"}));
    EXPECT_EQ(p.Texte("QRExpr6"), (QStringList{"1000", "200"}));
    EXPECT_EQ(p.Texte("QRExpr7"), (QStringList{"941", "200"}));
    EXPECT_EQ(p.Texte("QRExpr8"), (QStringList{"59", "0"}));
    EXPECT_EQ(p.Text("QRExpr1"), QStringLiteral("1200"));
    EXPECT_EQ(p.Text("QRExpr2"), QStringLiteral("1141"));
    EXPECT_EQ(p.Text("QRExpr3"), QStringLiteral("59"));
    EXPECT_TRUE(p.Texte("lm").isEmpty());
}

TEST_F(Centralizator, DeductionSlipOfAWorkPointHasNoDebtColumn)
{
    Ruleaza(RuleazaBorderouRetineri, TfIntrebare::PePuncteLucru, {}, {}, 1, 2);
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_EQ(p.Texte("numele"), QStringList{"STAN DAN"});
    EXPECT_EQ(p.Text("lm"), QStringLiteral("PUNCT SUD"));
    EXPECT_TRUE(p.Texte("QRExpr5").isEmpty());
    EXPECT_TRUE(p.Texte("QRExpr3").isEmpty());
    EXPECT_FALSE(p.Are(QStringLiteral("Debit luna urmatoare")));

    // The insured-leave kind afterwards: its caption and the debt column again;
    // nobody has sick pay, so no row.
    Ruleaza(RuleazaBorderouRetineri, TfIntrebare::ConcediiAsigurari, {}, {}, 1);
    EXPECT_EQ(previzualizari[0].Text("lm"), QStringLiteral("medicale asigurari"));
    EXPECT_TRUE(previzualizari[0].Are(QStringLiteral("Debit luna urmatoare")));
    EXPECT_EQ(previzualizari[0].Text("QRExpr1"), QStringLiteral("0"));
}

// The slip's kinds: who is listed and the total taken.
TEST_F(Centralizator, DeductionSlipOfEachKind)
{
    struct Caz {
        int fel;
        QList<int> sectii;  // lines ticked (BIROU is line 0)
        int retinere;       // 1 "Popriri", 2 "Sindicat"
        QStringList nume;
        const char* luat;   // QRExpr2
    };
    const Caz cazuri[] = {
        // BIROU's union dues: 1 % of POP ANA's tariff of 3000 = 30.
        {TfIntrebare::Selectiv, {0}, 2, {"POP ANA"}, "30"},
        // "Popriri" by staff type lists everyone: 200 + 741 (all of RUS
        // ION's net) + 200 = 1141.
        {TfIntrebare::PeTipuriPersonal, {}, 1, {"POP ANA", "RUS ION", "STAN DAN"}, "1141"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fel);
        Ruleaza(RuleazaBorderouRetineri, c.fel, c.sectii, {}, c.retinere);
        ASSERT_EQ(previzualizari.size(), 1u);
        EXPECT_EQ(previzualizari[0].Texte("numele"), c.nume);
        EXPECT_EQ(previzualizari[0].Text("QRExpr2"), QString::fromLatin1(c.luat));
        EXPECT_TRUE(previzualizari[0].Texte("lm").isEmpty());
    }
}

TEST_F(Centralizator, SalaryTypeCaptionsStartFromTheDesignEveryTime)
{
    auto tip = [this](int t) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(t));
        Reciteste({dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    };
    tip(1);
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::General);
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_EQ(previzualizari[0].Text("QRLabel80"), QStringLiteral("Plata cu ora"));
    EXPECT_EQ(previzualizari[0].Text("QRLabel81"), QStringLiteral("Cumul"));
    EXPECT_EQ(previzualizari[0].Text("QRLabel129"), QStringLiteral("Majorare L285"));
    // "Compensatii" for any type above 0: nobody has other allowances.
    EXPECT_EQ(previzualizari[0].Texte("comp3"), (QStringList{"0", "0"}));

    // Type 4 names only the fifth line and the raise; the rest is as designed.
    tip(4);
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::General);
    EXPECT_EQ(previzualizari[0].Text("QRLabel80"), QStringLiteral("Stop prod."));
    EXPECT_EQ(previzualizari[0].Text("QRLabel81"), QStringLiteral("Dif.minim.ec"));
    EXPECT_EQ(Element<TQRExpr>(qrCentralizatorLichidare, "QRDBText22")->Expression, QStringLiteral("sumastopproducetie"));
}

TEST_F(Centralizator, BonusesWithTheAdvanceAddTheContributionLines)
{
    dm->PrimeAvans = true;
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::General);
    dm->PrimeAvans = false;
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& p = previzualizari.front();
    EXPECT_DOUBLE_EQ(qrCentralizatorLichidare->QRBand1->Height, 124 * UnitateRaport);
    EXPECT_EQ(p.Texte("b1"), (QStringList{"CASS stimulent", "CASS stimulent"}));
    // Pension to pay over: the pension less that of the premiums (none).
    EXPECT_EQ(p.Texte("b6"), (QStringList{"452", "231"}));
    EXPECT_EQ(p.Text("a13"), QStringLiteral("683"));
    EXPECT_EQ(p.Text("a5"), QStringLiteral("CAS prima :"));
}

TEST_F(Centralizator, SummaryByStaffTypeGroupsThePersonsByTheirType)
{
    pg->exec("update salarii0001.personal set tipcadru = 3 where id = 2");
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::PeTipuriPersonal);
    ASSERT_EQ(previzualizari.size(), 1u);
    // POP ANA and STAN DAN have no type: 3300 + 2200; RUS ION: 1000.
    EXPECT_EQ(previzualizari[0].Texte("nume"), (QStringList{"Alt personal", "Personal nedidactic"}));
    EXPECT_EQ(previzualizari[0].Texte("v_salbrut"), (QStringList{"5500", "1000"}));
    EXPECT_EQ(previzualizari[0].Text("t_salbrut"), QStringLiteral("6500"));
}

TEST_F(Centralizator, AMonthWithoutRowsStillPrintsTheSummary)
{
    pg->exec("delete from salarii0001.salarizare");
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::General);
    ASSERT_EQ(previzualizari.size(), 1u);
    EXPECT_TRUE(previzualizari[0].Texte("nume").isEmpty());
    EXPECT_TRUE(previzualizari[0].Are(QStringLiteral("Centralizator state lichidare")));
    EXPECT_EQ(previzualizari[0].Text("t_salnet"), QStringLiteral("0"));
    EXPECT_EQ(previzualizari[0].Text("certifica"), QStringLiteral("Certificam corectitudinea si exactitatea datelor,"));
}

TEST_F(Centralizator, ADatabaseErrorPutsTheSummarysTextBackAndClosesTheWaitWindow)
{
    pg->exec("delete from salarii0001.parametri");
    const QString inainte = extra_dm->qCentralizator->SQL.Text();
    EXPECT_ANY_THROW(Ruleaza(RuleazaCentralizatorState, TfIntrebare::Selectiv, {0}));
    EXPECT_EQ(extra_dm->qCentralizator->SQL.Text(), inainte);
    EXPECT_TRUE(!fAsteptati || !fAsteptati->isVisible());
    const QString borderou = extra_dm->qBorderouRetinere->SQL.Text();
    EXPECT_ANY_THROW(Ruleaza(RuleazaBorderouRetineri, TfIntrebare::Selectiv, {0}, {}, 1));
    EXPECT_EQ(extra_dm->qBorderouRetinere->SQL.Text(), borderou);
}
