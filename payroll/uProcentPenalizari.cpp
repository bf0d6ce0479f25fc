/*
 * Builds a fixed-size form with three typed values, a check box and an accept button, and checks
 * the typed texts twice: when a field loses the focus and again when the button is pressed. Both
 * checks use the parsers behind the value accessors, so what passes is what a caller reads. A
 * refused text brings a message, becomes "0" and gets the focus back.
 */
#include "payroll/uProcentPenalizari.h"

#include "payroll/PregatireLuna.h"
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace payroll;

TfProcentPenalizari* fProcentPenalizari = nullptr;

namespace {

const char* const kNenumeric = "Introduceti o valoare numerica!";

// Runs `laIesire` when the control loses the focus.
class Iesire : public QObject {
public:
    // The control is the parent, so it deletes the filter with itself; this is why the objects
    // created in the form's constructor are not kept anywhere.
    Iesire(QWidget* control, std::function<void()> laIesire) : QObject(control), laIesire_(std::move(laIesire))
    {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt does not support exceptions leaving an event handler, so the callback is run through
        // Guard.
        if (e->type() == QEvent::FocusOut)
            TApplication::Guard(laIesire_);
        // False lets the control handle its own focus change as usual; true would swallow the
        // event.
        return false;
    }

private:
    std::function<void()> laIesire_;
};

}  // namespace

TfProcentPenalizari::TfProcentPenalizari(TComponent* owner) : TForm(owner, QStringLiteral("fProcentPenalizari"))
{
    // The global follows the newest instance. The destructor clears it only while it still points
    // to this one, so deleting an older form does not lose a newer one.
    fProcentPenalizari = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(300, 150);
    // Makes one row and fills the two members through the references. The label lies 3 pixels
    // lower than the field so that the texts line up: for y = 34 the label is at 37 and the field
    // at 34.
    auto rand = [this](QLabel*& eticheta, QLineEdit*& camp, const char* nume, const QString& text, const QString& implicit,
                       int y) {
        eticheta = new QLabel(text, this);
        eticheta->setGeometry(10, y + 3, 190, 16);
        camp = new QLineEdit(implicit, this);
        camp->setObjectName(QString::fromLatin1(nume));
        camp->setGeometry(210, y, 80, 22);
    };
    rand(Label1, Edit1, "Edit1", QStringLiteral("Procent diminuare (L118)"), QStringLiteral("25"), 8);
    rand(Label2, Edit2, "Edit2", QStringLiteral("Numar zile pentru penalizare"), QStringLiteral("0"), 34);
    CheckBox1 = new QCheckBox(QStringLiteral("calculat la brut"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setLayoutDirection(Qt::RightToLeft);  // the text left of the box
    CheckBox1->setGeometry(10, 60, 280, 20);
    rand(Label3, Edit3, "Edit3", QStringLiteral("Procent majorare (L285)"), QStringLiteral("15"), 86);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    // Keeps Enter typed in a field from pressing the button; Edit1KeyDown uses that key to move
    // on.
    JvXPButton1->setAutoDefault(false);
    JvXPButton1->setGeometry(100, 116, 100, 26);
    // Tab order as the clerk goes through it.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, CheckBox1);
    setTabOrder(CheckBox1, JvXPButton1);
    // Edit3 comes last although it lies above the button, so Enter on CheckBox1 leads to the
    // button first.
    setTabOrder(JvXPButton1, Edit3);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, CheckBox1, JvXPButton1, Edit3})
        LegaTaste(w, [this, w](int& key, int shift) { Edit1KeyDown(w, key, shift); });
    new Iesire(Edit1, [this] { Edit1Exit(Edit1); });
    new Iesire(Edit3, [this] { Edit1Exit(Edit3); });
    new Iesire(Edit2, [this] { Edit2Exit(); });
}

TfProcentPenalizari::~TfProcentPenalizari()
{
    if (fProcentPenalizari == this)
        fProcentPenalizari = nullptr;
}

// An empty result means text that does not parse, which keeps a bad entry apart from a typed 0.
std::optional<Currency> TfProcentPenalizari::ProcentDiminuare() const { return CitesteZecimal(Edit1->text()); }
std::optional<Currency> TfProcentPenalizari::ProcentMajorare() const { return CitesteZecimal(Edit3->text()); }

std::optional<int> TfProcentPenalizari::ZilePenalizare() const
{
    int v = 0;
    if (!TryStrToInt(Edit2->text(), v))
        return std::nullopt;
    return v;
}

void TfProcentPenalizari::Edit1Exit(QLineEdit* edit)
{
    if (CitesteZecimal(edit->text()))
        return;
    ShowMessage(QString::fromLatin1(kNenumeric));
    // "0" parses, so the next exit from the field raises no second message.
    edit->setText(QStringLiteral("0"));
    edit->setFocus();
}

void TfProcentPenalizari::Edit2Exit()
{
    if (ZilePenalizare())
        return;
    ShowMessage(QString::fromLatin1(kNenumeric));
    Edit2->setText(QStringLiteral("0"));
    Edit2->setFocus();
}

// Stops at the first field that fails, in the order Edit1, Edit3, Edit2, and leaves the message
// and the reset to the exit handlers. With "abc" in Edit3 the message appears, the field becomes
// "0" and the form stays open; the next press then accepts it.
void TfProcentPenalizari::JvXPButton1Click()
{
    // A text that did not pass through its check (typed and confirmed at
    // once) is refused here, before anything is written.
    for (QLineEdit* e : {Edit1, Edit3})
        if (!CitesteZecimal(e->text())) {
            Edit1Exit(e);
            return;
        }
    if (!ZilePenalizare()) {
        Edit2Exit();
        return;
    }
    SetModalResult(mrOk);
}

void TfProcentPenalizari::Edit1KeyDown(QWidget* control, int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && control != JvXPButton1) {
        // Enter works like Tab here, except on the button, where the key is left untouched.
        key = 0;
        focusNextChild();
    }
}
