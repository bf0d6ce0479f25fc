// The editors a data window opens for the row the clerk stands on, driven
// as the clerk drives them: the window shown for real, cells clicked with
// the mouse, keys pressed, the editor's own window in front. After each way
// an editor can end on the first person's row (a save, a drop, another
// workstation's change met, the rows read again), the clerk clicks another
// person's cell and opens the editor there: it names that person and
// day, opens at the first key, and writes his row alone.
#include "PrezentaDb.h"
#include "tests/platform_ui/UiTest.h"
#include "timesheet/FoaiePrezenta.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QScrollBar>

using namespace timesheet;

namespace {

// A key pressed on the control of the attendance sheet with the focus, once
// the sheet has the keys back (a window it opened has closed), as the
// keyboard sends it; released on whichever control has it once the windows
// the key opened have gone (none while the sheet waits for its keys back).
void ApasaTasta(int key)
{
    ASSERT_TRUE(uitest::WaitUntil([] {
        return fPontajPrezenta->isActiveWindow() && fPontajPrezenta->isAncestorOf(QApplication::focusWidget());
    })) << "the attendance sheet does not have the keys";
    QWidget* tinta = QApplication::focusWidget();
    QKeyEvent apasata(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(tinta, &apasata);
    if (QWidget* acum = QApplication::focusWidget()) {
        QKeyEvent eliberata(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(acum, &eliberata);
    }
}

}  // namespace

class RandulCelulei : public PrezentaDb {
protected:
    void SetUp() override
    {
        PrezentaDb::SetUp();
        // Three people on the sheet of section 1, by name: ALBU, BALAN, CODRU.
        pg->exec("update salarii0001.personal set idsectie = 1 where id = 3");
        Reciteste({dm->tPersonal});
    }

    // Every person's sheet row and splits of the month, as another
    // connection reads them, by person.
    QMap<int, QString> Randuri()
    {
        QMap<int, QString> r;
        for (const QStringList& l : pg->rows("select p.idpers, p::text || ' | ' || coalesce((select string_agg(j::text, "
                                             "',' order by j.ziua) from salarii0001.justificari j where j.idpers = "
                                             "p.idpers), '') from salarii0001.prezenta p where luna = 10 and anul = 2012 "
                                             "order by p.idpers"))
            r.insert(l.value(0).toInt(), l.value(1));
        return r;
    }

    static GrilaPrezenta* grila() { return PontajPrezenta()->dbg1; }

    // A click on a cell of the grid, as the mouse gives it.
    static void Clic(int rand, int coloana, Qt::MouseButton buton = Qt::LeftButton)
    {
        // The window has the keys back (a window it opened has closed).
        ASSERT_TRUE(uitest::WaitUntil([] { return fPontajPrezenta->isActiveWindow(); }))
            << "the attendance sheet is not the active window";
        const QModelIndex i = grila()->model()->index(rand, coloana);
        grila()->scrollTo(i);
        const QPoint la = grila()->visualRect(i).center();
        QWidget* v = grila()->viewport();
        ASSERT_TRUE(v->rect().contains(la)) << "the cell is not on the screen";
        QMouseEvent apasat(QEvent::MouseButtonPress, QPointF(la), QPointF(v->mapToGlobal(la)), buton, buton,
                           Qt::NoModifier);
        QApplication::sendEvent(v, &apasat);
        QMouseEvent eliberat(QEvent::MouseButtonRelease, QPointF(la), QPointF(v->mapToGlobal(la)), buton,
                             Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v, &eliberat);
        ASSERT_TRUE(uitest::WaitUntil([] { return grila()->isAncestorOf(QApplication::focusWidget()) ||
                                                  QApplication::focusWidget() == grila(); }))
            << "the grid did not take the focus";
    }
};

// The ways an editor opens from the cell the clerk stands on, and what
// ends the first one. Each case: the sheet prepared (8 hours on every
// weekday, a split of 8 within the norm each), "recalculeaza totaluri"
// ticked; the clerk opens the editor on ALBU's Tuesday the 2nd and ends it
// as the case says, then clicks BALAN's Tuesday the 9th and opens the
// editor there, types 5 hours within the norm and saves.
TEST_F(RandulCelulei, EveryEditorOfTheCellOpensOnItsRowAfterASaveADropAConflictOrARefresh)
{
    struct Deschidere {
        const char* nume;
        std::function<void()> deschide;  // on the current cell
    };
    const Deschidere deschideri[] = {
        {"F12 (prezenta pe zi)", [] { ApasaTasta(Qt::Key_F12); }},
        {"meniul celulei, Editare prezenta pe zi", [] {
             const QModelIndex i = grila()->currentIndex();
             const QPoint la = grila()->visualRect(i).center();
             QContextMenuEvent meniu(QContextMenuEvent::Mouse, la, grila()->viewport()->mapToGlobal(la));
             QApplication::sendEvent(grila()->viewport(), &meniu);
             QMenu* m = PontajPrezenta()->jvpop;
             ASSERT_TRUE(m->isVisible());
             m->hide();
             m->actions().front()->trigger();
         }},
    };
    enum Sfarsit { Salvat, Renuntat, Conflict, Reimprospatat };
    const char* const sfarsituri[] = {"salvat", "renuntat", "schimbat intre timp pe alt calculator",
                                      "foaia citita din nou (meniul, Toti)"};
    const QString spusConflict = QStringLiteral("Defalcarea zilei 2 a fost schimbata intre timp de pe alt calculator. "
                                                "Valorile tastate aici sunt puse peste ea: De acord le salveaza, "
                                                "Renunta o pastreaza.");
    for (const Deschidere& d : deschideri) {
        for (const Sfarsit s : {Salvat, Renuntat, Conflict, Reimprospatat}) {
            SCOPED_TRACE(std::string(d.nume) + ", dupa primul editor " + sfarsituri[s]);
            InitializeazaFoaie(1, false);
            extra_dm->tPrezenta->Close();
            dm->tJustificari->Active() ? dm->tJustificari->Refresh() : dm->tJustificari->Open();
            MessageScript raspunsuri;
            // Another workstation's change of ALBU's sheet row: the
            // question whether to read it again is answered Da.
            if (s == Conflict)
                raspunsuri.Answer(mrYes);
            QMap<int, QString> inainte;
            int primul = 0, alDoilea = 0, meniu = 0;
            QString nume, ziua, marca;
            QPoint celulaDupa;
            int derulareInainte = -1, derulareDupa = -2;
            PeGrilaReala([&] {
                PontajPrezenta()->RecalculeazaTotaluri->setChecked(true);
                Clic(0, ore(2));
                ASSERT_EQ(grila()->currentIndex(), grila()->model()->index(0, ore(2)));
                derulareInainte = grila()->horizontalScrollBar()->value();
                uitest::WhenInFront(fJustificare, [&] {
                    auto* j = Justificare();
                    EXPECT_EQ(j->Caption(), QStringLiteral("ALBU ANA"));
                    if (primul++ == 0 && (s == Salvat || s == Conflict)) {
                        if (s == Conflict)
                            pg->exec("update salarii0001.justificari set lucr = 5, noapte = 3 where idpers = 1 and "
                                     "ziua = 2; update salarii0001.prezenta set minute_3 = 7 where idpers = 1");
                        j->Campuri[0]->setText(QStringLiteral("6"));
                        j->Campuri[4]->setText(QStringLiteral("2"));
                        j->DeAcord->click();
                        if (s == Conflict)
                            uitest::WhenInFront(fJustificare, [&] {
                                // What was typed, over the other's split.
                                ++primul;
                                EXPECT_EQ(Justificare()->Campuri[0]->text(), QStringLiteral("6"));
                                Justificare()->DeAcord->click();
                            });
                        return;
                    }
                    j->Renunta->click();
                });
                d.deschide();
                if (s == Reimprospatat) {
                    uitest::WhenInFront(fMeniuPrezenta, [&] {
                        ++meniu;
                        MeniuPrezenta()->TotiClick();
                    });
                    ApasaTasta(Qt::Key_F11);
                }
                // The cell stays where the clerk left it, the grid where
                // it was scrolled.
                const QModelIndex c = grila()->currentIndex();
                celulaDupa = QPoint(c.column(), c.row());
                derulareDupa = grila()->horizontalScrollBar()->value();

                inainte = Randuri();
                Clic(1, ore(9));
                uitest::WhenInFront(fJustificare, [&] {
                    ++alDoilea;
                    auto* j = Justificare();
                    nume = j->Caption();
                    ziua = j->Ziua->text();
                    marca = j->Marca->text();
                    j->Campuri[0]->setText(QStringLiteral("5"));
                    j->DeAcord->click();
                });
                d.deschide();
            });
            EXPECT_EQ(primul, s == Conflict ? 2 : 1);
            EXPECT_EQ(meniu, s == Reimprospatat ? 1 : 0);
            // After a refresh the grid stands on the first row, in the
            // column it was in; otherwise on the cell the clerk left.
            EXPECT_EQ(celulaDupa, QPoint(ore(2), 0));
            EXPECT_EQ(derulareDupa, derulareInainte);
            if (s == Conflict) {
                EXPECT_TRUE(raspunsuri.Shown(spusConflict)) << raspunsuri.Texts().join(u'\n').toStdString();
            }
            // The editor at the first key, on BALAN's 9th.
            EXPECT_EQ(alDoilea, 1);
            EXPECT_EQ(nume, QStringLiteral("BALAN ION"));
            EXPECT_EQ(ziua, QStringLiteral("Ziua: 9"));
            EXPECT_EQ(marca, QStringLiteral("Marca: 12"));
            // His row alone written: the 9th 5 hours within the norm; 23
            // weekdays of 8 less the 9th's 3 = 181 within the norm, and
            // nothing else worked.
            EXPECT_EQ(Valoare("select lucr || '/' || suplim1 || '/' || noapte from salarii0001.justificari where "
                              "idpers = 2 and ziua = 9"),
                      QStringLiteral("5/0/0"));
            EXPECT_EQ(Foaie("minute_9 || ' ' || total_lucrate_norma || ' ' || total_lucrate", 2),
                      QStringLiteral("5 181 181"));
            const QMap<int, QString> dupa = Randuri();
            ASSERT_EQ(dupa.keys(), (QList<int>{1, 2, 3}));
            EXPECT_EQ(dupa.value(1), inainte.value(1));
            EXPECT_NE(dupa.value(2), inainte.value(2));
            EXPECT_EQ(dupa.value(3), inainte.value(3));
            EXPECT_EQ(extra_dm->tPrezenta->State(), dsBrowse);
        }
    }
}
