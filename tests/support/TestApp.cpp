// Windows are measured and painted the same on every machine: the offscreen
// platform at 96 dots per inch with no scaling, whatever the environment
// asks for, and the widgets' font one that scripts/install-deps.sh installs
// (the one the clerks' Debian gives its windows), the reports' Windows fonts
// mapped to their Liberation fonts as the program maps them. What Qt and
// the program keep for the account goes into a home of the run's own.
#include "tests/support/TestApp.h"
#include "tests/support/RunAllTests.h"

#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/report/QRPage.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The widgets' font of the tests: the system font of Debian's Qt (9 points
// of "Sans Serif"), named by the family that font resolves to there.
const char* const FontFamily = "DejaVu Sans";
const int FontPoints = 9;

// The places of the account where Qt and the program keep what they keep
// for him (QSettings, QStandardPaths, the home folder).
const QStandardPaths::StandardLocation LocuriCont[] = {
    QStandardPaths::HomeLocation,         QStandardPaths::ConfigLocation,       QStandardPaths::GenericConfigLocation,
    QStandardPaths::AppConfigLocation,    QStandardPaths::AppDataLocation,      QStandardPaths::AppLocalDataLocation,
    QStandardPaths::GenericDataLocation,  QStandardPaths::CacheLocation,        QStandardPaths::GenericCacheLocation,
    QStandardPaths::DocumentsLocation,    QStandardPaths::DesktopLocation,      QStandardPaths::DownloadLocation,
    QStandardPaths::PicturesLocation,     QStandardPaths::MusicLocation,        QStandardPaths::MoviesLocation,
    QStandardPaths::FontsLocation,        QStandardPaths::ApplicationsLocation,
};

// The run's own home: the one CTest gives the test (kelbo_test_home,
// cmake/Kelbo.cmake), the one a test program that started this one as its
// child gave it, else, for a program run alone, a new folder, gone when the
// run ends. Everything Qt and the program keep for the account goes there,
// for this process and every process it starts; never into the account's
// own files. Empty, with what is wrong on stderr, when a place would still
// be the account's.
QString CasaProprie()
{
    static std::unique_ptr<QTemporaryDir> temporara;
    QString casa = qEnvironmentVariable("KELBO_TEST_HOME");
    if (casa.isEmpty()) {
        temporara = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kelbo-test-home-XXXXXX"));
        if (!temporara->isValid()) {
            std::fprintf(stderr, "no home of the tests' own can be made in %s\n", qPrintable(QDir::tempPath()));
            return {};
        }
        casa = temporara->path();
        const QByteArray c = QFile::encodeName(casa);
        qputenv("KELBO_TEST_HOME", c);
        qputenv("HOME", c);
        qputenv("XDG_CONFIG_HOME", c + "/.config");
        qputenv("XDG_DATA_HOME", c + "/.local/share");
        qputenv("XDG_CACHE_HOME", c + "/.cache");
        qputenv("XDG_STATE_HOME", c + "/.local/state");
    }
    casa = QDir(casa).absolutePath();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        QDir().mkpath(qEnvironmentVariable(folder, casa));
    QDir().mkpath(casa);
    bool bine = true;
    for (const QStandardPaths::StandardLocation loc : LocuriCont) {
        const QString unde = QStandardPaths::writableLocation(loc);
        if (unde != casa && !unde.startsWith(casa + u'/')) {
            std::fprintf(stderr, "the tests' home is %s, but %s (QStandardPaths %d) is outside it\n", qPrintable(casa),
                         qPrintable(unde), int(loc));
            bine = false;
        }
    }
    return bine ? casa : QString();
}

}  // namespace

namespace testsupport {

int RunTests(int argc, char** argv, const QByteArray& platform)
{
    // Before anything reads where the account's settings are (QSettings
    // keeps the first answer for the life of the process).
    if (CasaProprie().isEmpty())
        return 1;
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
