#include "components/uQuenorGrid.h"

#include "platform/core/Application.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace {

// The search box: shows every letter in upper case, keeps every key to
// itself (the grid under it must not move), and reports key releases and
// its exit to the grid.
class QuenorSearchBox : public QLineEdit {
public:
    explicit QuenorSearchBox(QuenorGrid* grid) : QLineEdit(grid), grid_(grid) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;  // acted on when released
        default:
            if (e->text() != e->text().toUpper()) {
                QKeyEvent upper(e->type(), e->key(), e->modifiers(), e->text().toUpper(), e->isAutoRepeat(),
                                e->count());
                QLineEdit::keyPressEvent(&upper);
            } else {
                QLineEdit::keyPressEvent(e);
            }
        }
        e->accept();
    }

    void keyReleaseEvent(QKeyEvent* e) override
    {
        e->accept();
        if (e->isAutoRepeat())
            return;
        int key = e->key();
        TApplication::Guard([&] { grid_->EditKeyUp(key, ShiftStateOf(e->modifiers())); });
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        // Another window coming in front is no exit.
        if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            TApplication::Guard([this] { grid_->EditExit(); });
    }

private:
    QuenorGrid* grid_;
};

}  // namespace

QuenorGrid::QuenorGrid(QWidget* parent, TComponent* owner, const QString& name) : TDBGrid(parent, owner, name) {}

QuenorGrid::~QuenorGrid() = default;

void QuenorGrid::KeyPress(QChar& key)
{
    if (key.unicode() < 32 || key.unicode() == 127)
        return;
    auto* box = new QuenorSearchBox(this);
    box_ = box;
    box->setGeometry(0, 0, width(), box->sizeHint().height());
    box->setText(QString(key).toUpper());
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    box->setCursorPosition(1);
    box->deselect();
}

void QuenorGrid::KeyUp(int& key, int shift)
{
    if (key != Qt::Key_Home && key != Qt::Key_End)
        return;
    TApplication::Guard([this, key] {
        if (TDataSet* ds = DataSet(); ds && ds->Active())
            key == Qt::Key_Home ? ds->First() : ds->Last();
    });
}

// The value of the search column in the current row, as text.
QString QuenorGrid::searchValue() const
{
    const TField* f = SelectedField();
    return f ? f->AsString() : QString();
}

bool QuenorGrid::search(const QString& text)
{
    bool found = false;
    TApplication::Guard([&] {
        TDataSet* ds = DataSet();
        const TField* f = SelectedField();
        if (ds && ds->Active() && f && !text.isEmpty())
            found = ds->Locate(f->FieldName(), {text}, loPartialKey | loCaseInsensitive);
    });
    return found;
}

void QuenorGrid::EditKeyUp(int& key, int shift)
{
    QPointer<QLineEdit> box = box_;
    if (!box)
        return;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        TApplication::Guard([this, key] {
            if (TDataSet* ds = DataSet(); ds && ds->Active())
                key == Qt::Key_Up ? ds->Prior() : ds->Next();
        });
        if (box) {
            box->setText(searchValue().toUpper());
            box->selectAll();
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        search(box->text());
        break;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setFocus(Qt::OtherFocusReason);
        break;
    default: {
        // The completion is selected, so that the next character replaces it.
        const int typed = int(box->text().length());
        if (search(box->text()) && box) {
            const QString value = searchValue().toUpper();
            box->setText(value);
            box->setCursorPosition(int(value.length()));
            box->cursorBackward(true, int(value.length()) - typed);
        }
        break;
    }
    }
}

void QuenorGrid::EditExit()
{
    if (QLineEdit* box = box_) {
        box_ = nullptr;
        box->hide();
        box->deleteLater();
    }
    // Wherever the focus was going, it comes back to the grid, once that
    // move has ended.
    if (!hasFocus())
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}
