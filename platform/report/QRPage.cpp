#include "platform/report/QRPage.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <memory>
#include <mutex>

QStringList TQRPage::Texts() const
{
    QStringList out;
    for (const TQRPageItem& item : Items)
        if (item.Kind == TQRItemKind::Text)
            out << item.Text;
    return out;
}

const TQRPageItem* TQRPage::FindText(const QString& text) const
{
    for (const TQRPageItem& item : Items)
        if (item.Kind == TQRItemKind::Text && item.Text == text)
            return &item;
    return nullptr;
}

std::vector<const TQRPageItem*> TQRPage::ItemsNamed(const QString& name) const
{
    std::vector<const TQRPageItem*> out;
    for (const TQRPageItem& item : Items)
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
            out.push_back(&item);
    return out;
}

const TQRPageItem* TQRPage::ItemNamed(const QString& name) const
{
    const auto items = ItemsNamed(name);
    return items.empty() ? nullptr : items.front();
}

QStringList TQRPage::TextsAt(const QPointF& point) const
{
    QStringList out;
    for (const TQRPageItem& item : Items)
        if (item.Kind == TQRItemKind::Text && item.Rect.contains(point))
            out << item.Text;
    return out;
}

// ---- fonts -----------------------------------------------------------------

void MapReportFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString sans = QStringLiteral("Liberation Sans");
        QFont::insertSubstitution(QStringLiteral("Arial"), sans);
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), sans);
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

// ---- drawing ---------------------------------------------------------------

namespace {

QPen qrPen(const TQRPageItem& item, double pixelsPerMm)
{
    if (item.PenWidth <= 0 || item.PenStyle == Qt::NoPen)
        return QPen(Qt::NoPen);
    QPen pen(item.PenColor, qMax(1.0, item.PenWidth * pixelsPerMm), item.PenStyle);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QRectF scaled(const QRectF& r, double k) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }

// The font at its size on the paper: points are 1/72 inch of the paper,
// whatever the device's own resolution.
QFont deviceFont(const QFont& font, const QPaintDevice* device, double pixelsPerMm)
{
    QFont f(font);
    const double pixels = font.pointSizeF() / 72.0 * 25.4 * pixelsPerMm;
    f.setPointSizeF(qMax(0.5, pixels * 72.0 / device->logicalDpiY()));
    return f;
}

void paintText(QPainter& painter, const TQRPageItem& item, double k)
{
    painter.setFont(deviceFont(item.Font, painter.device(), k));
    painter.setPen(item.Color);
    const int align = item.Alignment == taRightJustify ? Qt::AlignRight
                      : item.Alignment == taCenter     ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    const QStringList lines = item.Text.split(u'\n');
    const double spacing = item.LineSpacing > 0 ? item.LineSpacing : item.Rect.height() / qMax(1, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF line(item.Rect.x(), item.Rect.y() + i * spacing, item.Rect.width(), spacing);
        painter.drawText(scaled(line, k), align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, lines[i]);
    }
}

}  // namespace

void PaintQRPage(QPainter& painter, const TQRPage& page, double k)
{
    MapReportFonts();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TQRPageItem& item : page.Items) {
        switch (item.Kind) {
        case TQRItemKind::Text: paintText(painter, item, k); break;
        case TQRItemKind::Line:
            painter.setPen(qrPen(item, k));
            painter.drawLine(QLineF(item.Rect.topLeft() * k, item.Rect.bottomRight() * k));
            break;
        case TQRItemKind::Rectangle:
        case TQRItemKind::Ellipse:
            painter.setPen(qrPen(item, k));
            painter.setBrush(item.BrushStyle == Qt::NoBrush ? QBrush(Qt::NoBrush)
                                                            : QBrush(item.BrushColor, item.BrushStyle));
            if (item.Kind == TQRItemKind::Rectangle)
                painter.drawRect(scaled(item.Rect, k));
            else
                painter.drawEllipse(scaled(item.Rect, k));
            break;
        case TQRItemKind::Image:
            if (!item.Image.isNull())
                painter.drawImage(scaled(item.Rect, k), item.Image);
            break;
        }
    }
    painter.restore();
}

// ---- measuring -------------------------------------------------------------

namespace qrmeasure {
namespace {

const QPaintDevice* device()
{
    // A one-pixel image at the printer's resolution: metrics without a printer.
    static std::unique_ptr<QImage> image = [] {
        MapReportFonts();
        auto img = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(Resolution / 0.0254);
        img->setDotsPerMeterX(dotsPerMeter);
        img->setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return image.get();
}

constexpr double kMmPerDot = 25.4 / Resolution;

}  // namespace

double TextWidth(const QFont& font, const QString& line)
{
    return QFontMetricsF(font, device()).horizontalAdvance(line) * kMmPerDot;
}

double LineSpacing(const QFont& font) { return QFontMetricsF(font, device()).lineSpacing() * kMmPerDot; }

QStringList WrapText(const QFont& font, const QString& text, double width)
{
    QStringList out;
    const QFontMetricsF fm(font, device());
    const double limit = width / kMmPerDot;
    for (const QString& paragraph : QString(text).remove(u'\r').split(u'\n')) {
        QString line;
        bool started = false;
        for (QString word : paragraph.split(u' ')) {
            const QString candidate = started ? line + u' ' + word : word;
            if (fm.horizontalAdvance(candidate) <= limit) {
                line = candidate;
                started = true;
                continue;
            }
            if (started)
                out << line;
            // A word wider than the line is cut where it must be.
            while (word.size() > 1 && fm.horizontalAdvance(word) > limit) {
                // The longest start that fits (at least one character),
                // found by halving: a long word is cut in a few measures.
                qsizetype fits = 1;
                qsizetype over = word.size();
                while (over - fits > 1) {
                    const qsizetype mid = (fits + over) / 2;
                    (fm.horizontalAdvance(word.left(mid)) <= limit ? fits : over) = mid;
                }
                out << word.left(fits);
                word = word.mid(fits);
            }
            line = word;
            started = true;
        }
        out << line;
    }
    return out;
}

}  // namespace qrmeasure
