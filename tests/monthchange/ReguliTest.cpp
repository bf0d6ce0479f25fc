// The rules of the new month one by one, on small companies: December to
// January, the figures of the years, the switches of the timesheet, a
// section or a house gone, the seniority bands, the May 2011 split.
#include "LunaDb.h"

#include "tests/support/TestFiles.h"

using namespace monthchange;

namespace {

// One person of an active section, 8 hours a day, in the month's row.
const char* const kUnAngajat =
    "set search_path = salarii0001, public;"
    "insert into sectii(id, denumire, tip) values (1, 'BIROU', 1), (2, 'PASIVI', 0);"
    "insert into sporuri(id, denumire, modcalcul, permanent) values (1, 'Spor vechime', 0, true), (3, 'Spor toxic', 2, "
    "false);"
    "insert into transev(dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 10, 10), (10, 15, 15);"
    "insert into personal(id, nume, prenume, idsectie, orepezi, vechime_ll, vechime_aa) values (1, 'ALBU', 'Ana', 1, 8,"
    " 11, 4);"
    "reset search_path";

}  // namespace

TEST_F(LunaDb, DecemberOpensJanuaryOfTheNextYear)
{
    Luna(12, 2012, "idsporvechime = 1, zilelucratoare = 0");
    pg->exec(kUnAngajat);
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values (1, 12, 2012, 2100, 168);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) values (1, 1, 12, 2012,"
             " 5, 0)");
    const RezultatDeschidere r = Deschide();
    EXPECT_EQ(r.lunaNoua, 1);
    EXPECT_EQ(r.anulNou, 2013);
    EXPECT_EQ(Val("select luna || '/' || anul from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("1/2013"));
    // No row of January 2013 in the calendar: 21 days. Days 1 to 15 on
    // Monday to Friday: Tue 1 - Fri 4, 7 - 11, 14, 15 = 11. 2013 has no
    // rule of its own: the wages carry.
    EXPECT_EQ(Randuri("select zilelucratoare, zileavans, salminim, salmediu from salarii0001.parametri where luna = 1 "
                      "and anul = 2013"),
              QStringLiteral("21 11 700 2117"));
    // 8 x 21 = 168 hours; 4 years 11 months become 5 years: 10 %.
    EXPECT_EQ(Randuri("select orelucrate, tarifar from salarii0001.salarizare where luna = 1 and anul = 2013"),
              QStringLiteral("168 2100"));
    EXPECT_EQ(Randuri("select idspor, procent::numeric(4,1), nrore from salarii0001.persoanesporuri where anul = 2013"),
              QStringLiteral("1 10.0 168"));
    // December's parameters hold 0 working days: its calculation pays
    // nothing by the hour (gross 0), and its base counts 21 working days,
    // 168 / 8 = 21 of them worked.
    EXPECT_EQ(Randuri("select luna1, anul1, zl1, zc1, bazacm1, zco1 from salarii0001.bazacalcul"),
              QStringLiteral("12 2012 21 21 0 21"));
}

TEST_F(LunaDb, TheYearsFiguresOverTheCarriedOnes)
{
    struct Caz {
        int luna, anul;     // the month that closes
        const char* asteptat;  // salminim salmediu procentcassangajat of the next one
    } cazuri[] = {
        {12, 2006, "390 2000 6.500"},   // 2007: 390
        {8, 2008, "500 2000 6.500"},    // September 2008: 500
        {9, 2008, "540 2000 6.500"},    // October 2008: 540
        {6, 2008, "500 2000 5.500"},    // July 2008: health 5.5
        {7, 2008, "500 2000 6.500"},    // August 2008 carries July's rate
        {12, 2008, "600 2000 6.500"},   // 2009: 600
        {12, 2009, "650 2000 6.500"},   // 2010: carried
        {5, 2011, "650 2000 6.500"},    // 2011: carried
        {12, 2011, "700 2117 6.500"},   // 2012: 700 and 2117
        {6, 2012, "700 2117 6.500"},    // any month of 2012
        {12, 2012, "650 2000 6.500"},   // 2013: carried
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.luna).arg(c.anul).toStdString());
        pg->exec("delete from salarii0001.parametri");
        Luna(c.luna, c.anul, "salminim = 650, salmediu = 2000, procentcassangajat = 6.5");
        const RezultatDeschidere r = Deschide();
        EXPECT_EQ(Randuri(QStringLiteral("select salminim, salmediu, procentcassangajat from salarii0001.parametri "
                                         "where luna = %1 and anul = %2")
                              .arg(r.lunaNoua)
                              .arg(r.anulNou)),
                  QString::fromLatin1(c.asteptat));
    }
}

TEST_F(LunaDb, AParametersRowOfTheNewMonthAlreadyThereIsOverwrittenAndKeepsItsOwnColumns)
{
    Luna(3, 2013, "procentimpozit = 16, schemacealalta = 'salarii0001'");
    pg->exec("insert into salarii0001.parametri(luna, anul, procentimpozit, schemacealalta, sanatate_sase_virgula_cinci,"
             " zilelucratoare) values (4, 2013, 99, 'salarii0002', true, 3)");
    Deschide();
    // The carried rate and the working days (21: no calendar row) over it;
    // the other schema and the 6.5 % switch are its own.
    EXPECT_EQ(Randuri("select count(*), max(procentimpozit), max(zilelucratoare), max(schemacealalta), "
                      "bool_and(sanatate_sase_virgula_cinci) from salarii0001.parametri where luna = 4"),
              QStringLiteral("1 16.000 21 salarii0002 t"));
}

TEST_F(LunaDb, TheTimesheetSwitchesGiveTheHoursOfTheRowAndOfTheLines)
{
    struct Caz {
        bool initializare, trelmax;
        int sectie;
        const char* asteptat;  // orelucrate; the toxic line's nrore
    } cazuri[] = {
        {true, false, 1, "168;168"},  // 8 x 21
        {false, false, 1, "0;0"},
        {false, true, 1, "0;168"},    // the lines' hours follow Trelmax too
        {true, true, 2, "0;0"},       // a passive section: none
    };
    pg->exec(kUnAngajat);
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.asteptat);
        pg->exec(QStringLiteral("delete from salarii0001.parametri; delete from salarii0001.salarizare; "
                                "delete from salarii0001.persoanesporuri; update salarii0001.personal set idsectie = %1; "
                                "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, suma) values "
                                "(1, 3, 2, 2013, 100)")
                     .arg(c.sectie));
        Luna(2, 2013);
        CerereDeschidere cerere = Cerere();
        cerere.initializarePontaj = c.initializare;
        cerere.trelmax = c.trelmax;
        Deschide(cerere);
        EXPECT_EQ(Val("select orelucrate from salarii0001.salarizare where luna = 3") + u';' +
                      Val("select nrore from salarii0001.persoanesporuri where luna = 3 and idspor = 3"),
                  QString::fromLatin1(c.asteptat));
    }
}

TEST_F(LunaDb, APersonWhoseSectionOrHouseIsGoneCountsAsPassiveAndNotPaidByTheHouse)
{
    Luna(10, 2012);
    pg->exec(kUnAngajat);
    // Section 77 and house 55 do not exist; the other person is in a
    // section of a house that pays the contribution itself.
    pg->exec("insert into salarii0001.casesanatate(id, denumire, casigvirat) values (1, 'CAS AB', true);"
             "update salarii0001.personal set idsectie = 77, idcasaasigurari = 55;"
             "insert into salarii0001.personal(id, nume, idsectie, idcasaasigurari, orepezi) values (2, 'BALAN', 1, 1, 8);"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, cassperantd, cass) values"
             " (1, 10, 2012, 1000, 100, 40), (2, 10, 2012, 1000, 100, 40)");
    Deschide();
    // Counters as they were, no hours; the health amounts 100 + 40 carried
    // for the person without a house that pays.
    EXPECT_EQ(Randuri("select vechime_ll, vechime_aa from salarii0001.personal where id = 1"), QStringLiteral("11 4"));
    EXPECT_EQ(Randuri("select idpers, orelucrate, cassperantd from salarii0001.salarizare where luna = 11 order by 1"),
              QStringLiteral("1 0 140;2 168 0"));
}

TEST_F(LunaDb, SeniorityBandsAndTheSeniorityLine)
{
    pg->exec(kUnAngajat);
    // A band holds its start, not its end; beyond the last band, 0.
    const std::pair<int, int> benzi[] = {{0, 0}, {2, 0}, {3, 5}, {4, 5}, {5, 10}, {9, 10}, {10, 15}, {14, 15}, {15, 0}};
    for (const auto& [ani, procent] : benzi)
        EXPECT_EQ(ProcentSporVechime(*db, QStringLiteral("salarii0001"), ani), procent) << ani;
    // Overlapping bands: the lower start wins ([3,5) over [4,6) at 4 years,
    // [4,6) over [5,10) at 5).
    pg->exec("insert into salarii0001.transev(dela, panala, procvech) values (4, 6, 99)");
    EXPECT_EQ(ProcentSporVechime(*db, QStringLiteral("salarii0001"), 4), 5);
    EXPECT_EQ(ProcentSporVechime(*db, QStringLiteral("salarii0001"), 5), 99);
    pg->exec("delete from salarii0001.transev where dela = 4");

    // Band 0 (1 year): the carried seniority line keeps its own 7 % and no
    // line is added; a seniority allowance the parameters do not name adds
    // none either.
    Luna(10, 2012, "idsporvechime = 1");
    pg->exec("update salarii0001.personal set vechime_ll = 0, vechime_aa = 1;"
             "insert into salarii0001.personal(id, nume, idsectie, orepezi, vechime_aa) values (2, 'BALAN', 1, 8, 7);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma) values (1, 1, 10, 2012,"
             " 7, 0)");
    Deschide();
    EXPECT_EQ(Randuri("select idpers, idspor, procent::numeric(4,1) from salarii0001.persoanesporuri where luna = 11 "
                      "order by 1"),
              QStringLiteral("1 1 7.0;2 1 10.0"));
    pg->exec("delete from salarii0001.parametri; update scheme_salarii set luna = 10");
    Luna(10, 2012, "idsporvechime = 0");
    Deschide();
    EXPECT_EQ(Randuri("select idpers, idspor from salarii0001.persoanesporuri where luna = 11 order by 1"),
              QStringLiteral("1 1"));
}

TEST_F(LunaDb, SumacumulCarriesForSalaryKindSevenOnly)
{
    pg->exec(kUnAngajat);
    for (int tip : {7, 0}) {
        SCOPED_TRACE(tip);
        pg->exec("delete from salarii0001.parametri; delete from salarii0001.salarizare;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, sumacumul) values (1, 4, 2013, 300),"
                 " (1, 5, 2013, 55)");
        Luna(4, 2013, QStringLiteral("tipsalarizare = %1").arg(tip));
        Deschide();
        // Kind 7 takes April's 300; any other leaves May's own 55.
        EXPECT_EQ(Val("select sumacumul from salarii0001.salarizare where luna = 5"),
                  tip == 7 ? QStringLiteral("300") : QStringLiteral("55"));
    }
}

// A school's May 2011 was paid in two schemas: the days of the person's row
// in the other one count in the leave base; no other month reads it.
TEST_F(LunaDb, TheOtherSchemaOfMay2011AddsItsDays)
{
    pg->exec("insert into scheme_salarii(id, nume, numefirma, luna, anul) values (2, 'salarii0002', 'PARTEA 1', 5, 2011)");
    pg->exec(testsupport::DbScript(QStringLiteral("company.sql")).replace(QStringLiteral(":schema"),
                                                                            QStringLiteral("salarii0002")));
    pg->exec(kUnAngajat);
    pg->exec("insert into salarii0002.salarizare(idpers, luna, anul, orelucrate, zileco) values (1, 5, 2011, 40, 3),"
             " (1, 6, 2011, 40, 3)");
    for (int luna : {5, 6}) {
        SCOPED_TRACE(luna);
        pg->exec(QStringLiteral("delete from salarii0001.parametri; delete from salarii0001.bazacalcul;"
                                "delete from salarii0001.salarizare; insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values "
                                "(1, %1, 2011, 2100, 80)")
                     .arg(luna));
        Luna(luna, 2011, "tipsalarizare = 1, schemacealalta = ' salarii0002 '");
        Deschide();
        // 80 / 8 = 10 days here, gross R(2100 x 80 / 168) = 1000; in May
        // also 40 / 8 = 5 days and 3 of holiday there: 18.
        EXPECT_EQ(Randuri("select luna1, zc1, bazacm1 from salarii0001.bazacalcul"),
                  luna == 5 ? QStringLiteral("5 18 1000") : QStringLiteral("6 10 1000"));
    }
}

TEST_F(LunaDb, AnOtherSchemaThatIsNoCompanySchemaIsRefused)
{
    Luna(5, 2011, "tipsalarizare = 1, schemacealalta = 'public; drop'");
    const QString inainte = Amprenta();
    try {
        Deschide();
        FAIL() << "refused expected";
    } catch (const EroareDeschidere& e) {
        EXPECT_EQ(e.motiv, QStringLiteral("Schema \"public; drop\" din parametrii lunii (schema cealalta) nu este o "
                                          "schema de firma valida."));
    }
    EXPECT_EQ(Amprenta(), inainte);
}
