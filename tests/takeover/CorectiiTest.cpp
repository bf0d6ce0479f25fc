// The one-off corrections: the medical-leave bases before and after, the
// 2010 bonus preparation and the 2009 base salary touching only the rows
// that have their December 2009 source, and the refusals.
#include "AlteOperatiiDb.h"
#include "platform/ui/Form.h"
#include "shell/Ecrane.h"
#include "takeover/Corectii.h"

class Corectii : public AlteOperatiiDb {
protected:
    void An2010()
    {
        dm->AnulCurent = 2010;
        dm->LunaCurenta = 1;
    }
};

TEST_F(Corectii, MedicalLeaveBasesExchangeTheCountsAndCapOnlyThoseMonths)
{
    // (zl, zc, bazacm) before -> after: a month whose zc exceeds zl swaps
    // the two and caps its base at 7200; any other month is left.
    struct Caz {
        int zl, zc, baza, zlDupa, zcDupa, bazaDupa;
    } cazuri[] = {
        {20, 31, 9000, 31, 20, 7200},  // swapped, 9000 > 7200 capped
        {20, 31, 5000, 31, 20, 5000},  // swapped, under the cap
        {22, 20, 9000, 22, 20, 9000},  // not swapped: base kept over the cap
        {21, 21, 9000, 21, 21, 9000},  // equal: unchanged
        {0, 1, 7201, 1, 0, 7200},      // swapped, one leu over
    };
    // Case i in slot i of person 1 and in slot 13 - i of person 2.
    QString sql = "insert into salarii0001.bazacalcul(idpers";
    QString v1 = "(1", v2 = "(2";
    int i = 1;
    for (const Caz& c : cazuri) {
        sql += QStringLiteral(", zl%1, zc%1, bazacm%1, zl%2, zc%2, bazacm%2").arg(i).arg(13 - i);
        v1 += QStringLiteral(", %1, %2, %3, 0, 0, 0").arg(c.zl).arg(c.zc).arg(c.baza);
        v2 += QStringLiteral(", 0, 0, 0, %1, %2, %3").arg(c.zl).arg(c.zc).arg(c.baza);
        ++i;
    }
    pg->exec(sql + ") values " + v1 + "), " + v2 + ")");
    mesaje->Answer(mrOk);
    takeover::VerificaPreluareCm(fereastra.get());
    EXPECT_EQ(mesaje->Texts(), QStringList{"Doriti verificarea(corectarea) bazei de calcul concedii medicale?"});
    i = 1;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(i);
        const QString asteptat = QStringLiteral("%1 %2 %3").arg(c.zlDupa).arg(c.zcDupa).arg(c.bazaDupa);
        EXPECT_EQ(Randuri(QStringLiteral("select zl%1, zc%1, bazacm%1 from salarii0001.bazacalcul where idpers = 1").arg(i)),
                  asteptat);
        EXPECT_EQ(Randuri(QStringLiteral("select zl%1, zc%1, bazacm%1 from salarii0001.bazacalcul where idpers = 2")
                              .arg(13 - i)),
                  asteptat);
        ++i;
    }
    // The untouched slots of the zero months stay zero.
    EXPECT_EQ(Randuri("select zl6, zc6, bazacm6 from salarii0001.bazacalcul where idpers = 1"), "0 0 0");
}

TEST_F(Corectii, CancelChangesNothingAndShowsNoWaitWindow)
{
    pg->exec("insert into salarii0001.bazacalcul(idpers, zl1, zc1, bazacm1) values (1, 20, 31, 9000);"
             "insert into salarii0001.salarizare(idpers, luna, anul, salbaza, baza2009) values (1, 12, 2009, 1500, 0),"
             " (1, 10, 2012, 1600, 0)");
    const QStringList tabele{"bazacalcul", "salarizare", "sporuri", "persoanesporuri"};
    const QString inainte = Copie(tabele);
    mesaje->Answer(mrCancel).Answer(mrCancel).Answer(mrCancel);
    takeover::VerificaPreluareCm(fereastra.get());
    takeover::ValidareSalbaza2009(fereastra.get());
    An2010();
    takeover::ValidareSporuri2010(fereastra.get());
    EXPECT_EQ(mesaje->Texts().size(), 3);
    EXPECT_EQ(Copie(tabele), inainte);
    EXPECT_TRUE(fereastra->isEnabled());
}

TEST_F(Corectii, BonusValidationOutside2010DoesNothingAndSaysNothing)
{
    pg->exec("insert into salarii0001.sporuri(id, denumire) values (1, 'Spor vechime')");
    takeover::ValidareSporuri2010(fereastra.get());
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sporuri"), "1");
}

TEST_F(Corectii, BonusValidation2010CarriesTheClassMasterBonusAndMarksTheNewBase)
{
    An2010();
    pg->exec("insert into salarii0001.sporuri(id, denumire, innouabaza) values (1, 'Indem dirig,educ', true),"
             " (2, 'Spor de CONDUCERE', false), (3, 'Spor vechime', false), (4, 'Spor stabilitate', null),"
             " (5, 'Spor zona', true), (6, null, true);"
             "select setval('salarii0001.sporuri_id_seq', 6);"
             // Person 1 has December 2009 (12.5) and January 2010 rows; person 2
             // only January (no source: its 7 stays); person 3's January row
             // is another bonus (untouched); person 4's January suma is NULL
             // (the server's validation makes it 0).
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values"
             " (1, 1, 12, 2009, 12.5, 0, 0), (1, 1, 1, 2010, 3, 0, 0), (2, 1, 1, 2010, 7, 0, 0),"
             " (3, 1, 12, 2009, 9, 0, 0), (3, 5, 1, 2010, 4, 0, 0), (4, 5, 1, 2010, 2, null, 0)");
    mesaje->Answer(mrOk);
    takeover::ValidareSporuri2010(fereastra.get());
    EXPECT_EQ(mesaje->Texts(), QStringList{"Doriti validare sume sporuri?\n (Doar pentru unitatile bugetare!!!)"});
    EXPECT_EQ(Randuri("select idpers, idspor, procent, suma from salarii0001.persoanesporuri where luna = 1 "
                      "order by idpers, idspor"),
              "1 1 12.500 0;2 1 7.000 0;3 5 4.000 0;4 5 2.000 0");
    EXPECT_EQ(Randuri("select id, innouabaza from salarii0001.sporuri order by id"),
              "1 f;2 t;3 t;4 t;5 f;6 f;7 f");
    EXPECT_EQ(Randuri("select denumire, permanent, modcalcul, intralaco from salarii0001.sporuri where id = 7"),
              "Compensatie f 0 f");
    // A second run adds no second "Compensatie".
    mesaje->Answer(mrOk);
    takeover::ValidareSporuri2010(fereastra.get());
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sporuri where denumire = 'Compensatie'"), "1");
}

TEST_F(Corectii, TwoClassMasterBonusesAreRefusedBeforeAnythingChanges)
{
    An2010();
    pg->exec("insert into salarii0001.sporuri(id, denumire, innouabaza) values (1, 'Indem dirig', true),"
             " (2, 'Dirigentie', true), (3, 'Spor vechime', false);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent) values"
             " (1, 1, 12, 2009, 12.5), (1, 1, 1, 2010, 3)");
    const QStringList tabele{"sporuri", "persoanesporuri"};
    const QString inainte = Copie(tabele);
    mesaje->Answer(mrOk);
    takeover::ValidareSporuri2010(fereastra.get());
    EXPECT_EQ(mesaje->Texts().size(), 2);
    EXPECT_TRUE(mesaje->Texts().last().startsWith("Exista 2 sporuri"));
    EXPECT_EQ(Copie(tabele), inainte);
}

TEST_F(Corectii, Base2009OnlyForTheMonthAndOnlyWhereDecember2009Exists)
{
    // Person 1: December 2009 salbaza 1500 -> his October 2012 baza2009;
    // person 2 has no December 2009 row: his 900 stays; September rows stay.
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, salbaza, baza2009) values"
             " (1, 12, 2009, 1500, 0), (1, 10, 2012, 1600, 0), (1, 9, 2012, 1600, 0), (2, 10, 2012, 1000, 900)");
    mesaje->Answer(mrOk);
    takeover::ValidareSalbaza2009(fereastra.get());
    EXPECT_EQ(Randuri("select idpers, luna, anul, baza2009 from salarii0001.salarizare order by idpers, anul, luna"),
              "1 12 2009 0;1 9 2012 0;1 10 2012 1500;2 10 2012 900");
}

TEST_F(Corectii, DataCheckShowsItsWindowOrSaysItIsNotAvailable)
{
    takeover::CorectareDate(fereastra.get());
    EXPECT_EQ(mesaje->Texts(), QStringList{kPrelucrareIndisponibila});
    TForm integritate(nullptr, QStringLiteral("fIntegritate"));
    fIntegritate = &integritate;
    QStringList aratate;
    {
        ModalHookScope hook([&](TForm& f) {
            aratate << f.objectName();
            f.SetModalResult(mrCancel);
        });
        takeover::CorectareDate(fereastra.get());
    }
    fIntegritate = nullptr;
    EXPECT_EQ(aratate, QStringList{"fIntegritate"});
}
