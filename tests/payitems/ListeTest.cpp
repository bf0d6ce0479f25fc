// The lists menu: the personnel list over the ticked sections, the leave
// list with the holiday days due, the premium statement with its transfer
// and the difference statement against a later period of the firm.
#include "AvansDb.h"

#include "payitems/RapoarteListe.h"
#include "payitems/uListe.h"
#include "payroll/uqrStatLichidare.h"
#include "platform/db/ZQuery.h"
#include "shell/uSelLunaPrecedenta.h"
#include "shell/uextra_dm.h"

using namespace payitems;

class Liste : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        CreeazaFerestreleListe();
        new TfSelLunaPrecedenta(nullptr);
        // The payroll sheet, which prints the difference statement.
        new TqrStatLichidare(nullptr);
        // The month's rates; everyone pays every contribution and the tax.
        pg->exec("update salarii0001.parametri set salminim = 700, salmediu = 2117, procentsomajangajat = 0.5, "
                 "procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, deducerepersonala = 0 "
                 "where luna = 10 and anul = 2012;"
                 "update salarii0001.personal set orenormale = 8, platestesomaj = true, platestecas = true, "
                 "platestecass = true, platesteimpozit = true, arefunctiedebaza = true, pensionar = false, "
                 "handicapat = false, norma_inegala = false, inacord = false, bonus_dublu = false, functia = 'MUNCITOR'");
        Reciteste({dm->tPersonal, dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    }
    void TearDown() override
    {
        delete fListe;
        delete fSelLunaPrecedenta;
        delete qrStatLichidare;
        AvansDb::TearDown();
    }
    static TfListe* liste() { return static_cast<TfListe*>(fListe); }
};

TEST_F(Liste, PersonnelListGroupsTheTickedSectionsAndCountsRowsAcrossThem)
{
    pg->exec("update salarii0001.salarizare set orelucrate = case idpers when 3 then 126 else 168 end");
    const QString text = extra_dm->qCalcul->SQL.Text();
    Ruleaza([] { liste()->QuenorButtonClick(1); }, {0, 1});
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    // BIROU comes first in the list of sections (by name), then PRODUCTIE.
    EXPECT_EQ(Numite(r, "sect"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(Numite(r, "totalsectie"), (QStringList{"TOTAL BIROU", "TOTAL PRODUCTIE"}));
    EXPECT_EQ(Numite(r, "NrCrt"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"CODRU DAN", "ALBU ANA", "BALAN ION"}));
    // Base rates: BIROU 2000; PRODUCTIE 1237 + 1500 = 2737; in all 4737.
    EXPECT_EQ(Numite(r, "sectie_tarifar"), (QStringList{"2,000", "2,737"}));
    EXPECT_EQ(Numite(r, "total_tarifar"), QStringList{"4,737"});
    // Hours: 126; 168 + 168 = 336; in all 462.
    EXPECT_EQ(Numite(r, "sectie_orelucrate"), (QStringList{"126", "336"}));
    EXPECT_EQ(Numite(r, "total_orelucrate"), QStringList{"462"});
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("Octombrie - 2012")));
    // The query has its own text again.
    EXPECT_EQ(extra_dm->qCalcul->SQL.Text(), text);
    EXPECT_FALSE(extra_dm->qCalcul->Active());
}

TEST_F(Liste, ListsWithNoSectionTickedShowNothing)
{
    Ruleaza([] { liste()->QuenorButtonClick(1); }, {});
    EXPECT_EQ(aratate, QStringList{"fCereSectii"});
    // The difference statement given up at its first question, the later
    // period of the firm: no section is asked for.
    Ruleaza([] { liste()->QuenorButtonClick(13); }, {}, {}, [](TForm& f) { f.SetModalResult(mrCancel); });
    EXPECT_EQ(aratate, QStringList{"fSelLunaPrecedenta"});
    EXPECT_TRUE(rapoarte.isEmpty());
}

TEST_F(Liste, LeaveListWorksOutTheDaysDueAndDropsItsTable)
{
    // ALBU: 7 years (a band of 5 to 10 years gives 23 days), a name longer
    // than fifty characters; holiday 3 days in January, 2 in February; in
    // October 1 day of medical leave on his row and a certificate of 2 more.
    const QString lung = QStringLiteral("ALBU-POPESCU-IONESCU-GEORGESCU");
    pg->exec(QStringLiteral("update salarii0001.personal set vechime_aa = 7, vechime_ll = 3, nume = '%1', "
                            "prenume = 'ANA-MARIA-ELENA-CRISTINA' where id = 1;"
                            "insert into salarii0001.transev(dela, panala, zileco) values (0, 5, 20), (5, 10, 23);"
                            "insert into salarii0001.salarizare(idpers, luna, anul, zileco, orelucrate) values "
                            "(1, 1, 2012, 3, 400), (1, 2, 2012, 2, 360);"
                            "update salarii0001.salarizare set zilecmu = 1 where idpers = 1 and luna = 10;"
                            "insert into salarii0001.concediimedicale(idpers, luna, anul, zilecmu) values (1, 10, 2012, 2);"
                            "delete from zilelucratoare where anul = 2012;"
                            "insert into zilelucratoare(luna, anul, zilelucratoare) select m, 2012, 20 from "
                            "generate_series(1, 10) m")
                 .arg(lung));
    Reciteste({dm->tPersonal});
    mesaje->Answer(mrNo);
    Ruleaza([] { liste()->QuenorButtonClick(2); }, {1}, {lung + QStringLiteral(" ANA-MARIA-ELENA-CRISTINA")});
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "pers"), QStringList{lung + QStringLiteral("  ANA-MARIA-ELENA-CRISTINA")});
    EXPECT_EQ(Numite(r, "zileco1"), QStringList{"3"});
    EXPECT_EQ(Numite(r, "total_zileco"), QStringList{"5"});
    // October: 1 on the row and 2 on the certificate.
    EXPECT_EQ(Numite(r, "zilecmu10"), QStringList{"3"});
    // 23 days due, 5 taken: 18 left.
    EXPECT_EQ(Numite(r, "concediu"), QStringList{"ZileCO cuvenite 23"});
    EXPECT_EQ(Numite(r, "concediu2"), QStringList{"ZileCO ramase   18"});
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Determin automat zilele de odihna cuvenite ?")));
    const TPgResult t = dm->db->Execute(QStringLiteral("select to_regclass('pg_temp.concedii') is null"));
    EXPECT_EQ(QByteArray(PQgetvalue(t.get(), 0, 0)), "t");

    // Prorated: 200 working days to October; worked (400 + 360) / 8 = 95
    // days plus 5 taken = 100; 23 × 100 / 200 = 11.5, rounded 12; 7 left.
    mesaje->Answer(mrYes);
    Ruleaza([] { liste()->QuenorButtonClick(2); }, {1}, {lung + QStringLiteral(" ANA-MARIA-ELENA-CRISTINA")});
    EXPECT_EQ(Numite(*rapoarte[1], "concediu"), QStringList{"ZileCO cuvenite 12"});
    EXPECT_EQ(Numite(*rapoarte[1], "concediu2"), QStringList{"ZileCO ramase   7"});
}

TEST_F(Liste, DaysDueOfAFirstYearFollowTheMonthsOfSeniority)
{
    struct Caz {
        const char* benzi;
        int ani, luni, cuvenite;
    };
    const Caz cazuri[] = {
        // 7 years, a band of 5 to 10 years of 23 days: 23.
        {"(0, 5, 20), (5, 10, 23)", 7, 0, 23},
        // 0 years and 6 months, a band 0 to 1 of 20 days: 6 × 20 / 12 = 10.
        {"(0, 1, 20)", 0, 6, 10},
        // No band covers 0 years, the table is not empty: 6 × 21 / 12 = 10.5, 11.
        {"(1, 5, 22)", 0, 6, 11},
        // No band at all: 21, not prorated by months.
        {"", 0, 6, 21},
    };
    for (const Caz& c : cazuri) {
        pg->exec(QStringLiteral("delete from salarii0001.transev"));
        if (*c.benzi)
            pg->exec(QStringLiteral("insert into salarii0001.transev(dela, panala, zileco) values %1").arg(QLatin1String(c.benzi)));
        // 4 days taken: left = due - 4; no proration.
        const ZileCuvenite z = CalculeazaZileCuvenite(1, c.ani, c.luni, 8, 4, false);
        EXPECT_EQ(z.cuvenite, c.cuvenite) << c.benzi;
        EXPECT_EQ(z.ramase, c.cuvenite - 4) << c.benzi;
    }
}

TEST_F(Liste, PremiumStatementTransfersTheNetOfTheListedRows)
{
    // ALBU a premium of 1000, BALAN 0, CODRU (BIROU) 500.
    pg->exec("update salarii0001.salarizare set orelucrate = 168, primabruta = case idpers when 1 then 1000 "
             "when 3 then 500 else 0 end, primaneta = 0");
    Reciteste({dm->tSalarizare});
    dm->PrimeAvans = true;
    mesaje->Answer(mrYes);
    Ruleaza([] { liste()->QuenorButtonClick(4); }, {1});
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "nume"), QStringList{"ALBU ANA"});
    // 1000: unemployment 0.5 % = 5, pension 10.5 % = 105, health 5.5 % =
    // 55; tax 16 % of 835 = 133.6, 134; net 1000 - 5 - 105 - 55 - 134 = 701.
    EXPECT_EQ(Numite(r, "prima_impozit"), QStringList{"134"});
    EXPECT_EQ(Numite(r, "prima_nete"), QStringList{"701"});
    EXPECT_EQ(Valoare("select string_agg(idpers || '=' || primaneta, ' ' order by idpers) from salarii0001.salarizare "
                      "where luna = 10"),
              QStringLiteral("1=701 2=0 3=0"));
    EXPECT_EQ(extra_dm->qStatPrime->SQL.Text().trimmed(),
              QStringLiteral("select * from salarii0001.calcul_stat_suma(:idsectie,10,2012,0,0,0,0,0)\nwhere (prima > 0)"));

    // Premiums not paid with the advance: the rows of the month rows, with
    // their persons, so that the transfer writes the rows it shows.
    pg->exec("update salarii0001.salarizare set primaneta = 420 where idpers = 3");
    dm->PrimeAvans = false;
    mesaje->Answer(mrYes);
    Ruleaza([] { liste()->QuenorButtonClick(4); }, {0});
    EXPECT_EQ(Numite(*rapoarte[1], "nume"), QStringList{"CODRU DAN"});
    EXPECT_EQ(Numite(*rapoarte[1], "prima_nete"), QStringList{"420"});
    EXPECT_EQ(Valoare("select primaneta from salarii0001.salarizare where idpers = 3"), QStringLiteral("420"));

    // Without the payroll right nothing is asked and nothing written.
    dm->Logat = true;
    dm->DreptGuest = true;
    pg->exec("update salarii0001.salarizare set primaneta = 0");
    Reciteste({dm->tSalarizare});
    const int intrebari = int(mesaje->Log().size());
    Ruleaza([] { liste()->QuenorButtonClick(4); }, {0});
    EXPECT_EQ(int(mesaje->Log().size()), intrebari);
    EXPECT_EQ(Valoare("select sum(primaneta) from salarii0001.salarizare"), QStringLiteral("0"));
}

TEST_F(Liste, DifferenceStatementAgainstALaterPeriodValidatesThereOnlyWhenAsked)
{
    // A later period of the same firm (November) with the same people, both
    // on the full norm (168 of 21 x 8 hours). ALBU has 1337 there instead of
    // 1237 and a seniority allowance of 15 % instead of 10 %; BALAN has the
    // allowance only there, without a percent until it is validated.
    pg->exec("update salarii0001.salarizare set orelucrate = 168;"
             "insert into salarii0001.sporuri(id, denumire) values (1, 'Spor vechime');"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             "(1, 1, 10, 2012, 10, 0, 0)");
    FirmaNoua(QStringLiteral("salarii0002"), 11, 2012);
    pg->exec("update scheme_salarii set cui = '123' where nume in ('salarii0001', 'salarii0002');"
             "insert into salarii0002.parametri select * from salarii0001.parametri;"
             "insert into salarii0002.sectii select * from salarii0001.sectii;"
             "insert into salarii0002.personal select * from salarii0001.personal;"
             "insert into salarii0002.salarizare select * from salarii0001.salarizare;"
             "update salarii0002.salarizare set tarifar = 1337 where idpers = 1;"
             "insert into salarii0002.sporuri(id, denumire) values (1, 'Spor vechime');"
             "insert into salarii0002.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             "(1, 1, 10, 2012, 15, 0, 0), (2, 1, 10, 2012, null, 0, 0)");
    Firma("salarii0001");
    dm->DetaliiStat = true;
    auto alege = [](TForm& f) {
        if (&f == fSelLunaPrecedenta) {
            int k = Qt::Key_Return;
            fSelLunaPrecedenta->dbgKeyDown(k, 0);
        } else
            f.SetModalResult(mrCancel);
    };
    const QString text = extra_dm->qCalcul->SQL.Text();
    // Cancelled at the sections: nothing validated, nothing printed.
    Ruleaza([] { liste()->QuenorButtonClick(13); }, {}, {}, [&](TForm& f) {
        if (&f == fCereSectii)
            f.SetModalResult(mrCancel);
        else
            alege(f);
    });
    EXPECT_TRUE(rapoarte.isEmpty());
    EXPECT_TRUE(mesaje->Log().empty());
    EXPECT_EQ(Valoare("select coalesce(procent::text, 'null') from salarii0002.persoanesporuri where idpers = 2"),
              QStringLiteral("null"));

    // PRODUCTIE, the validation refused: printed all the same, on the
    // payroll sheet in its difference mode.
    mesaje->Answer(mrNo);
    Ruleaza([] { liste()->QuenorButtonClick(13); }, {1}, {}, alege);
    ASSERT_EQ(rapoarte.size(), 1);
    EXPECT_EQ(rapoarte[0], static_cast<TQuickRep*>(qrStatLichidare));
    EXPECT_EQ(Valoare("select coalesce(procent::text, 'null') from salarii0002.persoanesporuri where idpers = 2"),
              QStringLiteral("null"));
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "d_nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
    // The later period less this one: ALBU's base rate 1337 - 1237 = 100;
    // BALAN's is the same.
    EXPECT_EQ(Numite(r, "d_tarifar"), (QStringList{"100", "0"}));
    // ALBU's allowance, the whole month: there 15 % of 1337 = 200.55, 201;
    // here 10 % of 1237 = 123.7, 124; 201 - 124 = 77 at 15 - 10 = 5 %.
    // BALAN's, without a percent there and absent here: 0.
    EXPECT_EQ(Numite(r, "ql11"), (QStringList{"Spor vechime (5%)  77", "Spor vechime  0"}));
    // Gross: there 1337 + 201 = 1538, here 1237 + 124 = 1361: 177.
    EXPECT_EQ(Numite(r, "d_salbrut"), (QStringList{"177", "0"}));
    // No deduction lines on a difference sheet, its mark on the title.
    EXPECT_TRUE(Numite(r, "ql51").isEmpty());
    EXPECT_EQ(Numite(r, "QRLabel112"), QStringList{"stat diferenta"});
    EXPECT_EQ(Numite(r, "QRLabel157"), QStringList{"PRODUCTIE - Octombrie 2012"});
    EXPECT_EQ(Numite(r, "QRLabel49"), QStringList{"Total PRODUCTIE"});
    EXPECT_EQ(Numite(r, "QRLabel2"), QStringList{"Octombrie - 2012"});
    // The company's address lines are not printed.
    EXPECT_TRUE(Numite(r, "t1").isEmpty());
    // The sheet leaves the difference mode; the query has its text back.
    EXPECT_FALSE(qrStatLichidare->StatDiferenta);
    EXPECT_EQ(qrStatLichidare->SchemaDiferenta, QStringLiteral("salarii0002"));
    EXPECT_EQ(extra_dm->qCalcul->SQL.Text(), text);

    // Accepted: the later period's allowance lines are made whole.
    mesaje->Answer(mrYes);
    Ruleaza([] { liste()->QuenorButtonClick(13); }, {1}, {}, alege);
    EXPECT_TRUE(mesaje->Texts().last().startsWith(QStringLiteral("Se valideaza sporurile in perioada aleasa (salarii0002)")));
    EXPECT_EQ(Valoare("select coalesce(procent::integer::text, 'null') from salarii0002.persoanesporuri "
                      "where idpers = 2"),
              QStringLiteral("0"));
    EXPECT_EQ(rapoarte.size(), 2);

    // Both sections: one sheet each, in the order of the sections, each
    // titled with its own.
    mesaje->Answer(mrNo);
    Ruleaza([] { liste()->QuenorButtonClick(13); }, {0, 1}, {}, alege);
    ASSERT_EQ(previzualizari.size(), 4);
    EXPECT_TRUE(previzualizari[2].contains(QStringLiteral("Total BIROU")));
    EXPECT_TRUE(previzualizari[3].contains(QStringLiteral("Total PRODUCTIE")));
}

TEST_F(Liste, ChangedAllowanceListsNewAndChangedPercentagesAgainstThePreviousMonth)
{
    // VECHIME: ALBU 5 % in September, 10 % in October (changed); BALAN 5 %
    // in both (same); CODRU only in October (new).
    pg->exec("insert into salarii0001.sporuri(id, denumire) values (1, 'VECHIME'), (2, 'ALTUL');"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent) values"
             " (1, 1, 9, 2012, 5), (1, 1, 10, 2012, 10), (2, 1, 9, 2012, 5), (2, 1, 10, 2012, 5), (3, 1, 10, 2012, 15),"
             " (2, 2, 10, 2012, 7)");
    Reciteste({dm->tSporuri});
    Ruleaza([] { liste()->QuenorButtonClick(7); }, {}, {}, [](TForm& f) {
        if (&f != fSelSporuri)
            return f.SetModalResult(mrCancel);
        dm->tSporuri->Locate("id", {1});
        f.SetModalResult(mrOk);
    });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    // By section name: BIROU (CODRU), then PRODUCTIE (ALBU).
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"CODRU DAN", "ALBU ANA"}));
    EXPECT_EQ(Numite(r, "procent"), (QStringList{"15", "10"}));
    EXPECT_EQ(Numite(r, "QRLabel2"), QStringList{"VECHIME   -    Octombrie 2012"});
}

TEST_F(Liste, HiredAndGoneInTheMonthSomeoneBothIsInBothHalves)
{
    pg->exec("update salarii0001.personal set dataangajarii = case id when 1 then date '2012-10-03' when 2 then "
             "date '2012-10-10' else date '2010-01-01' end, dataplecarii = case id when 2 then date '2012-10-25' "
             "when 3 then date '2012-10-31' end");
    Ruleaza([] { liste()->QuenorButtonClick(14); });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "tip"), (QStringList{"Persoane angajate", "Persoane plecate"}));
    // Two blanks between the names; the running number goes on across both groups.
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"ALBU  ANA", "BALAN  ION", "BALAN  ION", "CODRU  DAN"}));
    EXPECT_EQ(Numite(r, "NrCrt"), (QStringList{"1", "2", "3", "4"}));
    // Hired ALBU and BALAN, gone BALAN and CODRU: 2 and 2, 4 in all.
    EXPECT_EQ(Numite(r, "tttip"), (QStringList{"Total persoane angajate:", "Total persoane plecate:"}));
    EXPECT_EQ(Numite(r, "numarGrup"), (QStringList{"2", "2"}));
    EXPECT_EQ(Numite(r, "numarTotal"), QStringList{"4"});
    EXPECT_EQ(Numite(r, "anul"), QStringList{"2012"});
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("Persoane angajate/plecate in luna curenta")));
}

TEST_F(Liste, PremiumPayslipsOfOneSectionAreThoseOfTheTickedPersonsAndTheVacationStatementKeepsNoTitle)
{
    // ALBU a premium of 1000, BALAN none: with one section the ticked
    // persons' payslips whatever their premium.
    pg->exec("update salarii0001.salarizare set orelucrate = 168, primabruta = case idpers when 1 then 1000 else 0 end, "
             "primavacanta = case idpers when 2 then 400 else 0 end");
    Ruleaza([] { liste()->QuenorButtonClick(5); }, {1}, {"ALBU ANA", "BALAN ION"});
    ASSERT_EQ(rapoarte.size(), 1);
    EXPECT_EQ(Numite(*rapoarte[0], "nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
    // 1000 as worked out for the statement: 701 net.
    EXPECT_EQ(Numite(*rapoarte[0], "prima_nete"), (QStringList{"701", "0"}));
    EXPECT_FALSE(dm->tPersonal->Filtered());
    // The vacation premiums: every row of the function, BALAN's 400:
    // 2 + 42 + 22 = 66 of contributions (0.5 %, 10.5 %, 5.5 %, halves up),
    // tax 16 % of 334 = 53.44, 53; net 400 - 66 - 53 = 281.
    Ruleaza([] { liste()->QuenorButtonClick(12); }, {1});
    EXPECT_EQ(Numite(*rapoarte[1], "titlu"), QStringList{"Stat prime  de vacanta"});
    EXPECT_EQ(Numite(*rapoarte[1], "nume"), QStringList{"BALAN ION"});
    EXPECT_EQ(Numite(*rapoarte[1], "prima_nete"), QStringList{"281"});
    EXPECT_EQ(qrStatPrime->titlu->Caption, QStringLiteral("STAT PLATA PRIME"));
}

TEST_F(Liste, BonusStatementTransfersTheNetOfEveryListedPerson)
{
    // ALBU a bonus of 500, CODRU (BIROU) 100; both sections, transfer asked.
    pg->exec("update salarii0001.salarizare set orelucrate = 168, stimulente = case idpers when 1 then 500 "
             "when 3 then 100 else 0 end, stimulente_nete = 0");
    Reciteste({dm->tSalarizare});
    mesaje->Answer(mrYes);
    Ruleaza([] { liste()->QuenorButtonClick(8); }, {0, 1});
    ASSERT_EQ(rapoarte.size(), 2);
    EXPECT_EQ(mesaje->Texts().first(), QStringLiteral("Doriti transfer al sumei nete pe stimulent acordat?"));
    // 500: 0.5 % = 2.5, 3; 10.5 % = 52.5, 53; 5.5 % = 27.5, 28 (halves up);
    // tax 16 % of 500 - 84 = 416: 66.56, 67; net 500 - 84 - 67 = 349.
    // 100: 0.5, 1; 10.5, 11; 5.5, 6; tax 16 % of 82 = 13.12, 13; net 69.
    // One statement per section (BIROU first); the last one prepared is PRODUCTIE's.
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("CODRU DAN")));
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("69")));
    EXPECT_EQ(Numite(*rapoarte[1], "stimulente_nete"), QStringList{"349"});
    EXPECT_EQ(Valoare("select string_agg(idpers || '=' || stimulente_nete, ' ' order by idpers) from "
                      "salarii0001.salarizare where luna = 10"),
              QStringLiteral("1=349 2=0 3=69"));
}

TEST_F(Liste, MedicalLeaveStatementOnlyFromInsuranceHidesTheUnitsPart)
{
    // ALBU: a certificate of 3 days paid by the unit and 2 by insurance.
    pg->exec("update salarii0001.salarizare set orelucrate = 128 where idpers = 1;"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, cod, zilecmu, zilecma, sumacmu, sumacma) "
             "values (1, 10, 2012, '01', 3, 2, 250, 180)");
    mesaje->Answer(mrNo);
    Ruleaza([] { liste()->QuenorButtonClick(3); });
    ASSERT_EQ(rapoarte.size(), 1);
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Doriti doar concediile suportate din asigurari?")));
    EXPECT_EQ(Numite(*rapoarte[0], "nume"), QStringList{"ALBU ANA"});
    EXPECT_EQ(Numite(*rapoarte[0], "sect"), QStringList{"PRODUCTIE"});
    EXPECT_EQ(Numite(*rapoarte[0], "zilecmu").size(), 1);
    mesaje->Answer(mrYes);
    Ruleaza([] { liste()->QuenorButtonClick(3); });
    EXPECT_TRUE(qrStatMedicale->DoarAsigurari);
    EXPECT_EQ(Numite(*rapoarte[1], "nume"), QStringList{"ALBU ANA"});
    EXPECT_TRUE(Numite(*rapoarte[1], "zilecmu").isEmpty());
    EXPECT_TRUE(Numite(*rapoarte[1], "total_suma_cmu").isEmpty());
}
