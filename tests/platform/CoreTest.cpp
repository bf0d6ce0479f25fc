#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/Asteapta.h"

#include <memory>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct Probe : TComponent {
    Probe(TComponent* owner, const QString& name, QStringList* log) : TComponent(owner, name), log_(log) {}
    ~Probe() override { log_->append(Name); }
    QStringList* log_;
};
}  // namespace

TEST(Component, OwnsInOrderAndFreesLastFirst)
{
    QStringList freed;
    auto* owner = new TComponent(nullptr, "dm");
    auto* a = new Probe(owner, "tPersonal", &freed);
    new Probe(owner, "tSectii", &freed);
    auto* c = new Probe(owner, "qManevra", &freed);
    c->Tag = 1;
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0), a);
    EXPECT_EQ(owner->FindComponent("QMANEVRA"), c);
    EXPECT_EQ(owner->FindComponent("lipsa"), nullptr);
    delete a;  // a freed component leaves its owner's list
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    EXPECT_EQ(freed, (QStringList{"tPersonal", "qManevra", "tSectii"}));
}

namespace {
// The errors shown, and those that came out through Qt's event delivery,
// for the scope's life.
struct EroriAratate {
    EroriAratate()
    {
        InstallExceptionDisplay();
        Application->ErrorThroughQt = [this](const QString& m) { prinQt << m; };
    }
    ~EroriAratate() { Application->ErrorThroughQt = inainte; }
    MessageScript script;
    QStringList prinQt;
    std::function<void(const QString&)> inainte = Application->ErrorThroughQt;
};
}  // namespace

// A guarded slot shows its error where it happens and the program goes on;
// nothing reaches Qt's event delivery.
TEST(Application, AGuardedSlotShowsItsErrorAndTheProgramGoesOn)
{
    EroriAratate erori;
    bool ranAfter = false;
    int primit = 0;
    QTimer::singleShot(0, Guarded([] { throw Exception("Eroare de test"); }));
    QTimer::singleShot(0, Guarded([] { Abort(); }));  // a silent abort shows nothing
    // A slot that takes the signal's arguments gets them.
    QTimer t;
    QObject::connect(&t, &QObject::objectNameChanged, &t, Guarded([&primit](const QString& nume) {
                         primit = nume.size();
                         throw Exception("Eroare cu argument");
                     }));
    t.setObjectName(QStringLiteral("abc"));
    QTimer::singleShot(5, [&] { ranAfter = true; });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ranAfter; }));
    EXPECT_EQ(primit, 3);
    EXPECT_EQ(erori.script.Texts(), (QStringList{"Eroare cu argument", "Eroare de test"}));
    EXPECT_EQ(erori.prinQt, QStringList{});
}

// The last stand: an error a handler lets out through Qt's event delivery
// is shown all the same and the program goes on, and it is told as a
// handler's fault.
TEST(Application, AnErrorThroughQtIsShownAndToldAsAFault)
{
    EroriAratate erori;
    bool ranAfter = false;
    QTimer::singleShot(0, [] { throw Exception("Eroare de test"); });
    QTimer::singleShot(5, [&] { ranAfter = true; });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ranAfter; }));
    EXPECT_EQ(erori.script.Texts(), QStringList{"Eroare de test"});
    EXPECT_EQ(erori.prinQt, QStringList{"Eroare de test"});
}

TEST(MessageScript, AnswersQuestionsInOrderAndLogsEveryText)
{
    MessageScript script;
    script.Answer(mrNo).Answer(mrYes);
    EXPECT_EQ(MessageDlg("Doriti?", mtWarning, mbYes | mbNo), mrNo);
    EXPECT_EQ(MessageBox("SIGUR ?", "ATENTIE!", MB_YESNO), IDYES);
    ShowMessage("Gata");
    EXPECT_EQ(MessageDlg("Inca una?", mtConfirmation, mbYes | mbNo), mrYes);  // unscripted: first button
    EXPECT_EQ(script.Unanswered(), 1);
    ASSERT_EQ(script.Log().size(), 4u);
    EXPECT_EQ(script.Log()[1].caption, QStringLiteral("ATENTIE!"));
    EXPECT_EQ(script.Log()[1].buttons, mbYes | mbNo);
    EXPECT_TRUE(script.Shown("Gata"));
}

TEST(MessageScript, AReplacedScriptKeepsScripting)
{
    auto first = std::make_unique<MessageScript>();
    first = std::make_unique<MessageScript>();  // the old one ends after the new one began
    ASSERT_EQ(MessageScript::Current(), first.get());
    first->Answer(mrNo);
    EXPECT_EQ(MessageDlg("Doriti?", mtWarning, mbYes | mbNo), mrNo);
}
