// The allowance hours of the timesheet's person: only a line the person
// has this month is shown and changed, and a change not accepted is dropped.
#include "DrepturiPontajDb.h"

#include "components/uQuenorGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

class OreSporuri : public DrepturiPontajDb {
protected:
    TfOreSporuri* ore() const { return static_cast<TfOreSporuri*>(fOreSporuri); }
    // Whether the line's fields show, and "nedefinit" in their place.
    bool CampuriVazute() const
    {
        TfOreSporuri* f = ore();
        const bool campuri = f->DBEdit1->isVisibleTo(f) && f->DBEdit2->isVisibleTo(f) && f->DBEdit3->isVisibleTo(f);
        const bool nedefinit = f->Label5->isVisibleTo(f) && f->Label6->isVisibleTo(f);
        EXPECT_NE(campuri, nedefinit);
        return campuri;
    }
};

TEST_F(OreSporuri, OnlyAnAllowanceThePersonHasThisMonthIsShownAndChanged)
{
    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
    ASSERT_TRUE(dm->tSporuri->Locate("id", {2}));
    Arata(fOreSporuri, [&] {
        TfOreSporuri* f = ore();
        EXPECT_EQ(f->Caption(), QStringLiteral("Calcul sporuri"));
        EXPECT_EQ(f->PageControl1->currentIndex(), 0);
        // NOAPTE: she has no line; Enter does nothing.
        EXPECT_FALSE(f->AreSporul);
        EXPECT_FALSE(CampuriVazute());
        Tasta(f->DBGrid1, Qt::Key_Return);
        EXPECT_FALSE(f->Panel1->isEnabled());
        EXPECT_EQ(dm->tPersoaneSporuri->State(), dsBrowse);
        // Moving to VECHIME finds her October line, not September's.
        ASSERT_TRUE(dm->tSporuri->Locate("id", {1}));
        EXPECT_TRUE(f->AreSporul);
        EXPECT_TRUE(CampuriVazute());
        EXPECT_EQ(dm->tPersoaneSporuri->FieldByName("id").AsInteger(), 1);
        Tasta(f->DBGrid1, Qt::Key_Return);
        EXPECT_TRUE(f->Panel1->isEnabled());
        EXPECT_FALSE(f->DBGrid1->isEnabled());
        EXPECT_TRUE(f->BitBtn1->isVisibleTo(f));
        EXPECT_FALSE(f->BitBtn3->isVisibleTo(f));
        Scrie(f->DBEdit1, "12");
        Scrie(f->DBEdit2, "50");
        Scrie(f->DBEdit3, "40");
        f->BitBtn1Click();
        EXPECT_TRUE(f->DBGrid1->isEnabled());
        // Typed, then "Re&nunta" by Esc: the line stays as saved.
        Tasta(f->DBGrid1, Qt::Key_Return);
        Scrie(f->DBEdit3, "99");
        Tasta(f->DBEdit3, Qt::Key_Escape);
        EXPECT_EQ(dm->tPersoaneSporuri->State(), dsBrowse);
        // Back on NOAPTE the fields hide again.
        ASSERT_TRUE(dm->tSporuri->Locate("id", {2}));
        EXPECT_FALSE(CampuriVazute());
    });
    EXPECT_EQ(Valoare("select string_agg(concat_ws(' ', id, procent, suma, nrore), ', ' order by id) from "
                      "salarii0001.persoanesporuri"),
              QStringLiteral("1 12.000 50 40, 2 10.000 0 0"));
}

// The line is the person's of the timesheet: BALAN has no seniority line.
TEST_F(OreSporuri, TheLineIsThatOfTheTimesheetsPerson)
{
    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
    ASSERT_TRUE(dm->tSporuri->Locate("id", {1}));
    Arata(fOreSporuri, [&] { EXPECT_FALSE(ore()->AreSporul); });
}

// Universities give hours a day and days worked; a change left pending when
// the dialog closes is not saved by anything later.
TEST_F(OreSporuri, UniversitiesEnterHoursADayAndDaysAndClosingDropsAPendingChange)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 3");
    Citeste();
    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
    ASSERT_TRUE(dm->tSporuri->Locate("id", {1}));
    Arata(fOreSporuri, [&] {
        TfOreSporuri* f = ore();
        EXPECT_EQ(f->PageControl1->currentIndex(), 1);
        Tasta(f->DBGrid1, Qt::Key_Return);
        Scrie(f->DBEdit4, "6");
        Scrie(f->DBEdit5, "18");
        f->BitBtn1Click();
        Tasta(f->DBGrid1, Qt::Key_Return);
        Scrie(f->DBEdit4, "7");
        f->Close();
    });
    EXPECT_EQ(dm->tPersoaneSporuri->State(), dsBrowse);
    dm->tPersoaneSporuri->Refresh();
    EXPECT_EQ(Valoare("select nrore || ' ' || nrzile from salarii0001.persoanesporuri where id = 1"),
              QStringLiteral("6 18"));
}
