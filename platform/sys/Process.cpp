#include "platform/sys/Process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Starts the program; false (with the reason) when it could not be.
bool StartProcess(QProcess& process, ProcessResult& result, const QString& program, const QStringList& arguments,
           const QString& workingFolder, QProcess::ProcessChannelMode channels)
{
    if (!QFileInfo(program).isAbsolute()) {
        result.error = QStringLiteral("not an absolute path: ") + program;
        return false;
    }
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(channels);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return false;
    }
    result.started = true;
    return true;
}

void FinishProcess(QProcess& process, ProcessResult& result)
{
    process.waitForFinished(-1);
    result.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = result.exitedNormally ? process.exitCode() : -1;
    if (!result.exitedNormally)
        result.error = process.errorString();
}

}  // namespace

ProcessResult RunProcess(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    ProcessResult result;
    QProcess process;
    // The child's output is not read: let it go where ours goes, so a
    // talkative program never blocks on a full pipe.
    if (StartProcess(process, result, program, arguments, workingFolder, QProcess::ForwardedChannels))
        FinishProcess(process, result);
    return result;
}

ProcessResult RunProcessOutput(const QString& program, const QStringList& arguments, QByteArray& output,
                               const QString& workingFolder)
{
    ProcessResult result;
    output.clear();
    QProcess process;
    if (!StartProcess(process, result, program, arguments, workingFolder, QProcess::ForwardedErrorChannel))
        return result;
    // Read as it comes, so a long output never fills the pipe.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    FinishProcess(process, result);
    output += process.readAllStandardOutput();
    return result;
}
