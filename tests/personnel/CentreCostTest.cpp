// Cost centres: their colours kept as text, the editor, and the day grid of
// one employee's intervals with its edits and the copy to his section.
#include "OrganizareDb.h"

#include "components/Unav.h"
#include "components/uQuenorGrid.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "shell/uextra_dm.h"

#include <QPushButton>

namespace {

// The colour of centre B, 0x00BBGGRR = 0x00FF8040.
const QColor kCuloareB(0x40, 0x80, 0xFF);

}  // namespace

TEST(CuloriCentre, AColourIsKeptByItsNameOrAsItsValueAndReadBack)
{
    struct Caz {
        QColor culoare;
        const char* text;
    } cazuri[] = {
        {QColor(255, 0, 0), "clRed"},
        {QColor(0, 0, 128), "clNavy"},
        {QColor(192, 220, 192), "clMoneyGreen"},
        {kCuloareB, "$00FF8040"},
        {QColor(1, 2, 3), "$00030201"},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(TextCuloare(c.culoare), QString::fromLatin1(c.text));
        EXPECT_EQ(CuloareDinText(QString::fromLatin1(c.text)), std::optional<QColor>(c.culoare)) << c.text;
    }
    // Names in any case, and plain numbers, are colours too; the rest not.
    EXPECT_EQ(CuloareDinText(QStringLiteral("CLBLUE")), std::optional<QColor>(QColor(0, 0, 255)));
    EXPECT_EQ(CuloareDinText(QStringLiteral("255")), std::optional<QColor>(QColor(255, 0, 0)));
    for (const char* t : {"", "abc", "$", "$01000000", "-5", "clNimic"})
        EXPECT_EQ(CuloareDinText(QString::fromLatin1(t)), std::nullopt) << t;
}

class CentreCost : public OrganizareDb {
protected:
    void SetUp() override
    {
        OrganizareDb::SetUp();
        pg->exec("insert into salarii0001.centre_cost(id, denumire, culoare) values (1, 'CENTRU A', 'clLime'),"
                 " (2, 'CENTRU B', '$00FF8040'), (3, 'CENTRU C', ''), (4, 'CENTRU D', 'nu e culoare');"
                 "select setval('salarii0001.centre_cost_id_seq', 4)");
        Reciteste({extra_dm->tCentreCost});
    }
    TfActualizare_CentreCost* editor() const { return static_cast<TfActualizare_CentreCost*>(fActualizare_CentreCost); }
    TfRepartizare_CentruCost* grila() const { return static_cast<TfRepartizare_CentruCost*>(fRepartizare_CentruCost); }

    // The screen of one employee, as the attendance sheet's menu opens it.
    void Repartizare(int idpers, const std::function<void()>& actiune,
                     const std::function<void(TForm&)>& imbricate = {})
    {
        ASSERT_TRUE(dm->tPersonal->Locate("id", {idpers}));
        extra_dm->tRepartizare_centre->Open();
        Arata(fRepartizare_CentruCost, actiune, imbricate);
        extra_dm->tRepartizare_centre->Close();
    }
    // The grid's rows: the centre and the days marked.
    static QString Grila(TDataSet* t)
    {
        QStringList randuri;
        for (int r = 1; r <= t->RecordCount(); ++r) {
            QStringList zile;
            for (int zi = 1; zi <= 31; ++zi) {
                const QString x = t->ValueAt(r, t->FieldByName(QStringLiteral("ziua_%1").arg(zi)).Index()).toString();
                if (!x.isEmpty())
                    zile << (x == QLatin1String("X") ? QString::number(zi) : x);
            }
            randuri << t->ValueAt(r, t->FieldByName(QStringLiteral("denumire")).Index()).toString() + u':' +
                           zile.join(u',');
        }
        return randuri.join(u'|');
    }
    // The day columns' colours, a letter a day: W white, R red, B blue, L
    // lime, b centre B, ? any other.
    QString Culori() const
    {
        QString s;
        for (int zi = 1; zi <= 31; ++zi) {
            const QColor c = grila()->CuloareZi(zi);
            s += c == QColor(Qt::white) ? u'W'
                 : c == QColor(Qt::red) ? u'R'
                 : c == QColor(Qt::blue) ? u'B'
                 : c == QColor(0, 255, 0) ? u'L'
                 : c == kCuloareB ? u'b'
                                  : u'?';
        }
        return s;
    }
    QString Intervale(int idpers)
    {
        return Valoare(QStringLiteral("select string_agg(c.denumire || ' ' || to_char(r.data_start, 'DD.MM') || '-' || "
                                      "to_char(r.data_sfarsit, 'DD.MM'), ', ' order by r.data_start, r.id) from "
                                      "salarii0001.repartizare_centre r join salarii0001.centre_cost c on c.id = "
                                      "r.idcentru where r.idpers = %1")
                           .arg(idpers));
    }
};

TEST_F(CentreCost, TheEditorSavesANewCentreWithTheColourChosen)
{
    int dialoguri = 0;
    editor()->DialogCuloare = [&]() -> std::optional<QColor> {
        ++dialoguri;
        return kCuloareB;
    };
    ASSERT_TRUE(extra_dm->tCentreCost->Locate("id", {1}));
    Arata(fActualizare_CentreCost, [&] {
        // The sample shows the colour of the centre current on opening.
        EXPECT_EQ(editor()->CuloareMostra(), QColor(0, 255, 0));
        editor()->SpeedButton1Click();  // outside an edit: nothing
        EXPECT_EQ(dialoguri, 0);
        editor()->navigator->ApasaButon(0);
        editor()->DBEdit1->setText(QStringLiteral("CENTRU NOU"));
        editor()->DBEdit1->UpdateRecord();
        editor()->SpeedButton1Click();
        EXPECT_EQ(editor()->CuloareMostra(), kCuloareB);
        editor()->navigator->Salveaza();
    });
    EXPECT_EQ(dialoguri, 1);
    EXPECT_EQ(Valoare("select denumire || ' ' || culoare from salarii0001.centre_cost where id = 5"),
              QStringLiteral("CENTRU NOU $00FF8040"));
    // A centre whose colour is not one leaves the sample as it was.
    ASSERT_TRUE(extra_dm->tCentreCost->Locate("id", {4}));
    Arata(fActualizare_CentreCost, [&] { EXPECT_EQ(editor()->CuloareMostra(), kCuloareB); });
    EXPECT_EQ(mesaje->Texts(), QStringList());
}

TEST_F(CentreCost, TheMonthShowsEachIntervalClippedToItWithTheColoursOfItsDays)
{
    // October 2012 begins on a Monday. The 25th is a holiday, so is
    // Saturday the 27th; the 13th is a Saturday the calendar holds.
    pg->exec("insert into salarii0001.repartizare_centre(id, idpers, idcentru, data_start, data_sfarsit) values"
             " (1, 1, 1, '2012-09-25', '2012-10-05'), (2, 1, 2, '2012-10-10', '2012-10-10'),"
             " (3, 1, 3, '2012-10-29', '2012-11-03'), (4, 1, 2, '2012-10-03', '2012-10-04'),"
             " (5, 1, 1, '2012-11-01', '2012-11-05'), (6, 2, 1, '2012-10-01', '2012-10-31'),"
             " (7, 1, 4, '2012-10-16', '2012-10-16');"
             "insert into public.sarbatori(data, sarbatoare) values ('2012-10-25', true), ('2012-10-27', true),"
             " ('2012-10-13', false)");
    Repartizare(1, [&] {
        EXPECT_EQ(grila()->Caption(), QStringLiteral("Repartizare pentru ALBU ANA"));
        EXPECT_EQ(Grila(grila()->tRepartizare),
                  QStringLiteral("CENTRU A:1,2,3,4,5|CENTRU B:10|CENTRU C:29,30,31|CENTRU B:3,4|CENTRU D:16"));
        // Days 3 and 4 take the colour of the interval read last over them;
        // a centre without a colour, or with a text that is none, leaves its
        // days white; weekends are red before holidays are blue.
        EXPECT_EQ(Culori(), QStringLiteral("LLbbL" "RRWWb" "WWRRW" "WWWWR" "RWWWB" "WRRWW" "W"));
        // The last row is the current interval.
        EXPECT_EQ(extra_dm->tRepartizare_centre->FieldByName("id").AsInteger(), 7);
        EXPECT_FALSE(grila()->Panel1->isHidden());
    });
}

TEST_F(CentreCost, AShorterMonthLeavesItsLastColumnsEmptyAndWhite)
{
    dm->LunaCurenta = 2;
    dm->AnulCurent = 2013;
    pg->exec("insert into salarii0001.repartizare_centre(idpers, idcentru, data_start, data_sfarsit) values"
             " (1, 2, '2013-02-20', '2013-03-10')");
    Repartizare(1, [&] {
        EXPECT_EQ(Grila(grila()->tRepartizare), QStringLiteral("CENTRU B:20,21,22,23,24,25,26,27,28"));
        // February 2013 begins on a Friday; its days 29 to 31 are none.
        EXPECT_EQ(Culori(), QStringLiteral("WRR" "WWWWW" "RR" "WWWWW" "RR" "WW" "bbb" "RR" "bbbb" "WWW"));
    });
}

TEST_F(CentreCost, AnIntervalIsSavedOnlyWithItsDaysInOrderAndDeletedAfterTwoQuestions)
{
    mesaje->Answer(mrOk).Answer(mrCancel).Answer(mrOk).Answer(mrOk);
    Repartizare(1, [&] {
        TfRepartizare_CentruCost* g = grila();
        EXPECT_TRUE(g->Panel1->isHidden());  // no interval yet
        int tasta = Qt::Key_Return;          // on an empty grid Enter adds
        g->dbgKeyDown(tasta, 0);
        EXPECT_TRUE(g->Panel1->isEnabled());
        EXPECT_FALSE(g->dbg->isEnabled());
        g->data_start->setText(QStringLiteral("12/10/2012"));
        g->data_sfarsit->setText(QStringLiteral("11/10/2012"));
        Alege(g->DBLookupComboBox1, 1);  // CENTRU B, by name
        g->JvXPButton1Click();
        EXPECT_TRUE(g->Panel1->isEnabled());  // still editing
        g->data_sfarsit->setText(QStringLiteral("12/10/2012"));
        g->JvXPButton1Click();  // one day
        EXPECT_FALSE(g->Panel1->isEnabled());
        EXPECT_EQ(Grila(g->tRepartizare), QStringLiteral("CENTRU B:12"));
        // Esc in a field drops a new interval without its centre.
        g->b1Click();
        g->data_start->setText(QStringLiteral("1/10/2012"));
        int esc = Qt::Key_Escape;
        g->CampKeyDown(g->data_start, esc, 0);
        EXPECT_FALSE(g->Panel1->isEnabled());
        // A new interval needs its days and its centre.
        g->b1Click();
        g->JvXPButton1Click();
        esc = Qt::Key_Escape;
        g->FormKeyDown(esc, 0);
        g->b3Click();  // the second question cancelled
        g->b3Click();
        EXPECT_EQ(Grila(g->tRepartizare), QString());
    });
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Data start trebuie sa fie mai inaintea celei de sfarsit!",
                                            "Completati data de start, data de sfarsit si centrul de cost!",
                                            "Doriti stergerea inregistrarii curente?", "SIGUR ?",
                                            "Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.repartizare_centre"), QStringLiteral("0"));
}

TEST_F(CentreCost, TheCopyToTheSectionChangesTheOthersCurrentMonthOnly)
{
    // ALBU (PRODUCTIE) has two intervals touching October and one in
    // November; BALAN, of PRODUCTIE too, has four of his own; DINU left
    // PRODUCTIE in May; CODRU is of BIROU.
    pg->exec("insert into salarii0001.personal(id, nume, prenume, idsectie, dataplecarii) values"
             " (4, 'DINU', 'ION', 1, '2012-05-31');"
             "insert into salarii0001.repartizare_centre(idpers, idcentru, data_start, data_sfarsit, ore_start,"
             " ore_sfarsit) values (1, 1, '2012-09-25', '2012-10-05', 8, 16), (1, 2, '2012-10-10', '2012-10-10',"
             " null, null), (1, 1, '2012-11-01', '2012-11-05', null, null),"
             " (2, 3, '2012-09-20', '2012-10-10', null, null), (2, 3, '2012-10-15', '2012-10-20', null, null),"
             " (2, 3, '2012-10-28', '2012-11-08', null, null), (2, 3, '2012-12-01', '2012-12-05', null, null),"
             " (3, 3, '2012-10-01', '2012-10-31', null, null)");
    mesaje->Answer(mrOk).Answer(mrCancel).Answer(mrOk).Answer(mrOk);
    Repartizare(1, [&] {
        grila()->JvXPButton2Click();  // "SIGUR ?" cancelled: nothing
        EXPECT_EQ(Intervale(2), QStringLiteral("CENTRU C 20.09-10.10, CENTRU C 15.10-20.10, CENTRU C 28.10-08.11, "
                                               "CENTRU C 01.12-05.12"));
        grila()->JvXPButton2Click();
    });
    EXPECT_EQ(mesaje->Texts().first(),
              QStringLiteral("Doriti repartizarea lui ALBU ANA pentru toti salatiatii din sectia PRODUCTIE ?"));
    EXPECT_EQ(mesaje->Texts().size(), 4);
    // Outside October BALAN keeps his days; inside it he has ALBU's.
    EXPECT_EQ(Intervale(2), QStringLiteral("CENTRU C 20.09-30.09, CENTRU A 01.10-05.10, CENTRU B 10.10-10.10, "
                                           "CENTRU C 01.11-08.11, CENTRU C 01.12-05.12"));
    EXPECT_EQ(Intervale(4), QStringLiteral("CENTRU A 01.10-05.10, CENTRU B 10.10-10.10"));
    EXPECT_EQ(Intervale(3), QStringLiteral("CENTRU C 01.10-31.10"));
    EXPECT_EQ(Intervale(1), QStringLiteral("CENTRU A 25.09-05.10, CENTRU B 10.10-10.10, CENTRU A 01.11-05.11"));
    EXPECT_EQ(Valoare("select ore_start || '-' || ore_sfarsit from salarii0001.repartizare_centre where idpers = 4 "
                      "and idcentru = 1"),
              QStringLiteral("8.00-16.00"));
}
