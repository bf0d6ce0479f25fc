// The fiscal-sheet hub: its tiles and keys, the completion of the gross
// income and the clearing of the months outside employment, which change
// the current year's rows only and stand or fall together.
#include "FiscalDb.h"

#include "components/uQuenorButton.h"

#include <QProgressBar>

class HubFise : public FiscalDb {
protected:
    // Runs the action of the key as the tile's shortcut does.
    void Tasta(const QKeySequence& k)
    {
        TActionList* l = hub()->ActionList1;
        for (int i = 0; i < l->ComponentCount(); ++i) {
            auto* a = dynamic_cast<TAction*>(l->Components(i));
            if (a && a->ShortCuts.contains(k)) {
                a->Execute();
                return;
            }
        }
        ADD_FAILURE() << "no action for " << k.toString().toStdString();
    }
};

TEST_F(HubFise, EightTilesWithTheirKeysAndCaption)
{
    const char* const dale[9][2] = {{nullptr, nullptr},
                                    {"Date fisa fiscala", "2"},
                                    {"Borderou fise fiscale", "3"},
                                    {"Salvare fise fiscale", "4"},
                                    {"Verificare fise", "5"},
                                    {"Verificare impozit", "6"},
                                    {"Completare venit brut!", "7"},
                                    {"Eliminare sume in afara intervalului de activitate", "8"},
                                    {"Listare fisa fiscala", "1"}};
    ASSERT_EQ(hub()->QuenorButton.size(), 9u);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(hub()->QuenorButton[size_t(i)]->Caption(), QString::fromUtf8(dale[i][0])) << i;
        EXPECT_EQ(hub()->QuenorButton[size_t(i)]->FirstCaption(), QString::fromLatin1(dale[i][1])) << i;
    }
    EXPECT_EQ(hub()->Caption(), QStringLiteral("fFiseFiscale"));
}

TEST_F(HubFise, KeySevenOnBothKeyboardsAsksForTheCompletionAndEscCloses)
{
    mesaje->Answer(mrCancel).Answer(mrCancel);
    const QString inainte = TotulSalarizare();
    Tasta(QKeySequence(Qt::Key_7));
    Tasta(QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_7)));
    ASSERT_EQ(mesaje->Texts().size(), 2);
    EXPECT_EQ(mesaje->Texts()[0], QStringLiteral("Doriti completarea venitului brut in fisele fiscale?"));
    EXPECT_EQ(mesaje->Log()[0].caption, QStringLiteral("ATENTIE!"));
    EXPECT_EQ(TotulSalarizare(), inainte);  // declined: nothing changes

    // Esc closes the shown window.
    ModalAsteptat hook([](TForm& f) {
        int esc = Qt::Key_Escape;
        f.FormKeyDown(esc, 0);
    });
    EXPECT_NE(hub()->ShowModal(), mrOk);
}

TEST_F(HubFise, TheDeclarationsMenuPointerOpensTheHub)
{
    ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
    ArataFereastra(fFiseFiscale);
    EXPECT_EQ(hook.Shown(), QStringList{"fFiseFiscale"});
}

TEST_F(HubFise, CompletionFillsTheCurrentYearOnlyAndKeepsClosedYears)
{
    mesaje->Answer(mrOk);
    hub()->QuenorButtonClick(6);
    // 2012: tb = salbrut + stimulente + venitaltaunitate - suma_cml.
    // ALBU: 3000 + 100 + 0 - 200 = 2900 in every month.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(pg->scalar(QStringLiteral("select tb from salarii0001.salarizare where idpers = 1 and luna = %1 "
                                            "and anul = 2012").arg(m)),
                  QStringLiteral("2900")) << m;
    // BADEA's January: its empty stimulente became 0, so 1000 + 0 = 1000
    // (an empty term would have made tb empty); June's empty other
    // deductions of ALBU are 0.
    EXPECT_EQ(pg->scalar("select stimulente || ' ' || tb from salarii0001.salarizare where idpers = 2 and luna = 1"),
              QStringLiteral("0 1000"));
    EXPECT_EQ(Luna(1, 6, 2012), QStringLiteral("2900 2500 250 0 2200 352"));
    // DUMA's rows had tb 600 = salbrut 600: unchanged. The long name's 700.
    EXPECT_EQ(Luna(4, 1, 2012), QStringLiteral("600 600 0 40 560 90"));
    // The closed year keeps its hand-set figures and its empty stimulente:
    // 5000 + null - 0 would otherwise overwrite the filed 999.
    EXPECT_EQ(Luna(1, 12, 2011), QStringLiteral("999 999 1 7 998 160"));
    EXPECT_EQ(pg->scalar("select coalesce(stimulente::text, 'null') from salarii0001.salarizare where anul = 2011 "
                         "and idpers = 1"),
              QStringLiteral("null"));
    // A column with "id" in its name is never touched.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.salarizare where idpers is null"), QStringLiteral("0"));
}

TEST_F(HubFise, ACompletionThatFailsHalfWayChangesNothing)
{
    // The tb statement fails on ALBU's rows (2900 > 2000), after the empty
    // numbers were already set to zero.
    pg->exec("alter table salarii0001.salarizare add constraint tb_mic check (tb <= 2000 or anul <> 2012 or idpers <> 1) "
             "not valid");
    const QString inainte = TotulSalarizare();
    mesaje->Answer(mrOk);
    TApplication::Guard([&] { hub()->QuenorButtonClick(6); });
    EXPECT_EQ(TotulSalarizare(), inainte);
    EXPECT_TRUE(mesaje->Texts().last().contains(QStringLiteral("tb_mic"))) << mesaje->Texts().join(u'|').toStdString();
    // The tiles are live again.
    EXPECT_TRUE(hub()->QuenorButton[6]->isEnabled());
    EXPECT_FALSE(hub()->Ocupat());
}

TEST_F(HubFise, ClearingZeroesTheMonthsOutsideEmploymentOfTheCurrentYear)
{
    mesaje->Answer(mrOk);
    hub()->QuenorButtonClick(7);
    EXPECT_EQ(mesaje->Texts(), QStringList{"Doriti stergerea inregistrarii in afara intervalului de activitate?"});
    const QString zero = QStringLiteral("0 0 0 0 0 0");
    const QString badea = QStringLiteral("1000 800 100 10 690 110");
    // ALBU, hired in 2010: nothing cleared; June's empty other deductions stay.
    EXPECT_EQ(Luna(1, 1, 2012), QStringLiteral("2900 2500 250 50 2200 352"));
    EXPECT_EQ(Luna(1, 6, 2012), QStringLiteral("2900 2500 250 null 2200 352"));
    // BADEA, hired 15 March 2012: January and February cleared, March kept.
    EXPECT_EQ(Luna(2, 1, 2012), zero);
    EXPECT_EQ(Luna(2, 2, 2012), zero);
    EXPECT_EQ(Luna(2, 3, 2012), badea);
    // CAZAN, left 10 September 2012: September kept, October to December cleared.
    EXPECT_EQ(Luna(3, 9, 2012), badea);
    for (int m = 10; m <= 12; ++m)
        EXPECT_EQ(Luna(3, m, 2012), zero) << m;
    // ENE, left in 2011: his January 2012 is cleared.
    EXPECT_EQ(Luna(5, 1, 2012), zero);
    // DUMA, without main job: other deductions of 2012 cleared, the rest kept;
    // December 2011 keeps its 40.
    EXPECT_EQ(Luna(4, 1, 2012), QStringLiteral("600 600 0 0 560 90"));
    EXPECT_EQ(Luna(4, 12, 2011), QStringLiteral("600 600 0 40 560 90"));
    // The closed year's hand-set figures stay.
    EXPECT_EQ(Luna(1, 12, 2011), QStringLiteral("999 999 1 7 998 160"));
    EXPECT_FALSE(dm->tPersonal->Filtered());
}

TEST_F(HubFise, AClearingThatFailsHalfWayChangesNothing)
{
    // The second statement (other deductions) fails on DUMA's rows, after
    // the months outside employment were cleared.
    pg->exec("alter table salarii0001.salarizare add constraint ad check (altededuceri <> 0 or idpers <> 4) not valid");
    const QString inainte = TotulSalarizare();
    mesaje->Answer(mrOk);
    TApplication::Guard([&] { hub()->QuenorButtonClick(7); });
    EXPECT_EQ(TotulSalarizare(), inainte);
    EXPECT_TRUE(hub()->pb->isHidden());
    EXPECT_TRUE(hub()->QuenorButton[1]->isEnabled());
}
