#include "platform/sys/FolderPrivat.h"

#include "platform/sys/ScriereFisiere.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A run's folder is "<pid>-<random>" beside its lock "<pid>-<random>.lacat";
// the lock is made first and held (flock) for the run's whole life, so a
// folder whose lock can be taken, or that has none, belongs to no live run.
const QString SufixLacat = QStringLiteral(".lacat");

struct Stare {
    std::mutex m;
    QString baza;    // set by the tests; empty: the default
    QString folder;  // this run's
    QString lacat;
    int fdLacat = -1;
    // A run that ends as it should takes its folder with it.
    ~Stare();
};

Stare& stare()
{
    static Stare s;
    return s;
}

QString BazaImplicita()
{
    const QString date = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return date.isEmpty() ? QString() : date + QStringLiteral("/kelbo/temporar");
}

QString Baza(const Stare& s) { return s.baza.isEmpty() ? BazaImplicita() : s.baza; }

QByteArray CaleFs(const QString& c) { return QFile::encodeName(c); }

// A folder of the user's own that only he may enter.
bool FolderAlUtilizatorului(const QString& f)
{
    if (!QDir().mkpath(f))
        return false;
    struct stat st {};
    if (lstat(CaleFs(f).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || chmod(CaleFs(f).constData(), 0700) == 0;
}

// A dead run's folder: what its records name is undone, then it goes.
void StergeRulare(const QString& folder)
{
    const QDir d(folder);
    for (const QString& j : d.entryList({QStringLiteral("*.jurnal")}, QDir::Files | QDir::Hidden))
        RefaJurnalScriere(d.filePath(j));
    QDir(folder).removeRecursively();
}

void CurataBaza(const QString& baza, const QString& alMeu)
{
    const QDir d(baza);
    for (const QString& lacat : d.entryList({QLatin1Char('*') + SufixLacat}, QDir::Files | QDir::Hidden)) {
        const QString nume = lacat.chopped(SufixLacat.size());
        if (nume == alMeu)
            continue;
        const QByteArray cale = CaleFs(d.filePath(lacat));
        const int fd = open(cale.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Held: the run lives.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        StergeRulare(d.filePath(nume));
        unlink(cale.constData());
        close(fd);
    }
    // A folder without its lock: a cleaning that stopped midway.
    for (const QString& f : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (f != alMeu && !QFileInfo::exists(d.filePath(f + SufixLacat)))
            StergeRulare(d.filePath(f));
}

// This run's folder given up (its lock released).
void Elibereaza(Stare& s)
{
    if (s.fdLacat >= 0) {
        QDir(s.folder).removeRecursively();
        unlink(CaleFs(s.lacat).constData());
        close(s.fdLacat);
    }
    s.folder.clear();
    s.lacat.clear();
    s.fdLacat = -1;
}

Stare::~Stare() { Elibereaza(*this); }

QString NumeRulare(const Stare& s) { return s.folder.isEmpty() ? QString() : QFileInfo(s.folder).fileName(); }

QString FaFolder(Stare& s)
{
    const QString baza = Baza(s);
    if (baza.isEmpty() || !FolderAlUtilizatorului(baza))
        return {};
    for (int incercare = 0; incercare < 20; ++incercare) {
        const QString nume = QString::number(getpid()) + u'-' + NumeAleator();
        const QString lacat = baza + u'/' + nume + SufixLacat;
        const int fd = open(CaleFs(lacat).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const QString folder = baza + u'/' + nume;
        // Another start may have taken the lock for a dead run's between
        // the open and the flock, and removed it: then another name.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            unlink(CaleFs(lacat).constData());
            close(fd);
            if (e == EWOULDBLOCK)
                continue;
            return {};
        }
        struct stat deschis {}, pusLaLoc {};
        if (fstat(fd, &deschis) != 0 || stat(CaleFs(lacat).constData(), &pusLaLoc) != 0 ||
            deschis.st_ino != pusLaLoc.st_ino) {
            close(fd);
            continue;
        }
        if (mkdir(CaleFs(folder).constData(), 0700) != 0 ||
            chmod(CaleFs(folder).constData(), 0700) != 0) {
            rmdir(CaleFs(folder).constData());
            unlink(CaleFs(lacat).constData());
            close(fd);
            return {};
        }
        s.folder = folder;
        s.lacat = lacat;
        s.fdLacat = fd;
        CurataBaza(baza, nume);
        return folder;
    }
    return {};
}

}  // namespace

QString NumeAleator()
{
    static const char litere[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString r;
    for (int i = 0; i < 10; ++i)
        r += QLatin1Char(litere[QRandomGenerator::system()->bounded(36)]);
    return r;
}

QString FolderPrivat()
{
    Stare& s = stare();
    const std::lock_guard<std::mutex> l(s.m);
    if (!s.folder.isEmpty() && QFileInfo(s.folder).isDir())
        return s.folder;
    // Made anew when something removed it.
    Elibereaza(s);
    return FaFolder(s);
}

void CurataFolderPrivat()
{
    Stare& s = stare();
    const std::lock_guard<std::mutex> l(s.m);
    if (s.folder.isEmpty())
        FaFolder(s);
    else
        CurataBaza(Baza(s), NumeRulare(s));
}

void SetBazaFolderPrivat(const QString& baza)
{
    Stare& s = stare();
    const std::lock_guard<std::mutex> l(s.m);
    Elibereaza(s);
    s.baza = baza;
}

QString BazaFolderPrivat()
{
    Stare& s = stare();
    const std::lock_guard<std::mutex> l(s.m);
    return Baza(s);
}
