// The month's recapitulation: the server's sums against the statement's,
// each contribution, the tax, the deductions, the card payment and the rest
// split into the parts of the sick pay borne by the unit and by the
// insurers, worked out here from the month's rates; the report as the clerk
// sees it and as its PDF reads.
#include "PlatiDb.h"

#include "payments/Recapitulatie.h"
#include "platform/sys/Process.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The six values of each printed line, by its caption.
QHash<QString, QStringList> Linii(const Previzualizare& p)
{
    QHash<QString, QStringList> l;
    for (int i = 1; i <= 53; ++i) {
        QStringList v;
        for (int c = 1; c <= 6; ++c)
            v << p.Text(QStringLiteral("v%1_%2").arg(i).arg(c));
        l.insert(p.Text(QStringLiteral("e%1").arg(i)), v);
    }
    return l;
}

QStringList Sase(std::initializer_list<const char*> v)
{
    QStringList l;
    for (const char* x : v)
        l << QString::fromLatin1(x);
    return l;
}

}  // namespace

// October 2012 (21 working days, a norm of 168 hours). ALBU ANA (section 1
// PRODUCTIE, work point PUNCT A): 2100 lei, 120 hours worked, the allowance
// VECHIME 10 %, sick leave paid by the unit 200 lei, a work accident borne
// by the unit 60 lei, sick leave paid by the insurance fund 250 lei; the
// deductions RATA 100 and SINDICAT 20 (union dues); 1000 lei on her card at
// BANCA UNU. BRAD ION (section 2 COLAB, work point PUNCT B): 1680 lei, the
// whole norm worked. Employee rates: unemployment 0.5, pension 10.5, health
// 5.5, tax 16, personal deduction 250.
class RecapitulatieLunii : public PlatiDb {
protected:
    void SetUp() override
    {
        PlatiDb::SetUp();
        pg->exec(
            "insert into salarii0001.punctelucru(id, denumire) values (1, 'PUNCT A'), (2, 'PUNCT B');"
            "update salarii0001.sectii set id_punctlucru = id where id in (1, 2);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca) values (2, 'BRAD', 'ION', '2', 2, "
            "'1800101123457', 8, 8, true, true, true, true, true, false, false, 3, true, true, true, 1);"
            "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values (2, 10, 2012, 1680, 168);"
            "update salarii0001.salarizare set orelucrate = 120, zilecmu = 3, suma_cmu = 200, zilecmriscu = 1, "
            "suma_cmru = 60, zilecmbfunass = 3, suma_cma = 250, cardlichidare = 1000 where idpers = 1;"
            "insert into salarii0001.sporuri(id, denumire, permanent, modcalcul) values (1, 'VECHIME', false, 0);"
            "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
            "values (1, 1, 10, 2012, 10, 0);"
            "insert into salarii0001.retineri(id, denumire, apare, dinavans, prioritate, edesindicat) "
            "values (2, 'SINDICAT', true, false, 2, true);"
            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma, procent) "
            "values (1, 2, 10, 2012, 20, 0);"
            "insert into salarii0001.banci(id, denumire) values (1, 'BANCA UNU'), (2, 'BANCA DOI');"
            "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, sumalichidare) "
            "values (1, 10, 2012, 1, 1000)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
    }

    // One column of the server's row for the work point (-1: the company).
    QString Coloana(const char* coloana, int sursa = 1) { return Coloane({coloana}, sursa).value(0); }
    // Several columns of that row, read at once.
    QStringList Coloane(const std::vector<const char*>& coloane, int sursa = 1)
    {
        QStringList l;
        for (const char* c : coloane)
            l << QString::fromLatin1(c);
        return pg->rows(QStringLiteral("select %1 from salarii0001.calcul_recapitulatie(10, 2012, %2, -1)")
                            .arg(l.join(QStringLiteral(", ")))
                            .arg(sursa))
            .value(0);
    }
};

TEST_F(RecapitulatieLunii, TheSickLeavePartsFollowTheRatesAndTheirBases)
{
    // ALBU: salary worked R(2100 x 120 / 168) = 1500; VECHIME R(210 x 120 /
    // 168) = 150; gross 1500 + 150 + 200 + 60 + 250 = 2160. The
    // unemployment and health base leaves out the sick pay but the work
    // accident's: 2160 - 450 = 1710. Unemployment R(8.55) = 9, pension on
    // the whole gross R(2160 x 10.5 %) = R(226.8) = 227, health R(94.05) =
    // 94; net income 2160 - 330 = 1830; deduction ceil(250 x 840 / 2000 /
    // 10) x 10 = 110; tax R(1720 x 16 %) = R(275.2) = 275; net 1555; rest
    // 1555 - 120 - 1000 (card) = 435.
    // The unit's sick pay U = 200 + 60 = 260, the insurers' A = 250.
    const struct {
        const char* coloana;
        const char* valoare;
    } cazuri[] = {
        {"seflucrat", "1500"}, {"sporuri1", "150"}, {"dens1", "VECHIME"}, {"sporuri2", "0"}, {"dens2", ""},
        {"salbrut", "2160"}, {"suma_cmu", "200"}, {"suma_cmru", "60"}, {"suma_cma", "250"},
        // Unemployment and health on their base: only the work accident's
        // 60 of 1710 falls on the unit, R(9 x 60 / 1710) = R(0.32) = 0,
        // R(94 x 60 / 1710) = R(3.30) = 3; nothing on the insurers.
        {"somaj", "9"}, {"somaj_cmu", "0"}, {"somaj_cma", "0"},
        {"cass", "94"}, {"cass_cmu", "3"}, {"cass_cma", "0"},
        // Pension by the gross: R(227 x 260 / 2160) = R(27.32) = 27,
        // R(227 x 250 / 2160) = R(26.27) = 26.
        {"cas", "227"}, {"cas_cmu", "27"}, {"cas_cma", "26"},
        // Deduction: R(110 x 260 / 2160) = R(13.24) = 13, R(12.73) = 13.
        {"deducere", "110"}, {"deducere_cmu", "13"}, {"deducere_cma", "13"},
        // Tax: R(275 x 260 / 2160) = R(33.10) = 33, R(31.83) = 32.
        {"impozit", "275"}, {"impozit_cmu", "33"}, {"impozit_cma", "32"},
        // Deductions by id: RATA R(12.04) = 12, R(11.57) = 12; SINDICAT
        // R(2.41) = 2, R(2.31) = 2.
        {"retineri1", "100"}, {"retineri_cmu1", "12"}, {"retineri_cma1", "12"}, {"denr1", "RATA"},
        {"retineri2", "20"}, {"retineri_cmu2", "2"}, {"retineri_cma2", "2"}, {"denr2", "SINDICAT"},
        {"sindicat", "20"}, {"sindicat_cmu", "2"}, {"sindicat_cma", "2"}, {"alteretineri", "0"},
        // Card at the first bank: R(1000 x 260 / 2160) = R(120.37) = 120,
        // R(115.74) = 116.
        {"cardlichidare1", "1000"}, {"cardlichidare_cmu1", "120"}, {"cardlichidare_cma1", "116"},
        {"cardlichidare2", "0"},
        // Rest: R(435 x 260 / 2160) = R(52.36) = 52, R(50.35) = 50.
        {"restplata", "435"}, {"restplata_cmu", "52"}, {"restplata_cma", "50"},
        {"venitnet", "1830"}, {"salnet", "1555"},
    };
    std::vector<const char*> coloane;
    for (const auto& c : cazuri)
        coloane.push_back(c.coloana);
    const QStringList citite = Coloane(coloane);
    ASSERT_EQ(citite.size(), qsizetype(coloane.size()));
    for (size_t i = 0; i < coloane.size(); ++i)
        EXPECT_EQ(citite[qsizetype(i)], QString::fromLatin1(cazuri[i].valoare)) << cazuri[i].coloana;
    // BRAD, of the other work point, counts only for the whole company: his
    // salary worked 1680 beside ALBU's 1500.
    EXPECT_EQ(Coloana("seflucrat", -1), QStringLiteral("3180"));
    EXPECT_EQ(Coloana("seflucrat", 2), QStringLiteral("1680"));
}

TEST_F(RecapitulatieLunii, TheTotalsAreTheStatementsSums)
{
    // Every total of the whole company against calcul_stat's rows.
    const char* const sume[] = {"seflucrat", "sumaoresuplim", "sumanoapte", "sumaco", "primabruta", "salariul13",
                                "diferente", "penalizari_suma", "salbrut", "sumaplora", "sumacumul", "sumamasterat",
                                "suma_cmu", "suma_cmru", "suma_cma", "suma_cml", "suma_cmr", "venitnet", "salnet",
                                "avans", "avansco", "primaneta", "somaj", "cas", "cass", "sindicat", "deducere",
                                "impozit", "restplata"};
    QStringList totaluri;
    for (const char* s : sume)
        totaluri << QStringLiteral("sum(%1)").arg(QString::fromLatin1(s));
    const QStringList stat =
        pg->rows(QStringLiteral("select %1, sum(suma_majorare_15) from salarii0001.calcul_stat(0, 10, 2012, 0, 0, 1)")
                     .arg(totaluri.join(QStringLiteral(", "))))
            .value(0);
    std::vector<const char*> coloane(std::begin(sume), std::end(sume));
    coloane.push_back("majorari_15");
    const QStringList recapitulatie = Coloane(coloane, -1);
    ASSERT_EQ(recapitulatie.size(), qsizetype(coloane.size()));
    for (size_t i = 0; i < coloane.size(); ++i)
        EXPECT_EQ(recapitulatie[qsizetype(i)], stat.value(qsizetype(i))) << coloane[i];
    // Both persons count: the salaries worked 1500 + 1680.
    EXPECT_EQ(recapitulatie[0], QStringLiteral("3180"));
    // The allowance and deduction columns add up to the statement's.
    EXPECT_EQ(pg->scalar("select sporuri1 + sporuri2 + sporuri3 + sporuri4 + sporuri5 + sporuri6 + sporuri7 + "
                         "sporuri8 + sporuri9 + sporuri10 + altesporuri "
                         "from salarii0001.calcul_recapitulatie(10, 2012, -1, -1)"),
              pg->scalar("select sum(sporuri1 + sporuri2) from salarii0001.calcul_stat(0, 10, 2012, 0, 0, 1)"));
    EXPECT_EQ(pg->scalar("select retineri1 + retineri2 + retineri3 + retineri4 + retineri5 + retineri6 + retineri7 + "
                         "retineri8 + retineri9 + retineri10 + alteretineri "
                         "from salarii0001.calcul_recapitulatie(10, 2012, -1, -1)"),
              pg->scalar("select sum(retineri) from salarii0001.calcul_stat(0, 10, 2012, 0, 0, 1)"));
}

TEST_F(RecapitulatieLunii, MoreThanTenKindsGoToTheOtherColumns)
{
    // Eleven allowance kinds of 10 lei each (a fixed sum) and eleven
    // deductions of 1 leu: the eleventh by id goes to the other column.
    QString sql;
    for (int k = 11; k <= 21; ++k)
        sql += QStringLiteral("insert into salarii0001.sporuri(id, denumire, modcalcul) values (%1, 'S%1', 2);"
                              "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) "
                              "values (2, %1, 10, 2012, 0, 10);"
                              "insert into salarii0001.retineri(id, denumire, dinavans, prioritate) "
                              "values (%1, 'R%1', false, 3);"
                              "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma, procent) "
                              "values (2, %1, 10, 2012, 1, 0);")
                   .arg(k);
    pg->exec(sql);
    // Allowances 1 (VECHIME, 150) and 11..19 have columns; 20 and 21 go to
    // the others: 20. Deductions 1 (RATA), 2 (SINDICAT) and 11..18 have
    // columns; 19, 20, 21 go to the others: 3.
    // BRAD has no sick pay: nothing of his deductions falls on it.
    EXPECT_EQ(Coloane({"dens10", "altesporuri", "denr10", "alteretineri", "alteretineri_cmu"}, -1),
              (QStringList{"S19", "20", "R18", "3", "0"}));
}

TEST_F(RecapitulatieLunii, TheReportOfAWorkPoint)
{
    auto p = Ruleaza([&] {
        // Neither the whole company nor a work point: refused.
        v()->rg[1]->setChecked(true);
        v()->j4Click();
        EXPECT_TRUE(mesaje->Shown(
            QStringLiteral("Selectati <<Toate sectiile>> sau <<Punct de lucru/sursa finantare>> !")));
        // The work point chosen in the combo, its sections never selected.
        v()->rg[3]->setChecked(true);
        v()->rgClick();
        v()->DBLookupComboBox1->setCurrentIndex(v()->DBLookupComboBox1->findData(1));
        v()->j4Click();
    });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qrRecapitulatie"));
    EXPECT_EQ(p[0].Text("sursa"), QStringLiteral("PUNCT A"));
    EXPECT_EQ(p[0].Text("QRLabel2"), QStringLiteral("Octombrie - 2012"));
    EXPECT_EQ(p[0].Text("firma"), QStringLiteral("FIRMA TEST SRL"));
    const QHash<QString, QStringList> l = Linii(p[0]);
    // Columns: Total, Timp lucrat (X - X_cmu - X_cma), TL + CM unitate
    // (X - X_cma), Total med. (X_cmu + X_cma), CM unitate, CM asig.
    EXPECT_EQ(l.value("Sal. efectiv"), Sase({"1500", "1500", "1500", "0", "0", "0"}));
    EXPECT_EQ(l.value("VECHIME"), Sase({"150", "150", "150", "0", "0", "0"}));
    // 2160 - 1500 - 150 - the sick pay 510: nothing else.
    EXPECT_EQ(l.value("Alte drepturi"), Sase({"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(l.value("Brut salarii"), Sase({"2160", "1650", "1910", "510", "260", "250"}));
    EXPECT_EQ(l.value("Brut"), Sase({"2160", "1650", "1910", "510", "260", "250"}));
    EXPECT_EQ(l.value("Aj. somaj"), Sase({"9", "9", "9", "0", "0", "0"}));
    EXPECT_EQ(l.value("C.a.s. (pensie)"), Sase({"227", "174", "201", "53", "27", "26"}));
    EXPECT_EQ(l.value("C.a.s.s. (sanatate)"), Sase({"94", "91", "94", "3", "3", "0"}));
    EXPECT_EQ(l.value("Sindicat(ret.deductibile)"), Sase({"20", "16", "18", "4", "2", "2"}));
    // Venit net: 1830 - 20; 2160 - 510 - (9 + 174 + 91 + 16); 2160 - 250 -
    // (9 + 201 + 94 + 18); 510 - (0 + 53 + 3 + 4); 260 - (0 + 27 + 3 + 2);
    // 250 - (0 + 26 + 0 + 2).
    EXPECT_EQ(l.value("Venit net"), Sase({"1810", "1360", "1588", "450", "228", "222"}));
    EXPECT_EQ(l.value("Deducere"), Sase({"110", "84", "97", "26", "13", "13"}));
    EXPECT_EQ(l.value("Ven. impozabil"), Sase({"1700", "1276", "1491", "424", "215", "209"}));
    EXPECT_EQ(l.value("Impozit"), Sase({"275", "210", "243", "65", "33", "32"}));
    // The sick leave's net: the insurers' 250 - 26 - 32 = 192, the unit's
    // 260 - 27 - 3 - 33 = 197.
    EXPECT_EQ(l.value("Sal. net"), Sase({"1555", "1166", "1363", "389", "197", "192"}));
    EXPECT_EQ(l.value("RATA"), Sase({"100", "76", "88", "24", "12", "12"}));
    EXPECT_EQ(l.value("SINDICAT"), Sase({"20", "16", "18", "4", "2", "2"}));
    // Two banks: two names and a third card row without one.
    EXPECT_EQ(l.value("BANCA UNU"), Sase({"1000", "764", "884", "236", "120", "116"}));
    EXPECT_EQ(l.value("BANCA DOI"), Sase({"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(p[0].Text("e52"), QString());
    // The rest prints no working-time columns.
    EXPECT_EQ(l.value("Rest plata"), Sase({"435", "", "", "102", "52", "50"}));

    // The PDF, read back by poppler.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recapitulatie.pdf"));
    qrRecapitulatie->ExportToPdf(pdf);
    const ProcessResult r = RunProcess(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, pdf + ".txt"});
    ASSERT_TRUE(r.Succeeded()) << r.error.toStdString();
    const QString text = QString::fromUtf8(testsupport::ReadFile(pdf + ".txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("Situatie recapitulativa")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("C\\.a\\.s\\. \\(pensie\\)\\s+227\\s+174\\s+201\\s+53\\s+27\\s+26"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Rest plata\\s+435\\s+102\\s+52\\s+50"))));
}

TEST_F(RecapitulatieLunii, TheWholeCompanyAndAMonthWithoutParameters)
{
    auto p = Ruleaza([&] { v()->j4Click(); });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text("sursa"), QString());
    // ALBU's 1500 and BRAD's 1680.
    EXPECT_EQ(Linii(p[0]).value("Sal. efectiv").value(0), QStringLiteral("3180"));
    pg->exec("delete from salarii0001.parametri where luna = 10 and anul = 2012");
    dm->tParametrii->Refresh();
    p = Ruleaza([&] { v()->j4Click(); });
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Luna Octombrie 2012 nu are parametri ! Completati parametrii lunii.")));
}

TEST(RecapitulatieRanduri, OtherRightsAreWhatTheGrossHoldsBesidesItsPrintedLines)
{
    // A gross of 3000: salary worked 2000, holiday pay 400, differences
    // 300, the 15 % raise 50 and other gross rights 350, less a penalty of
    // 100. "Alte drepturi" is 3000 - 2000 - 400 - 300 + 100 = 400: the
    // raise and the other rights (the differences have their own line).
    payments::Recapitulatie r;
    const std::pair<const char*, int> sume[] = {{"salbrut", 3000}, {"seflucrat", 2000}, {"sumaco", 400},
                                                {"diferente", 300}, {"majorari_15", 50}, {"penalizari_suma", 100}};
    for (const auto& [c, v] : sume)
        r.sume.insert(QString::fromLatin1(c), Currency(v));
    auto alte = [](const std::vector<payments::LinieRecapitulatie>& l) {
        for (const payments::LinieRecapitulatie& x : l)
            if (x.eticheta == QStringLiteral("Alte drepturi"))
                return x.valori;
        return std::array<std::optional<Currency>, 6>{};
    };
    const auto linii = payments::LiniiRecapitulatie(r, {}, false);
    EXPECT_EQ(linii.size(), 53u);
    const auto a = alte(linii);
    EXPECT_EQ(a[0], Currency(400));
    EXPECT_EQ(a[2], Currency(400));
    EXPECT_EQ(a[5], Currency(0));
    // Hidden for the split May 2011 payroll: no value in the first three.
    const auto h = alte(payments::LiniiRecapitulatie(r, {}, true));
    EXPECT_FALSE(h[0] || h[1] || h[2]);
    EXPECT_EQ(h[3], Currency(0));
}
