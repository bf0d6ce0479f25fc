// A test program keeps what Qt and the program keep for the account (the
// file chooser's columns and folders, the program's private folders, its
// restore record, the documents folder a print goes to) in a home of its
// own, and so does every program a test starts: never in the account's own
// files, which the clerk's programs and the tests beside it read and write.
#include "tests/support/Copil.h"
#include "tests/support/TestFiles.h"

#include "platform/sys/FolderPrivat.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Where each store is, one "what: path" a line.
QStringList Locuri()
{
    QStringList l;
    l << QStringLiteral("QtProject: ") + QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    l << QStringLiteral("registry: ") + QSettings(QSettings::UserScope, QStringLiteral("kelbo"), QStringLiteral("registry")).fileName();
    l << QStringLiteral("home: ") + QDir::homePath();
    l << QStringLiteral("private folders: ") + BazaFolderPrivat();
    const std::pair<const char*, QStandardPaths::StandardLocation> locuri[] = {
        {"config", QStandardPaths::GenericConfigLocation}, {"app config", QStandardPaths::AppConfigLocation},
        {"data", QStandardPaths::GenericDataLocation},     {"cache", QStandardPaths::GenericCacheLocation},
        {"documents", QStandardPaths::DocumentsLocation},  {"desktop", QStandardPaths::DesktopLocation},
    };
    for (const auto& [ce, loc] : locuri)
        l << QString::fromLatin1(ce) + QStringLiteral(": ") + QStandardPaths::writableLocation(loc);
    return l;
}

}  // namespace

TEST(CasaProprie, WhatQtAndTheProgramKeepForTheAccountStaysInTheTestsOwnHome)
{
    // The child's part: where it keeps them, for its parent to compare.
    if (testsupport::RolCopil() == QLatin1String("casa")) {
        testsupport::WriteFile(QDir(qEnvironmentVariable("KELBO_TEST_FOLDER")).filePath(QStringLiteral("locuri")),
                               Locuri().join(u'\n').toUtf8());
        return;
    }
    const QString casa = qEnvironmentVariable("KELBO_TEST_HOME");
    ASSERT_FALSE(casa.isEmpty()) << "the test program was given no home of its own";
    ASSERT_TRUE(QDir(casa).exists()) << casa.toStdString();
    const passwd* cont = getpwuid(getuid());
    ASSERT_NE(cont, nullptr);
    const QString alContului = QDir(QString::fromLocal8Bit(cont->pw_dir)).canonicalPath();
    // Not the account's home, nor a folder holding it.
    EXPECT_FALSE((alContului + u'/').startsWith(QDir(casa).canonicalPath() + u'/'))
        << casa.toStdString() << " holds the account's home " << alContului.toStdString();
    const QStringList locuri = Locuri();
    for (const QString& loc : locuri) {
        const QString cale = loc.section(QStringLiteral(": "), 1);
        EXPECT_TRUE(cale == casa || cale.startsWith(casa + u'/')) << loc.toStdString();
    }
    // A test that starts its own program again (tests/support/Copil.h)
    // starts it in the same home.
    QTemporaryDir folder;
    QProcess copil;
    ASSERT_TRUE(testsupport::RuleazaCopil(
        copil, QStringLiteral("CasaProprie.WhatQtAndTheProgramKeepForTheAccountStaysInTheTestsOwnHome"),
        QStringLiteral("casa"), folder.path(), folder.filePath(QStringLiteral("baza"))));
    EXPECT_EQ(copil.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copil.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(testsupport::ReadFile(folder.filePath(QStringLiteral("locuri")))).split(u'\n'), locuri);
}
