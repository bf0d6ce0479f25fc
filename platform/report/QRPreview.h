#pragma once
// The preview control: one prepared page of a report at a zoom, in a
// scrolling area, drawn by the same code that prints it.
#include <QScrollArea>

class TQuickRep;

class TQRPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TQRPreview(QWidget* parent = nullptr);

    // The report whose prepared pages it shows (null shows nothing); starts
    // at the first page.
    void SetReport(TQuickRep* report);
    TQuickRep* Report() const { return report_; }
    int PageCount() const;

    // 1 to the page count; other numbers are ignored. A new page starts
    // scrolled to its top-left corner.
    int PageNumber() const { return pageNumber_; }
    void SetPageNumber(int number);

    // Percent of the paper's real size on the screen; 2 to 2000, other
    // values are ignored.
    int Zoom() const { return zoom_; }
    void SetZoom(int percent);
    // The zoom at which the page's width fills the control; kept so while
    // the control is resized, until a zoom is set.
    void ZoomToWidth();

    int HorzScrollPosition() const;
    int VertScrollPosition() const;
    void SetHorzScrollPosition(int position);
    void SetVertScrollPosition(int position);

    // Device pixels per millimetre at the current zoom.
    double PixelsPerMm() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageView;
    void Relayout();
    bool ApplyZoom(int percent);
    void FitWidth();

    TQuickRep* report_ = nullptr;
    PageView* view_;
    int pageNumber_ = 1;
    int zoom_ = 100;
    bool fitWidth_ = false;
};
