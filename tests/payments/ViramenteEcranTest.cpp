// The transfers screen on a bound company (PlatiDb): the list's labels read
// from the prepared page, the refusal of an empty selection and of a month
// without working days, the cumulation record read back with shapelib.
#include "PlatiDb.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/Taste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

class ViramenteEcran : public PlatiDb {};

TEST_F(ViramenteEcran, ListShowsTheEmployerAmountsWorkedByHand)
{
    std::vector<Previzualizare> p = Ruleaza([&] {
        // Only the two sections of type other than 0 are listed, ticked.
        EXPECT_EQ(v()->jclb->count(), 2);
        v()->j1Click();
    });
    ASSERT_EQ(p.size(), 1u);
    const Previzualizare& l = p[0];
    EXPECT_EQ(l.Text("QRLabel1"), QStringLiteral("Lista viramente"));
    EXPECT_EQ(l.Text("QRLabel2"), QStringLiteral("Octombrie - 2012"));
    EXPECT_EQ(l.Text("QRDBText2"), QStringLiteral("FIRMA TEST SRL"));
    EXPECT_EQ(l.Text("brut"), QStringLiteral("2100"));
    // 2100 × 0.5 % = 10.5 -> 11; 20.8 % = 436.8 -> 437; 5.2 % = 109.2 ->
    // 109; 0.85 % = 17.85 -> 18 (cap 700 × 1 × 12 = 8400 not reached);
    // 0.25 % = 5.25 -> 5; 0.15 % = 3.15 -> 3; 0.75 % = 15.75 -> 16.
    EXPECT_EQ(l.Text("q11"), QStringLiteral("0.5%"));
    EXPECT_EQ(l.Text("q12"), QStringLiteral("2100"));
    EXPECT_EQ(l.Text("q13"), QStringLiteral("11"));
    EXPECT_EQ(l.Text("q225"), QStringLiteral("437"));
    EXPECT_EQ(l.Text("q33"), QStringLiteral("109"));
    EXPECT_EQ(l.Text("q53"), QStringLiteral("18"));
    EXPECT_EQ(l.Text("q813"), QStringLiteral("5"));
    EXPECT_EQ(l.Text("q43"), QStringLiteral("3"));
    EXPECT_EQ(l.Text("q73"), QStringLiteral("16"));
    // FAMBP to transfer 3; CCI to transfer 18: employer total
    // 437 + 11 + 0 + 109 + 3 + 18 - 0 + 16 + 5 = 599.
    EXPECT_EQ(l.Text("q81"), QStringLiteral("599"));
    EXPECT_EQ(l.Text("q533"), QStringLiteral("C.C.I. de virat"));
    // The deduction line and the totals of the summary.
    EXPECT_EQ(l.Texte("QRDBText1"), QStringList{QStringLiteral("RATA")});
    EXPECT_EQ(l.Text("TRETINERI"), QStringLiteral("100"));
    const long long s5 = l.Text("s5").toLongLong();
    EXPECT_EQ(s5, l.Text("s1").toLongLong() + l.Text("s2").toLongLong() + l.Text("s3").toLongLong() +
                      l.Text("s4").toLongLong());
    EXPECT_EQ(l.Text("TGENERAL").toLongLong(), 599 + s5 + 0 + 0 + 100);
    EXPECT_EQ(l.Text("nrs"), QStringLiteral("Numar salariati:  1"));
    // Handicap fund shown (farahandicapati false), nothing owed.
    EXPECT_EQ(l.Text("q63"), QStringLiteral("0"));
}

TEST_F(ViramenteEcran, EmptySelectionAndMonthWithoutWorkingDaysAreRefused)
{
    std::vector<Previzualizare> p = Ruleaza([&] {
        v()->jclb->BifeazaToate(false);
        v()->j1Click();
        v()->JvXPButton2Click();
    });
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(mesaje->Texts(), (QStringList{QStringLiteral("Selecteaza sectiile !"),
                                            QStringLiteral("Selecteaza sectiile !")}));
    pg->exec("update salarii0001.parametri set zilelucratoare = 0 where luna = 10 and anul = 2012");
    dm->tParametrii->Refresh();
    p = Ruleaza([&] { v()->j1Click(); });
    EXPECT_TRUE(p.empty());
    ASSERT_EQ(mesaje->Texts().size(), 3);
    EXPECT_TRUE(mesaje->Texts().last().contains(QStringLiteral("Octombrie 2012"))) << mesaje->Texts().last().toStdString();
}

TEST_F(ViramenteEcran, CumulationRecordCarriesTheDeductionsAndLeavesOtherFilesAlone)
{
    testsupport::TempWorkDir lucru;
    QTemporaryDir tinta;
    testsupport::WriteFile(tinta.filePath("ret_v.dbf"), "altceva");
    pg->exec("insert into salarii0001.banci(id, denumire) values (1, 'BANCA');"
             "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, sumalichidare, sumaavans) "
             "values (1, 10, 2012, 1, 1400, 200)");
    Ruleaza([&] {
        v()->AlegeFolder = [&] { return tinta.path(); };
        v()->JvXPButton2Click();
    });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Salvare incheiata cu succes!")));
    EXPECT_EQ(testsupport::ReadFile(tinta.filePath("ret_v.dbf")), QByteArray("altceva"));
    DBFHandle h = DBFOpen(QFile::encodeName(tinta.filePath("viramente.dbf")).constData(), "rb");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(DBFGetRecordCount(h), 1);
    auto camp = [&](const char* n) { return DBFReadIntegerAttribute(h, 0, DBFGetFieldIndex(h, n)); };
    EXPECT_EQ(camp("RETINERI"), 100);
    EXPECT_EQ(camp("SAL_INCADR"), 2100);
    EXPECT_EQ(camp("BAZACAS3"), 2100);
    EXPECT_EQ(camp("CARD_LICH"), 1400);
    EXPECT_EQ(camp("CARD_AVANS"), 200);
    // ALTE_DR: 2100 - 2100 (incadrare) = 0.
    EXPECT_EQ(camp("ALTE_DR"), 0);
    DBFClose(h);
}

TEST_F(ViramenteEcran, PlainNoteWritesTheCompanyLines)
{
    pg->exec("insert into salarii0001.obligatii(id, nume, id_retinere, identificator, contd, contc) values "
             "(1, 'CAS unitate', -1, 6, '645', '431'), (2, 'Rata', 1, 0, '421', '427'), (3, 'Altceva', -1, 20, '1', '2');"
             "insert into salarii0001.note_cont(id_oblig, id_sectie, contd, contc, suma) values "
             "(1, -1, '645', '431', 0), (2, -1, '421', '427', 0), (3, -1, '1', '2', 55), (1, 7, '645', '431', 9)");
    std::vector<Previzualizare> p = Ruleaza([&] { v()->j3Click(); });
    ASSERT_EQ(p.size(), 1u);
    // CAS 437; the deduction 100; identifier 20 keeps its 55; a line of
    // another note kind is not touched.
    EXPECT_EQ(pg->rows("select id_oblig, id_sectie, suma from salarii0001.note_cont order by id_oblig, id_sectie"),
              (QList<QStringList>{{"1", "-1", "437"}, {"1", "7", "9"}, {"2", "-1", "100"}, {"3", "-1", "55"}}));
}

TEST_F(ViramenteEcran, SplitNoteTakesEachPersonsShareOfEveryKind)
{
    pg->exec("update salarii0001.parametri set notedefalcate = true where luna = 10 and anul = 2012;"
             "insert into salarii0001.note(id, cod, denumire) values (1, 'A', 'Activ A'), (2, 'B', 'Activ B');"
             "insert into salarii0001.persoane_note(idpers, idnota, procent) values (1, 1, 60), (1, 2, 40);"
             "insert into salarii0001.obligatii(id, nume, id_retinere, identificator, contd, contc) values "
             "(1, 'CAS unitate', -1, 6, '645', '431'), (2, 'Rata', 1, 0, '421', '427');"
             "insert into salarii0001.note_cont(id_oblig, id_sectie, contd, contc, suma) values "
             "(1, 1, '645', '431', 0), (2, 1, '421', '427', 0), (1, 2, '645', '431', 0), (2, 2, '421', '427', 0), "
             "(1, -1, '645', '431', 5)");
    dm->tParametrii->Refresh();
    std::vector<Previzualizare> p = Ruleaza([&] { v()->j3Click(); });
    ASSERT_EQ(p.size(), 1u);
    // CAS: 2100 × 0.6 × 20.8 % = 262.08 -> 262; × 0.4: 174.72 -> 175. The
    // deduction of 100: 60 and 40. The company line is not touched.
    EXPECT_EQ(pg->rows("select id_sectie, id_oblig, suma from salarii0001.note_cont order by id_sectie, id_oblig"),
              (QList<QStringList>{{"-1", "1", "5"}, {"1", "1", "262"}, {"1", "2", "60"}, {"2", "1", "175"},
                                  {"2", "2", "40"}}));
    EXPECT_EQ(p[0].Texte("denumire"), (QStringList{"Activ A - A", "Activ B - B"}));
}

TEST_F(ViramenteEcran, DeclarationButtonOpensTheWindowOrSaysItIsNotAvailable)
{
    TForm* vechi = fDeclUnica;
    fDeclUnica = nullptr;
    Ruleaza([&] { v()->JvXPButton1Click(); });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Aceasta prelucrare nu este disponibila in versiunea curenta !")));
    TForm d112(nullptr, QStringLiteral("fDeclUnica"));
    fDeclUnica = &d112;
    QStringList aratate;
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == fViramente)
                v()->JvXPButton1Click();
            f.SetModalResult(mrCancel);
        });
        fViramente->ShowModal();
        aratate = hook.Shown();
    }
    EXPECT_EQ(aratate, (QStringList{"fViramente", "fDeclUnica"}));
    fDeclUnica = vechi;
}

TEST_F(ViramenteEcran, EscapeClosesFromEveryControlAndFirstPutsBackAHeadcountNotKept)
{
    // Where the screen opens, the list, an option, an action button, the
    // calculation button and a headcount edit left as shown.
    const std::vector<std::pair<const char*, QWidget*>> locuri = {
        {"as shown", nullptr},          {"list", v()->jclb},           {"option", v()->rg[2]},
        {"list button", v()->j1},       {"calculation", v()->JvXPButton3}, {"headcount", v()->nr_mediu},
    };
    for (const auto& [loc, control] : locuri) {
        SCOPED_TRACE(loc);
        bool inchis = false;
        Ruleaza([&] {
            if (control)
                control->setFocus();
            testsupport::ApasaTasta(*v(), Qt::Key_Escape);
            inchis = !v()->Showing();
        });
        EXPECT_TRUE(inchis);
    }
    // A headcount typed and not yet kept: the first Escape puts the kept
    // one back, and the screen stays, only when the clerk says so to a
    // question standing on "Nu" ("Nu" keeps what he typed); the next
    // Escape closes it; nothing written.
    const QString inainte = pg->scalar("select nr_mediu from salarii0001.parametri where luna = 10 and anul = 2012");
    Ruleaza([&] {
        const QString pastrat = v()->nr_mediu->text();
        v()->nr_mediu->setFocus();
        v()->nr_mediu->selectAll();
        testsupport::ScrieTaste(v()->nr_mediu, QStringLiteral("12"));
        ASSERT_EQ(v()->nr_mediu->text(), QStringLiteral("12"));
        for (const int raspuns : {mrNo, mrYes}) {
            mesaje->Answer(raspuns);
            testsupport::ApasaTasta(*v(), Qt::Key_Escape);
            ASSERT_FALSE(mesaje->Log().empty());
            EXPECT_EQ(mesaje->Log().back().defaultButton, int(mbNo));
            EXPECT_TRUE(v()->Showing());
            EXPECT_EQ(v()->nr_mediu->text(), raspuns == mrNo ? QStringLiteral("12") : pastrat);
        }
        testsupport::ApasaTasta(*v(), Qt::Key_Escape);
        EXPECT_FALSE(v()->Showing());
    });
    EXPECT_EQ(pg->scalar("select nr_mediu from salarii0001.parametri where luna = 10 and anul = 2012"), inainte);
    EXPECT_EQ(mesaje->Texts(), QStringList(2, QStringLiteral("Modificarile facute nu sunt salvate.\nRenuntati la ele?")));
}

// The headcount is kept in the month's parameters as the field is left:
// only whoever may write them (the administrator, the payroll clerk) can
// type it; for the others, connected as their own roles, it is read-only,
// and nothing they try writes the row, leaves it in edit or is refused.
TEST_F(ViramenteEcran, AHeadcountIsTypedOnlyByWhoeverMayWriteTheMonthsParameters)
{
    using namespace tabel_drepturi;
    UtilizatoriFeluri utilizatori(*pg);
    ASSERT_FALSE(HasFatalFailure());
    const char* const numar = "select trim_scale(nr_mediu)::text from salarii0001.parametri where luna = 10 and anul = 2012";
    for (int f = 0; f < kFeluri; ++f) {
        SCOPED_TRACE(kNumeFel[f]);
        pg->exec("update salarii0001.parametri set nr_mediu = 99 where luna = 10 and anul = 2012");
        ASSERT_NO_FATAL_FAILURE(LegaCa(utilizatori.rol[f], utilizatori.parola[f]));
        const bool scrie = f == Administrator || f == Salarizare;
        const int inainte = int(mesaje->Texts().size());
        Ruleaza([&] {
            EXPECT_EQ(v()->nr_mediu->isReadOnly(), !scrie);
            const QString aratat = v()->nr_mediu->text();
            v()->nr_mediu->setFocus();
            v()->nr_mediu->selectAll();
            testsupport::ScrieTaste(v()->nr_mediu, QStringLiteral("12"));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(v()->nr_mediu, &enter);
            EXPECT_EQ(v()->nr_mediu->text(), scrie ? QStringLiteral("12") : aratat);
        });
        EXPECT_EQ(pg->scalar(numar), scrie ? QStringLiteral("12") : QStringLiteral("99"));
        EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
        EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList());
    }
    dm->Logat = false;
}
