#pragma once
// Files that come from outside the program (a file the clerk picks, another
// program's file): only a regular file is read. A device, a pipe, a socket
// or a folder under that name is refused before anything is read from it
// (a pipe without a writer would hang the open, a device would give bytes
// for ever), and no more than a bound is ever read. Every failure comes
// back as a message for the clerk.
#include <QByteArray>
#include <QString>

class QFile;

struct OutsideFileError {
    enum Kind {
        None,
        CannotOpen,  // missing, or no right to read it
        NotRegular,  // a device, a pipe, a socket, a folder
        TooLarge,    // more than the reader's bound
        ReadFailed,
    };
    Kind kind = None;
    QString message;  // for the clerk, naming the file

    explicit operator bool() const { return kind != None; }
};

// Opens `path` for reading into `file` (a link to a regular file counts as
// one); never blocks. `maxBytes` (0: no bound) refuses a larger file.
OutsideFileError OpenOutsideFile(QFile& file, const QString& path, qint64 maxBytes = 0);

// The whole file, at most `maxBytes`: one that grows past the bound while
// it is read is refused too.
OutsideFileError ReadOutsideFile(const QString& path, qint64 maxBytes, QByteArray& bytes);
