#include "platform/report/QRPage.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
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

// The painter's font and pen of the texts drawn last: a page sets mostly the
// same ones again, which a new font would look up again each time.
struct TextState {
    QFont font;
    bool fontSet = false;
    QColor color;
    bool penSet = false;  // lines and shapes set pens of their own
};

void paintText(QPainter& painter, const TQRPageItem& item, double k, TextState& last)
{
    if (!last.fontSet || last.font != item.Font) {
        painter.setFont(deviceFont(item.Font, painter.device(), k));
        last.font = item.Font;
        last.fontSet = true;
    }
    if (!last.penSet || last.color != item.Color) {
        painter.setPen(item.Color);
        last.color = item.Color;
        last.penSet = true;
    }
    const int align = item.Alignment == taRightJustify ? Qt::AlignRight
                      : item.Alignment == taCenter     ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    const qsizetype count = item.Text.count(u'\n') + 1;
    const double spacing = item.LineSpacing > 0 ? item.LineSpacing : item.Rect.height() / double(count);
    const auto draw = [&](qsizetype i, const QString& line) {
        const QRectF box(item.Rect.x(), item.Rect.y() + double(i) * spacing, item.Rect.width(), spacing);
        painter.drawText(scaled(box, k), align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, line);
    };
    // Most texts are one line: drawn as they stand, not split.
    if (count == 1) {
        draw(0, item.Text);
        return;
    }
    const QStringList lines = item.Text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        draw(i, lines[i]);
}

}  // namespace

void PaintQRPage(QPainter& painter, const TQRPage& page, double k)
{
    MapReportFonts();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextState last;
    for (const TQRPageItem& item : page.Items) {
        if (item.Kind != TQRItemKind::Text)
            last.penSet = false;
        switch (item.Kind) {
        case TQRItemKind::Text: paintText(painter, item, k, last); break;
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

// The metrics of a font at the printer's resolution, and the widths of the
// texts measured in it. A report measures a few fonts over and over, label
// after label and row after row, mostly the same texts (the column titles of
// every page, the zeros and the common amounts): new metrics would look their
// font up again and every width would be shaped again. The last fonts
// measured keep theirs while a report is laid out (ForgetMeasures).
struct Masurat {
    QFont font;
    QFontMetricsF fm;
    double spatiere;  // line spacing in dots
    QHash<QString, double> latimi;
};

std::vector<std::unique_ptr<Masurat>>& ultimele()
{
    thread_local std::vector<std::unique_ptr<Masurat>> u;
    return u;
}

Masurat& masurat(const QFont& font)
{
    auto& ultimele = qrmeasure::ultimele();
    for (const auto& m : ultimele)
        if (m->font == font)
            return *m;
    if (ultimele.size() >= 32)
        ultimele.erase(ultimele.begin());
    QFontMetricsF fm(font, device());
    const double spatiere = fm.lineSpacing();
    ultimele.push_back(std::make_unique<Masurat>(Masurat{font, fm, spatiere, {}}));
    return *ultimele.back();
}

// The width of a text in dots, measured once.
double latime(Masurat& m, const QString& text)
{
    const auto gasit = m.latimi.constFind(text);
    if (gasit != m.latimi.cend())
        return *gasit;
    if (m.latimi.size() >= 8192)
        m.latimi.clear();
    const double l = m.fm.horizontalAdvance(text);
    m.latimi.insert(text, l);
    return l;
}

}  // namespace

double TextWidth(const QFont& font, const QString& line) { return latime(masurat(font), line) * kMmPerDot; }

void ForgetMeasures() { ultimele().clear(); }

double LineSpacing(const QFont& font) { return masurat(font).spatiere * kMmPerDot; }

namespace {

// How many characters of `word` from `start` fit within `limit` (at least
// one): the length is doubled while it fits, then halved between the last
// that fitted and the first that did not, so each cut measures about log n
// pieces no longer than twice what fits, never the rest of the word.
qsizetype fittingLength(const QFontMetricsF& fm, const QString& word, qsizetype start, double limit)
{
    const qsizetype rest = word.size() - start;
    auto fits = [&](qsizetype n) { return fm.horizontalAdvance(word.mid(start, n)) <= limit; };
    qsizetype good = 0, bad = 0;
    for (qsizetype n = 1;; n *= 2) {
        if (n >= rest) {
            if (fits(rest))
                return rest;
            bad = rest;
            break;
        }
        if (!fits(n)) {
            bad = n;
            break;
        }
        good = n;
    }
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return std::max<qsizetype>(good, 1);
}

}  // namespace

QStringList WrapText(const QFont& font, const QString& text, double width)
{
    QStringList out;
    Masurat& m = masurat(font);
    const QFontMetricsF fm = m.fm;
    const double limit = width / kMmPerDot;
    for (const QString& paragraph : QString(text).remove(u'\r').split(u'\n')) {
        QString line;
        bool started = false;
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = started ? line + u' ' + word : word;
            if (latime(m, candidate) <= limit) {
                line = candidate;
                started = true;
                continue;
            }
            if (started)
                out << line;
            // A word wider than the line is cut where it must be.
            qsizetype start = 0;
            for (;;) {
                const qsizetype n = fittingLength(fm, word, start, limit);
                if (start + n >= word.size()) {
                    line = word.mid(start);
                    break;
                }
                out << word.mid(start, n);
                start += n;
            }
            started = true;
        }
        out << line;
    }
    return out;
}

}  // namespace qrmeasure
