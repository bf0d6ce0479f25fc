/*
 * Takes up to three values by keyboard, with Enter moving from field to field and checking each
 * one on the way. For piece-work (PentruAcord) the first field alone is shown, and its Enter
 * accepts the form; for an advance the Enter of the third field does. The percentage is remembered
 * between uses through the ProcAvans setting: read at each show, written at close if it was
 * accepted. PentruAcord must be set before showing, as FormShow arranges the fields by it.
 */
#include "shell/dialogs/uOreAvans.h"

#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "shell/Setari.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TfOreAvans* fOreAvans = nullptr;

namespace {
const QString kValoareEronata = QStringLiteral("Valoare erontata !");
}

TfOreAvans::TfOreAvans(TComponent* owner) : TForm(owner, QStringLiteral("fOreAvans"))
{
    fOreAvans = this;
    // There is no title bar to close the window with; Enter and Esc in the fields end the dialog.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(260, 106);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setAutoFillBackground(true);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, QColor(200, 220, 240));
    Panel1->setPalette(p);
    Panel1->setGeometry(0, 0, 260, 106);

    // Builds one row, label and field, and stores both through references to the member pointers.
    // The label sits 3 pixels lower than the field, to line up with its text.
    auto rand = [this](QLabel*& eticheta, QLineEdit*& camp, const char* nume, const QString& text, int y) {
        eticheta = new QLabel(text, Panel1);
        eticheta->setGeometry(10, y + 3, 150, 16);
        camp = new QLineEdit(Panel1);
        camp->setObjectName(QString::fromLatin1(nume));
        camp->setGeometry(170, y, 80, 22);
    };
    rand(Label1, Edit1, "Edit1", QStringLiteral("Numar ore avans"), 10);
    rand(Label2, Edit2, "Edit2", QStringLiteral("Tichete avans"), 40);
    rand(Label3, Edit3, "Edit3", QStringLiteral("Procent calcul avans"), 70);
    LegaTaste(Edit1, [this](int& key, int shift) { Edit1KeyDown(key, shift); });
    LegaTaste(Edit2, [this](int& key, int shift) { Edit2KeyDown(key, shift); });
    LegaTaste(Edit3, [this](int& key, int shift) { Edit3KeyDown(key, shift); });
}

TfOreAvans::~TfOreAvans()
{
    if (fOreAvans == this)
        fOreAvans = nullptr;
}

void TfOreAvans::FormShow()
{
    // Cleared at each show; otherwise a cancel after an earlier OK would write the percentage
    // again.
    procentAcceptat_ = false;
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));
    Label1->setText(PentruAcord ? QStringLiteral("Procent realizari") : QStringLiteral("Numar ore avans"));
    // Piece-work asks for the first field only: the advance rows stay
    // hidden, so that no advance percentage can be accepted (and written).
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Edit2, Label3, Edit3})
        w->setVisible(!PentruAcord);
    setFixedSize(260, PentruAcord ? 86 : 106);
    // The panel covers the whole window, so it has to follow the new height.
    Panel1->resize(size());
    // Proposes the last accepted percentage, or 40 when none is stored.
    Edit3->setText(CitesteConfigurare(QStringLiteral("ProcAvans"), QStringLiteral("40")));
    Edit1->setFocus();
}

// A check only: the parsed number is dropped, and the caller reads the field's text itself.
bool TfOreAvans::intreg(QLineEdit* camp)
{
    int v = 0;
    if (TryStrToInt(camp->text(), v))
        return true;
    ShowMessage(kValoareEronata);
    camp->setFocus();
    return false;
}

void TfOreAvans::Edit1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // On bad text the focus stays here and the form stays open.
        if (!intreg(Edit1))
            return;
        // Piece-work ends at this field, so procentAcceptat_ remains false and FormClose writes
        // nothing.
        if (PentruAcord)
            SetModalResult(mrOk);
        else
            Edit2->setFocus();
    }
}

void TfOreAvans::Edit2KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Moves on only when the tickets are a whole number.
        if (intreg(Edit2))
            Edit3->setFocus();
    }
}

void TfOreAvans::Edit3KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    // The caller reads the hours and tickets as whole numbers: a field
    // changed after its Enter is checked again before OK.
    if (!intreg(Edit1) || !intreg(Edit2))
        return;
    double procent = 0;
    // The percentage may have decimals, unlike the hours and tickets.
    if (!TryStrToFloat(Edit3->text(), procent)) {
        ShowMessage(kValoareEronata);
        Edit3->setFocus();
        return;
    }
    // Set after every check has passed, so a refused or cancelled entry leaves the earlier
    // ProcentAvans in place.
    ProcentAvans = procent;
    // Must precede the modal result, since FormClose decides by this flag whether to store the
    // percentage.
    procentAcceptat_ = true;
    SetModalResult(mrOk);
}

void TfOreAvans::FormClose(TCloseAction&)
{
    // Depends on the flag rather than on the modal result, because piece-work also closes with
    // mrOk but has no percentage to keep.
    if (procentAcceptat_)
        ScrieConfigurare(QStringLiteral("ProcAvans"), FloatToStr(ProcentAvans));
}
