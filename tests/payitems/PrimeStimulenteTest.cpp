// The bonuses and premiums screens, opened from the settlement menu and the
// employee hub: browse and edit modes, their keys and captions, the
// gross-to-net as the gross is left, F12 saving and standing on the same
// person, Esc giving the row up, and the premium's gross from a wanted net,
// from the rates or against the person's whole month; then the month's
// calculation and the bonus statement agree with what the screen wrote.
#include "PrimeStimulenteDb.h"
#include "tests/shell/TabelDrepturi.h"

#include "components/uQuenorGrid.h"
#include "payitems/uPrime.h"
#include "payitems/uStimulente.h"
#include "payroll/uLichidare.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbControls.h"
#include "shell/uSelSectie.h"
#include "shell/Ecrane.h"
#include "shell/uextra_dm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A stand-in for the timesheet: the rows whose tickets it compensated.
class PontajPrime : public TForm, public EcranPontaj {
public:
    PontajPrime() : TForm(nullptr, QStringLiteral("fPontajSalarizare")) {}
    void AfiseazaConcediiMedicale() override {}
    void ArataOreNorma(bool) override {}
    void CompensareTichete() override { idpers << dm->qSalarizare->FieldByName(QStringLiteral("idpers")).AsInteger(); }
    QList<int> idpers;
};

}  // namespace

TEST_F(PrimeStimulente, BonusesScreenFromTheSettlementMenu)
{
    dm->StimulenteAvans = true;
    const QStringList aratate = DinLichidare("10", fStimulente, [&] {
        TfStimulente* f = stimulente();
        // Browsing on the section's first row: BALAN, first in the order of
        // the list (ordine 1).
        EXPECT_EQ(f->Caption(), QStringLiteral("Stimulente"));
        EXPECT_FALSE(f->panel->isEnabled());
        EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 2);
        Apasa(f->dbg, Qt::Key_Return);
        EXPECT_EQ(f->Caption(), QStringLiteral("Stimulente pentru : BALAN ION"));
        EXPECT_TRUE(f->panel->isEnabled());
        EXPECT_FALSE(f->dbg->isEnabled());
        // The gross, its contributions, tax and net in the Enter order.
        ASSERT_EQ(f->Campuri.size(), 6);
        EXPECT_EQ(f->Campuri[5]->DataField(), QStringLiteral("stimulente_nete"));
        Scrie(f->DBEdit28, "1000");
        f->DBEdit28->OnExit();
        // 1000: 5, 105, 55, tax R(835 x 0.16 = 133.6) = 134, net 701.
        EXPECT_EQ(Campuri(f), QStringLiteral("1000 5 105 55 134 701"));
        f->Action1->Execute();  // F12
        EXPECT_FALSE(f->panel->isEnabled());
        EXPECT_EQ(f->Caption(), QStringLiteral("Stimulente"));
        EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 2);

        // Esc in a field gives the row up.
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
        Apasa(f->dbg, Qt::Key_Return);
        Scrie(f->DBEdit28, "400");
        f->DBEdit28->OnExit();
        Apasa(f->Campuri[3], Qt::Key_Escape);
        EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
        EXPECT_FALSE(f->panel->isEnabled());

        // Bonuses not paid with the advance: the derived fields stay.
        dm->StimulenteAvans = false;
        Apasa(f->dbg, Qt::Key_Return);
        Scrie(f->Campuri[5], "7");
        Scrie(f->DBEdit28, "300");
        f->DBEdit28->OnExit();
        EXPECT_EQ(Campuri(f), QStringLiteral("300 0 0 0 0 7"));
        // F12 from the gross itself saves what was typed.
        f->DBEdit28->setText(QStringLiteral("350"));
        f->DBEdit28->setFocus();
        f->Action1->Execute();
        // Esc on the grid closes the window.
        Apasa(f->dbg, Qt::Key_Escape);
        EXPECT_EQ(f->ModalResult(), mrCancel);
    });
    EXPECT_TRUE(aratate.contains(QStringLiteral("fStimulente")));
    EXPECT_FALSE(mesaje->Shown(QString::fromLatin1(kPrelucrareIndisponibila)));
    EXPECT_EQ(Rand(2, "stimulente, stimulente_somaj, stimulente_cas, stimulente_sanatate, stimulente_impozit, "
                      "stimulente_nete"),
              QStringLiteral("1000 5 105 55 134 701"));
    EXPECT_EQ(Rand(1, "stimulente, stimulente_nete"), QStringLiteral("350 7"));
    EXPECT_TRUE(dm->tSalarizare->Active());

    // The month's calculation carries BALAN's bonus, and the bonus statement
    // computes from it what the screen wrote.
    EXPECT_EQ(Valoare("select stimulente from salarii0001.calcul_stat(-1, 10, 2012, 2, 0, 1)"), QStringLiteral("1000"));
    TZQuery* q = extra_dm->qStatStimulente;
    q->Close();
    q->ParamByName("idsectie").SetValue(1);
    q->Open();
    ASSERT_TRUE(q->Locate("idpers", {2}));
    QStringList stat;
    for (const char* c : {"stimulente", "stimulente_somaj", "stimulente_cas", "stimulente_sanatate", "stimulente_impozit",
                          "stimulente_nete"})
        stat << QString::number(q->FieldByName(QString::fromLatin1(c)).AsInteger());
    q->Close();
    EXPECT_EQ(stat.join(u' '), QStringLiteral("1000 5 105 55 134 701"));
}

// The bonuses screen of the settlement menu, pressed by a program connected
// as each kind's own role: it shows to whoever reads the settlement, and
// the amounts are the payroll work (the administrator's and the payroll
// clerk's). The server takes BALAN's bonus from those two; the others are
// refused at Enter, before the row goes into edit.
TEST_F(PrimeStimulente, EachKindOfLoginEntersBonusesAsItsOwnRole)
{
    using namespace tabel_drepturi;
    int fel = 0;
    const std::vector<ButonScris> butoane = {
        {"stimulente", "A-S--",
         [&](MessageScript&) {
             DinLichidare("10", fStimulente, [&] {
                 TfStimulente* f = stimulente();
                 ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
                 Apasa(f->dbg, Qt::Key_Return);
                 if (!f->panel->isEnabled())
                     return;
                 Scrie(f->DBEdit28, QString::number(1000 + fel));
                 f->DBEdit28->OnExit();
                 f->Action1->Execute();  // F12
             });
         },
         QStringLiteral("select stimulente from salarii0001.salarizare where idpers = 2 and luna = 10"), true},
    };
    VerificaTabelul(*pg, [&](Fel f, const QString& rol, const QString& parola) {
        fel = f;
        ASSERT_NO_FATAL_FAILURE(LegaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}

TEST_F(PrimeStimulente, PremiumFromAWantedNetWithPremiumsPaidWithTheAdvance)
{
    dm->PrimeAvans = true;
    PontajPrime pontaj;
    fPontajSalarizare = &pontaj;
    DinLichidare("11", fPrime, [&] {
        TfPrime* f = prime();
        EXPECT_EQ(f->Caption(), QStringLiteral("Prime"));
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
        Apasa(f->dbg, Qt::Key_Return);
        EXPECT_EQ(f->Caption(), QStringLiteral("Prime pentru : BALAN ION"));
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("0"));
        // Not a number: said, nothing changed.
        f->Edit1->setText(QStringLiteral("7o1"));
        Apasa(f->Edit1, Qt::Key_Return);
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Valoare eronata !!!")));
        EXPECT_EQ(dm->qSalarizare->FieldByName("primabruta").AsInteger(), 0);
        // 701 / ((1 - 0.165) x 0.84) = 999.43: 999; then 999 gives R(4.995)
        // = 5, R(104.895) = 105, R(54.945) = 55, tax R(834 x 0.16 = 133.44)
        // = 133, net 999 - 165 - 133 = 701.
        f->Edit1->setText(QStringLiteral("701"));
        Apasa(f->Edit1, Qt::Key_Return);
        EXPECT_EQ(dm->qSalarizare->FieldByName("primabruta").AsInteger(), 999);
        EXPECT_EQ(dm->qSalarizare->FieldByName("prima_somaj").AsInteger(), 5);
        EXPECT_EQ(dm->qSalarizare->FieldByName("prima_cas").AsInteger(), 105);
        EXPECT_EQ(dm->qSalarizare->FieldByName("prima_sanatate").AsInteger(), 55);
        EXPECT_EQ(dm->qSalarizare->FieldByName("prima_impozit").AsInteger(), 133);
        EXPECT_EQ(dm->qSalarizare->FieldByName("primaneta").AsInteger(), 701);
        // The vacation premium is typed as it is.
        Scrie(f->Campuri[7], "250");
        f->b2->click();
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("0"));
        EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 2);
        // A net of 0 only moves on.
        Apasa(f->dbg, Qt::Key_Return);
        Apasa(f->Edit1, Qt::Key_Return);
        EXPECT_EQ(dm->qSalarizare->FieldByName("primabruta").AsInteger(), 999);
        Apasa(f->Edit1, Qt::Key_Escape);
        EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
    });
    fPontajSalarizare = nullptr;
    EXPECT_EQ(Rand(2, "primabruta, prima_somaj, prima_cas, prima_sanatate, prima_impozit, primaneta, primavacanta"),
              QStringLiteral("999 5 105 55 133 701 250"));
    // The tickets followed the row once it was saved.
    EXPECT_EQ(pontaj.idpers, QList<int>{2});
}

TEST_F(PrimeStimulente, PremiumFromAWantedNetAgainstTheWholeMonth)
{
    // Not with the advance: the search runs against BALAN's month. His
    // salary of 1500 alone: R(7.5) = 8, R(157.5) = 158, R(82.5) = 83, 1251
    // before tax (no deduction), tax R(200.16) = 200, net 1051.
    const QString salnet = QStringLiteral("select salnet from salarii0001.calcul_stat(-1, 10, 2012, 2, 0, 1)");
    EXPECT_EQ(Valoare(salnet), QStringLiteral("1051"));
    DinLichidare("11", fPrime, [&] {
        TfPrime* f = prime();
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
        Apasa(f->dbg, Qt::Key_Return);
        // 500 more: the gross 2211 gives R(11.055) = 11, R(232.155) = 232,
        // R(121.605) = 122, 1846 before tax, R(295.36) = 295, net 1551 =
        // 1051 + 500 (710 leaves 1550).
        f->Edit1->setText(QStringLiteral("500"));
        Apasa(f->Edit1, Qt::Key_Return);
        EXPECT_EQ(dm->qSalarizare->FieldByName("primabruta").AsInteger(), 711);
        EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
        // The contributions are left to the month's calculation.
        EXPECT_EQ(dm->qSalarizare->FieldByName("primaneta").AsInteger(), 0);
        f->Action1->Execute();
    });
    EXPECT_EQ(Rand(2, "primabruta"), QStringLiteral("711"));
    EXPECT_EQ(Valoare(salnet), QStringLiteral("1551"));
}

TEST_F(PrimeStimulente, AWantedNetNoGrossReachesIsSaidAndNothingWritten)
{
    // A tax of 100 % leaves the month's net where it is, whatever the gross.
    pg->exec("update salarii0001.parametri set procentimpozit = 100 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    DinLichidare("11", fPrime, [&] {
        TfPrime* f = prime();
        Apasa(f->dbg, Qt::Key_Return);
        f->Edit1->setText(QStringLiteral("500"));
        Apasa(f->Edit1, Qt::Key_Return);
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Nu pot calcula!!!")));
        EXPECT_EQ(dm->qSalarizare->FieldByName("primabruta").AsInteger(), 0);
        EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
        f->Action1->Execute();
    });
    EXPECT_EQ(Rand(1, "primabruta"), QStringLiteral("0"));
}

TEST_F(PrimeStimulente, OverTheEmployeeHubThePremiumsStartInEditOnItsPerson)
{
    TForm hub(nullptr, QStringLiteral("fMeniuPersonal"));
    fMeniuPersonal = &hub;
    dm->qSalarizare->Close();
    dm->qSalarizare->ParamByName("idsectie").SetValue(1);
    dm->qSalarizare->Open();
    ModalHookScope hook([&](TForm& f) {
        if (&f == &hub) {
            // The hub puts its person's row in edit, then shows the screen.
            ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
            dm->qSalarizare->Edit();
            fPrime->ShowModal();
        } else if (&f == fPrime) {
            EXPECT_EQ(prime()->Caption(), QStringLiteral("Prime pentru : BALAN ION"));
            EXPECT_TRUE(prime()->panel->isEnabled());
            EXPECT_EQ(prime()->Edit1->text(), QStringLiteral("0"));
            Scrie(prime()->DBEdit28, "120");
            prime()->b2Click();
            // Saved, the window stays in browse over his section.
            EXPECT_FALSE(prime()->panel->isEnabled());
            EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 2);
        }
    });
    hub.ShowModal();
    fMeniuPersonal = nullptr;
    EXPECT_EQ(Rand(2, "primabruta"), QStringLiteral("120"));
}
