/*
 * Lays HTML out once per run at the report's resolution, then hands it to the pages slice by
 * slice. PrepareRun builds the document and the list of heights where it may be cut. On each page
 * PrintHeight measures the next slice and Print draws it, both through PartEnd, and only Print
 * moves printed_ forward. The report keeps opening pages while Continues finds more than half a
 * pixel left.
 */
#include "platform/report/QRRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace {
constexpr double kMmPerInch = 25.4;
}

TQRRichText::TQRRichText(TComponent* owner, const QString& name) : TQRPrintable(owner, name) {}

TQRRichText::~TQRRichText() = default;

void TQRRichText::PrepareRun(TQuickRep& report)
{
    MapReportFonts();
    // Images take dots per metre: 300 dpi gives 300 / 0.0254, rounded to 11811.
    const int dotsPerMeter = qRound(Dpi / 0.0254);
    device_ = QImage(1, 1, QImage::Format_RGB32);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
    doc_ = std::make_unique<QTextDocument>();
    // Set before the text goes in, so that fonts are measured in pixels of Dpi rather than of the
    // screen.
    doc_->documentLayout()->setPaintDevice(&device_);
    doc_->setDefaultFont(Font);
    doc_->setDocumentMargin(0);
    doc_->setHtml(Html);
    doc_->setTextWidth(Width * Dpi / kMmPerInch);
    total_ = doc_->size().height();
    lineEnds_.clear();
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QRectF box = layout->blockBoundingRect(b);
        const QTextLayout* lines = b.layout();
        if (!lines || lines->lineCount() == 0) {
            lineEnds_.push_back(box.bottom());
            continue;
        }
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            lineEnds_.push_back(box.top() + line.y() + line.height());
        }
    }
    lineEnds_.push_back(total_);
    // PartEnd stops at the first end that lies too far, so the ends must ascend; blocks side by
    // side, as in table cells, can give them out of order.
    std::sort(lineEnds_.begin(), lineEnds_.end());
    printed_ = 0;
    skipped_ = false;
}

// With line ends at 50, 100 and 150, nothing printed and room for 120, the part ends at 100; the
// next one takes the remaining 50.
double TQRRichText::PartEnd(double spaceMm) const
{
    // Space is counted from the band's top, but the text starts Top mm lower.
    const double space = qMax(0.0, spaceMm - Top) * Dpi / kMmPerInch;
    if (total_ - printed_ <= space)
        return total_;
    // the last line end that fits
    double end = printed_;
    for (double e : lineEnds_) {
        if (e <= printed_ + 0.5)
            continue;
        if (e - printed_ > space) {
            // not even one line fits: the next page takes it, unless this is
            // already a page of its own (a line taller than a page)
            if (end <= printed_ + 0.5 && skipped_)
                end = e;
            break;
        }
        end = e;
    }
    return end;
}

// Changes no state, since a band is measured again after a page break.
double TQRRichText::PrintHeight(TQuickRep& report)
{
    if (!doc_)
        return Height;
    const double end = PartEnd(report.SpaceLeft());
    return qMax(0.0, (end - printed_) * kMmPerInch / Dpi);
}

QString TQRRichText::TextBetween(double from, double to) const
{
    QStringList texts;
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QRectF box = layout->blockBoundingRect(b);
        const QTextLayout* lines = b.layout();
        if (!lines)
            continue;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double bottom = box.top() + line.y() + line.height();
            // The lower bound is exclusive and the upper inclusive, so a line ending on a cut
            // belongs to the earlier part only.
            if (bottom > from + 0.5 && bottom <= to + 0.5)
                texts << b.text().mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    return texts.join(u'\n');
}

QString TQRRichText::PlainText() const
{
    return doc_ ? doc_->toPlainText() : QString();
}

void TQRRichText::Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page)
{
    if (!doc_)
        return;
    const double end = PartEnd(report.SpaceLeft());
    const double height = end - printed_;
    // Remembered for PartEnd: on the next page a line that still doesn't fit is taken whole, or
    // pages would be added without end.
    skipped_ = height <= 0.5;
    if (skipped_)
        return;
    const double widthPx = Width * Dpi / kMmPerInch;
    QImage picture(qMax(1, qCeil(widthPx)), qMax(1, qCeil(height)), QImage::Format_ARGB32_Premultiplied);
    picture.setDotsPerMeterX(device_.dotsPerMeterX());
    picture.setDotsPerMeterY(device_.dotsPerMeterY());
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Moves the slice's top to the picture's top; the clip, in document coordinates, keeps out
        // the neighbouring lines.
        p.translate(0, -printed_);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, printed_, widthPx, height);
        p.setClipRect(context.clip);
        doc_->documentLayout()->draw(&p, context);
    }
    TQRPageItem item;
    item.Kind = TQRItemKind::Image;
    item.Name = Name;
    item.Rect = QRectF(origin.x() + Left, origin.y() + Top, Width, height * kMmPerInch / Dpi);
    item.Image = picture;
    item.Text = TextBetween(printed_, end);
    page.Items.push_back(item);
    // Last, because the picture, its height and its text are all reckoned from the old value.
    printed_ = end;
}
