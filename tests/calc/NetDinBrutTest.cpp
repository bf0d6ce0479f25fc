// The net of calcul_stat against the client's net-to-gross formula N(X): for
// varied employees the contributions, the personal deduction, the tax and the
// net that the server computes are the ones the timesheet's estimate finds
// for the same gross, computed here again in whole numbers.
#include "CalculDb.h"

#include <algorithm>

namespace {

long long ImpartireJos(long long a, long long b)
{
    long long q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long ImpartireSus(long long a, long long b) { return -ImpartireJos(-a, b); }

// R(a x p / 100), p in thousandths of a percent: floor(a p / 100000 + 1/2).
long long R(long long a, long long pMiimi) { return ImpartireJos(2 * a * pMiimi + 100000, 200000); }

struct Comutatoare {
    bool somaj = true, cas = true, cass = true, impozit = true, functieDeBaza = true;
    long long debitImpozit = 0;
};

struct NetX {
    long long U, C, H, I, D, Q, N;
};

// N(X) of the net-to-gross search, "Relizari nete": B the other gross pay, X
// the candidate, M the medical amounts, P the addition to the pension base,
// K the meal tickets, n the dependants.
NetX NDinX(long long B, long long X, long long M, long long P, long long K, int n, const Cote& c,
          const Comutatoare& s)
{
    NetX r{};
    r.U = s.somaj ? R(B + X - M, c.somaj) : 0;
    const long long bc = std::min(B + X + P - M, 5 * c.salmediu);
    r.C = s.cas ? R(bc, c.cas) : 0;
    r.H = s.cass ? R(B + X - M, c.cass) : 0;
    r.I = B + X - r.U - r.C - r.H;
    r.D = 0;
    if (s.functieDeBaza) {
        const long long d0 = c.deducere + 100 * std::min(n, 4);
        const long long g = B + X + K;
        r.D = d0;
        if (g > 1000) {
            // D x (1 - (G - 1000) / 2000) = D (3000 - G) / 2000, raised to
            // the next whole leu, then to the next 10 lei.
            r.D = ImpartireSus(d0 * (3000 - g), 2000);
            if (r.D % 10 != 0)
                r.D = (ImpartireJos(r.D, 10) + 1) * 10;
        }
        if (g >= 3000)
            r.D = 0;
        r.D = std::min(r.D, r.I);
    }
    r.Q = s.impozit ? s.debitImpozit + R(r.I - r.D + K, c.impozit) : 0;
    r.N = r.I - r.Q;
    return r;
}

struct Salariat {
    const char* descriere;
    long long tarifar;
    long long acord;  // X: the piece-work amount, the searched gross
    int persoane;
    int tichete;
    Comutatoare comutatoare;
    const char* personal;  // further columns of the employee
    bool cuSpor;           // a permanent 10 % allowance
};

}  // namespace

class NetDinBrut : public CalculDb {};

TEST_F(NetDinBrut, TheServerNetIsTheNetOfTheEstimateForEveryKindOfEmployee)
{
    const Cote c;
    Parametri(3, 2012, c);
    const int spor = Spor("VECHIME", true, 0, true);
    // 5 x salmediu = 10585: the pension base of the last but one is capped.
    const Salariat salariati[] = {
        {"gross 800, main job, no dependants", 700, 100, 0, 0, {}, "", false},
        {"gross 1500 with two dependants and tickets", 1200, 300, 2, 20, {}, "", false},
        {"gross 2500, five dependants count as four, a tax debt", 2000, 300, 5, 0,
         {true, true, true, true, true, 15}, "", true},
        {"gross 3500: no deduction", 3000, 500, 1, 10, {}, "", false},
        {"gross above 5 x salmediu: pension base capped", 11000, 1000, 0, 0, {}, "", false},
        {"not the main job: no deduction", 1400, 100, 3, 0, {true, true, true, true, false, 0},
         "arefunctiedebaza = false", false},
        {"pensioner: no unemployment contribution", 900, 200, 0, 0, {false, true, true, true, true, 0},
         "pensionar = true", false},
        {"disabled: no tax, nor the tax debt", 1600, 0, 1, 10, {true, true, true, false, true, 20},
         "handicapat = true", false},
        {"exempt from pension and health contributions", 1800, 200, 0, 0, {true, false, false, true, true, 0},
         "platestecas = false, platestecass = false", false},
        {"exempt from the tax by the switch", 2200, 0, 0, 0, {true, true, true, false, true, 0},
         "platesteimpozit = false", false},
        {"gross exactly 1000: the whole deduction", 800, 200, 1, 0, {}, "", false},
        {"gross exactly 3000: no deduction", 2500, 500, 2, 0, {}, "", false},
        {"deduction above the net income: tax on the tickets only", 650, 50, 4, 10, {}, "", false},
        {"no unemployment contribution by the switch", 1300, 0, 0, 0, {false, true, true, true, true, 0},
         "platestesomaj = false", false},
    };
    for (const Salariat& s : salariati) {
        SCOPED_TRACE(s.descriere);
        const int id = Angajat(QString::fromLatin1(s.descriere), QString::fromLatin1(s.personal));
        Luna(id, 3, 2012,
             QStringLiteral("tarifar = %1, orelucrate = 168, sumaacord = %2, numartichete = %3, debit_impozit = %4")
                 .arg(s.tarifar)
                 .arg(s.acord)
                 .arg(s.tichete)
                 .arg(s.comutatoare.debitImpozit));
        Coasigurati(id, s.persoane);
        if (s.cuSpor)
            LinieSpor(id, spor, 3, 2012, "10", 0);

        const Rand r = StatPersoana(id, 3, 2012);
        // The other gross pay as the estimate sums it from the calculation row.
        long long B = 0;
        for (const char* col : {"seflucrat", "sporuri1", "sporuri2", "sumaoresuplim", "sumaoresd", "sumanoapte",
                                "primabruta", "salariul13", "sumastopproducetie", "drepturibrute", "primavacanta",
                                "ajutorunitate", "participarelaprofit", "diferente", "suma_cmu", "suma_cma",
                                "suma_cml", "suma_cmr", "sumaco", "suma_zlp"})
            B += r.Lei(col);
        B -= r.Lei("penalizari_suma");
        const long long M = r.Lei("suma_cmu") + r.Lei("suma_cma") + r.Lei("suma_cmr") + r.Lei("suma_cml");
        // A full month: the salary worked is the tariff, the allowance 10 % of it.
        EXPECT_EQ(B, s.tarifar + (s.cuSpor ? s.tarifar / 10 : 0));
        EXPECT_EQ(r.Lei("valoare_tichete"), s.tichete * c.tichet);
        const NetX n = NDinX(B, s.acord, M, r.Lei("plusbazacas"), r.Lei("valoare_tichete"), s.persoane, c,
                            s.comutatoare);
        EXPECT_EQ(r.Lei("salbrut"), B + s.acord);
        EXPECT_EQ(r.Lei("somaj"), n.U);
        EXPECT_EQ(r.Lei("cas"), n.C);
        EXPECT_EQ(r.Lei("cass"), n.H);
        EXPECT_EQ(r.Lei("venitnet"), n.I);
        EXPECT_EQ(r.Lei("deducere"), n.D);
        EXPECT_EQ(r.Lei("impozit"), n.Q);
        EXPECT_EQ(r.Lei("salnet"), n.N);
    }
}

// A few of the rows above worked out by hand, so that the formula of the test
// is itself checked.
TEST_F(NetDinBrut, TheEstimateOfTheTestAgreesWithFiguresWorkedByHand)
{
    const Cote c;
    // Gross 1500, two dependants, tickets 180: U = R(7.5) = 8, C = R(157.5) =
    // 158, H = R(82.5) = 83, I = 1251; G = 1680, D = 450 x 1320 / 2000 = 297
    // -> 300; Q = R((1251 - 300 + 180) x 0.16) = R(180.96) = 181; N = 1070.
    const NetX a = NDinX(1200, 300, 0, 0, 180, 2, c, {});
    EXPECT_EQ((std::vector<long long>{a.U, a.C, a.H, a.I, a.D, a.Q, a.N}),
              (std::vector<long long>{8, 158, 83, 1251, 300, 181, 1070}));
    // Gross 12000 over the ceiling 10585: C = R(10585 x 0.105) = R(1111.425)
    // = 1111; U = 60, H = 660, I = 10169, D = 0, Q = R(1627.04) = 1627.
    const NetX b = NDinX(11000, 1000, 0, 0, 0, 0, c, {});
    EXPECT_EQ((std::vector<long long>{b.U, b.C, b.H, b.I, b.D, b.Q, b.N}),
              (std::vector<long long>{60, 1111, 660, 10169, 0, 1627, 8542}));
    // Gross 700, four dependants: U = R(3.5) = 4, C = R(73.5) = 74, H = R(38.5)
    // = 39, I = 583; D = 650 lowered to 583; Q = R(90 x 0.16) = R(14.4) = 14.
    const NetX d = NDinX(650, 50, 0, 0, 90, 4, c, {});
    EXPECT_EQ((std::vector<long long>{d.U, d.C, d.H, d.I, d.D, d.Q, d.N}),
              (std::vector<long long>{4, 74, 39, 583, 583, 14, 569}));
}
