#pragma once
// The tile button of the hub windows: a rounded face with a shadow cast on
// the form's background, a flat or mirrored-gradient ("tube") face, a large
// caption and a small first caption that is also the tile's key.
//
// The button draws the form's background under itself first, so it must
// lie directly on a TForm; a form that shows a picture paints it in its own
// paintEvent for the tiles to show it around their corners.
#include "platform/core/Component.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class TActionList;

class TQuenorButton : public QWidget, public TComponent {
    Q_OBJECT
public:
    // The owner defaults to the parent when the parent is a component (the
    // form), so that the form finds its tiles by name.
    explicit TQuenorButton(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TQuenorButton() override;

    // Every setter stores the value and redraws.
    int XRound() const { return xRound_; }
    void SetXRound(int value);
    int YRound() const { return yRound_; }
    void SetYRound(int value);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // Its first character is the tile's key (see SetActionList).
    QString FirstCaption() const { return firstCaption_; }
    void SetFirstCaption(const QString& value);
    int XShadowDepth() const { return xShadowDepth_; }
    void SetXShadowDepth(int value);
    int YShadowDepth() const { return yShadowDepth_; }
    void SetYShadowDepth(int value);
    QColor FromColor() const { return fromColor_; }
    void SetFromColor(const QColor& value);
    QColor ToColor() const { return toColor_; }
    void SetToColor(const QColor& value);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& value);
    // 0 = no outline.
    int BorderSize() const { return borderSize_; }
    void SetBorderSize(int value);
    QFont CaptionFont() const { return captionFont_; }
    void SetCaptionFont(const QFont& value);
    QFont FirstCaptionFont() const { return firstCaptionFont_; }
    void SetFirstCaptionFont(const QFont& value);
    // A QFont has no colour, unlike the fonts the tiles were designed with.
    QColor CaptionColor() const { return captionColor_; }
    void SetCaptionColor(const QColor& value);
    QColor FirstCaptionColor() const { return firstCaptionColor_; }
    void SetFirstCaptionColor(const QColor& value);
    // Setting a list (with a first caption) adds an action for the tile's
    // key to it: a digit gives the keypad digit, then the main-row digit;
    // any other character the key of its upper-case letter. Each binding
    // adds a new action; the list owns them.
    TActionList* ActionList() const { return actionList_; }
    void SetActionList(TActionList* value);
    // True: a soft shadow that darkens the background; false: a black
    // cross-hatched one.
    bool TrueShadow() const { return trueShadow_; }
    void SetTrueShadow(bool value);
    bool TubeEfect() const { return tubeEfect_; }
    void SetTubeEfect(bool value);
    // An ellipse behind the first caption.
    bool Decoration() const { return decoration_; }
    void SetDecoration(bool value);

    bool Pressed() const { return pressed_; }

    // Raised by a click inside the tile and by its key, while the tile
    // still shows pressed; a disabled tile (drawn flat, captions greyed)
    // answers neither.
    std::function<void()> OnClick;

    // The tile's key: shows it pressed for as long as the click runs.
    void ActionExecute();
    // Redraws the tile (once it has been painted) and lets the pending
    // events run, so the new state is on screen before the caller goes on.
    void UpdatePaint();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void click();
    void clickShowingPressed();
    void setPressed(bool value);
    void bindAction();
    bool takeSnapshot();
    QImage compose() const;
    void reportNoForm();

    int xRound_ = 10;
    int yRound_ = 10;
    QString caption_;
    QString firstCaption_;
    int xShadowDepth_ = 10;
    int yShadowDepth_ = 10;
    QColor fromColor_{0, 0, 255};
    QColor toColor_{0, 255, 255};
    QColor borderColor_{255, 255, 255};
    int borderSize_ = 2;
    TActionList* actionList_ = nullptr;
    QFont captionFont_;
    QFont firstCaptionFont_;
    QColor captionColor_{Qt::black};
    QColor firstCaptionColor_{Qt::black};
    bool trueShadow_ = false;
    bool tubeEfect_ = false;
    bool decoration_ = true;

    bool pressed_ = false;
    bool painting_ = false;
    bool reportQueued_ = false;
    // What the form showed under the button at the last paint; null until then.
    QImage snapshot_;
};
