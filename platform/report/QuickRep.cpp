// The report: laying bands out into pages, and printing them.
#include "platform/report/QuickRep.h"
#include "platform/report/QRClock.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/report/QRExpression.h"
#include "platform/ui/Dialogs.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr double kFitTolerance = 0.001;  // mm

bool sameGroupValue(const TDbValue& a, const TDbValue& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    const auto c = CompareDbValues(a, b, false);
    return c ? *c == 0 : a.ToText() == b.ToText();
}

QPageLayout reportPageLayout(const TQuickRep& report)
{
    QPageSize size;
    switch (report.PaperSize) {
    case A4: size = QPageSize(QPageSize::A4); break;
    case A3: size = QPageSize(QPageSize::A3); break;
    case Letter: size = QPageSize(QPageSize::Letter); break;
    case Custom:
        size = QPageSize(QSizeF(report.PaperWidth, report.PaperLength), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
        break;
    }
    return QPageLayout(size, report.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

// One run of Prepare: where the pen is on the page, which groups are open.
struct TQRLayout {
    TQuickRep& rep;
    std::vector<TQRBand*> bands;
    TQRBand* title = nullptr;
    TQRBand* pageHeader = nullptr;
    TQRBand* columnHeader = nullptr;
    TQRBand* detail = nullptr;
    TQRBand* summary = nullptr;
    TQRBand* pageFooter = nullptr;
    std::vector<TQRGroup*> groups;
    std::vector<std::unique_ptr<TQRExpression>> groupExpressions;
    std::map<const TQRBand*, std::vector<TQRBand*>> children;
    std::vector<TQRExpr*> expressions;
    std::map<TQRExpr*, int> expressionGroup;  // the group an expression sums over

    QSizeF paper;
    double y = 0;
    double bodyTop = 0;
    double bodyBottom = 0;
    int openGroups = 0;  // groups whose header printed and footer did not yet

    explicit TQRLayout(TQuickRep& report) : rep(report), paper(report.PaperSizeMm()) { Collect(rep); }

    void Collect(TComponent& owner)
    {
        for (TComponent* c : owner.ComponentList()) {
            if (auto* band = dynamic_cast<TQRBand*>(c)) {
                bands.push_back(band);
                for (TQRPrintable* p : band->Printables())
                    if (auto* e = dynamic_cast<TQRExpr*>(p))
                        expressions.push_back(e);
            } else if (!dynamic_cast<TQRPrintable*>(c)) {
                Collect(*c);
            }
        }
        if (&owner != &rep)
            return;
        for (TQRBand* band : bands) {
            const auto first = [band](TQRBand*& slot) {
                if (!slot)
                    slot = band;
            };
            if (auto* child = dynamic_cast<TQRChildBand*>(band)) {
                if (child->ParentBand)
                    children[child->ParentBand].push_back(child);
                continue;
            }
            switch (band->BandType) {
            case rbTitle: first(title); break;
            case rbPageHeader: first(pageHeader); break;
            case rbColumnHeader: first(columnHeader); break;
            case rbDetail: first(detail); break;
            case rbSummary: first(summary); break;
            case rbPageFooter: first(pageFooter); break;
            case rbGroupHeader:
                if (auto* g = dynamic_cast<TQRGroup*>(band))
                    groups.push_back(g);
                break;
            default: break;
            }
        }
        for (TQRExpr* e : expressions)
            expressionGroup[e] = GroupOf(e->Band());
    }

    // The group whose header or footer (or their child bands) holds the band.
    int GroupOf(TQRBand* band) const
    {
        for (int guard = 0; band && guard < 100; ++guard) {
            auto* child = dynamic_cast<TQRChildBand*>(band);
            if (!child)
                break;
            band = child->ParentBand;
        }
        for (size_t level = 0; level < groups.size(); ++level)
            if (band && (band == groups[level] || band == groups[level]->FooterBand))
                return int(level);
        return -1;
    }

    void CompileGroups()
    {
        for (TQRGroup* g : groups) {
            if (g->Expression.trimmed().isEmpty()) {
                groupExpressions.push_back(nullptr);
                continue;
            }
            try {
                groupExpressions.push_back(std::make_unique<TQRExpression>(
                    g->Expression, [this](const QString& name) { return rep.FindExpressionField(name); }));
                if (groupExpressions.back()->HasAggregates())
                    throw EExpressionError(QStringLiteral("a group cannot start on an aggregate"));
            } catch (const EExpressionError& e) {
                throw Exception(
                    QStringLiteral("%1: invalid expression \"%2\": %3").arg(g->Name, g->Expression, e.Message));
            }
        }
    }

    std::vector<TDbValue> GroupValues() const
    {
        std::vector<TDbValue> values;
        for (const auto& e : groupExpressions)
            values.push_back(e ? e->Value() : TDbValue());
        return values;
    }

    TQRPage& Current() { return rep.layoutPages_->back(); }

    double FooterReserve() const
    {
        double h = 0;
        if (pageFooter && pageFooter->Enabled) {
            h = pageFooter->Height;
            if (auto it = children.find(pageFooter); it != children.end())
                for (TQRBand* c : it->second)
                    if (c->Enabled)
                        h += c->Height;
        }
        return h;
    }

    double Measure(TQRBand& band)
    {
        double h = band.Height;
        for (TQRPrintable* p : band.Printables())
            if (p->Enabled && p->Visible)
                h = qMax(h, p->Top + p->PrintHeight(rep));
        return h;
    }

    void Emit(TQRBand& band, double height)
    {
        const QPointF origin(rep.LeftMargin, y);
        const QRectF box(origin, QSizeF(rep.BandWidth(), height));
        TQRPage& page = Current();
        if (!band.Transparent) {
            TQRPageItem back;
            back.Kind = TQRItemKind::Rectangle;
            back.Name = band.Name;
            back.Rect = box;
            back.PenStyle = Qt::NoPen;
            back.BrushColor = band.Color;
            back.BrushStyle = Qt::SolidPattern;
            page.Items.push_back(back);
        }
        for (TQRPrintable* p : band.Printables())
            if (p->Enabled && p->Visible)
                p->Print(rep, origin, height, page);
        const TQRFrame& f = band.Frame;
        const auto side = [&](bool draw, QPointF a, QPointF b) {
            if (!draw)
                return;
            TQRPageItem line;
            line.Kind = TQRItemKind::Line;
            line.Name = band.Name;
            line.Rect = QRectF(a, b);
            line.PenColor = f.Color;
            line.PenWidth = f.Width;
            line.PenStyle = f.Style;
            page.Items.push_back(line);
        };
        side(f.DrawTop, box.topLeft(), box.topRight());
        side(f.DrawBottom, box.bottomLeft(), box.bottomRight());
        side(f.DrawLeft, box.topLeft(), box.bottomLeft());
        side(f.DrawRight, box.topRight(), box.bottomRight());
    }

    // Whether the band holds a printable that breaks across pages.
    static bool Breaks(TQRBand& band)
    {
        for (TQRPrintable* p : band.Printables())
            if (p->Enabled && p->Visible && p->BreaksAcrossPages())
                return true;
        return false;
    }

    static bool Continues(TQRBand& band)
    {
        for (TQRPrintable* p : band.Printables())
            if (p->Enabled && p->Visible && p->Continues())
                return true;
        return false;
    }

    // Body bands break to a new page when they do not fit; the bands of the
    // page's top and bottom do not.
    bool PrintBand(TQRBand* band, bool body, const std::function<void()>& beforeEmit = {})
    {
        if (!band || !band->Enabled)
            return false;
        bool print = true;
        if (band->BeforePrint)
            band->BeforePrint(*band, print);
        if (!print) {
            if (band->AfterPrint)
                band->AfterPrint(*band, false);
            return false;
        }
        rep.spaceLeft_ = body ? bodyBottom - y : 1e9;
        double height = Measure(*band);
        if (body) {
            const bool somethingOnPage = y > bodyTop + kFitTolerance;
            // a band that breaks across pages fills the rest of this one
            const bool overflow = y + height > bodyBottom + kFitTolerance && !Breaks(*band);
            if (rep.newPageRequested_ || (somethingOnPage && (band->ForceNewPage || overflow))) {
                rep.newPageRequested_ = false;
                NewPage();
                rep.spaceLeft_ = bodyBottom - y;
                height = Measure(*band);  // page numbers and the like changed
            }
        }
        if (beforeEmit)
            beforeEmit();
        Emit(*band, height);
        y += height;
        while (body && Continues(*band)) {
            NewPage();
            rep.spaceLeft_ = bodyBottom - y;
            height = Measure(*band);
            Emit(*band, height);
            y += height;
        }
        rep.spaceLeft_ = 1e9;
        if (band->AfterPrint)
            band->AfterPrint(*band, true);
        if (auto it = children.find(band); it != children.end())
            for (TQRBand* child : it->second)
                PrintBand(child, body);
        return true;
    }

    void StartPage()
    {
        rep.HandOverPages();
        TQRPage page;
        page.Number = rep.PageCount() + 1;
        page.Size = paper;
        rep.layoutPages_->push_back(std::move(page));
        rep.pageNumber_ = Current().Number;
        y = rep.TopMargin;
        bodyTop = y;
        bodyBottom = paper.height() - rep.BottomMargin - FooterReserve();
        const bool first = rep.pageNumber_ == 1;
        if (!first || rep.Options.FirstPageHeader)
            PrintBand(pageHeader, false);
        if (first)
            PrintBand(title, false);
        PrintBand(columnHeader, false);
        if (!first)
            for (int level = 0; level < openGroups; ++level)
                if (groups[size_t(level)]->ReprintOnNewPage)
                    PrintBand(groups[size_t(level)], false);
        bodyTop = y;
    }

    void EndPage(bool last)
    {
        if (last && !rep.Options.LastPageFooter)
            return;
        y = paper.height() - rep.BottomMargin - FooterReserve();
        PrintBand(pageFooter, false);
    }

    void NewPage()
    {
        EndPage(false);
        StartPage();
    }

    void StartGroups(size_t from)
    {
        for (size_t level = from; level < groups.size(); ++level) {
            for (TQRExpr* e : expressions)
                if (expressionGroup[e] == int(level))
                    e->Reset();
            openGroups = int(level);
            PrintBand(groups[level], true);
            openGroups = int(level) + 1;
        }
    }

    void EndGroups(size_t downTo)
    {
        for (size_t level = groups.size(); level-- > downTo;) {
            openGroups = int(level);
            PrintBand(groups[level]->FooterBand, true);
        }
    }

    // Every row counts into the sums, printed or not; it counts once its
    // page is settled, so that a page footer sums the rows above it.
    void DetailRow()
    {
        ++rep.detailNumber_;
        bool counted = false;
        const auto count = [&] {
            if (counted)
                return;
            counted = true;
            for (TQRExpr* e : expressions)
                e->Accumulate();
        };
        PrintBand(detail, true, count);
        count();
    }

    void Run()
    {
        for (TQRBand* band : bands)
            for (TQRPrintable* p : band->Printables())
                p->PrepareRun(rep);
        CompileGroups();
        TDataSet* ds = rep.DataSet;
        if (ds && ds->IsEmpty() && !rep.PrintIfEmpty)
            return;
        StartPage();
        if (!ds) {
            DetailRow();
        } else {
            std::vector<TDbValue> previous;
            bool first = true;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                const std::vector<TDbValue> values = GroupValues();
                size_t changed = first ? 0 : groups.size();
                for (size_t level = 0; !first && level < groups.size(); ++level)
                    if (!sameGroupValue(values[level], previous[level])) {
                        changed = level;
                        break;
                    }
                if (!first && changed < groups.size()) {
                    // The footers print on the last row of the group that ends.
                    ds->Prior();
                    EndGroups(changed);
                    ds->Next();
                }
                StartGroups(changed);
                previous = values;
                first = false;
                DetailRow();
            }
            if (!first)
                EndGroups(0);
        }
        openGroups = 0;
        PrintBand(summary, true);
        EndPage(true);
    }
};

// ---- the report ------------------------------------------------------------

std::function<bool(QPrinter&)> TQuickRep::PrintDialogHook;
std::function<QStringList()> TQuickRep::InstalledPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
std::function<QString(const TQuickRep&)> TQuickRep::PdfFileName = [](const TQuickRep& r) {
    return TQuickRep::DefaultPdfFileName(r);
};

QString TQuickRep::DefaultPdfFileName(const TQuickRep& report, const QString& suffix)
{
    // A new account has no documents folder yet: it is made, as the
    // desktop would make it, so the first print can be written there; where
    // it cannot be made, the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    QString name = (report.ReportTitle.trimmed().isEmpty() ? report.Name : report.ReportTitle).simplified();
    if (!suffix.trimmed().isEmpty())
        name += u' ' + suffix.simplified();
    // Only what every file system takes.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 ._-]")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("raport");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

TQuickRep::TQuickRep(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TQuickRep::~TQuickRep() = default;

QSizeF TQuickRep::PaperSizeMm() const
{
    QSizeF size;
    switch (PaperSize) {
    case A4: size = QSizeF(210, 297); break;
    case A3: size = QSizeF(297, 420); break;
    case Letter: size = QSizeF(215.9, 279.4); break;
    case Custom: size = QSizeF(PaperWidth, PaperLength); break;
    }
    return Orientation == poLandscape ? size.transposed() : size;
}

void TQuickRep::AddDataSet(TDataSet* dataSet)
{
    if (dataSet && std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

std::vector<TDataSet*> TQuickRep::AllDataSets() const
{
    std::vector<TDataSet*> all;
    const auto add = [&all](TDataSet* ds) {
        if (ds && std::find(all.begin(), all.end(), ds) == all.end())
            all.push_back(ds);
    };
    add(DataSet);
    for (TDataSet* ds : dataSets_)
        add(ds);
    std::function<void(const TComponent&)> walk = [&](const TComponent& owner) {
        for (TComponent* c : owner.ComponentList()) {
            if (auto* text = dynamic_cast<TQRDBText*>(c))
                add(text->DataSet);
            walk(*c);
        }
    };
    walk(*this);
    return all;
}

TField* TQuickRep::FindExpressionField(const QString& name) const
{
    std::vector<TDataSet*> gathered;
    if (runDataSets_.empty())
        gathered = AllDataSets();
    const std::vector<TDataSet*>& all = runDataSets_.empty() ? gathered : runDataSets_;
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        const QString dataSetName = name.left(dot);
        for (TDataSet* ds : all)
            if (ds->Name.compare(dataSetName, Qt::CaseInsensitive) == 0)
                return ds->FindField(name.mid(dot + 1));
        return nullptr;
    }
    for (TDataSet* ds : all)
        if (TField* f = ds->FindField(name))
            return f;
    return nullptr;
}

void TQuickRep::Prepare()
{
    pages_.clear();
    prepared_ = false;
    RunLayout({});
}

void TQuickRep::HandOverPages()
{
    // A page waiting for the page count stays, and so do the ones after it.
    if (!pageSink_ || !pageCountItems_.empty())
        return;
    for (TQRPage& page : *layoutPages_)
        pageSink_(std::move(page));
    handedOver_ += int(layoutPages_->size());
    layoutPages_->clear();
}

void TQuickRep::RunLayout(const std::function<void(TQRPage&&)>& sink)
{
    // Streamed pages are laid out apart from the prepared ones, which stay.
    std::vector<TQRPage> streamed;
    pageCountItems_.clear();
    pageSink_ = sink;
    handedOver_ = 0;
    layoutPages_ = sink ? &streamed : &pages_;
    // The widths a run measures are its own: kept across runs, the few kept
    // among the pages of a large report would hold the memory those pages
    // gave back.
    qrmeasure::ForgetMeasures();
    struct Back {
        TQuickRep& rep;
        ~Back()
        {
            qrmeasure::ForgetMeasures();
            rep.pageSink_ = nullptr;
            rep.layoutPages_ = &rep.pages_;
            rep.handedOver_ = 0;
            rep.pageCountItems_.clear();
        }
    } back{*this};
    pageNumber_ = 0;
    detailNumber_ = 0;
    newPageRequested_ = false;
    printedAt_ = ReportNow();
    bool print = true;
    if (BeforePrint)
        BeforePrint(*this, print);
    if (!print) {
        prepared_ = prepared_ || !sink;
        return;
    }
    if (DataSet && !DataSet->Active())
        DataSet->Open();
    runDataSets_ = AllDataSets();
    TBookmark place;
    if (DataSet) {
        DataSet->DisableControls();
        place = DataSet->GetBookmark();
        // Laid out in one pass, the rows left behind are not needed again.
        if (sink)
            DataSet->BeginForwardWalk();
    }
    // Whatever happens, the dataset goes back where it was (one that let
    // its rows go reads them again when next used).
    struct Restore {
        TQuickRep& rep;
        TBookmark place;
        ~Restore()
        {
            rep.runDataSets_.clear();
            if (!rep.DataSet)
                return;
            rep.DataSet->EndForwardWalk();
            if (!place.IsNull() && !rep.DataSet->OpenPending() && rep.DataSet->BookmarkValid(place))
                rep.DataSet->GotoBookmark(place);
            rep.DataSet->EnableControls();
        }
    } restore{*this, place};
    try {
        TQRLayout(*this).Run();
        FillPageCounts();
        pageCountItems_.clear();
        HandOverPages();
    } catch (...) {
        layoutPages_->clear();
        throw;
    }
    prepared_ = prepared_ || !sink;
    if (AfterPrint)
        AfterPrint(*this);
}

void TQuickRep::AddPageCountItem(TQRSysData* data, QPointF origin)
{
    if (layoutPages_->empty() || layoutPages_->back().Items.empty())
        return;
    // The text is the last text item the printable added (a frame may follow).
    auto& items = layoutPages_->back().Items;
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].Kind == TQRItemKind::Text && items[i].Name == data->Name) {
            pageCountItems_.push_back({layoutPages_->size() - 1, i, data, origin, pageNumber_});
            return;
        }
}

void TQuickRep::FillPageCounts()
{
    for (const PageCountItem& p : pageCountItems_) {
        TQRPageItem& item = (*layoutPages_)[p.page].Items[p.item];
        const TQRPageItem laid = p.data->LayOut(p.data->TextFor(*this, p.pageNumber, PageCount()), p.origin);
        item.Text = laid.Text;
        item.Rect = laid.Rect;
    }
}

QPrinter& TQuickRep::Printer()
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        OfferDefaultPdf();
    }
    return *printer_;
}

bool TQuickRep::OfferDefaultPdf()
{
    // A print to a file starts afresh each time: the name follows the
    // report's title and the month of the moment, whatever file the last
    // print chose. A file chosen by a caller is left alone, and so is a
    // printer (the one the clerk chose, or the machine's own).
    const QString current = printer_->outputFileName();
    const bool ours = current.isEmpty() ? !printerChosen_ && InstalledPrinters().isEmpty() : current == ourPdf_;
    if (!ours)
        return false;
    ourPdf_ = PdfFileName(*this);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(ourPdf_);
    return true;
}

bool TQuickRep::ShowPrintDialog()
{
    QPrinter& printer = Printer();
    printer.setPageLayout(reportPageLayout(*this));
    bool accepted = false;
    if (PrintDialogHook) {
        accepted = PrintDialogHook(printer);
    } else {
        // The window the print was asked from takes the keys back after the
        // dialog, with or without a window manager to give them. The dialog
        // asks before it replaces a file that exists.
        const ActiveWindowKeeper inapoi;
        QPrintDialog dialog(&printer);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) {
        if (printer.outputFileName().isEmpty())
            printerChosen_ = true;
        else
            ourPdf_ = printer.outputFileName();
    }
    return accepted;
}

bool TQuickRep::PrinterSetup()
{
    Printer();
    OfferDefaultPdf();
    const bool accepted = ShowPrintDialog();
    // The file chosen here is the next print's; the one after asks again.
    fileForNextPrint_ = accepted && !printer_->outputFileName().isEmpty();
    return accepted;
}

// Pages drawn one after the other on a printer or a PDF file, the painter
// begun with the first.
class TQuickRep::PageDrawer {
public:
    PageDrawer(TQuickRep& report, QPrinter& printer) : device_(printer)
    {
        // The paper is the report's; margins are part of the laid-out pages.
        printer.setFullPage(true);
        printer.setPageLayout(reportPageLayout(report));
        if (!report.ReportTitle.isEmpty())
            printer.setDocName(report.ReportTitle);
        if (!painter_.begin(&printer))
            throw Exception(
                QStringLiteral("Tiparirea nu poate incepe pe imprimanta \"%1\"")
                    .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
        pixelsPerMm_ = printer.resolution() / 25.4;
    }
    PageDrawer(TQuickRep& report, QPdfWriter& writer, const QString& fileName) : device_(writer)
    {
        writer.setResolution(qrmeasure::Resolution);
        writer.setPageLayout(reportPageLayout(report));
        writer.setTitle(report.ReportTitle);
        writer.setCreator(QStringLiteral("kelbo"));
        if (!painter_.begin(&writer))
            throw Exception(QStringLiteral("Cannot create file \"%1\"").arg(fileName));
        pixelsPerMm_ = writer.resolution() / 25.4;
    }
    ~PageDrawer() { End(); }
    PageDrawer(const PageDrawer&) = delete;
    PageDrawer& operator=(const PageDrawer&) = delete;

    void Draw(const TQRPage& page)
    {
        if (!first_)
            device_.newPage();
        first_ = false;
        PaintQRPage(painter_, page, pixelsPerMm_);
    }

    // The file or the print job closed. The fonts its pages used belong to
    // the thread that drew them: it closes them.
    void End()
    {
        if (painter_.isActive())
            painter_.end();
    }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    double pixelsPerMm_ = 1;
    bool first_ = true;
};

// Pages drawn on a thread of their own while the next ones are laid out:
// writing a page (shaping its texts, compressing it) costs more than laying
// it out. A few pages wait at most; the drawer is the thread's alone from
// the first page on, and the thread ends it (its fonts are the thread's).
class TQuickRep::PageQueue {
public:
    explicit PageQueue(PageDrawer& drawer) : drawer_(drawer)
    {
        thread_.reset(QThread::create([this] { DrawAll(); }));
        thread_->start();
    }
    ~PageQueue()
    {
        // A layout that failed: the pages still waiting are not drawn.
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_->wait();
    }
    PageQueue(const PageQueue&) = delete;
    PageQueue& operator=(const PageQueue&) = delete;

    void Push(TQRPage&& page)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.size() < kWaiting || failure_; });
        if (failure_)
            std::rethrow_exception(failure_);
        waiting_.push_back(std::move(page));
        changed_.notify_all();
    }

    // Every page pushed is drawn; what failed the drawing is thrown here.
    void Finish()
    {
        {
            std::lock_guard lock(mutex_);
            end_ = true;
        }
        changed_.notify_all();
        thread_->wait();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    static constexpr size_t kWaiting = 8;

    void DrawAll()
    {
        try {
            for (;;) {
                TQRPage page;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [this] { return !waiting_.empty() || end_ || stop_; });
                    if (stop_ || waiting_.empty())
                        break;
                    page = std::move(waiting_.front());
                    waiting_.pop_front();
                }
                changed_.notify_all();
                drawer_.Draw(page);
            }
        } catch (...) {
            Failed();
        }
        try {
            drawer_.End();
        } catch (...) {
            Failed();
        }
        changed_.notify_all();
    }

    void Failed()
    {
        std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = std::current_exception();
    }

    PageDrawer& drawer_;
    std::unique_ptr<QThread> thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TQRPage> waiting_;
    bool end_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
};

void TQuickRep::Print()
{
    QPrinter& printer = Printer();
    // A print to a file is a save: the clerk sees where it goes, under a
    // name of its own, before it is written; only a file just chosen in the
    // printer setup is written at once.
    const bool chosenInSetup = std::exchange(fileForNextPrint_, false);
    if (!chosenInSetup && OfferDefaultPdf() && !ShowPrintDialog())
        return;
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    if (copies > 1) {
        // Each copy draws the pages again: they are kept for it.
        Prepare();
        Print(printer);
        return;
    }
    // Laid out again straight onto the printer, page by page; the pages a
    // preview holds stay as they are.
    int from = 1;
    int to = 0;  // to the last
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage();
        to = printer.toPage() > 0 ? printer.toPage() : 0;
    }
    std::optional<PageDrawer> drawer;
    std::optional<PageQueue> queue;
    RunLayout([&](TQRPage&& page) {
        if (page.Number < from || (to > 0 && page.Number > to))
            return;
        if (!drawer) {
            drawer.emplace(*this, printer);
            queue.emplace(*drawer);
        }
        queue->Push(std::move(page));
    });
    if (queue)
        queue->Finish();
}

void TQuickRep::Print(QPrinter& printer)
{
    if (!prepared_)
        Prepare();
    if (pages_.empty())
        return;
    int from = 1;
    int to = PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(PageCount(), printer.toPage() > 0 ? printer.toPage() : PageCount());
    }
    DrawPages(printer, from, to, printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount()));
}

void TQuickRep::DrawPages(QPrinter& printer, int fromPage, int toPage, int copies)
{
    if (fromPage > toPage)
        return;
    PageDrawer drawer(*this, printer);
    for (int copy = 0; copy < copies; ++copy)
        for (int n = fromPage; n <= toPage; ++n)
            drawer.Draw(Page(n));
}

void TQuickRep::ExportToPdf(const QString& fileName)
{
    QPdfWriter writer(fileName);
    if (prepared_) {
        PageDrawer drawer(*this, writer, fileName);
        for (const TQRPage& page : pages_)
            drawer.Draw(page);
        return;
    }
    // Not prepared: laid out straight into the file, page by page, keeping
    // none.
    PageDrawer drawer(*this, writer, fileName);
    PageQueue queue(drawer);
    RunLayout([&](TQRPage&& page) { queue.Push(std::move(page)); });
    queue.Finish();
}
