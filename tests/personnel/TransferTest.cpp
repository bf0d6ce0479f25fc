// The transfer between sections: the employee's new section, his month
// row's computed amounts zeroed, and, into the passive section, the end of
// the maintenance of his dependants.
#include "OrganizareDb.h"

#include "components/uQuenorGrid.h"
#include "shell/StareFirma.h"

#include <QPushButton>

namespace {

const char* const kSume = "salbaza, salbazalucrat, salbrut, tb, salnet, venitnet, deducere, venitdebaza, impozit, "
                          "altededuceri";

}  // namespace

class Transfer : public OrganizareDb {
protected:
    void SetUp() override
    {
        OrganizareDb::SetUp();
        // ALBU has two dependants in care and one whose care ended; BALAN
        // one in care. ALBU's month rows of January, March and October 2012
        // hold their amounts.
        pg->exec(QStringLiteral(
            "insert into salarii0001.coasigurati(idpers, nume, prenume, esteinintretinere, stopintretinere) values"
            " (1, 'ALBU', 'MIHAI', true, null), (1, 'ALBU', 'DAN', true, null),"
            " (1, 'ALBU', 'ION', false, '2011-06-30'), (2, 'BALAN', 'IOANA', true, null);"
            "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 1, 2012), (1, 3, 2012);"
            "update salarii0001.salarizare set orelucrate = 168, (%1) = (1000, 900, 1100, 50, 800, 850, 250, 600, 96, 10)"
            " where idpers = 1").arg(QLatin1String(kSume)));
        Reciteste({dm->tCoasigurati, dm->tSalarizare});
    }
    TfSchimbaSectia* ecran() const { return static_cast<TfSchimbaSectia*>(fSchimbaSectia); }

    // Moves ALBU, from the list of PRODUCTIE, to a section in a month, the
    // company working in that month.
    void Transfera(int sectie, int luna, int anul)
    {
        pg->exec(QStringLiteral("update scheme_salarii set luna = %1, anul = %2 where nume = 'salarii0001'")
                     .arg(luna)
                     .arg(anul));
        dm->LunaCurenta = luna;
        dm->AnulCurent = anul;
        DeclaraStareaFirmei(*dm->db, QStringLiteral("salarii0001"), luna, anul);
        PeSectie(fSchimbaSectia, 1, [&] {
            ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
            Tasta(ecran()->dbg, Qt::Key_Return);
            EXPECT_TRUE(ecran()->panel->isEnabled());
            EXPECT_FALSE(ecran()->dbg->isEnabled());
            ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
            ecran()->BitBtn1Click();
            EXPECT_FALSE(ecran()->panel->isEnabled());
            EXPECT_TRUE(ecran()->BitBtn1->isHidden());
        });
    }
    QString Intretinuti()
    {
        return Valoare("select string_agg(prenume || ' ' || esteinintretinere || ' ' || coalesce(stopintretinere::text, "
                       "'-'), ', ' order by id) from salarii0001.coasigurati");
    }
    // The ten amounts of ALBU's rows added up and his hours, month by month.
    QString Randuri()
    {
        return Valoare(QStringLiteral("select string_agg(luna || ':' || (%1) || ':' || orelucrate, ' ' order by anul, "
                                      "luna) from salarii0001.salarizare where idpers = 1")
                           .arg(QString::fromLatin1(kSume).replace(QStringLiteral(", "), QStringLiteral(" + "))));
    }
    QString Sectia() { return Valoare("select idsectie from salarii0001.personal where id = 1"); }
};

TEST_F(Transfer, IntoThePassiveSectionTheCareEndsWithThePreviousMonth)
{
    // 1000 + 900 + 1100 + 50 + 800 + 850 + 250 + 600 + 96 + 10 = 5656.
    struct Caz {
        int luna, anul;
        const char* sfarsit;
        const char* randuri;
    } cazuri[] = {
        {3, 2012, "2012-02-29", "1:5656:168 3:0:168 10:5656:168"},  // a leap February
        {1, 2012, "2011-12-31", "1:0:168 3:0:168 10:5656:168"},     // December of the year before
    };
    for (const Caz& c : cazuri) {
        pg->exec("update salarii0001.personal set idsectie = 1 where id = 1;"
                 "update salarii0001.coasigurati set esteinintretinere = true, stopintretinere = null where prenume in "
                 "('MIHAI', 'DAN')");
        Reciteste({dm->tPersonal, dm->tCoasigurati});
        const int inainte = int(mesaje->Log().size());
        Transfera(3, c.luna, c.anul);
        EXPECT_EQ(mesaje->Texts().mid(inainte),
                  QStringList{"Exista persoane in intretinere. \n Programul va completa automat data de incetare a "
                              "intretinerii.\n Continuati ?"});
        EXPECT_EQ(mesaje->Log().back().caption, QStringLiteral("ATENTIE!"));
        const QString s = QString::fromLatin1(c.sfarsit);
        EXPECT_EQ(Intretinuti(), QStringLiteral("MIHAI false %1, DAN false %1, ION false 2011-06-30, IOANA true -").arg(s));
        EXPECT_EQ(Sectia(), QStringLiteral("3"));
        EXPECT_EQ(Randuri(), QString::fromLatin1(c.randuri));
    }
}

TEST_F(Transfer, ACancelAtTheQuestionChangesNothing)
{
    mesaje->Answer(mrCancel);
    Transfera(3, 10, 2012);
    EXPECT_EQ(mesaje->Texts().size(), 1);
    EXPECT_EQ(Sectia(), QStringLiteral("1"));
    EXPECT_EQ(Intretinuti(), QStringLiteral("MIHAI true -, DAN true -, ION false 2011-06-30, IOANA true -"));
    EXPECT_EQ(Randuri(), QStringLiteral("1:5656:168 3:5656:168 10:5656:168"));
    EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
}

TEST_F(Transfer, AnActiveSectionOrHisOwnLeavesTheDependantsAndOnlyAMoveZeroesTheMonth)
{
    // His own section moves nothing: his month keeps its amounts
    // (1 x 9 + 5646 = 5655 after the first transfer's are put back).
    const struct {
        int sectie;
        const char* randuri;
    } cazuri[] = {{2, "1:5656:168 3:5656:168 10:0:168"}, {1, "1:5656:168 3:5656:168 10:5655:168"}};
    for (const auto& c : cazuri) {
        const int sectie = c.sectie;
        Transfera(sectie, 10, 2012);
        EXPECT_EQ(Sectia(), QString::number(sectie));
        EXPECT_EQ(Randuri(), QString::fromLatin1(c.randuri));
        pg->exec(QStringLiteral("update salarii0001.personal set idsectie = 1 where id = 1;"
                                "update salarii0001.salarizare set (%1) = (1, 1, 1, 1, 1, 1, 1, 1, 1, 5646) where "
                                "idpers = 1 and luna = 10")
                     .arg(QLatin1String(kSume)));
        Reciteste({dm->tPersonal});
    }
    EXPECT_EQ(mesaje->Texts(), QStringList());
    EXPECT_EQ(Intretinuti(), QStringLiteral("MIHAI true -, DAN true -, ION false 2011-06-30, IOANA true -"));
}

TEST_F(Transfer, NoDependantInCareNoQuestionAndTheListGoesBackWithRenunta)
{
    pg->exec("update salarii0001.coasigurati set esteinintretinere = false where idpers = 1");
    Reciteste({dm->tCoasigurati});
    Transfera(3, 10, 2012);
    EXPECT_EQ(mesaje->Texts(), QStringList());
    EXPECT_EQ(Sectia(), QStringLiteral("3"));
    // "Re&nunta" leaves the employee as he was.
    PeSectie(fSchimbaSectia, 3, [&] {
        Tasta(ecran()->dbg, Qt::Key_Return);
        ASSERT_TRUE(dm->tSectii->Locate("id", {2}));
        int esc = Qt::Key_Escape;
        ecran()->sectieKeyDown(esc, 0);
        EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
        // Back to the list, the sections on his own.
        EXPECT_EQ(dm->tSectii->FieldByName("id").AsInteger(), 3);
        EXPECT_TRUE(ecran()->dbg->isEnabled());
    });
    EXPECT_EQ(Sectia(), QStringLiteral("3"));
}
