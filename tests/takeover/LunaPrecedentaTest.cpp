// The previous-month takeover: two schemas of one tax code, December of the
// last year offered in January; the pay rows copied column by column from
// the other schema's statement, the leave bases worked by hand (the cap
// and the child-care days included), the holiday base across the year end;
// a person whose id names someone else here is not copied.
#include "AlteOperatiiDb.h"
#include "platform/db/SqlText.h"
#include "shell/uSelLunaPrecedenta.h"
#include "takeover/LunaPrecedenta.h"

class LunaPrecedenta : public AlteOperatiiDb {
protected:
    void SetUp() override
    {
        AlteOperatiiDb::SetUp();
        FirmaNoua("salarii0002", 12, 2012);
        // The current company stands in January 2013: Z = 20 working days,
        // W = 600 minimum wage (P = 12 x 600 / 20 = 360 a day).
        pg->exec("update scheme_salarii set luna = 1, anul = 2013, cui = '123456' where nume = 'salarii0001';"
                 "update scheme_salarii set cui = '123456' where nume = 'salarii0002';"
                 "insert into salarii0001.parametri(luna, anul, tipsalarizare, zilelucratoare, salminim, salmediu) "
                 "values (1, 2013, 0, 20, 600, 2117);"
                 "insert into salarii0002.parametri(luna, anul, tipsalarizare, zilelucratoare, salminim, salmediu, "
                 "procentsomajangajat, procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala) "
                 "values (12, 2012, 0, 20, 700, 2117, 0.5, 10.5, 5.5, 16, 250);"
                 "insert into salarii0002.sectii(id, denumire, tip) values (1, 'ATELIER', 1);"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'ATELIER', 1);"
                 // 1 and 4 are the same persons in both; id 2 is someone else
                 // here; 3 is not here at all.
                 "insert into salarii0002.personal(id, nume, prenume, marca, cnp, idsectie, orepezi, orenormale, "
                 "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, grupamunca, tipcadru) values "
                 "(1, 'ALBU', 'ANA', '1', '2800101123456', 1, 8, 8, true, true, true, true, true, 3, 3),"
                 "(2, 'POP', 'ION', '2', '1790202123457', 1, 8, 8, true, true, true, true, true, 3, 3),"
                 "(3, 'CAZAN', 'DAN', '3', '1750303123458', 1, 8, 8, true, true, true, true, true, 3, 3),"
                 "(4, 'DUMA', 'EVA', '4', '2850404123459', 1, 8, 8, true, true, true, true, true, 3, 3);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, cnp, idsectie, orepezi, orenormale) values "
                 "(1, 'ALBU', 'ANA', '1', '2800101123456', 1, 8, 8), (2, 'VASILE', 'GEO', '2', '1660606123450', 1, 8, 8),"
                 "(4, 'DUMA', 'EVA', '4', ' 2850404123459 ', 1, 8, 8);"
                 // December 2012 there: ALBU 84 hours (10.5 days), 1 holiday
                 // day, 10 child-care days, a high pay; DUMA a full month.
                 "insert into salarii0002.salarizare(idpers, luna, anul, tarifar, orelucrate, ore_invoire_retribuite, "
                 "zileco, zile_crestere_copil) values (1, 12, 2012, 40000, 84, 0, 1, 10), (2, 12, 2012, 1500, 160, 0, 0, 0),"
                 "(3, 12, 2012, 1200, 160, 0, 0, 0), (4, 12, 2012, 1000, 160, 0, 0, 0);"
                 // ALBU already has a December row here (overwritten).
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, salbaza) values "
                 "(1, 12, 2012, 1, 1, 1);"
                 // Leave-base windows: ALBU has December 2011 in slot 1 and
                 // December 2012 in slot 2; VASILE December 2012 in slot 1;
                 // DUMA no December 2012.
                 "insert into salarii0001.bazacalcul(idpers, luna1, anul1, luna2, anul2, bazacm1, bazacm2) values "
                 "(1, 12, 2011, 12, 2012, 111, 222), (2, 12, 2012, 0, 0, 333, 0), (4, 11, 2012, 10, 2012, 444, 555)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        new TfSelLunaPrecedenta(nullptr);
    }

    void TearDown() override
    {
        delete fSelLunaPrecedenta;
        AlteOperatiiDb::TearDown();
    }

    // Runs the button; the picker chooses `schema` (noting what it lists).
    void Ruleaza(const QString& schema, int raspuns = mrOk)
    {
        ModalHookScope hook([&](TForm& f) {
            aratate << f.objectName();
            QStringList l;
            for (dm->qManevra2->First(); !dm->qManevra2->Eof(); dm->qManevra2->Next())
                l << dm->qManevra2->FieldByName("nume").AsString();
            listate = l;
            if (schema.isEmpty() || !dm->qManevra2->Locate("nume", {schema}))
                f.SetModalResult(mrCancel);
            else
                f.SetModalResult(mrOk);
        });
        if (!schema.isEmpty())
            mesaje->Answer(raspuns);
        takeover::PreluareLunaPrecedenta(fereastra.get());
    }

    QStringList aratate, listate;
};

TEST_F(LunaPrecedenta, DecemberOfLastYearIsCopiedIntoJanuary)
{
    Ruleaza("salarii0002");
    EXPECT_EQ(aratate, QStringList{"fSelLunaPrecedenta"});
    EXPECT_EQ(listate, QStringList{"salarii0002"});
    ASSERT_GE(mesaje->Texts().size(), 2);
    EXPECT_EQ(mesaje->Texts()[0], "Doriti preluarea datelor din Decembrie 2012 ?");
    // The summary names the two persons not copied.
    EXPECT_TRUE(mesaje->Texts()[1].contains("CAZAN DAN (marca 3)")) << mesaje->Texts()[1].toStdString();
    EXPECT_TRUE(mesaje->Texts()[1].contains("POP ION (marca 2)"));
    EXPECT_TRUE(mesaje->Texts()[1].startsWith("Preluare terminata: 2 randuri"));

    // Pay rows: ALBU's overwritten, DUMA's added; VASILE (id 2 there is POP)
    // and CAZAN get none.
    EXPECT_EQ(Randuri("select idpers, count(*) from salarii0001.salarizare where luna = 12 and anul = 2012 group by "
                      "idpers order by idpers"),
              "1 1;4 1");
    // Column by column: every column of the month row that the statement
    // also names, cast to the row's type, equals the statement's value.
    const QList<QStringList> coloane = pg->rows(
        "select a.attname, format_type(a.atttypid, a.atttypmod) from pg_attribute a where a.attrelid = "
        "'salarii0001.salarizare'::regclass and a.attnum > 0 and not a.attisdropped and a.attname not in ('id', 'idpers', "
        "'luna', 'anul', 'spor1', 'spor2', 'sumaoresuplimentare', 'salbaza', 'pensiiocupationale') and a.attname in "
        "(select t.attname from pg_attribute t where t.attrelid = 'salarii0002.rand_stat'::regclass and t.attnum > 0 "
        "and not t.attisdropped) order by 1");
    ASSERT_GT(coloane.size(), 30);
    pg->exec("create temp table sursa as select * from salarii0002.calcul_stat(0, 12, 2012, 0, 0, 1)");
    for (const QStringList& c : coloane) {
        EXPECT_EQ(pg->scalar(QStringLiteral("select count(*) from salarii0001.salarizare t join "
                                            "sursa s on s.idpers = t.idpers "
                                            "where t.luna = 12 and t.anul = 2012 and t.%1 is not distinct from "
                                            "s.%1::%2")
                                 .arg(c[0], c[1])),
                  "2")
            << c[0].toStdString();
    }
    // The five renamed ones, as whole numbers.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.salarizare t join salarii0002.calcul_stat(0, 12, 2012, 0, 0, 1) "
                         "s on s.idpers = t.idpers where t.luna = 12 and t.anul = 2012 and t.spor1 = round(s.sporuri1) "
                         "and t.spor2 = round(s.sporuri2) and t.sumaoresuplimentare = round(s.sumaoresuplim) and "
                         "t.salbaza = round(s.salbazalucrat) and t.pensiiocupationale = round(s.pensieocupationala)"),
              "2");
    EXPECT_EQ(Randuri("select tarifar, orelucrate from salarii0001.salarizare where idpers = 1 and luna = 12"),
              "40000 84");

    // ALBU's leave base, slot 2 (slot 1 is December 2011): days D = 84/8
    // = 10.5 -> 10, + 1 holiday day + 10 child-care days = 21; his daily
    // gross is far above P = 360, so G = trunc(21 x 360 + 0.5) = 7560;
    // C = trunc(10 x 600 / 20 + 0.5) = 300; base 7860, zl 20, zc 21.
    const QString brutAlbu = pg->scalar("select salbrut from salarii0002.calcul_stat(0, 12, 2012, 1, 0, 1)");
    EXPECT_GT(brutAlbu.toDouble() / 20, 360.0);
    EXPECT_EQ(Randuri("select bazacm1, zl1, zc1, bazacm2, zl2, zc2 from salarii0001.bazacalcul where idpers = 1"),
              "111 0 0 7860 20 21");
    // January 2013 - December 2012 = 1 month: the holiday base of slot 1,
    // with Z days.
    EXPECT_EQ(Randuri("select b.bazaco1 = round(s.bazaco), b.zco1, b.bazaco2, b.zco2 from salarii0001.bazacalcul b, "
                      "salarii0002.calcul_stat(0, 12, 2012, 1, 0, 1) s where b.idpers = 1"),
              "t 20 0 0");
    // VASILE's window is not touched (id 2 is POP there); DUMA's holds no
    // December 2012.
    EXPECT_EQ(Randuri("select idpers, bazacm1, zl1, zc1, bazaco1, zco1 from salarii0001.bazacalcul where idpers in (2, 4) "
                      "order by idpers"),
              "2 333 0 0 0 0;4 444 0 0 0 0");
    EXPECT_TRUE(fereastra->isEnabled());
}

TEST_F(LunaPrecedenta, UncappedGrossAndASecondRunGivesTheSame)
{
    // DUMA with December 2012 in slot 3: 160 hours / 8 = 20 days; a daily
    // gross of (his gross / 20) not above 360 is kept whole, C = 0.
    pg->exec("update salarii0001.bazacalcul set luna3 = 12, anul3 = 2012 where idpers = 4");
    Ruleaza("salarii0002");
    const QString brut = pg->scalar("select round(salbrut) from salarii0002.calcul_stat(0, 12, 2012, 4, 0, 1)");
    ASSERT_LE(brut.toInt() / 20, 360);
    EXPECT_EQ(Randuri("select bazacm3, zl3, zc3 from salarii0001.bazacalcul where idpers = 4"), brut + " 20 20");
    const QString dupaPrima = Copie({"salarizare", "bazacalcul"});
    mesaje = std::make_unique<MessageScript>();
    Ruleaza("salarii0002");
    EXPECT_EQ(Copie({"salarizare", "bazacalcul"}), dupaPrima);
}

TEST_F(LunaPrecedenta, CancelAnywhereAndABadSourceChangeNothing)
{
    const QStringList tabele{"salarizare", "bazacalcul"};
    const QString inainte = Copie(tabele);
    Ruleaza("");  // the picker cancelled
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    Ruleaza("salarii0002", mrCancel);  // the question answered Cancel
    EXPECT_EQ(mesaje->Texts().size(), 1);
    // A source whose statement fails: nothing written, the reason told.
    pg->exec("SET ROLE " + QuoteIdent(testsupport::OwnerRoleOf(*pg)) +
             "; alter table salarii0002.salarizare rename column zileco to zileco_x; RESET ROLE");
    mesaje = std::make_unique<MessageScript>();
    Ruleaza("salarii0002");
    ASSERT_EQ(mesaje->Texts().size(), 2);
    EXPECT_TRUE(mesaje->Texts()[1].startsWith("Preluarea nu s-a facut")) << mesaje->Texts()[1].toStdString();
    EXPECT_EQ(Copie(tabele), inainte);
    // A schema name that is not a company's is refused before any statement.
    EXPECT_THROW(takeover::CopiazaLuna("salarii0002; drop table x", 12, 2012), std::runtime_error);
    EXPECT_THROW(takeover::CopiazaLuna("salarii0001", 12, 2012), std::runtime_error);
    EXPECT_EQ(Copie(tabele), inainte);
}

TEST_F(LunaPrecedenta, TheCurrentMonthAndLaterOnesAreNotOffered)
{
    // A period of the same firm after January 2013 is not listed.
    FirmaNoua("salarii0003", 2, 2013);
    pg->exec("update scheme_salarii set cui = '123456' where nume = 'salarii0003'");
    Ruleaza("salarii0003", mrCancel);
    EXPECT_EQ(listate, QStringList{"salarii0002"});
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}
