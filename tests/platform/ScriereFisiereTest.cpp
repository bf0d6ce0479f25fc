// The writer of the files other programs read: a set of files replaces its
// targets together or not at all, each file gets the mode any new file of
// the user gets, and a run killed midway leaves nothing behind once the
// next start has cleaned the private folder.
#include "platform/core/Exceptions.h"
#include "platform/sys/FolderPrivat.h"
#include "platform/sys/ScriereFisiere.h"

#include "tests/support/Asteapta.h"
#include "tests/support/Copil.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Every entry of a folder, hidden ones too.
QStringList Continut(const QString& folder)
{
    QStringList l = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    l.sort();
    return l;
}

int Mod(const QString& cale)
{
    struct stat st {};
    return stat(QFile::encodeName(cale).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace

// The private folder of the test under a folder of its own, given back at
// the end; the umask put back too.
class ScriereFisiereTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(baza_.isValid());
        SetBazaFolderPrivat(baza_.filePath(QStringLiteral("temporar")));
        umask_ = umask(022);
    }
    void TearDown() override
    {
        LaInlocuireFisier = {};
        InainteDeInlocuire = {};
        DupaInlocuire = {};
        umask(umask_);
        SetBazaFolderPrivat(QString());
    }
    // The runs' folders and locks in the private base, this run's included.
    QStringList Rulari() const { return Continut(baza_.filePath(QStringLiteral("temporar"))); }

    QTemporaryDir baza_;
    mode_t umask_ = 022;
};

TEST_F(ScriereFisiereTest, NewAndReplacedFilesTakeTheModeOfTheUmask)
{
    QTemporaryDir dir;
    const QString nou = dir.filePath(QStringLiteral("nou.dbf")), vechi = dir.filePath(QStringLiteral("vechi.txt"));
    WriteFile(vechi, "vechi");
    ASSERT_EQ(chmod(QFile::encodeName(vechi).constData(), 0600), 0);
    for (const auto& [masca, mod] : {std::pair{mode_t(022), 0644}, {mode_t(002), 0664}, {mode_t(027), 0640}}) {
        umask(masca);
        ScriereFisiere s;
        s.Scrie(nou, "nou");
        s.Scrie(vechi, "inlocuit");
        s.Inlocuieste();
        EXPECT_EQ(Mod(nou), mod) << masca;
        EXPECT_EQ(Mod(vechi), mod) << masca;
        EXPECT_EQ(ReadFile(vechi), QByteArray("inlocuit"));
        // Nothing but the two files, in the folder or the private one.
        EXPECT_EQ(Continut(dir.path()), (QStringList{"nou.dbf", "vechi.txt"}));
        EXPECT_EQ(Continut(FolderPrivat()), QStringList());
    }
}

TEST_F(ScriereFisiereTest, AFailureAtTheSecondFileLeavesTheEarlierSetWhole)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("cap1.dbf")), b = dir.filePath(QStringLiteral("cap2.dbf")),
                  c = dir.filePath(QStringLiteral("a11.dbf"));
    WriteFile(a, "vechi cap1");
    WriteFile(b, "vechi cap2");
    // Each place the writing can stop: before any file moves, at the
    // second file, at the third (whose target had no earlier file).
    for (const QString& oprire : {QString(), b, c}) {
        std::vector<QString> vazute;
        LaInlocuireFisier = [&](const QString& tinta) {
            vazute.push_back(QFileInfo(tinta).fileName());
            if (tinta == oprire)
                throw std::runtime_error("disc plin");
        };
        InainteDeInlocuire = [&] {
            if (oprire.isEmpty())
                throw std::runtime_error("disc plin");
        };
        {
            ScriereFisiere s;
            s.Scrie(a, "nou cap1");
            s.Scrie(b, "nou cap2");
            s.Scrie(c, "nou a11");
            EXPECT_THROW(s.Inlocuieste(), std::runtime_error);
        }
        EXPECT_EQ(ReadFile(a), QByteArray("vechi cap1")) << oprire.toStdString();
        EXPECT_EQ(ReadFile(b), QByteArray("vechi cap2")) << oprire.toStdString();
        EXPECT_EQ(Continut(dir.path()), (QStringList{"cap1.dbf", "cap2.dbf"})) << oprire.toStdString();
        EXPECT_EQ(Continut(FolderPrivat()), QStringList());
        if (oprire == c) {
            EXPECT_EQ(vazute, (std::vector<QString>{"cap1.dbf", "cap2.dbf", "a11.dbf"}));
        }
    }
    // And without a failure the whole set is in place.
    LaInlocuireFisier = {};
    InainteDeInlocuire = {};
    ScriereFisiere s;
    s.Scrie(a, "nou cap1");
    s.Scrie(b, "nou cap2");
    s.Scrie(c, "nou a11");
    s.Inlocuieste();
    EXPECT_EQ(ReadFile(a), QByteArray("nou cap1"));
    EXPECT_EQ(ReadFile(b), QByteArray("nou cap2"));
    EXPECT_EQ(ReadFile(c), QByteArray("nou a11"));
    EXPECT_EQ(Continut(dir.path()), (QStringList{"a11.dbf", "cap1.dbf", "cap2.dbf"}));
}

TEST_F(ScriereFisiereTest, AFolderThatIsMissingOrATargetThatIsAFolderIsRefused)
{
    QTemporaryDir dir;
    ScriereFisiere s;
    EXPECT_THROW(s.Temporar(dir.filePath(QStringLiteral("lipsa/a.txt"))), std::exception);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rez")));
    s.Scrie(dir.filePath(QStringLiteral("rez")), "x");
    EXPECT_THROW(s.Inlocuieste(), std::exception);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("rez"))).isDir());
    EXPECT_EQ(Continut(dir.path()), QStringList{"rez"});
}

// ---- a run killed midway --------------------------------------------------------------------

namespace {

// The child's part: writes a set of two files into KELBO_TEST_FOLDER, its
// private folder under KELBO_TEST_BAZA, and dies (SIGKILL) where its part
// says: "inainte" once both files are made, "intre" as the second one is
// about to replace its target, "dupa" once both have replaced theirs,
// "asteapta" stays alive (its files made) until it is killed; "normal"
// writes them and ends as a run should.
void JoacaRolul(const QString& rol)
{
    SetBazaFolderPrivat(qEnvironmentVariable("KELBO_TEST_BAZA"));
    const QDir dir(qEnvironmentVariable("KELBO_TEST_FOLDER"));
    const QString a = dir.filePath(QStringLiteral("cap1.dbf")), b = dir.filePath(QStringLiteral("cap2.dbf"));
    InainteDeInlocuire = [&] {
        if (rol == QLatin1String("inainte"))
            raise(SIGKILL);
        if (rol == QLatin1String("asteapta")) {
            WriteFile(dir.filePath(QStringLiteral("gata")), "");
            for (;;)
                pause();
        }
    };
    LaInlocuireFisier = [&](const QString& tinta) {
        if (rol == QLatin1String("intre") && tinta == b)
            raise(SIGKILL);
    };
    DupaInlocuire = [&] {
        if (rol == QLatin1String("dupa"))
            raise(SIGKILL);
    };
    ScriereFisiere s;
    s.Scrie(a, "nou cap1");
    s.Scrie(b, "nou cap2");
    s.Inlocuieste();
}

}  // namespace

TEST(ScriereFisiereCopil, Rol)
{
    if (testsupport::RolCopil().isEmpty())
        GTEST_SKIP() << "the part of a run killed midway, played by a child of the tests below";
    JoacaRolul(testsupport::RolCopil());
}

namespace {

// Runs the child's part against `folder`; true when it died by SIGKILL.
bool Ucis(const QString& rol, const QString& folder, const QString& baza)
{
    QProcess p;
    testsupport::PornesteCopil(p, QStringLiteral("ScriereFisiereCopil.Rol"), rol, folder, baza);
    if (!p.waitForStarted(testsupport::WaitDeadlineMs))
        return false;
    if (rol == QLatin1String("asteapta")) {
        if (!testsupport::WaitUntil([&] { return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("gata"))); }))
            return false;
        // Alive: the next start of another run leaves its folder alone.
        CurataFolderPrivat();
        if (QDir(baza).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() != 2)
            return false;
        p.kill();
    }
    return testsupport::AsteaptaCopil(p) && p.exitStatus() == QProcess::CrashExit;
}

}  // namespace

TEST_F(ScriereFisiereTest, TheNextStartUndoesARunKilledMidway)
{
    const QString baza = baza_.filePath(QStringLiteral("temporar"));
    ASSERT_FALSE(FolderPrivat().isEmpty());
    for (const char* rol : {"inainte", "intre", "asteapta"}) {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("cap1.dbf")), b = dir.filePath(QStringLiteral("cap2.dbf"));
        WriteFile(a, "vechi cap1");
        WriteFile(b, "vechi cap2");
        ASSERT_TRUE(Ucis(QString::fromLatin1(rol), dir.path(), baza)) << rol;
        QFile::remove(dir.filePath(QStringLiteral("gata")));
        if (QByteArray(rol) == "intre") {
            // Killed between the two renames: a new cap1 beside the old cap2.
            EXPECT_EQ(ReadFile(a), QByteArray("nou cap1"));
            EXPECT_EQ(ReadFile(b), QByteArray("vechi cap2"));
        }
        // The dead run's folder is there until the next start.
        EXPECT_EQ(QDir(baza).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2) << rol;
        CurataFolderPrivat();
        EXPECT_EQ(ReadFile(a), QByteArray("vechi cap1")) << rol;
        EXPECT_EQ(ReadFile(b), QByteArray("vechi cap2")) << rol;
        EXPECT_EQ(Continut(dir.path()), (QStringList{"cap1.dbf", "cap2.dbf"})) << rol;
        // Only this run's folder and lock are left.
        const QString alMeu = QFileInfo(FolderPrivat()).fileName();
        EXPECT_EQ(Rulari(), (QStringList{alMeu, alMeu + QStringLiteral(".lacat")})) << rol;
    }
}

TEST_F(ScriereFisiereTest, ARunThatEndsNormallyTakesItsFolderWithIt)
{
    const QString baza = baza_.filePath(QStringLiteral("temporar"));
    const QString alMeu = QFileInfo(FolderPrivat()).fileName();
    QTemporaryDir dir;
    QProcess p;
    ASSERT_TRUE(testsupport::RuleazaCopil(p, QStringLiteral("ScriereFisiereCopil.Rol"), QStringLiteral("normal"),
                                          dir.path(), baza));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("cap2.dbf"))), QByteArray("nou cap2"));
    EXPECT_EQ(Rulari(), (QStringList{alMeu, alMeu + QStringLiteral(".lacat")}));
}

TEST_F(ScriereFisiereTest, BesideATargetOnAnotherFileSystemTheTemporaryFilesAreRecorded)
{
    // The private folder on another file system than the target (a
    // memory file system), when the machine has one: the temporary files
    // are made beside the target under a hidden name, recorded, and gone
    // after a killed run once the next start has cleaned.
    QTemporaryDir alt(QStringLiteral("/dev/shm/kelbo-test-XXXXXX"));
    struct stat x {}, y {};
    if (!alt.isValid() || stat("/dev/shm", &x) != 0 ||
        stat(QFile::encodeName(baza_.path()).constData(), &y) != 0 || x.st_dev == y.st_dev)
        GTEST_SKIP() << "no second file system to write to";
    const QString baza = baza_.filePath(QStringLiteral("temporar"));
    ASSERT_FALSE(FolderPrivat().isEmpty());
    const QString a = alt.filePath(QStringLiteral("cap1.dbf")), b = alt.filePath(QStringLiteral("cap2.dbf"));
    WriteFile(a, "vechi cap1");
    WriteFile(b, "vechi cap2");
    {
        ScriereFisiere s;
        s.Scrie(a, "nou cap1");
        EXPECT_EQ(Continut(alt.path()).size(), 3);  // the hidden temporary file beside
    }
    EXPECT_EQ(Continut(alt.path()), (QStringList{"cap1.dbf", "cap2.dbf"}));
    for (const char* rol : {"inainte", "intre"}) {
        ASSERT_TRUE(Ucis(QString::fromLatin1(rol), alt.path(), baza)) << rol;
        EXPECT_GT(Continut(alt.path()).size(), 2) << rol;
        CurataFolderPrivat();
        EXPECT_EQ(ReadFile(a), QByteArray("vechi cap1")) << rol;
        EXPECT_EQ(ReadFile(b), QByteArray("vechi cap2")) << rol;
        EXPECT_EQ(Continut(alt.path()), (QStringList{"cap1.dbf", "cap2.dbf"})) << rol;
    }
    // Written there whole, in the mode of the umask.
    umask(002);
    ScrieFisierIntreg(a, "nou cap1");
    EXPECT_EQ(ReadFile(a), QByteArray("nou cap1"));
    EXPECT_EQ(Mod(a), 0664);
    EXPECT_EQ(Continut(alt.path()), (QStringList{"cap1.dbf", "cap2.dbf"}));
}

TEST_F(ScriereFisiereTest, ThePrivateFolderIsTheUsersAlone)
{
    const QString f = FolderPrivat();
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(Mod(f), 0700);
    EXPECT_EQ(Mod(QFileInfo(f).absolutePath()), 0700);
    // Made anew when something removed it.
    ASSERT_TRUE(QDir(f).removeRecursively());
    const QString g = FolderPrivat();
    EXPECT_TRUE(QFileInfo(g).isDir());
    EXPECT_EQ(Rulari().size(), 2);
}

// Killed once the whole set is in place, before anything else: the folder
// holds the two new files and nothing more (the earlier files' second
// names are in the private folder); the next start leaves a whole set.
TEST_F(ScriereFisiereTest, AfterTheLastRenameNothingIsLeftBesideTheTargets)
{
    const QString baza = baza_.filePath(QStringLiteral("temporar"));
    ASSERT_FALSE(FolderPrivat().isEmpty());
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("cap1.dbf")), b = dir.filePath(QStringLiteral("cap2.dbf"));
    WriteFile(a, "vechi cap1");
    WriteFile(b, "vechi cap2");
    ASSERT_TRUE(Ucis(QStringLiteral("dupa"), dir.path(), baza));
    EXPECT_EQ(Continut(dir.path()), (QStringList{"cap1.dbf", "cap2.dbf"}));
    EXPECT_EQ(ReadFile(a), QByteArray("nou cap1"));
    EXPECT_EQ(ReadFile(b), QByteArray("nou cap2"));
    CurataFolderPrivat();
    EXPECT_EQ(Continut(dir.path()), (QStringList{"cap1.dbf", "cap2.dbf"}));
    const QByteArray x = ReadFile(a), y = ReadFile(b);
    EXPECT_TRUE((x == "nou cap1" && y == "nou cap2") || (x == "vechi cap1" && y == "vechi cap2")) << x.constData();
}

// A private folder that cannot be used (here a link to another place):
// nothing is written, the folder is named, the target folder is as it was.
TEST_F(ScriereFisiereTest, WithoutItsPrivateFolderNothingIsWrittenAndTheFolderIsNamed)
{
    QTemporaryDir altundeva, dir;
    const QString legatura = baza_.filePath(QStringLiteral("legatura"));
    ASSERT_TRUE(QFile::link(altundeva.path(), legatura));
    SetBazaFolderPrivat(legatura);
    ASSERT_TRUE(FolderPrivat().isEmpty());
    const QString a = dir.filePath(QStringLiteral("cap1.dbf"));
    WriteFile(a, "vechi cap1");
    try {
        ScrieFisierIntreg(a, "nou cap1");
        ADD_FAILURE() << "written without the private folder";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Fisierul \"%1\" nu poate fi scris: folderul privat al programului, %2, nu "
                                            "poate fi folosit (trebuie sa fie un folder al utilizatorului, numai al "
                                            "lui, nu o legatura spre alt loc).")
                                 .arg(a, legatura));
    }
    EXPECT_EQ(Continut(dir.path()), QStringList{"cap1.dbf"});
    EXPECT_EQ(ReadFile(a), QByteArray("vechi cap1"));
    EXPECT_TRUE(Continut(altundeva.path()).isEmpty());
}

namespace {

// Whether a flock on `folder` is being waited for (/proc/locks: "->").
bool AsteaptaLacat(const QString& folder)
{
    struct stat st {};
    if (stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    const QByteArray inod = ':' + QByteArray::number(qulonglong(st.st_ino)) + ' ';
    for (const QByteArray& l : ReadFile(QStringLiteral("/proc/locks")).split('\n'))
        if (l.contains("->") && l.contains("FLOCK") && l.contains(inod))
            return true;
    return false;
}

}  // namespace

// Two runs writing the same set at once: the second waits for the first
// while it renames (held between its two files), and the set is then the
// second's whole, never one file of each.
TEST_F(ScriereFisiereTest, TwoRunsWritingTheSameSetAtOnceLeaveOneWhole)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("cap1.dbf")), b = dir.filePath(QStringLiteral("cap2.dbf"));
    WriteFile(a, "vechi cap1");
    WriteFile(b, "vechi cap2");
    std::atomic<bool> intre{false}, elibereaza{false}, doiGata{false};
    static thread_local bool primulFir = false;
    // The first run stops between its two files until it is let go.
    LaInlocuireFisier = [&](const QString& tinta) {
        if (!primulFir || tinta != b)
            return;
        intre = true;
        while (!elibereaza)
            std::this_thread::yield();
    };
    std::thread primul([&] {
        primulFir = true;
        ScriereFisiere s;
        s.Scrie(a, "primul cap1");
        s.Scrie(b, "primul cap2");
        s.Inlocuieste();
    });
    if (!testsupport::WaitUntil([&] { return intre.load(); })) {
        ADD_FAILURE() << "the first run never reached its second file";
        elibereaza = true;
        primul.join();
        return;
    }
    std::thread doilea([&] {
        ScriereFisiere s;
        s.Scrie(a, "al doilea cap1");
        s.Scrie(b, "al doilea cap2");
        s.Inlocuieste();
        doiGata = true;
    });
    // The second waits for the folder (or, were nothing to stop it, ends).
    EXPECT_TRUE(testsupport::WaitUntil([&] { return doiGata.load() || AsteaptaLacat(dir.path()); }));
    elibereaza = true;
    primul.join();
    doilea.join();
    EXPECT_EQ(ReadFile(a), QByteArray("al doilea cap1"));
    EXPECT_EQ(ReadFile(b), QByteArray("al doilea cap2"));
    EXPECT_EQ(Continut(dir.path()), (QStringList{"cap1.dbf", "cap2.dbf"}));
}
