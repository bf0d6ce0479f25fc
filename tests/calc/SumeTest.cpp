// The summaries and statements written over the month's payroll, on cases
// worked out by hand: the summary by section and by staff type, premiums and
// bonuses paid on their own, the medical-leave statement, the social-aid
// payroll, the difference against a later period and the four-to-a-row
// payslips. March 2012, the rates of CalculDb's Cote.
#include "CalculDb.h"

#include <libpq-fe.h>

namespace {

// The named columns of the rows, in the rows' order.
std::vector<std::vector<long long>> Coloane(const std::vector<Rand>& randuri, const QStringList& coloane)
{
    std::vector<std::vector<long long>> v;
    for (const Rand& r : randuri) {
        std::vector<long long> rand;
        for (const QString& c : coloane)
            rand.push_back(r.Lei(c));
        v.push_back(rand);
    }
    return v;
}

QStringList Texte(const std::vector<Rand>& randuri, const QString& coloana)
{
    QStringList t;
    for (const Rand& r : randuri)
        t << r.Text(coloana);
    return t;
}

using Matrice = std::vector<std::vector<long long>>;

}  // namespace

class Sume : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        Parametri(3, 2012);
    }
    std::vector<Rand> Din(const QString& apel) { return Randuri(*pg, QStringLiteral("select * from ") + apel); }
};

TEST_F(Sume, TheSummaryBySectionAndByStaffType)
{
    // A and B in section 1 (PRODUCTIE), C in section 2 (BIROU); A and C
    // teach, B does not. B works 84 of 168 hours. C's two card accounts
    // received 40 and 60 of a bonus.
    const int a = Angajat("A", "tipcadru = 1");
    const int b = Angajat("B", "tipcadru = 3");
    const int c = Angajat("C", "idsectie = 2, tipcadru = 1");
    Luna(a, 3, 2012, "tarifar = 2100, orelucrate = 168");
    Luna(b, 3, 2012, "tarifar = 2100, orelucrate = 84");
    Luna(c, 3, 2012, "tarifar = 2100, orelucrate = 168");
    pg->exec(QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca, sumastimulent) values "
                            "(%1, 3, 2012, 1, 40), (%1, 3, 2012, 2, 60), (%1, 2, 2012, 1, 999)")
                 .arg(c));
    // A and C: 2100 gross, 1491 net. B: 1050 gross; unemployment R(5.25) =
    // 5, pension R(110.25) = 110, health R(57.75) = 58, net income 877;
    // deduction 250 x 1950 / 2000 = 243.75 -> 244 -> 250; taxable 627, tax
    // R(100.32) = 100; net 777.
    const QStringList k = {"idsectie", "idpers", "orelucrate", "tarifar", "seflucrat", "salbrut", "salnet",
                           "cardstimulente"};
    const Matrice pe_sectii = {{2, 1, 168, 2100, 2100, 2100, 1491, 100}, {1, 2, 252, 4200, 3150, 3150, 2268, 0}};
    const auto s = Din("calcul_centralizator(3, 2012, false, 0)");
    EXPECT_EQ(Coloane(s, k), pe_sectii);
    EXPECT_EQ(Texte(s, "nume"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(Texte(s, "marca"), (QStringList{"", ""}));
    // The totals sheet binds nothing: the same summary.
    EXPECT_EQ(Coloane(Din("calcul_centralizator(3, 2012, null, 0)"), k), pe_sectii);
    // By staff type: the type's code and name.
    const auto t = Din("calcul_centralizator(3, 2012, true, 0)");
    EXPECT_EQ(Coloane(t, k), (Matrice{{1, 2, 336, 4200, 4200, 4200, 2982, 100}, {3, 1, 84, 2100, 1050, 1050, 777, 0}}));
    EXPECT_EQ(Texte(t, "nume"), (QStringList{"Personal didactic", "Personal nedidactic"}));
    EXPECT_EQ(Texte(t, "tipcadru"), (QStringList{"1", "3"}));
}

TEST_F(Sume, PremiumsAndBonusesPaidOnTheirOwn)
{
    const int a = Angajat("A");
    const int b = Angajat("B");
    const int c = Angajat("C", "idsectie = 2, platesteimpozit = false");
    const int d = Angajat("D", "pensionar = true");
    Luna(a, 3, 2012, "tarifar = 2100, orelucrate = 168, primabruta = 1000");
    Luna(b, 3, 2012, "tarifar = 2100, orelucrate = 168, primabruta = 50, stimulente = 50");
    Luna(c, 3, 2012, "tarifar = 2100, orelucrate = 168, primabruta = 1000, stimulente = 1000");
    Luna(d, 3, 2012, "tarifar = 2100, orelucrate = 168, primabruta = 1000, primavacanta = 500");
    pg->exec(QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca, sumaprima, sumastimulent) values "
                            "(%1, 3, 2012, 1, 300, 0), (%1, 3, 2012, 2, 100, 0), (%2, 3, 2012, 1, 0, 200)")
                 .arg(a)
                 .arg(c));
    const QStringList p = {"prima", "prima_somaj", "prima_cas", "prima_sanatate", "prima_impozit", "prima_nete",
                           "prima_card"};
    // A: unemployment 5, pension 105, health 55, tax R(835 x 16 %) = 134, net
    // 701; 300 + 100 of it on the card. B's 50: unemployment R(0.25) = 0
    // raised to 1, pension R(5.25) = 5, health R(2.75) = 3, tax R(41 x 16 %) =
    // R(6.56) = 7, net 34. D is a pensioner: no unemployment contribution,
    // tax R(840 x 16 %) = 134, net 706.
    EXPECT_EQ(Coloane(Din("calcul_stat_suma(1, 3, 2012, 0, 0, 0, 0, 0)"), p),
              (Matrice{{1000, 5, 105, 55, 134, 701, 400}, {50, 1, 5, 3, 7, 34, 0}, {1000, 0, 105, 55, 134, 706, 0}}));
    // C pays no income tax: none on the premium, net 835.
    EXPECT_EQ(Coloane(Din("calcul_stat_suma(2, 3, 2012, 0, 0, 0, 0, 0)"), p), (Matrice{{1000, 5, 105, 55, 0, 835, 0}}));
    // The vacation premium: only D's 500. Pension R(52.5) = 53, health
    // R(27.5) = 28, tax R(419 x 16 %) = R(67.04) = 67, net 352.
    const auto v = Din("calcul_stat_suma(1, 3, 2012, 8, 0, 0, 0, 0)");
    EXPECT_EQ(Coloane(v, p), (Matrice{{500, 0, 53, 28, 67, 352, 0}}));
    EXPECT_EQ(v[0].Lei("idpers"), d);
    const QStringList s = {"stimulente", "stimulente_somaj", "stimulente_cas", "stimulente_sanatate",
                           "stimulente_impozit", "stimulente_nete", "stimulente_card"};
    // Bonuses: no minimum of 1 leu, and taxed also for a person who pays no
    // income tax. B: 0, 5, 3, R(42 x 16 %) = 7, net 35. C: 5, 105, 55, 134,
    // net 701, 200 on the card. A and D have none.
    EXPECT_EQ(Coloane(Din("calcul_stat_stimulente(1, 3, 2012) where stimulente > 0"), s),
              (Matrice{{50, 0, 5, 3, 7, 35, 0}}));
    EXPECT_EQ(Coloane(Din("calcul_stat_stimulente(2, 3, 2012)"), s), (Matrice{{1000, 5, 105, 55, 134, 701, 200}}));
    // The summaries by section, BIROU (C) before PRODUCTIE (A, B, D).
    const auto cp = Din("calcul_centralizator_prime(3, 2012, 0, 0, 0)");
    EXPECT_EQ(Texte(cp, "denumire"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(Coloane(cp, p),
              (Matrice{{1000, 5, 105, 55, 0, 835, 0}, {2050, 6, 215, 113, 275, 1441, 400}}));
    const auto cs = Din("calcul_centralizator_stimulente(3, 2012)");
    EXPECT_EQ(Texte(cs, "nume"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(Coloane(cs, s), (Matrice{{1000, 5, 105, 55, 134, 701, 200}, {50, 0, 5, 3, 7, 35, 0}}));
    // The employer's shares of the summary report read the gross from the function.
    EXPECT_EQ(pg->scalar("select sum(prima) as total from calcul_centralizator_prime(3, 2012, 0, 0, 0)"),
              QStringLiteral("3050"));
}

TEST_F(Sume, TheMedicalLeaveStatement)
{
    // The statement's own case: 104 hours, 5 employer days (375) and 3 fund
    // days (225); gross 1900, pension 200, tax 237, no unemployment or
    // health contribution on sick pay.
    const int id = Angajat("BOLNAV");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 104, salariul13net = 0");
    Certificat(id, 3, 2012, "01", 5, 375, 3, 225);
    const int sanatos = Angajat("SANATOS");
    Luna(sanatos, 3, 2012, "tarifar = 2100, orelucrate = 168");
    const QStringList k = {"zilecmu", "zilecmbfunass", "suma_cmu", "suma_cma", "salbrut", "somaj", "cas", "cass",
                           "impozit", "restplata", "tb"};
    // All leave: 600; pension R(200 x 600 / 1900) = R(63.16) = 63, tax
    // R(237 x 600 / 1900) = R(74.84) = 75, rest 462. tb is the month's gross.
    const auto r = Din("calcul_stat_medicale(3, 2012) as st, sectii as s where s.id = st.idsectie");
    EXPECT_EQ(Coloane(r, k), (Matrice{{5, 3, 375, 225, 600, 0, 63, 0, 75, 462, 1900}}));
    EXPECT_EQ(r[0].Text("denumire"), QStringLiteral("PRODUCTIE"));
    EXPECT_EQ(r[0].Lei("idpers"), id);
    // Only the funds' leave: 225; pension R(23.68) = 24, tax R(28.07) = 28, rest 173.
    EXPECT_EQ(Coloane(Din("calcul_stat_medicale_asigurari(3, 2012)"), k),
              (Matrice{{0, 3, 0, 225, 225, 0, 24, 0, 28, 173, 1900}}));
}

TEST_F(Sume, WorkAccidentPayOfTheEmployerBearsItsShareOfEveryContribution)
{
    const int id = Angajat("ACCIDENT");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 128");
    pg->exec(QStringLiteral("insert into concediimedicale(idpers, luna, anul, cod, zilecmru, sumacmru) values "
                            "(%1, 3, 2012, '02', 5, 400)")
                 .arg(id));
    // 2100 x 128 / 168 = 1600 worked and 400 of work-accident pay: 2000, all
    // in every base. Unemployment 10, pension 210, health 110, net income
    // 1670; deduction 250 x 1000 / 2000 = 125 -> 130; taxable 1540, tax
    // R(246.4) = 246. The pay's shares: a fifth of each: 2, 42, 22, R(49.2) =
    // 49; rest 400 - 115 = 285.
    EXPECT_EQ(Coloane(Din("calcul_stat_medicale(3, 2012)"), {"suma_cmru", "salbrut", "somaj", "cas", "cass", "impozit",
                                                             "restplata"}),
              (Matrice{{400, 400, 2, 42, 22, 49, 285}}));
    EXPECT_TRUE(Din("calcul_stat_medicale_asigurari(3, 2012)").empty());
}

TEST_F(Sume, TheSocialAidPayroll)
{
    pg->exec("update parametri set procent_social = 50;"
             "insert into ajutor_social(id, nume, suma, plateste_sanatate, procent_impozit, date_angajarii) values "
             "(1, 'DOBRE', 333, true, 16, '2012-01-10'), (2, 'ENE', 100, false, 10, null), "
             "(3, 'FILIP', 500, true, 16, '2012-04-01');"
             "insert into stat_social(idpers, luna, anul, suma_calc, incalzire, diferente) values "
             "(2, 3, 2012, 60, 10.50, -2.40), (2, 2, 2012, 999, 0, 0)");
    // DOBRE has no row of the month: 50 % of 333 = 166.5 -> 167; health
    // R(167 x 5.5 %) = R(9.185) = 9, tax R(158 x 16 %) = R(25.28) = 25, rest
    // 133. ENE: 60 with heating R(10.5) = 11 and differences R(-2.4) = -2:
    // 69, no health, tax R(6.9) = 7, rest 62. FILIP is on record from April.
    const auto r = Din("calcul_stat_ajutor_social(3, 2012)");
    EXPECT_EQ(Texte(r, "nume"), (QStringList{"DOBRE", "ENE"}));
    EXPECT_EQ(Coloane(r, {"id", "suma", "suma_calc", "incalzire", "diferente", "total", "sanatate", "impozit",
                          "restplata"}),
              (Matrice{{1, 333, 167, 0, 0, 167, 9, 25, 133}, {2, 100, 60, 11, -2, 69, 0, 7, 62}}));
    EXPECT_EQ(Din("calcul_stat_ajutor_social(3, 2012) where sanatate > 0").size(), 1u);
}

TEST_F(Sume, TheDifferenceAgainstALaterPeriodOfTheFirm)
{
    const int vechime = Spor("VECHIME", true, 0, false);
    const int a = Angajat("A");
    const int c = Angajat("C");
    Luna(a, 3, 2012, "tarifar = 2100, orelucrate = 168");
    Luna(c, 3, 2012, "tarifar = 1500, orelucrate = 168");
    LinieSpor(a, vechime, 3, 2012, "10", 0);
    // The later period holds March again, with A's tariff raised to 2200 and
    // seniority 15 %; C is gone, B is new there.
    FirmaNoua("salarii0002");
    pg->exec(QStringLiteral(
                 "insert into salarii0002.parametri select * from parametri;"
                 "insert into salarii0002.sectii select * from sectii;"
                 "insert into salarii0002.sporuri select * from sporuri;"
                 "insert into salarii0002.personal select * from personal where id = %1;"
                 "insert into salarii0002.personal(id, nume, prenume, marca, idsectie, orepezi, arefunctiedebaza) "
                 "values (100, 'B', 'ION', '100', 1, 8, true);"
                 "insert into salarii0002.salarizare(idpers, luna, anul, tarifar, orelucrate) values "
                 "(%1, 3, 2012, 2200, 168), (100, 3, 2012, 1000, 168);"
                 "insert into salarii0002.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
                 "(%1, %2, 3, 2012, 15, 0, 0)")
                 .arg(a)
                 .arg(vechime));
    // A: tariff and salary worked +100, seniority 330 - 210 = 120, gross 2530
    // - 2310 = 220. B counts whole (1000), C as a loss (-1500).
    const auto r = Din("calcul_stat_diferente(1, 3, 2012, ' salarii0002 ')");
    EXPECT_EQ(Texte(r, "nume"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Coloane(r, {"idpers", "tarifar", "seflucrat", "sporuri1", "salbrut", "orelucrate"}),
              (Matrice{{a, 100, 100, 120, 220, 0}, {100, 1000, 1000, 0, 1000, 168}, {c, -1500, -1500, 0, -1500, -168}}));
    // The rows carry calcul_stat's columns, of its types.
    auto tipuri = [&](const QString& apel) {
        PGresult* q = PQexec(pg->get(), ("select * from " + apel + " limit 0").toUtf8().constData());
        QStringList t;
        for (int i = 0; i < PQnfields(q); ++i)
            t << QStringLiteral("%1 %2").arg(QString::fromUtf8(PQfname(q, i))).arg(PQftype(q, i));
        PQclear(q);
        return t;
    };
    EXPECT_EQ(tipuri("calcul_stat_diferente(1, 3, 2012, 'salarii0002')"), tipuri("calcul_stat(1, 3, 2012, 0, 0, 1)"));
    // A's allowance lines: 5 more percent, 120 more lei.
    const auto s = Din(QStringLiteral("calcul_sporuri_diferenta(%1, 3, 2012, 0, 8, 100, 0, 'salarii0002')").arg(a));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Text("procent").toDouble(), 5);
    EXPECT_EQ(s[0].Lei("sumastat"), 120);
    EXPECT_EQ(s[0].Lei("id"), vechime);
}

// The difference of allowances person by person, an allowance on a base of
// allowances among them: each person's call gives his rows of the whole
// month's difference, whoever else the month holds. March: 168 hours of a
// 168-hour norm, so every line pays its monthly value.
TEST_F(Sume, TheDifferenceOfAllowancesPersonByPerson)
{
    const int vechime = Spor("VECHIME", true, 0, false);
    const int fidelitate = Spor("FIDELITATE", true, 0, false);
    // FIDELITATE is computed on the tariff and the person's own seniority.
    pg->exec(QStringLiteral("insert into bazesporuri(id, denumire) values (1, 'BAZA');"
                            "insert into bazelasporuri(idbaza, idspor) values (1, %1);"
                            "update sporuri set idbazacalcul = 1 where id = %2")
                 .arg(vechime)
                 .arg(fidelitate));
    const int a = Angajat("A");
    const int b = Angajat("B");
    const int c = Angajat("C");
    Luna(a, 3, 2012, "tarifar = 2000, orelucrate = 168");
    Luna(b, 3, 2012, "tarifar = 1000, orelucrate = 168");
    Luna(c, 3, 2012, "tarifar = 1500, orelucrate = 168");
    LinieSpor(a, vechime, 3, 2012, "10", 0);
    LinieSpor(a, fidelitate, 3, 2012, "5", 0);
    LinieSpor(b, vechime, 3, 2012, "20", 0);
    LinieSpor(b, fidelitate, 3, 2012, "5", 0);
    LinieSpor(c, vechime, 3, 2012, "10", 0);
    // The later period: A's tariff 2200 and seniority 15 %, B as he was, C
    // gone, D new with FIDELITATE alone.
    FirmaNoua("salarii0002");
    pg->exec(QStringLiteral(
                 "insert into salarii0002.parametri select * from parametri;"
                 "insert into salarii0002.sectii select * from sectii;"
                 "insert into salarii0002.sporuri select * from sporuri;"
                 "insert into salarii0002.bazesporuri select * from bazesporuri;"
                 "insert into salarii0002.bazelasporuri select * from bazelasporuri;"
                 "insert into salarii0002.personal select * from personal where id in (%1, %2);"
                 "insert into salarii0002.personal(id, nume, prenume, marca, idsectie, orepezi, arefunctiedebaza) "
                 "values (100, 'D', 'ION', '100', 1, 8, true);"
                 "insert into salarii0002.salarizare(idpers, luna, anul, tarifar, orelucrate) values "
                 "(%1, 3, 2012, 2200, 168), (%2, 3, 2012, 1000, 168), (100, 3, 2012, 1000, 168);"
                 "insert into salarii0002.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
                 "(%1, %3, 3, 2012, 15, 0, 0), (%1, %4, 3, 2012, 5, 0, 0), (%2, %3, 3, 2012, 20, 0, 0), "
                 "(%2, %4, 3, 2012, 5, 0, 0), (100, %4, 3, 2012, 10, 0, 0)")
                 .arg(a)
                 .arg(b)
                 .arg(vechime)
                 .arg(fidelitate));
    auto diferenta = [&](int idpers) {
        return Din(QStringLiteral("calcul_sporuri_diferenta(%1, 3, 2012, 0, 8, 0, 0, 'salarii0002')").arg(idpers));
    };
    auto procente = [](const std::vector<Rand>& r) {
        QStringList t;
        for (const Rand& x : r)
            t << QString::number(x.Text("procent").toDouble());
        return t;
    };
    // A, FIDELITATE then VECHIME. Before: seniority 2000 x 10 % = 200, on
    // the base 2000 + 200 = 2200 fidelity 5 % = 110. After: 2200 x 15 % =
    // 330, on 2200 + 330 = 2530 fidelity 126.5, rounded 127. The difference:
    // fidelity 127 - 110 = 17, seniority 5 % and 330 - 200 = 130.
    const auto ra = diferenta(a);
    EXPECT_EQ(Coloane(ra, {"id", "sumastat", "sumai"}), (Matrice{{fidelitate, 17, 17}, {vechime, 130, 130}}));
    EXPECT_EQ(procente(ra), (QStringList{"0", "5"}));
    // B the same in both: 200 and, on 1200, 60 each time.
    EXPECT_EQ(Coloane(diferenta(b), {"id", "sumastat", "sumai"}), (Matrice{{fidelitate, 0, 0}, {vechime, 0, 0}}));
    // C's seniority lost: 1500 x 10 % = 150.
    const auto rc = diferenta(c);
    EXPECT_EQ(Coloane(rc, {"id", "sumastat", "sumai"}), (Matrice{{vechime, -150, -150}}));
    EXPECT_EQ(procente(rc), QStringList{"-10"});
    // D's fidelity, on his tariff alone: 1000 x 10 % = 100.
    EXPECT_EQ(Coloane(diferenta(100), {"id", "sumastat", "sumai"}), (Matrice{{fidelitate, 100, 100}}));
    // Every person's rows are his rows of the whole month's difference.
    const DiferenteSporuri d = SporuriDiferentaPeLuna(QStringLiteral("salarii0002"));
    EXPECT_EQ(d.randuri, 6);
    EXPECT_EQ(d.diferite, 0);
}

TEST_F(Sume, AnotherPeriodIsOnlyACompanysSchemaOfTheSameFunctions)
{
    FirmaNoua("salarii0002");
    pg->exec("insert into salarii0002.parametri select * from parametri;"
             "create schema salarii0009");
    const QString straina = QStringLiteral("Schema \"%1\" nu este a unei firme");
    // Not of the pattern, not in the company list, or text with a statement
    // in it: refused by name, nothing run.
    EXPECT_TRUE(Eroare("select * from calcul_stat_diferente(0, 3, 2012, 'public')").contains(straina.arg("public")));
    EXPECT_TRUE(Eroare("select * from calcul_stat_diferente(0, 3, 2012, 'salarii0009')")
                    .contains(straina.arg("salarii0009")));
    EXPECT_TRUE(Eroare("select * from calcul_sporuri_diferenta(1, 3, 2012, 0, 8, 0, 0, "
                       "'salarii0002.personal; drop table personal; --')")
                    .contains(QStringLiteral("nu este a unei firme")));
    EXPECT_EQ(pg->scalar("select to_regclass('personal') is not null"), QStringLiteral("t"));
    EXPECT_EQ(pg->scalar("select schema_firma('  salarii0002 ')"), QStringLiteral("salarii0002"));
    // A period whose functions are of another version is not compared.
    pg->exec("create or replace function salarii0002.versiune_calcul() returns text language sql return 'veche'");
    EXPECT_TRUE(Eroare("select * from calcul_stat_diferente(0, 3, 2012, 'salarii0002')")
                    .contains(QStringLiteral("Functiile de calcul ale firmei din schema salarii0002 sunt de alta "
                                             "versiune")));
}

TEST_F(Sume, FourPayslipsToARow)
{
    // Five persons of section 1 by name, and one of section 2.
    for (const char* n : {"E", "B", "A", "D", "C"})
        Luna(Angajat(n), 3, 2012, "tarifar = 1000, orelucrate = 168");
    Luna(Angajat("Z", "idsectie = 2"), 3, 2012, "tarifar = 1000, orelucrate = 168");
    const int e = pg->scalar("select id from personal where nume = 'E'").toInt();
    pg->exec(QStringLiteral("insert into banci(id, denumire) values (1, 'BANCA UNU'), (2, 'BANCA DOI');"
                            "insert into conturilabanci(idpers, luna, anul, idbanca, sumalichidare) values "
                            "(%1, 3, 2012, 2, 300), (%1, 3, 2012, 1, 100), (%1, 3, 2012, 1, 50), (%1, 2, 2012, 1, 9)")
                 .arg(e));
    const auto r = Din("prepare_fluturasi_norvila(3, 2012, 1, 0)");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ((QStringList{r[0].Text("nume"), r[0].Text("nume2"), r[0].Text("nume3"), r[0].Text("nume4")}),
              (QStringList{"A", "B", "C", "D"}));
    // 1000 gross: 5, 105, 55, net income 835; deduction 250, tax R(93.6) = 94, net 741.
    EXPECT_EQ(r[0].Lei("salnet2"), 741);
    EXPECT_EQ(r[0].Lei("salbrut4"), 1000);
    // The second row holds E alone; the empty places have no name and amounts of 0.
    EXPECT_EQ((QStringList{r[1].Text("nume"), r[1].Text("nume2"), r[1].Text("nume4")}), (QStringList{"E", "", ""}));
    EXPECT_EQ((std::vector<long long>{r[1].Lei("idpers2"), r[1].Lei("salnet3"), r[1].Lei("sbanca14")}),
              (std::vector<long long>{0, 0, 0}));
    // E's card accounts by bank, in the order of the banks: 100 + 50 at the first, 300 at the second.
    EXPECT_EQ((QStringList{r[1].Text("banca1"), r[1].Text("banca2"), r[1].Text("banca3")}),
              (QStringList{"BANCA UNU", "BANCA DOI", ""}));
    EXPECT_EQ((std::vector<long long>{r[1].Lei("sbanca1"), r[1].Lei("sbanca2"), r[1].Lei("sbanca3")}),
              (std::vector<long long>{150, 300, 0}));
    // Ordered by the staff order, E comes first.
    pg->exec("update personal set ordine = ascii(nume)::integer * -1");
    EXPECT_EQ(Din("prepare_fluturasi_norvila(3, 2012, 1, 1)")[0].Text("nume"), QStringLiteral("E"));
}
