// Measuring a text for the report keeps the widths and spacings it measured
// once; whatever it keeps, a text measures what the font's own metrics at the
// printer's resolution give, in the font it is measured in.
#include "platform/report/QRPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The width in millimetres, measured afresh.
double Proaspat(const QFont& font, const QString& text)
{
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(qrmeasure::Resolution / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return QFontMetricsF(font, &device).horizontalAdvance(text) * 25.4 / qrmeasure::Resolution;
}

QFont Font(const QString& family, double points, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace

TEST(Masurare, EveryTextMeasuresInItsOwnFontWhateverWasMeasuredBefore)
{
    MapReportFonts();
    const QString text = QStringLiteral("Salariul brut 12.345 lei - ȘTEFĂNESCU");
    // Fonts told apart by family, size and weight alone.
    const QList<QFont> fonturi = {Font(QStringLiteral("Arial"), 8), Font(QStringLiteral("Arial"), 8, true),
                                  Font(QStringLiteral("Arial"), 10), Font(QStringLiteral("Times New Roman"), 8),
                                  Font(QStringLiteral("Courier New"), 8)};
    for (int runda = 0; runda < 2; ++runda) {
        for (const QFont& f : fonturi) {
            EXPECT_DOUBLE_EQ(qrmeasure::TextWidth(f, text), Proaspat(f, text)) << f.toString().toStdString();
            QImage device(1, 1, QImage::Format_RGB32);
            device.setDotsPerMeterX(qRound(qrmeasure::Resolution / 0.0254));
            device.setDotsPerMeterY(qRound(qrmeasure::Resolution / 0.0254));
            EXPECT_DOUBLE_EQ(qrmeasure::LineSpacing(f),
                             QFontMetricsF(f, &device).lineSpacing() * 25.4 / qrmeasure::Resolution);
        }
        // Many more fonts and texts than are kept, then the first ones again.
        for (int i = 0; i < 40; ++i)
            qrmeasure::TextWidth(Font(QStringLiteral("Arial"), 6 + i * 0.5), text);
        for (int i = 0; i < 9000; ++i)
            qrmeasure::TextWidth(fonturi.first(), QString::number(i));
    }
    EXPECT_DOUBLE_EQ(qrmeasure::TextWidth(fonturi.first(), QStringLiteral("8999")),
                     Proaspat(fonturi.first(), QStringLiteral("8999")));
    // A wrapped text breaks where the font's own widths say, in each font.
    const QString lung = QStringLiteral("ION POPESCU DIN SECTIA PRODUCTIE ARE DOUA CONTRACTE");
    for (const QFont& f : fonturi) {
        const QStringList linii = qrmeasure::WrapText(f, lung, 30);
        ASSERT_GT(linii.size(), 1);
        EXPECT_EQ(linii.join(u' '), lung);
        for (qsizetype i = 0; i < linii.size(); ++i) {
            EXPECT_LE(Proaspat(f, linii[i]), 30 + 1e-9);
            if (i + 1 < linii.size()) {
                EXPECT_GT(Proaspat(f, linii[i] + u' ' + linii[i + 1].section(u' ', 0, 0)), 30);
            }
        }
    }
}
