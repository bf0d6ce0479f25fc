// The entry of every test program: the application object (windows run on
// the offscreen platform) and the program's formats, then the tests.
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC 12's LeakSanitizer misreads the thread-local block of a library loaded
// at run time (libjpeg, through Qt's JPEG plugin) when the block lands at
// some addresses, and crashes at exit: such blocks stay out of its scan.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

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
