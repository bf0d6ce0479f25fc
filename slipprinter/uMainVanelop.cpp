#include "slipprinter/uMainVanelop.h"

#include "components/uQuenorPreview.h"
#include "slipprinter/ufv.h"

TfMainVanelop* fMainVanelop = nullptr;

TfMainVanelop::TfMainVanelop(TComponent* owner) : TfMainTiparitor(owner, QStringLiteral("fMainVanelop"))
{
    qfv = new Tqfv(this);
    fQuenorPreview = new TfQuenorPreview(this);
    fQuenorPreview->FaraExport();
    fMainVanelop = this;
}

TfMainVanelop::~TfMainVanelop()
{
    if (fMainVanelop == this)
        fMainVanelop = nullptr;
}

int TfMainVanelop::Tipareste() { return Tipareste(slipprinter::DescriereFoaie(), *qfv, *fQuenorPreview); }
