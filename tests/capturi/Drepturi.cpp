// The money rights on a real screen, for a look at them: not run with the
// others (no screen there). Under a display, from the source folder:
//   ../shared/tools/screenshot.sh drepturi.png 8 build/bin/tests_personnel
//       --gtest_also_run_disabled_tests --gtest_filter='*ArataDrepturi*'
// It shows the money rights of a section in modify on an employee with
// allowance lines, a card account and note shares, for ten seconds.
// KELBO_TIP_SALARIZARE=1 (or 3) in the environment shows the schools' (or
// universities') page.
#include "DrepturiDb.h"

#include "components/uQuenorGrid.h"

#include <QEventLoop>
#include <QTimer>

class ArataDrepturi : public DrepturiDb {};

TEST_F(ArataDrepturi, DISABLED_TheMoneyRightsOnTheScreen)
{
    pg->exec("update salarii0001.salarizare set tarifar = 2350, pensiiocupationale = 0, baza2009 = 2100,"
             " participarelaprofit = 0, prima8 = 0 where idpers = 1;"
             "update salarii0001.personal set vechime_aa = 12, vechime_ll = 4, tarifarlamedie = false,"
             " inacord = false where id = 1;"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, datamodificarii) values"
             " (1, 1, 10, 2012, 15, 0, '2012-03-01'), (1, 2, 10, 2012, 25, 0, '2012-10-01');"
             "insert into salarii0001.conturilabanci(idpers, idbanca, luna, anul, simbol, nr_cont) values"
             " (1, 1, 10, 2012, 'RO49RNCB0082004512340001', '4140');"
             "insert into salarii0001.persoane_note(idpers, idnota, procent) values (1, 1, 70), (1, 2, 30)");
    pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1")
                 .arg(qEnvironmentVariableIntValue("KELBO_TIP_SALARIZARE")));
    Citeste();
    auto* f = drepturi();
    QTimer::singleShot(800, [f] {
        dm->qSalarizare->Locate("idpers", {1});
        int tasta = Qt::Key_Return;
        f->QuenorGrid1KeyDown(tasta, 0);
    });
    QTimer::singleShot(10000, [f] { f->SetModalResult(mrCancel); });
    f->ShowModal();
}
