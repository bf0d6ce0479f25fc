#pragma once
// The prepared pages of a report: lists of drawn items in millimetres from
// the paper's top-left corner, independent of any device. The preview, the
// printer and PDF files all draw them with PaintQRPage; tests and exports
// read them back as texts at places.
#include "platform/db/Field.h"  // TAlignment

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

enum class TQRItemKind { Text, Line, Rectangle, Ellipse, Image };

struct TQRPageItem {
    TQRItemKind Kind = TQRItemKind::Text;
    // Millimetres from the paper's corner. A line runs from the rectangle's
    // top-left to its bottom-right corner.
    QRectF Rect;
    // The printable (or band, for frames and backgrounds) that drew it.
    QString Name;

    // Text: its lines, separated by '\n', as laid out; each line takes
    // LineSpacing millimetres and is aligned within the rectangle's width.
    QString Text;
    QFont Font;  // size in points
    QColor Color = Qt::black;
    TAlignment Alignment = taLeftJustify;
    double LineSpacing = 0;

    // Lines and shapes; the pen width is in millimetres.
    QColor PenColor = Qt::black;
    double PenWidth = 0.25;
    Qt::PenStyle PenStyle = Qt::SolidLine;
    QColor BrushColor = Qt::white;
    Qt::BrushStyle BrushStyle = Qt::NoBrush;

    // Image, drawn into the rectangle.
    QImage Image;
};

class TQRPage {
public:
    int Number = 0;  // 1-based
    QSizeF Size;     // of the paper, in millimetres
    std::vector<TQRPageItem> Items;

    // The texts in drawing order.
    QStringList Texts() const;
    // The first text item reading exactly that text; null when none.
    const TQRPageItem* FindText(const QString& text) const;
    // Items drawn by the printable of that name, in drawing order.
    std::vector<const TQRPageItem*> ItemsNamed(const QString& name) const;
    const TQRPageItem* ItemNamed(const QString& name) const;
    // Texts whose rectangle holds the point (mm).
    QStringList TextsAt(const QPointF& point) const;
};

// The fonts the report layouts name (Arial, Times New Roman, Courier New,
// MS Sans Serif) are looked up as their metric-compatible Liberation fonts
// where the machine lacks them, so that a printout breaks its lines the same
// on every machine. Called by the measuring and the drawing; harmless again.
void MapReportFonts();

// Draws a page with the painter's origin at the paper's corner, at the
// given device pixels per millimetre. Fonts keep their size in points
// relative to the paper whatever the device.
void PaintQRPage(QPainter& painter, const TQRPage& page, double pixelsPerMm);

// Text measured in millimetres at the printer's resolution, so that the
// layout does not depend on the screen.
namespace qrmeasure {
constexpr int Resolution = 600;  // dots per inch of the measuring device
double TextWidth(const QFont& font, const QString& line);
double LineSpacing(const QFont& font);
// Breaks the text into lines no wider than width (at blanks, or inside a
// word longer than the width); explicit line breaks are kept.
QStringList WrapText(const QFont& font, const QString& text, double width);
// Forgets the fonts and widths measured so far (kept while a report is laid
// out): what a report measured does not outlive it.
void ForgetMeasures();
}  // namespace qrmeasure
