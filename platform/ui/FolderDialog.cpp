#include "platform/ui/FolderDialog.h"

#include <QFileDialog>

TBrowseForFolderDialog::DialogFunction TBrowseForFolderDialog::DialogHook;

TBrowseForFolderDialog::TBrowseForFolderDialog(TComponent* owner, const QString& name) : TComponent(owner, name) {}

bool TBrowseForFolderDialog::Execute(QWidget* parent)
{
    QString chosen = Directory;
    if (DialogHook) {
        if (!DialogHook(chosen) || chosen.isEmpty())
            return false;
    } else {
        chosen = QFileDialog::getExistingDirectory(parent, Title, Directory);
        if (chosen.isEmpty())
            return false;
    }
    Directory = chosen;
    return true;
}
