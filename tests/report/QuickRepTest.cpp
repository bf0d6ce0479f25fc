#include "ReportFixture.h"

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/report/QRPage.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

class QuickRepTest : public ReportFixture {
protected:
    // The page and text of the detail row of that number.
    std::pair<int, const TQRPageItem*> DetailRow(const TQuickRep& report, int number)
    {
        for (const auto& drawn : Drawn(report, QStringLiteral("nrcrt")))
            if (drawn.second->Text == QString::number(number))
                return drawn;
        return {0, nullptr};
    }

    static double Money(const QString& sql, testsupport::PgConn& pg) { return pg.scalar(sql).toDouble(); }
};

TEST_F(QuickRepTest, ARowThatDoesNotFitGoesToANewPageUnderTheRepeatedHeaders)
{
    TqrExemplu report(&qPersoane);
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 3);

    // Page 1: header 12 + title 15 + column header 7 from the 10 mm margin,
    // the group header 8, then rows of 6 mm down to 297 - 10 - 8 = 279 mm.
    const auto [page37, row37] = DetailRow(report, 37);
    const auto [page38, row38] = DetailRow(report, 38);
    ASSERT_TRUE(row37 && row38);
    EXPECT_EQ(page37, 1);
    EXPECT_NEAR(row37->Rect.top(), 52 + 36 * 6, 1e-6);
    EXPECT_GT(row37->Rect.top() + 6 + 6, 279);  // the next row would not fit
    EXPECT_EQ(page38, 2);
    EXPECT_NEAR(row38->Rect.top(), 10 + 12 + 7, 1e-6);  // under page header and column header

    for (const TQRPage& page : report.Pages()) {
        SCOPED_TRACE(page.Number);
        const TQRPageItem* header = page.FindText(QStringLiteral("Lista persoanelor"));
        ASSERT_TRUE(header);
        EXPECT_NEAR(header->Rect.top(), 12, 1e-6);
        EXPECT_TRUE(page.FindText(QStringLiteral("Nume si prenume")));
        const TQRPageItem* rule = page.ItemNamed(QStringLiteral("linieCap"));  // across the band, mid-box
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->Kind, TQRItemKind::Line);
        const double ruleY = 10 + 12 + (page.Number == 1 ? 15 : 0) + 6 + 0.5;
        EXPECT_EQ(rule->Rect, QRectF(QPointF(10, ruleY), QPointF(200, ruleY)));
        EXPECT_EQ(page.FindText(QStringLiteral("Raport de proba")) != nullptr, page.Number == 1);
        for (const TQRPageItem* item : page.ItemsNamed(QStringLiteral("numele")))
            EXPECT_LE(item->Rect.bottom(), 279 + 1e-6) << item->Text.toStdString();
        // Page numbers at the bottom of every page, with the final count.
        const TQRPageItem* number = page.ItemNamed(QStringLiteral("pagina"));
        const TQRPageItem* ofCount = page.ItemNamed(QStringLiteral("dinN"));
        ASSERT_TRUE(number && ofCount);
        EXPECT_EQ(number->Text, QStringLiteral("Pagina: %1").arg(page.Number));
        EXPECT_EQ(ofCount->Text, QStringLiteral("%1 din 3").arg(page.Number));
        EXPECT_NEAR(number->Rect.top(), 279, 1e-6);
        EXPECT_NEAR(ofCount->Rect.right(), 10 + 190, 1e-6);  // right-aligned to its box
    }
}

TEST_F(QuickRepTest, GroupFootersCarryTheirGroupsSumsAndTheSummaryTheGrandTotals)
{
    TqrExemplu report(&qPersoane);
    report.Prepare();
    const auto sums = pg->rows(QStringLiteral(
        "select sectie, sum(suma), sum(suma - sumastat), max(id) from salarii0001.rp_persoane group by idsectie, sectie "
        "order by idsectie"));
    ASSERT_EQ(sums.size(), 3);
    QStringList titles, totals, differences;
    for (const QStringList& s : sums) {
        titles << QStringLiteral("TOTAL ") + s[0];
        totals << FormatFloat(QStringLiteral("#,##0.00"), s[1].toDouble());
        differences << FormatFloat(QStringLiteral("#,##0.00"), s[2].toDouble());
    }
    // The footer reads its section from the last row of the group it closes.
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("totalsectie")), titles);
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("QRExpr7")), totals);
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("QRExpr8")), differences);
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("sect")),
              (QStringList{QStringLiteral("Productie"), QStringLiteral("Administrativ"), QStringLiteral("Transport")}));

    // Each footer comes right after the last row of its group.
    const auto footers = Drawn(report, QStringLiteral("totalsectie"));
    for (size_t g = 0; g < footers.size(); ++g) {
        const auto [page, lastRow] = DetailRow(report, sums[qsizetype(g)][3].toInt());
        ASSERT_TRUE(lastRow);
        if (footers[g].first == page) {
            EXPECT_NEAR(footers[g].second->Rect.top(), lastRow->Rect.top() + 6 + 1, 1e-6);
        } else {  // moved on: it did not fit under the row
            EXPECT_GT(lastRow->Rect.top() + 6 + 8, 279);
        }
    }

    const QString grand = FormatFloat(QStringLiteral("#,##0.00"),
                                      Money(QStringLiteral("select sum(suma) from salarii0001.rp_persoane"), *pg));
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("QRExpr3")), QStringList{grand});
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("QRExpr4")), QStringList{QStringLiteral("100")});
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("numele")).value(0), QStringLiteral("Nume001 Prenume1"));
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("QRExpr5")).value(9), QStringLiteral("5.00"));  // 105 - 100
    for (const auto& [page, amount] : Drawn(report, QStringLiteral("suma")))
        EXPECT_NEAR(amount->Rect.right(), 10 + 110 + 20, 1e-6) << amount->Text.toStdString();
}

TEST_F(QuickRepTest, PreparingAgainStartsFromTheFirstRowWithTotalsFromNothing)
{
    TqrExemplu report(&qPersoane);
    report.Datal->Enabled = false;  // the time of printing changes between runs
    qPersoane.SetRecNo(7);
    report.Prepare();
    EXPECT_EQ(qPersoane.RecNo(), 7);  // left where the caller had it
    EXPECT_FALSE(qPersoane.ControlsDisabled());
    std::vector<QStringList> first;
    for (const TQRPage& page : report.Pages())
        first.push_back(page.Texts());
    qPersoane.Last();
    report.Prepare();
    std::vector<QStringList> second;
    for (const TQRPage& page : report.Pages())
        second.push_back(page.Texts());
    EXPECT_EQ(first, second);
    EXPECT_EQ(qPersoane.RecNo(), 100);
}

TEST_F(QuickRepTest, ABandLeftOutByItsBeforePrintHidesItsChildBandsButItsRowStillCounts)
{
    TqrExemplu report(&qPersoane);
    auto* note = new TQRChildBand(&report, QStringLiteral("ChildBand2"));
    note->ParentBand = report.QRBand3;
    note->Height = 4;
    auto* noteText = new TQRLabel(note, QStringLiteral("nota"));
    noteText->Caption = QStringLiteral("nota");
    report.QRBand3->BeforePrint = [&](TQRBand&, bool& print) {
        print = qPersoane.FieldByName(QStringLiteral("id")).AsInteger() % 10 != 0;
    };
    report.Prepare();
    const QStringList names = DrawnTexts(report, QStringLiteral("numele"));
    EXPECT_EQ(names.size(), 90);
    EXPECT_FALSE(names.contains(QStringLiteral("Nume010 Prenume10")));
    EXPECT_TRUE(names.contains(QStringLiteral("Nume011 Prenume11")));
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("nota")).size(), 90);
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("QRExpr4")), QStringList{QStringLiteral("100")});

    // A child band sits right under its parent.
    const auto rows = Drawn(report, QStringLiteral("numele"));
    const auto notes = Drawn(report, QStringLiteral("nota"));
    EXPECT_EQ(notes[0].first, rows[0].first);
    EXPECT_NEAR(notes[0].second->Rect.top(), rows[0].second->Rect.top() + 6, 1e-6);
    const auto summary = Drawn(report, QStringLiteral("totalgen"));
    const auto listed = Drawn(report, QStringLiteral("Datal"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].first, summary[0].first);
    EXPECT_NEAR(listed[0].second->Rect.top(), summary[0].second->Rect.top() - 1 + 10, 1e-6);
    // The reports' clock: 5 March 2024, 07:04:09.
    EXPECT_EQ(report.PrintedAt(), kReportMoment);
    EXPECT_EQ(listed[0].second->Text, QStringLiteral("Listat la 5/3/2024 07:04:09"));
}

TEST_F(QuickRepTest, GroupHeadersAndPageOptions)
{
    struct Case {
        const char* what;
        bool reprint;
        bool forceNewPage;
        bool firstPageHeader;
        bool lastPageFooter;
        int pages;
        QStringList sectionPages;  // the page of every group header printed
        bool headerOnFirstPage;
        bool footerOnLastPage;
    } cases[] = {
        {"as designed", false, false, true, true, 3, {"1", "2", "3"}, true, true},
        {"group header again on the next page", true, false, true, true, 3, {"1", "2", "2", "3", "3"}, true, true},
        {"each group on a new page", false, true, true, true, 4, {"1", "3", "4"}, true, true},
        // 12 mm more on page 1 moves everything up: the third group starts at
        // the foot of page 2 and its rows go on to page 3.
        {"no page header on the first page", false, false, false, true, 3, {"1", "2", "2"}, false, true},
        {"no page footer on the last page", false, false, true, false, 3, {"1", "2", "3"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TqrExemplu report(&qPersoane);
        report.QRGroup1->ReprintOnNewPage = c.reprint;
        report.QRGroup1->ForceNewPage = c.forceNewPage;
        report.Options.FirstPageHeader = c.firstPageHeader;
        report.Options.LastPageFooter = c.lastPageFooter;
        report.Prepare();
        ASSERT_EQ(report.PageCount(), c.pages);
        QStringList sectionPages;
        for (const auto& [page, item] : Drawn(report, QStringLiteral("sect")))
            sectionPages << QString::number(page);
        EXPECT_EQ(sectionPages, c.sectionPages);
        EXPECT_EQ(report.Page(1).FindText(QStringLiteral("Lista persoanelor")) != nullptr, c.headerOnFirstPage);
        EXPECT_EQ(report.Pages().back().ItemNamed(QStringLiteral("pagina")) != nullptr, c.footerOnLastPage);
        if (c.reprint) {
            // Repeated under the page's own headers, above the group's next row.
            const TQRPageItem* again = report.Page(2).ItemsNamed(QStringLiteral("sect")).front();
            EXPECT_EQ(again->Text, QStringLiteral("Productie"));
            EXPECT_NEAR(again->Rect.top(), 10 + 12 + 7, 1e-6);
            EXPECT_NEAR(DetailRow(report, 38).second->Rect.top(), 10 + 12 + 7 + 8, 1e-6);
        }
        if (c.forceNewPage) {
            EXPECT_NEAR(report.Page(3).ItemNamed(QStringLiteral("sect"))->Rect.top(), 10 + 12 + 7, 1e-6);
        }
    }
}

TEST_F(QuickRepTest, EmptyDataAndAReportThatDeclinesToPrint)
{
    qPersoane.Close();
    qPersoane.SQL.SetText(QStringLiteral("select * from salarii0001.rp_persoane where id < 0"));
    qPersoane.Open();
    TqrExemplu report(&qPersoane);
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_TRUE(report.Page(1).FindText(QStringLiteral("Raport de proba")));
    EXPECT_EQ(DrawnTexts(report, QStringLiteral("QRExpr3")), QStringList{QStringLiteral("0.00")});
    EXPECT_TRUE(Drawn(report, QStringLiteral("sect")).empty());

    report.PrintIfEmpty = false;
    report.Prepare();
    EXPECT_EQ(report.PageCount(), 0);

    qPersoane.Close();
    report.PrintIfEmpty = true;
    report.Prepare();  // opens its dataset
    EXPECT_TRUE(qPersoane.Active());
    EXPECT_EQ(report.PageCount(), 1);

    TqrExemplu declined(&qPersoane);
    declined.BeforePrint = [](TQuickRep&, bool& print) { print = false; };
    declined.Prepare();
    EXPECT_EQ(declined.PageCount(), 0);
    EXPECT_TRUE(declined.Prepared());
}

TEST_F(QuickRepTest, PaperAndOrientationMakeThePagesAndTheirPdf)
{
    TqrExemplu report(&qPersoane);
    report.PaperSize = A4;
    report.Orientation = poLandscape;
    report.Prepare();
    EXPECT_EQ(report.Page(1).Size, QSizeF(297, 210));
    EXPECT_NEAR(report.BandWidth(), 277, 1e-6);
    EXPECT_NEAR(report.Page(1).ItemNamed(QStringLiteral("pagina"))->Rect.top(), 210 - 10 - 8, 1e-6);
    const int pages = report.PageCount();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("raport.pdf"));
    report.ExportToPdf(pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), pages);

    // A page range of the printer settings prints those pages only.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("tiparit.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    report.Print(printer);
    QFile printed(printer.outputFileName());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(printed.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 2);

    report.PaperSize = Custom;
    report.PaperWidth = 100;
    report.PaperLength = 150;
    report.Orientation = poPortrait;
    report.Prepare();
    EXPECT_EQ(report.Page(1).Size, QSizeF(100, 150));
    EXPECT_GT(report.PageCount(), pages);
}

TEST_F(QuickRepTest, AWrappingLabelStretchesItsBandOrKeepsToItsBox)
{
    const QString text = QStringLiteral("Certificam corectitudinea si exactitatea datelor, semnatarii de mai jos");
    for (bool stretch : {true, false}) {
        SCOPED_TRACE(stretch);
        TqrExemplu report(&qPersoane);
        auto* certifica = new TQRLabel(report.QRBand4, QStringLiteral("certifica"));
        certifica->Caption = text;
        certifica->AutoSize = false;
        certifica->WordWrap = true;
        certifica->AutoStretch = stretch;
        certifica->Left = 60;
        certifica->Top = 1;
        certifica->Width = 40;
        report.Prepare();
        const TQRPage& last = report.Pages().back();
        const TQRPageItem* label = last.ItemNamed(QStringLiteral("certifica"));
        ASSERT_TRUE(label);
        const QStringList lines = label->Text.split(u'\n');
        const double bandTop = label->Rect.top() - 1;
        const TQRPageItem* listed = last.ItemNamed(QStringLiteral("Datal"));
        if (stretch) {
            EXPECT_GT(lines.size(), 2);
            EXPECT_EQ(lines.join(u' '), text);  // broken at blanks, nothing lost
            for (const QString& line : lines)
                EXPECT_LE(qrmeasure::TextWidth(certifica->Font, line), 40 + 1e-6) << line.toStdString();
            EXPECT_NEAR(label->Rect.height(), lines.size() * label->LineSpacing, 1e-6);
            // The child band moves down under the grown summary.
            EXPECT_NEAR(listed->Rect.top(), label->Rect.bottom(), 1e-6);
        } else {
            EXPECT_EQ(lines.size(), 1);  // a 5 mm box holds one line
            EXPECT_NEAR(listed->Rect.top(), bandTop + 10, 1e-6);
        }
    }
}

TEST_F(QuickRepTest, ShapesPicturesAndSystemDataLandInTheirBoxes)
{
    TqrExemplu report(&qPersoane);
    TQRBand* band = report.QRBand4;  // summary, at its place on the last page
    struct ShapeCase {
        TQRShapeType shape;
        std::vector<TQRItemKind> kinds;
        std::vector<QRectF> rects;  // relative to the band's corner
    } shapes[] = {
        {qrsRectangle, {TQRItemKind::Rectangle}, {QRectF(100, 1, 20, 6)}},
        {qrsCircle, {TQRItemKind::Ellipse}, {QRectF(100, 1, 20, 6)}},
        {qrsHorLine, {TQRItemKind::Line}, {QRectF(QPointF(100, 4), QPointF(120, 4))}},
        {qrsVertLine, {TQRItemKind::Line}, {QRectF(QPointF(110, 1), QPointF(110, 7))}},
        {qrsTopAndBottom, {TQRItemKind::Line, TQRItemKind::Line},
         {QRectF(QPointF(100, 1), QPointF(120, 1)), QRectF(QPointF(100, 7), QPointF(120, 7))}},
        {qrsRightAndLeft, {TQRItemKind::Line, TQRItemKind::Line},
         {QRectF(QPointF(100, 1), QPointF(100, 7)), QRectF(QPointF(120, 1), QPointF(120, 7))}},
    };
    auto* shape = new TQRShape(band, QStringLiteral("QRShape1"));
    shape->Left = 100;
    shape->Top = 1;
    shape->Width = 20;
    shape->Height = 6;
    shape->Pen.Width = 0.5;
    QImage picture(96, 48, QImage::Format_RGB32);  // 25.4 x 12.7 mm at 96 dpi
    picture.fill(Qt::red);
    auto* image = new TQRImage(band, QStringLiteral("QRImage1"));
    image->Picture = picture;
    image->Left = 150;
    image->Top = 0;
    image->Width = 30;
    image->Height = 10;
    struct SysCase {
        TQRSysDataType data;
        QString text;
    } sysCases[] = {
        {qrsReportTitle, QStringLiteral("Lista de proba")}, {qrsDetailCount, QStringLiteral("100")},
        {qrsPageCount, QStringLiteral("3")},                {qrsPageNumber, QStringLiteral("3")},
        // The reports' clock: 5 March 2024, 07:04:09.
        {qrsDate, QStringLiteral("5/3/2024")},              {qrsTime, QStringLiteral("07:04:09")},
        {qrsDateTime, QStringLiteral("5/3/2024 07:04:09")},
    };
    auto* sys = new TQRSysData(band, QStringLiteral("QRSysData1"));
    sys->Left = 40;

    const auto bandCorner = [&](const TQRPage& page) {
        return QPointF(10, page.ItemNamed(QStringLiteral("totalgen"))->Rect.top() - 1);
    };
    for (const ShapeCase& c : shapes) {
        SCOPED_TRACE(int(c.shape));
        shape->Shape = c.shape;
        report.Prepare();
        const TQRPage& last = report.Pages().back();
        const auto items = last.ItemsNamed(QStringLiteral("QRShape1"));
        ASSERT_EQ(items.size(), c.kinds.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->Kind, c.kinds[i]);
            EXPECT_EQ(items[i]->Rect, c.rects[i].translated(bandCorner(last)));
            EXPECT_DOUBLE_EQ(items[i]->PenWidth, 0.5);
        }
    }
    struct ImageCase {
        bool stretch;
        bool center;
        QRectF rect;
        QSize pixels;
    } images[] = {
        {true, false, QRectF(150, 0, 30, 10), QSize(96, 48)},
        {false, false, QRectF(150, 0, 25.4, 10), QSize(96, 38)},  // cut at the box's bottom
        {false, true, QRectF(152.3, 0, 25.4, 10), QSize(96, 38)},
    };
    for (const ImageCase& c : images) {
        SCOPED_TRACE(c.center);
        image->Stretch = c.stretch;
        image->Center = c.center;
        report.Prepare();
        const TQRPage& last = report.Pages().back();
        const TQRPageItem* item = last.ItemNamed(QStringLiteral("QRImage1"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Kind, TQRItemKind::Image);
        EXPECT_EQ(item->Rect, c.rect.translated(bandCorner(last)));
        EXPECT_EQ(item->Image.size(), c.pixels);
    }
    for (const SysCase& c : sysCases) {
        SCOPED_TRACE(int(c.data));
        sys->Data = c.data;
        sys->Text = QStringLiteral("x ");
        report.Prepare();
        const TQRPageItem* item = report.Pages().back().ItemNamed(QStringLiteral("QRSysData1"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Text, QStringLiteral("x ") + c.text);
    }
}

// The layouts name Windows fonts; on this machine they must resolve to their
// metric-compatible Liberation fonts (installed by install-deps.sh), not to
// whatever wider font fontconfig would give, or labels get cut.
TEST(ReportFonts, TheLayoutsWindowsFontsResolveToTheirMetricCompatibleFonts)
{
    MapReportFonts();
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [named, expected] : cases)
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(named), 10)).family(), QString::fromLatin1(expected)) << named;
    // Same width as the layout was drawn for: Liberation Sans has Arial's
    // advance widths (1000 units a glyph = 2048 em units; "W" is 1933).
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(2048);
    EXPECT_NEAR(QFontMetricsF(arial).horizontalAdvance(QStringLiteral("W")), 1933, 1);
}

TEST(ReportWrap, AWordWiderThanTheLineIsCutAtTheLongestStartThatFits)
{
    MapReportFonts();
    const QFont font(QStringLiteral("Times New Roman"), 8);
    // A word of thousands of letters (a hostile value) is cut in pieces
    // that each fill the line: one letter more would not fit.
    const QString word = QString(3000, u'm') + QStringLiteral("iiii");
    const double width = 30;
    const QStringList pieces = qrmeasure::WrapText(font, word, width);
    ASSERT_GT(pieces.size(), 10);
    EXPECT_EQ(pieces.join(QString()), word);  // nothing lost
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_LE(qrmeasure::TextWidth(font, pieces[i]), width + 1e-6);
        EXPECT_GT(qrmeasure::TextWidth(font, pieces[i] + pieces[i + 1].left(1)), width) << i;
    }
    // A line too narrow for one letter still takes one letter a line.
    EXPECT_EQ(qrmeasure::WrapText(font, QStringLiteral("mmm"), 0.1), (QStringList{"m", "m", "m"}));
}

namespace {

// The text of each page of a PDF, as poppler's pdftotext reads it.
QStringList pdfPageTexts(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

}  // namespace

// A report not prepared is written to PDF as it is laid out and keeps no
// page; "N din M" still gets the final count.
TEST_F(QuickRepTest, AnExportOfAReportNotPreparedKeepsNoPage)
{
    TqrExemplu report(&qPersoane);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("raport.pdf"));
    report.ExportToPdf(pdf);
    EXPECT_FALSE(report.Prepared());
    EXPECT_EQ(report.PageCount(), 0);
    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Pagina: %1").arg(i + 1))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("%1 din 3").arg(i + 1))) << i;
    }
    // Without the page count the pages go out one by one: the same three.
    report.dinN->Enabled = false;
    report.ExportToPdf(pdf);
    const QStringList fara = pdfPageTexts(pdf);
    ASSERT_EQ(fara.size(), 3);
    EXPECT_TRUE(fara[2].contains(QStringLiteral("Pagina: 3")));
    EXPECT_FALSE(fara[2].contains(QStringLiteral("din 3")));
}

// The print lays the report out again straight onto the printer, its page
// range applied; the pages a preview holds stay as they were.
TEST_F(QuickRepTest, ThePrintGoesPageByPageAndLeavesThePreviewsPages)
{
    TqrExemplu report(&qPersoane);
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 3);
    const QStringList inainte = report.Page(2).Texts();
    QTemporaryDir dir;
    const auto instalate = TQuickRep::InstalledPrinters;
    TQuickRep::InstalledPrinters = [] { return QStringList{QStringLiteral("imprimanta")}; };
    QPrinter& printer = report.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("tiparit.pdf")));
    report.Print();
    EXPECT_EQ(pdfPageTexts(printer.outputFileName()).size(), 3);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    report.Print();
    const QStringList pages = pdfPageTexts(printer.outputFileName());
    TQuickRep::InstalledPrinters = instalate;
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("2 din 3")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("3 din 3")));
    EXPECT_TRUE(report.Prepared());
    EXPECT_EQ(report.PageCount(), 3);
    EXPECT_EQ(report.Page(2).Texts(), inainte);
}

// A report written to PDF while it is laid out: many more pages than wait
// to be written at once come out whole and in their order; a layout that
// fails halfway stops the export with its own error, and the next export
// writes every page again.
TEST_F(QuickRepTest, AStreamedExportKeepsEveryPageInOrderAndStopsOnAFailedLayout)
{
    const auto make = [this](TqrExemplu& report) {
        report.QRBand3->Height = 40;  // six rows a page
        report.dinN->Enabled = false;  // pages go out as they are laid out
    };
    TqrExemplu prepared(&qPersoane);
    make(prepared);
    prepared.Prepare();
    const int pages = prepared.PageCount();
    ASSERT_GT(pages, 12);
    // The names on each page, as the prepared pages hold them.
    std::vector<QStringList> names(static_cast<size_t>(pages));
    for (const auto& [page, item] : Drawn(prepared, QStringLiteral("numele")))
        names[size_t(page - 1)] << item->Text;

    TqrExemplu report(&qPersoane);
    make(report);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("raport.pdf"));
    const auto check = [&] {
        const QStringList written = pdfPageTexts(pdf);
        ASSERT_EQ(written.size(), pages);
        for (int i = 0; i < pages; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_TRUE(written[i].contains(QStringLiteral("Pagina: %1\n").arg(i + 1)) ||
                        written[i].trimmed().endsWith(QStringLiteral("Pagina: %1").arg(i + 1)));
            ASSERT_FALSE(names[size_t(i)].isEmpty());
            qsizetype at = 0;
            for (const QString& name : names[size_t(i)]) {
                at = written[i].indexOf(name, at);
                EXPECT_GE(at, 0) << name.toStdString();
            }
        }
    };
    report.ExportToPdf(pdf);
    check();

    // The row of id 70 is on page 12: eleven pages were handed over.
    report.QRBand3->BeforePrint = [&](TQRBand&, bool&) {
        if (qPersoane.FieldByName(QStringLiteral("id")).AsInteger() == 70)
            throw Exception(QStringLiteral("randul 70 nu se poate tipari"));
    };
    try {
        report.ExportToPdf(pdf);
        ADD_FAILURE() << "the export went on";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("randul 70 nu se poate tipari"));
    }
    EXPECT_FALSE(qPersoane.ControlsDisabled());
    EXPECT_FALSE(report.Prepared());

    report.QRBand3->BeforePrint = nullptr;
    report.ExportToPdf(pdf);
    check();
}

// Rows read in blocks of a cursor: the export laid out in one pass lets the
// rows it has passed go, and writes the same pages as from the whole result,
// a section that ends on the last row of a block included; the rows are
// read again when next used. A preview's preparation keeps them.
TEST_F(QuickRepTest, AnExportReadInBlocksWritesTheSamePagesAndKeepsNoRows)
{
    const auto cursoare = [this] {
        const TPgResult r = db.Execute(QStringLiteral("select count(*) from pg_cursors"));
        return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    };
    TqrExemplu report(&qPersoane);
    QTemporaryDir dir;
    const QString intreg = dir.filePath(QStringLiteral("intreg.pdf"));
    report.ExportToPdf(intreg);
    const QStringList asteptat = pdfPageTexts(intreg);
    ASSERT_EQ(asteptat.size(), 3);

    qPersoane.Close();
    // The first section's forty rows end with the fourth block.
    qPersoane.BlockRows = 10;
    qPersoane.Open();
    EXPECT_EQ(cursoare(), 1);
    const QString blocuri = dir.filePath(QStringLiteral("blocuri.pdf"));
    report.ExportToPdf(blocuri);
    EXPECT_EQ(pdfPageTexts(blocuri), asteptat);
    EXPECT_TRUE(asteptat.join(u'\f').contains(QStringLiteral("TOTAL Productie")));
    EXPECT_TRUE(qPersoane.OpenPending());
    EXPECT_EQ(cursoare(), 0);
    EXPECT_EQ(qPersoane.RecordCount(), 100);

    report.Prepare();
    EXPECT_FALSE(qPersoane.OpenPending());
    EXPECT_EQ(qPersoane.RecordCount(), 100);
    EXPECT_EQ(report.PageCount(), 3);
}
