// A person's allowance and deduction lines as the sheets print them, their
// totals, the allowance breakdown and the deduction slip, on cases worked
// out by hand. March 2012: 21 working days, 168 norm hours at 8 hours a day;
// the rates of CalculDb's Cote.
#include "CalculDb.h"

#include <algorithm>
#include <map>

namespace {

// Column values of the rows, keyed by the first column given.
std::map<QString, std::vector<long long>> PeCheie(const std::vector<Rand>& randuri, const QString& cheie,
                                                  const QStringList& coloane)
{
    std::map<QString, std::vector<long long>> m;
    for (const Rand& r : randuri) {
        std::vector<long long> v;
        for (const QString& c : coloane)
            v.push_back(r.Lei(c));
        m[r.Text(cheie)] = v;
    }
    return m;
}

using Tabel = std::map<QString, std::vector<long long>>;

}  // namespace

class Linii : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        Parametri(3, 2012);
    }

    std::vector<Rand> Sporuri(const QString& argumente)
    {
        return Randuri(*pg, QStringLiteral("select * from calcul_sporuri(%1)").arg(argumente));
    }
    std::vector<Rand> Retineri(const QString& argumente)
    {
        return Randuri(*pg, QStringLiteral("select * from calcul_retineri(%1)").arg(argumente));
    }
};

TEST_F(Linii, AllowancesAreValuedWithTheArgumentsTheCallerGives)
{
    const int id = Angajat("POPESCU");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168, baza2009 = 1500");
    const int vechime = Spor("VECHIME", true, 0, false);
    const int ore = Spor("SPOR ORE", false, 1, false);
    const int fix = Spor("SPOR FIX", false, 2, false);
    const int b2009 = Spor("SPOR 2009", false, 0, false);
    pg->exec(QStringLiteral("update sporuri set labaza2009 = true where id = %1").arg(b2009));
    LinieSpor(id, vechime, 3, 2012, "10", 0);
    LinieSpor(id, ore, 3, 2012, "25", 0, 40);
    LinieSpor(id, fix, 3, 2012, "0", 150);
    LinieSpor(id, b2009, 3, 2012, "20", 0);
    // Another month's line is not this month's.
    LinieSpor(id, vechime, 2, 2012, "50", 0);
    const QStringList c = {"modcalcul", "nrore", "sumastat", "sumai"};

    // 84 of 168 hours, tariff 2100, the month row's December 2009 base of
    // 1500 (what the seventh argument says changes nothing), the
    // seven-argument call. Seniority 210 a month, 105 for the hours; the
    // hours allowance 525 x 40 / 168 = 125 whatever the hours; the fixed
    // amount whole; 20 % of 1500 = 300 a month, 150 for the hours.
    EXPECT_EQ(PeCheie(Sporuri(QStringLiteral("%1, 3, 2012, 84, 8, 2100, 1500").arg(id)), "denumire", c),
              (Tabel{{"VECHIME", {0, 0, 105, 210}},
                       {"SPOR ORE", {1, 40, 125, 125}},
                       {"SPOR FIX", {2, 0, 150, 150}},
                       {"SPOR 2009", {0, 0, 150, 300}}}));
    // Four hours a day: a norm of 84, tariff 1050 for it. Seniority 105 for
    // all 84 hours, the hours allowance 262.5 x 40 / 84 = 125, 20 % of the
    // row's 1500 = 300 for all 84 hours; the staff type given as the seventh
    // argument and the piece-work amount change nothing.
    EXPECT_EQ(PeCheie(Sporuri(QStringLiteral("%1, 3, 2012, 84, 4, 1050, 1, 999").arg(id)), "denumire",
                      {"sumastat", "sumai"}),
              (Tabel{{"VECHIME", {105, 105}}, {"SPOR ORE", {125, 125}}, {"SPOR FIX", {150, 150}},
                       {"SPOR 2009", {300, 300}}}));
    // No hours a day, so no norm: what is paid by the hour is nothing, the
    // fixed amount stays, and nothing is divided by zero.
    EXPECT_EQ(PeCheie(Sporuri(QStringLiteral("%1, 3, 2012, 84, 0, 2100, 0").arg(id)), "denumire", {"sumastat"}),
              (Tabel{{"VECHIME", {0}}, {"SPOR ORE", {0}}, {"SPOR FIX", {150}}, {"SPOR 2009", {0}}}));
    // The line's kind, percent and permanent switch come along.
    const auto r = Sporuri(QStringLiteral("%1, 3, 2012, 168, 8, 2100, 0, 0").arg(id));
    const auto v = std::find_if(r.begin(), r.end(), [](const Rand& x) { return x.Text("denumire") == "VECHIME"; });
    ASSERT_NE(v, r.end());
    EXPECT_EQ(v->Text("id"), QString::number(vechime));
    EXPECT_EQ(v->Text("procent").toDouble(), 10);
    EXPECT_TRUE(v->Bifat("permanent"));
}

TEST_F(Linii, TwoLinesOfOneAllowanceAreOneRowAndAnUnequalNormIsTheRowsOwn)
{
    const int id = Angajat("IONESCU", "norma_inegala = true");
    Luna(id, 3, 2012, "tarifar = 2000, orelucrate = 100, normalunii = 160");
    const int vechime = Spor("VECHIME", true, 0, false);
    // Twins a company may still hold from before the key that now keeps them out.
    pg->exec("drop index persoanesporuri_idpers_luna_anul_idspor_key");
    LinieSpor(id, vechime, 3, 2012, "10", 0);
    LinieSpor(id, vechime, 3, 2012, "5", 0);
    // The norm is the row's 160 hours. The lines of 10 % and 5 % of 2000 are
    // 200 and 100 a month, 300 together; for 100 of 160 hours each on its
    // own, 125 and 62.5 -> 63, 188 together.
    const auto r = Sporuri(QStringLiteral("%1, 3, 2012, 100, 8, 2000, 0, 0").arg(id));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Text("procent").toDouble(), 15);
    EXPECT_EQ(r[0].Lei("sumai"), 300);
    EXPECT_EQ(r[0].Lei("sumastat"), 188);
}

TEST_F(Linii, AFractionalPercentStaysAFraction)
{
    const int id = Angajat("A");
    Luna(id, 3, 2012, "tarifar = 2000, orelucrate = 168");
    LinieSpor(id, Spor("NOAPTE", false, 1, false), 3, 2012, "7.5", 0, 20);
    // 7.5 % of 2000 = 150, for 20 of 168 hours 17.86 -> 18.
    const auto r = Sporuri(QStringLiteral("%1, 3, 2012, 168, 8, 2000, 0, 0").arg(id));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Text("procent").toDouble(), 7.5);
    EXPECT_EQ(r[0].Lei("sumastat"), 18);
}

TEST_F(Linii, DeductionsAreTakenInTheirOrderFromTheNetGiven)
{
    const int id = Angajat("POPESCU");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    const int chirie = Retinere("CHIRIE", "prioritate = 1");
    const int poprire = Retinere("POPRIRE", "prioritate = 2, einprocent = true, seaplicala = 3");
    const int sindicat = Retinere("SINDICAT", "prioritate = 3, einprocent = true, seaplicala = 0, edesindicat = true");
    const int tichete = Retinere("TICHETE", "prioritate = 0, dreptnet = true");
    const int rata = Retinere("RATA", "prioritate = 1, dinavans = true");
    LinieRetinere(id, sindicat, 3, 2012, "1", 0);
    LinieRetinere(id, poprire, 3, 2012, "20", 0);
    LinieRetinere(id, chirie, 3, 2012, "0", 300);
    LinieRetinere(id, tichete, 3, 2012, "0", 50);
    LinieRetinere(id, rata, 3, 2012, "0", 100);
    const QStringList c = {"suma", "sumastat", "sumamedical"};

    // Net 1000 for the deductions, tariff 2100, net salary 1500: the rent
    // 300 (700 left), the garnishment 20 % of 1500 = 300 (400 left), the
    // dues 1 % of 2100 = 21; the net right 50 whole. The advance's line is
    // not the settlement's.
    const auto r = Retineri(QStringLiteral("%1, 3, 2012, 1000, 2100, 2310, 2500, 1500, 0, true, false").arg(id));
    EXPECT_EQ(PeCheie(r, "denumire", c), (Tabel{{"TICHETE", {50, 50, 0}},
                                                 {"CHIRIE", {300, 300, 0}},
                                                 {"POPRIRE", {300, 300, 0}},
                                                 {"SINDICAT", {21, 21, 0}}}));
    // In the order they are taken: by priority, the net right first.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Text("id"), QString::number(tichete));
    EXPECT_EQ(r[3].Text("id"), QString::number(sindicat));
    EXPECT_EQ(r[3].Text("procent").toDouble(), 1);
    EXPECT_TRUE(r[3].Bifat("edesindicat"));
    // Net 500: the rent 300, the garnishment 200 of its 300, the dues nothing.
    EXPECT_EQ(PeCheie(Retineri(QStringLiteral("%1, 3, 2012, 500, 2100, 2310, 2500, 1500, 0, true, false").arg(id)),
                      "denumire", {"suma", "sumastat"}),
              (Tabel{{"TICHETE", {50, 50}}, {"CHIRIE", {300, 300}}, {"POPRIRE", {300, 200}}, {"SINDICAT", {21, 0}}}));
    // The advance's deduction takes from the advance given: 80 of its 100.
    EXPECT_EQ(PeCheie(Retineri(QStringLiteral("%1, 3, 2012, 80, 2100, 2310, 2500, 1500, 0, true, true").arg(id)),
                      "denumire", {"suma", "sumastat"}),
              (Tabel{{"RATA", {100, 80}}}));
}

TEST_F(Linii, ThePartOfADeductionThatFallsOnTheInsuranceFundsSickPay)
{
    // 104 hours worked, 5 employer sick days (375) and 3 of the fund (225):
    // gross 1900, net 1384, all of it left for the deductions (the
    // statement's own case).
    const int id = Angajat("BOLNAV");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 104");
    Certificat(id, 3, 2012, "01", 5, 375, 3, 225);
    const int sanatos = Angajat("SANATOS");
    Luna(sanatos, 3, 2012, "tarifar = 2100, orelucrate = 168");
    const int chirie = Retinere("CHIRIE", "prioritate = 1");
    LinieRetinere(id, chirie, 3, 2012, "0", 300);
    LinieRetinere(sanatos, chirie, 3, 2012, "0", 300);
    ASSERT_EQ(StatPersoana(id, 3, 2012).Lei("retineri"), 300);

    // Whatever the arguments (the medical statement passes other amounts),
    // the fund's part is that of what the month took: 300 x 225 / 1900 =
    // 35.53 -> 36.
    const auto r = Retineri(QStringLiteral("%1, 3, 2012, 10, 2100, 2100, 600, 1, 4, true, false").arg(id));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Lei("sumastat"), 10);
    EXPECT_EQ(r[0].Lei("sumamedical"), 36);
    EXPECT_EQ(Retineri(QStringLiteral("%1, 3, 2012, 10, 2100, 2100, 600, 1, 4, true, false").arg(sanatos))[0].Lei(
                  "sumamedical"),
              0);
    // The slip of the deduction: both persons owe and pay 300; on the fund's
    // sick pay only the first, 36 of 36.
    const QStringList c = {"suma", "sumastat"};
    EXPECT_EQ(PeCheie(Randuri(*pg, QStringLiteral("select * from calcul_borderou_retinere(3, 2012, %1, false, false)")
                                       .arg(chirie)),
                      "nume", c),
              (Tabel{{"BOLNAV", {300, 300}}, {"SANATOS", {300, 300}}}));
    EXPECT_EQ(PeCheie(Randuri(*pg, QStringLiteral("select * from calcul_borderou_retinere(3, 2012, %1, null, true)")
                                       .arg(chirie)),
                      "nume", c),
              (Tabel{{"BOLNAV", {36, 36}}}));
}

TEST_F(Linii, ADeductionSlipShowsWhatStaysOwed)
{
    const int a = Angajat("A");
    Luna(a, 3, 2012, "tarifar = 2100, orelucrate = 168, avans = 1300");
    const int b = Angajat("B", "idsectie = 2");
    Luna(b, 3, 2012, "tarifar = 2100, orelucrate = 168");
    const int rata = Retinere("RATA", "prioritate = 1");
    LinieRetinere(a, rata, 3, 2012, "0", 500);
    LinieRetinere(b, rata, 3, 2012, "0", 150);
    // Net 1491 each; A has 191 left after the advance, so 191 of 500 are
    // taken and 309 stay owed; B pays all 150. Rows by section.
    const auto r = Randuri(*pg, QStringLiteral("select * from calcul_borderou_retinere(3, 2012, %1, false, false)")
                                    .arg(rata));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Text("nume"), QStringLiteral("A"));
    EXPECT_EQ(r[0].Lei("idsectie"), 1);
    EXPECT_EQ(r[0].Lei("suma") - r[0].Lei("sumastat"), 309);
    EXPECT_EQ(r[1].Lei("idsectie"), 2);
    EXPECT_EQ(r[1].Lei("suma") - r[1].Lei("sumastat"), 0);
    // No one owes another deduction: no rows.
    EXPECT_TRUE(Randuri(*pg, "select * from calcul_borderou_retinere(3, 2012, 999, false, false)").empty());
}

TEST_F(Linii, TotalsBySectionAndWorkPoint)
{
    pg->exec("insert into punctelucru(id, denumire) values (7, 'FILIALA');"
             "insert into sectii(id, denumire, tip, id_punctlucru) values (3, 'DEPOZIT', 1, 7)");
    const int vechime = Spor("VECHIME", true, 0, false);
    const int rata = Retinere("RATA", "prioritate = 1");
    const int a = Angajat("A");
    const int b = Angajat("B", "idsectie = 2");
    const int c = Angajat("C", "idsectie = 3");
    for (int id : {a, b, c}) {
        Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
        LinieSpor(id, vechime, 3, 2012, id == c ? "20" : "10", 0);
        LinieRetinere(id, rata, 3, 2012, "0", id == b ? 70 : 40);
    }
    // Seniority 210 + 210 + 420, the instalments 40 + 70 + 40.
    auto total = [&](const QString& f, const QString& tip, int loc) {
        const auto r = Randuri(*pg, QStringLiteral("select * from %1(3, 2012, %2, %3)").arg(f, tip).arg(loc));
        return r.size() == 1 ? r[0].Lei("sumastat") : -1;
    };
    EXPECT_EQ(total("calcul_total_sporuri", "-2", 0), 840);
    EXPECT_EQ(total("calcul_total_retineri", "-2", 0), 150);
    // Kind 100: one section.
    EXPECT_EQ(total("calcul_total_sporuri", "100", 2), 210);
    EXPECT_EQ(total("calcul_total_retineri", "100", 2), 70);
    // Another kind with a work point: its sections.
    EXPECT_EQ(total("calcul_total_sporuri", "-2", 7), 420);
    EXPECT_EQ(total("calcul_total_retineri", "-2", 7), 40);
    const auto r = Randuri(*pg, "select * from calcul_total_retineri(3, 2012, -2, 0) order by denumirespor");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Text("idspor"), QString::number(rata));
    EXPECT_EQ(r[0].Text("denumirespor"), QStringLiteral("RATA"));
}

TEST_F(Linii, AllowanceBreakdownBySectionAndByStaffType)
{
    const int vechime = Spor("VECHIME", true, 0, false);
    const int noapte = Spor("NOAPTE", false, 2, false);
    const int a = Angajat("A", "tipcadru = 1");
    const int b = Angajat("B", "tipcadru = 3");
    const int c = Angajat("C", "idsectie = 2, tipcadru = 1");
    for (int id : {a, b, c}) {
        Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
        LinieSpor(id, vechime, 3, 2012, "10", 0);
    }
    LinieSpor(b, noapte, 3, 2012, "0", 75);
    const QStringList k = {"idsectie", "idspor", "sumastat"};
    // Section 1: seniority 210 + 210, night 75; section 2: 210. The rows of
    // a section come together, in the order of the sections' names (BIROU is
    // section 2).
    const auto s = Randuri(*pg, "select * from calcul_desfasurator_sporuri(3, 2012, false)");
    std::vector<std::vector<long long>> v;
    for (const Rand& r : s)
        v.push_back({r.Lei("idsectie"), r.Lei("idspor"), r.Lei("sumastat")});
    EXPECT_EQ(v, (std::vector<std::vector<long long>>{{2, vechime, 210}, {1, noapte, 75}, {1, vechime, 420}}));
    EXPECT_EQ(s[0].Text("denumiresectie"), QStringLiteral("BIROU"));
    // By staff type: teaching (A and C) 420; non-teaching (B) 210 and 75.
    const auto t = Randuri(*pg, "select * from calcul_desfasurator_sporuri(3, 2012, true)");
    v.clear();
    for (const Rand& r : t)
        v.push_back({r.Lei("idsectie"), r.Lei("idspor"), r.Lei("sumastat")});
    EXPECT_EQ(v, (std::vector<std::vector<long long>>{{1, vechime, 420}, {3, noapte, 75}, {3, vechime, 210}}));
    EXPECT_EQ(t[0].Text("denumiresectie"), QStringLiteral("Personal didactic"));
    EXPECT_EQ(t[2].Text("denumiresectie"), QStringLiteral("Personal nedidactic"));
}

TEST_F(Linii, ValidatingTheAllowancesFillsWhatALineLacks)
{
    const int id = Angajat("A");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    const int vechime = Spor("VECHIME", true, 0, false);
    LinieSpor(id, vechime, 3, 2012, "10", 0);
    // A twin of the line from before the key that now keeps it out.
    pg->exec("drop index persoanesporuri_idpers_luna_anul_idspor_key");
    pg->exec(QStringLiteral("insert into persoanesporuri(idpers, idspor, luna, anul) values (%1, %2, 3, 2012), "
                            "(%1, 999, 3, 2012), (%1, %2, 2, 2012)")
                 .arg(id)
                 .arg(vechime));
    const auto r = Randuri(*pg, "select * from validare_sporuri(3, 2012)");
    ASSERT_EQ(r.size(), 1u);
    // The two empty lines of March mended, one of them of no allowance; February untouched.
    EXPECT_EQ(r[0].Lei("corectate"), 2);
    EXPECT_EQ(r[0].Lei("fara_spor"), 1);
    EXPECT_EQ(pg->scalar("select count(*) from persoanesporuri where procent is null or suma is null or nrore is null"),
              QStringLiteral("1"));
    // The mended line is valued: 10 % + 0 % of 2100 for the month.
    EXPECT_EQ(StatPersoana(id, 3, 2012).Lei("sporuri1"), 210);
}
