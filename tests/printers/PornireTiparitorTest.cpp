// The program's side of the hand-off: the file written in the working
// folder, the printer started from the program's folder (never the current
// one) in the working folder with "1" or "0", and its exit status heard.
// Small scripts stand in for the printers and record what they got.
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/TiparirePlati.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ValoriOstile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// The working folder is the current folder; the program's folder is
// another one, where the printers stand.
struct Dosare {
    TempWorkDir lucru;
    QTemporaryDir program;
    Dosare() { SetProgramFolder(program.path()); }
    QString inProgram(const QString& nume) const { return QDir(program.path()).filePath(nume); }
    QString deLucru() const { return QDir(lucru.path()).canonicalPath(); }
};

// A printer that writes its arguments, its current folder and the hand-off
// file it found into the program's folder, then ends with `iesire`.
void PrinterFals(const QString& cale, const QString& fisier, const QByteArray& iesire = "exit 0")
{
    const QByteArray dosar = QFileInfo(cale).absolutePath().toUtf8();
    WriteFile(cale, "#!/bin/sh\n"
                    "printf '%s\\n' \"$@\" > '" + dosar + "/argv.txt'\n"
                    "pwd -P > '" + dosar + "/cwd.txt'\n"
                    "cp '" + fisier.toUtf8() + "' '" + dosar + "/vazut.txt'\n" + iesire + "\n");
    QFile::setPermissions(cale, QFile::permissions(cale) | QFile::ExeOwner | QFile::ExeUser);
}

DocumentPlata document()
{
    DocumentPlata d;
    d.numar = QStringLiteral("12");
    d.suma = Currency(900);
    d.sumaInLitere = QStringLiteral("nouasute lei");
    d.beneficiar = QStringLiteral("Bugetul asigurarilor sociale");
    d.iban = QStringLiteral("RO11TREZ2165502XXXXXXXXX");
    d.bic = QStringLiteral("TREZROBU");
    d.banca = QStringLiteral("Trezoreria Sibiu");
    d.explicatie = QStringLiteral("CAS");
    d.zi = 25;
    d.luna = 12;
    d.an = 2012;
    return d;
}

FirmaPredare firma()
{
    FirmaPredare f;
    f.numefirma = QStringLiteral("BETA SA");
    f.denumireCompleta = QStringLiteral("S.C. BETA SA");
    f.cui = QStringLiteral("123");
    f.localitate = QStringLiteral("Sibiu");
    f.strada = QStringLiteral("Mare");
    f.nr = QStringLiteral("1");
    f.judet = QStringLiteral("Sibiu");
    f.b1 = QStringLiteral("BRD");
    f.f1 = QStringLiteral("Sibiu");
    f.c1 = QStringLiteral("RO12BRDE0000000000000000");
    f.lichidareInLuna = true;
    return f;
}

}  // namespace

TEST(PornireTiparitor, TheSlipPrinterStartsBesideTheProgramInTheWorkingFolderWithOne)
{
    Dosare d;
    PrinterFals(d.inProgram(ProgramTiparireFoaie), NumeFisierFoaie);
    MessageScript mesaje;
    EXPECT_EQ(TiparesteFoaieVarsamant(document(), firma(), true), RezultatTiparire::Tiparit);
    EXPECT_TRUE(mesaje.Texts().isEmpty()) << mesaje.Texts().join(u'\n').toStdString();
    EXPECT_EQ(ReadFile(d.inProgram("argv.txt")), QByteArray("1\n"));  // one argument, no shell
    EXPECT_EQ(QString::fromUtf8(ReadFile(d.inProgram("cwd.txt"))).trimmed(), d.deLucru());
    // The file the printer found is the one written for it, and it stays.
    const QByteArray fv = "12\r\n900\r\nnouasute lei\r\nBETA SA\r\n123\r\nSibiu,str. Mare,nr 1, Sibiu\r\n"
                          "Bugetul asigurarilor sociale\r\n123\r\nRO11TREZ2165502XXXXXXXXX\r\nTrezoreria Sibiu\r\n"
                          "CAS\r\n25/12/2012\r\n";
    EXPECT_EQ(ReadFile(d.inProgram("vazut.txt")), fv);
    EXPECT_EQ(ReadFile(d.lucru.file(NumeFisierFoaie)), fv);
}

TEST(PornireTiparitor, TheOrderPrinterGetsZeroForTwoCopiesAndItsOwnFile)
{
    Dosare d;
    PrinterFals(d.inProgram(ProgramTiparireOrdin), NumeFisierOrdin);
    MessageScript mesaje;
    EXPECT_EQ(TiparesteOrdinPlata(document(), firma(), false), RezultatTiparire::Tiparit);
    EXPECT_EQ(ReadFile(d.inProgram("argv.txt")), QByteArray("0\n"));
    EXPECT_EQ(QString::fromUtf8(ReadFile(d.inProgram("cwd.txt"))).trimmed(), d.deLucru());
    EXPECT_EQ(ReadFile(d.inProgram("vazut.txt")), ReadFile(d.lucru.file(NumeFisierOrdin)));
    EXPECT_TRUE(ReadFile(d.lucru.file(NumeFisierOrdin)).startsWith("12\r\n900\r\nnouasute lei\r\nS.C. BETA SA\r\n"));
    EXPECT_FALSE(QFile::exists(d.lucru.file(NumeFisierFoaie)));
}

TEST(PornireTiparitor, APrinterMissingBesideTheProgramIsNeverLookedForInTheCurrentFolder)
{
    Dosare d;
    // A program of that name in the working folder is not the printer.
    PrinterFals(d.lucru.file(ProgramTiparireFoaie), NumeFisierFoaie);
    MessageScript mesaje;
    EXPECT_EQ(TiparesteFoaieVarsamant(document(), firma(), false), RezultatTiparire::FaraProgram);
    ASSERT_EQ(mesaje.Texts().size(), 1);
    EXPECT_EQ(mesaje.Texts()[0], QStringLiteral("Nu gasesc executabilul pentru tiparire!\n%1\nFisierul fv.txt a fost scris in %2.")
                                     .arg(d.inProgram(ProgramTiparireFoaie), QDir::currentPath()));
    EXPECT_FALSE(QFile::exists(d.lucru.file("argv.txt")));
    // The hand-off file is written all the same, for a printer started by hand.
    EXPECT_TRUE(ReadFile(d.lucru.file(NumeFisierFoaie)).startsWith("12\r\n900\r\n"));
}

TEST(PornireTiparitor, APrinterFileThatCannotRunIsMissingToo)
{
    Dosare d;
    WriteFile(d.inProgram(ProgramTiparireOrdin), "#!/bin/sh\nexit 0\n");  // not executable
    MessageScript mesaje;
    EXPECT_EQ(TiparesteOrdinPlata(document(), firma(), true), RezultatTiparire::FaraProgram);
    ASSERT_EQ(mesaje.Texts().size(), 1);
    EXPECT_TRUE(mesaje.Texts()[0].startsWith(QStringLiteral("Nu gasesc executabilul pentru tiparire!\n")));
}

TEST(PornireTiparitor, APrinterThatFailsIsHeardOf)
{
    struct Caz {
        const char* iesire;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {"exit 2", "Programul de tiparire vanelop s-a oprit cu codul 2: documentul nu a fost tiparit."},
        {"kill -9 $$", "Programul de tiparire vanelop s-a oprit neasteptat: documentul nu a fost tiparit."},
    };
    for (const Caz& c : cazuri) {
        Dosare d;
        PrinterFals(d.inProgram(ProgramTiparireFoaie), NumeFisierFoaie, c.iesire);
        MessageScript mesaje;
        EXPECT_EQ(TiparesteFoaieVarsamant(document(), firma(), false), RezultatTiparire::Esuat) << c.iesire;
        EXPECT_EQ(mesaje.Texts(), QStringList{QString::fromLatin1(c.mesaj)});
        EXPECT_TRUE(QFile::exists(d.lucru.file(NumeFisierFoaie)));
    }
}

TEST(PornireTiparitor, ADocumentOfNothingOrLessIsNotPrinted)
{
    // An order of -5 once printed "-5" beside "cinci lei", one of 0 " lei":
    // refused by document and field, for the order and for the slip; a ban
    // above zero prints.
    for (bool ordin : {true, false})
        for (const char* suma : {"-5", "0", "-0.01"}) {
            Dosare d;
            PrinterFals(d.inProgram(ordin ? ProgramTiparireOrdin : ProgramTiparireFoaie),
                        ordin ? NumeFisierOrdin : NumeFisierFoaie);
            DocumentPlata doc = document();
            doc.suma = Currency::FromString(QString::fromLatin1(suma));
            MessageScript mesaje;
            EXPECT_EQ(ordin ? TiparesteOrdinPlata(doc, firma(), true) : TiparesteFoaieVarsamant(doc, firma(), true),
                      RezultatTiparire::FaraFisier)
                << suma;
            EXPECT_EQ(mesaje.Texts(),
                      QStringList{QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:\n%2 12 - "
                                                 "campul suma: %3 nu este mai mare decat zero")
                                      .arg(ordin ? NumeFisierOrdin : NumeFisierFoaie,
                                           ordin ? QStringLiteral("ordinul de plata") : QStringLiteral("foaia de varsamant"),
                                           doc.suma.ToString(2))})
                << suma;
            EXPECT_TRUE(QDir(d.lucru.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << suma;
            EXPECT_FALSE(QFile::exists(d.inProgram("argv.txt"))) << suma;
        }
    Dosare d;
    PrinterFals(d.inProgram(ProgramTiparireOrdin), NumeFisierOrdin);
    DocumentPlata doc = document();
    doc.suma = Currency::FromString(QStringLiteral("0.01"));
    MessageScript mesaje;
    EXPECT_EQ(TiparesteOrdinPlata(doc, firma(), true), RezultatTiparire::Tiparit);
}

TEST(PornireTiparitor, AHandOffFileThatCannotBeWrittenStartsNoPrinter)
{
    Dosare d;
    PrinterFals(d.inProgram(ProgramTiparireFoaie), NumeFisierFoaie);
    ASSERT_TRUE(QDir(d.lucru.path()).mkdir(NumeFisierFoaie));  // a folder where the file goes
    MessageScript mesaje;
    EXPECT_EQ(TiparesteFoaieVarsamant(document(), firma(), false), RezultatTiparire::FaraFisier);
    ASSERT_EQ(mesaje.Texts().size(), 1);
    EXPECT_TRUE(mesaje.Texts()[0].startsWith(QStringLiteral("Fisierul fv.txt nu poate fi scris in %1: ").arg(QDir::currentPath())))
        << mesaje.Texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(d.inProgram("argv.txt")));
}

TEST(PornireTiparitor, AValueThatWouldShiftOrGarbleALineWritesNothingAndStartsNoPrinter)
{
    // The printers read one value a line: a line end of any kind would
    // shift every later line, a control character or a letter Windows-1250
    // lacks would be printed as something else. Each is refused by document
    // or company and field, for the slip and for the order.
    struct Camp {
        const char* cine;
        void (*pune)(DocumentPlata&, FirmaPredare&, const QString&);
    };
    const Camp campuri[] = {
        {"ordinul de plata 12 - campul beneficiar: ",
         [](DocumentPlata& d, FirmaPredare&, const QString& v) { d.beneficiar = v; }},
        {"ordinul de plata 12 - campul explicatie: ",
         [](DocumentPlata& d, FirmaPredare&, const QString& v) { d.explicatie = v; }},
        {"firma - campul strada: ", [](DocumentPlata&, FirmaPredare& f, const QString& v) { f.strada = v; }},
    };
    int refuzuri = 0;
    for (bool ordin : {true, false})
        for (const Camp& c : campuri)
            for (const ValoareOstila& o : ValoriOstile()) {
                Dosare d;
                PrinterFals(d.inProgram(ordin ? ProgramTiparireOrdin : ProgramTiparireFoaie),
                            ordin ? NumeFisierOrdin : NumeFisierFoaie);
                DocumentPlata doc = document();
                FirmaPredare f = firma();
                c.pune(doc, f, o.valoare);
                MessageScript mesaje;
                const RezultatTiparire r =
                    ordin ? TiparesteOrdinPlata(doc, f, true) : TiparesteFoaieVarsamant(doc, f, true);
                EXPECT_EQ(r, RezultatTiparire::FaraFisier) << o.ce;
                QString cine = QString::fromLatin1(c.cine);
                if (!ordin)
                    cine.replace(QStringLiteral("ordinul de plata"), QStringLiteral("foaia de varsamant"));
                EXPECT_EQ(mesaje.Texts(),
                          QStringList{QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:\n%2")
                                          .arg(ordin ? NumeFisierOrdin : NumeFisierFoaie, cine + o.motiv)})
                    << o.ce;
                refuzuri += int(mesaje.Texts().size());
                EXPECT_TRUE(QDir(d.lucru.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << o.ce;
                EXPECT_FALSE(QFile::exists(d.inProgram("argv.txt"))) << o.ce;
            }
    EXPECT_EQ(refuzuri, 2 * 3 * int(ValoriOstile().size()));

    // Separators and quotes of other files, and a line as long as the
    // printers read, go through and read back exactly, line by line.
    Dosare d;
    PrinterFals(d.inProgram(ProgramTiparireFoaie), NumeFisierFoaie);
    DocumentPlata doc = document();
    doc.beneficiar = QStringLiteral("\"Bugetul\"; #1, ~ O'Neill \\ ");
    doc.beneficiar += QString(510 - doc.beneficiar.size(), u'B');
    MessageScript mesaje;
    EXPECT_EQ(TiparesteFoaieVarsamant(doc, firma(), true), RezultatTiparire::Tiparit);
    const QList<QByteArray> linii = ReadFile(d.lucru.file(NumeFisierFoaie)).split('\n');
    ASSERT_EQ(linii.size(), 13);
    EXPECT_EQ(linii[6], doc.beneficiar.toLatin1() + "\r");
    doc.beneficiar += u'B';
    EXPECT_EQ(TiparesteFoaieVarsamant(doc, firma(), true), RezultatTiparire::FaraFisier);
    EXPECT_EQ(mesaje.Texts().value(0), QStringLiteral("Fisierul fv.txt nu a fost scris. Valori care nu pot intra in el:\n"
                                                    "foaia de varsamant 12 - campul beneficiar: are 511 caractere, "
                                                    "campul primeste cel mult 510"));
}

// Every line of the hand-off file is judged by the writer of the files for
// other programs, the lines the program makes as well as the values it is
// given: an amount in words holding a tab or a letter Windows-1250 lacks
// (which the file would hold as "?") writes nothing and starts nothing.
TEST(PornireTiparitor, EveryLineOfTheHandOffFileIsJudgedByTheSharedWriter)
{
    const struct {
        QString litere;
        QString motiv;
    } cazuri[] = {
        {QStringLiteral("noua\tsute lei"), QStringLiteral("contine un tab")},
        {QStringLiteral("nouasute \u0434\u0435\u0439"), QStringLiteral("contine \"\u0434\", pe care fisierul nu il poate scrie")},
        {QStringLiteral("nouasute\x01lei"), QStringLiteral("contine un caracter de control")},
    };
    for (bool ordin : {true, false})
        for (const auto& c : cazuri) {
            Dosare d;
            PrinterFals(d.inProgram(ordin ? ProgramTiparireOrdin : ProgramTiparireFoaie),
                        ordin ? NumeFisierOrdin : NumeFisierFoaie);
            DocumentPlata doc = document();
            doc.sumaInLitere = c.litere;
            MessageScript mesaje;
            EXPECT_EQ(ordin ? TiparesteOrdinPlata(doc, firma(), true) : TiparesteFoaieVarsamant(doc, firma(), true),
                      RezultatTiparire::FaraFisier)
                << c.motiv.toStdString();
            EXPECT_EQ(mesaje.Texts(),
                      QStringList{QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:\n"
                                                 "documentul - campul linia 3: %2")
                                      .arg(ordin ? NumeFisierOrdin : NumeFisierFoaie, c.motiv)});
            EXPECT_TRUE(QDir(d.lucru.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_FALSE(QFile::exists(d.inProgram("argv.txt")));
        }
}
