/*
 * Opens and reads files, reporting each failure as a returned OutsideFileError with a Romanian
 * message instead of throwing. ReadOutsideFile leaves the checks of kind and size to
 * OpenOutsideFile, then enforces the bound again while reading in blocks. On Unix the checks look
 * at the descriptor already opened; elsewhere they look at the path before opening. A
 * default-constructed error has kind None, tests as false and means success.
 */
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString OutsideShown(const QString& path) { return QDir::toNativeSeparators(path); }

OutsideFileError OutsideFailure(OutsideFileError::Kind kind, const QString& message) { return {kind, message}; }

OutsideFileError OutsideCannotOpen(const QString& path, const QString& why)
{
    return OutsideFailure(OutsideFileError::CannotOpen, QStringLiteral("Nu pot deschide fisierul %1: %2").arg(OutsideShown(path), why));
}

OutsideFileError OutsideNotRegular(const QString& path)
{
    return OutsideFailure(OutsideFileError::NotRegular,
                 QStringLiteral("%1 nu este un fisier obisnuit (este un dispozitiv, o conducta sau un director) si nu "
                                "poate fi citit.")
                     .arg(OutsideShown(path)));
}

OutsideFileError OutsideTooLarge(const QString& path, qint64 maxBytes)
{
    // Whole megabytes are shown from 1024 * 1024 up, rounded down: 1500000 reads as "1 MB", while
    // 1000 reads as "1000 octeti".
    const QString limita = maxBytes >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(maxBytes / (1024 * 1024))
                                                   : QStringLiteral("%1 octeti").arg(maxBytes);
    return OutsideFailure(OutsideFileError::TooLarge,
                 QStringLiteral("Fisierul %1 este prea mare (mai mult de %2) si nu poate fi citit.").arg(OutsideShown(path), limita));
}

}  // namespace

OutsideFileError OpenOutsideFile(QFile& file, const QString& path, qint64 maxBytes)
{
    // QFile does not accept a new name while it is open.
    if (file.isOpen())
        file.close();
    file.setFileName(path);
    qint64 size = 0;
#ifdef Q_OS_UNIX
    // Opened without waiting and looked at through the descriptor itself:
    // what is read is what was looked at.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Copied at once, since the calls that build the message may change errno.
        const int why = errno;
        return OutsideCannotOpen(path, why == ENOENT   ? QStringLiteral("nu exista")
                                       : why == EACCES ? QStringLiteral("nu aveti dreptul sa-l cititi")
                                                       : QString::fromLocal8Bit(std::strerror(why)));
    }
    struct stat st {};
    // A failed fstat is reported as not regular too. The descriptor has no owner yet, so it is
    // closed by hand.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OutsideNotRegular(path);
    }
    // Non-blocking mode was needed only for the open itself. A result of -1 is not a set of flags
    // and must not be written back.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // AutoCloseHandle passes the descriptor to file, which closes it from then on. If this open
    // fails, it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return OutsideCannotOpen(path, file.errorString());
    }
    size = qint64(st.st_size);
#else
    const QFileInfo info(path);
    // A missing file is let through, so that the open below gives the reason.
    if (info.exists() && !info.isFile())
        return OutsideNotRegular(path);
    if (!file.open(QIODevice::ReadOnly))
        return OutsideCannotOpen(path, file.errorString());
    size = file.size();
#endif
    // A file of exactly maxBytes is accepted. On refusal the caller gets file back closed.
    if (maxBytes > 0 && size > maxBytes) {
        file.close();
        return OutsideTooLarge(path, maxBytes);
    }
    return {};
}

// Whatever the failure, bytes comes back empty, never with part of the file.
OutsideFileError ReadOutsideFile(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    QFile f;
    if (OutsideFileError e = OpenOutsideFile(f, path, maxBytes))
        return e;
    // One byte past the bound tells a file that grew meanwhile.
    const qint64 limit = maxBytes > 0 ? maxBytes + 1 : std::numeric_limits<qint64>::max();
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // With maxBytes 100 the limit is 101: a file of 100 bytes is followed by a request for 1
        // that yields 0, while a 101st byte trips the check below. The request is never for 0
        // bytes, so n == 0 can only mean the end of the file.
        const qint64 n = f.read(block.data(), std::min<qint64>(block.size(), limit - bytes.size()));
        if (n < 0) {
            bytes.clear();
            return OutsideFailure(OutsideFileError::ReadFailed,
                         QStringLiteral("Eroare la citirea fisierului %1: %2").arg(OutsideShown(path), f.errorString()));
        }
        if (n == 0)
            break;
        bytes.append(block.constData(), n);
        if (maxBytes > 0 && bytes.size() > maxBytes) {
            bytes.clear();
            return OutsideTooLarge(path, maxBytes);
        }
    }
    return {};
}
