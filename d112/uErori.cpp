/*
 * Builds a dialog filled by a single list, which starts empty, and routes the list's key presses
 * to a handler that closes the dialog on Escape.
 */
#include "d112/uErori.h"

#include "shell/dialogs/ControaleDialog.h"

#include <QListWidget>
#include <QVBoxLayout>

TfErori* fErori = nullptr;

TfErori::TfErori(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fErori")), instanta_(fErori, this)
{
    SetCaption(QStringLiteral("Erori declaratie 112"));
    resize(760, 420);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    erori = new QListWidget(this);
    erori->setObjectName(QStringLiteral("erori"));
    v->addWidget(erori);
    LegaTaste(erori, [this](int& key, int shift) { eroriKeyDown(key, shift); });
}

void TfErori::eroriKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        // Zeroed first, so the key counts as handled.
        key = 0;
        Close();
    }
}
