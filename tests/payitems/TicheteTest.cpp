// Meal tickets: series written as ranges on the distribution list, the
// bulk generation and cancellation of the hub, the ticket screen's counts.
#include "AvansDb.h"

#include "tests/support/AltaStatie.h"

#include "components/uQuenorGrid.h"
#include "payitems/SeriiTichete.h"
#include "payitems/quListaTichete.h"
#include "payitems/uTichete.h"
#include "payitems/uTicheteEcran.h"
#include "platform/ui/DbControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <QLineEdit>

using namespace payitems;

TEST(SeriiTichete, ConsecutiveNumbersOfTheLastSixDigitsMakeOneRange)
{
    struct Caz {
        QStringList serii;
        const char* text;
    };
    const Caz cazuri[] = {
        {{"1000", "1001", "1002", "1005", "1006", "2000"}, "1000-1002, 1005-1006, 2000"},
        {{"1000"}, "1000"},
        // Only the last six digits count: 999999 and 000000 do not follow.
        {{"2999999", "3000000"}, "2999999, 3000000"},
        {{"1000", "1000"}, "1000, 1000"},
        {{"1002", "1001", "1000"}, "1002, 1001, 1000"},
        {{"0001000", "0001001"}, "0001000-0001001"},
        // A series that is no number stands alone.
        {{"1000", "10A1", "1002"}, "1000, 10A1, 1002"},
        {{}, ""},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ComprimaSerii(c.serii), QString::fromLatin1(c.text)) << c.serii.join(u' ').toStdString();
}

TEST(SeriiTichete, ASeriesKeepsTheWidthItWasTypedWith)
{
    EXPECT_EQ(SerieUrmatoare(QStringLiteral("0001234"), 1), QStringLiteral("0001235"));
    EXPECT_EQ(SerieUrmatoare(QStringLiteral("0999"), 2), QStringLiteral("1001"));
    EXPECT_EQ(SerieUrmatoare(QStringLiteral("99"), 1), QStringLiteral("100"));
    EXPECT_TRUE(SerieValida(QStringLiteral("0001234")));
    for (const char* rau : {"", "12a", "-5", "12 3", "1234567890123456789"})
        EXPECT_FALSE(SerieValida(QString::fromLatin1(rau))) << rau;
}

class Tichete : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        CreeazaFerestreleTichete();
        // Settlement tickets: ALBU 3, BALAN 2, CODRU 2; ALBU has an advance
        // series, and a settlement series of September.
        pg->exec("update salarii0001.salarizare set numartichete = case idpers when 1 then 3 else 2 end, "
                 "nrtichete_avans = case idpers when 1 then 1 else 0 end, orelucrate = 160;"
                 "insert into salarii0001.salarizare(id, idpers, luna, anul, numartichete) values (900, 1, 9, 2012, 1);"
                 "insert into salarii0001.tichete(idsalarizare, serie, de_avans) values"
                 " ((select id from salarii0001.salarizare where idpers = 1 and luna = 10), '0000500', true),"
                 " (900, '0000400', false)");
        Reciteste({dm->tSalarizare});
    }
    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fTicheteEcran, fTichete, fSerii})
            delete f;
        AvansDb::TearDown();
    }
    static TfTicheteEcran* hub() { return static_cast<TfTicheteEcran*>(fTicheteEcran); }
    QString Serii(bool avans = false)
    {
        return Valoare(QStringLiteral("select string_agg(s.idpers || ':' || t.serie, ' ' order by s.idpers, t.serie) from "
                                      "salarii0001.tichete t join salarii0001.salarizare s on s.id = t.idsalarizare where "
                                      "s.luna = 10 and t.de_avans = %1")
                           .arg(avans ? "true" : "false"));
    }
};

TEST_F(Tichete, GenerationOverTwoSectionsAsksForAFurtherRangeAndTheListWritesRanges)
{
    QStringList intervale;
    Ruleaza([] { hub()->QuenorButtonClick(4); }, {0, 1}, {}, [&](TForm& f) {
        if (&f != fSerii) {
            f.SetModalResult(mrCancel);
            return;
        }
        intervale << fSerii->dela->text() + u'|' + fSerii->panala->text();
        // The first range holds 5 numbers for 7 tickets; the second
        // starts where the first ended.
        if (intervale.size() == 1) {
            fSerii->dela->setText(QStringLiteral("0001000"));
            fSerii->panala->setText(QStringLiteral("0001004"));
        } else
            fSerii->panala->setText(QStringLiteral("0001010"));
        fSerii->JvXPButton1Click();
    });
    // Two sections: no employee picker.
    EXPECT_EQ(aratate, (QStringList{"fCereSectii", "fSerii", "fSerii"}));
    EXPECT_EQ(intervale, (QStringList{"|", "0001004|"}));
    EXPECT_TRUE(hub()->PersoaneAlese.isEmpty());
    EXPECT_EQ(hub()->SectiiAlese, (QList<int>{2, 1}));  // in name order: BIROU, PRODUCTIE
    // By name: ALBU 1000-1002, BALAN 1003-1004, CODRU (the second range,
    // 1004 being taken) 1005-1006; the width typed is kept.
    EXPECT_EQ(Serii(), QStringLiteral("1:0001000 1:0001001 1:0001002 2:0001003 2:0001004 3:0001005 3:0001006"));

    // The settlement list of PRODUCTIE: ALBU 3 tickets, 1 in advance, 2 to
    // receive; BALAN 2, 0, 2; series as ranges.
    Ruleaza([] { hub()->QuenorButtonClick(3); }, {1});
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
    EXPECT_EQ(Numite(r, "serii1"), (QStringList{"0001000-0001002", "0001003-0001004"}));
    EXPECT_EQ(Numite(r, "numartichete"), (QStringList{"3", "2"}));
    EXPECT_EQ(Numite(r, "nrtichete_avans"), (QStringList{"1", "0"}));
    EXPECT_EQ(Numite(r, "deprimit"), (QStringList{"2", "2"}));
    EXPECT_EQ(Numite(r, "total_3"), QStringList{"4"});
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("Sectia: PRODUCTIE")));
    // The advance list: ALBU alone, his advance count as the total, his
    // advance series.
    Ruleaza([] { hub()->QuenorButtonClick(2); }, {1});
    const TQuickRep& a = *rapoarte[1];
    EXPECT_EQ(Numite(a, "nume"), QStringList{"ALBU ANA"});
    EXPECT_EQ(Numite(a, "numartichete"), QStringList{"1"});
    EXPECT_EQ(Numite(a, "nrtichete_avans"), QStringList{"0"});
    EXPECT_EQ(Numite(a, "serii1"), QStringList{"0000500"});
}

TEST_F(Tichete, CancellationOfOneSectionTakesOnlyTheTickedPersonsSettlementSeriesOfTheMonth)
{
    pg->exec("insert into salarii0001.tichete(idsalarizare, serie, de_avans) "
             "select id, '77' || idpers, false from salarii0001.salarizare where luna = 10");
    mesaje->Answer(mrOk);
    Ruleaza([] { hub()->QuenorButtonClick(6); }, {1}, {"ALBU ANA"});  // PRODUCTIE
    EXPECT_EQ(aratate, (QStringList{"fCereSectii", "fCereSalariat"}));
    EXPECT_EQ(mesaje->Texts().first(), QStringLiteral("Doriti anulare serii tichete lichidare?"));
    EXPECT_EQ(Serii(), QStringLiteral("2:772 3:773"));
    EXPECT_EQ(Serii(true), QStringLiteral("1:0000500"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.tichete where idsalarizare = 900"), QStringLiteral("1"));
    EXPECT_FALSE(dm->tPersonal->Filtered());
    // Both sections, the advance series.
    mesaje->Answer(mrOk);
    Ruleaza([] { hub()->QuenorButtonClick(7); }, {0, 1});
    EXPECT_EQ(Serii(true), QString());
    EXPECT_EQ(Serii(), QStringLiteral("2:772 3:773"));
}

TEST_F(Tichete, SeriesDialogTakesDigitsOnly)
{
    TfSerii& s = *fSerii;
    s.dela->setText(QStringLiteral("12a"));  // the validator refuses it
    s.dela->setText(QStringLiteral("100"));
    s.panala->clear();
    s.JvXPButton1Click();
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Seriile de tichete se introduc doar cu cifre !")});
    EXPECT_NE(s.ModalResult(), mrOk);
}

TEST_F(Tichete, CountsFromHoursWorkedLessBusinessTravelDays)
{
    pg->exec("update salarii0001.salarizare set orelucrate = 84, ziledelegatie = 2 where idpers = 1;"
             "update salarii0001.personal set orepezi = 0 where id = 2");
    mesaje->Answer(mrOk);
    dm->tSectii->Locate("id", {1});
    dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
    dm->tPersonal->SetFiltered(true);
    static_cast<TfTichete*>(fTichete)->bClick();
    dm->tPersonal->SetFiltered(false);
    // 84 div 8 = 10, less 2 days: 8. BALAN has no daily norm: his 2 stay;
    // CODRU is of another section.
    EXPECT_EQ(Valoare("select string_agg(idpers || '=' || numartichete, ' ' order by idpers) from salarii0001.salarizare "
                      "where luna = 10"),
              QStringLiteral("1=8 2=2 3=2"));
}

class TicheteEcran : public Tichete {
protected:
    static TfTichete* ecran() { return static_cast<TfTichete*>(fTichete); }
    // The ticket screen on PRODUCTIE, running `inEcran` on ALBU's row.
    void PeAlbu(const std::function<void()>& inEcran)
    {
        ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
        dm->tPersonal->SetFiltered(true);
        Ruleaza([] { fTichete->ShowModal(); }, {}, {}, [&](TForm& f) {
            if (&f != fTichete)
                return f.SetModalResult(mrCancel);
            ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
            dm->AsiguraRandSalarizare(1);
            int k = Qt::Key_Return;
            ecran()->dbgKeyDown(k, 0);
            inEcran();
            f.SetModalResult(mrCancel);
        });
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
    }
};

TEST_F(TicheteEcran, GenerateKeepsTheTypedWidthAndLeavesTheOtherKind)
{
    PeAlbu([] {
        ecran()->start->setText(QStringLiteral("0001234"));
        ecran()->j3Click();  // 3 settlement tickets
        ecran()->j1Click();
    });
    EXPECT_EQ(Serii(), QStringLiteral("1:0001234 1:0001235 1:0001236"));
    EXPECT_EQ(Serii(true), QStringLiteral("1:0000500"));
}

TEST_F(TicheteEcran, ASeriesAddedByHandIsOfTheKindShownAndNoMoreThanTheCount)
{
    pg->exec("update salarii0001.salarizare set numartichete = 1 where idpers = 1");
    Reciteste({dm->tSalarizare});
    PeAlbu([] {
        ecran()->JvXPButton2Click();  // "Adauga"
        ecran()->start->setText(QStringLiteral("0042"));
        ecran()->j1Click();
        ecran()->ModEditare(true);
        ecran()->JvXPButton2Click();  // one series for one ticket already
    });
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Ati introdus deja 1 tichete!"));
    EXPECT_EQ(Serii(), QStringLiteral("1:0042"));
}

TEST_F(TicheteEcran, CancelGivesUpTheTypedCounts)
{
    PeAlbu([] {
        ecran()->DBEdit1->setText(QStringLiteral("9"));
        ecran()->DBEdit1->UpdateRecord();
        ecran()->j2Click();
        EXPECT_FALSE(ecran()->Panel3->isEnabled());
    });
    dm->tSalarizare->Refresh();
    EXPECT_EQ(Valoare("select numartichete from salarii0001.salarizare where idpers = 1 and luna = 10"),
              QStringLiteral("3"));
}

TEST_F(Tichete, TicketCountsPerPersonGroupedByTickedSection)
{
    Ruleaza([] { hub()->QuenorButtonClick(9); }, {0, 1});
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    // By section id: PRODUCTIE (ALBU 3, BALAN 2: 5), BIROU (CODRU 2); in all 7.
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"ALBU ANA", "BALAN ION", "CODRU DAN"}));
    EXPECT_EQ(Numite(r, "totalSectie"), (QStringList{"5", "2"}));
    EXPECT_EQ(Numite(r, "total_numartichete"), QStringList{"7"});
    // Only BIROU ticked.
    Ruleaza([] { hub()->QuenorButtonClick(9); }, {0});
    EXPECT_EQ(Numite(*rapoarte[1], "nume"), QStringList{"CODRU DAN"});
    // The summary per section: BIROU 2, PRODUCTIE 5.
    Ruleaza([] { hub()->QuenorButtonClick(10); });
    EXPECT_EQ(Numite(*rapoarte[2], "nrtichete"), (QStringList{"2", "5"}));
    EXPECT_EQ(Numite(*rapoarte[2], "total_nrtichete"), QStringList{"7"});
}

// A key pressed on a control as the clerk presses it.
static void Tasta(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(TicheteEcran, EnterWalksTheRightPanelAndTheSeriesGridEditsInPlace)
{
    PeAlbu([this] {
        TfTichete* f = ecran();
        EXPECT_EQ(f->focusWidget(), f->DBEdit1);
        Tasta(f->DBEdit1, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), f->start);
        // Enter on "Genereaza!" goes back to the start and generates nothing.
        f->j3->setFocus();
        Tasta(f->j3, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), f->start);
        EXPECT_EQ(dm->qTichete->RecordCount(), 0);
        f->DBEdit2->setFocus();
        Tasta(f->DBEdit2, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), f->DBEdit3);
        Tasta(f->DBEdit3, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), f->DBEdit4);
        Tasta(f->DBEdit4, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), f->grid);

        // ALBU's 3 settlement series from 0001234; the first corrected in
        // place with Enter, Enter.
        f->start->setText(QStringLiteral("0001234"));
        f->j3Click();
        ASSERT_EQ(dm->qTichete->RecordCount(), 3);
        ASSERT_TRUE(dm->qTichete->Locate("serie", {QStringLiteral("0001234")}));
        f->grid->setFocus();
        Tasta(f->grid, Qt::Key_Return);
        ASSERT_NE(f->serieInGrila, nullptr);
        EXPECT_FALSE(f->serieInGrila->isHidden());
        EXPECT_EQ(f->serieInGrila->text(), QStringLiteral("0001234"));
        EXPECT_EQ(dm->qTichete->State(), dsEdit);
        f->serieInGrila->setText(QStringLiteral("0009999"));
        Tasta(f->serieInGrila, Qt::Key_Return);
        EXPECT_TRUE(f->serieInGrila->isHidden());
        EXPECT_EQ(dm->qTichete->State(), dsBrowse);

        // A double click edits too; Esc gives the edit up, and an empty
        // series is refused.
        ASSERT_TRUE(dm->qTichete->Locate("serie", {QStringLiteral("0001235")}));
        f->gridDblClick();
        f->serieInGrila->setText(QStringLiteral("0007777"));
        Tasta(f->serieInGrila, Qt::Key_Escape);
        EXPECT_TRUE(f->serieInGrila->isHidden());
        EXPECT_EQ(dm->qTichete->FieldByName("serie").AsString(), QStringLiteral("0001235"));
        f->gridDblClick();
        f->serieInGrila->clear();
        Tasta(f->serieInGrila, Qt::Key_Return);
        EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Serie start eronata !"));
        EXPECT_FALSE(f->serieInGrila->isHidden());
        // "A&nuleaza" gives the pending series up as well.
        f->j2Click();
        EXPECT_TRUE(f->serieInGrila->isHidden());
    });
    EXPECT_EQ(Serii(), QStringLiteral("1:0001235 1:0001236 1:0009999"));
}

// Two workstations generating the month's settlement series at once, the
// second starting before the first has saved: the second waits for the
// first, then finds every ticket given and the numbers taken. Each person
// has his tickets once (ALBU 3, BALAN 2, CODRU 2: 7), each number once.
TEST_F(Tichete, TwoGenerationsAtOnceGiveEveryTicketAndEveryNumberOnce)
{
    pg->exec("update salarii0001.salarizare set numartichete = case idpers when 1 then 3 else 2 end where luna = 10");
    auto genereaza = [] {
        return GenerareSeriiTichete(QStringLiteral("1000"), QStringLiteral("1100"), false, {1, 2}, {}, false);
    };
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([&] { EXPECT_TRUE(genereaza()); });
    EXPECT_TRUE(alta.DupaCeAsteapta([&] { EXPECT_TRUE(genereaza()); }));
    // By name: ALBU 1000-1002, BALAN 1003-1004, CODRU 1005-1006.
    EXPECT_EQ(Serii(), QStringLiteral("1:1000 1:1001 1:1002 2:1003 2:1004 3:1005 3:1006"));
    // A series once on a row is the table's own rule as well.
    EXPECT_THROW(pg->exec("insert into salarii0001.tichete(idsalarizare, serie, de_avans) select idsalarizare, serie, "
                          "de_avans from salarii0001.tichete where serie = '1000'"),
                 std::exception);
}

// One person's series generated from the screen while a bulk generation of
// the month is unsaved on another workstation: it waits for it, and its own
// series replace the person's.
TEST_F(Tichete, APersonsSeriesWaitForABulkGenerationOfTheMonth)
{
    pg->exec("update salarii0001.salarizare set numartichete = case idpers when 1 then 3 else 2 end where luna = 10");
    const int idsal = Valoare("select id from salarii0001.salarizare where idpers = 1 and luna = 10").toInt();
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([&] {
        EXPECT_TRUE(GenerareSeriiTichete(QStringLiteral("1000"), QStringLiteral("1100"), false, {1, 2}, {}, false));
    });
    EXPECT_TRUE(alta.DupaCeAsteapta([&] { EXPECT_TRUE(GenereazaSeriiRand(idsal, false, QStringLiteral("5000"), 3)); }));
    EXPECT_EQ(Serii(), QStringLiteral("1:5000 1:5001 1:5002 2:1003 2:1004 3:1005 3:1006"));
}
