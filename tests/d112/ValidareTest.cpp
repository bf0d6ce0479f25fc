// The tax authority's tools as small scripts of the test that record their
// arguments: what their answers make of a saved declaration.
#include "d112/Sectiuni.h"
#include "d112/ValidareD112.h"
#include "shell/Setari.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace d112;

namespace {

// Fixture for the validation tests. SetUp saves a declaration with a single insured person into
// the folder decl, and each test then writes small shell scripts that play the two tools.
// Valideaza runs them, and the tests read back both its result and the arguments the scripts noted
// down. The scripts and their .argv records lie outside decl, so a listing of that folder shows
// only what the saving and the tools put there.
class D112Unelte : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = work.file(QStringLiteral("decl"));
        QDomElement r = doc.createElement(QStringLiteral("declaratieUnica"));
        doc.appendChild(r);
        QDomElement a = doc.createElement(QStringLiteral("asigurat"));
        // The id that the error test refers to: a message with [idAsig =1] has to come back naming
        // POP ION.
        a.setAttribute(QStringLiteral("idAsig"), QStringLiteral("1"));
        a.setAttribute(QStringLiteral("numeAsig"), QStringLiteral("POP"));
        a.setAttribute(QStringLiteral("prenAsig"), QStringLiteral("ION"));
        r.appendChild(a);
        // The spaces around the code are dropped and the month is padded to two digits, so this
        // gives d112_123_2012_03.xml.
        nume = NumeDeclaratie(QStringLiteral(" 123 "), 3, 2012);
        SalveazaDeclaratia(doc, folder, nume);
    }

    // A script that records its arguments in <name>.argv and runs `corp`.
    QString Script(const QString& numeScript, const QString& corp)
    {
        const QString cale = work.file(numeScript);
        // The record is written before `corp` runs, so a script that ends with an error still
        // leaves it. Each argument goes on its own line, and "$@" in quotes keeps an argument
        // containing spaces in one piece.
        testsupport::WriteFile(cale, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + cale + ".argv\"\n" + corp + "\n").toUtf8());
        // The system starts a script by its path only if it is executable; the bits are added to
        // the permissions the file already has.
        QFile::setPermissions(cale, QFile::permissions(cale) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return cale;
    }
    QStringList Argumente(const QString& cale)
    {
        // No record means that the script was never started, which is how the tests prove that the
        // generator was left alone.
        if (!QFile::exists(cale + ".argv"))
            return {};
        return QString::fromUtf8(testsupport::ReadFile(cale + ".argv")).split(u'\n', Qt::SkipEmptyParts);
    }

    testsupport::TempWorkDir work;
    QDomDocument doc;
    QString folder, nume;
};

TEST_F(D112Unelte, OkPornesteGeneratorulPdf)
{
    EXPECT_EQ(nume, "d112_123_2012_03.xml");
    // The first argument is the folder, and the answer is expected there as eroare.txt. The line
    // ends in CR LF, which must still count as a plain "ok".
    const QString ver = Script("ver_du", "printf 'ok\\r\\n' > \"$1/eroare.txt\"");
    const QString gen = Script("gen_du", "exit 0");
    QStringList mesaje;
    const RezultatValidare r = Valideaza(doc, folder, nume, {ver, gen}, [&](const QString& m) { mesaje << m; });
    EXPECT_EQ(r.stare, RezultatValidare::Valid);
    EXPECT_TRUE(r.pdf);
    // Both tools get the folder and the bare file name as two separate arguments, not one joined
    // path.
    EXPECT_EQ(Argumente(ver), QStringList({folder, nume}));
    EXPECT_EQ(Argumente(gen), QStringList({folder, nume}));
    ASSERT_EQ(mesaje.size(), 1);
    EXPECT_TRUE(mesaje[0].startsWith(QString(44, u' ') + "Validare OK!\n"));
}

TEST_F(D112Unelte, EroriRescriseCuNumele)
{
    // The first line names a person by id and is rewritten with the surname and first name; the
    // second names nobody and keeps its text, losing only the line ending.
    const QString ver = Script("ver_du", "printf 'E:[idAsig =1] CNP invalid\\r\\nE: luna gresita\\r\\n' > \"$1/eroare.txt\"");
    const QString gen = Script("gen_du", "exit 0");
    const RezultatValidare r = Valideaza(doc, folder, nume, {ver, gen});
    EXPECT_EQ(r.stare, RezultatValidare::Erori);
    EXPECT_EQ(r.erori, QStringList({"Eroare la POP ION [idAsig =1] CNP invalid", "E: luna gresita"}));
    EXPECT_TRUE(Argumente(gen).isEmpty());
    EXPECT_FALSE(r.pdf);
}

TEST_F(D112Unelte, OkCuUnSpatiuNuEsteValid)
{
    // Only the line ending is stripped, not spaces: "ok " differs from "ok", so it is reported as
    // an error line with its space kept.
    const QString ver = Script("ver_du", "printf 'ok \\n' > \"$1/eroare.txt\"");
    const RezultatValidare r = Valideaza(doc, folder, nume, {ver, Script("gen_du", "exit 0")});
    EXPECT_EQ(r.stare, RezultatValidare::Erori);
    EXPECT_EQ(r.erori, QStringList({"ok "}));
}

TEST_F(D112Unelte, FaraRezultatNuEsteSucces)
{
    // An eroare.txt of an earlier run saying "ok" must not pass for this one.
    testsupport::WriteFile(QDir(folder).filePath("eroare.txt"), "ok\r\n");
    // Three ways of giving no answer with exit code 0: no file at all, an empty file, and a file
    // holding just an empty line.
    for (const char* corp : {"exit 0", ": > \"$1/eroare.txt\"", "printf '\\r\\n' > \"$1/eroare.txt\""}) {
        const QString gen = Script("gen_du", "exit 0");
        const RezultatValidare r = Valideaza(doc, folder, nume, {Script("ver_du", corp), gen});
        EXPECT_EQ(r.stare, RezultatValidare::FaraRezultat) << corp;
        EXPECT_TRUE(r.mesaj.contains("nu a produs niciun rezultat")) << r.mesaj.toStdString();
        EXPECT_TRUE(Argumente(gen).isEmpty()) << corp;
    }
}

TEST_F(D112Unelte, ValidatorulCareEsueaza)
{
    // The exit code outweighs the answer: "ok" followed by exit 3 is a failure, and the message
    // carries the code.
    const RezultatValidare r = Valideaza(doc, folder, nume, {Script("ver_du", "printf 'ok\\n' > \"$1/eroare.txt\"; exit 3"), {}});
    EXPECT_EQ(r.stare, RezultatValidare::Esuat);
    EXPECT_TRUE(r.mesaj.contains("codul 3")) << r.mesaj.toStdString();
    // A program that cannot be started ends in the same state as one that fails.
    const RezultatValidare lipsa = Valideaza(doc, folder, nume, {work.file("nu_exista"), {}});
    EXPECT_EQ(lipsa.stare, RezultatValidare::Esuat);
}

TEST_F(D112Unelte, UnelteNeconfigurateDinAppIni)
{
    // Nothing in app.ini: the declaration stays saved, the message names the setting.
    Unelte u = UnelteConfigurate();
    RezultatValidare r = Valideaza(doc, folder, nume, u);
    EXPECT_EQ(r.stare, RezultatValidare::Neconfigurat);
    EXPECT_TRUE(r.mesaj.contains("ver_du")) << r.mesaj.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(nume)));
    // A relative path is refused as not configured.
    ScrieConfigurare("ver_du", "ver_du.sh");
    // The settings are read again after each change, since `u` was filled before anything was
    // written.
    r = Valideaza(doc, folder, nume, UnelteConfigurate());
    EXPECT_EQ(r.stare, RezultatValidare::Neconfigurat);
    EXPECT_TRUE(r.mesaj.contains("calea completa")) << r.mesaj.toStdString();
    // Validated, but no PDF tool: valid, and the message names gen_du.
    ScrieConfigurare("ver_du", Script("ver_du", "printf 'ok\\n' > \"$1/eroare.txt\""));
    r = Valideaza(doc, folder, nume, UnelteConfigurate());
    EXPECT_EQ(r.stare, RezultatValidare::Valid);
    EXPECT_FALSE(r.pdf);
    EXPECT_TRUE(r.mesaj.contains("gen_du")) << r.mesaj.toStdString();
}

TEST_F(D112Unelte, SalvareaInUtf8PesteOVersiuneVeche)
{
    QDomDocument d;
    d.setContent(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><declaratieUnica/>"));
    // Letters outside ASCII test the encoding, while & and < test the escaping; the > is expected
    // to stay as it is.
    d.documentElement().setAttribute("den", QString::fromUtf8("ŞTEFĂNESCU & <FIUL>"));
    const QString cale = SalveazaDeclaratia(d, folder, nume);
    const QByteArray octeti = testsupport::ReadFile(cale);
    // The old ISO-8859-2 heading has to be replaced along with the bytes, or a reader would decode
    // the name wrongly.
    EXPECT_TRUE(octeti.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << octeti.left(60).toStdString();
    EXPECT_TRUE(octeti.contains(QString::fromUtf8("ŞTEFĂNESCU &amp; &lt;FIUL>").toUtf8())) << octeti.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({nume}));
}

TEST_F(D112Unelte, DeclarationTakesTheModeOfTheUmask)
{
    // Replacing an earlier declaration only its owner could read, it is
    // readable as the user's umask says, like any file he makes.
    const QString cale = QDir(folder).filePath(nume);
    ASSERT_TRUE(QFile::setPermissions(cale, QFile::ReadOwner | QFile::WriteOwner));
    // The mask belongs to the whole process, so the old one is put back right after the save,
    // before any assertion can leave the test. With 002 a new file gets 0666 less 0002, that is
    // 0664.
    const mode_t inainte = umask(002);
    SalveazaDeclaratia(doc, folder, nume);
    umask(inainte);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(cale).constData(), &st), 0);
    EXPECT_EQ(int(st.st_mode & 0777), 0664);
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({nume}));
}

}  // namespace
