// The hand-off files as the program writes them: every line of `fv.txt` and
// `op.txt` from a document and a company, worked out by hand; the bytes of a
// whole file against bytes written out here; the file read back.
#include "shell/TiparirePlati.h"
#include "shell/predare/FisierePredare.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// The blanks round numefirma and cui are there to be trimmed. The two company names differ so that
// a test can tell which one a document took: the slip takes numefirma, the order denumireCompleta.
// With no staircase, flat or sector set, the address ends in the county, and lichidareInLuna false
// makes the order's date move on a month.
FirmaPredare firmaCluj()
{
    FirmaPredare f;
    f.numefirma = QStringLiteral("  ALFA SRL ");
    f.denumireCompleta = QStringLiteral("S.C. ALFA SRL");
    f.cui = QStringLiteral(" 7654321 ");
    f.localitate = QStringLiteral("Cluj");
    f.strada = QStringLiteral("Unirii");
    f.nr = QStringLiteral("3");
    f.bloc = QStringLiteral("A1");
    f.judet = QStringLiteral("Cluj");
    f.b1 = QStringLiteral("BCR");
    f.f1 = QStringLiteral("Sucursala Cluj");
    f.c1 = QStringLiteral("RO49RNCB0106026599140001");
    f.lichidareInLuna = false;
    return f;
}

DocumentPlata documentAprilie()
{
    DocumentPlata d;
    d.numar = QStringLiteral("101");
    d.suma = Currency(2500);
    d.sumaInLitere = QStringLiteral("doua mii cincisute  lei");
    d.beneficiar = QStringLiteral("Buget de stat");
    d.iban = QStringLiteral("RO22TREZ21620470101XXXXX");
    d.bic = QStringLiteral("TREZROBU");
    d.banca = QStringLiteral("Trezoreria Cluj");
    d.explicatie = QStringLiteral("Impozit pe salarii");
    d.zi = 25;
    d.luna = 4;
    d.an = 2011;
    return d;
}

}  // namespace

TEST(FisierePredare, TheSlipHasItsTwelveLinesInOrder)
{
    // Both builders return the lines without line ends; ScrieFisierPredare adds those. The order
    // of the lines is the whole contract with the printer, which knows a value by its line number
    // alone, so a line added or dropped in the middle would shift the ones after it.
    const QStringList linii = LiniiFoaieVarsamant(documentAprilie(), firmaCluj());
    const QStringList asteptate{
        QStringLiteral("101"),
        QStringLiteral("2500"),
        QStringLiteral("doua mii cincisute  lei"),
        QStringLiteral("ALFA SRL"),  // trimmed, no legal-form words
        QStringLiteral("7654321"),
        QStringLiteral("Cluj,str. Unirii,nr 3 bl.A1, Cluj"),
        QStringLiteral("Buget de stat"),
        QStringLiteral("7654321"),  // the company's own code
        QStringLiteral("RO22TREZ21620470101XXXXX"),
        QStringLiteral("Trezoreria Cluj"),
        QStringLiteral("Impozit pe salarii"),
        QStringLiteral("25/04/2011"),  // the order's own month, never moved
    };
    EXPECT_EQ(linii, asteptate);
}

TEST(FisierePredare, TheOrderHasItsSeventeenLinesInOrder)
{
    const QStringList linii = LiniiOrdinPlata(documentAprilie(), firmaCluj());
    const QStringList asteptate{
        QStringLiteral("101"),
        QStringLiteral("2500"),
        QStringLiteral("doua mii cincisute  lei"),
        QStringLiteral("S.C. ALFA SRL"),
        QStringLiteral("7654321"),
        QStringLiteral("Cluj,str. Unirii,nr 3 bl.A1, Cluj"),
        QStringLiteral("RO49RNCB0106026599140001"),
        QStringLiteral("RNCBROBU"),  // characters 5 to 8 of the account
        QStringLiteral("BCR - Sucursala Cluj"),
        QStringLiteral("Buget de stat"),
        QStringLiteral("7654321"),
        QStringLiteral("RO22TREZ21620470101XXXXX"),
        QStringLiteral("TREZROBU"),
        QStringLiteral("Trezoreria Cluj"),
        QString(),
        QStringLiteral("Impozit pe salarii"),
        QStringLiteral("25/05/2011"),  // pay made the month after: April moves to May
    };
    EXPECT_EQ(linii, asteptate);
}

TEST(FisierePredare, TheAddressTakesEachPartOnlyWhenGiven)
{
    struct Caz {
        const char* localitate;
        const char* strada;
        const char* nr;
        const char* bloc;
        const char* scara;
        const char* apartament;
        int sector;
        const char* judet;
        const char* adresa;
    };
    // Block, staircase and flat bring their own label and leading blank, and vanish together with
    // them when empty. The last row traces as a blank, ",str. ", a blank, ",nr ", a blank, then ",
    // " with no county after it.
    const Caz cazuri[] = {
        {"Cluj", "Unirii", "3", "A1", "", "", 0, "Cluj", "Cluj,str. Unirii,nr 3 bl.A1, Cluj"},
        {"Brasov", "Lunga", "5", "B2", "C", "12", 0, "Brasov", "Brasov,str. Lunga,nr 5 bl.B2 sc.C ap.12, Brasov"},
        {"Otopeni", "Mare", "2", "", "4", "", 0, "Ilfov", "Otopeni,str. Mare,nr 2 sc.4, Ilfov"},
        {"Iasi", "Lapusneanu", "7", "", "", "9", 0, "Iasi", "Iasi,str. Lapusneanu,nr 7 ap.9, Iasi"},
        // A sector replaces the county, whatever the county.
        {"Bucuresti", "Mosilor", "1", "", "", "", 3, "BUCURESTI", "Bucuresti,str. Mosilor,nr 1, sect 3"},
        {"Bucuresti", "Mosilor", "1", "", "", "", 6, "", "Bucuresti,str. Mosilor,nr 1, sect 6"},
        // Empty locality, street and number are one blank each; an empty
        // county leaves the separator.
        {"", "", "", "", "", "", 0, "", " ,str.  ,nr  , "},
    };
    for (const Caz& c : cazuri) {
        FirmaPredare f;
        f.localitate = QString::fromLatin1(c.localitate);
        f.strada = QString::fromLatin1(c.strada);
        f.nr = QString::fromLatin1(c.nr);
        f.bloc = QString::fromLatin1(c.bloc);
        f.scara = QString::fromLatin1(c.scara);
        f.apartament = QString::fromLatin1(c.apartament);
        f.sector = c.sector;
        f.judet = QString::fromLatin1(c.judet);
        EXPECT_EQ(AdresaFirma(f), QString::fromLatin1(c.adresa)) << c.localitate << " sector " << c.sector;
        EXPECT_EQ(LiniiFoaieVarsamant(documentAprilie(), f).value(5), QString::fromLatin1(c.adresa));
        EXPECT_EQ(LiniiOrdinPlata(documentAprilie(), f).value(5), QString::fromLatin1(c.adresa));
    }
}

TEST(FisierePredare, AmountsKeepTheirBaniOnBothDocuments)
{
    // The slip prints the same figure as the order, so that it agrees with
    // the amount in words (which says the bani).
    struct Caz {
        const char* suma;
        const char* linie;
    };
    // Bani are written with two digits or not at all: 1234.5 becomes 1234.50, while 2500.00
    // becomes 2500. Zero is turned into a line like any other amount here; refusing to print it is
    // left to the functions that start the printers.
    const Caz cazuri[] = {
        {"1234", "1234"},    {"1234.5", "1234.50"}, {"12.29", "12.29"},   {"0.07", "0.07"},
        {"2500.00", "2500"}, {"0", "0"},            {"99999999.99", "99999999.99"},
    };
    for (const Caz& c : cazuri) {
        DocumentPlata d = documentAprilie();
        d.suma = Currency::FromString(QString::fromLatin1(c.suma));
        EXPECT_EQ(LiniiOrdinPlata(d, firmaCluj()).value(1), QString::fromLatin1(c.linie)) << c.suma;
        EXPECT_EQ(LiniiFoaieVarsamant(d, firmaCluj()).value(1), QString::fromLatin1(c.linie)) << c.suma;
    }
}

TEST(FisierePredare, TheOrderDateMovesToTheNextMonthOnlyWhenPayFallsAfterTheMonth)
{
    struct Caz {
        int zi, luna, an;
        bool lichidareInLuna;
        const char* ordin;
        const char* foaie;
    };
    // When pay falls after the month, the order's month goes up by one and the day is then cut to
    // the length of the new month: 31/01/2013 would be 31 February, so it becomes 28/02/2013. The
    // slip's column repeats the document's own date in each row, whatever lichidareInLuna says.
    const Caz cazuri[] = {
        {10, 12, 2012, false, "10/01/2013", "10/12/2012"},  // December moves to January of the next year
        {10, 12, 2012, true, "10/12/2012", "10/12/2012"},
        {5, 1, 2013, false, "05/02/2013", "05/01/2013"},
        {31, 7, 2011, true, "31/07/2011", "31/07/2011"},
        // A day the next month lacks: its last day (February 2013 has 28,
        // February 2012 29, April 30).
        {31, 1, 2013, false, "28/02/2013", "31/01/2013"},
        {30, 1, 2012, false, "29/02/2012", "30/01/2012"},
        {31, 3, 2011, false, "30/04/2011", "31/03/2011"},
        {31, 12, 2012, false, "31/01/2013", "31/12/2012"},
    };
    for (const Caz& c : cazuri) {
        DocumentPlata d = documentAprilie();
        d.zi = c.zi;
        d.luna = c.luna;
        d.an = c.an;
        FirmaPredare f = firmaCluj();
        f.lichidareInLuna = c.lichidareInLuna;
        // The date is the last line of both files: index 16 of the order's 17 lines, index 11 of
        // the slip's 12.
        EXPECT_EQ(LiniiOrdinPlata(d, f).value(16), QString::fromLatin1(c.ordin));
        EXPECT_EQ(LiniiFoaieVarsamant(d, f).value(11), QString::fromLatin1(c.foaie));
    }
}

TEST(FisierePredare, EmptyValuesAreWrittenAsThePartsOfTheLinesSay)
{
    DocumentPlata d = documentAprilie();
    d.banca.clear();
    d.explicatie.clear();
    FirmaPredare f = firmaCluj();
    f.b1.clear();
    f.f1.clear();
    // An account with nothing from its fifth character on gives one blank in place of the bank's
    // letters, so the code reads " ROBU".
    f.c1 = QStringLiteral("RO4");  // shorter than five characters
    const QStringList ordin = LiniiOrdinPlata(d, f);
    EXPECT_EQ(ordin[7], QStringLiteral(" ROBU"));
    // The five characters are a blank for b1, the separator " - " and a blank for f1.
    EXPECT_EQ(ordin[8], QStringLiteral("  -  "));
    EXPECT_EQ(ordin[13], QStringLiteral(" "));  // an empty bank is one blank
    EXPECT_EQ(ordin[15], QString());           // an empty explanation stays empty
    const QStringList foaie = LiniiFoaieVarsamant(d, f);
    EXPECT_EQ(foaie[9], QStringLiteral(" "));
    EXPECT_EQ(foaie[10], QString());

    // The letters that are there are used without padding: RN and ROBU make six characters, not
    // eight.
    f.c1 = QStringLiteral("RO49RN");  // only two characters from the fifth on
    EXPECT_EQ(LiniiOrdinPlata(d, f)[7], QStringLiteral("RNROBU"));
    f.c1.clear();
    EXPECT_EQ(LiniiOrdinPlata(d, f)[7], QStringLiteral(" ROBU"));
}

// The builders put one blank in place of each line break, and "\r\n" counts as a single break, so
// "Impozit\r\npe" gets one blank, not two. A bare "\r" is a break as well.
TEST(FisierePredare, ALineBreakInsideAStoredTextNeverSpillsIntoTheNextLine)
{
    DocumentPlata d = documentAprilie();
    d.explicatie = QStringLiteral("Impozit\r\npe salarii\nluna aprilie");
    d.beneficiar = QStringLiteral("Buget\rde stat");
    FirmaPredare f = firmaCluj();
    f.strada = QStringLiteral("Unirii\n");
    const QStringList foaie = LiniiFoaieVarsamant(d, f);
    // The line count is checked before any line is indexed: a break that got through would add a
    // line, and the checks below would then compare the wrong fields.
    ASSERT_EQ(foaie.size(), LiniiFoaie);
    EXPECT_EQ(foaie[10], QStringLiteral("Impozit pe salarii luna aprilie"));
    EXPECT_EQ(foaie[6], QStringLiteral("Buget de stat"));
    // A break at the end of a value becomes a blank as well and is not trimmed away, which is why
    // a blank stands before ",nr".
    EXPECT_EQ(foaie[5], QStringLiteral("Cluj,str. Unirii ,nr 3 bl.A1, Cluj"));
    const QStringList ordin = LiniiOrdinPlata(d, f);
    ASSERT_EQ(ordin.size(), LiniiOrdin);
    EXPECT_EQ(ordin[15], QStringLiteral("Impozit pe salarii luna aprilie"));
}

TEST(FisierePredare, TheFileIsWindows1250WithCrLfAndReplacesTheEarlierOne)
{
    TempWorkDir dir;
    const QString cale = dir.file(NumeFisierFoaie);
    // An earlier file stands in the way on purpose: the writer must replace it, neither refusing
    // nor adding to its end.
    WriteFile(cale, "un fisier vechi, mai lung decat cel nou ...........................................\r\n");

    DocumentPlata d = documentAprilie();
    d.beneficiar = QStringLiteral("Trezoreria Bucureşti");  // ş with cedilla
    d.explicatie = QStringLiteral("Contribuţii");           // ţ with comma below: its cedilla form
    FirmaPredare f = firmaCluj();
    f.numefirma = QStringLiteral("ŞTEFĂNESCU SRL");
    QString eroare;
    ASSERT_TRUE(ScrieFisierPredare(cale, LiniiFoaieVarsamant(d, f), &eroare)) << eroare.toStdString();

    // Windows-1250: Ş AA, Ă C3, ş BA, ţ FE.
    const QByteArray asteptat = "101\r\n"
                                "2500\r\n"
                                "doua mii cincisute  lei\r\n"
                                "\xAATEF\xC3NESCU SRL\r\n"
                                "7654321\r\n"
                                "Cluj,str. Unirii,nr 3 bl.A1, Cluj\r\n"
                                "Trezoreria Bucure\xBAti\r\n"
                                "7654321\r\n"
                                "RO22TREZ21620470101XXXXX\r\n"
                                "Trezoreria Cluj\r\n"
                                "Contribu\xFEii\r\n"
                                "25/04/2011\r\n";
    // Compared as raw bytes, so the code page, the CRLF after each line, the last one included,
    // and the absence of a byte order mark are checked at once.
    EXPECT_EQ(ReadFile(cale), asteptat);
    // Written under another name and renamed: nothing else is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{NumeFisierFoaie});
}

TEST(FisierePredare, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing)
{
    TempWorkDir dir;
    // The folder "lipsa" does not exist and the writer does not create it, so opening the file
    // fails. The caller gets false and a reason in eroare.
    const QString cale = dir.file(QStringLiteral("lipsa/") + NumeFisierOrdin);
    QString eroare;
    EXPECT_FALSE(ScrieFisierPredare(cale, LiniiOrdinPlata(documentAprilie(), firmaCluj()), &eroare));
    EXPECT_FALSE(eroare.isEmpty());
    EXPECT_FALSE(QFile::exists(cale));
}

TEST(FisierePredare, WhatTheProgramWritesThePrinterReadsBack)
{
    TempWorkDir dir;
    DocumentPlata d = documentAprilie();
    d.suma = Currency::FromString(QStringLiteral("1234.5"));
    // The blanks at both ends must survive the file: neither writer nor reader trims. Trimming
    // belongs to the later step that turns lines into values.
    d.explicatie = QStringLiteral("  CAS angajator, luna #4  ");  // blanks, a comma and a "#" kept as written
    FirmaPredare f = firmaCluj();
    f.numefirma = QStringLiteral("Ştefănescu și fiii");
    for (const bool ordin : {false, true}) {
        const QString cale = dir.file(ordin ? NumeFisierOrdin : NumeFisierFoaie);
        const QStringList linii = ordin ? LiniiOrdinPlata(d, f) : LiniiFoaieVarsamant(d, f);
        ASSERT_TRUE(ScrieFisierPredare(cale, linii));
        // The reader is told how many lines the document has, so the count must go with the file:
        // 17 for the order, 12 for the slip.
        const CitirePredare citire = CitesteFisierPredare(cale, ordin ? LiniiOrdin : LiniiFoaie);
        ASSERT_EQ(citire.stare, CitirePredare::Citit);
        // The comma-below ș becomes the code page's cedilla ş; the rest is
        // read back as written.
        QStringList asteptate = linii;
        asteptate.replaceInStrings(QStringLiteral("și"), QStringLiteral("şi"));
        EXPECT_EQ(citire.linii, asteptate);
    }
}
