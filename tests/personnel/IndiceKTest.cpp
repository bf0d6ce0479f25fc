// The labour distribution index: K of a department and of a work team from
// the month's hours and tariffs of their employees, the values panel, and
// the transfer of K into the month rows as a percent.
#include "OrganizareDb.h"

#include "components/ControaleSetari.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

class IndiceK : public OrganizareDb {
protected:
    void SetUp() override
    {
        OrganizareDb::SetUp();
        // MONTAJ of PRODUCTIE with its team ECHIPA 1 (ALBU) and an empty
        // team; ALBU and BALAN both in MONTAJ. October 2012 has 21 working
        // days; ALBU works 8 hours a day, BALAN 6.
        pg->exec("update salarii0001.parametri set zilelucratoare = 21 where luna = 10 and anul = 2012;"
                 "insert into salarii0001.compartimente(id, idsectie, denumire, ore_manopera, valoare_manopera, kore,"
                 " klei, k) values (10, 1, 'MONTAJ', 180, 5000, null, null, 0);"
                 "insert into salarii0001.formatii(id, idcompartiment, denumire, ore_manopera, valoare_manopera, kore,"
                 " klei, k) values (20, 10, 'ECHIPA 1', 90, 1000, null, null, 1),"
                 " (22, 10, 'ECHIPA GOALA', 50, 50, 1.5, 1.6, 0);"
                 "update salarii0001.personal set idcompartiment = 10, idformatie = 20, orepezi = 8 where id = 1;"
                 "update salarii0001.personal set idcompartiment = 10, orepezi = 6 where id = 2;"
                 "update salarii0001.salarizare set orelucrate = 100, tarifar = 2100 where idpers = 1;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, orelucrate, tarifar) values"
                 " (2, 10, 2012, 60, 1680), (1, 9, 2012, 500, 9000)");
        Reciteste({dm->tCompartimente, dm->tFormatii, dm->tParametrii});
    }
    TfOrganizare* org() const { return static_cast<TfOrganizare*>(fOrganizare); }
    // Runs an action of the screen on a node: a section's name, or its
    // department's, or its team's.
    void PeNod(const QStringList& cale, const std::function<void()>& actiune)
    {
        Arata(fOrganizare, [&] {
            AlegeNod(cale);
            actiune();
        });
    }
    QString K(const char* tabel, int id)
    {
        return Valoare(QStringLiteral("select coalesce(kore::text, '-') || ' ' || coalesce(klei::text, '-') from "
                                      "salarii0001.%1 where id = %2")
                           .arg(QLatin1String(tabel))
                           .arg(id));
    }
};

TEST_F(IndiceK, KOfADepartmentCountsAllItsEmployeesAndKOfATeamItsOwn)
{
    PeNod({"PRODUCTIE", "MONTAJ"}, [&] { org()->b3Click(); });
    // Hours 100 + 60 = 160: kore = trunc(180 * 1000 / 160 + 0.5) * 0.001 = 1.125.
    // Values: ALBU 2100 * 100 / (21 * 8) = 1250, BALAN 1680 * 60 / (21 * 6) =
    // 800, 2050 in all: klei = trunc(5000000 / 2050 + 0.5) * 0.001 = 2.439.
    EXPECT_EQ(K("compartimente", 10), QStringLiteral("1.125 2.439"));
    PeNod({"PRODUCTIE", "MONTAJ", "ECHIPA 1"}, [&] { org()->b3Click(); });
    // ALBU alone: trunc(90000 / 100 + 0.5) = 900, trunc(1000000 / 1250 + 0.5) = 800.
    EXPECT_EQ(K("formatii", 20), QStringLiteral("0.900 0.800"));
    // No employee with a row of the month: both K stay as they were.
    PeNod({"PRODUCTIE", "MONTAJ", "ECHIPA GOALA"}, [&] { org()->b3Click(); });
    EXPECT_EQ(K("formatii", 22), QStringLiteral("1.500 1.600"));
    // A section computes nothing.
    PeNod({"PRODUCTIE"}, [&] { org()->b3Click(); });
    EXPECT_EQ(mesaje->Texts(), QStringList());
}

TEST_F(IndiceK, ANormOfNoHoursCountsAs168)
{
    struct Caz {
        const char* pregatire;
        const char* klei;
    } cazuri[] = {
        // BALAN's norm 168: trunc(1680 * 60 / 168 + 0.5) = trunc(600.5) = 600;
        // with ALBU's 1250 (his norm is 168 either way), 1850 in all:
        // trunc(5000000 / 1850 + 0.5) = trunc(2703.2) = 2703.
        {"update salarii0001.parametri set zilelucratoare = 0", "2.703"},
        {"update salarii0001.parametri set zilelucratoare = null", "2.703"},
        {"update salarii0001.personal set orepezi = 0 where id = 2", "2.703"},
        {"update salarii0001.personal set orepezi = 6 where id = 2", "2.439"},
    };
    for (const Caz& c : cazuri) {
        pg->exec(QString::fromLatin1(c.pregatire));
        PeNod({"PRODUCTIE", "MONTAJ"}, [&] { org()->b3Click(); });
        EXPECT_EQ(K("compartimente", 10), QStringLiteral("1.125 ") + QString::fromLatin1(c.klei)) << c.pregatire;
        pg->exec("update salarii0001.parametri set zilelucratoare = 21");
    }
}

TEST_F(IndiceK, TheValuesPanelSavesWhatIsTypedOrDropsIt)
{
    PeNod({"PRODUCTIE", "MONTAJ", "ECHIPA 1"}, [&] {
        org()->b4Click();
        EXPECT_FALSE(org()->Panel1->isHidden());
        EXPECT_FALSE(org()->tv->isEnabled());
        EXPECT_FALSE(org()->b3->isEnabled());
        EXPECT_EQ(org()->Label8->text(), QStringLiteral("ECHIPA 1"));
        EXPECT_FALSE(org()->EditareCompartiment);
        org()->DBEdit1->setText(QStringLiteral("120"));
        org()->RadioGroup1->Buton(0)->click();  // "K lei"
        org()->ht1Click();
        EXPECT_TRUE(org()->Panel1->isHidden());
        EXPECT_TRUE(org()->tv->isEnabled());
        // Esc in the panel drops what was typed.
        org()->b4Click();
        org()->DBEdit2->setText(QStringLiteral("7"));
        int esc = Qt::Key_Escape;
        org()->PanelKeyDown(esc, 0);
        EXPECT_TRUE(org()->Panel1->isHidden());
    });
    EXPECT_EQ(Valoare("select ore_manopera || ' ' || valoare_manopera || ' ' || k from salarii0001.formatii where "
                      "id = 20"),
              QStringLiteral("120.00 1000.00 0"));
    PeNod({"PRODUCTIE", "MONTAJ"}, [&] {
        org()->b4Click();
        EXPECT_TRUE(org()->EditareCompartiment);
        org()->DBEdit4->setText(QStringLiteral("1.25"));
        org()->ht1Click();
    });
    EXPECT_EQ(K("compartimente", 10), QStringLiteral("1.250 -"));
}

TEST_F(IndiceK, TheTransferWritesTheKOfTheTeamOrElseOfTheDepartmentAsAPercent)
{
    // MONTAJ uses K lei, ECHIPA 1 K ore; CONTABILITATE uses K ore but its
    // team ECHIPA 2 chose K lei, which is 0.
    pg->exec("update salarii0001.compartimente set kore = 1.125, klei = 2.439, k = 0 where id = 10;"
             "update salarii0001.formatii set kore = 0.9, klei = 0.8, k = 1 where id = 20;"
             "insert into salarii0001.compartimente(id, idsectie, denumire, kore, klei, k) values"
             " (11, 2, 'CONTABILITATE', 1.2, 1.1, 1);"
             "insert into salarii0001.formatii(id, idcompartiment, denumire, kore, klei, k) values"
             " (21, 11, 'ECHIPA 2', 1.7, 0, 0);"
             "update salarii0001.personal set idcompartiment = 11, idformatie = 21 where id = 3;"
             "insert into salarii0001.personal(id, nume, idsectie, idcompartiment, idformatie) values"
             " (4, 'DINU', 3, 10, 20), (5, 'ENE', 1, 10, 999), (6, 'FLOREA', 1, null, null);"
             "update salarii0001.salarizare set procrealizari = 5;"
             "insert into salarii0001.salarizare(idpers, luna, anul, procrealizari) values"
             " (3, 10, 2012, 55), (4, 10, 2012, 10), (5, 10, 2012, 7), (6, 10, 2012, 3)");
    PeNod({"PRODUCTIE"}, [&] { org()->b7Click(); });
    EXPECT_EQ(mesaje->Texts(), QStringList());
    EXPECT_EQ(Valoare("select string_agg(p.nume || ' ' || s.procrealizari, ', ' order by p.id, s.luna) from "
                      "salarii0001.salarizare s join salarii0001.personal p on p.id = s.idpers"),
              QStringLiteral("ALBU 5.000, "       // September: another month
                             "ALBU 90.000, "      // his team's K ore, 0.9
                             "BALAN 243.900, "    // no team: his department's K lei, 2.439
                             "CODRU 55.000, "     // his team's K is 0: nothing from the department
                             "DINU 10.000, "      // a passive section
                             "ENE 243.900, "      // a team that does not exist: the department's
                             "FLOREA 3.000"));    // placed nowhere
}
