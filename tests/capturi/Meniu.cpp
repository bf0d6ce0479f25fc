// The way from the main window to an employee's card and back, on a real
// screen, for a look at it: not run with the others (no screen there).
// Under a display, from the source folder:
//   Xvfb :97 -screen 0 1366x768x24 & DISPLAY=:97 QT_QPA_PLATFORM=xcb
//   KELBO_CAPTURI=/tmp/capturi build/bin/tests_personnel
//       --gtest_also_run_disabled_tests --gtest_filter='*ArataMeniu*'
// It goes through the tile "Personal", F11 to the employee hub, Enter on
// an employee and "Date &salarizare" to his card, then back with Escape
// to the main window, saving the screen at each step in KELBO_CAPTURI.
#include "OrganizareDb.h"

#include "components/uQuenorGrid.h"
#include "shell/uMain.h"
#include "shell/uextra_dm.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

class ArataMeniu : public OrganizareDb {
protected:
    // Runs the steps in turn, each a little after the one before, whether
    // or not that one opened a window (whose own loop runs the next), until
    // the last ends the loop.
    static void Ruleaza(const std::vector<std::function<void()>>& pasi)
    {
        std::function<void(size_t)> urmatorul = [&](size_t i) {
            if (i >= pasi.size()) {
                QCoreApplication::exit(0);
                return;
            }
            QTimer::singleShot(1200, [&, i] {
                urmatorul(i + 1);
                pasi[i]();
            });
        };
        urmatorul(0);
        QCoreApplication::exec();
    }
    // The screen as it is, saved in KELBO_CAPTURI.
    static void Captura(const char* nume)
    {
        QGuiApplication::primaryScreen()->grabWindow(0).save(Folder() + u'/' + QString::fromLatin1(nume) + ".png");
    }
    static QString Folder()
    {
        const QString folder = qEnvironmentVariable("KELBO_CAPTURI", QDir::currentPath());
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(ArataMeniu, DISABLED_FromTheMainWindowToTheCardAndBack)
{
    pg->exec("insert into salarii0001.casesanatate(id, denumire) values (1, 'CASA DE SANATATE BUCURESTI');"
             "insert into salarii0001.compartimente(id, idsectie, denumire) values (1, 1, 'STRUNGARIE');"
             "update salarii0001.personal set functia = 'STRUNGAR', id_functie = 1, idcasaasigurari = 1, "
             "idcompartiment = 1, orepezi = 8, orenormale = 8, dataangajarii = '2009-03-02' where id = 1;"
             "update scheme_salarii set numefirma = 'ATELIERELE UNITE SRL' where nume = 'salarii0001'");
    Reciteste({dm->tPersonal, dm->tCaseAsigurari, dm->tCompartimente, dm->tMonitor});
    TForm::FadesEnabled = false;
    auto main = std::make_unique<TfMain>(nullptr);
    main->SetCaption(QStringLiteral("Paxtor Lite"));
    // A key to the control that has the focus, as the keyboard sends it.
    auto tasta = [](int key) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w)
            w = TForm::ActiveForm();
        QKeyEvent apasare(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &apasare);
    };
    auto* hub = static_cast<TfMeniuPersonal*>(fMeniuPersonal);
    main->showMaximized();
    Ruleaza({
        [&] { Captura("1-principala"); },
        [&] { main->QuenorButtonClick(3); },  // "Personal"
        [&] { Captura("2-personal"); },
        [&] { static_cast<TfEPersonal*>(fEPersonal)->Action1Execute(); },  // F11
        [&] {
            dm->tPersonal->Locate("id", {1});
            hub->dbg->setFocus();
            tasta(Qt::Key_Return);
        },
        [&] { Captura("3-cautare-salariat"); },
        [&] { hub->OperatieClick(0); },  // "Date &salarizare"
        [&] { Captura("4-fisa"); },
        [&] { tasta(Qt::Key_Escape); },  // the edit dropped
        [&] { Captura("5-fisa-lista"); },
        [&] { tasta(Qt::Key_Escape); },  // the card closed
        [&] { Captura("6-inapoi-cautare"); },
        [&] { tasta(Qt::Key_Escape); },  // the hub closed
        [&] { Captura("7-inapoi-personal"); },
        [&] { tasta(Qt::Key_Escape); },  // the submenu closed
        [&] { Captura("8-inapoi-principala"); },
    });
    for (const char* f : {"1-principala", "4-fisa", "8-inapoi-principala"})
        EXPECT_TRUE(QFile::exists(Folder() + u'/' + QString::fromLatin1(f) + ".png")) << f;
}

// The organisation tree with the values of a team open, and the cost
// centres of an employee by day, saved the same way.
TEST_F(ArataMeniu, DISABLED_TheOrganisationAndTheDaysOfTheCostCentres)
{
    pg->exec("insert into salarii0001.compartimente(id, idsectie, denumire, ore_manopera, valoare_manopera, kore, klei,"
             " k) values (1, 1, 'STRUNGARIE', 180, 5000, 1.125, 2.439, 0), (2, 1, 'VOPSITORIE', 0, 0, null, null, 0),"
             " (3, 2, 'CONTABILITATE', 0, 0, null, null, 1);"
             "insert into salarii0001.formatii(id, idcompartiment, denumire, ore_manopera, valoare_manopera, kore,"
             " klei, k) values (1, 1, 'ECHIPA 1', 90, 1000, 0.9, 0.8, 1), (2, 1, 'ECHIPA 2', 0, 0, null, null, 0);"
             "insert into salarii0001.centre_cost(id, denumire, culoare) values (1, 'PRODUCTIE SERIE', 'clLime'),"
             " (2, 'REPARATII', '$00FF8040');"
             "insert into salarii0001.repartizare_centre(idpers, idcentru, data_start, data_sfarsit) values"
             " (1, 1, '2012-09-25', '2012-10-05'), (1, 2, '2012-10-10', '2012-10-12'), (1, 1, '2012-10-22',"
             " '2012-11-02');"
             "insert into public.sarbatori(data, sarbatoare) values ('2012-10-25', true)");
    Reciteste({dm->tCompartimente, dm->tFormatii, extra_dm->tCentreCost});
    TForm::FadesEnabled = false;
    auto* org = static_cast<TfOrganizare*>(fOrganizare);
    auto* grila = static_cast<TfRepartizare_CentruCost*>(fRepartizare_CentruCost);
    Ruleaza({
        [&] { fOrganizare->ShowModal(); },
        [&] {
            org->tv->expandAll();
            org->tv->setCurrentItem(org->tv->topLevelItem(1)->child(0)->child(0));
            org->b4Click();
        },
        [&] { Captura("9-organizare"); },
        [&] {
            org->ht2Click();
            org->Close();
            dm->tPersonal->Locate("id", {1});
            extra_dm->tRepartizare_centre->Open();
            fRepartizare_CentruCost->ShowModal();
        },
        [&] { Captura("10-centre-cost"); },
        [&] { grila->Close(); },
    });
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("/10-centre-cost.png")));
}
