// The way from the main window to an employee's card: the tile
// "Personal", F11 to the employee hub, Enter on an employee and "Date
// &salarizare" to his card; and the organisation tree with a team's values
// open, the cost centres of an employee by day.
#include "Captura.h"
#include "tests/personnel/OrganizareDb.h"

#include "components/uQuenorGrid.h"
#include "shell/uMain.h"
#include "shell/uextra_dm.h"

#include <QKeyEvent>
#include <QTreeWidget>

// Two walks through the personnel screens, each over its own SQL rows that are read into the
// datasets before a form opens. The first starts from one click in the main window; a single hook
// receives the forms that follow, saves each and triggers the step leading to the next, and the
// order in which they appeared is checked at the end. The second captures the organisation tree
// and the cost centres directly, without going through the menus.
class CapturaMeniu : public OrganizareDb {};

TEST_F(CapturaMeniu, FromTheMainWindowToTheCard)
{
    pg->exec("insert into salarii0001.casesanatate(id, denumire) values (1, 'CASA DE SANATATE BUCURESTI');"
             "insert into salarii0001.compartimente(id, idsectie, denumire) values (1, 1, 'STRUNGARIE');"
             "update salarii0001.personal set functia = 'STRUNGAR', id_functie = 1, idcasaasigurari = 1, "
             "idcompartiment = 1, orepezi = 8, orenormale = 8, dataangajarii = '2009-03-02' where id = 1;"
             "update scheme_salarii set numefirma = 'ATELIERELE UNITE SRL' where nume = 'salarii0001'");
    // tMonitor is in the list because the company name was changed in scheme_salarii. The reading
    // comes before the main window is built.
    Reciteste({dm->tPersonal, dm->tCaseAsigurari, dm->tCompartimente, dm->tMonitor});
    auto main = std::make_unique<TfMain>(nullptr);
    main->SetCaption(QStringLiteral("Paxtor Lite"));
    capturi::PeEcran(*main);
    capturi::Salveaza(main.get(), QStringLiteral("1-principala"));
    // The cast is unchecked, so fMeniuPersonal must already hold a TfMeniuPersonal here. The
    // pointer also serves to recognise the form inside the hook.
    auto* hub = static_cast<TfMeniuPersonal*>(fMeniuPersonal);
    // The same hook serves all the forms and tells them apart by address. It has to exist before
    // the click below, which starts the chain.
    ModalAsteptat pasi([&](TForm& f) {
        capturi::PeEcran(f);
        if (&f == fEPersonal) {
            capturi::Salveaza(&f, QStringLiteral("2-personal"));
            static_cast<TfEPersonal*>(fEPersonal)->Action1Execute();  // F11
        } else if (&f == hub) {
            dm->tPersonal->Locate("id", {1});
            // sendEvent delivers the key at once and does not take ownership, so an event on the
            // stack is enough and the picture that follows already shows what Enter did.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(hub->dbg, &enter);
            capturi::Salveaza(&f, QStringLiteral("3-cautare-salariat"));
            hub->OperatieClick(0);  // "Date &salarizare"
        } else if (&f == fPersonal) {
            capturi::Salveaza(&f, QStringLiteral("4-fisa"));
            // The same form is saved twice: picture 4 with the card as it opened, picture 5 after
            // Renunta().
            fisa()->navigator->Renunta();
            capturi::Salveaza(&f, QStringLiteral("5-fisa-lista"));
        }
        // Reached by a form of no branch too, so an unexpected one is closed and then makes the
        // list compared below differ.
        f.hide();
    });
    main->QuenorButtonClick(3);  // "Personal"
    EXPECT_EQ(pasi.Shown(), (QStringList{"fEPersonal", "fMeniuPersonal", "fPersonal"}));
}

TEST_F(CapturaMeniu, TheOrganisationAndTheDaysOfTheCostCentres)
{
    // The three spans cover the ways a span can meet October 2012: the first begins in September,
    // the second lies inside the month, the third runs into November. The holiday on the 25th
    // falls in the third. The centres' colours use both spellings, a name and a hexadecimal value.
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
    auto* org = static_cast<TfOrganizare*>(fOrganizare);
    capturi::Captureaza(
        fOrganizare, QStringLiteral("9-organizare"),
        [&] {
            org->tv->expandAll();
            // Indexes start at 0: this is the first grandchild under the second top-level item. Qt
            // returns null for a missing item, so the tree must have all three levels there.
            org->tv->setCurrentItem(org->tv->topLevelItem(1)->child(0)->child(0));
            org->b4Click();
        },
        [&] { org->ht2Click(); });
    // The spans were inserted for employee 1, so personal stands on him before their table is
    // opened.
    dm->tPersonal->Locate("id", {1});
    extra_dm->tRepartizare_centre->Open();
    capturi::Captureaza(fRepartizare_CentruCost, QStringLiteral("10-centre-cost"));
}
