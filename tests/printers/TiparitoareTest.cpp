// Both printers run on a hand-off file in a temporary working folder: the
// page they show (the boxes of both copies where the layout puts them, one
// copy for "1", the order's line 15 nowhere), and hostile files that give a
// message or a page, never a crash.
#include "Tiparitoare.h"

#include "orderprinter/uMainBrontiel.h"
#include "orderprinter/uqrop.h"
#include "platform/core/TextCodec.h"
#include "platform/report/QRPreview.h"
#include "platform/ui/Actions.h"
#include "shell/predare/FisierePredare.h"
#include "shell/tiparitor/CodBare.h"
#include "shell/tiparitor/TiparireDocument.h"
#include "slipprinter/uMainVanelop.h"
#include "slipprinter/ufv.h"
#include "tests/support/Asteapta.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <iterator>
#include <gtest/gtest.h>

using namespace printers_test;
using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

namespace {

// The page: A4, margins 9 mm left and 12.7 mm top; copy 1 is the title band
// (115.1 mm), the line between the copies takes 14.6 mm, copy 2 follows.
constexpr double kStanga = 9.0;
constexpr double kSusCopia1 = 12.7;
constexpr double kSusCopia2 = 12.7 + 115.1 + 14.6;  // 142.4

// Offsets are millimetres from the corner of the copy the box stands in; expectCasete adds the
// page's left margin and the copy's top. QRLabel31 (61.6, 2.4) is thus expected at 70.6, 15.1 on
// copy 1, and its twin QRLabel69 at 70.6, 144.8 on copy 2.
struct Caseta {
    // Names the label that carries the value; the frame around it is a separate page item, found
    // under "Cadru" followed by this name.
    const char* copia1;
    const char* copia2;
    double left, top, width, height;
};

// The value boxes both documents share, as the layout gives them.
const Caseta kCaseteComune[] = {
    {"QRLabel31", "QRLabel69", 61.6, 2.4, 19.3, 5.3},   {"QRLabel32", "QRLabel70", 99.2, 2.4, 67.2, 5.3},
    {"QRLabel33", "QRLabel71", 2.4, 8.5, 186.0, 5.6},   {"QRLabel34", "QRLabel72", 23.8, 16.7, 82.3, 5.3},
    {"QRLabel35", "QRLabel73", 43.1, 23.3, 37.8, 5.3},  {"QRLabel36", "QRLabel74", 2.6, 29.6, 103.5, 8.5},
    {"QRLabel40", "QRLabel78", 23.0, 59.0, 83.1, 8.5},  {"QRLabel41", "QRLabel79", 43.1, 69.6, 37.8, 5.3},
    {"QRLabel42", "QRLabel89", 29.4, 75.9, 56.9, 5.3},  {"QRLabel44", "QRLabel91", 10.8, 82.3, 95.2, 7.4},
    {"QRLabel47", "QRLabel82", 132.0, 88.1, 34.1, 5.6}, {"QRLabel46", "QRLabel81", 2.6, 100.0, 103.5, 8.5},
};

// What the order adds.
const Caseta kCaseteOrdin[] = {
    {"QRLabel37", "QRLabel75", 29.4, 42.3, 56.9, 5.3},
    {"QRLabel38", "QRLabel76", 86.0, 42.3, 20.1, 5.3},
    {"QRLabel39", "QRLabel77", 10.8, 48.7, 95.2, 7.4},
    {"QRLabel43", "QRLabel90", 86.0, 75.9, 20.1, 5.3},
};

// Bytes as written, NULs included.
template <size_t N>
QByteArray octeti(const char (&text)[N])
{
    // N counts the terminator the compiler puts after the literal, so N - 1 drops that one byte
    // and keeps the NULs inside. Building the array from the bare pointer would stop at the first
    // NUL.
    return QByteArray(text, qsizetype(N - 1));
}

QStringList liniiFoaie()
{
    // The letters with diacritics must exist in Windows-1250, since Fisier encodes the lines so;
    // that code page has Ş and ş with cedilla but not the comma-below forms.
    return {"101",
            "2500",
            "doua mii cincisute  lei",
            "ŞTEFĂNESCU SRL",
            " 7654321 ",
            "Braşov,str. Lungă,nr 5, Braşov",
            "Buget de stat",
            "7654321",
            "RO00TREZ0000000000000000",
            "Trezoreria Braşov",
            " Impozit pe veniturile din salarii ",
            "25/04/2011"};
}

QStringList liniiOrdin()
{
    return {"7",
            "1234.50",
            "una mie douasutetreizecisipatru lei si cincizeci bani",
            "ştefănescu srl",
            "7654321",
            "Cluj,str. Unirii,nr 3 bl.A1, Cluj",
            "RO49RNCB0106026599140001",
            " abcdrobu ",
            "BCR - Sucursala Cluj",
            "Buget de stat",
            "7654321",
            "RO22TREZ21620470101XXXXX",
            "TREZROBU",
            "Trezoreria Cluj",
            "EVIDENTA-NR-99",
            "Impozit pe salarii",
            "25/05/2011"};
}

void expectAproape(const QRectF& r, double left, double top, double width, double height, const QString& cine)
{
    // The layout gives its measures to a tenth of a millimetre, so a hundredth absorbs the
    // rounding of the sums and still catches the smallest change of a box.
    EXPECT_NEAR(r.left(), left, 0.01) << cine.toStdString();
    EXPECT_NEAR(r.top(), top, 0.01) << cine.toStdString();
    EXPECT_NEAR(r.width(), width, 0.01) << cine.toStdString();
    EXPECT_NEAR(r.height(), height, 0.01) << cine.toStdString();
}

// Each box framed where the layout puts it on both copies (or only on
// copy 1), with its value centred on it across and down.
void expectCasete(const TQRPage& pagina, const Caseta* casete, size_t cate, bool douaCopii)
{
    // The ASSERTs below leave this helper at the first missing item, not the test that called it;
    // the caller goes on, and the remaining boxes of the table are not looked at.
    for (size_t i = 0; i < cate; ++i) {
        const Caseta& c = casete[i];
        for (int copia = 1; copia <= 2; ++copia) {
            const QString nume = QString::fromLatin1(copia == 1 ? c.copia1 : c.copia2);
            const TQRPageItem* cadru = pagina.ItemNamed(QStringLiteral("Cadru") + nume);
            const TQRPageItem* valoare = pagina.ItemNamed(nume);
            // With one copy, the second copy's frame and value must be absent from the page, not
            // just empty, so a leftover frame fails as well.
            if (copia == 2 && !douaCopii) {
                EXPECT_EQ(cadru, nullptr) << nume.toStdString();
                EXPECT_EQ(valoare, nullptr) << nume.toStdString();
                continue;
            }
            ASSERT_NE(cadru, nullptr) << nume.toStdString();
            ASSERT_NE(valoare, nullptr) << nume.toStdString();
            EXPECT_EQ(cadru->Kind, TQRItemKind::Rectangle);
            const double sus = copia == 1 ? kSusCopia1 : kSusCopia2;
            expectAproape(cadru->Rect, kStanga + c.left, sus + c.top, c.width, c.height, nume);
            // Only the centres are compared: the value's own rectangle may have another size than
            // its frame, and that size is not checked here.
            EXPECT_NEAR(valoare->Rect.center().x(), cadru->Rect.center().x(), 0.01) << nume.toStdString();
            EXPECT_NEAR(valoare->Rect.center().y(), cadru->Rect.center().y(), 0.01) << nume.toStdString();
        }
    }
}

// A missing item gives "<nimic>", so a label that is there with no text ("") can be told from one
// that is not on the page, and a wrong name fails the comparison instead of reading through null.
QString text(const TQRPage& pagina, const char* nume)
{
    const TQRPageItem* item = pagina.ItemNamed(QString::fromLatin1(nume));
    return item ? item->Text : QStringLiteral("<nimic>");
}

int pdfPages(const QString& path)
{
    // Latin-1 turns each byte into one character, so the binary streams of the PDF cannot upset
    // the decoding before the search.
    const QString pdf = QString::fromLatin1(ReadFile(path));
    // Counts page objects. The word boundary after "Page" keeps out "/Type /Pages", the node that
    // groups them, which would otherwise add one. It relies on the page dictionaries standing
    // uncompressed in the file.
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
}

}  // namespace

TEST(Tiparitoare, OnlyTheArgumentOneAsksForOneCopy)
{
    EXPECT_TRUE(UnSingurExemplarDinArgumente({"vanelop", "1"}));
    // The comparison is exact, with no trimming: "1" with a blank on either side still means two
    // copies. A list with the program's name alone and an empty list must be answered too, without
    // reading past their end.
    for (const QStringList& argumente : {QStringList{"vanelop", "0"}, QStringList{"vanelop"}, QStringList{"vanelop", "2"},
                                         QStringList{"vanelop", " 1"}, QStringList{"vanelop", "1 "}, QStringList{}})
        EXPECT_FALSE(UnSingurExemplarDinArgumente(argumente)) << argumente.join(u' ').toStdString();
}

TEST(Tiparitoare, TheSlipShowsBothCopiesWithEveryBoxInItsPlace)
{
    // Made before the printer runs, because the hand-off file is looked for in the current folder.
    TempWorkDir dir;
    WriteFile(dir.file(NumeFisierFoaie), Fisier(liniiFoaie()));
    const RulareTiparitor r = Ruleaza<TfMainVanelop>({"vanelop", "0"});
    ASSERT_EQ(r.cod, TiparitorGata) << r.mesaje.join(u'\n').toStdString();
    EXPECT_EQ(r.ferestre, QStringList{"fQuenorPreview"});
    EXPECT_TRUE(r.mesaje.isEmpty());
    // Must stop the test when it fails, since the first page is indexed just below.
    ASSERT_EQ(r.pagini.size(), 1u);
    const TQRPage& p = r.pagini[0];
    expectCasete(p, kCaseteComune, std::size(kCaseteComune), true);

    // The values, trimmed where the slip's table says; Romanian letters kept.
    EXPECT_EQ(text(p, "QRLabel31"), "101");
    EXPECT_EQ(text(p, "QRLabel69"), "101");
    EXPECT_EQ(text(p, "QRLabel34"), "ŞTEFĂNESCU SRL");
    EXPECT_EQ(text(p, "QRLabel35"), "7654321");
    EXPECT_EQ(text(p, "QRLabel36"), "Braşov,str. Lungă,nr 5, Braşov");
    EXPECT_EQ(text(p, "QRLabel81"), "Impozit pe veniturile din salarii");
    EXPECT_EQ(text(p, "QRLabel82"), "25/04/2011");
    // The counter of both copies, from the barcode text's length.
    const QString contor = QStringLiteral("(%1)").arg(r.continut.size() / 5);
    EXPECT_EQ(text(p, "QRLabel95"), contor);
    // QRLabel88 belongs to the second copy; the one-copy test expects it to be gone.
    EXPECT_EQ(text(p, "QRLabel88"), contor);
    // The title, the version mark and the line between the copies.
    EXPECT_EQ(p.Texts().count(QStringLiteral("Foaie de varsamânt")), 2);
    EXPECT_EQ(p.Texts().count(QStringLiteral("v.1.0.5")), 2);
    const TQRPageItem* taietura = p.ItemNamed(QStringLiteral("QRShape1"));
    ASSERT_NE(taietura, nullptr);
    // The line stands in the middle of the strip between the copies: 12.7 + 115.1 + 7.3 = 135.1 mm
    // from the top of the page.
    EXPECT_NEAR(taietura->Rect.top(), kSusCopia1 + 115.1 + 14.6 / 2, 0.01);
    EXPECT_NEAR(taietura->Rect.width(), 190.0, 0.01);

    // The barcode of each copy fitted into its box (109.5, 13.0; 47.1 by
    // 28.6) and centred there.
    for (const auto& [nume, sus] : {std::pair{"img1", kSusCopia1}, std::pair{"img2", kSusCopia2}}) {
        const TQRPageItem* img = p.ItemNamed(QString::fromLatin1(nume));
        ASSERT_NE(img, nullptr) << nume;
        EXPECT_EQ(img->Kind, TQRItemKind::Image);
        const QRectF caseta(kStanga + 109.5, sus + 13.0, 47.1, 28.6);
        // The box is widened by a hundredth because contains() allows no rounding. The picture has
        // to lie inside and be centred, but need not fill the box in both directions.
        EXPECT_TRUE(caseta.adjusted(-0.01, -0.01, 0.01, 0.01).contains(img->Rect)) << nume;
        EXPECT_NEAR(img->Rect.center().x(), caseta.center().x(), 0.2) << nume;
        EXPECT_NEAR(img->Rect.center().y(), caseta.center().y(), 0.2) << nume;
        EXPECT_FALSE(img->Image.isNull());
    }
}

TEST(Tiparitoare, TheArgumentOneLeavesTheSecondCopyOut)
{
    TempWorkDir dir;
    WriteFile(dir.file(NumeFisierFoaie), Fisier(liniiFoaie()));
    const RulareTiparitor r = Ruleaza<TfMainVanelop>({"vanelop", "1"});
    ASSERT_EQ(r.cod, TiparitorGata);
    ASSERT_EQ(r.pagini.size(), 1u);
    // What is left of the first copy must not move when the second is dropped, so the same table
    // of places is used as for two copies.
    const TQRPage& p = r.pagini[0];
    expectCasete(p, kCaseteComune, std::size(kCaseteComune), false);
    EXPECT_EQ(p.Texts().count(QStringLiteral("Foaie de varsamânt")), 1);
    EXPECT_EQ(p.ItemNamed(QStringLiteral("img2")), nullptr);
    EXPECT_EQ(p.ItemNamed(QStringLiteral("QRLabel88")), nullptr);
    // The line between the copies stays.
    EXPECT_NE(p.ItemNamed(QStringLiteral("QRShape1")), nullptr);
}

TEST(Tiparitoare, TheOrderShowsItsOwnBoxesUpperCasedAndNeverLine15)
{
    TempWorkDir dir;
    WriteFile(dir.file(NumeFisierOrdin), Fisier(liniiOrdin()));
    const RulareTiparitor r = Ruleaza<TfMainBrontiel>({"brontiel", "0"});
    ASSERT_EQ(r.cod, TiparitorGata) << r.mesaje.join(u'\n').toStdString();
    EXPECT_EQ(r.ferestre, QStringList{"fxpreview"});
    ASSERT_EQ(r.pagini.size(), 1u);
    const TQRPage& p = r.pagini[0];
    expectCasete(p, kCaseteComune, std::size(kCaseteComune), true);
    expectCasete(p, kCaseteOrdin, std::size(kCaseteOrdin), true);

    EXPECT_EQ(text(p, "QRLabel34"), "şTEFăNESCU SRL");  // a to z only
    EXPECT_EQ(text(p, "QRLabel72"), "şTEFăNESCU SRL");
    EXPECT_EQ(text(p, "QRLabel36"), "CLUJ,STR. UNIRII,NR 3 BL.A1, CLUJ");
    EXPECT_EQ(text(p, "QRLabel38"), "ABCDROBU");
    EXPECT_EQ(text(p, "QRLabel76"), "ABCDROBU");
    EXPECT_EQ(text(p, "QRLabel39"), "BCR - Sucursala Cluj");  // line 9 as written
    EXPECT_EQ(text(p, "QRLabel40"), "BUGET DE STAT");
    EXPECT_EQ(text(p, "QRLabel44"), "Trezoreria Cluj");
    EXPECT_EQ(text(p, "QRLabel82"), "25/05/2011");
    EXPECT_EQ(p.Texts().count(QStringLiteral("ORDIN DE PLATA")), 2);
    EXPECT_EQ(p.Texts().count(QStringLiteral("v.2008")), 2);
    // Two on each copy.
    EXPECT_EQ(p.Texts().count(QStringLiteral("L.S")), 4);

    // Line 15, its caption and its box: nowhere on the page, nor in the
    // barcode.
    for (const TQRPageItem& item : p.Items) {
        EXPECT_FALSE(item.Text.contains(QStringLiteral("EVIDENTA"))) << item.Name.toStdString();
        EXPECT_NE(item.Text, QStringLiteral("Nr. de evidenta a platii"));
        // Searched within the name, so that the frames, whose names only end in the label's, are
        // caught too. QRLabel45 and QRLabel80 are looked for on both copies.
        EXPECT_FALSE(item.Name.contains(QStringLiteral("QRLabel45")) || item.Name.contains(QStringLiteral("QRLabel80")))
            << item.Name.toStdString();
    }
    EXPECT_FALSE(r.continut.contains(QStringLiteral("EVIDENTA")));
}

TEST(Tiparitoare, TheOrderOfOneCopyAndOfSixteenLines)
{
    TempWorkDir dir;
    QStringList linii = liniiOrdin();
    linii.removeLast();
    WriteFile(dir.file(NumeFisierOrdin), Fisier(linii));
    const RulareTiparitor r = Ruleaza<TfMainBrontiel>({"brontiel", "1"});
    ASSERT_EQ(r.cod, TiparitorGata);
    ASSERT_EQ(r.pagini.size(), 1u);
    const TQRPage& p = r.pagini[0];
    expectCasete(p, kCaseteOrdin, std::size(kCaseteOrdin), false);
    // An empty text, not "<nimic>", also shows that the label itself is still on the page.
    EXPECT_EQ(text(p, "QRLabel47"), "");  // the date box empty
    // Nothing stands between the last comma and the closing quote: the missing line leaves its
    // place in the barcode text empty instead of shortening the text.
    EXPECT_TRUE(r.continut.endsWith(QStringLiteral(",#Impozit pe salarii#,\""))) << r.continut.toStdString();
}

TEST(Tiparitoare, BothPagesGoToPdfAsOnePage)
{
    TempWorkDir dir;
    WriteFile(dir.file(NumeFisierFoaie), Fisier(liniiFoaie()));
    WriteFile(dir.file(NumeFisierOrdin), Fisier(liniiOrdin()));
    {
        // The window is made here and not through Ruleaza, which destroys it before returning: its
        // report must still be alive for the export after the preview has closed.
        TfMainVanelop vanelop;
        // Must stand before Tipareste, which shows the preview modally and would otherwise wait
        // for somebody to close it.
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        ASSERT_EQ(vanelop.Tipareste(), TiparitorGata);
        vanelop.qfv->ExportToPdf(dir.file(QStringLiteral("foaie.pdf")));
    }
    {
        TfMainBrontiel brontiel;
        brontiel.CitesteArgumentele({"brontiel", "1"});
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        ASSERT_EQ(brontiel.Tipareste(), TiparitorGata);
        brontiel.qorop->ExportToPdf(dir.file(QStringLiteral("ordin.pdf")));
    }
    // One page although both copies may be on it: they share a sheet, so a second page would mean
    // that the layout had run over.
    EXPECT_EQ(pdfPages(dir.file(QStringLiteral("foaie.pdf"))), 1);
    EXPECT_EQ(pdfPages(dir.file(QStringLiteral("ordin.pdf"))), 1);
}

TEST(Tiparitoare, HostileHandOffFilesGiveAMessageOrAPageNeverACrash)
{
    const QByteArray unMega(1024 * 1024, 'x');
    struct Caz {
        const char* caz;
        bool fisierul;       // whether the hand-off file is there at all
        QByteArray continut;
        qint64 marime;       // grown with NULs to this size when not 0
        bool pagina;         // a page, or else one message and nothing shown
    };
    // Size alone does not refuse a file: 100 MB with good lines in front gives a page, while 100
    // MB of NULs or a single 1 MB line gives the message. An empty or short file still gives a
    // page. Both printers get every case, so the slip also meets the order's seventeen lines.
    const Caz cazuri[] = {
        {"missing", false, {}, 0, false},
        {"empty", true, {}, 0, true},
        {"three lines", true, "101\r\n2500\r\ndoua mii\r\n", 0, true},
        {"100 MB of NULs", true, {}, 100LL * 1024 * 1024, false},
        {"good lines then 100 MB", true, Fisier(liniiOrdin()), 100LL * 1024 * 1024, true},
        {"a 1 MB line", true, "101\r\n" + unMega + "\r\n", 0, false},
        {"NULs and control characters", true, octeti("1\x00" "01\r\n25\x01" "00\r\n\x1b[2J\r\n"), 0, true},
        {"bytes Windows-1250 leaves undefined", true, "\x81\x83\x88\x90\x98\r\n\xff\xfe\r\n", 0, true},
        {"no line ends at all", true, "101 2500 ALFA", 0, true},
    };
    for (const bool ordin : {false, true}) {
        for (const Caz& c : cazuri) {
            SCOPED_TRACE(std::string(ordin ? "brontiel: " : "vanelop: ") + c.caz);
            // A new folder for each case, so that "missing" cannot find the file of a case before
            // it.
            TempWorkDir dir;
            const QString cale = dir.file(ordin ? NumeFisierOrdin : NumeFisierFoaie);
            if (c.fisierul) {
                // Written first and grown afterwards, so the content stays in front and the NULs
                // follow it, without building 100 MB in memory.
                WriteFile(cale, c.continut);
                if (c.marime) {
                    // Closed at the end of this block, before the printer opens the same file.
                    QFile f(cale);
                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                    ASSERT_TRUE(f.resize(c.marime));
                }
            }
            // The window is a template argument, fixed at compile time, so the choice made by the
            // loop needs both calls written out.
            const RulareTiparitor r = ordin ? Ruleaza<TfMainBrontiel>({"brontiel", "0"})
                                            : Ruleaza<TfMainVanelop>({"vanelop", "0"});
            if (c.pagina) {
                EXPECT_EQ(r.cod, TiparitorGata) << r.mesaje.join(u'\n').toStdString();
                EXPECT_EQ(r.pagini.size(), 1u);
                EXPECT_TRUE(r.mesaje.isEmpty());
            } else {
                // The same code stands for a file that is missing and for one that is there but
                // cannot be used; the message must name the file in both cases.
                EXPECT_EQ(r.cod, TiparitorFaraFisier);
                EXPECT_TRUE(r.ferestre.isEmpty());
                ASSERT_EQ(r.mesaje.size(), 1);
                EXPECT_TRUE(r.mesaje[0].contains(ordin ? NumeFisierOrdin : NumeFisierFoaie)) << r.mesaje[0].toStdString();
                EXPECT_TRUE(r.mesaje[0].endsWith(QStringLiteral("\nNu s-a tiparit nimic.")));
            }
        }
    }
}

TEST(Tiparitoare, AMissingFileNamesTheFolderItWasLookedForIn)
{
    TempWorkDir dir;
    const RulareTiparitor r = Ruleaza<TfMainVanelop>({"vanelop", "0"});
    EXPECT_EQ(r.cod, TiparitorFaraFisier);
    ASSERT_EQ(r.mesaje.size(), 1);
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link, while the program names the resolved one.
    EXPECT_EQ(r.mesaje[0], QStringLiteral("Nu gasesc fisierul fv.txt in %1!\nNu s-a tiparit nimic.").arg(QDir(dir.path()).canonicalPath()));
}

TEST(Tiparitoare, ControlCharactersAreShownAsReplacementsOnThePage)
{
    TempWorkDir dir;
    QStringList linii = liniiFoaie();
    // The replacement is made on the encoded bytes, putting a NUL and an Escape where the two
    // blanks were. The literal is cut after each \x because a hex escape takes in every hex digit
    // that follows: "\x00de" would be read as one number.
    WriteFile(dir.file(NumeFisierFoaie), Fisier(linii).replace("Buget de stat", octeti("Buget\x00" "de\x1b" "stat")));
    const RulareTiparitor r = Ruleaza<TfMainVanelop>({"vanelop", "0"});
    ASSERT_EQ(r.cod, TiparitorGata);
    const QString asteptat = QStringLiteral("Buget") + QChar(QChar::ReplacementCharacter) + QStringLiteral("de") +
                             QChar(QChar::ReplacementCharacter) + QStringLiteral("stat");
    EXPECT_EQ(text(r.pagini[0], "QRLabel40"), asteptat);
    // The barcode must carry the same replaced text as the page, between its # marks, so that the
    // two do not disagree.
    EXPECT_TRUE(r.continut.contains(u'#' + asteptat + u'#'));
}

TEST(Tiparitoare, BothPreviewsWorkByThePreviewsKeysAndHaveNoExport)
{
    TempWorkDir dir;
    WriteFile(dir.file(NumeFisierFoaie), Fisier(liniiFoaie()));
    WriteFile(dir.file(NumeFisierOrdin), Fisier(liniiOrdin()));
    for (const bool ordin : {false, true}) {
        SCOPED_TRACE(ordin ? "brontiel" : "vanelop");
        // An ASSERT in the hook leaves only the hook, and a hook that is not called checks
        // nothing; this flag, tested after the run, shows that the preview was really reached.
        bool vazut = false;
        ModalHookScope hook([&vazut](TForm& f) {
            auto* p = dynamic_cast<TfQuenorPreview*>(&f);
            ASSERT_NE(p, nullptr);
            vazut = true;
            // In front, so that the keys reach it as a clerk's would.
            p->setWindowState(Qt::WindowNoState);
            p->resize(1000, 700);
            p->show();
            QApplication::setActiveWindow(p);
            p->activateWindow();
            // The window system activates a window in its own time, so the keys are sent only
            // after the preview has become the active one.
            ASSERT_TRUE(testsupport::WaitUntil([p] { return QApplication::activeWindow() == p; }))
                << "the preview did not come in front";

            EXPECT_TRUE(p->exportu->isHidden());
            const TAction* exporta = p->al->Find(QStringLiteral("exporte"));
            ASSERT_NE(exporta, nullptr);
            // The action is checked besides the hidden button, since an enabled action could still
            // be run by other means than that button.
            EXPECT_FALSE(exporta->Enabled);
            EXPECT_FALSE(p->Tipareste->isHidden());
            EXPECT_FALSE(p->iesi->isHidden());

            // The keypad's minus and plus zoom by 10 as in the program's
            // preview; Escape closes it.
            p->qp->SetZoom(100);
            // The modifier marks the key as the keypad's. From 100, one minus gives 90, and the
            // two pluses below bring it to 110.
            QTest::keyClick(p, Qt::Key_Minus, Qt::KeypadModifier);
            EXPECT_EQ(p->qp->Zoom(), 90);
            QTest::keyClick(p, Qt::Key_Plus, Qt::KeypadModifier);
            QTest::keyClick(p, Qt::Key_Plus, Qt::KeypadModifier);
            EXPECT_EQ(p->qp->Zoom(), 110);
            QTest::keyClick(p, Qt::Key_Escape);
            EXPECT_FALSE(p->Showing());
            // Escape has ended the modal showing, but the hook had also shown the window itself,
            // so it is hidden here before the next printer's turn.
            p->hide();
        });
        int cod = -1;
        if (ordin) {
            TfMainBrontiel brontiel;
            cod = brontiel.Tipareste();
        } else {
            TfMainVanelop vanelop;
            cod = vanelop.Tipareste();
        }
        EXPECT_EQ(cod, TiparitorGata);
        EXPECT_TRUE(vazut);
        // Both printers show the same class of preview, as the cast in the hook demands, but each
        // under a name of its own.
        EXPECT_EQ(hook.Shown(), QStringList{QString::fromLatin1(ordin ? "fxpreview" : "fQuenorPreview")});
    }
}
