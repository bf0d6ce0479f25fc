/*
 * Shows the rows of dm->sRetineri in a grid to pick from, in a titled window without a close
 * button; dm must exist before it is built.
 */
#include "payroll/uSelRetineri.h"

#include "shell/IndiciuListaGoala.h"
#include "shell/udm.h"


TfSelRetineri* fSelRetineri = nullptr;

TfSelRetineri::TfSelRetineri(TComponent* owner)
    : TSelectieGrila(owner, QStringLiteral("fSelRetineri"), dm->sRetineri, 300), instanta_(fSelRetineri, this)
{
    SetCaption(QStringLiteral("Selectati retinerea ..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    LaPrimulRand = true;
    IndiciuGol(IndiciuFaraRetineri);
}
