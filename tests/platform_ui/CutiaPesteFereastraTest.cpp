// Every message box of the program opens over the window it speaks for.
// The boxes are made in one place (Dialogs.cpp's showBox: every
// ShowMessage, MessageDlg, MessageBox and the error display go through
// it); each way there is tried in each moment a box comes: with its window
// active; with no window active, as a moment after a file chooser closes
// under a window manager (the inspectorate window's refusal after the
// folder was chosen) or with the program behind another program's window;
// and with a wait that stays on top active over it. The window is shown
// modal (the windows of the program) and not (the main window). The box's
// parent is that window, and the box stands over it.
#include "UiTest.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NamedButtons.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {

// A wait that stays on top of the window, active, as the please-wait
// window is around long work.
struct Asteptare {
    TForm form{nullptr, QStringLiteral("fAsteptareTest")};
    Asteptare()
    {
        form.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        form.resize(200, 80);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(testsupport::WaitUntil([this] { return form.isActiveWindow(); })) << "the wait is not active";
    }
};

}  // namespace

TEST(CutiaPesteFereastra, EveryBoxOpensOverTheWindowItSpeaksFor)
{
    // The program's own display of errors, the test's put back after.
    const std::function<void(const QString&)> inainte = Application->ExceptionDisplay;
    struct Inapoi {
        std::function<void()> f;
        ~Inapoi() { f(); }
    } inapoi{[&] { Application->ExceptionDisplay = inainte; }};
    InstallExceptionDisplay();
    const struct {
        const char* ce;
        std::function<void()> arata;
    } cai[] = {
        {"ShowMessage", [] { ShowMessage(QStringLiteral("Salvarea nu poate fi efectuata!.")); }},
        {"MessageDlg", [] { MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo); }},
        {"MessageDlg pe Nu", [] { MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo, 0, mbNo); }},
        {"MessageDlg cu butoane numite",
         [] {
             MessageDlg(QStringLiteral("?"), mtConfirmation, mbYesNo,
                        QMap<int, QString>{{mbYes, QStringLiteral("&Da")}, {mbNo, QStringLiteral("&Nu")}});
         }},
        {"MessageBox", [] { MessageBox(QStringLiteral("?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL); }},
        {"eroarea aratata",
         [] { Application->HandleException(std::make_exception_ptr(Exception(QStringLiteral("Eroare")))); }},
    };
    const struct {
        const char* ce;
        std::function<void(std::unique_ptr<Asteptare>&)> pregateste;
    } momente[] = {
        {"fereastra activa", [](std::unique_ptr<Asteptare>&) {}},
        {"nicio fereastra activa", [](std::unique_ptr<Asteptare>&) { QApplication::setActiveWindow(nullptr); }},
        {"o asteptare deasupra", [](std::unique_ptr<Asteptare>& a) { a = std::make_unique<Asteptare>(); }},
    };
    for (const bool modala : {false, true}) {
        for (const auto& moment : momente) {
            for (const auto& cale : cai) {
                SCOPED_TRACE(std::string(modala ? "modala, " : "nemodala, ") + moment.ce + ", " + cale.ce);
                uitest::ActiveWindow fereastra;
                fereastra.form.move(300, 200);
                QWidget* parinte = nullptr;
                QRect cutie, peste;
                int cutii = 0;
                const auto incearca = [&] {
                    std::unique_ptr<Asteptare> asteptare;
                    moment.pregateste(asteptare);
                    uitest::RaspunsCutii raspuns([&](QMessageBox* box) {
                        ++cutii;
                        parinte = box->parentWidget();
                        cutie = box->frameGeometry();
                        peste = fereastra.form.frameGeometry();
                        QTest::keyClick(box, Qt::Key_Escape);
                    });
                    cale.arata();
                    raspuns.Opreste();
                };
                if (modala) {
                    uitest::WhenInFront(&fereastra.form, [&] {
                        incearca();
                        fereastra.form.SetModalResult(mrOk);
                    });
                    fereastra.form.ShowModal();
                } else {
                    fereastra.Show();
                    incearca();
                }
                EXPECT_EQ(cutii, 1);
                EXPECT_EQ(parinte, &fereastra.form);
                EXPECT_TRUE(peste.contains(cutie.center()))
                    << "box at " << cutie.x() << "," << cutie.y() << " " << cutie.width() << "x" << cutie.height()
                    << ", its window at " << peste.x() << "," << peste.y() << " " << peste.width() << "x"
                    << peste.height();
            }
        }
    }
}
