/*
 * Joins the slip report, the preview without export and the slip's line description into one
 * window, and passes all three to the inherited printing routine.
 */
#include "slipprinter/uMainVanelop.h"

#include "components/uQuenorPreview.h"
#include "slipprinter/ufv.h"

TfMainVanelop* fMainVanelop = nullptr;

TfMainVanelop::TfMainVanelop(TComponent* owner)
    : TfMainTiparitor(owner, QStringLiteral("fMainVanelop")), instanta_(fMainVanelop, this)
{
    qfv = new Tqfv(this);
    fQuenorPreview = new TfQuenorPreview(this);
    fQuenorPreview->FaraExport();
}

int TfMainVanelop::Tipareste() { return Tipareste(slipprinter::DescriereFoaie(), *qfv, *fQuenorPreview); }
