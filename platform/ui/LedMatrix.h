#pragma once
// A scrolling one-line banner drawn as a dot-matrix display: the text runs
// from right to left at a set interval, in the dot colour on black.
#include "platform/core/Component.h"

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

class TLedMatrix : public QWidget, public TComponent {
    Q_OBJECT
public:
    explicit TLedMatrix(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());

    QString Text() const { return text_; }
    void SetText(const QString& text);
    // Milliseconds per step of the scroll; 0 stops it.
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // Characters shown at once.
    int Chars() const { return chars_; }
    void SetChars(int chars);
    QColor DotColor = QColor(0, 255, 255);
    // The first character shown (for tests of the scroll).
    int Offset() const { return offset_; }

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    QSize sizeHint() const override;

private:
    void Step();
    QString text_;
    int interval_ = 200;
    int chars_ = 60;
    int offset_ = 0;
    QTimer timer_;
};
