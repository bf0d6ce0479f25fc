/*
 * Joins the order's description, report and preview: the parameterless Tipareste passes all three
 * to the base class's overload of the same name.
 */
#include "orderprinter/uMainBrontiel.h"

#include "orderprinter/uqrop.h"
#include "orderprinter/xpreview.h"

TfMainBrontiel* fMainBrontiel = nullptr;

TfMainBrontiel::TfMainBrontiel(TComponent* owner)
    : TfMainTiparitor(owner, QStringLiteral("fMainBrontiel")), instanta_(fMainBrontiel, this)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    qorop = new Tqorop(this);
    fxpreview = new Tfxpreview(this);
}

int TfMainBrontiel::Tipareste() { return Tipareste(orderprinter::DescriereOrdin(), *qorop, *fxpreview); }
