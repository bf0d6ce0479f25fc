// The data check and repair, each button's work on a small company.
#include "LunaDb.h"
#include "monthchange/Integritate.h"

#include <gtest/gtest.h>

// Each test seeds rows through pg, runs the repairs through db and reads back through pg, a second
// connection, so only what was committed is checked.
class IntegritateDb : public LunaDb {
protected:
    QString s = QStringLiteral("salarii0001");
};

TEST_F(IntegritateDb, EmptyNumbersBecomeZeroButNeverAnIdColumn)
{
    // Salary row 1 is of 2012 and row 2 of 2009: the repair is not tied to one year. The 8 hours
    // of row 2 must survive it.
    pg->exec("set search_path = salarii0001, public;"
             "insert into personal(id, nume, orepezi, idsectie) values (1, 'A', null, null);"
             "insert into salarizare(id, idpers, luna, anul, tarifar, orelucrate, idgrilaplora) values"
             " (1, 1, 3, 2012, null, null, null), (2, 1, 3, 2009, null, 8, null);"
             "insert into persoaneretineri(id, idpers, idretinere, luna, anul, suma, procent) values"
             " (1, null, null, 3, 2012, null, null);");
    monthchange::CorecteazaNuleSalarizare(*db, s);
    // An id column left null means no link, while a 0 would name a row. coalesce writes the null
    // as a word, so that it can be told from 0.
    EXPECT_EQ(Randuri("select id, tarifar, orelucrate, coalesce(idgrilaplora::text, 'null') from salarii0001.salarizare "
                      "order by id"),
              QStringLiteral("1 0 0 null;2 0 8 null"));
    EXPECT_EQ(Randuri("select orepezi, coalesce(idsectie::text, 'null') from salarii0001.personal"),
              QStringLiteral("0.00 null"));
    monthchange::CorecteazaNuleRetineri(*db, s);
    EXPECT_EQ(Randuri("select suma, procent, coalesce(idpers::text, 'null'), coalesce(idretinere::text, 'null') "
                      "from salarii0001.persoaneretineri"),
              QStringLiteral("0 0.000 null null"));
}

TEST_F(IntegritateDb, NoteSharesAreCappedAtAHundredInTheOrderOfTheirIds)
{
    // Person 1: 60, 30, 30 -> 60, 30, 10 (100 - 90 left for the third);
    // 2: 100, 20 -> 100; 3: 50, 50, 10 -> 50, 50; 4: 40, 30 unchanged.
    pg->exec("insert into salarii0001.persoane_note(id, idpers, idnota, procent) values"
             " (1, 1, 1, 60), (2, 1, 2, 30), (3, 1, 3, 30), (4, 2, 1, 100), (5, 2, 2, 20),"
             " (6, 3, 1, 50), (7, 3, 2, 50), (8, 3, 3, 10), (9, 4, 1, 40), (10, 4, 2, 30)");
    // taiate counts the shares lowered to what was left, here id 3; sterse those deleted because
    // nothing was left, ids 5 and 8. No share stays at 0.
    const monthchange::RezultatNote r = monthchange::PlafoneazaNotele(*db, s);
    EXPECT_EQ(r.taiate, 1);
    EXPECT_EQ(r.sterse, 2);
    EXPECT_EQ(Randuri("select id, idpers, idnota, procent::int from salarii0001.persoane_note order by id"),
              QStringLiteral("1 1 1 60;2 1 2 30;3 1 3 10;4 2 1 100;6 3 1 50;7 3 2 50;9 4 1 40;10 4 2 30"));
}

TEST_F(IntegritateDb, DuplicatePayRowsOfTheYearKeepTheNewest)
{
    // Rows as an old copy may hold them, before one row per person and month
    // was enforced.
    pg->exec("drop index salarii0001.salarizare_idpers_luna_anul_key;"
             "insert into salarii0001.salarizare(id, idpers, luna, anul, tarifar) values"
             " (1, 1, 3, 2012, 100), (5, 1, 3, 2012, 500), (3, 1, 3, 2012, 300), (2, 2, 3, 2012, 200),"
             " (6, 1, 3, 2011, 1), (7, 1, 3, 2011, 2)");
    // The highest id counts as the newest, whatever the order of insertion: 5 stays, and the
    // result 2 counts the deleted rows 1 and 3. The pair of 2011 lies outside the year asked for
    // and keeps both rows.
    EXPECT_EQ(monthchange::EliminaDuplicate(*db, s, 2012), 2);
    EXPECT_EQ(Randuri("select id, tarifar from salarii0001.salarizare order by id"),
              QStringLiteral("2 200;5 500;6 1;7 2"));
}

TEST_F(IntegritateDb, BuiltInCodesAndPayslipLinesComeBackAndFoldersGo)
{
    pg->exec("set search_path = salarii0001, public;"
             "insert into causale(denumire, prescurtare) values ('Al meu', 'AM2');"
             "update corespondente set descriere = 'schimbat';"
             "insert into directoare(denumire) values ('/a'), ('/b');");
    // The list is replaced whole, not topped up: the company's own AM2 goes. The codes are read
    // back by id, so their order of insertion matters too.
    monthchange::RepuneCausale(*db, s);
    EXPECT_EQ(Val("select count(*) from salarii0001.causale"), QStringLiteral("24"));
    EXPECT_EQ(Val("select string_agg(prescurtare, ',' order by id) from salarii0001.causale"),
              QStringLiteral("LUC,CO,NP,IR,IN,SP,NPL,OSD,STP,SRB,NL,BO,MT,CC,AM,LI,L,S,D,ZL,SL,ST,CFS,N"));
    EXPECT_EQ(Val("select count(*) from salarii0001.causale where denumire = 'Weekend'"), QStringLiteral("2"));
    // The second call must replace the lines of the first; adding to them would give 376 instead
    // of 188.
    monthchange::RepuneCorespondente(*db, s);
    monthchange::RepuneCorespondente(*db, s);
    EXPECT_EQ(Val("select count(*) from salarii0001.corespondente"), QStringLiteral("188"));
    const QString fluturas3 = Val("select string_agg(denumire, ',' order by id) from salarii0001.corespondente "
                                  "where fluturas = 3");
    EXPECT_TRUE(fluturas3.startsWith(QStringLiteral("tarifar3,orelucrate3,seflucrat3,")));
    EXPECT_TRUE(fluturas3.endsWith(QStringLiteral(",restplata3")));
    // The texts are matched letter for letter, so a change of spelling in the built-in list has to
    // be made here as well.
    EXPECT_EQ(Val("select string_agg(descriere, ',' order by fluturas) from salarii0001.corespondente "
                  "where denumire like 'zilecmriscu%'"),
              QStringLiteral("Ore accident numca,ORe accident,Ore accident numca,Ore accident numca"));
    monthchange::StergeDirectoare(*db, s);
    EXPECT_EQ(Val("select count(*) from salarii0001.directoare"), QStringLiteral("0"));
}

TEST_F(IntegritateDb, TheSchoolPresetFindsAllowancesByFragmentsOnceAndAgain)
{
    // Rows inserted with explicit ids do not advance the sequence, hence the setval: the next
    // bases made get 10 and 11, the ids checked below.
    pg->exec("set search_path = salarii0001, public;"
             "insert into sporuri(id, denumire, idbazacalcul) values"
             " (1, 'Spor CONDUCERE', 9), (2, 'merit a', 9), (3, 'Merit b', 9), (4, 'Special', 9),"
             " (6, 'Stabilitate', null), (7, 'Spor vechime', null), (8, 'Spor zona', 9), (9, 'Pedagogic', null),"
             " (10, 'Toxic', 9);"
             "insert into bazesporuri(id, denumire) values (9, 'veche');"
             "select setval('bazesporuri_id_seq', 9);");
    // The second pass must find the bases and links of the first and end in the same state; bases
    // made again would take new ids.
    for (int rulare = 0; rulare < 2; ++rulare) {
        monthchange::SchemaSporuriInvatamant(*db, s);
        // The bases 10 (baza1) and 11 (sal.baza), made once.
        EXPECT_EQ(Randuri("select id, denumire from salarii0001.bazesporuri order by id"),
                  QStringLiteral("9 veche;10 baza1;11 sal.baza"));
        // No allowance holds "dirig": no link of it. The first "merit" (2) only.
        EXPECT_EQ(Randuri("select idbaza, idspor, denumire from salarii0001.bazelasporuri order by idbaza, idspor"),
                  QStringLiteral("10 1 Conducere;10 2 Merit;10 4 Special;"
                                 "11 1 Conducere;11 2 Merit;11 4 Special;11 6 Stabilitate"));
        // Allowances 1 to 4 and 8 lose base 9, the second merit (3) too, though it has no link. 6
        // now points at 10, 7 and 9 at 11; Toxic keeps 9.
        EXPECT_EQ(Randuri("select id, coalesce(idbazacalcul::text, '-') from salarii0001.sporuri order by id"),
                  QStringLiteral("1 -;2 -;3 -;4 -;6 10;7 11;8 -;9 11;10 9"));
    }
}
