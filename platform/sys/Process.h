#pragma once
// Runs an outside program and waits for it: by its absolute path, with its
// arguments as a list (no shell sees them), its exit status reported.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct ProcessResult {
    // False when the program could not be started (missing, not executable).
    bool started = false;
    // True when it ended by itself; false when it crashed or was killed.
    bool exitedNormally = false;
    int exitCode = -1;
    // The system's reason when it could not be started or did not end well.
    QString error;
    // What it wrote to its standard error, when RunProcessOptions kept it.
    QByteArray standardError;
    // Stopped by its caller (ProcessOptions::keepRunning) before its end.
    bool stopped = false;

    bool Succeeded() const { return started && exitedNormally && exitCode == 0; }
};

// Starts `program` (an absolute path) with `arguments` in `workingFolder`
// (the current folder when empty) and waits until it ends. A relative path
// is refused without starting anything.
ProcessResult RunProcess(const QString& program, const QStringList& arguments,
                         const QString& workingFolder = QString());

// The same, keeping what the program writes on its standard output in
// `output` (its error output goes where ours goes).
ProcessResult RunProcessOutput(const QString& program, const QStringList& arguments, QByteArray& output,
                               const QString& workingFolder = QString());

// How RunProcessWith runs the program beyond its path and arguments.
struct ProcessOptions {
    QString workingFolder;
    // Variables added to the child's environment only ("NAME=value"): a
    // password travels here, never on the command line.
    QStringList environment;
    // The child's standard output handed over as it comes, in order, on the
    // calling thread (none: it is thrown away); the child waits on a full
    // pipe while this runs, so no more than a pipe's worth is ever held
    // back. Its standard error is kept apart in ProcessResult::standardError.
    std::function<void(const QByteArray&)> standardOutput;
    // Called about every 100 ms while the child runs (the caller keeps its
    // window alive).
    std::function<void()> whileWaiting;
    // Asked as often: false stops the child (killed, and waited for), and
    // the result says it was stopped.
    std::function<bool()> keepRunning;
};

ProcessResult RunProcessWith(const QString& program, const QStringList& arguments, const ProcessOptions& options);
