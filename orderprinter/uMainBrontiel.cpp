#include "orderprinter/uMainBrontiel.h"

#include "orderprinter/uqrop.h"
#include "orderprinter/xpreview.h"

TfMainBrontiel* fMainBrontiel = nullptr;

TfMainBrontiel::TfMainBrontiel(TComponent* owner) : TfMainTiparitor(owner, QStringLiteral("fMainBrontiel"))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    qorop = new Tqorop(this);
    fxpreview = new Tfxpreview(this);
    fMainBrontiel = this;
}

TfMainBrontiel::~TfMainBrontiel()
{
    if (fMainBrontiel == this)
        fMainBrontiel = nullptr;
    if (::fxpreview == fxpreview)
        ::fxpreview = nullptr;
}

int TfMainBrontiel::Tipareste() { return Tipareste(orderprinter::DescriereOrdin(), *qorop, *fxpreview); }
