// The employee sheets: the month lists of "Fisa salariat", the income sheet
// over stored months and the month the payroll computes now, with and
// without its lines, and the record sheet.
#include "StateDb.h"

#include "components/uQuenorGrid.h"
#include "personnel/uFisaSalariat.h"
#include "personnel/uqrFisaEvidenta.h"
#include "personnel/uqrFisaSalariat.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

TfFisaSalariat* fisa() { return dynamic_cast<TfFisaSalariat*>(fFisaSalariat); }

void Enter()
{
    int k = Qt::Key_Return;
    fisa()->dbgKeyDown(k, 0);
}

QStringList Luni(int dela, int panala)
{
    QStringList l;
    for (int i = dela; i <= panala; ++i)
        l << dm->NumeLuna[size_t(i)];
    return l;
}

// The texts of the named items that are not empty.
QStringList Pline(const QStringList& t)
{
    QStringList r;
    for (const QString& s : t)
        if (!s.isEmpty())
            r << s;
    return r;
}

// The tops (mm) of the named items, page by page.
std::vector<double> Sus(const std::vector<TQRPage>& pagini, const QString& nume)
{
    std::vector<double> v;
    for (const TQRPage& p : pagini)
        for (const TQRPageItem* i : p.ItemsNamed(nume))
            v.push_back(i->Rect.top());
    return v;
}

}  // namespace

class FisaSalariat : public StateDb {
protected:
    // The stored months November 2011 .. September 2012, Venit brut 1010,
    // 1020, ... 1110 in that order; October 2011, before the range, 999; the
    // current month: 168 hours of 168 at a tariff of 2100.
    void UnAn()
    {
        pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, salbrut) values (1, 10, 2011, 999);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, salbrut)"
                 " select 1, extract(month from d)::int, extract(year from d)::int, 2000,"
                 " 1000 + 10 * row_number() over (order by d)"
                 " from generate_series(date '2011-11-01', date '2012-09-01', interval '1 month') d;"
                 "update salarii0001.salarizare set suma_cmu = 100, suma_cmru = 50, avans = 300, avansco = 200,"
                 " primaneta = 10, stimulente_nete = 20, primavacantaacordata = 30 where luna = 9 and anul = 2012;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate)"
                 " values (1, 10, 2012, 2100, 168)");
    }
};

TEST_F(FisaSalariat, EnterFillsTheMonthListsFromHireToTheCurrentMonth)
{
    PeSectie(fFisaSalariat, 1, [&] {
        Enter();
        // Hired in October 2011, still employed, October 2012 open: start
        // months of 2011 from October to December; end months of 2012 up to
        // October, the last chosen.
        EXPECT_EQ(Lista(fisa()->c1an), (QStringList{"2011", "2012"}));
        EXPECT_EQ(Lista(fisa()->c1luna), Luni(10, 12));
        EXPECT_EQ(Lista(fisa()->c2an), (QStringList{"2011", "2012"}));
        EXPECT_EQ(Lista(fisa()->c2luna), Luni(1, 10));
        EXPECT_EQ(fisa()->c1an->currentText(), "2011");
        EXPECT_EQ(fisa()->c1luna->currentText(), "Octombrie");
        EXPECT_EQ(fisa()->c2an->currentText(), "2012");
        EXPECT_EQ(fisa()->c2luna->currentText(), "Octombrie");
        EXPECT_EQ(fisa()->windowTitle(), "Fisa salariat pentru : POPESCU ION");
        EXPECT_FALSE(fisa()->dbg->isEnabled());

        // The current year as start year: months up to the one before the
        // open month; as end year: up to the open month, none chosen.
        fisa()->c1an->setCurrentIndex(1);
        fisa()->c1anExit();
        EXPECT_EQ(Lista(fisa()->c1luna), Luni(1, 9));
        EXPECT_EQ(fisa()->c1luna->currentIndex(), 0);
        fisa()->c2an->setCurrentIndex(0);
        fisa()->c2anExit();
        EXPECT_EQ(Lista(fisa()->c2luna), Luni(1, 12));
        EXPECT_EQ(fisa()->c2luna->currentIndex(), -1);
        // No end month chosen is a wrong range, said so; nothing shown.
        fisa()->AfiseazaClick();
        EXPECT_EQ(mesaje->Texts(), QStringList{"Atentie la selectarea datelor!!!!"});
        // January 2012 after December 2011.
        fisa()->c2luna->setCurrentIndex(11);
        fisa()->AfiseazaClick();
        EXPECT_EQ(mesaje->Texts().size(), 2);
        EXPECT_EQ(mesaje->Texts().last(), "Atentie la selectarea datelor!!!!");
        // January .. December 2011 holds no month row.
        fisa()->c1an->setCurrentIndex(0);
        fisa()->c1anExit();
        fisa()->AfiseazaClick();
        EXPECT_EQ(mesaje->Texts().last(), "Nu exista inregistrari");
        int esc = Qt::Key_Escape;
        fisa()->ListaKeyDown(esc, 0);
        EXPECT_EQ(fisa()->windowTitle(), "Fisa salariat");
        EXPECT_TRUE(fisa()->dbg->isEnabled());
    });
    EXPECT_EQ(aratate, QStringList{"fFisaSalariat"});
}

TEST_F(FisaSalariat, SomeoneWhoLeftInTheHireYearChoosesBetweenHireAndLeaving)
{
    pg->exec("update salarii0001.personal set dataangajarii = '2012-03-10', dataplecarii = '2012-07-20' where id = 1");
    dm->tPersonal->Refresh();
    PeSectie(fFisaSalariat, 1, [&] {
        Enter();
        EXPECT_EQ(Lista(fisa()->c1an), QStringList{"2012"});
        EXPECT_EQ(Lista(fisa()->c1luna), Luni(3, 7));
        EXPECT_EQ(Lista(fisa()->c2luna), Luni(3, 7));
        EXPECT_EQ(fisa()->c2luna->currentText(), "Iulie");
    });
}

TEST_F(FisaSalariat, IncomeSheetOverAYearListsTheStoredMonthsAndTheCurrentOneComputed)
{
    UnAn();
    std::vector<TQRPage> pagini, tiparite;
    PeSectie(
        fFisaSalariat, 1,
        [&] {
            Enter();
            fisa()->c1luna->setCurrentIndex(1);  // November 2011
            fisa()->AfiseazaClick();
        },
        CitestePagini(pagini, &tiparite));
    EXPECT_EQ(aratate, (QStringList{"fFisaSalariat", "fQuenorPreview"}));
    QStringList luni;
    for (int l = 11; l <= 12; ++l)
        luni << dm->NumeLuna[size_t(l)] + " - 2011";
    for (int l = 1; l <= 10; ++l)
        luni << dm->NumeLuna[size_t(l)] + " - 2012";
    EXPECT_EQ(Texte(pagini, "Luna"), luni);
    // Four blocks of 225 pixels (59.53 mm) go on the 277 mm of a page.
    EXPECT_EQ(pagini.size(), 3u);
    EXPECT_EQ(Texte(pagini, "NrBloc"), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(Texte(pagini, "Persoana").first(), "POPESCU  ION");
    // The stored months as stored (1000 + 10 x their order); the open month
    // as computed: 168 of 168 hours pays the tariff, 2100.
    EXPECT_EQ(Texte(pagini, "salbrut"), (QStringList{"1010", "1020", "1030", "1040", "1050", "1060", "1070", "1080",
                                                      "1090", "1100", "1110", "2100"}));
    // A stored month has no net rights of its own: 0.
    EXPECT_EQ(Texte(pagini, "drnete").first(), "0");
    // September 2012 adds its parts: CMU 100 + 50, advance 300 + 200,
    // premiums and incentives 10 + 20 + 30.
    EXPECT_EQ(Texte(pagini, "suma_cmu")[10], "150");
    EXPECT_EQ(Texte(pagini, "avans")[10], "500");
    EXPECT_EQ(Texte(pagini, "primaneta")[10], "60");
    EXPECT_EQ(Texte(pagini, "suma_cmu")[0], "0");
    // October 2012 on 2100: unemployment R(10.5) = 11, pension R(220.5) =
    // 221, health R(115.5) = 116, net income 2100 - 348 = 1752; deduction
    // 250 x (3000 - 2100) / 2000 = 112.5, 113, rounded up to the ten 120;
    // taxable 1632, tax R(261.12) = 261, net 1491.
    EXPECT_EQ(Texte(pagini, "somaj").last(), "11");
    EXPECT_EQ(Texte(pagini, "cas").last(), "221");
    EXPECT_EQ(Texte(pagini, "cass").last(), "116");
    EXPECT_EQ(Texte(pagini, "venitnet").last(), "1752");
    EXPECT_EQ(Texte(pagini, "deducere").last(), "120");
    EXPECT_EQ(Texte(pagini, "venitdebaza").last(), "1632");
    EXPECT_EQ(Texte(pagini, "impozit").last(), "261");
    EXPECT_EQ(Texte(pagini, "salnet").last(), "1491");
    EXPECT_EQ(Texte(pagini, "seflucrat").last(), "2100");
    EXPECT_EQ(Texte(pagini, "tarifar").last(), "2100");
    // A standard employer: stop hours and amount, piece-work; no
    // compensation line.
    EXPECT_EQ(Texte(pagini, "EtichetaOre").first(), "[STP]");
    EXPECT_EQ(Texte(pagini, "EtichetaSuma1").first(), "Suma stop");
    EXPECT_EQ(Texte(pagini, "EtichetaSuma2").first(), "Acord");
    EXPECT_TRUE(Texte(pagini, "EtichetaCompensatii").isEmpty());
    // Printed from the preview: the same pages.
    ASSERT_EQ(tiparite.size(), pagini.size());
    for (size_t i = 0; i < pagini.size(); ++i)
        EXPECT_EQ(tiparite[i].Texts(), pagini[i].Texts()) << i;
    // The query is closed after the preview.
    EXPECT_FALSE(extra_dm->qSalarizare->Active());
}

TEST_F(FisaSalariat, ARangeEndingBeforeTheOpenMonthLeavesItOut)
{
    UnAn();
    std::vector<TQRPage> pagini;
    PeSectie(
        fFisaSalariat, 1,
        [&] {
            Enter();
            fisa()->c1an->setCurrentIndex(1);
            fisa()->c1anExit();
            fisa()->c1luna->setCurrentIndex(7);  // August 2012
            fisa()->c2luna->setCurrentIndex(8);  // September 2012
            fisa()->AfiseazaClick();
        },
        CitestePagini(pagini));
    EXPECT_EQ(Texte(pagini, "Luna"), (QStringList{"August - 2012", "Septembrie - 2012"}));
    EXPECT_EQ(Texte(pagini, "salbrut"), (QStringList{"1100", "1110"}));
}

TEST_F(FisaSalariat, LinesOfEachBlockAreThoseOfItsOwnMonth)
{
    // ALFA a fixed sum, BETA 10 % of the tariff on the hours worked, GAMA a
    // fixed sum; five deductions of fixed amounts, well within the net.
    pg->exec("insert into salarii0001.sporuri(id, denumire, modcalcul, permanent) values (1, 'ALFA', 2, false),"
             " (2, 'BETA', 0, false), (3, 'GAMA', 2, false);"
             "insert into salarii0001.retineri(id, denumire, einprocent, prioritate)"
             " select g, 'R' || g, false, g from generate_series(1, 5) g;"
             "insert into salarii0001.parametri(luna, anul, zilelucratoare) values (9, 2012, 20);"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, salbrut, salnet)"
             " values (1, 9, 2012, 2100, 168, 2170, 1500);"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values (1, 10, 2012, 2100, 168);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) values"
             " (1, 1, 9, 2012, 0, 70), (1, 1, 10, 2012, 0, 100), (1, 2, 10, 2012, 10, 0), (1, 3, 10, 2012, 0, 50);"
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma)"
             " select 1, g, 10, 2012, 0, 10 * g from generate_series(1, 5) g");
    std::vector<TQRPage> pagini, fara;
    PeSectie(
        fFisaSalariat, 1,
        [&] {
            Enter();
            fisa()->c1an->setCurrentIndex(1);
            fisa()->c1anExit();
            fisa()->c1luna->setCurrentIndex(8);  // September 2012
            fisa()->CuDefalcare->setChecked(true);
            fisa()->AfiseazaClick();
            fisa()->CuDefalcare->setChecked(false);
            fisa()->AfiseazaClick();
        },
        [&, n = 0](TForm& f) mutable { CitestePagini(n++ == 0 ? pagini : fara)(f); });
    // September: its own ALFA of 70 and nothing else. October: ALFA 100,
    // BETA 10 % of 2100 = 210 for 168 of 168 hours, GAMA 50; R1..R5 of 10
    // to 50.
    EXPECT_EQ(Texte(pagini, "ql11"), (QStringList{"ALFA  70", "ALFA  100"}));
    EXPECT_EQ(Pline(Texte(pagini, "ql12")), QStringList{"BETA (10%)  210"});
    EXPECT_EQ(Pline(Texte(pagini, "ql13")), QStringList{"GAMA  50"});
    EXPECT_TRUE(Pline(Texte(pagini, "ql14")).isEmpty());
    QStringList retineri;
    for (int i = 1; i <= 5; ++i) {
        retineri << QStringLiteral("R%1  %2").arg(i).arg(10 * i);
        EXPECT_EQ(Pline(Texte(pagini, QStringLiteral("ql%1").arg(50 + i))), QStringList{retineri.last()}) << i;
    }
    EXPECT_TRUE(Pline(Texte(pagini, "ql56")).isEmpty());
    // September, one allowance and no deduction: 243 + 18 x (0 div 2) =
    // 243 pixels, 64.29 mm between the heads of the two blocks.
    const std::vector<double> sus = Sus(pagini, "Persoana");
    ASSERT_EQ(sus.size(), 2u);
    EXPECT_NEAR(sus[1] - sus[0], 243 * 25.4 / 96, 0.01);
    // October, three allowances and five deductions: 243 + 18 x (4 div 2) =
    // 279; without lines every block is 225.
    EXPECT_EQ(TqrFisaSalariat::InaltimeBloc(true, 3, 5), 279);
    const std::vector<double> susFara = Sus(fara, "Persoana");
    ASSERT_EQ(susFara.size(), 2u);
    EXPECT_NEAR(susFara[1] - susFara[0], 225 * 25.4 / 96, 0.01);
    EXPECT_TRUE(Pline(Texte(fara, "ql11")).isEmpty());
}

TEST_F(FisaSalariat, RecordSheetOfSomeoneBornIn2001)
{
    pg->exec("insert into salarii0001.functii(id, denumire, gradatia) values (5, 'SUDOR', '3');"
             "insert into salarii0001.personal(id, nume, prenume, marca, cnp, idsectie, starecivila, engleza,"
             " id_functie) values (2, 'IONESCU', 'DAN', '8', '5010203400011', 1, false, true, 5);"
             "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, startintretinere) values"
             " (2, 'IONESCU', 'MARIA', '6150101400012', '2015-01-05');"
             "insert into salarii0001.studii(idpers, nume, specializare, localitate, promotia) values"
             " (2, 'LICEU', 'MATEMATICA', 'BRASOV', '2019')");
    dm->tPersonal->Refresh();
    std::vector<TQRPage> pagini;
    PeSectie(
        fFisaSalariat, 1,
        [&] {
            ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
            fisa()->FisaEvidenta->setChecked(true);
            fisa()->AfiseazaClick();
        },
        CitestePagini(pagini));
    ASSERT_EQ(pagini.size(), 1u);
    // 5: a man born in the 2000s; 01 the year, 02 the month, 03 the day.
    EXPECT_EQ(Texte(pagini, "data"), QStringList{"03/02/2001"});
    EXPECT_EQ(Texte(pagini, "stare"), QStringList{"necasatorit"});
    EXPECT_EQ(Texte(pagini, "engleza"), QStringList{"engleza"});
    EXPECT_EQ(Texte(pagini, "functie"), QStringList{"SUDOR"});
    EXPECT_EQ(Texte(pagini, "gradatie"), QStringList{"3"});
    // No locality: a dash.
    EXPECT_EQ(Texte(pagini, "localitate"), QStringList{"-"});
    // The dependant, the heading of the studies, the studies; the dash on
    // the dependant's line alone, the heading shaded.
    EXPECT_EQ(Texte(pagini, "cnp_linie"), (QStringList{"6150101400012", "STUDII SI SPECIALIZARI", "BRASOV"}));
    EXPECT_EQ(Texte(pagini, "prenume_linie"), (QStringList{"MARIA", "", "MATEMATICA"}));
    EXPECT_EQ(Texte(pagini, "start"), (QStringList{"5/1/2015", " ", "2019"}));
    EXPECT_EQ(Texte(pagini, "Liniuta"), QStringList{"-"});
    int umbrite = 0;
    for (const TQRPageItem* i : pagini[0].ItemsNamed("cnp_linie"))
        if (i->Kind == TQRItemKind::Rectangle && i->BrushColor == QColor(192, 192, 192))
            ++umbrite;
    EXPECT_EQ(umbrite, 1);
}

TEST_F(FisaSalariat, RecordSheetCenturiesOfTheCode)
{
    // The first digit of the code gives the century of the birth date.
    const struct {
        const char* cnp;
        const char* data;
        const char* stare;
    } cazuri[] = {
        {"1850512400126", "12/05/1985", "casatorit"},
        {"2850512400126", "12/05/1985", "casatorita"},
        {"3850512400126", "12/05/1885", "casatorit"},
        {"4850512400126", "12/05/1885", "casatorita"},
        {"5050512400126", "12/05/2005", "casatorit"},
        {"6050512400126", "12/05/2005", "casatorita"},
    };
    for (const auto& c : cazuri) {
        pg->exec(QStringLiteral("update salarii0001.personal set cnp = '%1', starecivila = true where id = 1")
                     .arg(QString::fromLatin1(c.cnp)));
        TqrFisaEvidenta::Deschide(1);
        EXPECT_EQ(dm->qManevra->FieldByName("data").AsString(), QString::fromLatin1(c.data)) << c.cnp;
        EXPECT_EQ(dm->qManevra->FieldByName("stare").AsString(), QString::fromLatin1(c.stare)) << c.cnp;
        // No dependants: the lines start with the heading.
        EXPECT_EQ(dm->qManevra2->FieldByName("cnp").AsString(), "STUDII SI SPECIALIZARI");
    }
}

TEST_F(FisaSalariat, TheLinesThatChangeWithTheKindOfEmployer)
{
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, oreplora, sumaplora, orecumul, sumacumul,"
             " oregarda1, sumagarda1, oregarda2, sumagarda2, spor2, orestopproductie, sumastopproducetie, sumaacord)"
             " values (1, 9, 2012, 6, 120, 4, 80, 3, 90, 5, 150, 30, 2, 40, 55)");
    // The kind; the hours line; the two amount lines with the small hour
    // fields beside them ("" where hidden); the compensations.
    const struct {
        int tip;
        QStringList ore, suma1, suma2, compensatii;
    } cazuri[] = {
        {1, {"[PLO]", "6"}, {"Suma pl.ora", "120", ""}, {"Suma cumul", "80", "4"}, {"Compensatii", "30"}},
        {2, {}, {"Garda 1", "90", "3"}, {"Garda2", "150", "5"}, {"Compensatii", "30"}},
        {0, {"[STP]", "2"}, {"Suma stop", "40", ""}, {"Acord", "55", ""}, {}},
        // Any other kind prints as a standard employer, with the compensations.
        {4, {"[STP]", "2"}, {"Suma stop", "40", ""}, {"Acord", "55", ""}, {"Compensatii", "30"}},
    };
    for (const auto& c : cazuri) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(c.tip));
        std::vector<TQRPage> pagini;
        PeSectie(
            fFisaSalariat, 1,
            [&] {
                Enter();
                fisa()->c1an->setCurrentIndex(1);
                fisa()->c1anExit();
                fisa()->c1luna->setCurrentIndex(8);  // September 2012
                fisa()->c2luna->setCurrentIndex(8);
                fisa()->AfiseazaClick();
            },
            CitestePagini(pagini));
        auto unu = [&](const char* nume) { return Texte(pagini, nume).join(QString()); };
        EXPECT_EQ(Pline({unu("EtichetaOre"), unu("CampOre")}), c.ore) << c.tip;
        EXPECT_EQ((QStringList{unu("EtichetaSuma1"), unu("CampSuma1"), unu("CampOre1")}), c.suma1) << c.tip;
        EXPECT_EQ((QStringList{unu("EtichetaSuma2"), unu("CampSuma2"), unu("CampOre2")}), c.suma2) << c.tip;
        EXPECT_EQ(Pline({unu("EtichetaCompensatii"), unu("CampCompensatii")}), c.compensatii) << c.tip;
    }
}
