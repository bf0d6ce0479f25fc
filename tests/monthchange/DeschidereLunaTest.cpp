// The month change of a company of a few varied persons, October to
// November 2012, read back column by column; every figure worked out here
// from the rules (calcul_stat's for the closing month's calculation).
#include "FirmaVariata.h"

using namespace monthchange;

TEST_F(FirmaVariata, TheCompanyMovesToTheNextMonth)
{
    const RezultatDeschidere r = Deschide();
    EXPECT_EQ(r.lunaNoua, 11);
    EXPECT_EQ(r.anulNou, 2012);
    EXPECT_FALSE(r.parametriEsuati);
    // DOBRE works 40 hours with no daily norm: they count no day.
    EXPECT_EQ(r.faraNorma, QStringList{"DOBRE Dana"});
    EXPECT_EQ(Val("select luna || '/' || anul from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("11/2012"));
}

TEST_F(FirmaVariata, TheSeniorityCountersMoveForTheActiveSectionsOnly)
{
    Deschide();
    // ll aa / teaching ll aa / work ll aa. ALBU: 11+1 = 12 -> 0 and a year
    // more (4 -> 5); 3 -> 4; empty counters become month 1, year 0. BALAN:
    // 2 -> 3; 0 -> 1; 5 -> 6. CODRU is in a passive section: unchanged.
    // DOBRE: empty -> 1 0; teaching 11 -> 0 and 9 -> 10; empty -> 1 0.
    EXPECT_EQ(Randuri("select id, vechime_ll, vechime_aa, vechime_invatamant_ll, vechima_invatamant_aa, "
                      "vechime_munca_ll, vechime_munca_aa from salarii0001.personal order by id"),
              QStringLiteral("1 0 5 4 2 1 0;2 3 7 1 0 6 30;3 11 9 11 9 11 9;4 1 0 0 10 1 0"));
}

TEST_F(FirmaVariata, EveryPersonGetsTheNewMonthsRowWithTheCarriedValues)
{
    Deschide();
    // October as calcul_stat computed it (frozen by step 1; CODRU, in a
    // passive section, keeps his stored row):
    //   ALBU  cass = R(2405 x 5.5 %) = R(132.275) = 132, debt 0;
    //   BALAN cass = R(840 x 5.5 %) = R(46.2) = 46;
    //   DOBRE cass = R(250 x 5.5 %) = R(13.75) = 14.
    // orelucrate: 8 h x 22 days = 176 for the active persons with a norm;
    // 0 for CODRU (passive) and DOBRE (no norm).
    // avans carried (pastrareavans), pensions carried (pastrezpensii).
    // cassperantd: ALBU 100 + 132 = 232; BALAN's house pays itself: 0;
    // CODRU 0 + 0; DOBRE 0 + 14.
    // debit_anterior: October's debit_urmator (CODRU's stored 250).
    EXPECT_EQ(Randuri("select idpers, orelucrate, tarifar, gratuitati, baza2009, bazaplora, valoarecuponpensie, "
                      "debit_anterior, avans, pensiiocupationale, cassperantd, sumacumul from salarii0001.salarizare "
                      "where luna = 11 and anul = 2012 order by idpers"),
              QStringLiteral("1 176 2100 30 1500 0 0 0 500 50 232 0;"
                             "2 176 1680 0 0 0 0 0 0 0 0 0;"
                             "3 0 1000 0 0 0 0 250 0 0 0 0;"
                             "4 0 1050 0 0 0 0 0 0 0 14 0"));
    // DOBRE's row was there: its holiday days and pays stay, everything of
    // the reset list is 0 again (salbrut 999 was there); a new row has 0.
    EXPECT_EQ(Randuri("select idpers, zileco, sumaco, avansco, salbrut, debit_urmator, cass, cs_st, imp_st, "
                      "cususpendare from salarii0001.salarizare where luna = 11 and anul = 2012 order by idpers"),
              QStringLiteral("1 0 0 0 0 0 0 f f f;2 0 0 0 0 0 0 f f f;3 0 0 0 0 0 0 f f f;4 5 1200 300 0 0 0 f f f"));
    EXPECT_EQ(Val("select count(*) from salarii0001.salarizare where luna = 11 and anul = 2012"), QStringLiteral("4"));
}

TEST_F(FirmaVariata, AllowanceLinesTakeTheSeniorityBandAndDeductionsCarryWhenTheyAreKept)
{
    Deschide();
    // idpers idspor procent suma nrore:
    // ALBU has 5 years now: band [5,10) gives 10 instead of October's 5;
    //   hours 8 x 22 = 176 on every carried line.
    // BALAN, 7 years, had no seniority line: one at 10, no sum, no hours.
    // CODRU (passive): his line without hours; 9 years give a seniority
    //   line at 10; 9 years of teaching give no stability line.
    // DOBRE: November's line is gone; no years, no seniority; 10 years of
    //   teaching as a didactic-auxiliary: the stability line at 15.
    EXPECT_EQ(Randuri("select idpers, idspor, procent::numeric(5,1), suma, nrore from salarii0001.persoanesporuri "
                      "where luna = 11 and anul = 2012 order by idpers, idspor"),
              QStringLiteral("1 1 10.0 0 176;1 3 0.0 200 176;2 1 10.0 0 0;3 1 10.0 0 0;3 3 0.0 150 0;4 2 15.0 0 0"));
    // The rent carries over, the fine does not.
    EXPECT_EQ(Randuri("select idpers, idretinere, suma from salarii0001.persoaneretineri where luna = 11 order by 1, 2"),
              QStringLiteral("1 1 300"));
    // October's lines stay as they were.
    EXPECT_EQ(Val("select count(*) from salarii0001.persoanesporuri where luna = 10"), QStringLiteral("3"));
    EXPECT_EQ(Val("select count(*) from salarii0001.persoaneretineri where luna = 10"), QStringLiteral("2"));
}

// Tables of the server's superuser that inherit the month's allowance lines
// and the month rows (his lines of October and of November beside the
// program's, his month row of ALBU): the month change's calculation reads
// the tables whole, so the month change is refused before it begins, naming
// each, and nothing of his nor of the company changes. Once he undoes the
// inheritance, the month change runs: his rows stay as they were, none is
// carried into the program's tables, and the program's November lines are
// those of the company without his tables.
TEST_F(FirmaVariata, AServerAdministratorsTableThatInheritsTheLinesKeepsItsRowsAndGivesNone)
{
    pg->exec("create table salarii0001.adm_spor (nota text) inherits (salarii0001.persoanesporuri);"
             "insert into salarii0001.adm_spor (id, idpers, idspor, luna, anul, procent, suma, nrore, nota) values "
             "(9001, 2, 3, 10, 2012, 0, 777, 0, 'x'), (9002, 1, 3, 11, 2012, 0, 55, 0, 'y');"
             "create table salarii0001.adm_salarizare () inherits (salarii0001.salarizare);"
             "insert into salarii0001.adm_salarizare (id, idpers, luna, anul, tarifar) values (9003, 1, 10, 2012, 9999)");
    const auto md5 = [&] {
        return Val("select md5(string_agg(t::text, '|' order by t.id)) from salarii0001.adm_spor t") +
               Val("select md5(string_agg(t::text, '|' order by t.id)) from salarii0001.adm_salarizare t");
    };
    const QString inainte = md5();
    const QString firma = Amprenta();
    const QString el = Val("select current_user");
    try {
        Deschide();
        ADD_FAILURE() << "the month changed";
    } catch (const monthchange::EroareDeschidere& e) {
        EXPECT_EQ(e.pas, QString());
        EXPECT_EQ(e.motiv,
                  QStringLiteral("Firma salarii0001 nu poate fi folosita: tabela salarii0001.adm_spor (a lui %1) "
                                 "mosteneste tabela salarii0001.persoanesporuri a programului (ALTER TABLE "
                                 "salarii0001.adm_spor NO INHERIT salarii0001.persoanesporuri); tabela "
                                 "salarii0001.adm_salarizare (a lui %1) mosteneste tabela salarii0001.salarizare a "
                                 "programului (ALTER TABLE salarii0001.adm_salarizare NO INHERIT "
                                 "salarii0001.salarizare). Programul ar citi, ar scrie si ar sterge randurile tabelei "
                                 "mostenitoare odata cu ale firmei. Administratorul serverului desface intai "
                                 "mostenirea (sau o desface scriptul programului la urmatoarea pornire); nimic nu "
                                 "s-a scris.")
                      .arg(el));
    }
    EXPECT_EQ(md5(), inainte);
    EXPECT_EQ(Amprenta(), firma);

    pg->exec("alter table salarii0001.adm_spor no inherit salarii0001.persoanesporuri;"
             "alter table salarii0001.adm_salarizare no inherit salarii0001.salarizare");
    Deschide();
    EXPECT_EQ(md5(), inainte);
    EXPECT_EQ(Randuri("select id, idpers, idspor, luna, suma, nota from salarii0001.adm_spor order by id"),
              QStringLiteral("9001 2 3 10 777 x;9002 1 3 11 55 y"));
    // As in a company without his table (AllowanceLinesTake...): BALAN's
    // October line of his is not carried.
    EXPECT_EQ(Randuri("select idpers, idspor, procent::numeric(5,1), suma, nrore from only salarii0001.persoanesporuri "
                      "where luna = 11 and anul = 2012 order by idpers, idspor"),
              QStringLiteral("1 1 10.0 0 176;1 3 0.0 200 176;2 1 10.0 0 0;3 1 10.0 0 0;3 3 0.0 150 0;4 2 15.0 0 0"));
}

TEST_F(FirmaVariata, TheClosingStepsCarryTheAccountsAndOpenTheOtherTables)
{
    Deschide();
    // ALBU's two banks carried with their amounts at 0; BALAN's November
    // row of bank 1 takes October's account, its five amounts 0 and keeps
    // its holiday advance (77); the deleted person's account stays behind.
    EXPECT_EQ(Randuri("select idpers, idbanca, simbol, nr_cont, sumalichidare, sumaavans, sumaprima, sumasal13, "
                      "sumastimulent, avansco from salarii0001.conturilabanci where luna = 11 order by idpers, idbanca"),
              QStringLiteral("1 1 BTRL RO01 0 0 0 0 0 0;1 2 RNCB RO02 0 0 0 0 0 0;2 1 BTRL RO03 0 0 0 0 0 77"));
    // One statement row for the beneficiary that had none; the other keeps its own.
    EXPECT_EQ(Randuri("select idpers, coalesce(suma_calc, -1) from salarii0001.stat_social where luna = 11 order by 1"),
              QStringLiteral("1 -1;2 123"));
    EXPECT_EQ(Randuri("select rand, suma_datorata, suma_deductibila, suma_plata, suma_recuperat from salarii0001.d100 "
                      "union all select rand, suma_datorata, suma_deductibila, suma_plata, suma_recuperat from "
                      "salarii0001.d102"),
              QStringLiteral("1 0 0 0 0;1 0 0 0 0"));
    EXPECT_EQ(Val("select (select count(*) from salarii0001.justificari) + (select count(*) from salarii0001.asigurata)"
                  " + (select count(*) from salarii0001.asiguratb) + (select count(*) from salarii0001.asiguratc)"
                  " + (select count(*) from salarii0001.asiguratd)"),
              QStringLiteral("0"));
    // Each agreement person gets one row of the month, every amount 0.
    EXPECT_EQ(Randuri("select idpers, zile, venit, suma_card, sumadeducere, somaj, cas, cass, impozit, salnet, "
                      "restplata from salarii0001.sdda where luna = 11 order by idpers"),
              QStringLiteral("1 1 0 0 0 0 0 0 0 0 0;2 1 0 0 0 0 0 0 0 0 0"));
}

TEST_F(FirmaVariata, TheNewMonthsParametersCarryTheRatesAndTakeTheYearsFigures)
{
    Deschide();
    // November 2012: 22 working days from the calendar; days 1 to 15 on
    // Monday to Friday: Thu 1, Fri 2, 5-9, 12-15 = 11; 2012's minimum and
    // average wage; the rates, the switches and the settings' options
    // carried; the other schema and the 6.5 % switch are not.
    EXPECT_EQ(Randuri("select luna, anul, zilelucratoare, zileavans, salminim, salmediu, procentcassangajat, "
                      "procentcasangajat, procentimpozit, deducerepersonala, idsporvechime, idsporfidelitate, "
                      "pastrareavans, restplata_pozitiv, statinzero, statavansinzero, trec_co_pe_avans, "
                      "limita_impozit_tichete, tichetbrut, procentoresup1, coalesce(schemacealalta, '-'), "
                      "coalesce(sanatate_sase_virgula_cinci::text, '-') from salarii0001.parametri where luna = 11"),
              QStringLiteral("11 2012 22 11 700 2117 5.500 10.500 16.000 250.00 1 2 t t t t t 150 9.00 175.000 - -"));
}

TEST_F(FirmaVariata, TheClosingMonthKeepsItsCalculationAndTheLeaveBasesRoll)
{
    Deschide();
    // ALBU, October: salary 2100 for 168 of 168 hours, seniority 5 % of
    // 2100 = 105 (permanent), toxic 200: gross 2405; unemployment
    // R(12.025) = 12, pension R(252.525) = 253, health 132; net income 2008;
    // deduction 250 x (3000 - 2405) / 2000 = 74.375 -> 75 -> 80; tax
    // R((2008 - 80) x 16 %) = R(308.48) = 308; net 1700; after the advance
    // 1200, the rent and the fine 400: rest 800. spor1/spor2 are the
    // permanent and the other allowances; the base salary 2100 + 105.
    EXPECT_EQ(Randuri("select salbrut, somaj, cas, cass, impozit, salnet, retineri, restplata, spor1, spor2, "
                      "salbazalucrat, pensiiocupationale from salarii0001.salarizare where idpers = 1 and luna = 10"),
              QStringLiteral("2405 12 253 132 308 1700 400 800 105 200 2205 50"));
    // CODRU's section is passive: his row is not recalculated.
    EXPECT_EQ(Val("select salbrut || ' ' || debit_urmator from salarii0001.salarizare where idpers = 3 and luna = 10"),
              QStringLiteral("0 250"));

    const QString sloturi = QStringLiteral(
        "select idpers, luna1, anul1, zl1, zc1, bazacm1, luna2, anul2, zl2, zc2, bazacm2, luna12, anul12, bazacm12, "
        "zco1, bazaco1, zco2, bazaco2, zco3, bazaco3 from salarii0001.bazacalcul order by idpers");
    // ALBU had no base row: slot 1 October, 168 / 8 = 21 days of 21, base
    // the gross 2405 (a day's average 2405 div 21 = 114 is under 12 x 700
    // / 21 = 400); holiday base the salary worked 2100.
    // BALAN: 84 / 8 = 10.5 -> 11 days, gross R(1680 x 84 / 168) = 840;
    // September moves to slot 2, October 2011 falls out of slot 12; the
    // holiday window moves too.
    // DOBRE: no norm, so only her 5 days of holiday count; gross = holiday
    // pay R(5 x 1050 / 21) = 250, which is also the holiday base.
    EXPECT_EQ(Randuri(sloturi), QStringLiteral("1 10 2012 21 21 2405 0 0 0 0 0 0 0 0 21 2100 0 0 0 0;"
                                               "2 10 2012 21 11 840 9 2012 20 20 1600 0 0 0 21 840 20 1900 21 1800;"
                                               "4 10 2012 21 5 250 0 0 0 0 0 0 0 0 21 250 0 0 0 0"));
}

TEST_F(FirmaVariata, ThePayrollOfTheNewMonthHasTheRaisedSeniority)
{
    Deschide();
    // ALBU, November: 176 of 22 x 8 = 176 hours, salary 2100; seniority now
    // 10 % = 210; toxic 200: gross 2510. Unemployment R(12.55) = 13, pension
    // R(263.55) = 264, health R(138.05) = 138; net income 2095; deduction
    // 250 x 490 / 2000 = 61.25 -> 62 -> 70; tax R(2025 x 16 %) = 324; net
    // 1771; the advance carried 500 and the rent 300 leave 971.
    // BALAN: 1680 and a new seniority line of 10 % = 168: gross 1848; no
    // unemployment (pensioner); pension R(194.04) = 194, health R(101.64) =
    // 102; net income 1552; deduction (250 + 2 x 100) x 1152 / 2000 = 259.2
    // -> 260; tax R(1292 x 16 %) = R(206.72) = 207; net and rest 1345.
    EXPECT_EQ(Randuri("select idpers, sporuri1, sporuri2, salbrut, somaj, cas, cass, deducere, impozit, salnet, "
                      "restplata from salarii0001.calcul_stat(1, 11, 2012, 0, 0, 1) where idpers in (1, 2) "
                      "order by idpers"),
              QStringLiteral("1 210 200 2510 13 264 138 70 324 1771 971;2 168 0 1848 0 194 102 260 207 1345 1345"));
}
