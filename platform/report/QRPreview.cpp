/*
 * Shows one prepared page of a report at a zoom inside a scroll area. The state is the report, the
 * page number and the zoom; an accepted change to one of them ends in Relayout, which resizes the
 * inner view to the zoomed paper and asks for a repaint. The view holds only a pointer to its
 * owner and reads the page and scale back from it when it paints.
 */
#include "platform/report/QRPreview.h"

#include "platform/report/QuickRep.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kPreviewMargin = 10;  // pixels of grey around the paper
}

class TQRPreview::PageView : public QWidget {
public:
    explicit PageView(TQRPreview* owner) : QWidget(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        TQuickRep* report = owner_->Report();
        if (!report || owner_->PageCount() == 0)
            return;
        const TQRPage& page = report->Page(owner_->PageNumber());
        const double k = owner_->PixelsPerMm();
        const QRectF paper(kPreviewMargin, kPreviewMargin, page.Size.width() * k, page.Size.height() * k);
        painter.fillRect(paper.translated(3, 3), Qt::black);
        painter.fillRect(paper, Qt::white);
        painter.translate(paper.topLeft());
        PaintQRPage(painter, page, k);
    }

private:
    TQRPreview* owner_;
};

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), view_(new PageView(this))
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setBackgroundRole(QPalette::Dark);
    setWidget(view_);
    // Relayout sizes the view; a resizable widget would be stretched by the scroll area instead.
    setWidgetResizable(false);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    Relayout();
}

void TQRPreview::SetReport(TQuickRep* report)
{
    report_ = report;
    // Set before Relayout, which asks the new report for this page.
    pageNumber_ = 1;
    Relayout();
    SetHorzScrollPosition(0);
    SetVertScrollPosition(0);
}

int TQRPreview::PageCount() const { return report_ ? report_->PageCount() : 0; }

void TQRPreview::SetPageNumber(int number)
{
    if (number < 1 || number > PageCount())
        return;
    if (number != pageNumber_) {
        pageNumber_ = number;
        SetHorzScrollPosition(0);
        SetVertScrollPosition(0);
    }
    Relayout();
}

void TQRPreview::SetZoom(int percent)
{
    // Fitting to the width ends only when the new zoom was accepted. FitWidth calls ApplyZoom
    // directly, so its own zooms do not end it.
    if (ApplyZoom(percent))
        fitWidth_ = false;
}

bool TQRPreview::ApplyZoom(int percent)
{
    if (percent < 2 || percent > 2000)
        return false;
    zoom_ = percent;
    Relayout();
    return true;
}

void TQRPreview::ZoomToWidth()
{
    fitWidth_ = true;
    FitWidth();
}

void TQRPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A maximised window gets its size after it is shown.
    if (fitWidth_)
        FitWidth();
}

void TQRPreview::FitWidth()
{
    const double paperWidth = PageCount() ? report_->Page(pageNumber_).Size.width()
                                          : (report_ ? report_->PaperSizeMm().width() : 210.0);
    // The 4 pixels leave room for the shadow, which is offset by 3; Relayout adds the same amount.
    const double available = viewport()->width() - 2 * kPreviewMargin - 4;
    const double atFull = paperWidth * logicalDpiX() / 25.4;
    // At 96 dpi, 210 mm is about 793.7 pixels; with 800 available that gives 100.79, cut to 100 so
    // the page does not exceed the width. A result under 2, as in a very narrow window, is refused
    // and the old zoom stays.
    if (atFull > 0)
        ApplyZoom(int(available / atFull * 100));
}

double TQRPreview::PixelsPerMm() const { return logicalDpiX() / 25.4 * zoom_ / 100.0; }

int TQRPreview::HorzScrollPosition() const { return horizontalScrollBar()->value(); }
int TQRPreview::VertScrollPosition() const { return verticalScrollBar()->value(); }
void TQRPreview::SetHorzScrollPosition(int position) { horizontalScrollBar()->setValue(position); }
void TQRPreview::SetVertScrollPosition(int position) { verticalScrollBar()->setValue(position); }

void TQRPreview::Relayout()
{
    QSizeF paper(210, 297);
    if (PageCount())
        paper = report_->Page(pageNumber_).Size;
    else if (report_)
        paper = report_->PaperSizeMm();
    const double k = PixelsPerMm();
    view_->resize(int(paper.width() * k) + 2 * kPreviewMargin + 4, int(paper.height() * k) + 2 * kPreviewMargin + 4);
    view_->update();
}
