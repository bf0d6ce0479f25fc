// The fiscal-sheet editors: the open months, the recomputed base and tax at
// each month's own rate, the write-back of the open months only, the type
// of income of FF2, and the way through the hub, the section and the list.
#include "FiscalDb.h"
#include "tests/support/Taste.h"

#include "components/uQuenorGrid.h"
#include "fiscal/EditorFisa.h"
#include "fiscal/uActualizareFisaFiscala.h"
#include "shell/uSelSectie.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace fiscal;

namespace {

QList<int> Deschise(const std::array<bool, 12>& d)
{
    QList<int> l;
    for (int m = 0; m < 12; ++m)
        if (d[size_t(m)])
            l << m + 1;
    return l;
}

}  // namespace

class Editoare : public FiscalDb {
protected:
    void SetUp() override
    {
        FiscalDb::SetUp();
        new TfSelSectie(nullptr);
        // The tax rate of each month: 10 % in January to September, 16 % in
        // October; November and December have no parameters yet.
        pg->exec("insert into salarii0001.parametri(luna, anul, procentimpozit) select m, 2012, 10 "
                 "from generate_series(1, 9) m;"
                 "update salarii0001.parametri set procentimpozit = 16 where luna = 10 and anul = 2012");
    }
    void TearDown() override
    {
        delete fSelSectie;
        FiscalDb::TearDown();
    }
};

TEST(LuniDeschise, TheEmploymentIntervalOfTheYear)
{
    struct Caz {
        QDate angajare, plecare;
        QList<int> deschise;
    };
    const Caz cazuri[] = {
        {QDate(2012, 3, 15), {}, Luni(3, 12)},                  // hired 15 March
        {QDate(2009, 2, 1), QDate(2012, 9, 10), Luni(1, 9)},    // leaves 10 September
        {QDate(2008, 1, 1), QDate(2011, 6, 30), {}},            // left in an earlier year
        {QDate(2008, 1, 1), QDate(2013, 2, 1), Luni(1, 12)},    // leaves in a later year
        {{}, {}, Luni(1, 12)},                                  // no dates
        {QDate(2013, 1, 1), {}, {}},                            // hired next year
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(Deschise(LuniDeschise(2012, c.angajare, c.plecare)), c.deschise) << c.angajare.toString().toStdString();
}

TEST(ImpozitLunar, BasePercentAndHalfCutTowardZero)
{
    struct Caz {
        qint64 baza, procent, impozit;
    };
    const Caz cazuri[] = {
        {2700, 16000, 432},  // 432 + 0.5 = 432.5 -> 432
        {-100, 16000, -15},  // -16 + 0.5 = -15.5 -> -15
        {2699, 16000, 432},  // 431.84 + 0.5 = 432.34 -> 432
        {3, 16000, 0},       // 0.48 + 0.5 = 0.98 -> 0
        {4, 16000, 1},       // 0.64 + 0.5 = 1.14 -> 1
        {2700, 10000, 270},  // 270 + 0.5 -> 270
        {1001, 16500, 165},  // 165.165 + 0.5 = 165.665 -> 165
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ImpozitLunar(c.baza, c.procent), c.impozit) << c.baza << " " << c.procent;
}

TEST_F(Editoare, MainJobOpenMonthsRecomputationAndWriteBack)
{
    {
        EditorFisa e(*dm->db, dm->PrefixSchema, 2012, false);
        e.Incarca(2);  // BADEA, hired 15 March 2012
        EXPECT_EQ(Deschise(e.Deschise), Luni(3, 12));
        // January is closed: empty; March from its row; April to December
        // added with zero amounts.
        EXPECT_FALSE(e.Valori[0][cTb].has_value());
        EXPECT_EQ(e.Valoare(2, cTb), 1000);
        EXPECT_EQ(e.Valoare(2, cSindicat), 10);
        EXPECT_EQ(e.Valoare(2, cVenitDeBaza), 690);
        EXPECT_EQ(*e.Valori[3][cVenitNet], 0);
        EXPECT_EQ(pg->scalar("select count(*) from salarii0001.salarizare where idpers = 2 and anul = 2012"),
                  QStringLiteral("12"));
        EXPECT_EQ(Luna(2, 4, 2012), QStringLiteral("0 0 0 0 0 0"));
        const TPgResult t = dm->db->Execute(QStringLiteral("select count(*) from pg_temp.fisafiscala"));
        EXPECT_EQ(QByteArray(PQgetvalue(t.get(), 0, 0)), QByteArray("1"));  // the editor's one row
        // March: net 3000, deduction 250, other 50: base 3000 - 250 - 50 =
        // 2700; March's rate 10 %: 2700 x 10 / 100 + 0.5 = 270.5 -> 270.
        // October: base 1000 at 16 %: 160 + 0.5 -> 160.
        e.Seteaza(2, cVenitNet, 3000);
        e.Seteaza(2, cDeducere, 250);
        e.Seteaza(2, cSindicat, 50);
        e.Seteaza(9, cVenitNet, 1000);
        e.RecalculeazaBaza();
        EXPECT_EQ(e.Valoare(2, cVenitDeBaza), 2700);
        EXPECT_EQ(e.RecalculeazaImpozit(), QStringList{});
        EXPECT_EQ(e.Valoare(2, cImpozit), 270);
        EXPECT_EQ(e.Valoare(9, cImpozit), 160);
        // A base in November, which has no rate: nothing recomputed, the month named.
        e.Seteaza(10, cVenitNet, 500);
        e.RecalculeazaBaza();
        e.Seteaza(2, cImpozit, 1);
        EXPECT_EQ(e.RecalculeazaImpozit(), QStringList{"Noiembrie"});
        EXPECT_EQ(e.Valoare(2, cImpozit), 1);
        e.Seteaza(10, cVenitNet, 0);
        e.Seteaza(10, cVenitDeBaza, 0);
        e.Seteaza(2, cImpozit, 270);
        // January, closed, got a base of 0 by the recomputation: never written.
        e.Salveaza();
    }
    EXPECT_EQ(Luna(2, 3, 2012), QStringLiteral("1000 3000 250 50 2700 270"));
    EXPECT_EQ(Luna(2, 10, 2012), QStringLiteral("0 1000 0 0 1000 160"));
    EXPECT_EQ(Luna(2, 1, 2012), QStringLiteral("1000 800 100 10 690 110"));
    EXPECT_EQ(Luna(2, 2, 2012), QStringLiteral("1000 800 100 10 690 110"));
    // The temporary table went with the editor.
    const TPgResult r = dm->db->Execute(QStringLiteral("select to_regclass('pg_temp.fisafiscala') is null"));
    EXPECT_EQ(QByteArray(PQgetvalue(r.get(), 0, 0)), QByteArray("t"));
}

TEST_F(Editoare, AnEmployeeWhoLeftEarlierHasNoOpenMonthAndWritesNothing)
{
    const QString inainte = TotulSalarizare();
    EditorFisa e(*dm->db, dm->PrefixSchema, 2012, false);
    e.Incarca(5);  // ENE, left in 2011
    EXPECT_EQ(Deschise(e.Deschise), QList<int>{});
    e.RecalculeazaBaza();
    e.Salveaza();
    EXPECT_EQ(TotulSalarizare(), inainte);
}

TEST_F(Editoare, OtherIncomeWritesTheBaseTwiceAndTheType)
{
    {
        EditorFisa e(*dm->db, dm->PrefixSchema, 2012, true);
        e.Incarca(4);  // DUMA, hired 2011, type 3
        EXPECT_EQ(Deschise(e.Deschise), Luni(1, 12));
        // "Venit de baza" is read from venitdebaza.
        EXPECT_EQ(e.Valoare(0, cVenitNet), 560);
        EXPECT_FALSE(e.Valori[0][cDeducere].has_value());
        EXPECT_EQ(e.TipVenit, std::optional<int>(3));
        // January's base 1000 at 10 %: 100 + 0.5 -> 100.
        e.Seteaza(0, cVenitNet, 1000);
        EXPECT_EQ(e.RecalculeazaImpozit(), QStringList{});
        EXPECT_EQ(e.Valoare(0, cImpozit), 100);
        e.TipVenit = 1;
        e.Salveaza();
    }
    // Base into both venitnet and venitdebaza; other deductions stay 40.
    EXPECT_EQ(Luna(4, 1, 2012), QStringLiteral("600 1000 0 40 1000 100"));
    EXPECT_EQ(pg->scalar("select tipvenitff2 from salarii0001.personal where id = 4"), QStringLiteral("1"));
}

TEST_F(Editoare, ThroughTheHubTheSectionTheListAndFF1)
{
    // ALBU has bases in November and December too: their rates, 16 %.
    pg->exec("insert into salarii0001.parametri(luna, anul, procentimpozit) values (11, 2012, 16), (12, 2012, 16)");
    QStringList vazute;
    QString caption, focus;
    ModalAsteptat hook([&](TForm& f) {
        vazute << f.Name;
        if (&f == fSelSectie) {
            dm->tSectii->Locate(QStringLiteral("denumire"), {QStringLiteral("PRODUCTIE")});
            fSelSectie->dbgDblClick();
        } else if (&f == fSelPersoane) {
            caption = f.Caption();
            ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {1}));  // ALBU, main job
            int enter = Qt::Key_Return;
            fSelPersoane->QuenorGrid1KeyDown(enter, 0);
            int esc = Qt::Key_Escape;
            fSelPersoane->QuenorGrid1KeyDown(esc, 0);
        } else if (&f == fActualizareFisaFiscala) {
            auto* e = fActualizareFisaFiscala;
            EXPECT_EQ(f.Caption(), QStringLiteral("Date fisa fiscala pentru ALBU ANA"));
            focus = f.focusWidget() ? f.focusWidget()->objectName() : QString();
            // March: DBEdit11 to DBEdit15 (net, deduction, other, base, tax);
            // the March rate is 10 %: 3000 - 250 - 50 = 2700, tax 270.
            EXPECT_EQ(e->Edit(2, cVenitNet)->objectName(), QStringLiteral("DBEdit11"));
            EXPECT_EQ(e->Edit(2, cTb)->objectName(), QStringLiteral("DBEdit63"));
            EXPECT_EQ(e->Edit(2, cTb)->text(), QStringLiteral("2900"));
            e->Edit(2, cVenitNet)->setText(QStringLiteral("3000"));
            e->Edit(2, cDeducere)->setText(QStringLiteral("250"));
            e->Edit(2, cSindicat)->setText(QStringLiteral("50"));
            e->DBEdit3Exit();
            EXPECT_EQ(e->Edit(2, cVenitDeBaza)->text(), QStringLiteral("2700"));
            e->DBEdit4Exit();
            EXPECT_EQ(e->Edit(2, cImpozit)->text(), QStringLiteral("270"));
            // A bad number is refused and keeps the window open.
            e->Edit(4, cTb)->setText(QStringLiteral("12a"));
            e->j1Click();
            EXPECT_TRUE(mesaje->Texts().last().startsWith(QStringLiteral("Valoare incorecta in luna Mai")));
            e->Edit(4, cTb)->setText(QStringLiteral("2900"));
            e->j1Click();
        } else {
            ADD_FAILURE() << f.Name.toStdString();
            f.SetModalResult(mrCancel);
        }
    });
    hub()->QuenorButtonClick(1);
    EXPECT_EQ(vazute, (QStringList{"fSelSectie", "fSelPersoane", "fActualizareFisaFiscala"}));
    EXPECT_EQ(caption, QStringLiteral("Selectie pesoane sectia PRODUCTIE"));
    EXPECT_EQ(focus, QStringLiteral("DBEdit61"));  // January's gross income
    EXPECT_EQ(Luna(1, 3, 2012), QStringLiteral("2900 3000 250 50 2700 270"));
    // Every month's tax was recomputed at its own rate: April 2200 x 10 % +
    // 0.5 = 220.5 -> 220; June's empty other deductions read 0: base 2500 -
    // 250 = 2250, tax 225; November 2200 x 16 % + 0.5 = 352.5 -> 352.
    EXPECT_EQ(Luna(1, 4, 2012), QStringLiteral("2900 2500 250 50 2200 220"));
    EXPECT_EQ(Luna(1, 6, 2012), QStringLiteral("2900 2500 250 0 2250 225"));
    EXPECT_EQ(Luna(1, 11, 2012), QStringLiteral("2900 2500 250 50 2200 352"));
    EXPECT_FALSE(dm->tPersonal->Filtered());
}

TEST_F(Editoare, FF2AcceptedStoresTheTypeAndTheCardReadsIt)
{
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelSectie) {
            dm->tSectii->Locate(QStringLiteral("denumire"), {QStringLiteral("BIROU")});
            fSelSectie->dbgDblClick();
        } else if (&f == fSelPersoane) {
            ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {4}));
            int enter = Qt::Key_Return;
            fSelPersoane->QuenorGrid1KeyDown(enter, 0);
            // The list stands on her, with her new type.
            EXPECT_EQ(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger(), 4);
            EXPECT_EQ(dm->tPersonal->FieldByName(QStringLiteral("tipvenitff2")).AsInteger(), 1);
            f.SetModalResult(mrCancel);
        } else if (&f == fActualizareFisaFiscala2) {
            fActualizareFisaFiscala2->tipvenit[0]->setChecked(true);
            fActualizareFisaFiscala2->j1Click();
        } else {
            f.SetModalResult(mrCancel);
        }
    });
    hub()->QuenorButtonClick(1);
    EXPECT_EQ(pg->scalar("select tipvenitff2 from salarii0001.personal where id = 4"), QStringLiteral("1"));
}

// FF2 with a figure typed and another type of income ticked: Escape asks
// before dropping them, standing on "Nu"; "Nu" keeps the window with what
// was typed, "Da" closes it with nothing saved, and "Renunta" drops them
// unasked. The month and the type stay as they were.
TEST_F(Editoare, FF2EscapeAsksBeforeDroppingWhatWasTypedAndCancelKeepsTheTypeAndTheMonth)
{
    const QString inchideti = QStringLiteral("Modificarile facute nu sunt salvate.\nInchideti fara salvare?");
    int aratari = 0;
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelSectie) {
            dm->tSectii->Locate(QStringLiteral("denumire"), {QStringLiteral("BIROU")});
            fSelSectie->dbgDblClick();
        } else if (&f == fSelPersoane) {
            ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {4}));  // DUMA, other income
            int enter = Qt::Key_Return;
            fSelPersoane->QuenorGrid1KeyDown(enter, 0);
            f.SetModalResult(mrCancel);
        } else if (&f == fActualizareFisaFiscala2) {
            auto* e = fActualizareFisaFiscala2;
            ++aratari;
            EXPECT_TRUE(e->tipvenit[2]->isChecked());
            EXPECT_EQ(e->Edit(0, cVenitNet)->objectName(), QStringLiteral("DBEdit1"));
            EXPECT_EQ(e->Edit(0, cVenitNet)->text(), QStringLiteral("560"));
            // Typed as the clerk types, and the type ticked.
            QLineEdit* baza = e->Edit(0, cVenitNet);
            baza->selectAll();
            testsupport::ScrieTaste(baza, QStringLiteral("1000"));
            e->tipvenit[0]->click();
            e->DBEdit1Exit();
            EXPECT_EQ(e->Edit(0, cImpozit)->text(), QStringLiteral("100"));
            if (aratari == 2) {
                MessageScript mesaje;
                e->j2->click();
                EXPECT_EQ(mesaje.Texts(), QStringList());
                EXPECT_FALSE(e->Showing());
                return;
            }
            for (const int raspuns : {mrNo, mrYes}) {
                SCOPED_TRACE(raspuns == mrYes ? "da" : "nu");
                MessageScript mesaje;
                mesaje.Answer(raspuns);
                testsupport::ApasaTasta(*e, Qt::Key_Escape);
                ASSERT_EQ(mesaje.Log().size(), 1u);
                EXPECT_EQ(mesaje.Log().front().text, inchideti);
                EXPECT_EQ(mesaje.Log().front().defaultButton, int(mbNo));
                EXPECT_EQ(e->Showing(), raspuns == mrNo);
                if (raspuns == mrNo) {
                    EXPECT_EQ(baza->text(), QStringLiteral("1000"));
                    EXPECT_TRUE(e->tipvenit[0]->isChecked());
                }
            }
        } else {
            f.SetModalResult(mrCancel);
        }
    });
    hub()->QuenorButtonClick(1);
    hub()->QuenorButtonClick(1);
    EXPECT_EQ(aratari, 2);
    EXPECT_EQ(pg->scalar("select tipvenitff2 from salarii0001.personal where id = 4"), QStringLiteral("3"));
    EXPECT_EQ(Luna(4, 1, 2012), QStringLiteral("600 600 0 40 560 90"));
}
