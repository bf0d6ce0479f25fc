/*
 * Lays out and paints a list of messages from the bottom up. ProcessDisplay starts at the line
 * position_ names, wraps lines to the width and fills pieces_; Runs turns the pieces into
 * positioned texts and pictures, and paintEvent draws these. Adding or clearing lines, moving the
 * position and resizing all go through ProcessDisplay, because Runs reads only pieces_ and not
 * lines_. An attached scroll bar drives the position, and AddLines moves the bar back to the
 * newest line.
 */
#include "components/uChatEdit.h"

#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"

#include <QBitmap>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <climits>

namespace {

// Counted for each displayed piece; codes beyond it are drawn as plain text.
constexpr int kChatMaxPictures = 100;

// The code starting at i (the earliest in the table when several do); -1
// for none.
int chatCodeAt(const QString& text, qsizetype i)
{
    // The comparison is case-sensitive, and table order decides between codes that begin alike:
    // ":))" stands before ":)", so the longer one wins.
    const QStringList& codes = TChatEdit::SmileyCodes();
    for (int k = 0; k < codes.size(); ++k)
        if (QStringView(text).mid(i).startsWith(codes[k]))
            return k;
    return -1;
}

// A text cut into plain parts and smiley codes, left to right.
struct ChatPart {
    QString text;
    int smiley = -1;
};

std::vector<ChatPart> chatSplitCodes(const QString& text, int maxPictures)
{
    std::vector<ChatPart> parts;
    QString plain;
    int pictures = 0;
    for (qsizetype i = 0; i < text.size();) {
        // Once the limit is reached no more codes are looked for, and the rest gathers in plain.
        // Below it, "a:))b" gives "a", the picture 17 and "b".
        const int code = pictures < maxPictures ? chatCodeAt(text, i) : -1;
        if (code < 0) {
            plain += text[i++];
            continue;
        }
        if (!plain.isEmpty())
            parts.push_back({plain, -1});
        plain.clear();
        parts.push_back({TChatEdit::SmileyCodes()[code], code});
        i += TChatEdit::SmileyCodes()[code].size();
        ++pictures;
    }
    if (!plain.isEmpty())
        parts.push_back({plain, -1});
    return parts;
}

}  // namespace

const QStringList& TChatEdit::SmileyCodes()
{
    // The order matters twice: the index selects the picture in the bitmap, and a code that begins
    // with another one must stand before it, as ";)o" does before ";)". Inserting a code shifts
    // the pictures of all that follow.
    static const QStringList codes = {
        QStringLiteral("8-|"), QStringLiteral(":-/"), QStringLiteral(":O"),  QStringLiteral(">:)"),
        QStringLiteral("0:)"), QStringLiteral(":-&"), QStringLiteral("(:|"), QStringLiteral("8-}"),
        QStringLiteral(":x"),  QStringLiteral("X-("), QStringLiteral(":(("), QStringLiteral(":-B"),
        QStringLiteral(":-$"), QStringLiteral("=P~"), QStringLiteral("=D>"), QStringLiteral(":\">"),
        QStringLiteral(":>"),  QStringLiteral(":))"), QStringLiteral("=;"),  QStringLiteral("[-("),
        QStringLiteral(":-?"), QStringLiteral(":D"),  QStringLiteral(":p"),  QStringLiteral("B-)"),
        QStringLiteral(":|"),  QStringLiteral("I-)"), QStringLiteral(":o)"), QStringLiteral("#-o"),
        QStringLiteral(";)o"), QStringLiteral(":-*"), QStringLiteral(":-S"), QStringLiteral("/:)"),
        QStringLiteral(":)"),  QStringLiteral(":("),  QStringLiteral(";)")};
    return codes;
}

TChatEdit::TChatEdit(QWidget* parent, TComponent* owner, const QString& name)
    : QWidget(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name), font_(font())
{
    setObjectName(name);
    // Qt then does not clear the background first, so paintEvent has to cover the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChatEdit::~TChatEdit() = default;

void TChatEdit::SetFont(const QFont& font)
{
    font_ = font;
    Repaint();
}

void TChatEdit::SetBkColor(const QColor& color)
{
    bkColor_ = color;
    Repaint();
}

// Reading clamps the number, so 0 gives the first colour and 9 the fifth, whereas SetTextColor
// ignores a number out of range.
QColor TChatEdit::TextColor(int number) const { return textColors_[qBound(1, number, 5) - 1]; }

void TChatEdit::SetTextColor(int number, const QColor& color)
{
    if (number < 1 || number > 5)
        return;
    textColors_[number - 1] = color;
    Repaint();
}

void TChatEdit::SetPosition(unsigned position)
{
    position_ = qMin<unsigned>(position, unsigned(lines_.size()));
    ProcessDisplay();
    Repaint();
}

void TChatEdit::SetScrollBar(QScrollBar* scrollBar)
{
    scrollBar_ = scrollBar;
    if (!scrollBar_)
        return;
    scrollBar_->setOrientation(Qt::Vertical);
    scrollBar_->setMinimum(0);
    scrollBar_->setMaximum(GetNrLines());
    scrollBar_->setPageStep(GetNrLines());
    scrollBar_->setSingleStep(1);
    PlaceScrollBar();
    // The bar's value v shows line v + 1 at the bottom.
    connect(scrollBar_, &QScrollBar::valueChanged, this, Guarded([this](int value) {
        // Clear leaves the bar's range as it was, so the bar can still move when there are no
        // lines to show.
        if (!lines_.isEmpty())
            SetPosition(unsigned(value + 1));
    }));
}

void TChatEdit::PlaceScrollBar()
{
    // The coordinates are those of the control's parent, so the bar lines up with the right edge
    // only when it has the same parent.
    if (scrollBar_)
        scrollBar_->setGeometry(x() + width(), y(), scrollBar_->sizeHint().width(), height());
}

// As the old canvas measured the text "T": the font's full height.
int TChatEdit::HeightOfT() const { return QFontMetrics(font_).height(); }

int TChatEdit::LineHeight() const { return qMax(SmileySize, HeightOfT()); }

// Whole rows only: 105 pixels at a row height of 20 give 5. LineHeight is at least SmileySize, so
// the division cannot be by zero.
int TChatEdit::GetNrLines() const { return height() / LineHeight(); }

void TChatEdit::AddLine(const QString& text) { AddLines({text}); }

void TChatEdit::AddLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    lines_ << lines;
    position_ = unsigned(lines_.size());
    if (scrollBar_) {
        // Without the blocker, setValue would call SetPosition through valueChanged and lay
        // everything out an extra time. The value n - 1 matches the position n set above.
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setMaximum(int(lines_.size()) - 1);
        scrollBar_->setValue(scrollBar_->maximum());
    }
    ProcessDisplay();
    Repaint();
}

void TChatEdit::Clear()
{
    lines_.clear();
    position_ = 0;
    ProcessDisplay();
    Repaint();
}

bool TChatEdit::LoadSmilies()
{
    if (SmiliesFile.isEmpty() || !QFileInfo::exists(SmiliesFile))
        return false;
    QImage image(SmiliesFile);
    if (image.isNull())
        return false;
    // The format needs an alpha channel, or the transparent pixels written below would be lost.
    // Until this point a failed load keeps the earlier pictures.
    smilies_ = image.convertToFormat(QImage::Format_ARGB32);
    // The colour of the bottom-left pixel is the transparent one.
    transparent_ = smilies_.pixelColor(0, smilies_.height() - 1);
    for (int y = 0; y < smilies_.height(); ++y)
        for (int x = 0; x < smilies_.width(); ++x)
            if (smilies_.pixelColor(x, y) == transparent_)
                smilies_.setPixelColor(x, y, Qt::transparent);
    return true;
}

void TChatEdit::ResetCanvas()
{
    // Painting starts from the window colour and a black solid pen each time.
    setBackgroundRole(QPalette::Window);
}

void TChatEdit::Loaded()
{
    ResetCanvas();
    if (!LoadSmilies())
        MessageBox(QStringLiteral("Smilies file not found"), QStringLiteral("Error"), MB_OK);
    SetPosition(1);
}

int TChatEdit::TextWidth(const QString& text) const
{
    const QFontMetrics fm(font_);
    int width = 0;
    for (const ChatPart& part : chatSplitCodes(text, INT_MAX))
        width += part.smiley >= 0 ? SmileySize : fm.horizontalAdvance(part.text);
    return width;
}

void TChatEdit::ProcessDisplay()
{
    nrLines_ = GetNrLines();
    pieces_.clear();
    const int limit = width();
    // The topmost line is added with all its pieces, so pieces_ may hold more than nrLines_
    // entries; the surplus runs past the top edge.
    for (int line = int(position_); line >= 1 && pieces_.size() < nrLines_; --line) {
        const QString& text = lines_[line - 1];
        if (TextWidth(text) <= limit) {
            pieces_ << text;
            continue;
        }
        // The colour character is put back before every wrapped piece, because Runs drops one
        // character from each: "2hello world" may become "2hello " and "2world".
        const QString colour = text.left(1);
        QString rest = text.mid(1);
        QStringList wrapped;
        while (!rest.isEmpty()) {
            // At least one character is taken each time, so the loop ends even when the control is
            // narrower than a character.
            qsizetype n = 1;
            while (n < rest.size() && TextWidth(rest.left(n + 1)) < limit - 3)
                ++n;
            if (n < rest.size()) {
                // Cuts after the last blank that fits, leaving the blank on the upper piece; a
                // word too long for the width is cut at n.
                const qsizetype blank = rest.left(n).lastIndexOf(u' ');
                if (blank >= 0)
                    n = blank + 1;
            }
            wrapped << colour + rest.left(n);
            rest = rest.mid(n);
        }
        // Bottom-up, so that the line reads top-down.
        for (qsizetype k = wrapped.size() - 1; k >= 0; --k)
            pieces_ << wrapped[k];
    }
}

std::vector<TChatRun> TChatEdit::Runs() const
{
    std::vector<TChatRun> runs;
    const QFontMetrics fm(font_);
    const int lineHeight = LineHeight();
    const int pictureTop = qAbs(HeightOfT() - SmileySize) / 2;
    QColor colour = Qt::black;  // the font's, until a line names one
    int y = height() - lineHeight - 5;
    for (const QString& piece : pieces_) {
        const QChar first = piece.isEmpty() ? QChar() : piece.front();
        // A piece whose first character is not 1 to 5 keeps the colour of the piece below it,
        // which was handled just before.
        if (first >= u'1' && first <= u'5')
            colour = textColors_[first.unicode() - u'1'];
        int x = 3;
        for (const ChatPart& part : chatSplitCodes(piece.mid(1), kChatMaxPictures)) {
            TChatRun run;
            run.Text = part.text;
            run.Smiley = part.smiley;
            run.Color = colour;
            if (part.smiley < 0) {
                run.Rect = QRect(x, y, fm.horizontalAdvance(part.text), fm.height());
                x += run.Rect.width();
            } else {
                const int top = y + pictureTop;
                // Clipped to the control: at x = 190 in a width of 200 the picture is 10 wide, and
                // beyond the edge it is empty and paintEvent skips it.
                run.Rect = QRect(x, top, qMax(0, qMin(SmileySize, width() - x)), qMax(0, qMin(SmileySize, height() - top)));
                x += SmileySize;
            }
            runs.push_back(run);
        }
        y -= lineHeight;
    }
    return runs;
}

void TChatEdit::paintEvent(QPaintEvent*)
{
    QPixmap buffer(size());
    buffer.fill(bkColor_);
    {
        // The inner block ends this painter before the finished buffer is copied to the screen in
        // one step, which avoids flicker.
        QPainter painter(&buffer);
        painter.setFont(font_);
        for (const TChatRun& run : Runs()) {
            if (run.Smiley < 0) {
                painter.setPen(run.Color);
                painter.drawText(run.Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, run.Text);
            } else if (!smilies_.isNull() && !run.Rect.isEmpty()) {
                // Code 17 lies in column 2 and row 3, so its picture is cut from (40, 60). Taking
                // the clipped size keeps the picture unscaled.
                const QRect cell((run.Smiley % 5) * SmileySize, (run.Smiley / 5) * SmileySize, run.Rect.width(),
                                 run.Rect.height());
                painter.drawImage(run.Rect.topLeft(), smilies_, cell);
            }
        }
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void TChatEdit::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    PlaceScrollBar();
    ProcessDisplay();
}

// Only schedules a paint; several calls before the next pass of the event loop are merged into
// one.
void TChatEdit::Repaint() { update(); }
