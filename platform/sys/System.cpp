#include "platform/sys/System.h"

#include <QCoreApplication>
#include <QDir>
#include <unistd.h>

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString withSlash(QString f)
{
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}
}  // namespace

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return withSlash(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString& folder)
{
    programFolderOverride() = folder.isEmpty() ? QString() : withSlash(folder);
}

QString ProgramDataFolder() { return ProgramFolder() + QStringLiteral("data/"); }

int ProgramVersionMajor() { return KELBO_VERSION_MAJOR; }
int ProgramVersionMinor() { return KELBO_VERSION_MINOR; }

QString HostName()
{
    char buf[513] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return QString::fromLocal8Bit(buf);
}

QString TempFolder()
{
    // As the system names it, even when the folder is missing: creating a
    // file there then fails and the caller reports it.
    const QString env = qEnvironmentVariable("TMPDIR");
    return withSlash(env.isEmpty() ? QDir::tempPath() : env);
}
