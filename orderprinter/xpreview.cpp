/*
 * The base preview, with FaraExport called as it is built.
 */
#include "orderprinter/xpreview.h"

Tfxpreview* fxpreview = nullptr;

Tfxpreview::Tfxpreview(TComponent* owner) : TfQuenorPreview(owner, QStringLiteral("fxpreview")), instanta_(fxpreview, this)
{
    FaraExport();
}
