/*
 * Gives a test a temporary folder to work in and reads or writes whole files, throwing
 * std::runtime_error on failure so that a test does not go on with missing content. The script
 * lookup builds on the two folder lookups, which ask the environment at each call, and on the same
 * reader.
 */
#include "tests/support/TestFiles.h"

#include "platform/sys/System.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testsupport {

TempWorkDir::TempWorkDir() : previousCwd_(QDir::currentPath())
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir::setCurrent(dir_.path());
    SetProgramFolder(dir_.path());
}

TempWorkDir::~TempWorkDir()
{
    // This runs before dir_ is destroyed, so the process has left the folder when QTemporaryDir
    // removes it.
    QDir::setCurrent(previousCwd_);
    SetProgramFolder(QString());
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

QString SourceDir()
{
    // A variable set to empty counts as unset.
    const QString env = qEnvironmentVariable("KELBO_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(KELBO_SOURCE_DIR_DEFAULT) : env;
}

QString BinDir()
{
    const QString env = qEnvironmentVariable("KELBO_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(KELBO_BIN_DIR_DEFAULT) : env;
}

QString DbScript(const QString& file)
{
    const bool joined = file == QLatin1String("company.sql") || file == QLatin1String("public.sql");
    const QString path = joined ? BinDir() + QStringLiteral("/data/sql/") + file
                                : SourceDir() + QStringLiteral("/db/") + file;
    return QString::fromUtf8(ReadFile(path));
}

}  // namespace testsupport
