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

TEST(Application, AnErrorInAnEventIsShownAndTheProgramGoesOn)
{
    MessageScript script;
    InstallExceptionDisplay();
    bool ranAfter = false;
    QTimer::singleShot(0, [] { throw Exception("Eroare de test"); });
    QTimer::singleShot(0, [] { Abort(); });  // a silent abort shows nothing
    QTimer::singleShot(5, [&] { ranAfter = true; });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ranAfter; }));
    EXPECT_EQ(script.Texts(), QStringList{"Eroare de test"});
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
