// The company data: the printed company name, saving the company row with
// its parameters row in one transaction, the date test, the restart after
// a change of period, the tax-code warning and the logos.
#include "ParametriDb.h"
#include "tests/shell/SesiuneRol.h"
#include "tests/support/ArataModal.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "shell/DenumireFirma.h"
#include "shell/uMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <cmath>
#include <unistd.h>

// The full name is the text of the prefix code, the name and the text of the suffix code, joined
// by blanks. Codes that were never chosen are left out together with their blank.
TEST(DenumireFirma, LegalFormTextsAroundTheName)
{
    struct Caz {
        // The codes are variants because null and 0 mean different things: 0 is the listed form
        // "Altele" and is printed, null is no choice and prints nothing. A code may also come as
        // text, as in the last case.
        QVariant prefix, sufix;
        const char* denumire;
    } cazuri[] = {
        {1, 1, "S.C. ALFA S.R.L."},
        {3, 0, "P.F.A. ALFA Altele"},
        {0, 0, "Altele ALFA Altele"},
        // Never chosen: the name alone, or with the one form chosen.
        {QVariant(), QVariant(), "ALFA"},
        {1, QVariant(), "S.C. ALFA"},
        {QVariant(), 2, "ALFA S.A."},
        {13, 5, "Banca ALFA S.C.A."},
        {10, 2, "S.C.A. ALFA S.A."},
        {"12", "4", "Asociatie cooperatista ALFA S.C.S."},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(DenumireFirmaCompleta(c.prefix, QStringLiteral("ALFA"), c.sufix), QString::fromLatin1(c.denumire));
    // Both blanks are always written.
    EXPECT_EQ(DenumireFirmaCompleta(1, QString(), 1), QStringLiteral("S.C.  S.R.L."));
    // The largest codes used above, 13 and 5, are the last ones of lists of 14 and 6 entries
    // counted from 0.
    EXPECT_EQ(ListaPrefix().size(), 14);
    EXPECT_EQ(ListaSufix().size(), 6);
    EXPECT_EQ(TextDupaCod(ListaTari(), "GR"), QStringLiteral("Grecia - GR"));
    EXPECT_EQ(TextDupaCod(ListaTari(), "UK"), QStringLiteral("Marea Britanie - UK"));
    EXPECT_EQ(ListaTari().size(), 31);
    // The codes skip 5, so from there on a position in the list is no longer its code: position 5
    // holds code 6. Whatever stores the choice has to store the code.
    EXPECT_EQ(CoduriLista(ListaTipSalarizare()), QStringList({"0", "1", "2", "3", "4", "6", "7"}));
}

// A logo is kept as base64 text of a bitmap file. The picture is built in memory and encoded here,
// so the test needs no file.
TEST(Sigla, TextsOfTenCharactersOrFewerAreNoLogo)
{
    // Width and height differ so that a picture read back with the two swapped would be noticed.
    QImage poza(3, 2, QImage::Format_RGB32);
    poza.fill(Qt::red);
    QByteArray bmp;
    {
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        poza.save(&b, "BMP");
    }
    const QString text = QString::fromLatin1(bmp.toBase64());
    // Base64 writes four characters for each three bytes begun, and adding 2 before the
    // whole-number division rounds up. For 8 bytes this is 4 * (10 / 3) = 12, the length of the
    // text decoded below.
    EXPECT_EQ(text.length(), 4 * ((bmp.size() + 2) / 3));
    EXPECT_EQ(ImagineSigla(text).size(), QSize(3, 2));
    // Cut to ten characters, the text of a real bitmap falls on the limit itself and counts as no
    // logo.
    EXPECT_TRUE(ImagineSigla(text.left(10)).isNull());
    // Twelve characters are four groups less one: three groups of four, each worth three bytes,
    // and the one padding sign takes a byte away, 3 * 3 - 1 = 8.
    EXPECT_TRUE(DecodeazaSigla(QStringLiteral("QUJDREVGR0g=")).size() == 8);  // 12 characters: decoded
    EXPECT_TRUE(DecodeazaSigla(QStringLiteral("QUJDREVGRw")).isEmpty());       // 10: none
    // Decoding and reading the picture are separate steps. This text gets through the first with 8
    // bytes and still gives no image, so callers have to test for a null image.
    EXPECT_TRUE(ImagineSigla(QStringLiteral("QUJDREVGR0g=")).isNull());        // not a bitmap: no picture
}

// The company's seat house is catalogued, as the declaration 112 needs it.
class DateFirma : public ParametriDb {
protected:
    // The base set-up comes first because it provides the connection and the schema written to
    // here. With a seat house present, a save brings no notice about a missing one, and the tests
    // can expect exact lists of messages.
    void SetUp() override
    {
        ParametriDb::SetUp();
        pg->exec("insert into salarii0001.casesanatate(denumire, abreviere, sediu) values ('CAS Cluj', 'CJ', true)");
    }
};

TEST_F(DateFirma, AFormNeverChosenIsSaidUnsetInTheWindowAndLeftOffTheName)
{
    // Both forms are set to null on the server, which is not the same as code 0. The refresh then
    // brings the change into the row that the window and DenumireFirmaCompleta() read.
    pg->exec("update scheme_salarii set numefirma = 'BRUTARIA MODEL SRL', prefix = null, sufix = null "
             "where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    EXPECT_EQ(DenumireFirmaCompleta(), QStringLiteral("BRUTARIA MODEL SRL"));
    TfInstalareAplicatie* f = fInstalareAplicatie;
    QString tip, forma;
    // They start at 0, not at the expected -1, so the checks after ShowModal fail if the hook
    // never ran.
    int indexTip = 0, indexForma = 0;
    ModalAsteptat hook([&](TForm&) {
        indexTip = f->prefix->currentIndex();
        indexForma = f->sufix->currentIndex();
        tip = f->prefix->placeholderText();
        forma = f->sufix->placeholderText();
        // This closes the window without saving. The values were copied out before it, while the
        // controls still showed the row being edited.
        f->j4Click();
    });
    f->ShowModal();
    // An index of -1 is how Qt says that nothing is selected, and it is the state in which a combo
    // box shows its placeholder text.
    EXPECT_EQ(indexTip, -1);
    EXPECT_EQ(indexForma, -1);
    EXPECT_EQ(tip, QStringLiteral("nealeasa (pe state se tipareste doar numele)"));
    EXPECT_EQ(forma, tip);
}

TEST_F(DateFirma, TheCompanyNameOfTheCurrentRow)
{
    // Called without arguments, DenumireFirmaCompleta takes the name and both codes from the
    // current row of tMonitor, so the refresh has to come before it. Codes 1 and 2 give "S.C." in
    // front and "S.A." behind.
    pg->exec("update scheme_salarii set numefirma = 'BETA', prefix = 1, sufix = 2 where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    EXPECT_EQ(DenumireFirmaCompleta(), QStringLiteral("S.C. BETA S.A."));
}

TEST_F(DateFirma, SavingTheSamePeriodClosesWithoutRestartAndAnEmptySectorIsZero)
{
    TfInstalareAplicatie* f = fInstalareAplicatie;
    ModalAsteptat hook([&](TForm&) {
        // Opening the window puts both rows in edit at once, the company's and the month's
        // parameters. The fields below are spread over the two, and one click saves both.
        EXPECT_EQ(dm->tMonitor->State(), dsEdit);
        EXPECT_EQ(dm->tParametrii->State(), dsEdit);
        f->DBEdit1->setText("FIRMA NOUA");
        static_cast<TDBEdit*>(f->Control("sector"))->setText("");
        static_cast<TDBEdit*>(f->Control("site"))->setText("www.firma.ro");
        static_cast<TDBEdit*>(f->Control("capital"))->setText("200.50");
        // Setting the index from code does not send activated, so the signal is sent separately.
        // Position 5 of the list carries code 6, the value expected in the parameters row below.
        f->tipsalarizare->setCurrentIndex(5);
        Q_EMIT f->tipsalarizare->activated(5);
        f->jvx3Click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    // The month and the year were not touched, so the save ends with mrOk and no restart is asked
    // for. The period in memory and the parameters row stay on month 10.
    EXPECT_EQ(reporniri, 0);
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    EXPECT_EQ(pg->scalar("select numefirma || '/' || sector from scheme_salarii where nume = 'salarii0001'"),
              QStringLiteral("FIRMA NOUA/0"));
    EXPECT_EQ(Parametru("site"), QStringLiteral("www.firma.ro"));
    EXPECT_EQ(Parametru("capital"), QStringLiteral("200.50"));
    EXPECT_EQ(Parametru("tipsalarizare"), QStringLiteral("6"));  // "Unitati specifice"
    EXPECT_EQ(dm->LunaCurenta, 10);
    EXPECT_EQ(dm->tParametrii->FieldByName("luna").AsInteger(), 10);
}

// A company none of whose health-insurance houses is its seat is saved, and
// the clerk is told now rather than by the declaration 112.
TEST_F(DateFirma, SavingACompanyWithoutASeatHouseSaysSo)
{
    // This takes back the seat mark made by the set-up, so the company still has a health house
    // but none marked as its seat.
    pg->exec("update salarii0001.casesanatate set sediu = false");
    TfInstalareAplicatie* f = fInstalareAplicatie;
    ModalAsteptat hook([&](TForm&) {
        f->DBEdit1->setText("FIRMA NOUA");
        f->jvx3Click();
    });
    // The notice does not stop the save: the window closes with mrOk and the new name is stored.
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Nicio casa de sanatate nu este marcata ca sediu al firmei: "
                                                          "declaratia 112 nu va avea casaAng. Marcati-o in Operatii "
                                                          "speciale (7) - Case de sanatate (4).")});
    EXPECT_EQ(pg->scalar("select numefirma from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("FIRMA NOUA"));
}

// The first round changes just the month, from 10/2012 to 11/2012, the second just the year, to
// 11/2013. Either change alone has to bring the restart.
TEST_F(DateFirma, AnotherPeriodIsSavedAndTheProgramRestarts)
{
    TfInstalareAplicatie* f = fInstalareAplicatie;
    for (const auto& [luna, anul] : {std::pair{"11", "2012"}, std::pair{"11", "2013"}}) {
        // A new set of messages for each round, so that the notice of the first is not counted
        // again in the second.
        MesajeNoi();
        ModalAsteptat hook([&](TForm&) {
            f->DBEdit16->setText(luna);
            f->DBEdit17->setText(anul);
            // Enter in the year field saves like the button does, so this test goes through the
            // key handler and not through jvx3Click.
            ParametriDb::Tasta([&](int& k, int s) { f->DBEdit17KeyDown(k, s); }, Qt::Key_Return);  // saves
        });
        EXPECT_EQ(f->ShowModal(), mrOk);
        EXPECT_EQ(mesaje->Texts(), QStringList{"Aplicatia se va reporni automat."});
        // The period in memory already follows the one saved when ShowModal returns, before any
        // new instance has started.
        EXPECT_EQ(dm->LunaCurenta, QString(luna).toInt());
        EXPECT_EQ(dm->AnulCurent, QString(anul).toInt());
        // The month's parameters row exists for the new instance.
        EXPECT_EQ(pg->scalar(QStringLiteral("select count(*) from salarii0001.parametri where luna = %1 and anul = %2")
                                 .arg(luna, anul)),
                  QStringLiteral("1"));
    }
    // One restart for each round, counted over the whole test.
    EXPECT_EQ(reporniri, 2);
    EXPECT_EQ(pg->scalar("select luna || '/' || anul from scheme_salarii where nume = 'salarii0001'"),
              QStringLiteral("11/2013"));
}

TEST_F(DateFirma, TheRestartStartsTheProgramsOwnBinaryByItsPathWhenTheProgramEnds)
{
    auto* main = new TfMain(nullptr);
    // The call starts nothing by itself. It leaves the program's path and its arguments in the
    // main window, to be used at exit, which is why a TfMain has to exist here.
    RepornesteAplicatia();
    EXPECT_EQ(main->ProgramLaIesire, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QFileInfo(main->ProgramLaIesire).isAbsolute());
    // The folder is handed on inside quotes and with a slash at its end, so that a path with
    // blanks stays one argument.
    EXPECT_EQ(main->ParametriLaIesire,
              QStringLiteral("/DIR=\"%1/\"").arg(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath()));
    main->ProgramLaIesire.clear();  // not here
    delete main;
}

TEST_F(DateFirma, AMonthAndYearThatMakeNoDateAreRefused)
{
    TfInstalareAplicatie* f = fInstalareAplicatie;
    // Four ways to have no date: a month above 12, month 0, year 0 and an empty month.
    for (const auto& [luna, anul] : {std::pair{"13", "2012"}, std::pair{"0", "2012"}, std::pair{"5", "0"},
                                     std::pair{"", "2012"}}) {
        MesajeNoi();
        ModalAsteptat hook([&](TForm& fereastra) {
            f->DBEdit16->setText(luna);
            f->DBEdit17->setText(anul);
            f->jvx3Click();
            // After the refusal the window stays open with the focus on the month, so the period
            // can be corrected there.
            EXPECT_TRUE(fereastra.Showing());
            EXPECT_EQ(f->focusWidget(), f->DBEdit16);
            // Closing without saving ends ShowModal and gives up the wrong period, so the next
            // round starts again from the stored 10/2012.
            f->j4Click();
        });
        EXPECT_EQ(f->ShowModal(), mrCancel);
        EXPECT_EQ(mesaje->Texts(), QStringList{"Pentru a continua,\ntrebuie sa introduceti o data corecta!"})
            << luna << "/" << anul;
    }
    EXPECT_EQ(pg->scalar("select luna || '/' || anul from scheme_salarii where nume = 'salarii0001'"),
              QStringLiteral("10/2012"));
    EXPECT_EQ(reporniri, 0);
}

TEST_F(DateFirma, TheCompanyRowAndTheParametersRowAreSavedTogetherOrNotAtAll)
{
    // The constraint makes the server refuse the parameters row while the company row is good, so
    // a half-done save would be seen. Rows whose site is null pass a check constraint, so it can
    // be added to the existing data.
    pg->exec("alter table salarii0001.parametri add constraint site_respins check (site <> 'respins')");
    const QString numeVechi = pg->scalar("select numefirma from scheme_salarii where nume = 'salarii0001'");
    TfInstalareAplicatie* f = fInstalareAplicatie;
    ModalAsteptat hook([&](TForm& fereastra) {
        f->DBEdit1->setText("ALTA FIRMA");
        static_cast<TDBEdit*>(f->Control("site"))->setText("respins");
        // Guard turns the exception of the refused save into a message, as happens when a click
        // comes from the event loop. Without it the exception would leave the hook and end the
        // test.
        TApplication::Guard([&] { f->jvx3Click(); });
        ASSERT_EQ(mesaje->Texts().size(), 1);
        EXPECT_TRUE(mesaje->Texts().first().contains("site_respins")) << mesaje->Texts().first().toStdString();
        EXPECT_TRUE(fereastra.Showing());
        // Nothing stored, nothing typed lost.
        EXPECT_EQ(pg->scalar("select numefirma from scheme_salarii where nume = 'salarii0001'"), numeVechi);
        // Both rows are in edit again after the failure and keep the typed values. That is why
        // correcting the site is enough for the second click to save the name as well.
        EXPECT_EQ(dm->tMonitor->State(), dsEdit);
        EXPECT_EQ(dm->tMonitor->FieldByName("numefirma").AsString(), QStringLiteral("ALTA FIRMA"));
        EXPECT_EQ(dm->tParametrii->State(), dsEdit);
        static_cast<TDBEdit*>(f->Control("site"))->setText("acceptat");
        f->jvx3Click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(pg->scalar("select numefirma from scheme_salarii where nume = 'salarii0001'"),
              QStringLiteral("ALTA FIRMA"));
    EXPECT_EQ(Parametru("site"), QStringLiteral("acceptat"));
}

// The program logged in as an administrator of its own (a role of the
// users window, not the server's superuser): the row refuses a period
// written into it, so the window moves it through the server's function,
// in the one transaction with the rest of the row and the parameters row.
class DateFirmaAdministrator : public DateFirma {
protected:
    // The company is opened anew under a role of limited rights made for this test. The steps
    // build on one another: the role has to exist before it can log in, and its rights are known
    // after that.
    void SetUp() override
    {
        DateFirma::SetUp();
        // Roles belong to the whole PostgreSQL server and not to one database, so the process
        // number keeps test programs running side by side from using the same one.
        rol = QStringLiteral("admin_firma_%1").arg(getpid());
        const QString parola = QStringLiteral("ParolaAdmin1x");
        // An ASSERT inside a helper leaves just that helper. The wrapper stops the set-up too, so
        // the test does not go on under another user.
        ASSERT_NO_FATAL_FAILURE(AdaugaUtilizator(*pg, rol, parola, true, false, false, false));
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
        ASSERT_TRUE(dm->DreptAdministrare);
        // The parameters are put on the row of the company's current month, 10/2012, which the
        // window then edits together with the company.
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    }
    // The role goes last, after the base class has cleaned up, since PostgreSQL refuses to drop a
    // role on which something still depends. IF EXISTS covers a set-up that failed before the role
    // was made.
    void TearDown() override
    {
        DateFirma::TearDown();
        testsupport::PgConn server(QStringLiteral("postgres"));
        server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(rol));
    }
    QString rol;
};

TEST_F(DateFirmaAdministrator, ANewPeriodGoesThroughTheServersFunctionWithTheRestOfTheRow)
{
    // A superuser would not meet the refusal that this test is about, so the login is checked
    // first.
    ASSERT_EQ(dm->db->User, rol);
    pg->exec("alter table salarii0001.parametri add constraint site_respins check (site <> 'respins')");
    TfInstalareAplicatie* f = fInstalareAplicatie;
    // The setting belongs to one session, so it is read through the program's own connection.
    // Asked through pg, the answer would be about another session.
    auto declarat = [&] {
        const TPgResult r = dm->db->Execute("select current_setting('kelbo.stare_firma')");
        return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    };
    // Kept from before the failed save: the rollback has to bring the session's setting back along
    // with the rows.
    const QString stareCitita = declarat();
    ModalAsteptat hook([&](TForm& fereastra) {
        f->DBEdit1->setText("FIRMA ADMIN");
        f->DBEdit16->setText("11");
        f->DBEdit17->setText("2012");
        // The parameters row refused: neither the period nor the name moved,
        // and what was typed is still there.
        static_cast<TDBEdit*>(f->Control("site"))->setText("respins");
        TApplication::Guard([&] { f->jvx3Click(); });
        ASSERT_EQ(mesaje->Texts().size(), 1);
        EXPECT_TRUE(mesaje->Texts().first().contains("site_respins")) << mesaje->Texts().first().toStdString();
        EXPECT_TRUE(fereastra.Showing());
        // pg is a separate connection and sees what has been committed. The period moved by the
        // server's function must have been undone together with the refused parameters row.
        EXPECT_EQ(pg->scalar("select luna || '/' || anul from scheme_salarii where nume = 'salarii0001'"),
                  QStringLiteral("10/2012"));
        EXPECT_EQ(pg->scalar("select count(*) from scheme_salarii where numefirma = 'FIRMA ADMIN'"),
                  QStringLiteral("0"));
        EXPECT_EQ(dm->tMonitor->State(), dsEdit);
        // The dataset keeps month 11 as typed while the server still has 10. The next save
        // therefore has to find the period changed once more and move it again.
        EXPECT_EQ(dm->tMonitor->FieldByName("luna").AsInteger(), 11);
        EXPECT_EQ(dm->tMonitor->FieldByName("numefirma").AsString(), QStringLiteral("FIRMA ADMIN"));
        // The session still works on the company as it read it.
        EXPECT_EQ(declarat(), stareCitita);
        // The refusal's text is put aside, so the list checked after the window closes holds the
        // messages of the successful save alone.
        MesajeNoi();
        static_cast<TDBEdit*>(f->Control("site"))->setText("acceptat");
        ParametriDb::Tasta([&](int& k, int s) { f->DBEdit17KeyDown(k, s); }, Qt::Key_Return);  // saves
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(mesaje->Texts(), QStringList{"Aplicatia se va reporni automat."});
    EXPECT_EQ(reporniri, 1);
    EXPECT_EQ(pg->scalar("select numefirma || ' ' || luna || '/' || anul from scheme_salarii "
                         "where nume = 'salarii0001'"),
              QStringLiteral("FIRMA ADMIN 11/2012"));
    EXPECT_EQ(Parametru("site"), QStringLiteral("acceptat"));
    EXPECT_EQ(dm->LunaCurenta, 11);
    // The row in the dataset shows the new month too, although the period was written by the
    // function and not by the row's own update.
    EXPECT_EQ(dm->tMonitor->FieldByName("luna").AsInteger(), 11);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.parametri where luna = 11 and anul = 2012"),
              QStringLiteral("1"));
    // Written into the row by the same role, a period is refused.
    dm->tMonitor->Edit();
    // The period is now written through the dataset alone, without the window's save. The server
    // refuses it even though this role may change the company through the window.
    dm->tMonitor->FieldByName("luna").SetAsInteger(12);
    EXPECT_THROW(dm->tMonitor->Post(), Exception);
    // The refused change is given up, so that no pending edit is left for the tear-down.
    dm->tMonitor->Cancel();
    EXPECT_EQ(pg->scalar("select luna from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("11"));
}

// Leaving with Esc has to undo the edits of both rows, in the datasets as well as on the server,
// since other windows go on using the same datasets.
TEST_F(DateFirma, CancelDiscardsTheCompanyAndTheParametersChanges)
{
    const QString numeVechi = pg->scalar("select numefirma from scheme_salarii where nume = 'salarii0001'");
    TfInstalareAplicatie* f = fInstalareAplicatie;
    ModalAsteptat hook([&](TForm&) {
        f->DBEdit1->setText("NU");
        static_cast<TDBEdit*>(f->Control("site"))->setText("nu.ro");
        // This moves the typed text from the control into the dataset's field. Cancelling then has
        // a real pending change to undo, not just text in an edit.
        f->DBEdit1->UpdateRecord();
        ParametriDb::Tasta([&](int& k, int s) { f->DBEdit1KeyDown(k, s); }, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(dm->tMonitor->State(), dsBrowse);
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
    dm->tParametrii->Post();  // nothing pending to save by someone else
    EXPECT_EQ(pg->scalar("select numefirma from scheme_salarii where nume = 'salarii0001'"), numeVechi);
    // The dataset is asked too: it could still hold "NU" although the server does not.
    EXPECT_EQ(dm->tMonitor->FieldByName("numefirma").AsString(), numeVechi);
    EXPECT_EQ(Parametru("site"), QString());
}

TEST_F(DateFirma, TheTaxCodeIsCheckedOnEnterAsAWarningOnly)
{
    TfInstalareAplicatie* f = fInstalareAplicatie;
    ModalAsteptat hook([&](TForm&) {
        // The last digit is a check on the others. For 1854729 the weighted sum is 1*3 + 8*2 + 5*1
        // + 4*7 + 7*5 + 2*3 + 9*2 = 111; ten times that leaves 10 when divided by 11, which is
        // written as 0. The code ending in 1 is wrong, the one ending in 0 right.
        for (const char* cod : {"18547291", "18547290"}) {
            f->JvDBMaskEdit2->setText(cod);
            ParametriDb::Tasta([&](int& k, int s) { f->JvDBMaskEdit2KeyDown(k, s); }, Qt::Key_Return);
        }
        f->jvx3Click();
    });
    f->ShowModal();
    // Two codes were entered and one message came, so the right code passed in silence. The wrong
    // one did not keep the clerk from typing on.
    EXPECT_EQ(mesaje->Texts(), QStringList{"C.U.I. incorect!!"});
    EXPECT_EQ(pg->scalar("select cui from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("18547290"));
}

TEST_F(DateFirma, AMissingParametersRowIsMadeAtOpeningAndTakesTheLogosAtSave)
{
    // The refresh is needed after the delete, or the dataset would still hold the row and opening
    // the window would find nothing to make.
    pg->exec("delete from salarii0001.parametri");
    dm->tParametrii->Refresh();
    QImage poza(5, 4, QImage::Format_RGB32);
    poza.fill(Qt::blue);
    const QString fisier = work->file("sigla.bmp");
    ASSERT_TRUE(poza.save(fisier, "BMP"));
    testsupport::WriteFile(work->file("poza.txt"), "nu este o imagine");
    QFile bmp(fisier);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The bytes of the file are kept to compare with the stored text, which must be the file
    // itself in base64 and not the picture encoded anew.
    const QByteArray octeti = bmp.readAll();
    QString ales;
    // The file dialog is replaced by a function that returns ales, so each step sets the path
    // before its click. An empty path stands for a cancelled dialog.
    TfSigla::DialogDeschidere = [&] { return ales; };

    // One hook serves two windows, one inside the other. The click on the logos' button opens
    // fSigla and enters the hook again, and the save runs after that window has closed.
    ModalAsteptat hook([&](TForm& fereastra) {
        if (&fereastra == fInstalareAplicatie) {
            EXPECT_EQ(pg->scalar("select count(*) from salarii0001.parametri where luna = 10 and anul = 2012"),
                      QStringLiteral("1"));
            // The ISO logo gets a text before the logos window opens, so that the "Fara imagine"
            // button has something to remove.
            dm->tParametrii->FieldByName("iso").SetAsString("QUJDREVGR0hJSktM");
            fInstalareAplicatie->JvXPButton1Click();
            fInstalareAplicatie->jvx3Click();
            return;
        }
        TfSigla* s = fSigla;
        EXPECT_TRUE(s->sigla->pixmap().isNull());
        ales = work->file("poza.txt");
        s->b4Click();  // not a bitmap: refused, nothing written
        // The field is still null after the refused file, so the file is tested before anything is
        // written to the row.
        EXPECT_TRUE(dm->tParametrii->FieldByName("sigla").IsNull());
        ales.clear();
        s->b4Click();  // cancelled
        ales = fisier;
        s->b4Click();
        EXPECT_FALSE(s->sigla->pixmap().isNull());
        s->JvXPButton2Click();  // "Fara imagine" of the ISO logo
        EXPECT_TRUE(s->iso->pixmap().isNull());
        // Esc closes the logos window but keeps what was chosen. The logos wait in the parameters
        // row, which the company window saves afterwards.
        ParametriDb::Tasta([&](int& k, int sh) { s->b4KeyDown(k, sh); }, Qt::Key_Escape);
    });
    EXPECT_EQ(fInstalareAplicatie->ShowModal(), mrOk);
    EXPECT_EQ(hook.Shown(), QStringList({"fInstalareAplicatie", "fSigla"}));
    EXPECT_EQ(mesaje->Texts(), QStringList{"Fisierul ales nu este o imagine bitmap (*.bmp)!"});
    const QString sigla = Parametru("sigla");
    EXPECT_EQ(sigla, QString::fromLatin1(octeti.toBase64()));
    // The same length as in the logo test above, this time rounded up with ceil: four characters
    // for each three bytes begun.
    EXPECT_EQ(sigla.length(), 4 * int(std::ceil(octeti.size() / 3.0)));
    EXPECT_EQ(Parametru("iso"), QString());  // the empty text, not NULL
    // A null QString equals an empty one in Qt, so the line above cannot tell an empty text from
    // NULL. The server is asked, and PostgreSQL writes false as "f".
    EXPECT_EQ(pg->scalar("select iso is null from salarii0001.parametri"), QStringLiteral("f"));
}
