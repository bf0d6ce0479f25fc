// The main program: the application, the main window, and the start-up that
// its first showing runs.
#include "app/FerestreleProgramului.h"
#include "components/uCasieru.h"
#include "platform/core/Application.h"
#include "platform/report/QRPage.h"
#include "platform/sys/FolderPrivat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTexts.h"
#include "rules/FisiereIesire.h"
#include "shell/Pornire.h"
#include "shell/uMain.h"

#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--version") {
            std::printf("kelbo %d.%d\n", KELBO_VERSION_MAJOR, KELBO_VERSION_MINOR);
            return 0;
        }
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kelbo"));
    app.Title = QStringLiteral("Paxtor Lite");
    // What a run that was killed left in the private folder goes now.
    CurataFolderPrivat();
    MapReportFonts();
    InstallExceptionDisplay();
    InstallRomanianQtTexts();
    // A receipt file leaves the program through its writer of such files.
    ScriitorBon() = ScrieFisierBon;
    new TfMain(nullptr);
    InregistreazaFerestreleProgramului();
    // The start-up runs inside the message loop, before the main window is
    // on the screen; a refusal ends the program.
    QTimer::singleShot(0, [] {
        bool pornit = false;
        TApplication::Guard([&] { pornit = PornesteAplicatia(fMain); });
        if (pornit) {
            fMain->showMaximized();
            fMain->raise();
            fMain->activateWindow();
        }
        else
            QCoreApplication::exit(0);
    });
    return app.exec();
}
