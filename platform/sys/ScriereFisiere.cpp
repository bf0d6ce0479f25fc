#include "platform/sys/ScriereFisiere.h"

#include "platform/core/Exceptions.h"
#include "platform/sys/FolderPrivat.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<void()> InainteDeInlocuire;
std::function<void(const QString& tinta)> LaInlocuireFisier;
std::function<void()> DupaInlocuire;

namespace {

// What a set's record holds, a line each, the paths in hex:
//   T <temporary>            a temporary file made beside its target
//   B <earlier> <target>     the earlier file kept under a second name
//   I <target> <dev> <ino>   the new file about to replace the target
//   F                        every file in place
// Beside a target, only names starting so are ever removed.
const QString PrefixAlaturi = QStringLiteral(".kelbo-");

QByteArray Cale(const QString& c) { return QFile::encodeName(c); }

QString Motiv(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

[[noreturn]] void Eroare(const QString& tinta, int e)
{
    throw Exception(QStringLiteral("Fisierul \"%1\" nu poate fi scris: %2").arg(tinta, Motiv(e)));
}

bool AcelasiSistem(const QString& a, const QString& b)
{
    struct stat x {}, y {};
    return stat(Cale(a).constData(), &x) == 0 && stat(Cale(b).constData(), &y) == 0 && x.st_dev == y.st_dev;
}

// A file nobody else has made: the system gives it 0666 less the umask,
// as any new file of the user.
int FisierNou(const QString& cale) { return open(Cale(cale).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }

bool ScrieTot(int fd, const QByteArray& continut)
{
    const char* p = continut.constData();
    qsizetype ramas = continut.size();
    while (ramas > 0) {
        const ssize_t n = write(fd, p, size_t(ramas));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        ramas -= n;
    }
    return true;
}

bool PeDisc(const QString& cale)
{
    const int fd = open(Cale(cale).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool NumeAlaturi(const QString& cale) { return QFileInfo(cale).fileName().startsWith(PrefixAlaturi); }

QString Folder(const QString& tinta) { return QFileInfo(tinta).absolutePath(); }

QString Extensie(const QString& tinta)
{
    const QString s = QFileInfo(tinta).suffix();
    return s.isEmpty() ? QString() : u'.' + s;
}

QByteArray Hex(const QString& cale) { return Cale(cale).toHex(); }
QString DinHex(const QByteArray& h) { return QFile::decodeName(QByteArray::fromHex(h)); }

}  // namespace

ScriereFisiere::ScriereFisiere() = default;

ScriereFisiere::~ScriereFisiere() { Renunta(); }

// This run's private folder; without it nothing is written (what a run
// killed midway leaves beside a target is found again only through it).
QString Privat(const QString& tinta)
{
    const QString privat = FolderPrivat();
    if (privat.isEmpty())
        throw Exception(QStringLiteral("Fisierul \"%1\" nu poate fi scris: folderul privat al programului, %2, nu "
                                       "poate fi folosit (trebuie sa fie un folder al utilizatorului, numai al lui, "
                                       "nu o legatura spre alt loc).")
                            .arg(tinta, BazaFolderPrivat()));
    return privat;
}

void ScriereFisiere::Noteaza(const QByteArray& linie, const QString& tinta)
{
    if (jurnal_.isEmpty())
        jurnal_ = Privat(tinta) + u'/' + NumeAleator() + QStringLiteral(".jurnal");
    const int fd = open(Cale(jurnal_).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        Eroare(tinta, errno);
    const bool scris = ScrieTot(fd, linie + '\n');
    const int e = errno;
    close(fd);
    if (!scris)
        Eroare(tinta, e);
}

ScriereFisiere::Fisier ScriereFisiere::Nou(const QString& tinta, bool alaturi)
{
    const QString folder = Folder(tinta);
    if (!QFileInfo(folder).isDir())
        Eroare(tinta, ENOENT);
    const QString privat = Privat(tinta);
    // Built in the private folder when a rename can bring it over.
    const bool inPrivat = !alaturi && AcelasiSistem(privat, folder);
    for (int incercare = 0; incercare < 100; ++incercare) {
        const QString cale = (inPrivat ? privat + u'/' : folder + u'/' + PrefixAlaturi) + NumeAleator() + Extensie(tinta);
        if (!inPrivat)
            Noteaza("T " + Hex(cale), tinta);
        const int fd = FisierNou(cale);
        if (fd >= 0) {
            close(fd);
            return {tinta, cale, !inPrivat};
        }
        if (errno != EEXIST)
            Eroare(tinta, errno);
    }
    Eroare(tinta, EEXIST);
}

QString ScriereFisiere::Temporar(const QString& tinta)
{
    fisiere_.push_back(Nou(QFileInfo(tinta).absoluteFilePath(), false));
    return fisiere_.back().temporar;
}

namespace {

void ScrieIn(const QString& cale, const QString& tinta, const QByteArray& continut)
{
    const int fd = open(Cale(cale).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        Eroare(tinta, errno);
    const bool ok = ScrieTot(fd, continut);
    const int e = errno;
    close(fd);
    if (!ok)
        Eroare(tinta, e);
}

}  // namespace

void ScriereFisiere::Scrie(const QString& tinta, const QByteArray& continut)
{
    const QString cale = Temporar(tinta);
    ScrieIn(cale, fisiere_.back().tinta, continut);
}

namespace {

// The earlier file kept under a second name: a hard link, so the target
// never goes missing; where the file system has none, the file itself is
// moved aside (`mutat`). The second name is in the private folder when it
// is on the target's file system, so that nothing of it is ever left beside
// the target; else beside it, under a hidden name. One file system under
// two mounts looks the same but links across neither: beside it then too.
QString PuneDeoparte(const QString& tinta, bool& mutat, const std::function<void(const QByteArray&)>& noteaza)
{
    const QString privat = Privat(tinta);
    QString loc = AcelasiSistem(privat, Folder(tinta)) ? privat : Folder(tinta);
    for (int incercare = 0; incercare < 100; ++incercare) {
        const QString vechi = loc + u'/' + PrefixAlaturi + NumeAleator() + QStringLiteral(".vechi");
        noteaza("B " + Hex(vechi) + ' ' + Hex(tinta));
        if (link(Cale(tinta).constData(), Cale(vechi).constData()) == 0) {
            mutat = false;
            return vechi;
        }
        if (errno == EEXIST)
            continue;
        if (errno == EXDEV && loc != Folder(tinta)) {
            loc = Folder(tinta);
            continue;
        }
        if (rename(Cale(tinta).constData(), Cale(vechi).constData()) == 0) {
            mutat = true;
            return vechi;
        }
        Eroare(tinta, errno);
    }
    Eroare(tinta, EEXIST);
}

// The folders of a set locked (flock) while its files replace their
// targets: another run writing the same set waits, so that the folder never
// holds files of both. Taken in the order of their paths, so two runs never
// wait for each other. A file system without such locks writes without.
class LacateFoldere {
public:
    explicit LacateFoldere(QStringList foldere)
    {
        foldere.sort();
        foldere.removeDuplicates();
        for (const QString& f : foldere) {
            const int fd = open(Cale(f).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            fd_.push_back(fd);
        }
    }
    ~LacateFoldere()
    {
        for (const int fd : fd_)
            close(fd);
    }
    LacateFoldere(const LacateFoldere&) = delete;
    LacateFoldere& operator=(const LacateFoldere&) = delete;

private:
    std::vector<int> fd_;
};

}  // namespace

void ScriereFisiere::Aduce(Fisier& f)
{
    struct stat nou {};
    if (stat(Cale(f.temporar).constData(), &nou) != 0)
        Eroare(f.tinta, errno);
    Noteaza("I " + Hex(f.tinta) + ' ' + QByteArray::number(qulonglong(nou.st_dev)) + ' ' +
                QByteArray::number(qulonglong(nou.st_ino)),
            f.tinta);
    if (LaInlocuireFisier)
        LaInlocuireFisier(f.tinta);
    if (rename(Cale(f.temporar).constData(), Cale(f.tinta).constData()) == 0)
        return;
    if (errno != EXDEV || f.alaturi)
        Eroare(f.tinta, errno);
    // One file system under two mounts: the file is copied beside its
    // target first.
    QFile sursa(f.temporar);
    if (!sursa.open(QIODevice::ReadOnly))
        Eroare(f.tinta, EIO);
    const QByteArray continut = sursa.readAll();
    sursa.close();
    const QString privat = f.temporar;
    f = Nou(f.tinta, true);
    unlink(Cale(privat).constData());
    ScrieIn(f.temporar, f.tinta, continut);
    if (!PeDisc(f.temporar))
        Eroare(f.tinta, errno);
    Aduce(f);
}

void ScriereFisiere::Inlocuieste()
{
    for (const Fisier& f : fisiere_)
        if (!PeDisc(f.temporar))
            Eroare(f.tinta, errno);
    if (InainteDeInlocuire)
        InainteDeInlocuire();
    QStringList foldere;
    for (const Fisier& f : fisiere_)
        foldere << Folder(f.tinta);
    const LacateFoldere lacate(foldere);

    struct Pas {
        const Fisier* f;
        QString vechi;  // the earlier file's second name; empty when there was none
        bool mutat = false;
        bool inlocuit = false;
    };
    std::vector<Pas> pasi;
    try {
        for (Fisier& f : fisiere_) {
            Pas p{&f, {}, false, false};
            struct stat st {};
            if (lstat(Cale(f.tinta).constData(), &st) == 0) {
                if (S_ISDIR(st.st_mode))
                    Eroare(f.tinta, EISDIR);
                p.vechi = PuneDeoparte(f.tinta, p.mutat, [&](const QByteArray& l) { Noteaza(l, f.tinta); });
            } else if (errno != ENOENT) {
                Eroare(f.tinta, errno);
            }
            pasi.push_back(p);
            Aduce(f);
            pasi.back().inlocuit = true;
        }
    } catch (...) {
        // The earlier set back, the last file first.
        for (auto p = pasi.rbegin(); p != pasi.rend(); ++p) {
            const QByteArray tinta = Cale(p->f->tinta), vechi = Cale(p->vechi);
            if (p->vechi.isEmpty()) {
                if (p->inlocuit)
                    unlink(tinta.constData());
            } else if (p->inlocuit || p->mutat) {
                rename(vechi.constData(), tinta.constData());
            } else {
                unlink(vechi.constData());
            }
        }
        throw;
    }
    if (DupaInlocuire)
        DupaInlocuire();
    try {
        Noteaza("F", fisiere_.front().tinta);
    } catch (const Exception&) {
        // The set is in place; a record that cannot say so is undone with
        // the earlier files below.
    }
    inlocuit_ = true;
    for (const Pas& p : pasi)
        if (!p.vechi.isEmpty())
            unlink(Cale(p.vechi).constData());
    Renunta();
}

void ScriereFisiere::Renunta()
{
    if (!inlocuit_)
        for (const Fisier& f : fisiere_)
            unlink(Cale(f.temporar).constData());
    fisiere_.clear();
    if (!jurnal_.isEmpty())
        unlink(Cale(jurnal_).constData());
    jurnal_.clear();
}

void ScrieFisierIntreg(const QString& tinta, const QByteArray& continut)
{
    ScriereFisiere s;
    s.Scrie(tinta, continut);
    s.Inlocuieste();
}

void RefaJurnalScriere(const QString& jurnal)
{
    QFile f(jurnal);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QList<QString> temporare;
    QList<std::pair<QString, QString>> vechi;  // earlier file, target
    QHash<QString, std::pair<qulonglong, qulonglong>> noi;
    bool gata = false;
    for (const QByteArray& linie : f.readAll().split('\n')) {
        const QList<QByteArray> p = linie.split(' ');
        if (p.value(0) == "T" && p.size() == 2)
            temporare << DinHex(p[1]);
        else if (p.value(0) == "B" && p.size() == 3)
            vechi.append({DinHex(p[1]), DinHex(p[2])});
        else if (p.value(0) == "I" && p.size() == 4)
            noi.insert(DinHex(p[1]), {p[2].toULongLong(), p[3].toULongLong()});
        else if (p.value(0) == "F")
            gata = true;
    }
    for (const QString& t : temporare)
        if (NumeAlaturi(t))
            unlink(Cale(t).constData());
    for (const auto& [v, tinta] : vechi) {
        if (!NumeAlaturi(v))
            continue;
        struct stat sv {};
        if (lstat(Cale(v).constData(), &sv) != 0)
            continue;
        struct stat st {};
        const bool exista = lstat(Cale(tinta).constData(), &st) == 0;
        const auto n = noi.constFind(tinta);
        const bool alNostru = exista && n != noi.cend() && qulonglong(st.st_dev) == n->first &&
                              qulonglong(st.st_ino) == n->second;
        // An unfinished set gets its earlier file back where the new one is
        // still the one this writer put there, or where none stands.
        if (!gata && (alNostru || !exista))
            rename(Cale(v).constData(), Cale(tinta).constData());
        else
            unlink(Cale(v).constData());
    }
    if (!gata)
        for (auto n = noi.cbegin(); n != noi.cend(); ++n) {
            bool aveaVechi = false;
            for (const auto& [v, tinta] : vechi)
                aveaVechi = aveaVechi || tinta == n.key();
            struct stat st {};
            // A file that had no earlier one goes, when it is still ours.
            if (!aveaVechi && lstat(Cale(n.key()).constData(), &st) == 0 && qulonglong(st.st_dev) == n->first &&
                qulonglong(st.st_ino) == n->second)
                unlink(Cale(n.key()).constData());
        }
    f.close();
    QFile::remove(jurnal);
}
