// The timesheet on a real screen, for a look at it: not run with the others
// (no screen there). Under a display, from the source folder:
//   ../shared/tools/screenshot.sh pontaj.png 6 build/bin/tests_timesheet
//       --gtest_also_run_disabled_tests --gtest_filter='*ArataPontaj*'
// It shows the timesheet of a section in edit on a real employee for ten
// seconds.
#include "PontajDb.h"

#include <QTimer>

class ArataPontaj : public PontajDb {};

TEST_F(ArataPontaj, DISABLED_TheTimesheetOnTheScreen)
{
    pg->exec("update salarii0001.salarizare set orelucrate = 152, zileco = 2, sumaco = 210, startco = '2012-10-18', "
             "sfarsitco = '2012-10-19', oresup1 = 6, sumaoresuplimentare = 131, orenoapte = 16, sumanoapte = 50, "
             "procrealizari = 0, numartichete = 19 where idpers = 1;"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, dela, panala, zilecmu, "
             "sumacmu) values (1, 10, 2012, 'CCMAM', '1203344', '2012-10-01', '2012-10-01', 1, 75)");
    Reciteste({dm->tConcediiMedicale});
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    dm->qSalarizare->ParamByName(QStringLiteral("idsectie")).SetValue(1);
    dm->qSalarizare->Refresh();
    dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
    dm->tPersonal->SetFiltered(true);
    QTimer::singleShot(800, [] { Editeaza(1); });
    QTimer::singleShot(10000, [] { fPontajSalarizare->SetModalResult(mrCancel); });
    fPontajSalarizare->ShowModal();
}
