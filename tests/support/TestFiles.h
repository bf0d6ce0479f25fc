#pragma once
// Files and folders for tests: a temporary working folder that is also the
// program's folder while it lives, and small file helpers.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempWorkDir {
public:
    // Makes a new empty folder the current folder and the program's folder.
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previousCwd_;
};

void WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);

// The source tree (for the project's own data and SQL files) and the
// folder of the programs built (with the files the build makes beside
// them): the folders of this build, unless KELBO_SOURCE_DIR or
// KELBO_BIN_DIR name others, so that a test program runs alone too.
QString SourceDir();
QString BinDir();

// A script of db/ as the program carries it: the company schema script is
// the one the build joins (tables, upgrade steps, calculation functions),
// the public one carries it in its functions; any other is the source file.
QString DbScript(const QString& file);

}  // namespace testsupport
