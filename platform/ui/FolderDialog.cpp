/*
 * Asks the user for a folder or a file, each call blocking until the choice is made; a cancelled
 * choice comes back as false or as an empty path.
 */
#include "platform/ui/FolderDialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

TBrowseForFolderDialog::DialogFunction TBrowseForFolderDialog::DialogHook;

TBrowseForFolderDialog::TBrowseForFolderDialog(TComponent* owner, const QString& name) : TComponent(owner, name) {}

bool TBrowseForFolderDialog::Execute(QWidget* parent)
{
    // A hook edits this copy, so one that changes the path and then refuses leaves Directory as it
    // was.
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

QString AlegeFisier(QWidget* parent, const QString& titlu, const QString& fisier, const QString& filtru, bool salvare)
{
    QFileDialog d(parent, titlu, fisier, filtru);
    // The column setup below needs the tree view that Qt's own dialog is built with.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(salvare ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(salvare ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setViewMode(QFileDialog::Detail);
    // The size, kind and date take what their texts need; the name takes
    // the rest of the width (a long name is shortened, never the date).
    if (auto* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* cap = lista->header();
        cap->setStretchLastSection(false);
        cap->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for all sections, which would otherwise set the name column back to
        // its contents' width.
        cap->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    const QScreen* ecran = parent ? parent->screen() : d.screen();
    const QSize liber = ecran ? ecran->availableGeometry().size() * 9 / 10 : QSize(1200, 700);
    // With 800x600 free, the limit is 720x540 and the dialog opens at 720x520.
    d.resize(QSize(900, 520).boundedTo(liber));
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.selectedFiles().value(0);
}
