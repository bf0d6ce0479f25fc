// The month's payroll of calcul_stat on cases worked out by hand from the
// rules. March 2012: 21 working days, so 168 norm hours at 8 hours a day;
// unemployment 0.5 %, pension 10.5 %, health 5.5 %, tax 16 %, base deduction
// 250, overtime 175 % and 200 %, night 25 %, weekend 100 %, meal ticket 9 lei.
#include "CalculDb.h"

namespace {

// The columns checked, in the order of the expected values.
const QStringList ColoaneNet = {"salbrut", "somaj", "cas", "cass", "venitnet", "deducere", "venitdebaza", "impozit", "salnet"};

std::vector<long long> Valori(const Rand& r, const QStringList& coloane)
{
    std::vector<long long> v;
    for (const QString& c : coloane)
        v.push_back(r.Lei(c));
    return v;
}

}  // namespace

class CalculStat : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        Parametri(3, 2012);
    }
};

TEST_F(CalculStat, PlainMonth)
{
    const int id = Angajat("POPESCU");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    const Rand r = StatPersoana(id, 3, 2012);
    // 168 of 168 hours: the tariff. Unemployment R(10.5) = 11, pension
    // R(220.5) = 221, health R(115.5) = 116; net income 2100 - 348 = 1752.
    // Deduction 250 x (3000 - 2100) / 2000 = 112.5 -> 113 -> 120; taxable
    // 1632, tax R(261.12) = 261; net 1491, all of it left to pay.
    EXPECT_EQ(Valori(r, ColoaneNet), (std::vector<long long>{2100, 11, 221, 116, 1752, 120, 1632, 261, 1491}));
    EXPECT_EQ(Valori(r, {"seflucrat", "salbaza", "salbazalucrat", "bazaco", "restplata", "tarifar", "tarifarut"}),
              (std::vector<long long>{2100, 2100, 2100, 2100, 1491, 2100, 2100}));
    // The employer's shares on 2100: unemployment R(10.5) = 11, pension in
    // normal conditions R(436.8) = 437, health R(109.2) = 109, accidents
    // R(10.5) = 11, leave fund R(17.85) = 18, guarantee R(5.25) = 5,
    // inspectorate R(15.75) = 16.
    EXPECT_EQ(Valori(r, {"somaj_angajator", "cas_angajator", "cass_angajator", "fambp_angajator", "cci_angajator",
                         "garantare_angajator", "comision_itm"}),
              (std::vector<long long>{11, 437, 109, 11, 18, 5, 16}));
    EXPECT_EQ(Valori(r, {"baza_somaj", "baza_cas", "baza_sanatate", "brutfaramedicale"}),
              (std::vector<long long>{2100, 2100, 2100, 2100}));
}

TEST_F(CalculStat, EmployerPensionByWorkGroup)
{
    const int speciale = Angajat("A", "grupamunca = 1");
    const int deosebite = Angajat("B", "grupamunca = 2");
    Luna(speciale, 3, 2012, "tarifar = 2100, orelucrate = 168");
    Luna(deosebite, 3, 2012, "tarifar = 2100, orelucrate = 168");
    // 30.8 % and 25.8 % of 2100: R(646.8) = 647, R(541.8) = 542.
    EXPECT_EQ(StatPersoana(speciale, 3, 2012).Lei("cas_angajator"), 647);
    EXPECT_EQ(StatPersoana(deosebite, 3, 2012).Lei("cas_angajator"), 542);
}

TEST_F(CalculStat, PartTime)
{
    // Half a norm: 4 hours a day, 84 norm hours; the contract's tariff 1050,
    // 80 hours worked, a permanent 10 % allowance.
    const int id = Angajat("IONESCU", "orepezi = 4");
    Luna(id, 3, 2012, "tarifar = 1050, orelucrate = 80");
    LinieSpor(id, Spor("VECHIME", true, 0, false), 3, 2012, "10", 0);
    const Rand r = StatPersoana(id, 3, 2012);
    // Salary 1050 x 80 / 84 = 1000, allowance 105 x 80 / 84 = 100: gross
    // 1100. Unemployment R(5.5) = 6, pension R(115.5) = 116, health R(60.5) =
    // 61, net income 917; deduction 250 x 1900 / 2000 = 237.5 -> 238 -> 240;
    // taxable 677, tax R(108.32) = 108, net 809.
    EXPECT_EQ(Valori(r, ColoaneNet), (std::vector<long long>{1100, 6, 116, 61, 917, 240, 677, 108, 809}));
    // Base salary 1050 + 105 = 1155, for the hours worked 1155 x 80 / 84 = 1100.
    EXPECT_EQ(Valori(r, {"seflucrat", "sporuri1", "salbaza", "salbazalucrat"}),
              (std::vector<long long>{1000, 100, 1155, 1100}));
    EXPECT_EQ(r.Text("orepezi").toDouble(), 4);
    EXPECT_EQ(r.Lei("orenorma"), 8);
}

// Months of one person on the tariff of 2100, each with one thing of its
// own, and what it comes to.
TEST_F(CalculStat, OnePersonsMonths)
{
    struct Caz {
        const char* nume;
        const char* luna;  // the month row's columns
        std::vector<long long> net;  // ColoaneNet
        QStringList alte;            // and these columns
        std::vector<long long> valori;
    };
    const Caz cazuri[] = {
        // 2 days of unpaid leave and 16 unjustified hours: 168 - 16 - 16 =
        // 136 worked. 2100 x 136 / 168 = 1700. Unemployment R(8.5) = 9,
        // pension R(178.5) = 179, health R(93.5) = 94, net income 1418;
        // deduction 250 x 1300 / 2000 = 162.5 -> 163 -> 170; taxable 1248,
        // tax R(199.68) = 200; net 1218.
        {"GEORGESCU", "orelucrate = 136, zilecfs = 2, orenemotivate = 16",
         {1700, 9, 179, 94, 1418, 170, 1248, 200, 1218},
         {"zilecfs", "orenemotivate", "orelucrate"},
         {2, 16, 136}},
        // A bonus of 300 on a full month, 200 of its net paid with the
        // advance. Gross 2400: unemployment 12, pension 252, health 132, net
        // income 2004; deduction 250 x 600 / 2000 = 75 -> 80; taxable 1924,
        // tax R(307.84) = 308; net 1696; less the 200 paid already, 1496
        // left to pay.
        {"PRIMA", "orelucrate = 168, primabruta = 300, primaneta = 200",
         {2400, 12, 252, 132, 2004, 80, 1924, 308, 1696},
         {"restplata"},
         {1496}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const int id = Angajat(QString::fromLatin1(c.nume));
        Luna(id, 3, 2012, QStringLiteral("tarifar = 2100, ") + QString::fromLatin1(c.luna));
        const Rand r = StatPersoana(id, 3, 2012);
        EXPECT_EQ(Valori(r, ColoaneNet), c.net);
        EXPECT_EQ(Valori(r, c.alte), c.valori);
    }
}

TEST_F(CalculStat, HolidayPay)
{
    const int spor = Spor("VECHIME", true, 0, true);
    // 5 days of holiday, 128 hours worked, a 10 % allowance that enters the
    // holiday pay, and a holiday base of the last three months.
    const int medie = Angajat("A");
    Luna(medie, 3, 2012, "tarifar = 2100, orelucrate = 128, zileco = 5");
    LinieSpor(medie, spor, 3, 2012, "10", 0);
    pg->exec(QStringLiteral("insert into bazacalcul(idpers, bazaco1, zco1, bazaco2, zco2, bazaco3, zco3) "
                            "values (%1, 2400, 21, 2400, 20, 2520, 21)")
                 .arg(medie));
    // The same without a base of earlier months, and one whose holiday pay
    // was entered.
    const int fara = Angajat("B");
    Luna(fara, 3, 2012, "tarifar = 2100, orelucrate = 128, zileco = 5");
    LinieSpor(fara, spor, 3, 2012, "10", 0);
    const int introdus = Angajat("C");
    Luna(introdus, 3, 2012, "tarifar = 2100, orelucrate = 128, zileco = 5, sumaco = 600, surplus_co = 7");

    const Rand r = StatPersoana(medie, 3, 2012);
    // By the day: (2100 + 210) / 21 = 110 of the tariff, 7320 / 62 =
    // 118.06 of the average: 5 x 118.06 = 590.32 -> 590, of which 590 - 550
    // = 40 above the tariff. Salary 2100 x 128 / 168 = 1600, allowance 210 x
    // 128 / 168 = 160: gross 2350. Unemployment R(11.75) = 12, pension
    // R(246.75) = 247, health R(129.25) = 129, net income 1962; deduction 250
    // x 650 / 2000 = 81.25 -> 82 -> 90; taxable 1872, tax R(299.52) = 300;
    // net 1662. The holiday base of the month: 1600 + 590 + 160 = 2350.
    EXPECT_EQ(Valori(r, ColoaneNet), (std::vector<long long>{2350, 12, 247, 129, 1962, 90, 1872, 300, 1662}));
    EXPECT_EQ(Valori(r, {"sumaco", "surplus_co", "seflucrat", "sporuri1", "bazaco"}),
              (std::vector<long long>{590, 40, 1600, 160, 2350}));
    // Without the earlier months 5 x 110 = 550; an amount entered stays.
    EXPECT_EQ(Valori(StatPersoana(fara, 3, 2012), {"sumaco", "surplus_co"}), (std::vector<long long>{550, 0}));
    EXPECT_EQ(Valori(StatPersoana(introdus, 3, 2012), {"sumaco", "surplus_co", "salbrut"}),
              (std::vector<long long>{600, 7, 2200}));
}

TEST_F(CalculStat, MedicalCertificateSplitBetweenEmployerAndFund)
{
    // 8 working days of sick leave (code 01): 5 borne by the employer (375
    // lei), 3 by the insurance fund (225 lei); 104 hours worked.
    const int id = Angajat("BOLNAV");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 104");
    Certificat(id, 3, 2012, "01", 5, 375, 3, 225);
    // A maternity certificate (code 08) of another employee: 10 fund days, 1000 lei.
    const int lauza = Angajat("LAUZA");
    Luna(lauza, 3, 2012, "tarifar = 2100, orelucrate = 88");
    Certificat(lauza, 3, 2012, "08", 0, 0, 10, 1000);

    const Rand r = StatPersoana(id, 3, 2012);
    // Salary 2100 x 104 / 168 = 1300; sick pay 600; gross 1900. Unemployment
    // and health on 1300: R(6.5) = 7, R(71.5) = 72; pension on 1300 + 600:
    // R(199.5) = 200; net income 1621; deduction 250 x 1100 / 2000 = 137.5 ->
    // 138 -> 140; taxable 1481, tax R(236.96) = 237; net 1384.
    EXPECT_EQ(Valori(r, ColoaneNet), (std::vector<long long>{1900, 7, 200, 72, 1621, 140, 1481, 237, 1384}));
    EXPECT_EQ(Valori(r, {"zilecmu", "zilecmbfunass", "suma_cmu", "suma_cma", "suma_cml", "plusbazacas",
                         "brutfaramedicale", "baza_somaj", "baza_cas", "baza_sanatate"}),
              (std::vector<long long>{5, 3, 375, 225, 0, 600, 1300, 1300, 1900, 1300}));
    const Rand m = StatPersoana(lauza, 3, 2012);
    // 2100 x 88 / 168 = 1100 worked; the maternity pay is apart from the fund's sick pay.
    EXPECT_EQ(Valori(m, {"zilecmbfunass", "suma_cma", "zile_cml", "suma_cml", "salbrut", "brutfaramedicale"}),
              (std::vector<long long>{0, 0, 10, 1000, 2100, 1100}));
}

TEST_F(CalculStat, OvertimeNightAndWeekendHours)
{
    const int id = Angajat("NOAPTE");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168, oresup1 = 10, orenoapte = 20, oresd = 8");
    // An overtime amount entered stands as it is.
    const int introdus = Angajat("SUPLIMENTAR");
    Luna(introdus, 3, 2012, "tarifar = 2100, orelucrate = 168, oresup1 = 10, sumaoresuplimentare = 300");
    const Rand r = StatPersoana(id, 3, 2012);
    // 2100 / 168 = 12.5 an hour. Overtime 10 x 12.5 x 175 % = 218.75 -> 219;
    // night 20 x 12.5 x 25 % = 62.5 -> 63; weekend 8 x 12.5 x 100 % = 100.
    // Gross 2482: unemployment R(12.41) = 12, pension R(260.61) = 261, health
    // R(136.51) = 137, net income 2072; deduction 250 x 518 / 2000 = 64.75 ->
    // 65 -> 70; taxable 2002, tax R(320.32) = 320; net 1752.
    EXPECT_EQ(Valori(r, {"sumaoresuplim", "sumanoapte", "sumaoresd"}), (std::vector<long long>{219, 63, 100}));
    EXPECT_EQ(Valori(r, ColoaneNet), (std::vector<long long>{2482, 12, 261, 137, 2072, 70, 2002, 320, 1752}));
    EXPECT_EQ(StatPersoana(introdus, 3, 2012).Lei("sumaoresuplim"), 300);
}

TEST_F(CalculStat, DeductionsAndAnAdvanceLeaveTheRestToPay)
{
    const int chirie = Retinere("CHIRIE", "prioritate = 1");
    const int poprire = Retinere("POPRIRE", "prioritate = 2, einprocent = true, seaplicala = 3");
    const int sindicat = Retinere("SINDICAT", "prioritate = 3, einprocent = true, seaplicala = 0, edesindicat = true");
    const int tichete = Retinere("TICHETE", "dreptnet = true");
    // Each on a plain month of 2100 (net 1491), with an advance of 500, 1200
    // or 1600.
    int id[3];
    const int avans[3] = {500, 1200, 1600};
    for (int i = 0; i < 3; ++i) {
        id[i] = Angajat(QStringLiteral("RETINUT%1").arg(i));
        Luna(id[i], 3, 2012, QStringLiteral("tarifar = 2100, orelucrate = 168, avans = %1").arg(avans[i]));
        LinieRetinere(id[i], chirie, 3, 2012, "0", 200);
        LinieRetinere(id[i], poprire, 3, 2012, "10", 0);
        LinieRetinere(id[i], sindicat, 3, 2012, "1", 0);
    }
    LinieRetinere(id[0], tichete, 3, 2012, "0", 50);
    pg->exec(QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca) values (%1, 3, 2012, 1)").arg(id[0]));

    // 1491 - 500 = 991 left: rent 200, seizure 10 % of the net R(149.1) =
    // 149, union dues 1 % of the tariff 21, all taken: 370, of which 21 union
    // dues; the net right 50 is added: 991 - 370 + 50 = 671, all on the card.
    const Rand a = StatPersoana(id[0], 3, 2012);
    EXPECT_EQ(Valori(a, {"salnet", "avans", "retineri", "sindicat", "drnete", "restplata", "restplata_cu_card"}),
              (std::vector<long long>{1491, 500, 370, 21, 50, 671, 671}));
    // 1491 - 1200 = 291 left: rent 200, then 91 of the 149 of the seizure,
    // nothing of the dues; nothing left to pay, no card.
    const Rand b = StatPersoana(id[1], 3, 2012);
    EXPECT_EQ(Valori(b, {"retineri", "sindicat", "restplata", "restplata_cu_card", "debit_urmator"}),
              (std::vector<long long>{291, 0, 0, 0, 0}));
    // An advance above the net: nothing is taken and the rest is -109.
    const Rand c = StatPersoana(id[2], 3, 2012);
    EXPECT_EQ(Valori(c, {"retineri", "restplata", "debit_urmator"}), (std::vector<long long>{0, -109, 0}));
}

TEST_F(CalculStat, WithRestplataPozitivANegativeRestBecomesNextMonthsDebt)
{
    Parametri(4, 2012, {}, "restplata_pozitiv = true");
    const int id = Angajat("DATOR");
    // April 2012, 21 days; 2100 gives the net 1491. A debt of 30 carried in
    // and an advance of 1600: 1491 - 1600 - 30 = -139.
    Luna(id, 4, 2012, "tarifar = 2100, orelucrate = 168, avans = 1600, debit_anterior = 30");
    const Rand r = StatPersoana(id, 4, 2012);
    EXPECT_EQ(Valori(r, {"salnet", "restplata", "debit_anterior", "debit_urmator"}),
              (std::vector<long long>{1491, 0, 30, 139}));
}

TEST_F(CalculStat, Penalties)
{
    struct Caz {
        const char* nume;
        const char* luna;  // beside the tariff of 2100 and 168 hours
        long long suma;    // penalizari_suma
        long long brut;    // salbrut
    };
    const Caz cazuri[] = {
        // 10 % of the pay of 16 hours: 2100 x 16 / 168 x 10 % = 20; 2100 - 20 = 2080.
        {"A", "penalizari_procent = 10, ore_penalizate = 16", 20, 2080},
        // 25 % of the whole tariff: 525; 2100 - 525 = 1575.
        {"B", "penalizari_procent = 25", 525, 1575},
        // An amount entered: 40, whatever the percent; 2100 - 40 = 2060.
        {"C", "penalizari_procent = 25, penalizari_suma = 40", 40, 2060},
    };
    std::vector<int> id;
    for (const Caz& c : cazuri) {
        id.push_back(Angajat(QString::fromLatin1(c.nume)));
        Luna(id.back(), 3, 2012, QStringLiteral("tarifar = 2100, orelucrate = 168, ") + QString::fromLatin1(c.luna));
    }
    for (size_t i = 0; i < id.size(); ++i) {
        const Caz& c = cazuri[i];
        SCOPED_TRACE(c.nume);
        const Rand r = StatPersoana(id[i], 3, 2012);
        EXPECT_EQ(r.Lei("penalizari_suma"), c.suma);
        EXPECT_EQ(r.Lei("salbrut"), c.brut);
    }
}

TEST_F(CalculStat, EachMonthTakesTheRatesOfItsOwnYear)
{
    // January 2009: average wage 1550 and pension 9.5 %; March 2012 as above.
    Cote c2009;
    c2009.salmediu = 1550;
    c2009.cas = 9500;
    Parametri(1, 2009, c2009);
    const int id = Angajat("ANI");
    struct Caz {
        int luna, anul;
        std::vector<long long> net;  // ColoaneNet
    };
    const Caz cazuri[] = {
        // 2009: unemployment 10, pension 190, health 110, net income 1690;
        // deduction 250 x 1000 / 2000 = 125 -> 130; taxable 1560, tax
        // R(249.6) = 250; net 1440.
        {1, 2009, {2000, 10, 190, 110, 1690, 130, 1560, 250, 1440}},
        // 2012: pension 210; net income 1670; taxable 1540, tax R(246.4) =
        // 246; net 1424.
        {3, 2012, {2000, 10, 210, 110, 1670, 130, 1540, 246, 1424}},
    };
    for (const Caz& c : cazuri)
        Luna(id, c.luna, c.anul, "tarifar = 2000, orelucrate = 168");
    for (const Caz& c : cazuri)
        EXPECT_EQ(Valori(StatPersoana(id, c.luna, c.anul), ColoaneNet), c.net) << c.luna << "/" << c.anul;
}

TEST_F(CalculStat, AMonthWithoutRatesIsAnErrorNamingTheMonth)
{
    const int id = Angajat("FARA");
    Luna(id, 5, 2012, "tarifar = 2100, orelucrate = 168");
    try {
        Stat(QStringLiteral("calcul_stat(0, 5, 2012, 0, 0, 1)"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Lipsesc parametrii de calcul ai lunii 5/2012"), std::string::npos)
            << e.what();
    }
}

// A parameters row that exists but lacks what the contributions need is
// refused as a missing one is, naming the month and what is empty: never a
// payroll without pension or health, nor a pension base capped at 5 x 0.
TEST_F(CalculStat, ARowWithoutTheAverageWageOrARateIsAnErrorNamingWhatIsEmpty)
{
    const int id = Angajat("GOL");
    Luna(id, 5, 2012, "tarifar = 2100, orelucrate = 168");
    struct Caz {
        const char* gol;
        const char* mesaj;
    } cazuri[] = {
        {"salmediu = null", "salariul mediu"},
        {"salmediu = 0", "salariul mediu"},
        {"procentcasangajat = null", "CAS angajat"},
        {"procentcassangajat = null", "CASS angajat"},
        {"procentsomajangajat = null", "somaj angajat"},
        {"procentimpozit = null", "impozit"},
        {"salmediu = null, procentimpozit = null", "salariul mediu, impozit"},
    };
    for (const Caz& c : cazuri) {
        pg->exec(QStringLiteral("delete from parametri where luna = 5 and anul = 2012"));
        Parametri(5, 2012, {}, QString::fromLatin1(c.gol));
        const QString eroare = Eroare(QStringLiteral("select * from calcul_stat(0, 5, 2012, 0, 0, 1)"));
        EXPECT_TRUE(eroare.contains(QStringLiteral("Parametrii de calcul ai lunii 5/2012 nu sunt completati: %1\n")
                                        .arg(QLatin1String(c.mesaj))))
            << c.gol << ": " << eroare.toStdString();
    }
    // A rate of 0 is a rate: it computes.
    pg->exec(QStringLiteral("delete from parametri where luna = 5 and anul = 2012"));
    Parametri(5, 2012, {}, QStringLiteral("procentsomajangajat = 0"));
    EXPECT_EQ(StatPersoana(id, 5, 2012).Lei("somaj"), 0);
}

// A negative allowance line would lower the gross and pay contributions
// back: no run that includes the person is computed and the line is named;
// another person's own calculation still runs.
TEST_F(CalculStat, ANegativeAllowanceLineStopsItsPersonsCalculationNamingTheLine)
{
    Parametri(3, 2012);
    const int rau = Angajat("RAU");
    const int bun = Angajat("BUN");
    Luna(rau, 3, 2012, "tarifar = 2000, orelucrate = 168");
    Luna(bun, 3, 2012, "tarifar = 2000, orelucrate = 168");
    const int spor = Spor("SPOR FIDELITATE", false, 2, false);
    LinieSpor(rau, spor, 3, 2012, "0", -200);
    const QString mesaj = QStringLiteral("Sporul \"SPOR FIDELITATE\" al salariatului RAU ION are o valoare negativa "
                                         "(procent 0, suma -200, ore 0): luna 3/2012 nu se poate calcula");
    for (const QString& apel : {QStringLiteral("calcul_stat(0, 3, 2012, 0, 0, 1)"),
                                QStringLiteral("calcul_stat(-1, 3, 2012, %1, 0, 1)").arg(rau)}) {
        const QString eroare = Eroare(QStringLiteral("select * from ") + apel);
        EXPECT_TRUE(eroare.contains(mesaj)) << eroare.toStdString();
    }
    // 2000 gross for the other one, whatever the first has.
    EXPECT_EQ(StatPersoana(bun, 3, 2012).Lei("salbrut"), 2000);
}

TEST_F(CalculStat, NoNormAndEmptyColumnsGiveWholeAmountsWithoutErrors)
{
    // No hours a day: nothing is paid by the hour, the piece-work still is.
    const int zero = Angajat("ZERO", "orepezi = 0");
    Luna(zero, 3, 2012, "tarifar = 2100, orelucrate = 0, zlp = 1, zileco = 2, oresup1 = 4, sumaacord = 500");
    LinieSpor(zero, Spor("SPOR", true, 1, true), 3, 2012, "10", 0, 20);
    // A month row whose amounts are all empty.
    const int gol = Angajat("GOL");
    pg->exec(QStringLiteral("insert into salarizare(idpers, luna, anul) values (%1, 3, 2012);"
                            "update salarizare set tarifar = null, orelucrate = null, sumaco = null, avans = null, "
                            "zilecmu = null, suma_cmu = null, penalizari_procent = null, cs_st = null where idpers = %1")
                 .arg(gol));
    const Rand r = StatPersoana(zero, 3, 2012);
    // The holiday pay goes by working days, not by hours: 2 x 2100 / 21 = 200;
    // with the piece-work 500 the gross is 700.
    EXPECT_EQ(Valori(r, {"seflucrat", "sporuri1", "suma_zlp", "sumaoresuplim", "sumaco", "salbrut"}),
              (std::vector<long long>{0, 0, 0, 0, 200, 700}));
    // Only dates and the person's own columns may be empty.
    const QStringList potLipsi = {"startco", "sfarsitco", "dataangajarii", "dataplecarii", "functia", "cnp",
                                  "idcasaasigurari", "tipcadru", "integrare", "indcs", "id_centru_cost",
                                  "tip_asigurat", "tip_contract"};
    const std::vector<Rand> randuri = Stat(QStringLiteral("calcul_stat(0, 3, 2012, 0, 0, 1)"));
    ASSERT_EQ(randuri.size(), 2u);  // ZERO and GOL
    for (const Rand& rand : randuri) {
        for (int i = 0; i < rand.coloane.size(); ++i) {
            if (!potLipsi.contains(rand.coloane.at(i))) {
                EXPECT_FALSE(rand.nule.at(i)) << rand.coloane.at(i).toStdString();
            }
        }
    }
}
