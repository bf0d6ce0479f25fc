#pragma once
// Band reports. A report (TQuickRep, usually a class of its own) owns its
// bands, a band owns the printables laid on it; all are components found by
// name. Prepare() walks the report's dataset and lays the bands out into
// pages held in memory (QRPage.h); the preview shows them, Print() sends
// them to a printer and ExportToPdf() to a PDF file, all through the same
// drawing code.
//
// Units: millimetres everywhere (page, margins, band heights, printables'
// places relative to their band's top-left corner); fonts in points.
//
// The order of a report: page header at the top of every page (of the
// first too when Options.FirstPageHeader), the title on the first page,
// the column header on every page, then for every row of the dataset the
// group headers whose expression changed, the detail band; group footers
// when their group ends; the summary after the last row; the page footer
// at the bottom of every page (of the last too when Options.LastPageFooter).
// A band that does not fit goes to a new page. A child band prints right
// after its parent, when the parent printed.
#include "platform/core/Component.h"
#include "platform/db/DbValue.h"
#include "platform/db/Field.h"
#include "platform/report/QRPage.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class TDataSet;
class TQRBand;
class TQRExpression;
class TQuickRep;
struct TQRLayout;

enum TQRBandType {
    rbTitle, rbPageHeader, rbColumnHeader, rbDetail, rbGroupHeader, rbGroupFooter, rbSummary, rbPageFooter, rbChild
};

enum TQRPaperSize { A4, A3, Letter, Custom };
enum TPrinterOrientation { poPortrait, poLandscape };

// The sides of a printable's or band's box that are drawn.
struct TQRFrame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    double Width = 0.25;  // mm
    QColor Color = Qt::black;
    Qt::PenStyle Style = Qt::SolidLine;

    void SetAll(bool draw) { DrawTop = DrawBottom = DrawLeft = DrawRight = draw; }
};

// ---- printables ------------------------------------------------------------

class TQRPrintable : public TComponent {
public:
    explicit TQRPrintable(TComponent* owner = nullptr, const QString& name = QString());

    // Place and size on the band, in mm.
    double Left = 0;
    double Top = 0;
    double Width = 20;
    double Height = 5;
    // Printed only when both are set.
    bool Enabled = true;
    bool Visible = true;
    TQRFrame Frame;

    // The band it lies on (its nearest owner that is a band).
    TQRBand* Band() const;
    TQuickRep* Report() const;

protected:
    friend class TQRBand;
    friend struct TQRLayout;
    // Starts a report's run (expressions are read again).
    virtual void PrepareRun(TQuickRep& report) {}
    // The height it takes when printed now (more than Height when it stretches).
    virtual double PrintHeight(TQuickRep& report) { return Height; }
    // Adds its items, with the band's corner at origin (mm on the paper).
    virtual void Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page) = 0;
    // After printing in a body band: true when part of it is left for the
    // next page (the band then prints again there).
    virtual bool Continues() const { return false; }
    virtual bool BreaksAcrossPages() const { return false; }
    void PrintFrame(QRectF box, TQRPage& page) const;
};

// What the text printables share.
class TQRCustomLabel : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;

    QFont Font{QStringLiteral("Arial"), 10};
    QColor FontColor = Qt::black;
    TAlignment Alignment = taLeftJustify;
    // The width follows the text (the right edge stays for right-aligned
    // text, the middle for centred text).
    bool AutoSize = true;
    // Without AutoSize: lines break at blanks to fit the width.
    bool WordWrap = true;
    // Without AutoSize: the height (and the band's) grows to hold every
    // wrapped line; otherwise the lines that do not fit are left out.
    bool AutoStretch = false;
    // A background colour, unless transparent.
    QColor Color = Qt::white;
    bool Transparent = true;

    // The text it prints on the current row.
    virtual QString PrintText(TQuickRep& report) = 0;

protected:
    friend struct TQRLayout;
    double PrintHeight(TQuickRep& report) override;
    void Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page) override;
    // Lays a text out as this label does: its rectangle and lines.
    TQRPageItem LayOut(const QString& text, QPointF origin) const;
};

class TQRLabel : public TQRCustomLabel {
public:
    explicit TQRLabel(TComponent* owner = nullptr, const QString& name = QString());
    QString Caption;
    QString PrintText(TQuickRep&) override { return Caption; }
};

// A field of a dataset on the current row. Mask: a FormatFloat picture for
// numbers, a FormatDateTime picture for dates; without it the field's own
// display text (its DisplayFormat).
class TQRDBText : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    TDataSet* DataSet = nullptr;
    QString DataField;
    QString Mask;
    QString PrintText(TQuickRep& report) override;
};

// An expression (QRExpression.h) printed through Mask. Every row of the
// dataset counts into its aggregates, printed or not. In a group's header or
// footer they sum that group's rows; elsewhere they run from the start of
// the report, or from their last printing with ResetAfterPrint (page sums
// in a page footer). The text is read when the run starts: change it before
// Prepare or in the report's BeforePrint, not in a band's.
class TQRExpr : public TQRCustomLabel {
public:
    explicit TQRExpr(TComponent* owner = nullptr, const QString& name = QString());
    ~TQRExpr() override;
    QString Expression;
    QString Mask;
    bool ResetAfterPrint = false;

    // The value now (the running result of its aggregates). Raises an error
    // naming the printable and its text when the expression is not valid.
    TDbValue Value();
    QString PrintText(TQuickRep& report) override;

protected:
    friend struct TQRLayout;
    void PrepareRun(TQuickRep& report) override;
    void Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page) override;
    TQRExpression& Compiled();
    void Accumulate();
    void Reset();

private:
    std::unique_ptr<TQRExpression> compiled_;
};

enum TQRSysDataType {
    qrsPageNumber,        // "3"
    qrsPageCount,         // "5"
    qrsPageNumberOfCount, // "3" + OfText + "5"
    qrsDate,
    qrsTime,
    qrsDateTime,
    qrsReportTitle,
    qrsDetailNo,          // the number of the current detail row
    qrsDetailCount        // the rows of the report's dataset
};

// System data, after the prefix Text ("Pagina: ").
class TQRSysData : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    TQRSysDataType Data = qrsPageNumber;
    QString Text;
    QString OfText = QStringLiteral(" din ");
    QString PrintText(TQuickRep& report) override;
    // The text for a page, once the page count is known.
    QString TextFor(TQuickRep& report, int pageNumber, int pageCount) const;

protected:
    friend struct TQRLayout;
    friend class TQuickRep;
    void Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page) override;
};

enum TQRShapeType { qrsRectangle, qrsCircle, qrsHorLine, qrsVertLine, qrsTopAndBottom, qrsRightAndLeft };

struct TQRPen {
    QColor Color = Qt::black;
    double Width = 0.25;  // mm
    Qt::PenStyle Style = Qt::SolidLine;
};

struct TQRBrush {
    QColor Color = Qt::white;
    Qt::BrushStyle Style = Qt::NoBrush;
};

// A rectangle, an ellipse, or lines: a horizontal line across the middle of
// the box, a vertical one down its middle, its top and bottom, its sides.
class TQRShape : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    TQRShapeType Shape = qrsRectangle;
    TQRPen Pen;
    TQRBrush Brush;

protected:
    void Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page) override;
};

// A picture, at its own size from the box's corner (or centred), or
// stretched to fill the box.
class TQRImage : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    QImage Picture;
    bool Stretch = false;
    bool Center = false;
    // Pixels per mm of a picture drawn at its own size (96 dpi).
    double PixelsPerMm = 96 / 25.4;

protected:
    void Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page) override;
};

// ---- bands -----------------------------------------------------------------

class TQRBand : public TComponent {
public:
    explicit TQRBand(TComponent* owner = nullptr, const QString& name = QString());

    TQRBandType BandType = rbDetail;
    double Height = 10;  // mm
    bool Enabled = true;
    // Starts a new page before the band (unless the page holds no band yet).
    bool ForceNewPage = false;
    TQRFrame Frame;
    QColor Color = Qt::white;
    bool Transparent = true;

    // Before the band prints, on the row it prints for: set captions here,
    // or PrintBand = false to leave the band (and its child bands) out.
    std::function<void(TQRBand& sender, bool& PrintBand)> BeforePrint;
    std::function<void(TQRBand& sender, bool BandPrinted)> AfterPrint;

    // The report it belongs to (its nearest owner that is one).
    TQuickRep* ParentReport() const;
    // The printables it owns, in creation order.
    std::vector<TQRPrintable*> Printables() const;
};

// A group header: a new group starts whenever Expression (a field name or
// an expression) changes from one row to the next. Groups nest in the order
// they were created, the first outermost.
class TQRGroup : public TQRBand {
public:
    explicit TQRGroup(TComponent* owner = nullptr, const QString& name = QString());
    QString Expression;
    // The group footer band (BandType rbGroupFooter) printed when the group ends.
    TQRBand* FooterBand = nullptr;
    // Printed again at the top of a page on which the group goes on.
    bool ReprintOnNewPage = false;
};

class TQRChildBand : public TQRBand {
public:
    explicit TQRChildBand(TComponent* owner = nullptr, const QString& name = QString());
    TQRBand* ParentBand = nullptr;
};

// ---- the report ------------------------------------------------------------

struct TQROptions {
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
};

class TQuickRep : public TComponent {
public:
    explicit TQuickRep(TComponent* owner = nullptr, const QString& name = QString());
    ~TQuickRep() override;

    // The rows of the detail band; none prints the detail band once.
    TDataSet* DataSet = nullptr;
    QString ReportTitle;

    TQRPaperSize PaperSize = A4;
    // The paper of Custom size, in mm (portrait).
    double PaperWidth = 210;
    double PaperLength = 297;
    TPrinterOrientation Orientation = poPortrait;
    double TopMargin = 10;
    double BottomMargin = 10;
    double LeftMargin = 10;
    double RightMargin = 10;
    TQROptions Options;
    // With no rows: still print title, headers, summary and footers.
    bool PrintIfEmpty = true;

    // Before the run (PrintReport = false prints nothing) and after it.
    std::function<void(TQuickRep& sender, bool& PrintReport)> BeforePrint;
    std::function<void(TQuickRep& sender)> AfterPrint;

    // Datasets whose fields expressions name as "dataset.field" (besides
    // the report's own and those of its data fields).
    void AddDataSet(TDataSet* dataSet);
    // The field an expression name stands for: "ds.field" by the dataset's
    // name, a plain name in the report's dataset first, then the others.
    TField* FindExpressionField(const QString& name) const;

    // Lays the report out again from the first row: totals start from
    // nothing, the pages replace the previous ones. The dataset is opened
    // when closed and left on the row it was on.
    void Prepare();
    bool Prepared() const { return prepared_; }
    // The pages prepared; while a run lays pages out, the pages laid out
    // so far.
    int PageCount() const { return handedOver_ + int(layoutPages_->size()); }
    const std::vector<TQRPage>& Pages() const { return pages_; }
    const TQRPage& Page(int number) const { return pages_.at(size_t(number - 1)); }

    // The paper as printed (orientation applied), in mm.
    QSizeF PaperSizeMm() const;
    double BandWidth() const { return PaperSizeMm().width() - LeftMargin - RightMargin; }

    // While preparing: the page being laid out, the current detail row
    // (1-based) and the moment the run started (the printed date and time).
    int PageNumber() const { return pageNumber_; }
    int DetailNumber() const { return detailNumber_; }
    QDateTime PrintedAt() const { return printedAt_; }
    // A new page before the next band (from a band's BeforePrint).
    void NewPage() { newPageRequested_ = true; }
    // While measuring a body band: the height (mm) left for it on the page;
    // printables that break across pages take no more than this.
    double SpaceLeft() const { return spaceLeft_; }

    // The printer settings of this report, kept from one print to the next.
    // On a machine without a printer they start on a PDF file
    // (PdfFileName), which the print dialog shows chosen.
    QPrinter& Printer();
    // The print dialog on Printer() (printer, copies, page range); false
    // when cancelled. A printer chosen stays for the next prints; a file
    // chosen is written by the next print only.
    bool PrinterSetup();
    // Lays the report out again and prints on Printer(), page by page as
    // each is laid out (the pages a preview holds stay): at once to a
    // printer or to a file a caller set; to a file of the report's own, the
    // print dialog comes first each time, proposing the report's name for
    // the month of the moment (cancelling it prints nothing).
    void Print();
    // The prepared pages on that printer (its page range and copies).
    void Print(QPrinter& printer);
    // The prepared pages as a PDF file; when the report is not prepared, it
    // is laid out straight into the file, page by page, and keeps no page.
    void ExportToPdf(const QString& fileName);

    // Tests put their own print dialog here: it gets the printer and says
    // whether it was accepted.
    static std::function<bool(QPrinter&)> PrintDialogHook;
    // The printers installed on the machine (tests put their own list).
    static std::function<QStringList()> InstalledPrinters;
    // The PDF a report prints to on a machine without a printer. The
    // default is the report's title (or name) in the user's documents
    // folder; the program adds the month it works in.
    static std::function<QString(const TQuickRep&)> PdfFileName;
    static QString DefaultPdfFileName(const TQuickRep& report, const QString& suffix = QString());

private:
    friend struct TQRLayout;
    friend class TQRSysData;
    class PageDrawer;
    class PageQueue;
    void DrawPages(QPrinter& printer, int fromPage, int toPage, int copies);
    // Lays the report out from the first row: into the prepared pages
    // without a sink; with one, each page goes to the sink once it is done
    // (and its page count known) and is not kept.
    void RunLayout(const std::function<void(TQRPage&&)>& sink);
    void HandOverPages();
    // Points the printer at the report's own PDF for this moment unless it
    // prints to a printer or to a caller's file; true when it did.
    bool OfferDefaultPdf();
    // The print dialog (or the tests' hook); remembers what was chosen.
    bool ShowPrintDialog();
    std::vector<TDataSet*> AllDataSets() const;
    // A "page N of M" text waits for the page count.
    void AddPageCountItem(TQRSysData* data, QPointF origin);
    void FillPageCounts();

    struct PageCountItem {
        size_t page;
        size_t item;
        TQRSysData* data;
        QPointF origin;
        int pageNumber;
    };

    std::vector<TDataSet*> dataSets_;
    std::vector<TDataSet*> runDataSets_;  // all of them, fixed for a run
    std::vector<PageCountItem> pageCountItems_;
    std::vector<TQRPage> pages_;
    // Where the run lays its pages out, what it hands them to, and how many
    // it has handed over.
    std::vector<TQRPage>* layoutPages_ = &pages_;
    std::function<void(TQRPage&&)> pageSink_;
    int handedOver_ = 0;
    bool prepared_ = false;
    int pageNumber_ = 0;
    int detailNumber_ = 0;
    QDateTime printedAt_;
    bool newPageRequested_ = false;
    double spaceLeft_ = 1e9;
    std::unique_ptr<QPrinter> printer_;
    bool printerChosen_ = false;     // a printer was chosen in the print dialog
    QString ourPdf_;                 // the PDF it proposed, or the dialog chose
    bool fileForNextPrint_ = false;  // the printer setup chose a file just now
};
