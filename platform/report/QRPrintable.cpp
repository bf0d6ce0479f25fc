// Bands and the printables laid on them.
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/report/QRExpression.h"
#include "platform/report/QuickRep.h"

namespace {

// Climbs the owner chain from the component's owner, so the component itself never matches; null
// when no owner is a T.
template <typename T>
T* nearestOwner(const TComponent* c)
{
    for (TComponent* o = c->Owner(); o; o = o->Owner())
        if (auto* t = dynamic_cast<T*>(o))
            return t;
    return nullptr;
}

TQRPageItem qrLine(const QString& name, QPointF from, QPointF to, const QColor& color, double width, Qt::PenStyle style)
{
    TQRPageItem item;
    item.Kind = TQRItemKind::Line;
    item.Name = name;
    // PaintQRPage draws from top-left to bottom-right, so the two points pass through unchanged
    // even when the rectangle has no height or width.
    item.Rect = QRectF(from, to);
    item.PenColor = color;
    item.PenWidth = width;
    item.PenStyle = style;
    return item;
}

}  // namespace

// ---- printables ------------------------------------------------------------

TQRPrintable::TQRPrintable(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TQRBand* TQRPrintable::Band() const { return nearestOwner<TQRBand>(this); }

TQuickRep* TQRPrintable::Report() const { return nearestOwner<TQuickRep>(this); }

void TQRPrintable::PrintFrame(QRectF box, TQRPage& page) const
{
    const auto side = [&](bool draw, QPointF a, QPointF b) {
        if (draw)
            page.Items.push_back(qrLine(Name, a, b, Frame.Color, Frame.Width, Frame.Style));
    };
    side(Frame.DrawTop, box.topLeft(), box.topRight());
    side(Frame.DrawBottom, box.bottomLeft(), box.bottomRight());
    side(Frame.DrawLeft, box.topLeft(), box.bottomLeft());
    side(Frame.DrawRight, box.topRight(), box.bottomRight());
}

// Makes the text item of a label in page coordinates: lines first, then the cut to the box, then
// the width. PrintHeight and Print both use it, so the same text is measured and drawn by the same
// rules.
TQRPageItem TQRCustomLabel::LayOut(const QString& text, QPointF origin) const
{
    QStringList lines;
    // AutoSize overrides WordWrap: a box that follows its text has no width to wrap at.
    if (AutoSize || !WordWrap) {
        // Most labels hold one line: no need to split it.
        if (text.contains(u'\n') || text.contains(u'\r'))
            lines = QString(text).remove(u'\r').split(u'\n');
        else
            lines = QStringList{text};
    } else
        lines = qrmeasure::WrapText(Font, text, Width);
    const double spacing = qrmeasure::LineSpacing(Font);
    if (!AutoStretch) {
        // What does not fit the box is left out, as on paper.
        const int fit = qMax(1, int((Height + 0.01) / spacing));
        if (lines.size() > fit)
            lines = lines.mid(0, fit);
    }
    double left = Left;
    double width = Width;
    // The box takes the width of its longest line and keeps the edge or centre it is aligned to.
    // With Left 10, Width 50 and a 20 mm text, left becomes 40 for right alignment and 25 for
    // centre.
    if (AutoSize) {
        width = 0;
        for (const QString& line : lines)
            width = qMax(width, qrmeasure::TextWidth(Font, line));
        if (Alignment == taRightJustify)
            left = Left + Width - width;
        else if (Alignment == taCenter)
            left = Left + (Width - width) / 2;
    }
    TQRPageItem item;
    item.Kind = TQRItemKind::Text;
    item.Name = Name;
    item.Text = lines.size() == 1 ? lines.front() : lines.join(u'\n');
    item.Font = Font;
    item.Color = FontColor;
    item.Alignment = Alignment;
    item.LineSpacing = spacing;
    item.Rect = QRectF(origin.x() + left, origin.y() + Top, width,
                       AutoStretch ? qMax(Height, spacing * double(lines.size())) : Height);
    return item;
}

double TQRCustomLabel::PrintHeight(TQuickRep& report)
{
    if (!AutoStretch)
        return Height;
    return LayOut(PrintText(report), QPointF()).Rect.height();
}

void TQRCustomLabel::Print(TQuickRep& report, QPointF origin, double, TQRPage& page)
{
    TQRPageItem item = LayOut(PrintText(report), origin);
    // The background goes onto the page before the text, since items are drawn in list order. It
    // takes the laid out rectangle, so it follows AutoSize and AutoStretch.
    if (!Transparent) {
        TQRPageItem back;
        back.Kind = TQRItemKind::Rectangle;
        back.Name = Name;
        back.Rect = item.Rect;
        back.PenStyle = Qt::NoPen;
        back.BrushColor = Color;
        back.BrushStyle = Qt::SolidPattern;
        page.Items.push_back(back);
    }
    const QRectF box = item.Rect;
    page.Items.push_back(std::move(item));
    PrintFrame(box, page);
}

TQRLabel::TQRLabel(TComponent* owner, const QString& name) : TQRCustomLabel(owner, name), Caption(name) {}

QString TQRDBText::PrintText(TQuickRep&)
{
    if (!DataSet)
        throw Exception(QStringLiteral("%1: no dataset for the field '%2'").arg(Name, DataField));
    const TField& field = DataSet->FieldByName(DataField);
    if (field.IsNull())
        return {};
    if (Mask.isEmpty())
        return field.DisplayText();
    // Only numbers, dates and times use the mask; other types print as they do without one.
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftBCD: return FormatFloat(Mask, field.AsFloat());
    case ftDate:
    case ftTime:
    case ftDateTime: return FormatDateTime(Mask, field.AsDateTime());
    default: return field.DisplayText();
    }
}

TQRExpr::TQRExpr(TComponent* owner, const QString& name) : TQRCustomLabel(owner, name) {}

TQRExpr::~TQRExpr() = default;

TQRExpression& TQRExpr::Compiled()
{
    // Compiled on first use and again when Expression changes; the running totals of the old text
    // go with it.
    if (!compiled_ || compiled_->Text() != Expression) {
        // Dropped before parsing, so a text that fails leaves nothing compiled and the next call
        // tries it again.
        compiled_.reset();
        TQuickRep* report = Report();
        try {
            compiled_ = std::make_unique<TQRExpression>(Expression, [report](const QString& name) {
                return report ? report->FindExpressionField(name) : nullptr;
            });
        } catch (const EExpressionError& e) {
            throw Exception(QStringLiteral("%1: invalid expression \"%2\": %3").arg(Name, Expression, e.Message));
        }
    }
    return *compiled_;
}

TDbValue TQRExpr::Value()
{
    if (QStringView(Expression).trimmed().isEmpty())
        return {};
    // Evaluation can fail after a good parse, for instance when a field is gone. Errors from
    // Compiled already carry the name and are a plain Exception, so they pass this handler
    // unchanged.
    try {
        return Compiled().Value();
    } catch (const EExpressionError& e) {
        throw Exception(QStringLiteral("%1: invalid expression \"%2\": %3").arg(Name, Expression, e.Message));
    }
}

QString TQRExpr::PrintText(TQuickRep&) { return QRFormatValue(Value(), Mask); }

void TQRExpr::PrepareRun(TQuickRep&)
{
    // Compiles the expression if need be, so a faulty one raises here, and clears totals left from
    // an earlier run.
    if (!Expression.trimmed().isEmpty())
        Compiled().Reset();
}

void TQRExpr::Accumulate()
{
    // Compiled runs in this test, which is why compiled_ can be used directly below.
    if (QStringView(Expression).trimmed().isEmpty() || !Compiled().HasAggregates())
        return;
    try {
        compiled_->Accumulate();
    } catch (const EExpressionError& e) {
        throw Exception(QStringLiteral("%1: invalid expression \"%2\": %3").arg(Name, Expression, e.Message));
    }
}

void TQRExpr::Reset()
{
    // Nothing compiled means no totals to clear, so this does not compile.
    if (compiled_)
        compiled_->Reset();
}

void TQRExpr::Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page)
{
    TQRCustomLabel::Print(report, origin, bandHeight, page);
    // Done after printing, so the text shows the total up to here and the next one starts again
    // from nothing.
    if (ResetAfterPrint)
        Reset();
}

// The page number and count are arguments, so the text can be made for any count, not just the
// report's current one. With Text "Page " and OfText " of ", page 2 and count 5 read "Page 2 of
// 5".
QString TQRSysData::TextFor(TQuickRep& report, int pageNumber, int pageCount) const
{
    QString value;
    switch (Data) {
    case qrsPageNumber: value = QString::number(pageNumber); break;
    case qrsPageCount: value = QString::number(pageCount); break;
    case qrsPageNumberOfCount: value = QString::number(pageNumber) + OfText + QString::number(pageCount); break;
    case qrsDate: value = DateToStr(report.PrintedAt().date()); break;
    case qrsTime: value = FormatDateTime(FormatSettings.LongTimeFormat, report.PrintedAt()); break;
    case qrsDateTime: value = DateTimeToStr(report.PrintedAt()); break;
    case qrsReportTitle: value = report.ReportTitle; break;
    case qrsDetailNo: value = QString::number(report.DetailNumber()); break;
    case qrsDetailCount:
        value = QString::number(report.DataSet && report.DataSet->Active() ? report.DataSet->RecordCount() : 0);
        break;
    }
    return Text + value;
}

QString TQRSysData::PrintText(TQuickRep& report)
{
    return TextFor(report, report.PageNumber(), report.PageCount());
}

void TQRSysData::Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page)
{
    TQRCustomLabel::Print(report, origin, bandHeight, page);
    // Only these two texts depend on the page count. The report is told after the item is on the
    // page, and gets the origin it was laid out at.
    if (Data == qrsPageCount || Data == qrsPageNumberOfCount)
        report.AddPageCountItem(this, origin);
}

void TQRShape::Print(TQuickRep&, QPointF origin, double, TQRPage& page)
{
    const QRectF box(origin.x() + Left, origin.y() + Top, Width, Height);
    const auto line = [&](QPointF a, QPointF b) {
        page.Items.push_back(qrLine(Name, a, b, Pen.Color, Pen.Width, Pen.Style));
    };
    switch (Shape) {
    case qrsRectangle:
    case qrsCircle: {
        TQRPageItem item;
        item.Kind = Shape == qrsRectangle ? TQRItemKind::Rectangle : TQRItemKind::Ellipse;
        item.Name = Name;
        item.Rect = box;
        item.PenColor = Pen.Color;
        item.PenWidth = Pen.Width;
        item.PenStyle = Pen.Style;
        item.BrushColor = Brush.Color;
        item.BrushStyle = Brush.Style;
        page.Items.push_back(item);
        break;
    }
    // Single lines run through the middle of the box: with top 5 and height 4, a horizontal one
    // lies at 7.
    case qrsHorLine: line({box.left(), box.center().y()}, {box.right(), box.center().y()}); break;
    case qrsVertLine: line({box.center().x(), box.top()}, {box.center().x(), box.bottom()}); break;
    case qrsTopAndBottom:
        line(box.topLeft(), box.topRight());
        line(box.bottomLeft(), box.bottomRight());
        break;
    case qrsRightAndLeft:
        line(box.topLeft(), box.bottomLeft());
        line(box.topRight(), box.bottomRight());
        break;
    }
}

void TQRImage::Print(TQuickRep&, QPointF origin, double, TQRPage& page)
{
    // Without a picture even the frame is left out.
    if (Picture.isNull())
        return;
    const QRectF box(origin.x() + Left, origin.y() + Top, Width, Height);
    TQRPageItem item;
    item.Kind = TQRItemKind::Image;
    item.Name = Name;
    if (Stretch) {
        item.Rect = box;
        item.Image = Picture;
    } else {
        // At its own size; what lies outside the box is cut off.
        const QSizeF natural(Picture.width() / PixelsPerMm, Picture.height() / PixelsPerMm);
        QRectF at(box.topLeft(), natural);
        if (Center)
            at.moveCenter(box.center());
        const QRectF shown = at.intersected(box);
        if (shown.isEmpty())
            return;
        // The visible part in the picture's own pixels. At 4 pixels per mm, a 100 mm wide picture
        // centred in a 60 mm box starts 20 mm left of it, so the copy begins at pixel 80 and is
        // 240 wide.
        const QRect pixels(qRound((shown.left() - at.left()) * PixelsPerMm), qRound((shown.top() - at.top()) * PixelsPerMm),
                           qRound(shown.width() * PixelsPerMm), qRound(shown.height() * PixelsPerMm));
        item.Rect = shown;
        item.Image = Picture.copy(pixels);
    }
    page.Items.push_back(item);
    // The frame follows the box, even where the picture covers less of it.
    PrintFrame(box, page);
}

// ---- bands -----------------------------------------------------------------

TQRBand::TQRBand(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TQuickRep* TQRBand::ParentReport() const { return nearestOwner<TQuickRep>(this); }

// Keeps the order of ComponentList and leaves out components of other types; the pointers carry no
// ownership.
std::vector<TQRPrintable*> TQRBand::Printables() const
{
    std::vector<TQRPrintable*> out;
    for (TComponent* c : ComponentList())
        if (auto* p = dynamic_cast<TQRPrintable*>(c))
            out.push_back(p);
    return out;
}

// BandType is inherited, so it can only be set in the body, after the base constructor has run.
TQRGroup::TQRGroup(TComponent* owner, const QString& name) : TQRBand(owner, name) { BandType = rbGroupHeader; }

TQRChildBand::TQRChildBand(TComponent* owner, const QString& name) : TQRBand(owner, name) { BandType = rbChild; }
