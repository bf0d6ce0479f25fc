#include "payroll/RulareStatLichidare.h"

#include "payroll/uLichidare.h"

void StatLichidare() { TfLichidare::Indisponibil(); }
