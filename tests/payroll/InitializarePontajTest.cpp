// The timesheet brought to the norm from the settlement menu: the hours of
// each employee of the ticked sections from the days worked (or, for the
// teaching staff on leave, the month's working days less the leave), the
// month's attendance rows made anew, all or nothing.
#include "PregatireDb.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/ArataModal.h"

#include "tests/support/AltaStatie.h"
#include "tests/shell/TabelDrepturi.h"

#include "components/uQuenorButton.h"
#include "payroll/uLichidare.h"

#include <QLineEdit>

class InitializarePontajTest : public PregatireDb {
protected:
    void SetUp() override
    {
        PregatireDb::SetUp();
        // ALBU has a row in October (8 hours and a code on the 1st) and one
        // in September; BALAN one in October, CODRU of BIROU one in October.
        pg->exec("insert into salarii0001.prezenta(idpers, idsect, nume, luna, anul, minute_1, causal_1, noapte) values "
                 " (1, 1, 'ALBU', 10, 2012, 480, 'CO', 3), (2, 1, 'BALAN', 10, 2012, 60, 'X', 0),"
                 " (1, 1, 'ALBU', 9, 2012, 480, 'CO', 0), (3, 2, 'CODRU', 10, 2012, 480, 'B', 0)");
    }

    // The run with the days (and the leave days when the dialog asks for
    // them a second time) and the section lines ticked.
    void Ruleaza(const QString& zile, const QList<int>& sectii, const QString& concediu = QString())
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == fCereValoare) {
                fCereValoare->Edit1->setText(fCereValoare->ZileLucrate ? zile : concediu);
                fCereValoare->JvXPButton3Click();
            } else if (&f == fCereSectii) {
                BifeazaSectii(f, sectii);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        InitializarePontaj();
        aratate = hook.Shown();
    }

    QString Ore()
    {
        return pg->scalar("select string_agg(idpers || '=' || orelucrate || '/' || zileco, ' ' order by idpers) "
                          "from salarii0001.salarizare where luna = " + QString::number(dm->LunaCurenta) + " and anul = 2012");
    }
    // The attendance rows of October: person, section, the sum of the
    // minutes, the codes and totals that are not blank.
    QString Prezenta()
    {
        return pg->scalar(
            "select string_agg(idpers || ':' || idsect || ':' || (coalesce(minute_1, 0) + coalesce(minute_2, 0) "
            "+ coalesce(minute_15, 0) + coalesce(minute_31, 0)) || ':' || coalesce(causal_1, '') || "
            "coalesce(causal_31, '') || ':' || (coalesce(noapte, 0) + coalesce(stopproductie, 0) "
            "+ coalesce(suplimneplatite, 0)), ' ' "
            "order by idsect, idpers, id) from salarii0001.prezenta where luna = 10 and anul = 2012");
    }
    // The menu's preparation answered: 3 days worked, the first section's
    // line (BIROU) ticked; any other window closed.
    static void TreiZilePeBirou(TForm& f)
    {
        if (&f == fCereValoare) {
            fCereValoare->Edit1->setText(QStringLiteral("3"));
            fCereValoare->JvXPButton3Click();
        } else if (&f == fCereSectii) {
            BifeazaSectii(f, {1});
        } else {
            f.SetModalResult(mrCancel);
        }
    }
    QStringList aratate;
};

TEST_F(InitializarePontajTest, OneSectionGetsTheDaysTimesTheDailyHoursAndBlankAttendanceRows)
{
    Ruleaza("20", {0});  // ATELIER
    EXPECT_EQ(aratate, (QStringList{"fCereValoare", "fCereSectii"}));
    EXPECT_EQ(mesaje->Log()[0].text, QStringLiteral("Aceasta operatie are ca efect completarea orelor lucrate la nivelul "
                                                    "orelor normate. Doriti initializarea pontajului?"));
    EXPECT_EQ(mesaje->Log()[1].text, QStringLiteral("SIGUR ?"));
    EXPECT_EQ(mesaje->Log()[1].caption, QStringLiteral("ATENTIE!"));
    // ALBU 20 x 8 = 160; BALAN 20 x 7.5 = 150 on a row made for him; DUMA
    // has no hours a day: 0, and he is named; CODRU (BIROU) keeps his 1.
    EXPECT_EQ(Ore(), QStringLiteral("1=160/0 2=150/0 3=1/0 4=0/0"));
    // The run ends saying what it did: ALBU, BALAN and DUMA brought to 20
    // days, DUMA named.
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Pontajul a fost initializat. Salariati: 3, zile lucrate: 20.\n"
                                                     "Salariatii urmatori nu au completate orele pe zi; orele lor "
                                                     "lucrate au ramas 0:\nDUMA EVA"));
    // One blank row each for ATELIER's employees; BIROU's row stays.
    EXPECT_EQ(Prezenta(), QStringLiteral("1:1:0::0 2:1:0::0 4:1:0::0 3:2:480:B:0"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.prezenta where luna = 9"), QStringLiteral("1"));
    EXPECT_EQ(pg->scalar("select nume || ' ' || prenume || ' ' || marca from salarii0001.prezenta where idpers = 2"),
              QStringLiteral("BALAN ION 12"));

    // 3 days of 6.25 hours: 18.75 rounds to 19.
    Ruleaza("3", {1});  // BIROU
    EXPECT_EQ(Ore(), QStringLiteral("1=160/0 2=150/0 3=19/0 4=0/0"));
}

TEST_F(InitializarePontajTest, AFailureHalfWayLeavesTheMonthAsItWasAndSaysSo)
{
    // The last employee's row cannot be written.
    pg->exec("create function salarii0001.blocheaza() returns trigger language plpgsql as $$ begin "
             "if new.idpers = 4 then raise exception 'rand blocat'; end if; return new; end $$;"
             "create trigger blocheaza before update on salarii0001.salarizare for each row "
             "execute function salarii0001.blocheaza()");
    const QString prezenta = Prezenta();
    Ruleaza("20", {0});
    EXPECT_TRUE(mesaje->Texts().last().startsWith(
        QStringLiteral("Operatia nu a fost efectuata, datele lunii au ramas neschimbate:\n")));
    EXPECT_TRUE(mesaje->Texts().last().contains(QStringLiteral("rand blocat")));
    EXPECT_EQ(Ore(), QStringLiteral("1=1/0 3=1/0 4=1/0"));  // BALAN's new row went too
    EXPECT_EQ(Prezenta(), prezenta);
    EXPECT_EQ(prezenta, QStringLiteral("1:1:480:CO:3 2:1:60:X:0 3:2:480:B:0"));
}

TEST_F(InitializarePontajTest, TeachingStaffOnLeaveTakeTheWorkingDaysLessTheLeave)
{
    // December 2012, a school: the leave is asked for.
    pg->exec("insert into salarii0001.parametri(luna, anul, tipsalarizare, zilelucratoare) values (12, 2012, 1, 21);"
             "update salarii0001.personal set orepezi = 6 where id = 1");
    Reciteste({dm->tParametrii, dm->tPersonal});
    dm->LunaCurenta = 12;
    Ruleaza("20", {0}, "5");
    EXPECT_EQ(aratate, (QStringList{"fCereValoare", "fCereValoare", "fCereSectii"}));
    EXPECT_EQ(mesaje->Log()[2].text, QStringLiteral("Initializati si zile de concediu de odihna pentru personalul didactic?"));
    // ALBU teaches: (21 - 5) x 6 = 96 hours and 5 days of leave; BALAN
    // does not: 20 x 7.5 = 150; DUMA 0. Every December row is new.
    EXPECT_EQ(Ore(), QStringLiteral("1=96/5 2=150/0 4=0/0"));
}

TEST_F(InitializarePontajTest, PieceWorkGetsItsMinutesAndTheEfficiencyBonus)
{
    dm->Trelmax = true;
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul, tarifar, min_regie, bonus) values "
             "(2, 10, 2012, 1800, 945, 7)");
    Ruleaza("20", {0});
    // The run ends saying what it did: ALBU, BALAN and DUMA brought to 20
    // days, DUMA named.
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Pontajul a fost initializat. Salariati: 3, zile lucrate: 20.\n"
                                                     "Salariatii urmatori nu au completate orele pe zi; orele lor "
                                                     "lucrate au ramas 0:\nDUMA EVA"));
    // No attendance rows are left for ATELIER.
    EXPECT_EQ(Prezenta(), QStringLiteral("3:2:480:B:0"));
    // BALAN, 7.5 hours, 21 working days: 7.5 x 60 x 21 - 21 x 20 = 9030
    // piece-work minutes, 21 x 20 = 420 of pause, the threshold 95.
    EXPECT_EQ(Luna(2, "orelucrate || ' ' || min_acord || ' ' || min_pauza || ' ' || trunc(randament)"),
              QStringLiteral("150 9030 420 95"));
    // The base salary is the tariff, 1800; a minute of the norm is worth
    // 1800 / (7.5 x 21 x 60 = 9450): overhead 945 -> 180, pause 420 -> 80;
    // piece-work 9030 x 0.25 = 2257.5 -> 2258; a tenth of 2518 is 251.
    EXPECT_EQ(Luna(2, "bonus"), QStringLiteral("251"));
    // ALBU is not paid by piece-work.
    EXPECT_EQ(Luna(1, "orelucrate || ' ' || min_acord || ' ' || bonus"), QStringLiteral("160 0 0"));

    // Without a threshold no bonus is computed: it keeps its value.
    pg->exec("update salarii0001.parametri set prag_randament = 0; update salarii0001.salarizare set bonus = 7");
    Ruleaza("20", {0});
    EXPECT_EQ(Luna(2, "bonus || ' ' || trunc(randament)"), QStringLiteral("7 0"));
}

// The bonus of the piece-workers of several sections reads each one's base
// salary, permanent allowances included, as his section's payroll gives it;
// a negative allowance line anywhere in those sections stops the run, as it
// stops their payroll, and the month stays as it was.
TEST_F(InitializarePontajTest, PieceWorkOfSeveralSectionsTakesEachBaseSalary)
{
    dm->Trelmax = true;
    pg->exec("update salarii0001.personal set inacord = true where id = 3;"
             "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, min_regie, bonus) values "
             " (2, 10, 2012, 1800, 945, 7);"
             "insert into salarii0001.sporuri(id, denumire, permanent, modcalcul) values (1, 'VECHIME', true, 0), "
             " (2, 'NOCIV', false, 0);"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             " (2, 1, 10, 2012, 10, 0, 0), (1, 2, 10, 2012, -5, 0, 0)");
    // ALBU, not paid by piece-work, has a negative line.
    Ruleaza("20", {0, 1});
    EXPECT_TRUE(mesaje->Texts().last().startsWith(
        QStringLiteral("Operatia nu a fost efectuata, datele lunii au ramas neschimbate:\n")));
    EXPECT_TRUE(mesaje->Texts().last().contains(QStringLiteral("al salariatului ALBU ANA are o valoare negativa")));
    EXPECT_EQ(Luna(2, "orelucrate || ' ' || bonus"), QStringLiteral("0 7"));
    EXPECT_EQ(Luna(3, "orelucrate || ' ' || coalesce(bonus, 0)"), QStringLiteral("1 0"));

    pg->exec("update salarii0001.persoanesporuri set procent = 5 where idpers = 1");
    Ruleaza("20", {0, 1});
    // BALAN: base salary 1800 + 10 % = 1980; the norm's minutes 7.5 x 21 x
    // 60 = 9450: piece-work 9030 x 0.25 = 2257.5 -> 2258, overhead 945 x
    // 1980 / 9450 = 198, pause 420 x 1980 / 9450 = 88; a tenth of 2544 is 254.
    EXPECT_EQ(Luna(2, "bonus"), QStringLiteral("254"));
    // CODRU (BIROU): 1500, no allowance; 6.25 x 21 x 60 = 7875 minutes, of
    // which 7875 - 420 = 7455 piece-work: 1863.75 -> 1864, no overhead,
    // pause 420 x 1500 / 7875 = 80; a tenth of 1944 is 194.
    EXPECT_EQ(Luna(3, "min_acord || ' ' || bonus"), QStringLiteral("7455 194"));
    // ALBU's allowance is not piece-work's: he gets none.
    EXPECT_EQ(Luna(1, "coalesce(bonus, 0)"), QStringLiteral("0"));
}

TEST_F(InitializarePontajTest, NoWorkingDaysOrARefusalWritesNothing)
{
    pg->exec("update salarii0001.parametri set zilelucratoare = 0");
    Ruleaza("20", {0});
    EXPECT_TRUE(aratate.isEmpty());
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Nu sunt completate zilele lucratoare ale lunii curente! "
                                                     "Completati-le folosind <<PARAMETRII APLICATIE>> (7-2)!"));
    EXPECT_EQ(Ore(), QStringLiteral("1=1/0 3=1/0 4=1/0"));

    pg->exec("update salarii0001.parametri set zilelucratoare = 21");
    mesaje->Answer(mrCancel);
    Ruleaza("20", {0});
    EXPECT_TRUE(aratate.isEmpty());
    EXPECT_EQ(Ore(), QStringLiteral("1=1/0 3=1/0 4=1/0"));
    EXPECT_EQ(Prezenta(), QStringLiteral("1:1:480:CO:3 2:1:60:X:0 3:2:480:B:0"));
}

// Two workstations preparing the month's timesheet of the same sections at
// once, the second starting before the first has saved: the second waits,
// then replaces the first one's attendance rows; every employee has one row
// of the month and one month row.
TEST_F(InitializarePontajTest, TwoPreparationsAtOnceLeaveOneRowPerPerson)
{
    ValoriPontaj valori;
    valori.zileLucrate = 20;
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([&] { InitializeazaPontajul({1, 2}, valori); });
    EXPECT_TRUE(alta.DupaCeAsteapta([&] { InitializeazaPontajul({1, 2}, valori); }));
    EXPECT_EQ(Prezenta(), QStringLiteral("1:1:0::0 2:1:0::0 4:1:0::0 3:2:0::0"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.salarizare where luna = 10 and anul = 2012"),
              QStringLiteral("4"));
    // ALBU 20 x 8, BALAN 20 x 7.5, CODRU 20 x 6.25 = 125, DUMA 0.
    EXPECT_EQ(Ore(), QStringLiteral("1=160/0 2=150/0 3=125/0 4=0/0"));
}

// An employee moved to another section keeps one attendance row of the
// month: the preparation of his new section takes the row filed under the
// old one.
TEST_F(InitializarePontajTest, AnEmployeeMovedToAnotherSectionKeepsOneRow)
{
    pg->exec("update salarii0001.personal set idsectie = 2 where id = 1");
    Ruleaza("20", {1});  // BIROU, where ALBU is now
    EXPECT_EQ(Prezenta(), QStringLiteral("2:1:60:X:0 1:2:0::0 3:2:0::0"));
}

TEST_F(InitializarePontajTest, TheTileOfTheMenuEndsWithWhatItDid)
{
    // "Initializare pontaj" pressed on the settlement menu, BIROU ticked:
    // CODRU alone, 3 days of 6.25 hours = 18.75, 19.
    std::unique_ptr<TfLichidare> meniu(new TfLichidare(nullptr));
    mesaje->Answer(mrOk).Answer(mrOk);
    {
        ModalAsteptat hook([&](TForm& f) { TreiZilePeBirou(f); });
        uitest::Click(meniu->QuenorButton[13], meniu->QuenorButton[13]->rect().center());
    }
    EXPECT_EQ(Ore(), QStringLiteral("1=1/0 3=19/0 4=1/0"));
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Pontajul a fost initializat. Salariati: 1, zile lucrate: 3."));

    // OK with no section ticked says that nothing was done.
    mesaje->Answer(mrOk).Answer(mrOk);
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fCereValoare) {
                fCereValoare->Edit1->setText(QStringLiteral("3"));
                fCereValoare->JvXPButton3Click();
            } else {
                BifeazaSectii(f, {});
            }
        });
        uitest::Click(meniu->QuenorButton[13], meniu->QuenorButton[13]->rect().center());
    }
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Nu ati bifat nicio sectie: pontajul nu a fost initializat."));
}

// The settlement menu's tiles that write, pressed by a program connected as
// each kind's own role: the payroll's preparation, bonuses, attendance and
// penalties are the payroll work (the administrator's and the payroll
// clerk's); the server takes the preparation's hours from those two.
TEST_F(InitializarePontajTest, EachKindOfLoginPressesTheTilesThatWriteAsItsOwnRole)
{
    using namespace tabel_drepturi;
    std::unique_ptr<TfLichidare> meniu(new TfLichidare(nullptr));
    QStringList vazute;  // the windows a tile opened
    auto dala = [&](int i) {
        return [&, i](MessageScript& m) {
            m.Answer(mrOk).Answer(mrOk);
            vazute.clear();
            ModalHookScope hook([&](TForm& f) {
                vazute << f.Name;
                TreiZilePeBirou(f);
            });
            uitest::Click(meniu->QuenorButton[size_t(i)], meniu->QuenorButton[size_t(i)]->rect().center());
        };
    };
    const QString ore = QStringLiteral("select string_agg(idpers || '=' || coalesce(orelucrate, 0), ' ' order by idpers) "
                                       "from salarii0001.salarizare where luna = 10 and anul = 2012");
    const std::vector<ButonScris> butoane = {
        {"initializare pontaj", "A-S--", dala(13), ore, true},
        {"calcul prime", "A-S--", dala(14), ore, false, [&] { return !vazute.isEmpty(); }},
        {"pontaj prezenta", "A-S--", dala(15), ore, false, [&] { return !vazute.isEmpty(); }},
        {"penalizari", "A-S--", dala(16), ore, false, [&] { return !vazute.isEmpty(); }},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        pg->exec("update salarii0001.salarizare set orelucrate = 0");
        ASSERT_NO_FATAL_FAILURE(LegaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}
