#include "payroll/FerestreLichidare.h"

#include "payroll/uLichidare.h"
#include "payroll/uqrStatLichidare.h"

void CreeazaFerestreleLichidare()
{
    new TfLichidare(nullptr);
    new TqrStatLichidare(nullptr);
}
