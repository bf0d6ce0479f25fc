// Windows are measured and painted the same on every machine: the offscreen
// platform at 96 dots per inch with no scaling, whatever the environment
// asks for, and the widgets' font one that scripts/install-deps.sh installs
// (the one the clerks' Debian gives its windows), the reports' Windows fonts
// mapped to their Liberation fonts as the program maps them.
#include "tests/support/TestApp.h"
#include "tests/support/RunAllTests.h"

#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/report/QRPage.h"

#include <QFont>
#include <QFontInfo>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The widgets' font of the tests: the system font of Debian's Qt (9 points
// of "Sans Serif"), named by the family that font resolves to there.
const char* const FontFamily = "DejaVu Sans";
const int FontPoints = 9;

}  // namespace

namespace testsupport {

int RunTests(int argc, char** argv, const QByteArray& platform)
{
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("QT_FONT_DPI", "96");
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                                "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        qunsetenv(scaling);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    app.Title = QStringLiteral("Salarii");
    // An error that comes out of an event through Qt's own code fails the
    // test it happens in: it should have been shown where it happened.
    app.ErrorThroughQt = [](const QString& message) {
        ADD_FAILURE() << "an error came out of an event through Qt's code: " << message.toStdString();
    };
    SetProgramFormats();
    MapReportFonts();
    const QFont font(QString::fromLatin1(FontFamily), FontPoints);
    if (QFontInfo(font).family() != QLatin1String(FontFamily)) {
        std::fprintf(stderr, "the font \"%s\" is missing (scripts/install-deps.sh installs it)\n", FontFamily);
        return 1;
    }
    TApplication::setFont(font);
    return RunAllTestsOrFail(argv[0]);
}

}  // namespace testsupport
