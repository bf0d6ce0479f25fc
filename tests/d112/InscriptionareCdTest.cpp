// The PDF written to CD: a fake tool of the test records its arguments
// (every path an argument of its own, blanks and quotes included) and its
// exit status decides the message; xorriso itself writes an image file that
// its extractor reads back byte for byte.
#include "d112/InscriptionareCD.h"
#include "platform/sys/Process.h"
#include "shell/Setari.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace d112;

namespace {

const char* const kReusit = "Salvarea efectuata cu succes!";
const char* const kEsuat = "Salvarea nu a putut fi efectuata!";

}  // namespace

class InscriptionareCd : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = work.file(QStringLiteral("declaratii 2012/martie'12"));
        QDir().mkpath(folder);
        pdf = QStringLiteral("d112_18547290_2012_03.pdf");
        testsupport::WriteFile(QDir(folder).filePath(pdf), "%PDF-1.4 declaratia\n");
        QDir().mkpath(work.file(QStringLiteral("unelte cd")));
    }

    // A tool that records its arguments in <path>.argv and ends with `iesire`.
    QString Unealta(const QString& corp)
    {
        const QString cale = work.file(QStringLiteral("unelte cd/xorriso fals"));
        testsupport::WriteFile(cale,
                               ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + cale + ".argv\"\n" + corp + "\n").toUtf8());
        QFile::setPermissions(cale, QFile::permissions(cale) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        QFile::remove(cale + ".argv");
        return cale;
    }
    static QStringList Argumente(const QString& cale)
    {
        if (!QFile::exists(cale + ".argv"))
            return {};
        return QString::fromUtf8(testsupport::ReadFile(cale + ".argv")).split(u'\n', Qt::SkipEmptyParts);
    }

    testsupport::TempWorkDir work;
    QString folder, pdf;
};

TEST_F(InscriptionareCd, FisierulEsteUnArgumentIntreg)
{
    const QString unealta = Unealta(QStringLiteral("exit 0"));
    const RezultatCD r = InscriptioneazaCD({unealta, QStringLiteral("/dev/sr0")}, folder, pdf);
    EXPECT_TRUE(r.pornit);
    EXPECT_TRUE(r.reusit);
    EXPECT_EQ(r.mesaj, kReusit);
    const QString cale = QDir(folder).filePath(pdf);
    EXPECT_EQ(Argumente(unealta), (QStringList{"-outdev", "/dev/sr0", "-blank", "as_needed", "-map", cale, "/" + pdf,
                                               "-close", "on", "-commit", "-eject", "all"}));
}

TEST_F(InscriptionareCd, OriceIesireInAfaraDeZeroEsteEsec)
{
    struct Caz {
        const char* corp;
        bool reusit;
    };
    for (const Caz& c : {Caz{"exit 0", true}, Caz{"exit 1", false}, Caz{"exit 5", false}, Caz{"exit 32", false},
                         Caz{"kill -9 $$", false}}) {
        const RezultatCD r = InscriptioneazaCD({Unealta(QString::fromLatin1(c.corp)), QString()}, folder, pdf);
        EXPECT_TRUE(r.pornit) << c.corp;
        EXPECT_EQ(r.reusit, c.reusit) << c.corp;
        EXPECT_EQ(r.mesaj, c.reusit ? kReusit : kEsuat) << c.corp;
    }
    // A program that is not there, or cannot run, fails the same way.
    const RezultatCD lipsa = InscriptioneazaCD({work.file(QStringLiteral("nu exista")), QString()}, folder, pdf);
    EXPECT_FALSE(lipsa.pornit);
    EXPECT_EQ(lipsa.mesaj, kEsuat);
}

TEST_F(InscriptionareCd, FaraProgramConfiguratNuSePornesteNimic)
{
    // A tool of that name in the current folder is never looked for.
    const QString unealta = work.file(QStringLiteral("xorriso"));
    testsupport::WriteFile(unealta, ("#!/bin/sh\ntouch \"" + unealta + ".pornit\"\n").toUtf8());
    QFile::setPermissions(unealta, QFile::permissions(unealta) | QFileDevice::ExeOwner);
    for (const QString& program : {QString(), QStringLiteral("xorriso"), QStringLiteral("./xorriso")}) {
        ScrieConfigurare(QStringLiteral("inscriptionare_cd"), program);
        const SetariCD setari = SetariInscriptionare();
        const RezultatCD r = InscriptioneazaCD(setari, folder, pdf);
        EXPECT_FALSE(r.pornit) << program.toStdString();
        EXPECT_TRUE(r.mesaj.contains(QStringLiteral("xorriso"))) << r.mesaj.toStdString();
        EXPECT_TRUE(r.mesaj.contains(QStringLiteral("inscriptionare_cd"))) << r.mesaj.toStdString();
    }
    EXPECT_FALSE(QFile::exists(unealta + ".pornit"));
}

TEST_F(InscriptionareCd, SetarileDinAppIni)
{
    EXPECT_EQ(SetariInscriptionare().dispozitiv, QStringLiteral("/dev/sr0"));
    ScrieConfigurare(QStringLiteral("inscriptionare_cd"), QStringLiteral(" /usr/bin/xorriso "));
    ScrieConfigurare(QStringLiteral("dispozitiv_cd"), QStringLiteral("/dev/sr1"));
    const SetariCD s = SetariInscriptionare();
    EXPECT_EQ(s.program, QStringLiteral("/usr/bin/xorriso"));
    EXPECT_EQ(s.dispozitiv, QStringLiteral("/dev/sr1"));
}

TEST_F(InscriptionareCd, XorrisoScrieImagineaCuFisierul)
{
    const QString xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    ASSERT_FALSE(xorriso.isEmpty()) << "xorriso is installed by scripts/install-deps.sh";
    // An image file in place of the drive.
    const QString imagine = work.file(QStringLiteral("unelte cd/disc.iso"));
    const RezultatCD r = InscriptioneazaCD({xorriso, imagine}, folder, pdf);
    EXPECT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(r.mesaj, kReusit);

    // Read back by xorriso's extractor: the one file, at the root, as written.
    const QString extras = work.file(QStringLiteral("extras"));
    const ProcessResult citire =
        RunProcess(xorriso, {"-osirrox", "on", "-indev", imagine, "-extract", "/", extras}, work.path());
    ASSERT_TRUE(citire.Succeeded()) << citire.error.toStdString();
    EXPECT_EQ(QDir(extras).entryList(QDir::Files), QStringList{pdf});
    EXPECT_EQ(testsupport::ReadFile(QDir(extras).filePath(pdf)), QByteArray("%PDF-1.4 declaratia\n"));

    // A PDF that is not there: the tool fails and so does the writing.
    const RezultatCD lipsa = InscriptioneazaCD({xorriso, work.file(QStringLiteral("alt.iso"))}, folder,
                                               QStringLiteral("d112_1_2012_04.pdf"));
    EXPECT_FALSE(lipsa.reusit);
    EXPECT_EQ(lipsa.mesaj, kEsuat);
}
