/*
 * Lists the children of an XML document's root, one row each, with edits for the attributes
 * pozitiex and pozitiey, and writes the document back when the window closes. FormShow loads
 * XMLDataFile, which must be set by then, and builds the rows. Each edit stores its text in its
 * element when it loses the focus; closing first stores the edit still focused, then saves.
 * loaded_ and saved_ decide whether a save is due, so a document that failed to load is not
 * written.
 */
#include "components/uCulegereRanduri.h"

#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QColor kCulegereActiveCaption(153, 180, 209);

void culegereWhiteText(QLabel* label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

}  // namespace

// ---- xmlEdit ----

xmlEdit::xmlEdit(QWidget* owner, const XmlNode& element, TfCulegereRanduri* window, const QString& attribute)
    : QLineEdit(owner), element_(element), window_(window), attribute_(attribute)
{
    // Without the attribute the edit starts empty, and leaving it adds the attribute to the
    // element.
    if (element_.HasAttribute(attribute_))
        setText(element_.Attribute(attribute_));
}

void xmlEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Moving the focus is also what stores the text, through focusOutEvent. At the last edit
        // Qt wraps round to the start of the focus chain.
        focusNextPrevChild(true);
        e->accept();
        return;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        e->accept();
        return;
    case Qt::Key_Escape:
        e->accept();
        if (MessageDlg(QStringLiteral("Parasiti forma de culegere?"), mtConfirmation, mbYesNo) == mrYes && window_)
            TApplication::Guard([this] { window_->Close(); });
        return;
    default: QLineEdit::keyPressEvent(e);
    }
}

void xmlEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Switching to another window or opening a popup such as the context menu does not count as
    // leaving: the edit stays the form's focus widget, and its text is stored at a real leave or
    // by CommitFocused.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    TApplication::Guard([this] {
        element_.SetAttribute(attribute_, text());
        if (OnExit)
            OnExit();
    });
}

// ---- TfCulegereRanduri ----

TfCulegereRanduri::TfCulegereRanduri(TComponent* owner) : TForm(owner, QStringLiteral("fCulegereRanduri"))
{
    SetCaption(QStringLiteral("Culegere randuri"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    SetColor(palette().color(QPalette::Button));

    sb = new QScrollArea(this);
    sb->setObjectName(QStringLiteral("sb"));
    // The scroll area then leaves the size of rows_ alone, so FormShow has to resize it to the
    // rows for scrolling to reach them all.
    sb->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sb);
    rows_ = new QWidget;
    QPalette p = rows_->palette();
    p.setColor(QPalette::Window, kCulegereActiveCaption);
    rows_->setPalette(p);
    // A plain child widget does not paint its palette's window colour without this.
    rows_->setAutoFillBackground(true);
    sb->setWidget(rows_);

    QFont bold = font();
    bold.setBold(true);
    Label1 = new QLabel(QStringLiteral("Pozitie x (mm)"), rows_);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(248, 8);
    Label2 = new QLabel(QStringLiteral("Pozitie y (mm)"), rows_);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(368, 8);
    for (QLabel* label : {Label1, Label2}) {
        label->setFont(bold);
        label->adjustSize();
        culegereWhiteText(label);
    }
    rows_->resize(480, 30);
}

TfCulegereRanduri::~TfCulegereRanduri() = default;

void TfCulegereRanduri::FormShow()
{
    saved_ = false;
    // The window may be shown again, so the old rows go first, while the document their elements
    // came from is still in place.
    qDeleteAll(labels_);
    qDeleteAll(edits_);
    labels_.clear();
    edits_.clear();
    document_ = TXMLDocument();
    loaded_ = false;
    try {
        document_.LoadFromFile(XMLDataFile);
        loaded_ = document_.Active();
    } catch (const Exception& e) {
        // Nothing listed, and nothing saved over the file on closing.
        MessageDlg(QStringLiteral("Nu exista fisierul ") + XMLDataFile + u'\n' + e.Message, mtError, mbOK);
        return;
    }

    // The first row lies below the headings and each takes 35 pixels: two elements stand at 30 and
    // 65, and rows_ becomes 100 high.
    int y = 30;
    for (const XmlNode& child : document_.DocumentElement().ChildNodes()) {
        auto* label = new QLabel(child.HasAttribute(QStringLiteral("nume")) ? child.Attribute(QStringLiteral("nume"))
                                                                           : QStringLiteral("text"),
                                 rows_);
        label->setGeometry(10, y + 4, 230, 20);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        culegereWhiteText(label);
        // Qt keeps a child hidden when it is added to a parent already visible, so each one is
        // shown explicitly.
        label->show();
        labels_ << label;
        // The order of creation is the tab order that Enter and the arrow keys follow: x, then y,
        // then the next row.
        for (const auto& [attribute, left] : {std::pair{QStringLiteral("pozitiex"), 250},
                                              std::pair{QStringLiteral("pozitiey"), 370}}) {
            auto* edit = new xmlEdit(rows_, child, this, attribute);
            const int height = edit->sizeHint().height();
            // Centres the edit in a band of 25 pixels: one 21 high is placed 2 pixels down.
            edit->setGeometry(left, y + (25 - height) / 2, 100, height);
            edit->show();
            edits_ << edit;
        }
        y += 35;
    }
    rows_->resize(480, y);
    if (!edits_.isEmpty())
        edits_.front()->setFocus(Qt::OtherFocusReason);
}

// True means the window may go: the file was written, or the user agreed to close without saving.
// In the second case saved_ stays false.
bool TfCulegereRanduri::Save()
{
    try {
        document_.SaveToFile(XMLDataFile);
        saved_ = true;
        return true;
    } catch (const Exception& e) {
        // After a save that failed: an Enter typed ahead drops nothing.
        return MessageDlg(QStringLiteral("Documentul ") + XMLDataFile + QStringLiteral(" nu poate fi salvat: ") +
                              e.Message + QStringLiteral("\nInchideti fara salvare?"),
                          mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
    }
}

// The document is saved before the window goes, so that a file that cannot
// be written leaves the window open with what was typed.
void TfCulegereRanduri::FormCloseQuery(bool& canClose)
{
    // Must come before Save, or the text typed last would be missing from the file.
    CommitFocused();
    if (loaded_ && !saved_)
        canClose = Save();
}

void TfCulegereRanduri::FormClose(TCloseAction& action)
{
    CommitFocused();
    if (loaded_ && !saved_)
        Save();
    action = caFree;
}

// The edit still holding the focus (closed by Escape) has not been left:
// its text is written too.
void TfCulegereRanduri::CommitFocused()
{
    // The form remembers its focused child even while another window is active, so this also
    // catches text that focusOutEvent passed over. With the focus elsewhere the cast gives null
    // and nothing is written.
    if (auto* edit = qobject_cast<xmlEdit*>(focusWidget()))
        edit->Element().SetAttribute(edit->Attribute(), edit->text());
}
