/*
 * Asks in a small modal window for a number of days and a first date, both kept as typed text in
 * two line edits. Enter walks from the first field to the second and from there closes the window;
 * the button closes it through the same bClick. Nothing here checks or converts the text.
 */
#include "documents/uZileCM.h"

#include "platform/core/Application.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfZileCM* fZileCM = nullptr;

TfZileCM::TfZileCM(TComponent* owner) : TForm(owner, QStringLiteral("fZileCM")), instanta_(fZileCM, this)
{
    SetCaption(QStringLiteral("fZileCM"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    v->addLayout(f);
    Label1 = new QLabel(QStringLiteral("Zille concediu odihna"), this);
    co = new QLineEdit(this);
    co->setObjectName(QStringLiteral("co"));
    Label2 = new QLabel(QStringLiteral("incepand cu data de(zi-luna-an)"), this);
    data = new QLineEdit(this);
    data->setObjectName(QStringLiteral("data"));
    // The blank of the mask is a space, which text() strips while it keeps the separators, so an
    // untouched field reads "//" and not an empty text.
    data->setInputMask(QStringLiteral("99/99/9999; "));
    data->setMaxLength(10);
    f->addRow(Label1, co);
    f->addRow(Label2, data);
    b = new QPushButton(QStringLiteral("&Inchide"), this);
    WayOut(b);
    // Without this a dialog could take Enter in a field as a press of the button.
    b->setAutoDefault(false);
    v->addWidget(b, 0, Qt::AlignRight);
    connect(b, &QPushButton::clicked, this, Guarded([this] { bClick(); }));
    LegaTaste(co, [this](int& key, int shift) { coKeyDown(key, shift); });
    LegaTaste(data, [this](int& key, int shift) { dataKeyDown(key, shift); });
}

void TfZileCM::coKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        data->setFocus();
    }
}

void TfZileCM::dataKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        bClick();
    }
}

// However it closes, the request goes on with what it holds.
void TfZileCM::bClick() { SetModalResult(mrOk); }
