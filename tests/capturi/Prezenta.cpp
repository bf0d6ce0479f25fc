// The filled attendance sheet of October 2012 (a holiday on the 10th) with
// a few days changed.
#include "Captura.h"
#include "tests/timesheet/PrezentaDb.h"

#include "timesheet/FoaiePrezenta.h"

class CapturaPrezenta : public PrezentaDb {};

TEST_F(CapturaPrezenta, TheAttendanceGrid)
{
    pg->exec("insert into public.sarbatori(data, sarbatoare) values ('2012-10-10', true) on conflict (data) do "
             "update set sarbatoare = true");
    InitializeazaFoaie(1, false);
    pg->exec("update salarii0001.prezenta set causal_3 = 'CO', causal_4 = 'BO', minute_2 = 10, co = 8, bo = 8 "
             "where idpers = 1");
    PeGrila(1, [&] {
        capturi::PeEcran(*fPontajPrezenta);
        capturi::Salveaza(fPontajPrezenta, QStringLiteral("prezenta"));
        fPontajPrezenta->hide();
    });
}

// The same sheet scrolled to its last days and totals: "Nume" and
// "Prenume" stay in view beside them.
TEST_F(CapturaPrezenta, TheAttendanceGridAtItsTotals)
{
    InitializeazaFoaie(1, false);
    PeGrila(1, [&] {
        capturi::PeEcran(*fPontajPrezenta);
        GrilaPrezenta* g = PontajPrezenta()->dbg1;
        const QModelIndex ultima = g->model()->index(1, g->model()->columnCount() - 1);
        g->setCurrentIndex(ultima);
        g->scrollTo(ultima);
        capturi::Salveaza(fPontajPrezenta, QStringLiteral("prezenta-totaluri"));
        fPontajPrezenta->hide();
    });
}
