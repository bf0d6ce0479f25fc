#pragma once
// Rich text (HTML, as a converter makes it from an RTF document) printed on
// a report: it stretches with its content and, on a body band (detail,
// summary), breaks across pages at line boundaries, each page taking what
// fits. Each page's part is drawn as a picture at Dpi; its plain text goes
// with it, so that tests and exports read what a page holds.
#include "platform/report/QuickRep.h"

#include <QTextDocument>

class TQRRichText : public TQRPrintable {
public:
    explicit TQRRichText(TComponent* owner = nullptr, const QString& name = QString());
    ~TQRRichText() override;

    // The text, as HTML; read when the report's run starts.
    QString Html;
    // The font of text that names none.
    QFont Font{QStringLiteral("Times New Roman"), 11};
    // Resolution of the pictures of its parts.
    double Dpi = 300;

    // The plain text of the whole document, as laid out.
    QString PlainText() const;

protected:
    void PrepareRun(TQuickRep& report) override;
    double PrintHeight(TQuickRep& report) override;
    void Print(TQuickRep& report, QPointF origin, double bandHeight, TQRPage& page) override;
    bool Continues() const override { return printed_ < total_ - 0.5; }
    bool BreaksAcrossPages() const override { return true; }

private:
    // The end (device pixels) of the part that starts at printed_ and fits
    // in `space` mm.
    double PartEnd(double spaceMm) const;
    QString TextBetween(double from, double to) const;

    QImage device_;                       // the resolution the layout measures with
    std::unique_ptr<QTextDocument> doc_;
    std::vector<double> lineEnds_;        // bottoms of the lines, ascending
    double total_ = 0;                    // the document's height (pixels)
    double printed_ = 0;                  // how much is already on earlier pages
    bool skipped_ = false;                // the last page took none of it
};
