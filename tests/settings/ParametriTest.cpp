// The monthly parameters: the default rates by year and month and the
// app.ini year sections, the "Valori implicite" routine on the month's row
// (with and without the takeover), saving, pages and keys of the window.
#include "ParametriDb.h"
#include "tests/support/ArataModal.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "shell/ValoriImplicite.h"
#include "shell/Ecrane.h"
#include "shell/PreluareInCurs.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/TestFiles.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <map>

namespace {

// Turns the list of defaults into a map by column name. A column missing from the list reads as 0
// through operator[], which also adds it to the map.
std::map<QString, double> valoriLuna(int luna, int anul, const QString& ini)
{
    std::map<QString, double> m;
    for (const ValoareImplicita& v : ValoriImplicite(luna, anul, ini))
        m[v.coloana] = v.valoare;
    return m;
}

}  // namespace

TEST(ValoriImplicite, BuiltInYearRulesOverTheProgramDefaults)
{
    testsupport::TempWorkDir dir;  // no app.ini
    const QString ini = dir.file("app.ini");
    // The rows sit on both sides of the months where a rate changes: cassAngajat falls from 6.5 to
    // 5.5 between June and July 2008, salminim rises from 500 to 540 between September and October
    // 2008, and the CAS rates and salmediu go up from January to February 2009. In each row group
    // 2 is 5 points and group 1 is 10 points above the base rate, as in 20.8, 25.8 and 30.8.
    struct Caz {
        int luna, anul;
        double salminim, salmediu, cas, casGrupa2, casGrupa1, casAngajat, cassAngajat, cassAngajator;
    } cazuri[] = {
        {1, 2006, 500, 1550, 19.5, 24.5, 29.5, 9.5, 6.5, 5.5},   // section 2007, no year rule
        {5, 2007, 390, 1550, 19.5, 24.5, 29.5, 9.5, 6.5, 5.5},
        {6, 2008, 500, 1550, 19.5, 24.5, 29.5, 9.5, 6.5, 5.5},
        {7, 2008, 500, 1550, 19.5, 24.5, 29.5, 9.5, 5.5, 5.5},
        {9, 2008, 500, 1550, 19.5, 24.5, 29.5, 9.5, 5.5, 5.5},
        {10, 2008, 540, 1550, 19.5, 24.5, 29.5, 9.5, 5.5, 5.5},
        {12, 2008, 540, 1550, 19.5, 24.5, 29.5, 9.5, 5.5, 5.2},
        {1, 2009, 600, 1550, 19.5, 24.5, 29.5, 9.5, 5.5, 5.2},
        {2, 2009, 600, 1693, 20.8, 25.8, 30.8, 10.5, 5.5, 5.2},
        {3, 2010, 500, 1836, 20.8, 25.8, 30.8, 10.5, 5.5, 5.2},  // section 2008 again
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.luna).arg(c.anul).toStdString());
        auto v = valoriLuna(c.luna, c.anul, ini);
        EXPECT_EQ(v["salminim"], c.salminim);
        EXPECT_EQ(v["salmediu"], c.salmediu);
        EXPECT_EQ(v["procentcasangajator"], c.cas);
        EXPECT_EQ(v["procentcasgrupa2"], c.casGrupa2);
        EXPECT_EQ(v["procentcasgrupa1"], c.casGrupa1);
        EXPECT_EQ(v["procentcasangajat"], c.casAngajat);
        EXPECT_EQ(v["procentcassangajat"], c.cassAngajat);
        EXPECT_EQ(v["procentcassangajator"], c.cassAngajator);
        // The rest: the program's defaults and the constants.
        const std::pair<const char*, double> fixe[] = {
            {"procentimpozit", 16}, {"deducerepersonala", 250}, {"procentfambp", 0.5}, {"procentcci", 0.85},
            {"procentcomisionitm", 0.75}, {"procentoresup1", 175}, {"procentoresup2", 200},
            {"procentoranoapte", 15}, {"procentoresd", 100}, {"procentorastop", 75}, {"procentgarantare", 0.25},
            {"procentsomajangajat", 0.5}, {"procentsomajangajator", 1}, {"procgarda1", 150}, {"procgarda2", 200},
            {"normamedie", 170}, {"tichetnet", 7}};
        for (const auto& [coloana, valoare] : fixe)
            EXPECT_EQ(v[QString::fromLatin1(coloana)], valoare) << coloana;
        // The 8 columns of the table and the 17 of fixe make 25. A missing column would already
        // have failed above, read as 0, so a larger size means a column that nothing here checks.
        EXPECT_EQ(v.size(), 25u);
    }
    EXPECT_EQ(SectiuneAnImplicit(1999), QStringLiteral("2007"));
    EXPECT_EQ(SectiuneAnImplicit(2007), QStringLiteral("2007"));
    EXPECT_EQ(SectiuneAnImplicit(2008), QStringLiteral("2008"));
    EXPECT_EQ(SectiuneAnImplicit(2030), QStringLiteral("2008"));
}

TEST(ValoriImplicite, TheYearSectionsOfAppIni)
{
    testsupport::TempWorkDir dir;
    const QString ini = dir.file("app.ini");
    // No expected value takes the 999 under Configurari: the wages come from the year sections.
    // Rounding would lift 310.7 and 700.9 to 311 and 701, while the expected 310 and 700 show that
    // the fraction is cut.
    testsupport::WriteFile(ini, "[Configurari]\r\nSalariuMinim=999\r\n"
                                "[2007]\r\nSalariuMinim=310.7\r\nCASAngajat=9.75\r\nProcentImpozit=15\r\n"
                                "SanatateAngajator=6\r\n"
                                "[2008]\r\nSalariuMinim=700.9\r\nSanatateAngajator=5.9\r\nITM=0.25\r\nDeducere=300\r\n"
                                "SalariuMediu=2000\r\nSomajAngajator=0.5\r\n");
    auto v2006 = valoriLuna(1, 2006, ini);
    EXPECT_EQ(v2006["salminim"], 310);  // whole lei
    EXPECT_EQ(v2006["procentcasangajat"], 9.75);
    EXPECT_EQ(v2006["procentimpozit"], 15);
    EXPECT_EQ(v2006["procentcassangajator"], 6);
    EXPECT_EQ(v2006["deducerepersonala"], 250);  // missing key: the default
    auto v2007 = valoriLuna(4, 2007, ini);
    EXPECT_EQ(v2007["salminim"], 390);  // the year rule wins over the section
    EXPECT_EQ(v2007["procentimpozit"], 15);

    // 2011 mixes three sources: salmediu takes the built-in 1836 over the section's 2000, salminim
    // has no rule and takes the section's 700, and procentimpozit, absent from section 2008, falls
    // back on 16.
    auto v2011 = valoriLuna(1, 2011, ini);
    EXPECT_EQ(v2011["salminim"], 700);
    EXPECT_EQ(v2011["salmediu"], 1836);  // the rule of 2010 on
    EXPECT_EQ(v2011["procentcassangajator"], 5.9);
    EXPECT_EQ(v2011["procentcomisionitm"], 0.25);
    EXPECT_EQ(v2011["deducerepersonala"], 300);
    EXPECT_EQ(v2011["procentimpozit"], 16);  // only section 2007 has it
    EXPECT_EQ(v2011["procentsomajangajator"], 0.5);
    // March 2008 is the other way round: the built-in 500 beats the section's 700.9, and salmediu
    // has no rule yet, so the section's 2000 stands.
    auto v2008 = valoriLuna(3, 2008, ini);
    EXPECT_EQ(v2008["salmediu"], 2000);
    EXPECT_EQ(v2008["salminim"], 500);

    // The exception is caught by hand because its text matters too: it has to name the value, the
    // key and the section. FAIL covers the case in which the comma is read without an error.
    testsupport::WriteFile(ini, "[2008]\r\nCCI=0,85\r\n");
    try {
        ValoriImplicite(1, 2012, ini);
        FAIL() << "a comma is not the decimal separator";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message,
                  QStringLiteral("Valoarea \"0,85\" a cheii CCI din sectiunea 2008 a fisierului app.ini nu este un numar"));
    }
}

TEST(ValoriImplicite, AdvanceDaysAndTheItmCommission)
{
    // The results match the Mondays to Fridays among the first 15 days. October 2012 has 1 to 5, 8
    // to 12 and 15, which makes 11; September has 3 to 7 and 10 to 14, which makes 10, the 15th
    // being a Saturday.
    EXPECT_EQ(ZileAvans(10, 2012), 11);  // starts on a Monday
    EXPECT_EQ(ZileAvans(9, 2012), 10);   // starts on a Saturday
    EXPECT_EQ(ZileAvans(2, 2009), 10);   // starts on a Sunday
    for (double ok : {0.0, 0.75, 0.25})
        EXPECT_TRUE(ComisionItmUzual(ok)) << ok;
    // 0.5 lies between the accepted 0.25 and 0.75, so the check goes by single values and not by a
    // range.
    for (double rau : {0.5, 0.7, 1.0})
        EXPECT_FALSE(ComisionItmUzual(rau)) << rau;
}

using Parametrii = ParametriDb;

TEST_F(Parametrii, ValoriImpliciteFillsSavesAndRunsTheParamsScriptAfter)
{
    // October's 23 differs from the 21 stored when the month has no row, and November's 20 would
    // show up if the month were ignored.
    pg->exec("insert into public.zilelucratoare(luna, anul, zilelucratoare) values (10, 2012, 23), (11, 2012, 20)");
    // The script computes salminimc from salminim, so its result tells the order: run after the
    // defaults are saved it gives 500 + 1 = 501, run before them it would add 1 to a null and
    // leave a null.
    testsupport::WriteFile(work->file("update.xml"),
                           "<u><sql><postgresql><inscheme/><params>update :schema.parametri set salminimc = "
                           "salminim + 1 where luna = 10 and anul = 2012</params></postgresql></sql></u>");
    TfParametrii* f = fParametrii;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_TRUE(f->JvXPButton4->isEnabled());  // a month never filled
        mesaje->Answer(mrNo);
        f->JvXPButton4Click();
        EXPECT_EQ(Parametru("salminim"), QString());
        mesaje->Answer(mrYes);
        f->JvXPButton4Click();
        EXPECT_EQ(mesaje->Texts(),
                  QStringList({"Doriti incarcarea valorilor implicite?", "Doriti incarcarea valorilor implicite?"}));
        EXPECT_EQ(mesaje->Log().back().caption, QStringLiteral("ATENTIE!"));
        // Saved already, with the script's change, and shown at once.
        EXPECT_EQ(Parametru("salminim"), QStringLiteral("500"));
        EXPECT_EQ(Parametru("salminimc"), QStringLiteral("501"));
        EXPECT_EQ(Parametru("salmediu"), QStringLiteral("1836"));
        EXPECT_EQ(Parametru("procentcassangajator"), QStringLiteral("5.200"));
        EXPECT_EQ(Parametru("procentcci"), QStringLiteral("0.850"));
        EXPECT_EQ(Parametru("tichetnet"), QStringLiteral("7.00"));
        EXPECT_EQ(Parametru("zilelucratoare"), QStringLiteral("23"));
        EXPECT_EQ(Parametru("zileavans"), QStringLiteral("11"));
        // The row is already stored, yet the table is back in edit for further typing. The 501 in
        // the field, set by the script on the server, shows that the row was read again before
        // editing resumed.
        EXPECT_EQ(dm->tParametrii->State(), dsEdit);
        EXPECT_EQ(dm->tParametrii->FieldByName("salminimc").AsInteger(), 501);
        EXPECT_EQ(static_cast<TDBEdit*>(f->Control("salmediu"))->text(), QStringLiteral("1836"));
        f->inchideClick();  // cancels only what was typed after
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(Parametru("salminim"), QStringLiteral("500"));
}

TEST_F(Parametrii, TheTakeoverRunsTheDefaultsWithoutAskingAndKeepsTheRowInBrowse)
{
    {
        // No window of the takeover is in front (a message box of the run
        // may be): the run's flag alone decides.
        PreluareInCurs preluare;
        // No answer is scripted and the window is not shown: the click handler runs the whole
        // routine by itself. While preluare lives it leaves the row posted and in browse, whereas
        // the same click in the open window ends in edit.
        fParametrii->JvXPButton4Click();
    }
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    EXPECT_EQ(Parametru("zilelucratoare"), QStringLiteral("21"));  // no row for the month
    EXPECT_EQ(Parametru("procentimpozit"), QStringLiteral("16.000"));
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
    EXPECT_EQ(dm->tParametrii->FieldByName("luna").AsInteger(), 10);
}

TEST_F(Parametrii, TheTakeoverWindowInFrontWithoutARunStillAsks)
{
    TForm preluari(nullptr, QStringLiteral("fModulPreluari"));
    // The global points at a form on the stack, so it is cleared again before that form is
    // destroyed. No PreluareInCurs is alive here, so the question must still come, and the No
    // leaves the row in browse.
    fModulPreluari = &preluari;
    mesaje->Answer(mrNo);
    ModalAsteptat hook([&](TForm& f) {
        if (&f == &preluari)
            fParametrii->JvXPButton4Click();
    });
    preluari.ShowModal();
    fModulPreluari = nullptr;
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Doriti incarcarea valorilor implicite?")});
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
}

TEST_F(Parametrii, ASavedRowReopensWithTheSameValuesToTheLastDecimal)
{
    dm->Trelmax = true;  // the piece-work page
    TfParametrii* f = fParametrii;
    // The values go up to four decimals, as in 0.527 and 0.1234, so a control or column that
    // rounded to two would change them.
    const std::pair<const char*, const char*> tastate[] = {
        {"procentfambp", "0.527"}, {"procentgarantare", "0.125"}, {"valoareorastop", "12.34"},
        {"tichetbrut", "9.99"},    {"valoare_minut_acord", "0.1234"}, {"prag_randament", "87.65"},
        {"zilelucratoare", "22"},  {"procentcomisionitm", "0.25"}};
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(f->pc1->currentIndex(), 3);
        for (const auto& [coloana, text] : tastate) {
            auto* e = static_cast<TDBEdit*>(f->Control(coloana));
            e->setText(text);
            e->UpdateRecord();
        }
        f->JvXPButton1Click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_TRUE(mesaje->Texts().isEmpty());  // 0.25 is a usual commission
    EXPECT_EQ(Parametru("procentfambp"), QStringLiteral("0.527"));
    EXPECT_EQ(Parametru("valoare_minut_acord"), QStringLiteral("0.1234"));
    EXPECT_EQ(Parametru("prag_randament"), QStringLiteral("87.65"));
    ModalAsteptat again([&](TForm&) {
        // Compared as numbers, so that a control showing 0.250 for the typed 0.25 still passes.
        for (const auto& [coloana, text] : tastate)
            EXPECT_EQ(static_cast<TDBEdit*>(f->Control(coloana))->text().toDouble(), QString(text).toDouble())
                << coloana;
        f->inchideClick();
    });
    f->ShowModal();
    dm->Trelmax = false;
}

TEST_F(Parametrii, AnUnusualItmCommissionIsSavedAndPointedOut)
{
    for (const auto& [text, mesaj] : {std::pair{"0.5", true}, std::pair{"0", false}, std::pair{"0.75", false}}) {
        // A new log for each value; otherwise the message for 0.5 would still be in Texts when 0
        // is tried.
        MesajeNoi();
        ModalAsteptat hook([&](TForm&) {
            auto* e = static_cast<TDBEdit*>(fParametrii->Control("procentcomisionitm"));
            e->setText(text);
            fParametrii->JvXPButton1Click();
        });
        fParametrii->ShowModal();
        EXPECT_EQ(mesaje->Texts(), mesaj ? QStringList{"Procent comision I.T.M. diferit de 0,75 si de 0,25!!!"}
                                         : QStringList())
            << text;
        EXPECT_EQ(Parametru("procentcomisionitm").toDouble(), QString(text).toDouble());
    }
}

TEST_F(Parametrii, PagesByTrelmaxAndSalaryTypeAndTheDefaultsButton)
{
    struct Caz {
        int tip;
        bool trelmax;
        int pagina;
    } cazuri[] = {{0, false, 0}, {2, false, 1}, {3, false, 2}, {4, false, 0}, {2, true, 3}};
    // The last case has the same salary type as the second, 2, and differs in trelmax alone: page
    // 3 instead of 1 shows that trelmax wins over the type. Type 4 shares page 0 with type 0.
    for (const Caz& c : cazuri) {
        // A filled salminim makes the defaults button start disabled, and F2 then releases it. The
        // update goes past the table, hence the Refresh.
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1, salminim = 700").arg(c.tip));
        dm->tParametrii->Refresh();
        dm->Trelmax = c.trelmax;
        ModalAsteptat hook([&](TForm&) {
            QStackedWidget* pc1 = fParametrii->pc1;
            EXPECT_EQ(pc1->currentIndex(), c.pagina) << c.tip;
            for (int i = 0; i < pc1->count(); ++i)
                EXPECT_EQ(pc1->widget(i)->isEnabled(), i == c.pagina);
            EXPECT_FALSE(fParametrii->JvXPButton4->isEnabled());  // salminim filled
            ParametriDb::Tasta([&](int& k, int s) { fParametrii->DBEdit1KeyDown(k, s); }, Qt::Key_F2);
            EXPECT_TRUE(fParametrii->JvXPButton4->isEnabled());
            ParametriDb::Tasta([&](int& k, int s) { fParametrii->DBEdit1KeyDown(k, s); }, Qt::Key_Escape);
        });
        EXPECT_EQ(fParametrii->ShowModal(), mrCancel);
    }
    dm->Trelmax = false;
}

TEST_F(Parametrii, EnterInTheCaenListBringsItsAccidentFundRate)
{
    pg->exec("insert into public.caen(caen, descriere, tarif) values ('4711', 'Comert', 0.721), ('6201', 'IT', 0.15)");
    dm->tCaen->Refresh();
    ModalAsteptat hook([&](TForm&) {
        TDBLookupComboBox* caen = fParametrii->caen;
        const int i = caen->findText("6201");
        caen->setCurrentIndex(i);
        // In Qt, setCurrentIndex called from code does not emit activated, which stands for the
        // user's choice, so the signal is sent by hand.
        Q_EMIT caen->activated(i);  // as the user's choice
        EXPECT_EQ(dm->tParametrii->FieldByName("caen").AsString(), QStringLiteral("6201"));
        EXPECT_TRUE(dm->tParametrii->FieldByName("procentfambp").IsNull());  // choosing alone brings nothing
        // Enter, and not the choice, copies the tarif of the chosen code: 0.15 for 6201, not the
        // 0.721 of the other row.
        ParametriDb::Tasta([&](int& k, int s) { fParametrii->caenKeyDown(k, s); }, Qt::Key_Return);
        EXPECT_EQ(dm->tParametrii->FieldByName("procentfambp").AsFloat(), 0.15);
        fParametrii->JvXPButton1Click();
    });
    fParametrii->ShowModal();
    EXPECT_EQ(Parametru("procentfambp"), QStringLiteral("0.150"));
    EXPECT_EQ(Parametru("caen"), QStringLiteral("6201"));
}

// Parametrii -> "Semnaturi pe state" -> a section -> the signatures window
// closed by its close button, with the event loops running: the parameters
// window comes back modal and in front, "De acord" saves and closes it, and
// nothing modal is left over the main window.
TEST_F(Parametrii, TheSignaturesWindowGivesTheParametersWindowBackModal)
{
    pg->exec("insert into salarii0001.sectii(id, denumire) values (1, 'PRODUCTIE')");
    Reciteste({dm->tSectii});
    uitest::ActiveWindow principala;
    principala.Show();
    TfParametrii* p = fParametrii;
    bool iesit = false, ascuns = false, inBucla = false, modal = false, activ = false;
    // The steps are set up before ShowModal, which does not return until the window closes.
    // Inside, the waits for the section picker and the signatures window come before the click on
    // JvXPButton2 that leads to them, and the wait for p to come back comes after it.
    uitest::WhenInFront(p, [&] {
        uitest::WhenInFront(fSelSectie, [&] { fSelSectie->dbgDblClick(); });
        uitest::WhenInFront(fTextStat, [&] {
            ascuns = !p->isVisible();
            fTextStat->text->setPlainText("DIRECTOR");
            fTextStat->inchide->click();
        });
        p->JvXPButton2->click();
        uitest::WhenInFront(p, [&] {
            // iesit turns true once ShowModal has returned, so inBucla tells that the window came
            // back while its own modal call was still running.
            inBucla = !iesit;
            modal = QApplication::activeModalWidget() == p;
            // The activation comes through the event loop.
            activ = uitest::WaitUntil([&] { return p->isActiveWindow(); });
            p->JvXPButton1->click();
        });
    });
    const int rezultat = p->ShowModal();
    iesit = true;
    // The main window becomes active again through the event loop, so the checks below wait until
    // it is and no modal window remains.
    uitest::WaitUntil([&] { return principala.form.isActiveWindow() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(rezultat, mrOk);
    EXPECT_TRUE(ascuns);
    EXPECT_TRUE(inBucla);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(activ);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(principala.form.isActiveWindow());
    EXPECT_EQ(Parametru("text"), QStringLiteral("DIRECTOR"));
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();
}
