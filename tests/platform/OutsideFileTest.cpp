// Outside files: a regular file is read whole up to its bound; a device, a
// pipe, a folder, a missing file or one past the bound is refused with a
// message naming it, before anything is read and without waiting.
#include "platform/files/OutsideFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::TempWorkDir;
using testsupport::WriteFile;

TEST(OutsideFile, OnlyARegularFileWithinItsBoundIsRead)
{
    TempWorkDir dir;
    WriteFile(dir.file("mic.txt"), "abc\n");
    // A link to a regular file is a regular file; to a device it is not.
    ASSERT_TRUE(QFile::link(dir.file("mic.txt"), dir.file("spre_mic.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file("zero.sat")));
    // A pipe that nobody writes would keep an open waiting for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.file("conducta.csv")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dosar.sat")));
    // One byte past the bound, the rest a hole in the file.
    {
        QFile mare(dir.file("mare.sat"));
        ASSERT_TRUE(mare.open(QIODevice::WriteOnly));
        ASSERT_TRUE(mare.resize(1025));
    }
    struct Caz {
        const char* fisier;
        OutsideFileError::Kind fel;
        QString mesaj;
        QByteArray continut;
    } cazuri[] = {
        {"mic.txt", OutsideFileError::None, {}, "abc\n"},
        {"spre_mic.txt", OutsideFileError::None, {}, "abc\n"},
        {"zero.sat", OutsideFileError::NotRegular,
         dir.file("zero.sat") + " nu este un fisier obisnuit (este un dispozitiv, o conducta sau un director) si nu "
                                "poate fi citit.",
         {}},
        {"conducta.csv", OutsideFileError::NotRegular,
         dir.file("conducta.csv") + " nu este un fisier obisnuit (este un dispozitiv, o conducta sau un director) si "
                                    "nu poate fi citit.",
         {}},
        {"dosar.sat", OutsideFileError::NotRegular,
         dir.file("dosar.sat") + " nu este un fisier obisnuit (este un dispozitiv, o conducta sau un director) si nu "
                                 "poate fi citit.",
         {}},
        {"mare.sat", OutsideFileError::TooLarge,
         "Fisierul " + dir.file("mare.sat") + " este prea mare (mai mult de 1024 octeti) si nu poate fi citit.", {}},
        {"lipsa.sat", OutsideFileError::CannotOpen,
         "Nu pot deschide fisierul " + dir.file("lipsa.sat") + ": nu exista", {}},
    };
    for (const Caz& c : cazuri) {
        QByteArray citit = "nimic";
        const OutsideFileError e = ReadOutsideFile(dir.file(c.fisier), 1024, citit);
        EXPECT_EQ(e.kind, c.fel) << c.fisier;
        EXPECT_EQ(e.message, c.mesaj) << c.fisier;
        EXPECT_EQ(citit, c.continut) << c.fisier;
    }
    // Exactly at the bound is still read; the bound in megabytes when it is.
    QByteArray b;
    EXPECT_FALSE(ReadOutsideFile(dir.file("mare.sat"), 1025, b));
    EXPECT_EQ(ReadOutsideFile(dir.file("mare.sat"), 1 << 20, b).kind, OutsideFileError::None);
    EXPECT_EQ(b, QByteArray(1025, '\0'));
    {
        QFile mare(dir.file("mare.sat"));
        ASSERT_TRUE(mare.open(QIODevice::ReadWrite));
        ASSERT_TRUE(mare.resize((3 << 20) + 1));
    }
    EXPECT_EQ(ReadOutsideFile(dir.file("mare.sat"), 3 << 20, b).message,
              "Fisierul " + dir.file("mare.sat") + " este prea mare (mai mult de 3 MB) si nu poate fi citit.");
    // Opened for reading a piece at a time, the same checks.
    QFile f;
    EXPECT_EQ(OpenOutsideFile(f, dir.file("conducta.csv")).kind, OutsideFileError::NotRegular);
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(OpenOutsideFile(f, dir.file("mic.txt")));
    EXPECT_EQ(f.readAll(), "abc\n");
}
