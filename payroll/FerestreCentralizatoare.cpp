#include "payroll/FerestreCentralizatoare.h"

#include "payroll/uIntrebare.h"
#include "payroll/uSelPunctLucru.h"
#include "payroll/uSelRetineri.h"
#include "payroll/uqrBorderouRetineri.h"
#include "payroll/uqrCentralizatorLichidare.h"
#include "payroll/uqrDetaliiSporuri.h"

void CreeazaFerestreleCentralizatoare()
{
    new TfIntrebare(nullptr);
    new TfSelRetineri(nullptr);
    new TfSelPunctLucru(nullptr);
    new TqrCentralizatorLichidare(nullptr);
    new TqrDetaliiSporuri(nullptr);
    new TqrBorderouRetineri(nullptr);
}
