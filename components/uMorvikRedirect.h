#pragma once
// The process runner: starts a console program with its standard input and
// its standard output and error (merged) on pipes. The caller writes lines
// to its input, gets its output block by block through OnReadFromPipe, polls
// IsAlive (letting messages run or not) until the child has ended, then
// stops the runner or frees it.
//
// The output is read on the caller's thread: a block is delivered while the
// caller lets messages run, and whenever it asks IsAlive. By the time
// IsAlive answers false, every byte the child wrote has been delivered.
#include "platform/core/Component.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

class TMorvikRedirect : public TComponent {
public:
    // Sender is the runner; the block holds the bytes of one read, line
    // ends as the child wrote them, so appending the blocks of a run in
    // order gives the child's output byte for byte.
    using TReadEvent = std::function<void(TComponent* Sender, const QByteArray& text)>;

    explicit TMorvikRedirect(TComponent* owner = nullptr, const QString& name = QString());
    ~TMorvikRedirect() override;

    // Starts program with the arguments as they are (no shell sees them).
    // False, after the runner's messages, when the program cannot be
    // started.
    bool StartProcess(const QString& program, const QStringList& arguments);
    // The parameters as one command-line text, split into arguments at
    // blanks outside double quotes (still no shell).
    bool StartProcess(const QString& program, const QString& parameters);

    // Writes the text to the child's input, with a line feed added when it
    // does not end in one; the number of bytes written (0 for an empty text
    // or when nothing runs).
    int WriteToPipe(const QString& text);

    // True while the child of the last successful start still runs.
    bool IsAlive();

    // Closes the child's input and the pipes; a child that has not ended a
    // moment after its input closed is ended. Nothing happens when nothing
    // runs.
    void StopProcess();

    bool Running() const { return running_; }

    // The exit code of the child once IsAlive has seen it end (kept after
    // StopProcess); -1 while it runs, when it was killed or crashed, and
    // when nothing was started.
    int ExitCode() const;

    // Copied at each start: a change during a run applies to the next run.
    TReadEvent OnReadFromPipe;

    // The bytes of one read are handed over in blocks of at most this size.
    static constexpr int BlockSize = 32767;

private:
    bool CreateChildProcess(const QString& program, const QStringList& arguments);
    void deliverOutput();

    std::unique_ptr<QProcess> process_;
    TReadEvent runEvent_;
    bool running_ = false;
    int exitCode_ = -1;
};
