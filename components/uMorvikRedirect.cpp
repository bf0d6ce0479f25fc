#include "components/uMorvikRedirect.h"

#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QProcess>

namespace {
// How long a start may take before the program counts as unstartable, and
// how long a stopped child gets to end on its own, and to go once killed.
constexpr int kRedirectStartMs = 30000;
constexpr int kRedirectReapMs = 5000;
constexpr int kRedirectGraceMs = 200;
}  // namespace

TMorvikRedirect::TMorvikRedirect(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TMorvikRedirect::~TMorvikRedirect()
{
    if (running_)
        StopProcess();
}

bool TMorvikRedirect::StartProcess(const QString& program, const QString& parameters)
{
    return StartProcess(program, QProcess::splitCommand(parameters));
}

bool TMorvikRedirect::StartProcess(const QString& program, const QStringList& arguments)
{
    // One child at a time: a new start ends the run before it.
    if (running_)
        StopProcess();
    if (!CreateChildProcess(program, arguments)) {
        ShowMessage(QStringLiteral("Create process failed"));
        return false;
    }
    running_ = true;
    return true;
}

bool TMorvikRedirect::CreateChildProcess(const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    // Standard error goes where standard output goes, as one pipe.
    process->setProcessChannelMode(QProcess::MergedChannels);
    runEvent_ = OnReadFromPipe;
    QObject::connect(process.get(), &QProcess::readyReadStandardOutput, process.get(),
                     Guarded([this] { deliverOutput(); }));
    process->start(program, arguments, QIODevice::ReadWrite);
    if (!process->waitForStarted(kRedirectStartMs)) {
        const QString reason = process->error() == QProcess::FailedToStart
                                   ? QStringLiteral("Programul nu exista sau nu se poate executa: ")
                                   : QStringLiteral("Programul nu a pornit: ");
        process->kill();
        process->waitForFinished(kRedirectReapMs);
        ShowMessage(QStringLiteral("CreateProcess failed") + u'\n' + reason + QDir::toNativeSeparators(program));
        runEvent_ = nullptr;
        return false;
    }
    process_ = std::move(process);
    exitCode_ = -1;
    return true;
}

void TMorvikRedirect::deliverOutput()
{
    if (!process_)
        return;
    const QByteArray data = process_->readAllStandardOutput();
    if (!runEvent_)
        return;
    for (qsizetype at = 0; at < data.size(); at += BlockSize)
        runEvent_(this, data.mid(at, BlockSize));
}

int TMorvikRedirect::WriteToPipe(const QString& text)
{
    if (text.isEmpty() || !running_ || !process_)
        return 0;
    QByteArray bytes = text.toUtf8();
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    const qint64 written = process_->write(bytes);
    if (written <= 0)
        return 0;
    // Handed to the child now: callers may wait without letting messages run.
    while (process_->bytesToWrite() > 0 && process_->waitForBytesWritten(kRedirectStartMs)) {
    }
    return int(written);
}

bool TMorvikRedirect::IsAlive()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return false;
    // Takes in what the child wrote and notices its end, even when the
    // caller does not let messages run.
    process_->waitForFinished(0);
    return process_->state() != QProcess::NotRunning;
}

void TMorvikRedirect::StopProcess()
{
    if (!running_)
        return;
    running_ = false;
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // The child sees the end of its input and gets a moment to end on
        // its own; what it wrote meanwhile still reaches the event.
        process_->closeWriteChannel();
        process_->waitForFinished(kRedirectGraceMs);
    }
    if (process_->state() != QProcess::NotRunning) {
        // Its pipes are gone: a child still running has nothing left to do.
        runEvent_ = nullptr;
        process_->kill();
        process_->waitForFinished(kRedirectReapMs);
        exitCode_ = -1;
    } else {
        exitCode_ = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    }
    process_.reset();
    runEvent_ = nullptr;
}

int TMorvikRedirect::ExitCode() const
{
    if (!process_)
        return exitCode_;
    if (process_->state() != QProcess::NotRunning)
        return -1;
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}
