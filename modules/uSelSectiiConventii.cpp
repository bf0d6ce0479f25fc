/*
 * Builds a picker over dm->sSectiiConventii, so dm must already exist; double-clicking the grid
 * closes it with mrOk, which accepts the current row.
 */
#include "modules/uSelSectiiConventii.h"

#include "platform/ui/DbGrid.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

TfSelSectiiConventii::TfSelSectiiConventii(TComponent* owner)
    : TSelectieGrila(owner, QStringLiteral("fSelSectiiConventii"), dm->sSectiiConventii, 300)
    , instanta_(fSelSectiiConventii, this)
{
    SetCaption(QStringLiteral("Sectii conventii"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DBGrid1->OnDblClick = [this] { SetModalResult(mrOk); };
}
