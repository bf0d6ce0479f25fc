#pragma once
// An owner-drawn message view: a list of lines shown newest at the bottom,
// long lines wrapped at blanks, each line in one of five colours chosen by
// its first character ("1" to "5", which is not shown), smiley codes drawn
// as 20 x 20 pictures cut from a bitmap (five to a row), and an optional
// vertical scroll bar at its right edge.
#include "platform/core/Component.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <vector>

// One thing painted: a text in its colour, or the picture of a smiley code.
struct TChatRun {
    QString Text;     // the text, or the smiley code
    int Smiley = -1;  // index of the picture; -1 for text
    QColor Color;
    QRect Rect;       // in the control's pixels (a picture: its part inside the control)
};

class TChatEdit : public QWidget, public TComponent {
    Q_OBJECT
public:
    explicit TChatEdit(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TChatEdit() override;

    // The codes, in table order; the index picks the picture.
    static const QStringList& SmileyCodes();
    static constexpr int SmileySize = 20;

    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    QColor BkColor() const { return bkColor_; }
    void SetBkColor(const QColor& color);
    // 1 to 5.
    QColor TextColor(int number) const;
    void SetTextColor(int number, const QColor& color);
    QString SmiliesFile;
    // The line shown at the bottom (1 = the first line; 0 with no lines).
    unsigned Position() const { return position_; }
    void SetPosition(unsigned position);
    QScrollBar* ScrollBar() const { return scrollBar_; }
    void SetScrollBar(QScrollBar* scrollBar);
    int NrLines() const { return GetNrLines(); }

    const QStringList& Lines() const { return lines_; }
    // The displayed pieces, bottom piece first, each with its colour character.
    const QStringList& Pieces() const { return pieces_; }
    const QImage& Smilies() const { return smilies_; }

    void AddLine(const QString& text);
    // An empty list changes nothing.
    void AddLines(const QStringList& lines);
    void Clear();
    // Loads SmiliesFile when it exists; false otherwise.
    bool LoadSmilies();
    // The width of the text in the font, every smiley code counted as 20.
    int TextWidth(const QString& text) const;
    void ProcessDisplay();
    void ResetCanvas();
    int GetNrLines() const;
    // After the control's properties are set (as when read from its form):
    // loads the smilies, telling the user when the file is missing, and
    // shows from the first line.
    void Loaded();

    // What Paint draws, in drawing order.
    std::vector<TChatRun> Runs() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int LineHeight() const;
    int HeightOfT() const;
    void PlaceScrollBar();
    void Repaint();

    QStringList lines_;
    QStringList pieces_;
    QFont font_;
    QColor bkColor_ = Qt::white;
    QColor textColors_[5] = {Qt::black, Qt::black, Qt::black, Qt::black, Qt::black};
    QImage smilies_;
    QColor transparent_;
    unsigned position_ = 0;
    QPointer<QScrollBar> scrollBar_;
    int nrLines_ = 0;
};
