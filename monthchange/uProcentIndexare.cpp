/*
 * Asks for one percent and answers mrOk only if the typed text is valid. Nothing is stored:
 * Procent parses Edit1 at each call, so the caller reads it after mrOk while the dialog still
 * exists.
 */
#include "monthchange/uProcentIndexare.h"

#include "monthchange/OperatiiFirma.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QLabel>
#include <QLineEdit>

TfProcentIndexare* fProcentIndexare = nullptr;

TfProcentIndexare::TfProcentIndexare(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fProcentIndexare"))
{
    fProcentIndexare = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(250, 90);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    Label1 = new QLabel(QStringLiteral("Procent indexare salariu:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(12, 10, 226, 24);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(12, 44, 226, 26);
    LegaTaste(Edit1, [this](int& key, int shift) { Edit1KeyDown(key, shift); });
}

TfProcentIndexare::~TfProcentIndexare()
{
    if (fProcentIndexare == this)
        fProcentIndexare = nullptr;
}

// Each showing starts from a selected 0, which typing replaces. As 0 lies below the accepted
// range, Enter on the untouched field is refused.
void TfProcentIndexare::FormShow()
{
    TDialogKelbo::FormShow();
    Edit1->setText(QStringLiteral("0"));
    Edit1->selectAll();
    Edit1->setFocus();
}

// A typed 2.5 comes back as 25000.
std::optional<qint64> TfProcentIndexare::Procent() const { return monthchange::ProcentIndexare(Edit1->text()); }

void TfProcentIndexare::Edit1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        SetModalResult(mrCancel);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // An invalid value ends the dialog as cancelled; there is no second try in the same
        // showing.
        if (!Procent()) {
            ShowMessage(QStringLiteral("Valoare erontata !"));
            SetModalResult(mrCancel);
        } else {
            SetModalResult(mrOk);
        }
    }
}
