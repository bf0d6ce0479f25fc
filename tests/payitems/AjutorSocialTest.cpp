// Social aid: the recalculation of the month's amounts, a new beneficiary
// with a co-insured person, and the social-aid payroll.
#include "AvansDb.h"

#include "components/Unav.h"
#include "components/uQuenorGrid.h"
#include "payitems/AjutorSocial.h"
#include "platform/ui/DbControls.h"

#include <QComboBox>
#include <QPushButton>

// Drives the social-aid windows through their own handlers against a PostgreSQL database, then
// checks what was stored or printed. Each test starts from the same three beneficiaries in October
// 2012 and enters through a button of the menu window. The callback handed to Ruleaza plays the
// user: it receives the window being shown, fills it in and closes it with a modal result. The
// checks come after Ruleaza, so they see what the windows left in the tables, or in the captured
// report.
class AjutorSocial : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        CreeazaFerestreleAjutorSocial();
        // IONESCU is due 333, POPA 1 and RADU 500; RADU has no row for
        // October, POPA one for September too.
        pg->exec("insert into salarii0001.ajutor_social(id, nume, prenume, cnp, serie, numar, suma, plateste_sanatate, "
                 "procent_impozit) values (1, 'IONESCU', 'ION', '1700101123456', 'AB', '123456', 333, false, 0),"
                 " (2, 'POPA', 'ANA', '2700101123456', 'CD', '654321', 1, false, 0),"
                 " (3, 'RADU', 'DAN', '1710101123456', 'EF', '111111', 500, false, 0);"
                 "select setval('salarii0001.ajutor_social_id_seq', 3);"
                 "insert into salarii0001.stat_social(idpers, luna, anul, suma_calc, incalzire, diferente) values"
                 " (1, 10, 2012, 0, 40, 5), (2, 10, 2012, 0, 0, 0), (2, 9, 2012, 77, 0, 0)");
        // The rows went in by direct SQL, so the datasets are read again before the parameters are
        // placed on October 2012, the month that Sume() filters by.
        Reciteste({dm->tAjutor, dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    }
    void TearDown() override
    {
        // The list's type is spelled out because the pointers differ in class and a bare braced
        // list would not deduce one. The windows go before the base fixture is torn down.
        for (TForm* f : std::initializer_list<TForm*>{fModulAjutorSocial, fAjutorSocial, fStatSocial, fCoasigurati_sociali})
            delete f;
        AvansDb::TearDown();
    }
    static TfStatSocial* sume() { return static_cast<TfStatSocial*>(fStatSocial); }
    QString Sume()
    {
        // One string shows both which rows exist and their amounts: the fixture alone gives "1=0
        // 2=0", with no entry for RADU. A null amount would drop its row from the string.
        return Valoare("select string_agg(idpers || '=' || suma_calc, ' ' order by idpers) from salarii0001.stat_social "
                       "where luna = 10 and anul = 2012");
    }
};

TEST_F(AjutorSocial, RecalculationAppliesThePercentageToEveryBeneficiaryAndSavesIt)
{
    Ruleaza([] { static_cast<TfModulAjutorSocial*>(fModulAjutorSocial)->QuenorButtonClick(2); }, {}, {}, [](TForm& f) {
        if (&f != fStatSocial)
            return f.SetModalResult(mrCancel);
        sume()->Procent->setText(QStringLiteral("50"));
        sume()->recClick();
        EXPECT_FALSE(sume()->rec->isEnabled());
        EXPECT_TRUE(sume()->dbg->isEnabled());
        // Closed with a cancel on purpose: the amounts must already be saved by recClick.
        f.SetModalResult(mrCancel);
    });
    // 333 × 50 % = 166.5: 167; 1 × 50 % = 0.5: 1; RADU, given his row: 250.
    EXPECT_EQ(Sume(), QStringLiteral("1=167 2=1 3=250"));
    EXPECT_EQ(Valoare("select procent_social::integer from salarii0001.parametri where luna = 10"), QStringLiteral("50"));
    // POPA's September amount stays at 77; a recalculation that ignored the month would have made
    // it 1.
    EXPECT_EQ(Valoare("select suma_calc from salarii0001.stat_social where luna = 9"), QStringLiteral("77"));
    // A percentage of 0: nothing.
    Ruleaza([] { static_cast<TfModulAjutorSocial*>(fModulAjutorSocial)->QuenorButtonClick(2); }, {}, {}, [](TForm& f) {
        // This pass runs over the 167, 1 and 250 left by the first, so a 0 has to overwrite them
        // and not be taken for a missing percentage.
        sume()->Procent->setText(QStringLiteral("0"));
        sume()->recClick();
        f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(Sume(), QStringLiteral("1=0 2=0 3=0"));
}

TEST_F(AjutorSocial, AmountsOfABeneficiaryAreEditedOnHisRowOfTheMonth)
{
    Ruleaza([] { static_cast<TfModulAjutorSocial*>(fModulAjutorSocial)->QuenorButtonClick(2); }, {}, {}, [](TForm& f) {
        // POPA is made the current row before Enter is sent to the grid. Her heating starts at 0,
        // so the 60 can only come from this edit.
        ASSERT_TRUE(dm->tAjutor->Locate("id", {2}));
        int k = Qt::Key_Return;
        sume()->dbgKeyDown(k, 0);
        sume()->Incalzire->setText(QStringLiteral("60"));
        sume()->j1Click();
        f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(Valoare("select incalzire::integer from salarii0001.stat_social where idpers = 2 and luna = 10"),
              QStringLiteral("60"));
}

TEST_F(AjutorSocial, ANewBeneficiaryIsSavedWithHisMonthRowBeforeHisCoinsured)
{
    Ruleaza([] { static_cast<TfModulAjutorSocial*>(fModulAjutorSocial)->QuenorButtonClick(1); }, {}, {}, [this](TForm& f) {
        if (&f == fCoasigurati_sociali) {
            // Typed in small letters; the row is expected back as STAN MARIA.
            fCoasigurati_sociali->Nume->setText(QStringLiteral("stan"));
            fCoasigurati_sociali->Prenume->setText(QStringLiteral("maria"));
            fCoasigurati_sociali->Tip->setCurrentIndex(1);  // "Copii"
            // A code of 12 digits is said to be wrong, and kept.
            fCoasigurati_sociali->CNP->setText(QStringLiteral("280010112345"));
            fCoasigurati_sociali->CNP->setFocus();
            int enter = Qt::Key_Return;
            fCoasigurati_sociali->FormKeyDown(enter, 0);
            EXPECT_TRUE(mesaje->Shown(QStringLiteral("CNP eronat !!!")));
            EXPECT_EQ(fCoasigurati_sociali->CNP->text(), QStringLiteral("280010112345"));
            // No modal result is set in this branch: the button's own handler has to end the
            // window.
            fCoasigurati_sociali->BitBtn1Click();
            return;
        }
        if (&f != fAjutorSocial)
            return f.SetModalResult(mrCancel);
        auto* e = static_cast<TfAjutorSocial*>(fAjutorSocial);
        e->nav->ApasaButon(0);  // "Adauga"
        e->Nume->setText(QStringLiteral("STAN"));
        // setText changes only the control; UpdateRecord passes the value on to the record, which
        // must hold it before AdaugaClick.
        e->Nume->UpdateRecord();
        e->Suma->setText(QStringLiteral("200"));
        e->Suma->UpdateRecord();
        // The co-insured person needs the beneficiary's id, so the new record has to be stored
        // here, ahead of the Salveaza below.
        e->AdaugaClick();
        e->nav->Salveaza();
        f.SetModalResult(mrCancel);
    });
    const QString id = Valoare("select id from salarii0001.ajutor_social where nume = 'STAN'");
    // The fixture left the sequence at 3, so the next id is 4.
    EXPECT_EQ(id, QStringLiteral("4"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.stat_social where idpers = 4 and luna = 10 and anul = 2012"),
              QStringLiteral("1"));
    EXPECT_EQ(Valoare("select idpers || ' ' || nume || ' ' || prenume || ' ' || tip from salarii0001.coasigurati_sociali"),
              QStringLiteral("4 STAN MARIA 2"));
    EXPECT_EQ(Valoare("select cnp from salarii0001.coasigurati_sociali"), QStringLiteral("280010112345"));
    EXPECT_EQ(Valoare("select suma::integer from salarii0001.ajutor_social where id = 4"), QStringLiteral("200"));
}

TEST_F(AjutorSocial, PayrollTotalsAreTheSumOfRecalculatedHeatingAndDifferences)
{
    pg->exec("update salarii0001.stat_social set suma_calc = 167 where idpers = 1 and luna = 10;"
             "update salarii0001.parametri set procent_social = 50, text = 'Certificat de noi\nDIRECTOR\nCONTABIL\nCASIER' "
             "where luna = 10");
    // The percentage and the text were changed by SQL, behind the dataset's back.
    Reciteste({dm->tParametrii});
    Ruleaza([] { static_cast<TfModulAjutorSocial*>(fModulAjutorSocial)->QuenorButtonClick(3); });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"IONESCU ION", "POPA ANA", "RADU DAN"}));
    // IONESCU 167 + 40 + 5 = 212; POPA 0; RADU has no row: 50 % of 500 = 250.
    EXPECT_EQ(Numite(r, "sumatotala"), (QStringList{"212", "0", "250"}));
    // 212 + 0 + 250 = 462. POPA counts as 0 because her row exists with a 0 in it; only a missing
    // row, like RADU's, is worked out from the percentage.
    EXPECT_EQ(Numite(r, "total_sumatotala"), QStringList{"462"});
    EXPECT_EQ(Numite(r, "QRLabel2"), QStringList{"PENTRU LUNA OCTOMBRIE  2012"});
    // The first line of the parameters' text is printed here and the fourth, CASIER, in QRLabel14.
    EXPECT_EQ(Numite(r, "certifica"), QStringList{"Certificat de noi"});
    EXPECT_EQ(Numite(r, "QRLabel14"), QStringList{"CASIER"});
}

TEST_F(AjutorSocial, DeletingABeneficiaryTakesHisRowsOfEveryMonthAndHisCoinsured)
{
    pg->exec("insert into salarii0001.coasigurati_sociali(idpers, nume) values (2, 'X'), (1, 'Y')");
    // Both confirmations are queued before the window opens, since the delete asks while its
    // handler is running.
    mesaje->Answer(mrOk).Answer(mrOk);
    Ruleaza([] { static_cast<TfModulAjutorSocial*>(fModulAjutorSocial)->QuenorButtonClick(1); }, {}, {}, [](TForm& f) {
        if (&f != fAjutorSocial)
            return f.SetModalResult(mrCancel);
        ASSERT_TRUE(dm->tAjutor->Locate("id", {2}));
        int k = Qt::Key_Delete;
        static_cast<TfAjutorSocial*>(fAjutorSocial)->dbgKeyDown(k, 0);
        f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(Valoare("select string_agg(id::text, ' ' order by id) from salarii0001.ajutor_social"), QStringLiteral("1 3"));
    // No month in the condition: her September and October rows must both be gone.
    EXPECT_EQ(Valoare("select count(*) from salarii0001.stat_social where idpers = 2"), QStringLiteral("0"));
    EXPECT_EQ(Valoare("select string_agg(nume, ' ') from salarii0001.coasigurati_sociali"), QStringLiteral("Y"));
}
