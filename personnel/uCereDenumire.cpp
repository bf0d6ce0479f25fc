/*
 * Asks for one name and answers mrOk or mrCancel. The text is raised to capitals as it is edited,
 * and Denumire gives it trimmed both to the check behind OK and to the caller. FormShow selects
 * the whole starting text, so typing replaces it.
 */
#include "personnel/uCereDenumire.h"

#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfCereDenumire* fCereDenumire = nullptr;

TfCereDenumire::TfCereDenumire(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fCereDenumire")), instanta_(fCereDenumire, this)
{
    SetCaption(QStringLiteral("Denumire "));
    resize(420, 110);
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Names are kept in capitals: letters typed become capitals where the
    // cursor is.
    connect(Edit1, &QLineEdit::textEdited, this, Guarded([this](const QString& text) {
        // textEdited is not sent for setText, so the write below does not start this handler
        // again, and a starting text set by the caller keeps its letters as given.
        const QString mari = text.toUpper();
        if (mari == text)
            return;
        // setText moves the cursor to the end. Typing "b" inside "AC" gives "ABC" with the cursor
        // put back after the B.
        const int pozitie = Edit1->cursorPosition();
        Edit1->setText(mari);
        Edit1->setCursorPosition(pozitie);
    }));
    layout->addWidget(Edit1);
    auto* butoane = new QHBoxLayout;
    butoane->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);
    butoane->addWidget(BitBtn1);
    butoane->addWidget(BitBtn2);
    layout->addLayout(butoane);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
}

QString TfCereDenumire::Denumire() const { return Edit1->text().trimmed(); }

void TfCereDenumire::FormShow()
{
    TDialogKelbo::FormShow();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TfCereDenumire::FormKeyDown(int& key, int)
{
    if (key != Qt::Key_Escape)
        return;
    key = 0;
    SetModalResult(mrCancel);
}

void TfCereDenumire::BitBtn1Click()
{
    // A name of blanks alone counts as empty, because Denumire trims it.
    if (Denumire().isEmpty()) {
        ShowMessage(QStringLiteral("Completati denumirea!!!"));
        Edit1->setFocus();
        return;
    }
    SetModalResult(mrOk);
}
