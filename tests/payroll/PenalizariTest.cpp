// The penalties of the month typed once and written for every employee of
// the ticked sections.
#include "PregatireDb.h"
#include "tests/support/ArataModal.h"

#include <QCheckBox>
#include <QLineEdit>

// Runs the penalties initialisation with its two dialogs answered by a hook, then reads the
// month's rows back from the database as one string. Each test says what to type and which section
// lines to tick, and compares all the employees, so that rows which should stay untouched are
// checked too. The dialog is a shared form that keeps its fields between runs, and the second test
// relies on this.
class PenalizariTest : public PregatireDb {
protected:
    // `completeaza` types into the penalties dialog while it is open, just before its own button
    // is pressed; an empty one accepts the proposed values.
    void Ruleaza(const std::function<void()>& completeaza, const QList<int>& sectii)
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fProcentPenalizari) {
                completeaza();
                fProcentPenalizari->JvXPButton1Click();
            } else if (&f == fCereSectii) {
                BifeazaSectii(f, sectii);
            }
        });
        InitializarePenalizari();
        aratate = hook.Shown();
    }
    // One item per employee in the order of the ids: penalty per cent, increase per cent, hours,
    // and whether it is on the gross. A row with a null in one of these columns drops out of the
    // string, so a half-filled row shows up as missing.
    QString Penalizari()
    {
        return pg->scalar("select string_agg(idpers || '=' || penalizari_procent || '/' || majorare_15 || '/' || "
                          "ore_penalizate || '/' || penalizarilabaza, ' ' order by idpers) from salarii0001.salarizare "
                          "where luna = 10 and anul = 2012");
    }
    QStringList aratate;
};

TEST_F(PenalizariTest, TheProposedValuesGoToEveryEmployeeOfTheSection)
{
    Ruleaza([] {}, {0});  // ATELIER
    EXPECT_EQ(aratate, (QStringList{"fProcentPenalizari", "fCereSectii"}));
    EXPECT_EQ(mesaje->Log()[0].text, QStringLiteral("Aceasta operatie are ca efect initializarea procentului si orelor "
                                                    "pentru penalizare/diminuare si (sau) majorare. Continuati?"));
    // 25 and 15 per cent, no days, not on the gross; BALAN's row is made
    // with all four; CODRU (BIROU) is left alone.
    EXPECT_EQ(Penalizari(), QStringLiteral("1=25.000/15.000/0/false 2=25.000/15.000/0/false "
                                           "3=0.000/0.000/0/false 4=25.000/15.000/0/false"));
}

TEST_F(PenalizariTest, TheDaysAreTruncatedHoursAndTheDialogKeepsWhatWasTyped)
{
    Ruleaza(
        [] {
            // Typed with a decimal comma; it must arrive as 12.500.
            fProcentPenalizari->Edit1->setText(QStringLiteral("12,5"));
            fProcentPenalizari->Edit2->setText(QStringLiteral("3"));
            fProcentPenalizari->Edit3->setText(QStringLiteral("10"));
            fProcentPenalizari->CheckBox1->setChecked(true);
        },
        {0, 1});
    // 3 days: ALBU 24 hours, BALAN 3 x 7.5 = 22.5 -> 22, CODRU 3 x 6.25 =
    // 18.75 -> 18, DUMA 0.
    EXPECT_EQ(Penalizari(), QStringLiteral("1=12.500/10.000/24/true 2=12.500/10.000/22/true "
                                           "3=12.500/10.000/18/true 4=12.500/10.000/0/true"));
    // Shown again it proposes the same.
    fProcentPenalizari->Edit2->setText(QStringLiteral("2"));
    // Only BIROU this time: CODRU gets 2 x 6.25 = 12.5 -> 12, while the others keep the hours of
    // the first run. The per cents were not typed again, so they come from what the dialog kept.
    Ruleaza([] {}, {1});
    EXPECT_EQ(Penalizari(), QStringLiteral("1=12.500/10.000/24/true 2=12.500/10.000/22/true "
                                           "3=12.500/10.000/12/true 4=12.500/10.000/0/true"));
}

TEST_F(PenalizariTest, LettersInAPercentBecomeZeroAndACancelWritesNothing)
{
    fProcentPenalizari->Edit3->setText(QStringLiteral("abc"));
    // The exit handler is given the field being left, so Edit1Exit checks Edit3 here.
    fProcentPenalizari->Edit1Exit(fProcentPenalizari->Edit3);
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Introduceti o valoare numerica!"));
    EXPECT_EQ(fProcentPenalizari->Edit3->text(), QStringLiteral("0"));

    // Taken before the cancelled run, to prove that no row changed. The cancel comes at the first
    // dialog, so the section list is not reached.
    const QString inainte = Penalizari();
    ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
    InitializarePenalizari();
    EXPECT_EQ(hook.Shown(), QStringList{"fProcentPenalizari"});
    EXPECT_EQ(Penalizari(), inainte);
}
