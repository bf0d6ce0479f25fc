/*
 * Shows the rows of dm->sPuncteLucru in a grid to pick from, in a dialog window without a title
 * bar.
 */
#include "payroll/uSelPunctLucru.h"

#include "shell/Ecrane.h"
#include "shell/udm.h"


TfSelPunctLucru* fSelPunctLucru = nullptr;

TfSelPunctLucru::TfSelPunctLucru(TComponent* owner)
    : TSelectieGrila(owner, QStringLiteral("fSelPunctLucru"), dm->sPuncteLucru, 300), instanta_(fSelPunctLucru, this)
    , alegere_(AlegereaPunctuluiDeLucru, this)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
}
