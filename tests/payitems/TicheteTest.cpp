// Meal tickets: series written as ranges on the distribution list, the
// bulk generation and cancellation of the hub, the ticket screen's counts.
#include "AvansDb.h"

#include "tests/shell/TabelDrepturi.h"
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
    // The ticket screen on section `sectie`, running `inEcran` on the row
    // of person `idpers` in edit mode.
    void PeSalariat(int idpers, int sectie, const std::function<void()>& inEcran)
    {
        ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '%1'").arg(sectie));
        dm->tPersonal->SetFiltered(true);
        Ruleaza([] { fTichete->ShowModal(); }, {}, {}, [&](TForm& f) {
            if (&f != fTichete)
                return f.SetModalResult(mrCancel);
            ASSERT_TRUE(dm->tPersonal->Locate("id", {idpers}));
            dm->AsiguraRandSalarizare(idpers);
            int k = Qt::Key_Return;
            ecran()->dbgKeyDown(k, 0);
            inEcran();
            f.SetModalResult(mrCancel);
        });
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
    }
    // The ticket screen on PRODUCTIE, running `inEcran` on ALBU's row.
    void PeAlbu(const std::function<void()>& inEcran) { PeSalariat(1, 1, inEcran); }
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

// BALAN's October month row twice, as an earlier release left a company:
// the older with the series 7001 and 7002, the one written after it with
// 7101 and 7102; the key of the month rows keeps the one written last and
// sets the older aside with its tickets (numbers 1, 2 and 3 in
// randuri_deoparte). ALBU has 7201 and 7202 of his 3 tickets, CODRU 7301
// and 7302 of his 2. The program is connected as the payroll clerk.
class SeriiLunii : public TicheteEcran {
protected:
    void SetUp() override
    {
        TicheteEcran::SetUp();
        pg->exec("insert into salarii0001.tichete(idsalarizare, serie, de_avans) "
                 "select s.id, x.serie, false from salarii0001.salarizare s "
                 "join (values (1, '7201'), (1, '7202'), (2, '7001'), (2, '7002'), (3, '7301'), (3, '7302')) "
                 "as x(idpers, serie) on x.idpers = s.idpers where s.luna = 10");
        pg->exec("drop index salarii0001.salarizare_idpers_luna_anul_key;"
                 "insert into salarii0001.salarizare(id, idpers, luna, anul, numartichete, orelucrate) "
                 "values (901, 2, 10, 2012, 2, 160);"
                 "insert into salarii0001.tichete(idsalarizare, serie, de_avans) values (901, '7101', false), "
                 "(901, '7102', false)");
        pg->exec("select salarii0001.cheie_firma('salarizare_idpers_luna_anul_key')");
        ASSERT_EQ(Valoare("select string_agg(id || ':' || tabela || ':' || coalesce(rand ->> 'serie', rand ->> 'id'), "
                          "' ' order by id) from salarii0001.randuri_deoparte"),
                  QStringLiteral("1:salarizare:") + Valoare("select (rand ->> 'id') from salarii0001.randuri_deoparte "
                                                            "where id = 1") +
                      QStringLiteral(" 2:tichete:7001 3:tichete:7002"));
        utilizatori = std::make_unique<tabel_drepturi::UtilizatoriFeluri>(*pg);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(LegaCa(utilizatori->rol[tabel_drepturi::Salarizare],
                                       utilizatori->parola[tabel_drepturi::Salarizare]));
    }
    void TearDown() override
    {
        dm->Logat = false;
        TicheteEcran::TearDown();
        utilizatori.reset();
    }
    // The month's series, on its rows and set aside with a month row
    // (person:series), then every ticket and every row set aside as the
    // tables hold them: equal before and after a write refused.
    QString SeriileLunii()
    {
        return Valoare("with a as (select s.idpers, t.serie, false as deoparte from salarii0001.tichete t "
                       "           join salarii0001.salarizare s on s.id = t.idsalarizare "
                       "           where s.luna = 10 and s.anul = 2012 "
                       "           union all "
                       "           select (x.rand ->> 'idpers')::integer, d.rand ->> 'serie', true "
                       "           from salarii0001.randuri_deoparte d join salarii0001.randuri_deoparte x "
                       "             on x.tabela = 'salarizare' and x.rand -> 'id' = d.rand -> 'idsalarizare' "
                       "           where d.tabela = 'tichete') "
                       "select coalesce(string_agg(idpers || ':' || serie, ' ' order by idpers, serie) "
                       "filter (where not deoparte), '-') || ' / ' || coalesce(string_agg(idpers || ':' || serie, ' ' "
                       "order by idpers, serie) filter (where deoparte), '-') from a");
    }
    QString Tabele()
    {
        return Valoare("select (select md5(string_agg(t::text, '|' order by t.id)) from salarii0001.tichete t) || ' ' || "
                       "(select md5(string_agg(d.id || d.tabela || d.motiv || d.rand::text, '|' order by d.id)) "
                       "from salarii0001.randuri_deoparte d)");
    }
    static QString Refuz(const char* serie, const char* la)
    {
        return QStringLiteral("Seria de tichet %1 este deja in luna 10/2012, la %2. O serie de tichet este a unui "
                              "singur salariat in luna: nu s-a scris nimic.")
            .arg(QString::fromLatin1(serie), QString::fromUtf8(la));
    }
    std::unique_ptr<tabel_drepturi::UtilizatoriFeluri> utilizatori;
};

// A series typed by hand in the ticket screen ("Adauga", then F12; or over a
// series in the list, then Enter), and the series generated for one row
// from a typed start ("Genereaza!"), are refused while BALAN's row set aside
// holds them, the screen naming who holds each and where; the clerk stays
// where he typed, and nothing is written: the month's series are the same
// after each. The month's series before: on its rows ALBU 0000500 (his
// advance series) 7201 7202, BALAN (his row kept) 7101 7102, CODRU 7301
// 7302; set aside with BALAN's older row 7001 7002.
TEST_F(SeriiLunii, ASeriesHeldOrSetAsideInTheMonthIsRefusedWhereverItIsTypedNamingWhoHoldsIt)
{
    const QString inainte = QStringLiteral("1:0000500 1:7201 1:7202 2:7101 2:7102 3:7301 3:7302 / 2:7001 2:7002");
    ASSERT_EQ(SeriileLunii(), inainte);
    const QString tabele = Tabele();
    PeAlbu([&] {
        TfTichete* f = ecran();
        // "Adauga" a third series: 7001, F12.
        f->JvXPButton2->click();
        f->start->setText(QStringLiteral("7001"));
        f->j1->click();
        EXPECT_EQ(mesaje->Texts().value(0), Refuz("7001", "BALAN ION (pusa deoparte, cu numarul 2 in randuri_deoparte)"));
        EXPECT_TRUE(f->Panel3->isEnabled());
        EXPECT_EQ(dm->qTichete->State(), dsInsert);
        f->j2->click();
        EXPECT_EQ(SeriileLunii(), inainte);
        // 7201 typed over in the list as 7002, Enter.
        f->ModEditare(true);
        ASSERT_TRUE(dm->qTichete->Locate("serie", {QStringLiteral("7201")}));
        f->gridDblClick();
        ASSERT_NE(f->serieInGrila, nullptr);
        f->serieInGrila->setText(QStringLiteral("7002"));
        Tasta(f->serieInGrila, Qt::Key_Return);
        EXPECT_EQ(mesaje->Texts().value(1), Refuz("7002", "BALAN ION (pusa deoparte, cu numarul 3 in randuri_deoparte)"));
        EXPECT_FALSE(f->serieInGrila->isHidden());
        f->j2->click();
        EXPECT_TRUE(f->serieInGrila->isHidden());
    });
    EXPECT_EQ(SeriileLunii(), inainte);
    // CODRU's 2 settlement series from 7002: 7002 and 7003.
    PeSalariat(3, 2, [&] {
        TfTichete* f = ecran();
        f->start->setText(QStringLiteral("7002"));
        f->j3->click();
        EXPECT_EQ(mesaje->Texts().value(2), Refuz("7002", "BALAN ION (pusa deoparte, cu numarul 3 in randuri_deoparte)"));
        // His series as they were, the start kept to be corrected.
        EXPECT_EQ(dm->qTichete->RecordCount(), 2);
        EXPECT_EQ(f->start->text(), QStringLiteral("7002"));
    });
    EXPECT_EQ(mesaje->Texts().size(), 3);
    EXPECT_EQ(SeriileLunii(), inainte);
    EXPECT_EQ(Tabele(), tabele);

    // From 7003 they are free: 7003 and 7004, his own.
    PeSalariat(3, 2, [&] {
        ecran()->start->setText(QStringLiteral("7003"));
        ecran()->j3->click();
        ecran()->j1->click();
    });
    EXPECT_EQ(mesaje->Texts().size(), 3);
    EXPECT_EQ(SeriileLunii(), QStringLiteral("1:0000500 1:7201 1:7202 2:7101 2:7102 3:7003 3:7004 / 2:7001 2:7002"));
}

// The administrator's take-back of BALAN's older row (number 1 in
// randuri_deoparte), through a session of his own as psql would open one:
// while ALBU holds 7001 (as a release before this check wrote it, beside
// the series set aside) it is refused naming ALBU, and nothing changes; once
// ALBU's 7001 is gone it comes back with 7001 and 7002 and sets the row
// that held its place aside with 7101 and 7102, BALAN's own series of the
// same month (the one comes back only in place of the other).
TEST_F(SeriiLunii, TheTakeBackOfARowWhoseSeriesAnotherPersonHoldsIsRefusedNamingHim)
{
    pg->exec("begin; set local session_replication_role = replica;"
             "insert into salarii0001.tichete(idsalarizare, serie, de_avans) select id, '7001', false "
             "from salarii0001.salarizare where idpers = 1 and luna = 10; commit");
    const QString inainte = QStringLiteral("1:0000500 1:7001 1:7201 1:7202 2:7101 2:7102 3:7301 3:7302 / 2:7001 2:7002");
    ASSERT_EQ(SeriileLunii(), inainte);
    const QString tabele = Tabele();
    Sesiune administrator(DatabaseName(), utilizatori->rol[tabel_drepturi::Administrator],
                          utilizatori->parola[tabel_drepturi::Administrator]);
    ASSERT_TRUE(administrator.Conectata()) << administrator.Eroare().toStdString();
    EXPECT_EQ(administrator.Mesaj(QStringLiteral("select salarii0001.ia_inapoi_rand(1)")), Refuz("7001", "ALBU ANA"));
    EXPECT_EQ(SeriileLunii(), inainte);
    EXPECT_EQ(Tabele(), tabele);

    pg->exec("delete from salarii0001.tichete where serie = '7001'");
    EXPECT_EQ(administrator.Mesaj(QStringLiteral("select salarii0001.ia_inapoi_rand(1)")), QString());
    EXPECT_EQ(SeriileLunii(), QStringLiteral("1:0000500 1:7201 1:7202 2:7001 2:7002 3:7301 3:7302 / 2:7101 2:7102"));
}

// A series typed on another workstation and not yet saved, and the same
// series generated here for another person: the generation waits for the
// other workstation's write, then finds its series and is refused naming
// ALBU; CODRU keeps none of it.
TEST_F(Tichete, ASeriesWrittenOnAnotherWorkstationStopsTheSameSeriesGeneratedHere)
{
    const QString albu = Valoare("select id from salarii0001.salarizare where idpers = 1 and luna = 10");
    const int codru = Valoare("select id from salarii0001.salarizare where idpers = 3 and luna = 10").toInt();
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([&] {
        dm->db->ExecuteParams(QStringLiteral("insert into salarii0001.tichete(idsalarizare, serie, de_avans) "
                                             "values ($1, '7500', false)"),
                              {albu.toUtf8()});
    });
    QString refuz;
    EXPECT_TRUE(alta.DupaCeAsteapta([&] {
        try {
            GenereazaSeriiRand(codru, false, QStringLiteral("7499"), 2);
        } catch (const EZSQLException& e) {
            refuz = e.Message;
        }
    }));
    EXPECT_EQ(refuz, QStringLiteral("Seria de tichet 7500 este deja in luna 10/2012, la ALBU ANA. O serie de tichet "
                                    "este a unui singur salariat in luna: nu s-a scris nimic."));
    EXPECT_EQ(Serii(), QStringLiteral("1:7500"));
}
