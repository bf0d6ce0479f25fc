// The attendance grid keeps "Nume" and "Prenume" in view: scrolled to the
// last days and the totals, what shows at the grid's left edge on each
// row is that row's names, whatever view draws them, and the cell scrolled
// to shows beside them, not beneath.
#include "PrezentaDb.h"
#include "tests/platform_ui/UiTest.h"
#include "timesheet/FoaiePrezenta.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

// The cell shown at a point of the screen in the window: the cell of the
// table view whose cells lie there (the point is on its viewport, or on a
// cell's open editor), or none.
QModelIndex CelulaLa(QWidget* fereastra, QPoint global)
{
    for (QWidget* w = fereastra->childAt(fereastra->mapFromGlobal(global)); w && w != fereastra;
         w = w->parentWidget()) {
        auto* v = qobject_cast<QTableView*>(w->parentWidget());
        if (v && v->viewport() == w)
            return v->indexAt(w->mapFromGlobal(global));
    }
    return {};
}

}  // namespace

class NumeleGrilei : public PrezentaDb {};

TEST_F(NumeleGrilei, NumeAndPrenumeStayInViewOverTheLastDaysAndTheTotals)
{
    InitializeazaFoaie(1, false);
    extra_dm->tPrezenta->Close();
    QStringList vazute, asteptate;
    int derulat = -1;
    PeGrilaReala([&] {
        GrilaPrezenta* g = PontajPrezenta()->dbg1;
        QAbstractItemModel* m = g->model();
        const int ultima = m->columnCount() - 1;
        // Day 31's hours, then the last total, each scrolled to as the
        // keys or a click do.
        for (const int coloana : {ore(31), ultima}) {
            for (int rand = 0; rand < m->rowCount(); ++rand) {
                const QModelIndex tinta = m->index(rand, coloana);
                g->setCurrentIndex(tinta);
                g->scrollTo(tinta);
                derulat = g->horizontalScrollBar()->value();
                const QRect celula = g->visualRect(tinta);
                // The cell scrolled to is in view, and is what shows there.
                const QPoint centru = g->viewport()->mapToGlobal(celula.center());
                EXPECT_TRUE(g->viewport()->rect().contains(celula)) << "row " << rand << ", column " << coloana;
                EXPECT_EQ(CelulaLa(PontajPrezenta(), centru), tinta) << "row " << rand << ", column " << coloana;
                // At the left edge, on the row's height: its names.
                const int y = celula.center().y();
                const int x[] = {4, g->columnWidth(0) + 4};
                for (int c = 0; c < 2; ++c) {
                    const QModelIndex i = CelulaLa(PontajPrezenta(), g->viewport()->mapToGlobal(QPoint(x[c], y)));
                    vazute << QStringLiteral("%1/%2: %3 %4")
                                  .arg(rand)
                                  .arg(coloana)
                                  .arg(i.isValid() ? i.column() : -1)
                                  .arg(i.data().toString());
                    asteptate << QStringLiteral("%1/%2: %3 %4").arg(rand).arg(coloana).arg(c).arg(m->index(rand, c).data().toString());
                }
            }
        }
    });
    // The grid was scrolled away from its first days.
    EXPECT_GT(derulat, 0);
    EXPECT_EQ(vazute, asteptate);
    // ALBU ANA and BALAN ION, by name.
    EXPECT_TRUE(asteptate.contains(QStringLiteral("0/62: 0 ALBU"))) << asteptate.join(u'|').toStdString();
    EXPECT_TRUE(asteptate.contains(QStringLiteral("1/62: 1 ION"))) << asteptate.join(u'|').toStdString();
}
