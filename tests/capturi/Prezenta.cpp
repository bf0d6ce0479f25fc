// The attendance grid of a section on a real screen, for a look at it: not
// run with the others (no screen there). Under a display, from the source
// folder:
//   ../shared/tools/screenshot.sh prezenta.png 8 build/bin/tests_timesheet
//       --gtest_also_run_disabled_tests --gtest_filter='*ArataPrezenta*'
// It shows the filled sheet of October 2012 (a holiday on the 10th) with a
// few days changed, for ten seconds.
#include "PrezentaDb.h"

#include "timesheet/FoaiePrezenta.h"

#include <QTimer>

class ArataPrezenta : public PrezentaDb {};

TEST_F(ArataPrezenta, DISABLED_TheAttendanceGridOnTheScreen)
{
    pg->exec("insert into public.sarbatori(data, sarbatoare) values ('2012-10-10', true) on conflict (data) do "
             "update set sarbatoare = true");
    InitializeazaFoaie(1, false);
    pg->exec("update salarii0001.prezenta set causal_3 = 'CO', causal_4 = 'BO', minute_2 = 10, co = 8, bo = 8 "
             "where idpers = 1");
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    extra_dm->tPrezenta->Open();
    extra_dm->tPrezenta->SetFilter(QStringLiteral("idsect = '1' and luna  = 10  and anul  = 2012"));
    extra_dm->tPrezenta->SetFiltered(true);
    QTimer::singleShot(10000, [] { fPontajPrezenta->SetModalResult(mrCancel); });
    fPontajPrezenta->ShowModal();
}
