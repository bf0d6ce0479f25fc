// Meal-ticket series generated over ranges and cancelled as the ticket hub
// cancels them, the staff-position statements and the attendance by code,
// on cases worked out by hand.
#include "CalculDb.h"

class Liste : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        Parametri(3, 2012);
    }
    // The series of a person's month rows of a kind, in the order written.
    QStringList Serii(int idpers, bool avans, int luna = 3)
    {
        QStringList s;
        for (const QStringList& r :
             pg->rows(QStringLiteral("select t.serie from tichete t join salarizare s on s.id = t.idsalarizare "
                                     "where s.idpers = %1 and s.luna = %2 and t.de_avans = %3 order by t.id")
                          .arg(idpers)
                          .arg(luna)
                          .arg(avans ? "true" : "false")))
            s << r.front();
        return s;
    }
    // The hub's call, with the arrays of chosen sections and persons as it writes them.
    QString Genereaza(const QString& dela, const QString& panala, bool avans, const QString& sectii,
                      const QString& persoane, const QString& ordine = QStringLiteral("nume"))
    {
        return pg->scalar(QStringLiteral("select generare_serii_tichete as final from  generare_serii_tichete('%1', "
                                         "'%2', 3,2012,'%3','%4','%5','%6')")
                              .arg(dela, panala, avans ? "t" : "f", sectii, persoane, ordine));
    }
};

TEST_F(Liste, TicketSeriesAreGivenInOrderAndARangeThatRunsOutAsksForMore)
{
    const int a = Angajat("A");
    const int b = Angajat("B");
    const int c = Angajat("C");
    const int d = Angajat("D", "idsectie = 2");
    Luna(a, 3, 2012, "numartichete = 3");
    Luna(b, 3, 2012, "numartichete = 2");
    Luna(c, 3, 2012, "numartichete = 0");
    Luna(d, 3, 2012, "numartichete = 2");
    // Section 1 by name: A 0099..0101, B 0102 and 0103; C asks for none, D is
    // of another section. The typed width stays.
    EXPECT_EQ(Genereaza("0099", "0110", false, "{1}", "{}"), QStringLiteral("t"));
    EXPECT_EQ(Serii(a, false), (QStringList{"0099", "0100", "0101"}));
    EXPECT_EQ(Serii(b, false), (QStringList{"0102", "0103"}));
    EXPECT_TRUE(Serii(c, false).isEmpty());
    EXPECT_TRUE(Serii(d, false).isEmpty());
    // D from 0103 (taken) to 0104: one of two, so another range is asked
    // for; it starts where this one ended and goes on past what is taken.
    EXPECT_EQ(Genereaza("0103", "0104", false, "{}", QStringLiteral("{%1}").arg(d)), QStringLiteral("f"));
    EXPECT_EQ(Serii(d, false), (QStringList{"0104"}));
    EXPECT_EQ(Genereaza("0104", "0200", false, "{}", QStringLiteral("{%1}").arg(d)), QStringLiteral("t"));
    EXPECT_EQ(Serii(d, false), (QStringList{"0104", "0105"}));
    // Everyone has his series: a further run gives nothing and is done.
    EXPECT_EQ(Genereaza("0300", "0400", false, "{1,2}", "{}"), QStringLiteral("t"));
    EXPECT_EQ(pg->scalar("select count(*) from tichete"), QStringLiteral("7"));
}

TEST_F(Liste, AdvanceSeriesAreApartAndNoNumberIsGivenTwiceInAMonth)
{
    const int a = Angajat("A");
    const int b = Angajat("B");
    Luna(a, 3, 2012, "numartichete = 2, nrtichete_avans = 2");
    Luna(b, 3, 2012, "numartichete = 1, nrtichete_avans = 1");
    EXPECT_EQ(Genereaza("100", "199", false, "{1}", "{}"), QStringLiteral("t"));
    // The advance series of the same numbers skip those of the settlement:
    // A 103 and 104, B 105; a number of another month does not count.
    Luna(a, 2, 2012, "numartichete = 1");
    pg->exec(QStringLiteral("insert into tichete(idsalarizare, serie, de_avans) select id, '106', true "
                            "from salarizare where idpers = %1 and luna = 2")
                 .arg(a));
    EXPECT_EQ(Genereaza("100", "199", true, "{1}", "{}"), QStringLiteral("t"));
    EXPECT_EQ(Serii(a, true), (QStringList{"103", "104"}));
    EXPECT_EQ(Serii(b, true), (QStringList{"105"}));
    EXPECT_EQ(Serii(a, false), (QStringList{"100", "101"}));
    // A width of one digit grows with the number: A's two more settlement
    // tickets from 9 are 9 and 10.
    pg->exec(QStringLiteral("update salarizare set numartichete = 4 where idpers = %1 and luna = 3").arg(a));
    EXPECT_EQ(Genereaza("9", "99", false, "{}", QStringLiteral("{%1}").arg(a)), QStringLiteral("t"));
    EXPECT_EQ(Serii(a, false), (QStringList{"100", "101", "9", "10"}));
}

TEST_F(Liste, TheStaffOrderAndACancellationAsTheHubMakesIt)
{
    const int a = Angajat("A", "ordine = 2");
    const int b = Angajat("B", "ordine = 1");
    const int c = Angajat("C", "idsectie = 2");
    Luna(a, 3, 2012, "numartichete = 2");
    Luna(b, 3, 2012, "numartichete = 2");
    Luna(c, 3, 2012, "numartichete = 1");
    // By the staff order B comes first.
    EXPECT_EQ(Genereaza("1000", "1999", false, "{1,2}", "{}", "ordine"), QStringLiteral("t"));
    EXPECT_EQ(Serii(b, false), (QStringList{"1000", "1001"}));
    EXPECT_EQ(Serii(a, false), (QStringList{"1002", "1003"}));
    EXPECT_EQ(Serii(c, false), (QStringList{"1004"}));
    // The hub cancels the settlement series of section 1 and of the chosen C's ...
    pg->exec(QStringLiteral(
                 "delete from tichete where (select luna from salarizare where id=tichete.idsalarizare)=3 and "
                 "(select anul from salarizare where id=tichete.idsalarizare)=2012 and de_avans='f' and ((select "
                 "idpers from salarizare where id=tichete.idsalarizare)= any('{}') or ( select idsectie from "
                 "salarizare as sal,personal as pers where sal.id=tichete.idsalarizare and sal.idpers=pers.id) "
                 "=any('{1}'))"));
    EXPECT_TRUE(Serii(a, false).isEmpty());
    EXPECT_EQ(Serii(c, false), (QStringList{"1004"}));
    // ... and a new run gives them again, by name now, the numbers left free.
    EXPECT_EQ(Genereaza("1000", "1999", false, "{1}", "{}"), QStringLiteral("t"));
    EXPECT_EQ(Serii(a, false), (QStringList{"1000", "1001"}));
    EXPECT_EQ(Serii(b, false), (QStringList{"1002", "1003"}));
}

TEST_F(Liste, ARangeThatIsNotOfNumbersIsRefused)
{
    Luna(Angajat("A"), 3, 2012, "numartichete = 2");
    auto eroare = [&](const QString& dela, const QString& panala) {
        return Eroare("select generare_serii_tichete($1, $2, 3, 2012, false, '{1}', '{}', 'nume')", {dela, panala});
    };
    EXPECT_TRUE(eroare("AB12", "AB20").contains(QStringLiteral("Seriile de tichete se dau prin cifre")));
    EXPECT_TRUE(eroare("'); drop table tichete; --", "5").contains(QStringLiteral("se dau prin cifre")));
    EXPECT_TRUE(eroare("20", "10").contains(QStringLiteral("Seria 10 este mai mica decat seria 20")));
    EXPECT_EQ(pg->scalar("select count(*) from tichete"), QStringLiteral("0"));
}

TEST_F(Liste, TheStaffPositionStatementsOfASchool)
{
    Parametri(2, 2012);
    pg->exec("insert into sectii(id, denumire, tip) values (3, 'PLECATI', 0);"
             "insert into trepte_ierarhice(id, denumire) values (1, 'Gradul I');"
             "insert into functii(id, denumire, tip, ordine, studii, gradatia, id_treapta) values "
             "(1, 'PROFESOR', 1, 2, 'S', 'gr.5', 1);"
             "update sectii set selectat = (id = 1)");
    const int conducere = Spor("Indem. conducere", true, 0, true);
    const int vechime = Spor("Spor vechime", false, 0, true);
    const int compensatie = Spor("Compensatie", false, 2, false);
    const int zona = Spor("Spor zona", false, 0, false);
    pg->exec(QStringLiteral("update sporuri set innouabaza = id in (%1, %2)").arg(conducere).arg(vechime));
    const int p = Angajat("PROF", "tipcadru = 1, id_functie = 1, postocupat = 1, postcumul = 0.5, "
                                  "normaliceal = 18, normagimnazial = 2");
    const int n = Angajat("PAZNIC", "tipcadru = 3, idsectie = 2");
    const int plecat = Angajat("PLECAT", "tipcadru = 1, idsectie = 3");
    Luna(p, 3, 2012, "tarifar = 2000, orelucrate = 168, orenoapte = 8, orecumul = 4, oreplora = 2, "
                     "sumaplora = 100, sumacumul = 200, difsimultan = 30");
    Luna(p, 2, 2012, "tarifar = 1900, orelucrate = 168, sumaplora = 50");
    Luna(n, 3, 2012, "tarifar = 1000, orelucrate = 168");
    Luna(plecat, 3, 2012, "tarifar = 1000, orelucrate = 168");
    for (int luna : {2, 3}) {
        LinieSpor(p, conducere, luna, 2012, "10", 0);
        LinieSpor(p, vechime, luna, 2012, "20", 0);
    }
    LinieSpor(p, compensatie, 3, 2012, "0", 100);
    LinieSpor(p, zona, 3, 2012, "5", 0);

    // March, for the whole month: management 200, seniority 400, zone 100,
    // compensation 100; night 2000 x 8 / 168 x 25 % = 23.81 -> 24. Total
    // 2000 + 800 + 30 + 24 + 100 + 200 = 3154; teaching norm 20, with the
    // cumulated and hourly hours 26. Those who left are not in it.
    const auto s = Randuri(*pg, "select * from stat_functii_invatamant(3, 2012) "
                                "order by tip_personal, ordine, functie, nume, prenume");
    ASSERT_EQ(s.size(), 2u);
    const Rand& r = s[0];
    EXPECT_EQ((QStringList{r.Text("tip_personal"), r.Text("functie"), r.Text("studii"), r.Text("grad"),
                           r.Text("transa")}),
              (QStringList{"Personal didactic", "PROFESOR", "S", "Gradul I", "gr.5"}));
    EXPECT_EQ((std::vector<long long>{r.Lei("tarifar"), r.Lei("spor1"), r.Lei("spor4"), r.Lei("spor6"),
                                      r.Lei("spor2"), r.Lei("difsimultan"), r.Lei("sumanoapte"),
                                      r.Lei("suma_plora"), r.Lei("suma_cumul"), r.Lei("total_drepturi"),
                                      r.Lei("total_drepturi_63"), r.Lei("ore_cumul"), r.Lei("ore_plora")}),
              (std::vector<long long>{2000, 200, 400, 100, 0, 30, 24, 100, 200, 3154, 3154, 4, 2}));
    EXPECT_EQ(r.Text("norma_didactica").toDouble(), 20);
    EXPECT_EQ(r.Text("total").toDouble(), 26);
    EXPECT_EQ(r.Text("postcumul").toDouble(), 0.5);
    EXPECT_EQ(s[1].Text("tip_personal"), QStringLiteral("Personal nedidactic"));
    EXPECT_EQ(s[1].Lei("total_drepturi"), 1000);
    const auto nd = Randuri(*pg, "select * from stat_functii_invatamant(3, 2012) where tipcadru=3 "
                                 "order by tip_personal, ordine, functie, nume, prenume");
    ASSERT_EQ(nd.size(), 1u);
    EXPECT_EQ(nd[0].Text("nume"), QStringLiteral("PAZNIC"));

    // The inspectorate's statement of the ticked sections: February (1900,
    // management 190, seniority 380, hourly 50: 2520) beside March (new base
    // 2000 + 200 + 400 = 2600; gross without the compensation 2000 + 700 +
    // 100 + 200 + 24 = 3024; compensation 100).
    const auto i = Randuri(*pg, "select * from statinspectorat(3,2012) where idsectie in (select id from sectii "
                                "where selectat = 't')");
    ASSERT_EQ(i.size(), 1u);
    EXPECT_EQ(i[0].Text("numesiprenume"), QStringLiteral("PROF ION"));
    EXPECT_EQ((std::vector<long long>{i[0].Lei("tarifar"), i[0].Lei("conducere"), i[0].Lei("vechime"),
                                      i[0].Lei("plo"), i[0].Lei("brut2009"), i[0].Lei("nouabaza"),
                                      i[0].Lei("nouaconducere"), i[0].Lei("nouavechime"), i[0].Lei("nouazona"),
                                      i[0].Lei("nouaplo"), i[0].Lei("noulcumul"), i[0].Lei("nouanoapte"),
                                      i[0].Lei("compensatie"), i[0].Lei("brut2010")}),
              (std::vector<long long>{1900, 190, 380, 50, 2520, 2600, 200, 400, 100, 100, 200, 24, 100, 3024}));
    // February has no month before it with rates: its "2009" columns are 0.
    const auto f = Randuri(*pg, QStringLiteral("select * from statinspectorat(2, 2012) where idpers = %1").arg(p));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ((std::vector<long long>{f[0].Lei("brut2009"), f[0].Lei("nouabaza"), f[0].Lei("brut2010")}),
              (std::vector<long long>{0, 2470, 2520}));
}

TEST_F(Liste, AttendanceByCodeInHoursADay)
{
    const int a = Angajat("POPESCU");
    const QString marca = pg->scalar(QStringLiteral("select marca from personal where id = %1").arg(a));
    pg->exec(QStringLiteral("insert into arhiva(marca, data, minute) values ('%1', '2012-03-01', 480), "
                            "('%1', '2012-03-01', 30), ('%1', '2012-03-31', 90), ('77', '2012-03-02', 60)")
                 .arg(marca));
    const auto r = Randuri(*pg, "select * from prezenta_pe_causale() order by nume ");
    ASSERT_EQ(r.size(), 2u);
    // A staff number that no one has: no name.
    EXPECT_EQ(r[0].Text("nume"), QString());
    EXPECT_EQ(r[0].Text("zl2").toDouble(), 1);
    // 510 minutes on the 1st, none on the 2nd, 90 on the 31st.
    EXPECT_EQ(r[1].Text("nume"), QStringLiteral("POPESCU ION"));
    EXPECT_EQ((std::vector<double>{r[1].Text("zl1").toDouble(), r[1].Text("zl2").toDouble(),
                                   r[1].Text("zl31").toDouble()}),
              (std::vector<double>{8.5, 0, 1.5}));
}
