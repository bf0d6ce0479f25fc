#pragma once
// Runs an outside program and waits for it: by its absolute path, with its
// arguments as a list (no shell sees them), its exit status reported.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProcessResult {
    // False when the program could not be started (missing, not executable).
    bool started = false;
    // True when it ended by itself; false when it crashed or was killed.
    bool exitedNormally = false;
    int exitCode = -1;
    // The system's reason when it could not be started or did not end well.
    QString error;

    bool Succeeded() const { return started && exitedNormally && exitCode == 0; }
};

// Starts `program` (an absolute path) with `arguments` in `workingFolder`
// (the current folder when empty) and waits until it ends. A relative path
// is refused without starting anything.
ProcessResult RunProcess(const QString& program, const QStringList& arguments,
                         const QString& workingFolder = QString());

// The same, with what the program writes on its standard output kept in
// `output` (its errors still go where ours go).
ProcessResult RunProcessOutput(const QString& program, const QStringList& arguments, QByteArray& output,
                               const QString& workingFolder = QString());
