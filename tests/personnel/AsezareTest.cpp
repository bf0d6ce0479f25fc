// The money-rights and deductions windows opened again and again as the
// clerk opens them (a real modal show, closed by Esc on the person list):
// each reopening finds the window where it was and as large as it was,
// where the clerk moved it too, never reaching below the screen, and its
// fields laid out whole inside it.
#include "DrepturiDb.h"

#include "components/uQuenorGrid.h"
#include "platform/ui/DbControls.h"
#include "tests/platform_ui/UiTest.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

struct Vazut {
    QRect fereastra, rama;
    QRect camp;  // the watched field, in the window's coordinates
};

class Asezare : public DrepturiDb {
protected:
    // Opens the window over section 1 as its opener does, notes what is
    // seen once it is in front, lets `intre` act (the clerk moving it), and
    // closes it with Esc on the person list.
    Vazut Deschide(TForm* f, QWidget* lista, QWidget* camp, const std::function<void()>& intre = {})
    {
        Vazut v;
        bool vazut = false;
        uitest::WhenInFront(f, [&] {
            v = {f->geometry(), f->frameGeometry(), QRect(camp->mapTo(f, QPoint()), camp->size())};
            vazut = true;
            if (intre)
                intre();
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Escape);
            if (f->isVisible()) {
                ADD_FAILURE() << "Esc on the person list did not close " << f->Name.toStdString();
                f->Close();
            }
        });
        EXPECT_TRUE(dm->tSectii->Locate("id", {1}));
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
        dm->tPersonal->SetFiltered(true);
        f->ShowModal();
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
        EXPECT_TRUE(vazut) << f->Name.toStdString() << " never came in front";
        return v;
    }

    // A move of the clerk's through the window manager, not the program's.
    static void MutaCaUnFunctionar(TForm* f, QPoint unde)
    {
        ASSERT_TRUE(uitest::WaitUntil([&] { return f->isActiveWindow(); }));
        f->windowHandle()->setFramePosition(unde);
        ASSERT_TRUE(uitest::WaitUntil([&] { return f->frameGeometry().topLeft() == unde; }))
            << f->frameGeometry().x() << "," << f->frameGeometry().y() << " for " << unde.x() << "," << unde.y();
    }

    void Verifica(TForm* f, QWidget* lista, QWidget* camp)
    {
        SCOPED_TRACE(f->Name.toStdString());
        const QRect ecran = f->screen()->availableGeometry();
        const Vazut primul = Deschide(f, lista, camp);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Vazut v = Deschide(f, lista, camp);
            EXPECT_EQ(v.fereastra, primul.fereastra);  // no drift
            EXPECT_EQ(v.rama, primul.rama);
            EXPECT_TRUE(QRect(QPoint(), v.fereastra.size()).contains(v.camp)) << "the field is cut";
            EXPECT_EQ(v.camp, primul.camp);
            EXPECT_LE(v.rama.bottom(), ecran.bottom());
        }
        // Moved by the clerk: it comes back there, as large; moved partly
        // below the screen, it comes back inside it.
        const QPoint aici(ecran.left() + 30, ecran.top() + 20);
        Deschide(f, lista, camp, [&] { MutaCaUnFunctionar(f, aici); });
        for (int i = 0; i < 2; ++i) {
            const Vazut v = Deschide(f, lista, camp);
            EXPECT_EQ(v.rama.topLeft(), aici);
            EXPECT_EQ(v.fereastra.size(), primul.fereastra.size());
        }
        Deschide(f, lista, camp, [&] { MutaCaUnFunctionar(f, QPoint(aici.x(), ecran.bottom() - 100)); });
        const Vazut jos = Deschide(f, lista, camp);
        EXPECT_LE(jos.rama.bottom(), ecran.bottom());
        EXPECT_GE(jos.rama.top(), ecran.top());
        EXPECT_EQ(jos.rama.left(), aici.x());
    }
};

TEST_F(Asezare, TheMoneyRightsWindowReopensWhereItWasWithItsFieldsWhole)
{
    TfPersonalDrepturiBanesti* f = drepturi();
    Verifica(f, f->dbg, dynamic_cast<QWidget*>(f->FindComponent(QStringLiteral("DBEdit7"))));  // "Indemnizatie CA"
}

TEST_F(Asezare, TheDeductionsWindowReopensWhereItWas)
{
    TfPersoanaRetineri* f = retineri();
    Verifica(f, f->dbg, f->DBLookupListBox1);
}

}  // namespace
