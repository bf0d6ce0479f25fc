// The income attestation: the month's tariff and net pay, the allowances,
// and the average gross income of the unbroken run of months before the
// open one (at most six) with its period and its table.
#include "DocumenteDb.h"
#include "documents/uAdeverinte.h"
#include "shell/Ecrane.h"

#include <QPushButton>
#include <QRadioButton>

class Venit : public DocumenteDb {
protected:
    void SetUp() override
    {
        DocumenteDb::SetUp();
        Sablon("adeverinta.rtf", L({"v01", "v_loc", "v03", "v02", "v04", "v05", "v06", "v07", "v08", "v09", "v10",
                                    "v11", "v12", "v18", "v13", "v14", "v15", "v16", "v17"}));
    }

    TfAdeverinte* f() { return static_cast<TfAdeverinte*>(fAdeverinte); }

    std::vector<Previzualizare> Listeaza(int idpers)
    {
        return ArataCuPrevizualizari(
            fAdeverinte,
            [&] {
                Persoana(idpers);
                f()->venit->setChecked(true);
                f()->b1->click();
            },
            [](TForm& d) { d.SetModalResult(&d == fFisa ? mrOk : mrCancel); });
    }

    // The table printed under the document: year, month, income of rows 1..6.
    static QStringList Tabel(const Previzualizare& p)
    {
        QStringList t;
        for (int r = 1; r <= 6; ++r)
            t << QStringLiteral("%1 %2 %3")
                     .arg(p.Text(QStringLiteral("an%1").arg(r)), p.Text(QStringLiteral("luna%1").arg(r)),
                          p.Text(QStringLiteral("venit%1").arg(r)))
                     .trimmed();
        return t;
    }
};

TEST_F(Venit, TwoEarlierMonthsGiveTheirAverageAndPeriod)
{
    // October: tariff 1500 for the whole norm (168 of 21 x 8 hours), so the
    // gross is 1500 and, paying nothing, so is the net. Before it only
    // September (1501) and August (1500): (1501 + 1500) / 2 = 1500 (1500.5
    // truncated), from 1 August to 30 September.
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, salbrut) values "
             "(2, 10, 2012, 1500, 168, 0), (2, 9, 2012, 1501, 168, 1501), (2, 8, 2012, 1500, 168, 1500), "
             "(2, 6, 2012, 1500, 168, 1400)");
    const auto p = Listeaza(2);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qAdeverintaVenit"));
    EXPECT_EQ(Valori("adeverintav.rtf"),
              L({"IONESCU ANA", "Pecica", "", "2850202020022", "", "", "", "", "", "", "", "1500", "1500",
                 "Ion Director", "2/5/2011", "", "01/8/2012", "30/9/2012", "1500"}));
    EXPECT_EQ(Tabel(p[0]), L({"2012 9 1501", "2012 8 1500", "", "", "", ""}));
    EXPECT_TRUE(p[0].Are(QStringLiteral("Venituri realizate in ultimele 6 luni")));
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join('\n').toStdString();
}

TEST_F(Venit, EightEarlierMonthsGiveTheLastSixAndTheAllowances)
{
    // September back to February: 2100, 2000, 1900, 1800, 1700, 1600, 1500,
    // 1400; the last six (September to April) add up to 11100: 1850 a month.
    // Allowances of October: 10 % and 25 % of the 2000 tariff, 200 and 500.
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, salbrut) values "
             "(1, 10, 2012, 2000, 168, 0), (1, 9, 2012, 2000, 168, 2100), (1, 8, 2012, 2000, 168, 2000), "
             "(1, 7, 2012, 2000, 168, 1900), (1, 6, 2012, 2000, 168, 1800), (1, 5, 2012, 2000, 168, 1700), "
             "(1, 4, 2012, 2000, 168, 1600), (1, 3, 2012, 2000, 168, 1500), (1, 2, 2012, 2000, 168, 1400);"
             "insert into salarii0001.sporuri(id, denumire, permanent, modcalcul, idbazacalcul, labaza2009) values "
             "(901, 'Spor vechime', true, 0, 0, false), (902, 'Spor conducere', true, 0, 0, false);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent) values "
             "(1, 901, 10, 2012, 25), (1, 902, 10, 2012, 10)");
    const auto p = Listeaza(1);
    ASSERT_EQ(p.size(), 1u);
    const QStringList v = Valori("adeverintav.rtf");
    ASSERT_EQ(v.size(), 19);
    // the net pay: the tariff and both allowances, 2000 + 200 + 500, paying
    // no contribution nor tax
    EXPECT_EQ(v.mid(0, 13), L({"POPESCU ȘTEFAN", "Arad", "Mărășești", "1800101020011", "5", "", "", "2", "7", "ARAD",
                               "Contabil sef", "2000", "2700"}));
    EXPECT_EQ(v.mid(13), L({"Ion Director", "15/3/2010", "Spor conducere 200 Spor vechime 500", "01/4/2012",
                            "30/9/2012", "1850"}));
    // each allowance a paragraph of its own: its name, 16 blanks, its amount
    EXPECT_TRUE(testsupport::ReadFile(work->file("data/adeverintav.rtf"))
                    .contains("\\par Spor conducere" + QByteArray(16, ' ') + "200\\par Spor vechime"));
    EXPECT_EQ(Tabel(p[0]), L({"2012 9 2100", "2012 8 2000", "2012 7 1900", "2012 6 1800", "2012 5 1700", "2012 4 1600"}));
}

TEST_F(Venit, JanuaryAndALeapFebruary)
{
    // the rates of October for January 2013 (average wage 2223) and March 2012
    pg->exec("create temp table p as select * from salarii0001.parametri where luna = 10 and anul = 2012;"
             "alter table p drop column id;"
             "insert into salarii0001.parametri select nextval('salarii0001.parametri_id_seq'), p.* from p;"
             "update salarii0001.parametri set luna = 1, anul = 2013, salmediu = 2223 where id = currval("
             "'salarii0001.parametri_id_seq');"
             "insert into salarii0001.parametri select nextval('salarii0001.parametri_id_seq'), p.* from p;"
             "update salarii0001.parametri set luna = 3, anul = 2012, zilelucratoare = 22 where id = currval("
             "'salarii0001.parametri_id_seq');"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, salbrut) values "
             "(2, 1, 2013, 1500, 168, 0), (2, 12, 2012, 1600, 168, 1600), (2, 10, 2012, 1500, 168, 1500), "
             "(2, 3, 2012, 1500, 176, 0), (2, 2, 2012, 1000, 168, 1000), (2, 1, 2012, 900, 168, 900)");
    // January 2013: December 2012 alone (November has no row): 1600, the
    // period 1 to 31 December 2012
    dm->LunaCurenta = 1;
    dm->AnulCurent = 2013;
    Listeaza(2);
    EXPECT_EQ(Valori("adeverintav.rtf").mid(16), L({"01/12/2012", "31/12/2012", "1600"}));
    // March 2012: February has 29 days; (1000 + 900) / 2 = 950 from 1 January
    dm->LunaCurenta = 3;
    dm->AnulCurent = 2012;
    const auto p = Listeaza(2);
    EXPECT_EQ(Valori("adeverintav.rtf").mid(16), L({"01/1/2012", "29/2/2012", "950"}));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Tabel(p[0]), L({"2012 2 1000", "2012 1 900", "", "", "", ""}));
    dm->LunaCurenta = 10;
    dm->AnulCurent = 2012;
}

TEST_F(Venit, MissingFiguresStopWithTheirMessage)
{
    // person 3 has no row this month; person 1 no worked hours, then no
    // tariff; person 2 no row before October
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, salbrut) values "
             "(1, 10, 2012, 2000, 0, 0), (2, 10, 2012, 1500, 168, 0)");
    EXPECT_TRUE(Listeaza(3).empty());
    EXPECT_TRUE(Listeaza(1).empty());
    pg->exec("update salarii0001.salarizare set orelucrate = 168, tarifar = 0 where idpers = 1");
    EXPECT_TRUE(Listeaza(1).empty());
    EXPECT_TRUE(Listeaza(2).empty());
    EXPECT_EQ(mesaje->Texts(),
              QStringList({"Nu are ore pe zi lucrate introduse!!!", "Nu are ore lucrate introduse!!!",
                           "Nu are introdus salariul tarifar!!",
                           "Nu exista salarizare pentru luna 9/2012: venitul mediu nu poate fi calculat!"}));
    EXPECT_FALSE(QFile::exists(work->file("data/adeverintav.rtf")));
}
