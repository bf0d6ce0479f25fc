// The statements, payslips and summaries of bonuses and premiums, the
// medical-leave statement and lists, the ticket lists and the advance
// statement, each prepared on a small company and read back: their texts,
// their lines and totals against the calculation functions' figures, the
// employer's transfers worked out by hand. With KELBO_PDF_DIR set the four
// main reports are also kept there as PDF, to be looked at.
#include "AvansDb.h"

#include "payitems/RapoarteAvans.h"
#include "payitems/RapoarteListe.h"
#include "payitems/quListaTichete.h"
#include "payitems/uAvans.h"
#include "payitems/uListe.h"
#include "payitems/uTicheteEcran.h"
#include "platform/db/ZQuery.h"
#include "shell/uextra_dm.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>

class RapoarteSume : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        CreeazaFerestreleListe();
        CreeazaFerestreleTichete();
        // The month's rates of the employee and of the employer; everyone
        // pays every contribution and the tax, works the whole month, and
        // has a job. ALBU is the statements' only signatory.
        pg->exec("update salarii0001.parametri set salminim = 700, salmediu = 2117, procentsomajangajat = 0.5, "
                 "procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, deducerepersonala = 0, "
                 "procentsomajangajator = 0.5, procentgarantare = 0.25, procentcasangajator = 20.8, "
                 "procentcassangajator = 5.2, procentfambp = 0.15, procentcci = 0.85, procentcomisionitm = 0.75, "
                 "tichetbrut = 8.5 where luna = 10 and anul = 2012;"
                 "update salarii0001.personal set orenormale = 8, platestesomaj = true, platestecas = true, "
                 "platestecass = true, platesteimpozit = true, arefunctiedebaza = true, pensionar = false, "
                 "handicapat = false, norma_inegala = false, inacord = false, bonus_dublu = false, functia = 'MUNCITOR';"
                 "update salarii0001.salarizare set orelucrate = 168;"
                 "insert into salarii0001.banci(id, denumire) values (1, 'BANCA A'), (2, 'BANCA B');"
                 "insert into salarii0001.responsabili(idpers, declaratie) values (1, '0')");
        Reciteste({dm->tPersonal, dm->tParametrii, dm->tSalarizare, dm->tresponsabili});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        dm->PrimeAvans = true;
    }
    void TearDown() override
    {
        dm->PrimeAvans = false;
        dm->DetaliiStat = false;
        for (TForm* f : std::initializer_list<TForm*>{fListe, fTicheteEcran, fTichete, fSerii})
            delete f;
        AvansDb::TearDown();
    }
    static TfListe* liste() { return static_cast<TfListe*>(fListe); }
    static QString Unul(const std::vector<TQRPage>& pagini, const char* nume)
    {
        const QStringList t = Numite(pagini, QString::fromLatin1(nume));
        return t.size() == 1 ? t.first() : QStringLiteral("<%1 texts>").arg(t.size());
    }
    static QString Unul(const TQuickRep& r, const char* nume) { return Unul(r.Pages(), nume); }
    // The sum of a column of a function's rows, from the server.
    QString Suma(const char* coloana, const QString& functie)
    {
        return Valoare(QStringLiteral("select coalesce(sum(%1), 0) from salarii0001.%2").arg(QLatin1String(coloana), functie));
    }
    // Keeps a prepared report as PDF where KELBO_PDF_DIR says, and checks
    // that it is one.
    static void Pdf(TQuickRep& r, const QString& nume)
    {
        testsupport::TempWorkDir dir;
        QString fisier = dir.file(nume + QStringLiteral(".pdf"));
        if (const QString pastrare = qEnvironmentVariable("KELBO_PDF_DIR"); !pastrare.isEmpty())
            fisier = pastrare + u'/' + nume + QStringLiteral(".pdf");
        r.ExportToPdf(fisier);
        EXPECT_GT(QFileInfo(fisier).size(), 1000) << nume.toStdString();
    }
};

TEST_F(RapoarteSume, BonusStatementOfASectionWithItsTotalsCardShareAndSignatures)
{
    // ALBU 500 with a card share of 100 + 50 in two banks (the account
    // without a bank holds nothing of it); BALAN 1000; CODRU (BIROU) none.
    pg->exec("update salarii0001.salarizare set stimulente = case idpers when 1 then 500 when 2 then 1000 else 0 end;"
             "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, sumastimulent) values"
             " (1, 10, 2012, 1, 100), (1, 10, 2012, 2, 50), (1, 10, 2012, null, 900)");
    mesaje->Answer(mrNo);
    Ruleaza([] { liste()->QuenorButtonClick(8); }, {0, 1});
    ASSERT_EQ(rapoarte.size(), 2);
    // BIROU first: nobody, its header, totals of 0 and the signatures.
    const std::vector<TQRPage>& birou = pagini[0];
    EXPECT_TRUE(Numite(birou, "nume").isEmpty());
    EXPECT_EQ(Unul(birou, "QRLabel2"), QStringLiteral("Sectia  BIROU"));
    EXPECT_EQ(Unul(birou, "t_stimulente"), QStringLiteral("0"));
    EXPECT_EQ(Unul(birou, "t_restplata"), QStringLiteral("0"));
    EXPECT_EQ(Unul(birou, "QRLabel12").trimmed(), QStringLiteral("Intocmit"));
    EXPECT_EQ(Unul(birou, "QRLabel13").trimmed(), QStringLiteral("ALBU ANA"));

    const TQuickRep& r = *rapoarte[1];
    const QStringList texte = previzualizari[1];
    EXPECT_EQ(Unul(r, "Firma"), QStringLiteral("FIRMA TEST SRL"));
    EXPECT_EQ(Unul(r, "titlu"), QStringLiteral("STAT PLATA STIMULENTE"));
    EXPECT_EQ(Unul(r, "QRLabel2"), QStringLiteral("Sectia  PRODUCTIE"));
    EXPECT_EQ(Unul(r, "QRLabel9"), QStringLiteral("pentru luna  Octombrie 2012"));
    for (const char* cap : {" Nr.crt.", "Nume si prenume", "Functia", "Suma bruta", "Somaj", "CAS", "Sanatate",
                            "Impozit", "Suma neta", "Stim. pe card", "Rest plata", "Semnatura", "Total:",
                            "Certificam corectitudinea si exactitatea datelor,", "Pagina 1"})
        EXPECT_TRUE(texte.contains(QString::fromLatin1(cap))) << cap;
    // The order of the function: ALBU, BALAN. 500: R(2.5) = 3, R(52.5) = 53,
    // R(27.5) = 28, tax R(416 x 0.16 = 66.56) = 67, net 349, card 150, rest
    // 199. 1000: 5, 105, 55, 134, net 701, no card, rest 701.
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
    EXPECT_EQ(Numite(r, "NrCrt"), (QStringList{"1", "2"}));
    EXPECT_EQ(Numite(r, "stimulente_somaj"), (QStringList{"3", "5"}));
    EXPECT_EQ(Numite(r, "stimulente_impozit"), (QStringList{"67", "134"}));
    EXPECT_EQ(Numite(r, "stimulente_nete"), (QStringList{"349", "701"}));
    EXPECT_EQ(Numite(r, "stimulente_card"), (QStringList{"150", "0"}));
    EXPECT_EQ(Numite(r, "restplata"), (QStringList{"199", "701"}));
    // Totals: 1500, 8, 158, 83, 201, 1050, 150, rest 1050 - 150 = 900; the
    // same as the function's sums.
    const QString f = QStringLiteral("calcul_stat_stimulente(1, 10, 2012)");
    EXPECT_EQ(Unul(r, "t_stimulente"), QStringLiteral("1500"));
    EXPECT_EQ(Unul(r, "t_stimulente_cas"), Suma("stimulente_cas", f));
    EXPECT_EQ(Unul(r, "t_stimulente_cas"), QStringLiteral("158"));
    EXPECT_EQ(Unul(r, "t_stimulente_sanatate"), QStringLiteral("83"));
    EXPECT_EQ(Unul(r, "t_stimulente_impozit"), QStringLiteral("201"));
    EXPECT_EQ(Unul(r, "t_stimulente_nete"), Suma("stimulente_nete", f));
    EXPECT_EQ(Unul(r, "t_stimulente_card"), QStringLiteral("150"));
    EXPECT_EQ(Unul(r, "t_restplata"), QStringLiteral("900"));
    // No listing date without DataPeListe.
    EXPECT_TRUE(Numite(r, "Datal").isEmpty());
    Pdf(*rapoarte[1], QStringLiteral("stat_stimulente"));
}

TEST_F(RapoarteSume, BonusPayslipsForEveryBonusEvenUntaxed)
{
    // CODRU's bonus of 3 owes no tax: R(0.015) = 0, R(0.315) = 0,
    // R(0.165) = 0, tax R(0.48) = 0; he still gets his payslip.
    pg->exec("update salarii0001.salarizare set stimulente = case idpers when 1 then 500 when 3 then 3 else 0 end");
    Ruleaza([] { liste()->QuenorButtonClick(9); }, {0, 1});
    ASSERT_EQ(rapoarte.size(), 2);
    const std::vector<TQRPage>& birou = pagini[0];
    EXPECT_EQ(Numite(birou, "nume"), QStringList{"CODRU DAN"});
    EXPECT_EQ(Numite(birou, "stimulente_impozit"), QStringList{"0"});
    EXPECT_EQ(Numite(birou, "stimulente_nete"), QStringList{"3"});
    const TQuickRep& r = *rapoarte[1];
    EXPECT_EQ(Numite(r, "nume"), QStringList{"ALBU ANA"});
    EXPECT_EQ(Unul(r, "QRLabel7"), QStringLiteral("Octombrie 2012"));
    for (const char* cap : {"Nume", "Marca", "Functia", "Stimulente", "Sanatate", "Impozit", "Rest de plata",
                            "Stimulente pe card", "Decupati aici"})
        EXPECT_TRUE(previzualizari[1].contains(QString::fromLatin1(cap))) << cap;
    EXPECT_EQ(Unul(r, "stimulente"), QStringLiteral("500"));
    EXPECT_EQ(Unul(r, "stimulente_sanatate"), QStringLiteral("28"));
    EXPECT_EQ(Unul(r, "stimulente_nete"), QStringLiteral("349"));
    EXPECT_EQ(Unul(r, "marca"), QStringLiteral("7"));
    Pdf(*rapoarte[1], QStringLiteral("fluturas_stimulente"));
}

TEST_F(RapoarteSume, BonusSummaryWithTheEmployersTransfersOfItsGross)
{
    // Bonuses 10000 (PRODUCTIE) and 2345 (BIROU): 12345 in all.
    pg->exec("update salarii0001.salarizare set stimulente = case idpers when 1 then 10000 when 3 then 2345 else 0 end");
    dm->DataPeListe = true;
    Ruleaza([] { liste()->QuenorButtonClick(10); });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Unul(r, "titlu"), QStringLiteral("CENTRALIZATOR STIMULENTE"));
    EXPECT_EQ(Unul(r, "QRLabel9"), QStringLiteral("Octombrie - 2012"));
    EXPECT_EQ(Numite(r, "sectia"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(Numite(r, "stimulente"), (QStringList{"2345", "10000"}));
    EXPECT_EQ(Unul(r, "Total"), QStringLiteral("TOTAL GENERAL"));
    const QString f = QStringLiteral("calcul_centralizator_stimulente(10, 2012)");
    EXPECT_EQ(Unul(r, "t_stimulente"), Suma("stimulente", f));
    EXPECT_EQ(Unul(r, "t_stimulente_nete"), Suma("stimulente_nete", f));
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("Viramente")));
    // 12345 x rate / 100, half up: 0.5 %: 61.725, 62; 0.25 %: 30.8625, 31;
    // 20.8 %: 2567.76, 2568; 5.2 %: 641.94, 642; 0.15 %: 18.5175, 19;
    // 0.85 %: 104.9325, 105; 0.75 %: 92.5875, 93.
    const std::pair<const char*, const char*> viramente[] = {
        {"procsom", "0.5 %"},   {"sumasom", " = 62"},   {"procgar", "0.25 %"},  {"sumagar", " = 31"},
        {"proccas", "20.8 %"},  {"sumacas", " = 2568"}, {"procsan", "5.2 %"},   {"sumasan", " = 642"},
        {"procfambp", "0.15 %"}, {"sumafambp", " = 19"}, {"proccci", "0.85 %"},  {"sumacci", " = 105"},
        {"procitm", "0.75 %"},  {"sumaitm", " = 93"}};
    for (const auto& [nume, text] : viramente)
        EXPECT_EQ(Unul(r, nume), QString::fromLatin1(text)) << nume;
    EXPECT_EQ(Numite(r, "Datal").size(), 1);
}

TEST_F(RapoarteSume, AMonthWithoutBonusesOwesNoTransfers)
{
    Ruleaza([] { liste()->QuenorButtonClick(10); });
    const TQuickRep& r = *rapoarte[0];
    EXPECT_TRUE(Numite(r, "sectia").isEmpty());
    EXPECT_EQ(Unul(r, "t_stimulente"), QStringLiteral("0"));
    for (const char* nume : {"sumasom", "sumagar", "sumacas", "sumasan", "sumafambp", "sumacci", "sumaitm"})
        EXPECT_EQ(Unul(r, nume), QStringLiteral(" = 0")) << nume;
}

TEST_F(RapoarteSume, PremiumSummaryTransfersAreThoseOfItsOwnLines)
{
    // Premiums not paid with the advance: the summary sums the stored
    // columns of the persons of a known section. DOBRE's row points at a
    // section that is not there, so his premium of 500 is not on a line;
    // the server's function still counts it in its total of 1500.
    pg->exec("insert into salarii0001.personal(id, nume, prenume, idsectie, orepezi, orenormale) values "
             "(4, 'DOBRE', 'IOAN', 99, 8, 8);"
             "insert into salarii0001.salarizare(idpers, luna, anul, orelucrate) values (4, 10, 2012, 168);"
             "update salarii0001.salarizare set primabruta = case idpers when 1 then 1000 when 4 then 500 else 0 end, "
             "prima_somaj = case idpers when 1 then 5 else 0 end, primaneta = case idpers when 1 then 701 else 0 end");
    ASSERT_EQ(Suma("prima", QStringLiteral("calcul_centralizator_prime(10, 2012, 0, 0, 0)")), QStringLiteral("1500"));
    dm->PrimeAvans = false;
    Ruleaza([] { liste()->QuenorButtonClick(6); });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Unul(r, "titlu"), QStringLiteral("CENTRALIZATOR PRIME"));
    EXPECT_EQ(Numite(r, "sectia"), QStringList{"PRODUCTIE"});
    EXPECT_EQ(Unul(r, "t_prima"), QStringLiteral("1000"));
    EXPECT_EQ(Unul(r, "t_prima_nete"), QStringLiteral("701"));
    for (const char* cap : {"Denumire sectie", "Suma bruta", "CASS", "Prima neta", "Prima pe card", "Rest plata"})
        EXPECT_TRUE(previzualizari[0].contains(QString::fromLatin1(cap))) << cap;
    // On the 1000 of the lines: 0.5 %: 5; 20.8 %: 208; 0.15 %: 1.5, 2.
    EXPECT_EQ(Unul(r, "sumasom"), QStringLiteral(" = 5"));
    EXPECT_EQ(Unul(r, "sumacas"), QStringLiteral(" = 208"));
    EXPECT_EQ(Unul(r, "sumafambp"), QStringLiteral(" = 2"));
    // The query is the data module's own again.
    EXPECT_TRUE(extra_dm->qCentralizatorPrime->SQL.Text().contains(QStringLiteral("calcul_centralizator_prime")));
    Pdf(*rapoarte[0], QStringLiteral("centralizator_prime"));
}

TEST_F(RapoarteSume, MedicalLeaveStatementWithoutDeductionDetails)
{
    // CODRU: no hours, a certificate of 10 days paid by the insurance fund
    // (900) and 2 by the employer (200).
    pg->exec("update salarii0001.salarizare set orelucrate = 0 where idpers = 3;"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, cod, zilecmu, zilecma, sumacmu, sumacma) "
             "values (3, 10, 2012, '01', 2, 10, 200, 900)");
    mesaje->Answer(mrNo);
    Ruleaza([] { liste()->QuenorButtonClick(3); });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Unul(r, "titlu"), QStringLiteral("Stat concedii medicale"));
    EXPECT_EQ(Numite(r, "sect"), QStringList{"BIROU"});
    EXPECT_EQ(Numite(r, "nume"), QStringList{"CODRU DAN"});
    EXPECT_EQ(Unul(r, "zilecmu"), QStringLiteral("2"));
    EXPECT_EQ(Unul(r, "zilecmbfunass"), QStringLiteral("10"));
    EXPECT_EQ(Unul(r, "suma_cmu"), QStringLiteral("200"));
    EXPECT_EQ(Unul(r, "suma_cma"), QStringLiteral("900"));
    // The gross 200 + 900 = 1100 less what is taken of it; no deductions.
    const auto numar = [&r](const char* c) { return Unul(r, c).toLongLong(); };
    EXPECT_EQ(numar("salbrut"), 1100);
    EXPECT_EQ(Unul(r, "retineri"), QStringLiteral("0"));
    EXPECT_EQ(numar("rest"), 1100 - numar("somaj") - numar("cas") - numar("cass") - numar("impozit"));
    EXPECT_EQ(Unul(r, "trest"), Unul(r, "rest"));
    EXPECT_EQ(Unul(r, "ttrest"), Unul(r, "rest"));
    EXPECT_EQ(Unul(r, "totalsectie"), QStringLiteral("BIROU"));
    // One line high, no grid.
    EXPECT_NEAR(qrStatMedicale->Detaliu->Height, 20 * 0.189, 1e-9);
    EXPECT_TRUE(Numite(r, "r1").isEmpty());
    for (const char* cap : {"Nr.crt", "Marca", "Nume", "Functie", "Zile", "Suma", "Unitate", "FUNASS", "FAMBP", "Matern.",
                            "Ingr.c.bolnav", "Total brut", "Retineri", "Rest", "TOTAL", "TOTAL GENERAL", "Pagina:1"})
        EXPECT_TRUE(previzualizari[0].contains(QString::fromLatin1(cap))) << cap;
}

TEST_F(RapoarteSume, MedicalLeaveStatementWithTheDeductionsOneByOne)
{
    // CODRU's whole gross is sick pay of the insurance fund (900): the
    // deduction CAR of 30 is taken of it whole. Four deduction kinds of the
    // settlement: CAR, SINDICAT, CHIRIE and POPRIRE (an advance deduction
    // does not count); he has CAR alone. His stored CAR line says 30 of it
    // falls on the sick pay.
    pg->exec("update salarii0001.salarizare set orelucrate = 0 where idpers = 3;"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, cod, zilecma, sumacma) "
             "values (3, 10, 2012, '01', 10, 900);"
             "insert into salarii0001.retineri(id, denumire, dinavans, prioritate) values (1, 'CAR', false, 1), "
             "(2, 'SINDICAT', false, 2), (3, 'CHIRIE', false, 3), (4, 'POPRIRE', false, 4), (5, 'AVANS CAR', true, 5);"
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma, sumamedical) values "
             "(3, 1, 10, 2012, 30, 30)");
    dm->DetaliiStat = true;
    mesaje->Answer(mrYes);
    Ruleaza([] { liste()->QuenorButtonClick(3); });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    // Only the insurance's leave: the employer's columns are blank.
    EXPECT_TRUE(Numite(r, "zilecmu").isEmpty());
    EXPECT_TRUE(Numite(r, "total_suma_cmu").isEmpty());
    // Four kinds: 18 x ((4 - 1) div 3) + 38 = 56 units high.
    EXPECT_NEAR(qrStatMedicale->Detaliu->Height, 56 * 0.189, 1e-9);
    EXPECT_NEAR(qrStatMedicale->SubsolGrupa->Height, 56 * 0.189, 1e-9);
    EXPECT_FALSE(qrStatMedicale->r[4]->Enabled);
    EXPECT_EQ(Unul(r, "r1"), QStringLiteral("CAR  30"));
    EXPECT_EQ(Unul(r, "r2"), QStringLiteral("SINDICAT"));
    EXPECT_TRUE(qrStatMedicale->r[1]->Font.italic());
    EXPECT_FALSE(qrStatMedicale->r[0]->Font.italic());
    EXPECT_TRUE(Numite(r, "r5").isEmpty());
    // Rest: the gross 900 less contributions, tax and the 30.
    const auto numar = [&r](const char* c) { return Unul(r, c).toLongLong(); };
    EXPECT_EQ(Unul(r, "retineri"), QStringLiteral("30"));
    EXPECT_EQ(numar("rest"), 900 - numar("somaj") - numar("cas") - numar("cass") - numar("impozit") - 30);
    EXPECT_EQ(Unul(r, "tretineri"), QStringLiteral("30"));
    EXPECT_EQ(Unul(r, "ttretineri"), QStringLiteral("30"));
    // The section's and the report's grids: the stored amounts of each kind.
    EXPECT_EQ(Unul(r, "tr1"), QStringLiteral("CAR  30"));
    EXPECT_EQ(Unul(r, "tr2"), QStringLiteral("SINDICAT  0"));
    EXPECT_EQ(Unul(r, "ttr4"), QStringLiteral("POPRIRE  0"));
    Pdf(*rapoarte[0], QStringLiteral("stat_medicale"));
}

TEST_F(RapoarteSume, WorkPointSummaryOfMedicalLeaveAddsUpTheStatementsRows)
{
    // PRODUCTIE at work point 1, BIROU at none; leave for ALBU and CODRU.
    pg->exec("insert into salarii0001.punctelucru(id, denumire) values (1, 'SEDIU');"
             "update salarii0001.sectii set id_punctlucru = 1 where id = 1;"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, cod, zilecmu, zilecma, sumacmu, sumacma) "
             "values (1, 10, 2012, '01', 2, 3, 150, 240), (3, 10, 2012, '01', 0, 5, 0, 400)");
    const QString umf = QStringLiteral("select string_agg(idpers || ':' || denumire || ':' || persoane || ':' || "
                                       "zilecmbfunass || ':' || suma_cma, ' ' order by idpers) from "
                                       "salarii0001.calcul_centralizator_UMF(10, 2012)");
    EXPECT_EQ(Valoare(umf), QStringLiteral("0::1:5:400 1:SEDIU:1:3:240"));
    // The data module's query picks one work point.
    TZQuery* q = extra_dm->qCentralizatorUMF;
    q->Close();
    q->ParamByName("id_punctlucru").SetValue(1);
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("salbrut").AsString(),
              Valoare("select sum(salbrut) from salarii0001.calcul_stat_medicale(10, 2012) where idpers = 1"));
    q->Close();
}

TEST_F(RapoarteSume, MedicalLeaveSummaryByCertificate)
{
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, cod, serie, numar, nrzile, zilecma, medie) "
             "values (1, 10, 2012, '01', 'AB', '123', 5, 3, 45.5)");
    Ruleaza([] { liste()->QuenorButtonClick(11); });
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Unul(r, "TitluRaport"), QStringLiteral("Centralizator Concedii Medicale"));
    EXPECT_EQ(Unul(r, "sect"), QStringLiteral("Sectia: PRODUCTIE"));
    EXPECT_EQ(Unul(r, "nume"), QStringLiteral("ALBU ANA"));
    EXPECT_EQ(Unul(r, "serie"), QStringLiteral("AB"));
    EXPECT_EQ(Unul(r, "nrzile"), QStringLiteral("5"));
    EXPECT_EQ(Unul(r, "zilecma"), QStringLiteral("3"));
    EXPECT_EQ(Unul(r, "medie"), QStringLiteral("45.50"));
    for (const char* cap : {"Nr.crt", "Marca", "Nume", "Cnp", "Numar", "Serie", "Nr. de zile", "Sup.de FUNAS", "Media"})
        EXPECT_TRUE(previzualizari[0].contains(QString::fromLatin1(cap))) << cap;
    // A month without certificates: the title, the listing date, the page.
    pg->exec("delete from salarii0001.concediimedicale");
    Ruleaza([] { liste()->QuenorButtonClick(11); });
    EXPECT_TRUE(Numite(*rapoarte[1], "nume").isEmpty());
    EXPECT_EQ(Numite(*rapoarte[1], "Datal").size(), 1);
    EXPECT_TRUE(previzualizari[1].contains(QStringLiteral("Pagina 1")));
}

TEST_F(RapoarteSume, TicketListsBySection)
{
    // Tickets ALBU 3, BALAN 0, CODRU 2; ALBU had 3 withheld, paid in money.
    pg->exec("update salarii0001.salarizare set numartichete = case idpers when 1 then 3 when 3 then 2 else 0 end, "
             "tichete_retinute = case idpers when 1 then 3 else 0 end, suma_tichete_compensate = case idpers when 1 "
             "then 26 else 0 end, suma_compensare_n = case idpers when 1 then 30 else 0 end");
    auto* ecran = static_cast<TfTicheteEcran*>(fTicheteEcran);
    Ruleaza([ecran] { ecran->QuenorButtonClick(9); }, {0, 1});
    const TQuickRep& numar = *rapoarte[0];
    // By section id: PRODUCTIE (ALBU 3), BIROU (CODRU 2); BALAN's 0 is not listed.
    EXPECT_EQ(Numite(numar, "nume"), (QStringList{"ALBU ANA", "CODRU DAN"}));
    EXPECT_EQ(Numite(numar, "sectia"), (QStringList{"PRODUCTIE", "BIROU"}));
    EXPECT_EQ(Numite(numar, "sectieTotal"), (QStringList{"PRODUCTIE", "BIROU"}));
    EXPECT_EQ(Numite(numar, "totalSectie"), (QStringList{"3", "2"}));
    EXPECT_EQ(Unul(numar, "total_numartichete"), QStringLiteral("5"));
    for (const char* cap : {"Tichete de masa", "Nr. crt.", "C.N.P.", "Nr.tichete comandate", "Total tichete",
                            "Total tichete comandate"})
        EXPECT_TRUE(previzualizari[0].contains(QString::fromLatin1(cap))) << cap;
    // The compensated tickets: 3 x 8.5 = 25.5, printed 26.
    Ruleaza([ecran] { ecran->QuenorButtonClick(8); }, {1});
    const TQuickRep& comp = *rapoarte[1];
    EXPECT_EQ(Numite(comp, "nume"), QStringList{"ALBU ANA"});
    EXPECT_EQ(Unul(comp, "QRLabel9"), QStringLiteral("26"));
    EXPECT_EQ(Unul(comp, "sectie_tichete_retinute"), QStringLiteral("3"));
    EXPECT_EQ(Unul(comp, "sectie_suma_compensare_n"), QStringLiteral("30"));
    // The summary per section, with its total and date.
    Ruleaza([ecran] { ecran->QuenorButtonClick(10); });
    const TQuickRep& cent = *rapoarte[2];
    EXPECT_EQ(Numite(cent, "denumire"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(Numite(cent, "nrtichete"), (QStringList{"2", "3"}));
    EXPECT_EQ(Unul(cent, "total_nrtichete"), QStringLiteral("5"));
    EXPECT_EQ(Numite(cent, "Datal").size(), 1);
}

TEST_F(RapoarteSume, AdvanceStatementHeadsItsDeductionColumnsWithTheirNames)
{
    // Two deductions of the advance (CAR, SINDICAT) and one of the
    // settlement; ALBU 310 less CAR 10, card 100: rest 300, cash 200.
    pg->exec("insert into salarii0001.retineri(id, denumire, dinavans) values (1, 'CAR', true), (2, 'SINDICAT', true),"
             " (3, 'CHIRIE', false);"
             "update salarii0001.salarizare set avans = case idpers when 1 then 310 when 2 then 300 else 0 end;"
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) values"
             " (1, 1, 10, 2012, 10), (1, 3, 10, 2012, 500);"
             "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, sumaavans) values (1, 10, 2012, 1, 100)");
    Ruleaza([] { static_cast<TfAvans*>(fAvans)->QuenorButtonClick(2); }, {1});
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Unul(r, "TitluRaport"), QStringLiteral("STAT PLATA AVANS"));
    EXPECT_EQ(Unul(r, "r1"), QStringLiteral("CAR"));
    EXPECT_EQ(Unul(r, "r2"), QStringLiteral("SINDICAT"));
    EXPECT_EQ(Unul(r, "r3"), QString());
    // The third and fourth columns, and the one of the further deductions,
    // print nothing.
    EXPECT_TRUE(Numite(r, "e3").isEmpty());
    EXPECT_TRUE(Numite(r, "t4").isEmpty());
    EXPECT_TRUE(Numite(r, "e5").isEmpty());
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
    EXPECT_EQ(Numite(r, "e1"), (QStringList{"10", "0"}));
    EXPECT_EQ(Numite(r, "restavans"), (QStringList{"300", "300"}));
    EXPECT_EQ(Numite(r, "numerar"), (QStringList{"200", "300"}));
    EXPECT_EQ(Unul(r, "t1"), QStringLiteral("10"));
    EXPECT_EQ(Unul(r, "total_numerar"), QStringLiteral("500"));
    for (const char* cap : {" Nr.Crt.", "Tarifar", "Suma", "Rest avans", "Card", "Avans casierie", "Semnatura", "Total:",
                            "Certificam corectitudinea si exactitatea datelor,"})
        EXPECT_TRUE(previzualizari[0].contains(QString::fromLatin1(cap))) << cap;
    EXPECT_FALSE(mesaje->Shown(QStringLiteral("Atentie!!!Sume avans pe minus")));
}

TEST_F(RapoarteSume, SeriesDialogRefusesARangeThatRunsBackwards)
{
    fSerii->dela->setText(QStringLiteral("0000500"));
    fSerii->panala->setText(QStringLiteral("0000499"));
    ModalHookScope hook([](TForm& f) {
        if (&f == fSerii)
            fSerii->JvXPButton1Click();
    });
    fSerii->ShowModal();
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Seria de inceput este mai mare decat seria de sfarsit !")));
    EXPECT_NE(fSerii->ModalResult(), mrOk);
}
