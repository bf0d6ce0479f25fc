/*
 * Drives modal dialogs and an action list with nobody at the screen. ModalHookScope gives its
 * callback the form that ShowModal runs, and the callback stands in for the user by clicking,
 * closing or setting a result. Parent and Child write their events to one shared list, so its
 * order shows how the dialogs nest. The last test executes an action directly and counts the runs
 * of its handler.
 */
#include "platform/ui/Actions.h"
#include "platform/ui/Form.h"

#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A small dialog that opens another one from its OK button, as windows do.
struct Child : TForm {
    using TForm::TForm;
    // Borrowed, and used unchecked by FormShow and FormClose, so it must be set before the child
    // is shown; Parent's constructor does that.
    QStringList* log = nullptr;
    void FormShow() override { log->append("child show"); }
    void FormClose(TCloseAction&) override { log->append("child close"); }
};

struct Parent : TForm {
    Parent(QStringList* l) : TForm(nullptr, "fParinte"), log(l), child(new Child(this, "fCopil"))
    {
        child->log = l;
        ok = new QPushButton("OK", this);
        connect(ok, &QPushButton::clicked, this, [this] {
            log->append(child->ShowModal() == mrOk ? "child ok" : "child cancel");
            log->append(QStringLiteral("parent active %1").arg(Active()));
            SetModalResult(mrOk);
        });
    }
    void FormShow() override { log->append("parent show"); }
    void FormActivate() override { log->append(QStringLiteral("parent activate %1").arg(Active())); }
    void FormClose(TCloseAction&) override { log->append("parent close"); }
    void FormCloseQuery(bool& can) override { can = allowClose; }
    QStringList* log;
    Child* child;
    QPushButton* ok;
    bool allowClose = true;
};

}  // namespace

TEST(ModalHook, DrivesNestedDialogsWithoutAnEventLoop)
{
    QStringList log;
    Parent p(&log);
    // The click on OK opens the child before it returns, so this callback is entered again for
    // fCopil while its call for the parent is still running.
    ModalHookScope scope([&](TForm& f) {
        if (f.Name == "fParinte")
            static_cast<Parent&>(f).ok->click();
        else
            f.SetModalResult(mrOk);
    });
    EXPECT_EQ(p.ShowModal(), mrOk);
    EXPECT_EQ(log, (QStringList{"parent show", "parent activate 1", "child show", "child close", "child ok",
                                "parent active 1", "parent close"}));
    EXPECT_EQ(scope.Shown(), (QStringList{"fParinte", "fCopil"}));
    EXPECT_FALSE(p.Active());
}

TEST(ModalHook, AFormLeftAloneEndsWithCancelAndCloseQueryCanRefuse)
{
    QStringList log;
    Parent p(&log);
    {
        ModalHookScope scope([](TForm&) {});
        EXPECT_EQ(p.ShowModal(), mrCancel);
    }
    {
        ModalHookScope scope([&](TForm& f) {
            // Parent's FormCloseQuery copies this flag into its answer, so false keeps the form
            // showing after Close.
            p.allowClose = false;
            f.Close();
            EXPECT_TRUE(f.Showing());  // refused
            p.allowClose = true;
            f.SetModalResult(mrYes);
        });
        EXPECT_EQ(p.ShowModal(), mrYes);
    }
}

TEST(Actions, ShortcutsRunUnlessSuspended)
{
    TForm f(nullptr, "fMain");
    TActionList list(&f, &f, "ActionList1");
    int runs = 0;
    TAction* a = list.Add("CautaSalariat", "Cauta Salariat", QKeySequence(Qt::Key_F11), [&] { ++runs; });
    EXPECT_TRUE(a->Execute());
    list.Suspended = true;
    EXPECT_FALSE(a->Execute());
    // Lifted before Enabled is turned off, so each refusal has a single cause.
    list.Suspended = false;
    a->Enabled = false;
    EXPECT_FALSE(a->Execute());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.Find("cautasalariat"), a);
}
