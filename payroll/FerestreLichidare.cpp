/*
 * Creates the settlement windows and reports with no owner, keeping no pointer here, so one call
 * makes one full set.
 */
#include "payroll/FerestreLichidare.h"

#include "payroll/uIntrebareStat.h"
#include "payroll/uLichidare.h"
#include "payroll/uqrListaPlata.h"
#include "payroll/uqrStatLichidare.h"
#include "payroll/uqrStatLichidareTotal.h"

void CreeazaFerestreleLichidare()
{
    new TfLichidare(nullptr);
    new TfIntrebareStat(nullptr);
    new TqrStatLichidare(nullptr);
    new TqrListaPlata(nullptr);
    new TqrStatLichidareTotal(nullptr);
}
