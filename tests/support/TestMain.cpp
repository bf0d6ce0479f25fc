// The entry of every test program: the application object (windows run on
// the offscreen platform) and the program's formats, then the tests.
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    app.Title = QStringLiteral("Salarii");
    SetProgramFormats();
    return RUN_ALL_TESTS();
}
