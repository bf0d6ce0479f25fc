// The treasury's barcode text of both printers from their line tables, and
// the picture: drawn fresh every time, decoded back to the same bytes, never
// a picture of another payment.
#include "Tiparitoare.h"

#include "orderprinter/uMainBrontiel.h"
#include "orderprinter/uqrop.h"
#include "platform/core/TextCodec.h"
#include "shell/predare/FisierePredare.h"
#include "shell/tiparitor/CodBare.h"
#include "shell/tiparitor/FormularPlata.h"
#include "slipprinter/uMainVanelop.h"
#include "slipprinter/ufv.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace printers_test;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// The slip of the worked example.
const QStringList kLiniiFoaie{
    "101",
    "2500",
    "Doua mii cinci sute",
    "ALFA SRL",
    "7654321",
    "Brasov,str. Lunga,nr 5, Brasov",
    "Buget de stat",
    "7654321",
    "RO00TREZ0000000000000000",
    "Trezoreria Brasov",
    "Impozit",
    "25/04/2011",
};

}  // namespace

// ValoriLinii turns the raw lines into values and ContinutCodBare lays them out by the slip's own
// codBare table: 14 fields parted by commas, the number and the texts between # signs, the amount,
// the fiscal codes and the date bare, one pair of double quotes round the whole. The two ## after
// the address, #TREZORBU# and the empty field after it come from no line of the file.
TEST(CodBare, TheSlipsTextIsTheTreasurysFormOfTheWorkedSlip)
{
    const QString continut = ContinutCodBare(ValoriLinii(slipprinter::DescriereFoaie(), kLiniiFoaie),
                                             slipprinter::DescriereFoaie().codBare);
    // The commas inside the address stay; lines 3 and 10 are left out.
    EXPECT_EQ(continut, QStringLiteral("\"#101#,2500,#ALFA SRL#,7654321,#Brasov,str. Lunga,nr 5, Brasov#,##,##,"
                                       "#Buget de stat#,7654321,#RO00TREZ0000000000000000#,#TREZORBU#,,#Impozit#,"
                                       "25/04/2011\""));
    EXPECT_EQ(continut.size(), 154);
    // The counter is a fifth of the length with the rest dropped, outer quotes and separators
    // counted in: one character more, 155, would already give 31.
    EXPECT_EQ(ContorCodBare(continut), 30);  // 154 / 5 = 30.8, truncated
}

TEST(CodBare, TheSlipsTextOfAFileOfThreeLinesHasEmptyFields)
{
    const QString continut = ContinutCodBare(
        ValoriLinii(slipprinter::DescriereFoaie(), {"101", "2500", "Doua mii cinci sute"}), slipprinter::DescriereFoaie().codBare);
    EXPECT_EQ(continut, QStringLiteral("\"#101#,2500,##,,##,##,##,##,,##,#TREZORBU#,,##,\""));
}

TEST(CodBare, TheSlipsTextTakesTheTrimmedValues)
{
    QStringList linii = kLiniiFoaie;
    linii[0] = QStringLiteral(" 101 ");
    linii[3] = QStringLiteral(" ALFA SRL ");  // line 4 is not trimmed
    // The tab shows that trimming takes other white space as well as blanks.
    linii[10] = QStringLiteral("  Impozit\t");
    const QString continut = ContinutCodBare(ValoriLinii(slipprinter::DescriereFoaie(), linii),
                                             slipprinter::DescriereFoaie().codBare);
    EXPECT_TRUE(continut.startsWith(QStringLiteral("\"#101#,2500,# ALFA SRL #,"))) << continut.toStdString();
    EXPECT_TRUE(continut.endsWith(QStringLiteral(",#Impozit#,25/04/2011\""))) << continut.toStdString();
}

TEST(CodBare, TheOrdersTextUpperCasesAndLeavesOutWhatItsTableSays)
{
    const QStringList linii{
        "7",
        " 1234.50 ",
        "una mie douasutetreizecisipatru lei si cincizeci bani",
        "alfa srl",
        " 7654321 ",
        "Cluj,str. Unirii,nr 3 bl.A1, Cluj",
        "ro49rncb0106026599140001",
        " abcdrobu ",
        "BCR - Cluj",
        "Buget de stat",
        "7654321",
        "RO22TREZ21620470101XXXXX",
        "TREZROBU",
        "Trezoreria Cluj",
        "NR-EVIDENTA-99",
        "Impozit, luna #4",
        "25/05/2011",
    };
    const QString continut = ContinutCodBare(ValoriLinii(orderprinter::DescriereOrdin(), linii),
                                             orderprinter::DescriereOrdin().codBare);
    EXPECT_EQ(continut, QStringLiteral("\"#7#,1234.50,#ALFA SRL#,7654321,#CLUJ,STR. UNIRII,NR 3 BL.A1, CLUJ#,"
                                       "#RO49RNCB0106026599140001#,#ABCDROBU#,#BUGET DE STAT#,7654321,"
                                       "#RO22TREZ21620470101XXXXX#,#TREZROBU#,,#Impozit, luna #4#,25/05/2011\""));
    // 1 quote + "#7#," 4 + "1234.50," 8 + "#ALFA SRL#," 11 + "7654321," 8
    // + the address 33+3 + the payer's IBAN 24+3 + "#ABCDROBU#," 11
    // + "#BUGET DE STAT#," 16 + "7654321," 8 + the IBAN 24+3
    // + "#TREZROBU#," 11 + "," 1 + "#Impozit, luna #4#," 19 + the date 10
    // + 1 quote = 199; 199 / 5 = 39.
    EXPECT_EQ(continut.size(), 199);
    // Truncated here too: 199 / 5 is 39.8.
    EXPECT_EQ(ContorCodBare(continut), 39);
    EXPECT_FALSE(continut.contains(QStringLiteral("EVIDENTA")));
}

TEST(CodBare, TheOrdersTextOfSixteenLinesEndsWithAnEmptyDate)
{
    QStringList linii;
    for (int i = 1; i <= 16; ++i)
        linii << QString::number(i);
    const QString continut = ContinutCodBare(ValoriLinii(orderprinter::DescriereOrdin(), linii),
                                             orderprinter::DescriereOrdin().codBare);
    EXPECT_EQ(continut, QStringLiteral("\"#1#,2,#4#,5,#6#,#7#,#8#,#10#,11,#12#,#13#,,#16#,\""));
}

TEST(CodBare, ThePictureHoldsTheBytesItWasGiven)
{
    TempWorkDir dir;
    // Every byte Windows-1250 writes Romanian letters with, and the
    // treasury's separators.
    const QByteArray continut = "\"#\xAA\xBA\xDE\xFE\xC3\xE3\xCE\xEE\xC2\xE2#,12.50,#a,b#c#\"";
    QString eroare;
    // SalveazaCodBare takes bytes already encoded, not a QString, so the choice of code page lies
    // with its caller. The shape to aim for comes from the printed form.
    ASSERT_TRUE(SalveazaCodBare(continut, TqrFormularPlata::RaportCodBare(), dir.file(NumeFisierCodBare), &eroare))
        << eroare.toStdString();
    const QImage imagine(dir.file(NumeFisierCodBare));
    ASSERT_FALSE(imagine.isNull());
    EXPECT_EQ(CitestePdf417(imagine), continut);
    // Shaped near the box it is printed in (47.1 by 28.6 mm).
    const double raport = double(imagine.width()) / imagine.height();
    // The box is 47.1 / 28.6 = 1.65 wide to high. The limits are loose because a PDF417 symbol
    // grows by whole rows and columns and seldom meets a ratio exactly.
    EXPECT_GT(raport, 1.0);
    EXPECT_LT(raport, 3.0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{NumeFisierCodBare});
}

TEST(CodBare, EachRunDrawsAFreshPictureOfItsOwnPayment)
{
    TempWorkDir dir;
    // A picture left by an earlier payment.
    QImage vechi(20, 20, QImage::Format_RGB32);
    vechi.fill(Qt::red);
    // This picture holds no symbol, so a run that left it in place would fail both the size check
    // and the decoding below.
    ASSERT_TRUE(vechi.save(dir.file(NumeFisierCodBare), "JPG"));

    // The arguments name no path: the printer finds its file, and leaves its picture, under fixed
    // names in the working folder, so the folder and the file must be there before the run.
    WriteFile(dir.file(NumeFisierFoaie), Fisier(kLiniiFoaie));
    const RulareTiparitor r = Ruleaza<TfMainVanelop>({"vanelop", "0"});
    ASSERT_EQ(r.cod, 0) << r.mesaje.join(u'\n').toStdString();
    const QImage nou(dir.file(NumeFisierCodBare));
    ASSERT_FALSE(nou.isNull());
    EXPECT_NE(nou.size(), vechi.size());
    // What zint was handed is the builder's text, in Windows-1250.
    EXPECT_EQ(CitestePdf417(nou), EncodeText(r.continut, CodePage::Windows1250));
    EXPECT_EQ(r.continut.size(), 154);
}

TEST(CodBare, TheOrdersPictureDecodesToItsUpperCasedText)
{
    TempWorkDir dir;
    QStringList linii;
    for (int i = 1; i <= 17; ++i)
        linii << QStringLiteral("ştefan %1").arg(i);
    WriteFile(dir.file(NumeFisierOrdin), Fisier(linii));
    const RulareTiparitor r = Ruleaza<TfMainBrontiel>({"brontiel"});
    ASSERT_EQ(r.cod, 0) << r.mesaje.join(u'\n').toStdString();
    // Line 4 upper-cased a to z, its ş kept (BA in Windows-1250).
    EXPECT_TRUE(r.continut.contains(QStringLiteral("#şTEFAN 4#"))) << r.continut.toStdString();
    // Decoding gives bytes, so the text is encoded the same way before the two are compared;
    // comparing against UTF-8 would fail at the first ş.
    EXPECT_EQ(CitestePdf417(QImage(dir.file(NumeFisierCodBare))), EncodeText(r.continut, CodePage::Windows1250));
}

TEST(CodBare, APaymentTooLongForASymbolLeavesNoPictureAndPrintsNothing)
{
    TempWorkDir dir;
    QImage vechi(20, 20, QImage::Format_RGB32);
    vechi.fill(Qt::red);
    ASSERT_TRUE(vechi.save(dir.file(NumeFisierCodBare), "JPG"));
    // Lines within what a line may hold, together more than PDF417 can.
    QStringList linii = kLiniiFoaie;
    // Two lines of 4000 letters make over 8000 characters, while a PDF417 symbol holds at most
    // 1850 of text, even at its densest.
    linii[5] = QString(4000, u'a');
    linii[10] = QString(4000, u'b');
    WriteFile(dir.file(NumeFisierFoaie), Fisier(linii));
    const RulareTiparitor r = Ruleaza<TfMainVanelop>({"vanelop", "1"});
    EXPECT_EQ(r.cod, TiparitorFaraCodBare);
    // The refusal must come before the form is opened, so no window may have been recorded.
    EXPECT_TRUE(r.ferestre.isEmpty());
    ASSERT_EQ(r.mesaje.size(), 1);
    EXPECT_TRUE(r.mesaje[0].startsWith(QStringLiteral("Codul de bare nu a putut fi facut: "))) << r.mesaje[0].toStdString();
    EXPECT_TRUE(r.mesaje[0].endsWith(QStringLiteral("\nNu s-a tiparit nimic.")));
    // The earlier payment's picture is gone: nothing can print it.
    EXPECT_FALSE(QFileInfo::exists(dir.file(NumeFisierCodBare)));
}

TEST(CodBare, APictureThatCannotBeSavedIsToldAndPrintsNothing)
{
    TempWorkDir dir;
    // A folder bearing the picture's name makes the save fail while the rest of the run can go on.
    ASSERT_TRUE(QDir(dir.path()).mkdir(NumeFisierCodBare));
    // The slip's twelve lines serve as an order five lines short. The run still gets as far as the
    // picture, since missing lines count as empty values.
    WriteFile(dir.file(NumeFisierOrdin), Fisier(kLiniiFoaie));
    const RulareTiparitor r = Ruleaza<TfMainBrontiel>({"brontiel", "0"});
    EXPECT_EQ(r.cod, TiparitorFaraCodBare);
    EXPECT_TRUE(r.ferestre.isEmpty());
    ASSERT_EQ(r.mesaje.size(), 1);
    EXPECT_TRUE(r.mesaje[0].contains(NumeFisierCodBare)) << r.mesaje[0].toStdString();
}
