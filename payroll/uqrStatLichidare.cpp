#include "payroll/uqrStatLichidare.h"

TqrStatLichidare* qrStatLichidare = nullptr;

TqrStatLichidare::TqrStatLichidare(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrStatLichidare"))
{
    qrStatLichidare = this;
}

TqrStatLichidare::~TqrStatLichidare()
{
    if (qrStatLichidare == this)
        qrStatLichidare = nullptr;
}
