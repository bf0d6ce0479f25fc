#include "platform/sys/Process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

ProcessResult Run(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  QByteArray* output)
{
    ProcessResult result;
    if (!QFileInfo(program).isAbsolute()) {
        result.error = QStringLiteral("not an absolute path: ") + program;
        return result;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // The child's output is not read: let it go where ours goes, so a
    // talkative program never blocks on a full pipe.
    process.setProcessChannelMode(output ? QProcess::ForwardedErrorChannel : QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    process.waitForFinished(-1);
    if (output)
        *output = process.readAllStandardOutput();
    result.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = result.exitedNormally ? process.exitCode() : -1;
    if (!result.exitedNormally)
        result.error = process.errorString();
    return result;
}

}  // namespace

ProcessResult RunProcess(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return Run(program, arguments, workingFolder, nullptr);
}

ProcessResult RunProcessOutput(const QString& program, const QStringList& arguments, QByteArray& output,
                               const QString& workingFolder)
{
    output.clear();
    return Run(program, arguments, workingFolder, &output);
}
