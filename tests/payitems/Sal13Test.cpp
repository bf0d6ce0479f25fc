// The 13th salary: the rule of the breakdown and of the employer's
// transfers worked by hand, the data screen (months before the hiring, the
// save of twelve months all or none), the validation through the menu, the
// breakdown, statement, payslips and summary read back from their pages,
// and the rebuild of the base salaries.
#include "AvansDb.h"

#include "components/uQuenorGrid.h"
#include "payitems/Sal13.h"
#include "platform/db/ZQuery.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCerePerioada.h"
#include "shell/uSelSectie.h"
#include "shell/uextra_dm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLineEdit>

using namespace payitems;

TEST(RegulaSal13, PrimaEsteMediaLunaraLaProcent)
{
    EXPECT_EQ(PrimaSal13(21600, 100), 1800);  // 12 x 1800
    EXPECT_EQ(PrimaSal13(1000, 100), 83);     // 83.33
    EXPECT_EQ(PrimaSal13(1002, 100), 84);     // 83.5, half up
    EXPECT_EQ(PrimaSal13(21600, 50), 900);
    EXPECT_EQ(ColoanaSal13(2), QStringLiteral("salbrut"));
    EXPECT_TRUE(ColoanaSal13(5).isEmpty());
}

TEST(RegulaSal13, ViramenteleUnitatii)
{
    CoteSal13 c;
    c.somaj = Currency::FromString(QStringLiteral("0.5"));
    c.garantare = Currency::FromString(QStringLiteral("0.25"));
    c.sanatate = Currency::FromString(QStringLiteral("5.2"));
    c.casGrupa3 = Currency::FromString(QStringLiteral("20.8"));
    BruteSal13 b;
    b.contracte = 10000;
    b.grupa3 = 10000;
    std::map<QString, ViramentSal13> v;
    for (const ViramentSal13& x : ViramenteSal13(b, c))
        v.emplace(QString::fromLatin1(x.eticheta), x);
    EXPECT_EQ(v.at("SumaSom1").suma, 50);       // 10000 x 0.5 %
    EXPECT_EQ(v.at("SumaSom1").procent, QStringLiteral("(0.5%)x"));
    EXPECT_EQ(v.at("SumaSom1").baza, QStringLiteral("10000="));
    EXPECT_EQ(v.at("SumaSom2").suma, 0);        // no civil servants
    EXPECT_EQ(v.at("SumaSom2").procent, QStringLiteral("(0.75%)x"));
    EXPECT_EQ(v.at("SumaGarantare").suma, 25);  // 10000 x 0.25 %
    EXPECT_EQ(v.at("SumaSan").suma, 520);       // 10000 x 5.2 %
    EXPECT_EQ(v.at("SumaCas3").suma, 2080);     // 10000 x 20.8 %
    // Halves up: 1001 x 0.5 % = 5.005 -> 5; 1100 x 0.5 % = 5.5 -> 6.
    b = {};
    b.contracte = 1001;
    EXPECT_EQ(ViramenteSal13(b, c)[0].suma, 5);
    b.contracte = 1100;
    EXPECT_EQ(ViramenteSal13(b, c)[0].suma, 6);
    // No rates: every transfer 0.
    for (const ViramentSal13& x : ViramenteSal13(b, CoteSal13{}))
        EXPECT_EQ(x.suma, 0) << x.eticheta;
}

class Sal13 : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        new TfCerePerioada(nullptr);
        // ALBU hired in March 2012 with 1800 a month since; BALAN long
        // before, 1500 every month; CODRU (section 2) 2000 in October only.
        pg->exec("update salarii0001.parametri set salmediu = 2117, salminim = 700, procentsomajangajat = 0.5, "
                 "procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, "
                 "procentsomajangajator = 0.5, procentgarantare = 0.25, procentcasangajator = 20.8, "
                 "procentcasgrupa1 = 30.8, procentcasgrupa2 = 25.8, procentcassangajator = 5.2, procentfambp = 0.15, "
                 "procentcci = 0.85, procentcomisionitm = 0.75 where luna = 10 and anul = 2012;"
                 "update salarii0001.personal set dataangajarii = '2012-03-05', platestesomaj = true, platestecas = true,"
                 " platestecass = true, platesteimpozit = true, arefunctiedebaza = true, pensionar = false, "
                 " handicapat = false, grupamunca = 3 where id = 1;"
                 "update salarii0001.personal set dataangajarii = '2005-01-10', platestesomaj = true, platestecas = true,"
                 " platestecass = true, platesteimpozit = true, arefunctiedebaza = true, pensionar = false, "
                 " handicapat = false, grupamunca = 3 where id in (2, 3);"
                 "update salarii0001.personal set efunctionarpublic = true, grupamunca = 1 where id = 3;"
                 "update salarii0001.salarizare set salbaza = tarifar;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, salbaza) select 1, m, 2012, 1800 "
                 "from generate_series(3, 9) m;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, salbaza) select 2, m, 2012, 1500 "
                 "from generate_series(1, 9) m;"
                 "update salarii0001.salarizare set salbaza = 1800 where idpers = 1 and luna = 10;"
                 "update salarii0001.salarizare set salbaza = 1500 where idpers = 2 and luna = 10;"
                 "update salarii0001.salarizare set salbaza = 2000 where idpers = 3 and luna = 10");
        Reciteste({dm->tParametrii, dm->tPersonal, dm->tSalarizare});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        CreeazaFerestreleSal13();
        ScrieConfigurare(QStringLiteral("Sal13"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fModulSal13, fSal13, fProcentAn, fCerePerioada})
            delete f;
        AvansDb::TearDown();
    }
    static TfModulSal13* meniu() { return static_cast<TfModulSal13*>(fModulSal13); }
    static void Tasta(QWidget* w, int key)
    {
        QKeyEvent apasat(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &apasat);
    }
    // The percent and year dialog answered with a percent.
    std::function<void(TForm&)> ProcentAn(const char* procent)
    {
        return [procent](TForm& f) {
            if (&f != fProcentAn)
                return f.SetModalResult(mrCancel);
            fProcentAn->procent->setText(QString::fromLatin1(procent));
            f.SetModalResult(mrOk);
        };
    }
    QString Sal13Octombrie()
    {
        return Valoare("select string_agg(idpers || '=' || salariul13, ' ' order by idpers) from salarii0001.salarizare "
                       "where luna = 10 and anul = 2012");
    }
};

TEST_F(Sal13, EcranulDateLunileDinainteaAngajariiSiSalvareaIntreaga)
{
    fSal13->Leaga(2012, 0, 1);
    ArataModal(fSal13, [&] {
        EXPECT_FALSE(fSal13->dbg->isEnabled());
        EXPECT_EQ(fSal13->an->text(), QStringLiteral("2012"));
        Tasta(fSal13->an, Qt::Key_Return);
        ASSERT_TRUE(fSal13->tSal13->Locate("idpers", {1}));
        Tasta(fSal13->dbg, Qt::Key_Return);
        // Hired in March: January and February cannot be changed; March has the focus.
        EXPECT_FALSE(fSal13->luna[0]->isEnabled());
        EXPECT_FALSE(fSal13->luna[1]->isEnabled());
        EXPECT_TRUE(fSal13->luna[2]->isEnabled());
        EXPECT_EQ(fSal13->luna[2]->text(), QStringLiteral("1800"));
        EXPECT_EQ(fSal13->luna[0]->text(), QStringLiteral("0"));
        // A month that is not a whole number refuses the whole save.
        fSal13->luna[11]->setText(QStringLiteral("1700"));
        fSal13->luna[4]->setText(QStringLiteral("12.5"));
        fSal13->j1Click();
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Suma lunii Mai nu este un numar intreg !")));
        EXPECT_TRUE(fSal13->grup->isVisibleTo(fSal13));
        fSal13->luna[4]->setText(QStringLiteral("1850"));
        fSal13->j1Click();
        EXPECT_FALSE(fSal13->grup->isVisibleTo(fSal13));
        EXPECT_TRUE(fSal13->dbg->isEnabled());
        fSal13->SetModalResult(mrCancel);
    });
    // May changed; December got a row (an amount to keep); January and
    // February, 0 without a row, got none.
    EXPECT_EQ(Valoare("select string_agg(luna || '=' || salbaza, ' ' order by luna) from salarii0001.salarizare "
                      "where idpers = 1 and anul = 2012"),
              QStringLiteral("3=1800 4=1800 5=1850 6=1800 7=1800 8=1800 9=1800 10=1800 12=1700"));
    // The refused save had written nothing: December was written once, with the second save.
    EXPECT_EQ(Valoare("select count(*) from salarii0001.salarizare where idpers = 1 and luna = 12"), QStringLiteral("1"));
}

TEST_F(Sal13, IndexFaraColoanaNuScrieNimic)
{
    ScrieConfigurare(QStringLiteral("Sal13"), QStringLiteral("5"));
    fSal13->Leaga(2012, 0, 1);
    ArataModal(fSal13, [&] {
        Tasta(fSal13->an, Qt::Key_Return);
        ASSERT_TRUE(fSal13->tSal13->Locate("idpers", {2}));
        Tasta(fSal13->dbg, Qt::Key_Return);
        // Hired years before: January has the focus and nothing is disabled.
        EXPECT_TRUE(fSal13->luna[0]->isEnabled());
        fSal13->luna[11]->setText(QStringLiteral("999"));
        fSal13->j1Click();
        fSal13->SetModalResult(mrCancel);
    });
    EXPECT_EQ(Valoare("select count(*) from salarii0001.salarizare where idpers = 2 and luna > 10"), QStringLiteral("0"));
}

TEST_F(Sal13, ValidareaDinMeniuCuProcentulDialogului)
{
    mesaje->Answer(mrOk).Answer(mrOk);
    Ruleaza([] { meniu()->QuenorButtonClick(2); }, {}, {}, ProcentAn("50"));
    // ALBU: 8 x 1800 = 14400 x 50 / 1200 = 600; BALAN: 12 x 1500... ten months
    // of 1500 = 15000 -> 625; CODRU: 2000 -> 83.33 -> 83.
    EXPECT_EQ(Sal13Octombrie(), QStringLiteral("1=600 2=625 3=83"));
    // A cancelled confirmation does nothing.
    mesaje->Answer(mrCancel);
    Ruleaza([] { meniu()->QuenorButtonClick(2); }, {}, {}, ProcentAn("100"));
    EXPECT_EQ(Sal13Octombrie(), QStringLiteral("1=600 2=625 3=83"));
}

TEST_F(Sal13, DesfasuratorulStatulFluturasiiSiCentralizatorul)
{
    // The breakdown of PRODUCTIE at 100 %.
    Ruleaza([] { meniu()->QuenorButtonClick(1); }, {1}, {}, ProcentAn("100"));
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_EQ(Numite(pagini[0], QStringLiteral("prima")), QStringList({"1200", "1250"}));  // 14400/12, 15000/12
    EXPECT_EQ(Numite(pagini[0], QStringLiteral("t_prima")), QStringList({"2450"}));
    EXPECT_EQ(Numite(pagini[0], QStringLiteral("t_total")), QStringList({"29400"}));
    EXPECT_EQ(Numite(pagini[0], QStringLiteral("procent")), QStringList({"Procent100%"}));
    EXPECT_EQ(Numite(pagini[0], QStringLiteral("anul")), QStringList({"2012"}));

    mesaje->Answer(mrOk).Answer(mrOk);
    Ruleaza([] { meniu()->QuenorButtonClick(2); }, {}, {}, ProcentAn("100"));
    EXPECT_EQ(Sal13Octombrie(), QStringLiteral("1=1200 2=1250 3=167"));
    // The statement of PRODUCTIE: ALBU 1200: 6, 126, 66; tax R((1200 - 198) x 16 %) = R(160.32) = 160.
    Ruleaza([] { meniu()->QuenorButtonClick(3); }, {1});
    ASSERT_EQ(pagini.size(), 2);
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("nume")), QStringList({"ALBU ANA", "BALAN ION"}));
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("impozit")).first(), QStringLiteral("160"));
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("t_suma_bruta")), QStringList({"2450"}));
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("t_rest_fara_card")).join(""),
              Valoare("select sum(rest_fara_card) from salarii0001.calcul_stat_sal13(1, 10, 2012)"));
    EXPECT_EQ(Numite(pagini[1], QStringLiteral("QRLabel2")), QStringList({"PRODUCTIE"}));
    // The payslips repeat the month and the year.
    Ruleaza([] { meniu()->QuenorButtonClick(4); }, {1});
    EXPECT_EQ(Numite(pagini[2], QStringLiteral("QRLabel7")), QStringList({"Octombrie 2012", "Octombrie 2012"}));
    // The summary: contracts 2450, civil servants (CODRU, group 1) 167.
    Ruleaza([] { meniu()->QuenorButtonClick(5); });
    ASSERT_EQ(pagini.size(), 4);
    const auto& c = pagini[3];
    EXPECT_EQ(Numite(c, QStringLiteral("t_suma_bruta")), QStringList({"2617"}));
    EXPECT_EQ(Numite(c, QStringLiteral("SumaSom1")), QStringList({"12"}));   // 2450 x 0.5 % = 12.25
    EXPECT_EQ(Numite(c, QStringLiteral("bs1")), QStringList({"2450="}));
    EXPECT_EQ(Numite(c, QStringLiteral("SumaSom2")), QStringList({"1"}));    // 167 x 0.75 % = 1.2525
    EXPECT_EQ(Numite(c, QStringLiteral("SumaCas1")), QStringList({"51"}));   // 167 x 30.8 % = 51.436
    EXPECT_EQ(Numite(c, QStringLiteral("SumaCas3")), QStringList({"510"}));  // 2450 x 20.8 % = 509.6
    EXPECT_EQ(Numite(c, QStringLiteral("SumaSan")), QStringList({"136"}));   // 2617 x 5.2 % = 136.084
    EXPECT_EQ(Numite(c, QStringLiteral("SumaGarantare")), QStringList({"6"}));  // 2450 x 0.25 % = 6.125
    EXPECT_EQ(Numite(c, QStringLiteral("ProcSom2")), QStringList({"(0.75%)x"}));
    EXPECT_EQ(Numite(c, QStringLiteral("lViramente")), QStringList({"Viramente unitate:"}));
    if (const QString dir = qEnvironmentVariable("KELBO_PDF_DIR"); !dir.isEmpty())
        for (int i : {1, 3}) {
            rapoarte[i]->Prepare();
            rapoarte[i]->ExportToPdf(dir + QStringLiteral("/sal13_%1.pdf").arg(i));
        }
}

TEST_F(Sal13, RecalculareaSalariilorDeBaza)
{
    // BALAN: tariff 1500, salbaza 1400 in September, 168 hours worked of 21
    // days, 2 days of leave, salary worked 1400; CODRU has no hours a day.
    pg->exec("update salarii0001.salarizare set tarifar = 1500, salbaza = 1400, orelucrate = 168, seflucrat = 1400, "
             "zileco = 2 where idpers = 2 and luna = 9;"
             "update salarii0001.salarizare set tarifar = 1000, salbaza = 5000 where idpers = 1 and luna = 9;"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values (3, 9, 2012, 900);"
             "update salarii0001.personal set orepezi = 0 where id = 3;"
             "insert into salarii0001.parametri(luna, anul, zilelucratoare) values (9, 2012, 0)");
    const QStringList omisi = RecalculeazaSalariiBaza(9, 9);
    EXPECT_EQ(omisi, QStringList({"CODRU DAN"}));
    // No permanent allowance: salbazalucrat = 1400 + R(2 x 1500 / 21) (0 working days count as 21) = 1400 + 143.
    EXPECT_EQ(Valoare("select salbazalucrat || ' ' || salbaza from salarii0001.salarizare where idpers = 2 and luna = 9"),
              QStringLiteral("1543 1500"));
    // A base above the tariff is kept.
    EXPECT_EQ(Valoare("select salbaza from salarii0001.salarizare where idpers = 1 and luna = 9"), QStringLiteral("5000"));
}
