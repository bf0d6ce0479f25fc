#include "platform/sys/Process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

// The program by its absolute path, its arguments and folder; false (with
// the reason) for a relative path.
bool Prepare(QProcess& process, const QString& program, const QStringList& arguments, const QString& workingFolder,
             ProcessResult& result)
{
    if (!QFileInfo(program).isAbsolute()) {
        result.error = QStringLiteral("not an absolute path: ") + program;
        return false;
    }
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    return true;
}

// The end of a child that has started: its exit as the result says it.
void Finish(QProcess& process, ProcessResult& result)
{
    result.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = result.exitedNormally ? process.exitCode() : -1;
    if (!result.exitedNormally)
        result.error = process.errorString();
}

ProcessResult Run(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  QByteArray* output)
{
    ProcessResult result;
    QProcess process;
    if (!Prepare(process, program, arguments, workingFolder, result))
        return result;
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
    Finish(process, result);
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

ProcessResult RunProcessWith(const QString& program, const QStringList& arguments, const ProcessOptions& options)
{
    ProcessResult result;
    QProcess process;
    if (!Prepare(process, program, arguments, options.workingFolder, result))
        return result;
    if (!options.environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& v : options.environment) {
            const qsizetype eq = v.indexOf(u'=');
            if (eq > 0)
                env.insert(v.left(eq), v.mid(eq + 1));
        }
        process.setProcessEnvironment(env);
    }
    if (!options.standardOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    // Both outputs are read as they come, so a talkative child never blocks
    // for long.
    auto drain = [&] {
        if (options.standardOutput) {
            const QByteArray out = process.readAllStandardOutput();
            if (!out.isEmpty())
                options.standardOutput(out);
        }
        result.standardError += process.readAllStandardError();
    };
    QElapsedTimer tick;
    tick.start();
    while (process.state() != QProcess::NotRunning) {
        // A child that closed its output but still runs is waited for, not
        // polled.
        if (!options.standardOutput || !process.waitForReadyRead(100))
            process.waitForFinished(100);
        drain();
        if (tick.elapsed() >= 100) {
            if (options.whileWaiting)
                options.whileWaiting();
            tick.restart();
            if (options.keepRunning && !options.keepRunning()) {
                process.kill();
                process.waitForFinished(-1);
                result.stopped = true;
                break;
            }
        }
    }
    drain();
    Finish(process, result);
    return result;
}
