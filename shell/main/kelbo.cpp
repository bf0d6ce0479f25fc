// The main program. For now it starts, sets the program's formats and
// reads its settings; the windows come with the start-up sequence.
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "shell/Setari.h"

#include <cstdio>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kelbo"));
    app.Title = QStringLiteral("Salarii");
    SetProgramFormats();
    InstallExceptionDisplay();
    for (int i = 1; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QStringLiteral("--version")) {
            std::printf("kelbo %d.%d\n", KELBO_VERSION_MAJOR, KELBO_VERSION_MINOR);
            return 0;
        }
    return 0;
}
