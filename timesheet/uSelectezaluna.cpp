/*
 * Shows a list to pick from and reports the outcome through the modal result: OK, a double click
 * and Return or Enter give mrOk, Cancel gives mrCancel. The chosen row stays in lb, where the
 * caller reads it.
 */
#include "timesheet/uSelectezaluna.h"

#include "platform/core/Application.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfSelectezaluna* fSelectezaluna = nullptr;

TfSelectezaluna::TfSelectezaluna(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSelectezaluna")), instanta_(fSelectezaluna, this)
{
    SetCaption(QStringLiteral("Luna start stagiu..."));
    auto* layout = new QVBoxLayout(this);
    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    layout->addWidget(lb);
    auto* butoane = new QHBoxLayout;
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    butoane->addStretch();
    butoane->addWidget(Ok);
    butoane->addWidget(Cancel);
    layout->addLayout(butoane);
    connect(Ok, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
    connect(Cancel, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    connect(lb, &QListWidget::itemDoubleClicked, this, Guarded([this] { SetModalResult(mrOk); }));
    // Key_Return is the main key, Key_Enter the keypad one.
    LegaTaste(lb, [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            SetModalResult(mrOk);
        }
    });
    resize(260, 180);
}

TfSelectezaluna::~TfSelectezaluna() = default;

void TfSelectezaluna::FormShow()
{
    TDialogKelbo::FormShow();
    // A row the caller selected beforehand is kept. An empty list stays at row -1, and OK still
    // gives mrOk then.
    if (lb->currentRow() < 0 && lb->count() > 0)
        lb->setCurrentRow(0);
    lb->setFocus();
}
