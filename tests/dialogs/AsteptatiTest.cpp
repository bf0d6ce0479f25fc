#include "components/uAsteptati.h"
#include "shell/uAsteptareBlocare.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/Asteapta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <gtest/gtest.h>

using uitest::FerestreDeasupra;

TEST(Asteptati, ArataShowsItAnimatedAndAscundeHidesIt)
{
    delete fAsteptati;
    TfAsteptati::Ascunde();  // nothing to hide: no window yet
    TfAsteptati::Arata();    // created on first use
    ASSERT_NE(fAsteptati, nullptr);
    EXPECT_TRUE(fAsteptati->isVisible());
    EXPECT_FALSE(fAsteptati->isModal());
    EXPECT_EQ(fAsteptati->size(), QSize(305, 124));
    EXPECT_EQ(fAsteptati->Label1->text(), QStringLiteral("Asteptati!"));
    EXPECT_EQ(fAsteptati->Label2->text(), QStringLiteral("Se proceseaza datele ..."));
    EXPECT_TRUE(fAsteptati->jga1->Animeaza());
    EXPECT_FALSE(fAsteptati->jga2->isVisibleTo(fAsteptati));
    EXPECT_EQ(fAsteptati->jga2->size(), QSize(164, 109));

    TfAsteptati::Ascunde();
    EXPECT_FALSE(fAsteptati->isVisible());
    EXPECT_FALSE(fAsteptati->jga1->Animeaza());

    // The declaration writers swap the pictures; the swap stays for later showings.
    fAsteptati->jga1->hide();
    fAsteptati->jga2->show();
    TfAsteptati::Arata();
    EXPECT_TRUE(fAsteptati->jga2->Animeaza());
    EXPECT_FALSE(fAsteptati->jga1->Animeaza());
    TfAsteptati::Ascunde();
    delete fAsteptati;
    EXPECT_EQ(fAsteptati, nullptr);
}

TEST(Asteptati, TheArcTurnsWhileShown)
{
    TfAsteptati f(nullptr);
    TfAsteptati::Arata();
    const int inainte = f.jga1->Unghi();
    testsupport::WaitUntil([&] { return f.jga1->Unghi() != inainte; });
    EXPECT_NE(f.jga1->Unghi(), inainte);
    TfAsteptati::Ascunde();
}

namespace {

// What the clerk sees when a window he must answer comes in front (the
// modal window in front that is not one of the waits nor `sub`, the work's
// own window under them): the windows on top over it then. He answers by
// closing it, as Escape does, after `intre` (what the program does
// meanwhile).
class LaIntrebare {
public:
    explicit LaIntrebare(const QWidget* sub = nullptr, std::function<void()> intre = {})
        : sub_(sub), intre_(std::move(intre))
    {
        sonda_.setInterval(5);
        QObject::connect(&sonda_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w != sub_ && !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && w->isVisible()) {
                deasupra << FerestreDeasupra().join(u',');
                if (intre_)
                    intre_();
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                return;
            }
            if (deasupra.isEmpty() && termen_.hasExpired()) {
                sonda_.stop();
                ADD_FAILURE() << "the question never came in front";
            }
        });
        sonda_.start();
    }
    // For each question, the windows on top then ("" for none).
    QStringList deasupra;

private:
    const QWidget* sub_;
    std::function<void()> intre_;
    QTimer sonda_;
    QDeadlineTimer termen_{testsupport::WaitDeadlineMs};
};

}  // namespace

// The question or message that comes while a window of the program stays on
// top (the please-wait window, the wait for another workstation, the
// please-wait window over the work's own modal window) is never under it:
// the window on top steps aside while the clerk answers (and so tells him
// to wait no longer), and comes back once he has, for the work that goes
// on; its own code hiding it meanwhile keeps it hidden. Every way the
// program asks: its questions and messages, a modal window of its own and a
// file chooser.
TEST(Asteptati, AWindowOnTopStepsAsideForEveryQuestionAndComesBackAfter)
{
    TfAsteptareBlocare blocare(nullptr);
    TForm lucrare(nullptr, QStringLiteral("fLucrare"));
    lucrare.resize(400, 300);
    struct Fereastra {
        const char* ce;
        // Shows the window on top, runs the question under it, and hides it.
        std::function<void(const std::function<void(QWidget* fereastra, const QWidget* sub)>&)> peste;
    } ferestre[] = {
        {"fereastra de asteptare", [](const auto& intreaba) {
             TfAsteptati::Arata();
             intreaba(fAsteptati, nullptr);
             TfAsteptati::Ascunde();
         }},
        {"asteptarea altui calculator", [&](const auto& intreaba) {
             TfAsteptati::Arata();
             blocare.Arata(QStringLiteral("ALBU (calculatorul 10.0.0.2)"), 1500, 5000);
             EXPECT_FALSE(fAsteptati->isVisible());
             intreaba(&blocare, nullptr);
             blocare.Ascunde();
             EXPECT_TRUE(fAsteptati->isVisible());
             TfAsteptati::Ascunde();
         }},
        {"fereastra de asteptare peste fereastra lucrarii", [&](const auto& intreaba) {
             uitest::WhenInFront(&lucrare, [&] {
                 TfAsteptati::Arata();
                 EXPECT_TRUE(fAsteptati->isVisible()) << "stepped aside for the work's own window";
                 intreaba(fAsteptati, &lucrare);
                 TfAsteptati::Ascunde();
                 lucrare.Close();
             });
             lucrare.ShowModal();
         }},
    };
    struct Intrebare {
        const char* ce;
        std::function<void()> intreaba;
    } intrebari[] = {
        {"intrebare", [] { MessageDlg(QStringLiteral("Continuati?"), mtConfirmation, mbYesNo, 0, mbNo); }},
        {"mesaj", [] { ShowMessage(QStringLiteral("Operatia s-a incheiat.")); }},
        {"cutie cu titlu", [] { MessageBox(QStringLiteral("Sigur?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL); }},
        {"fereastra modala", [] {
             TForm f(nullptr, QStringLiteral("fIntrebare"));
             f.resize(300, 200);
             f.ShowModal();
         }},
        {"alegerea unui fisier",
         [] { QFileDialog::getOpenFileName(nullptr, QString(), QDir::tempPath(), QStringLiteral("*.txt")); }},
    };
    for (const auto& f : ferestre)
        for (const auto& i : intrebari) {
            SCOPED_TRACE(std::string(f.ce) + " / " + i.ce);
            f.peste([&](QWidget* fereastra, const QWidget* sub) {
                ASSERT_TRUE(fereastra->isVisible());
                {
                    LaIntrebare clerk(sub);
                    i.intreaba();
                    EXPECT_EQ(clerk.deasupra, QStringList{QString()}) << "on top of the question";
                }
                EXPECT_TRUE(fereastra->isVisible()) << "did not come back";
                EXPECT_EQ(FerestreDeasupra(), QStringList{fereastra->objectName()});
            });
            EXPECT_EQ(FerestreDeasupra(), QStringList());
        }

    // Hidden by its own code while the clerk answers: it stays hidden.
    TfAsteptati::Arata();
    {
        LaIntrebare clerk(nullptr, [] { TfAsteptati::Ascunde(); });
        MessageDlg(QStringLiteral("Continuati?"), mtConfirmation, mbYesNo, 0, mbNo);
        EXPECT_EQ(clerk.deasupra, QStringList{QString()});
    }
    EXPECT_FALSE(fAsteptati->isVisible());
    EXPECT_EQ(FerestreDeasupra(), QStringList());
}
