#pragma once
// The shaped hint window: hints of the application's widgets shown in a
// window shaped as an ellipse, two joined ellipses, a rectangle, a rounded
// rectangle or the hint's letters, filled with a gradient or a tiled
// picture, with coloured text and a thin frame. TMorvikHint holds the looks;
// switching it Enabled puts its window in place of the standard tool tip
// for the whole application, switching it off gives the standard one back.
#include "platform/core/Component.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

enum TShapeKind { skEllipse, skCircle, skRectangle, skRoundRectangle, skText, skNotText };
enum TFillType { GradUpDown, GradLeftRight, GradDiagonal1, GradDiagonal2 };
enum TBackgroundKind { bkPicture, bkFill };

class TMorvikHintWindow;

class TMorvikHint : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TMorvikHint(TComponent* owner = nullptr, const QString& name = QString());
    ~TMorvikHint() override;

    QFont Font() const { return font_; }
    void SetFont(const QFont& font) { font_ = font; }
    QColor TextColor() const { return textColor_; }
    void SetTextColor(const QColor& color) { textColor_ = color; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool HasFrame() const { return hasFrame_; }
    void SetHasFrame(bool value) { hasFrame_ = value; }
    TShapeKind ShapeKind() const { return shapeKind_; }
    void SetShapeKind(TShapeKind kind) { shapeKind_ = kind; }
    QColor StartColor() const { return startColor_; }
    void SetStartColor(const QColor& color) { startColor_ = color; }
    QColor EndColor() const { return endColor_; }
    void SetEndColor(const QColor& color) { endColor_ = color; }
    QColor FrameColor() const { return frameColor_; }
    void SetFrameColor(const QColor& color) { frameColor_ = color; }
    TFillType FillMode() const { return fillMode_; }
    void SetFillMode(TFillType mode) { fillMode_ = mode; }
    TBackgroundKind BackgroundKind() const { return backgroundKind_; }
    void SetBackgroundKind(TBackgroundKind kind) { backgroundKind_ = kind; }
    QImage Picture() const { return picture_; }
    void SetPicture(const QImage& picture) { picture_ = picture; }

    // The shaped window of the application's hints while Enabled; null otherwise.
    TMorvikHintWindow* HintWindow() const { return window_; }
    // The enabled settings component, if any.
    static TMorvikHint* Installed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint(QWidget* widget, const QPoint& globalPos);
    void hideHint();

    QFont font_;
    QColor textColor_;
    bool enabled_ = false;
    bool hasFrame_ = true;
    TShapeKind shapeKind_ = skEllipse;
    QColor startColor_;
    QColor endColor_;
    QColor frameColor_;
    TFillType fillMode_ = GradUpDown;
    TBackgroundKind backgroundKind_ = bkFill;
    QImage picture_;

    QPointer<TMorvikHintWindow> window_;
    QPointer<QWidget> hinted_;
};

class TMorvikHintWindow : public QWidget {
    Q_OBJECT
public:
    // The window takes its looks from the settings component.
    explicit TMorvikHintWindow(TMorvikHint* settings);
    ~TMorvikHintWindow() override;

    // The rectangle the text needs at (0, 0), as the standard hint window
    // measures it: lines broken at line breaks and to fit maxWidth, 6 pixels
    // wider and 2 higher.
    QRect CalcHintRect(int maxWidth, const QString& text) const;
    // Shapes the window for the text and shows it at rect.
    void ActivateHint(const QRect& rect, const QString& text);

    // A font that is not TrueType is refused (and Arial taken instead).
    void SetFont(const QFont& font);
    QFont TextFont() const { return textFont_; }
    void SetTextColor(const QColor& color);
    static bool IsTrueTypeFont(const QFont& font);
    QSize CalcSize(const QString& text) const;

    // The settings component this window takes its looks from.
    TMorvikHint* GetMorvikHint() const { return settings_; }
    QString Text() const { return text_; }
    QRegion MainRegion() const { return main_; }
    QRegion FrameRegion() const { return frame_; }
    QRegion ShadowRegion() const { return shadow_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBackground(QPainter& p, int w, int h);
    bool textShaped() const;

    QPointer<TMorvikHint> settings_;
    QFont textFont_;
    QFont paintFont_;
    QColor textColor_;
    QString text_;
    QRegion main_;
    QRegion frame_;
    QRegion shadow_;
};
