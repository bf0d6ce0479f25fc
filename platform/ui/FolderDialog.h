#pragma once
// The browse-for-folder dialog: a component that keeps the folder chosen
// last, so that a window created once offers it again at the next choice.
//
// Tests answer it through DialogHook, which gets the folder offered, may
// change it, and says whether the choice was made.
#include "platform/core/Component.h"

#include <QString>
#include <functional>

class QWidget;

class TBrowseForFolderDialog : public TComponent {
public:
    explicit TBrowseForFolderDialog(TComponent* owner = nullptr, const QString& name = QString());

    QString Title;
    // The folder offered when the dialog opens; the one chosen after an
    // accepted Execute.
    QString Directory;

    // Shows the dialog over `parent`; false (Directory unchanged) when the
    // user cancels.
    bool Execute(QWidget* parent = nullptr);

    using DialogFunction = std::function<bool(QString& directory)>;
    static DialogFunction DialogHook;
};

// A file to open (or, `salvare`, to save as) in Qt's own dialog, in its
// detail view, wide enough for its columns (name, size, kind, date) to
// show whole. Empty when the user cancels.
QString AlegeFisier(QWidget* parent, const QString& titlu, const QString& fisier, const QString& filtru, bool salvare);
