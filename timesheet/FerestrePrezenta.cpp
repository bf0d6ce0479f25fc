/*
 * Constructs the time clock's data module first and then the attendance and piece-work windows,
 * all without an owner, so that the module already exists when the constructors of the windows
 * run.
 */
#include "timesheet/FerestrePrezenta.h"

#include "timesheet/uAcord.h"
#include "timesheet/uIntrebareTrelmax.h"
#include "timesheet/uJustificare.h"
#include "timesheet/uMeniuPrezenta.h"
#include "timesheet/uPontajPrezenta.h"
#include "timesheet/uSelCausale.h"
#include "timesheet/uSelOperatie.h"
#include "timesheet/uStatAcord.h"
#include "shell/uTrelmax_dm.h"

using namespace timesheet;

void CreeazaFerestrelePrezenta()
{
    new TTrelmax_dm(nullptr);
    new TfJustificare(nullptr);
    new TfIntrebareTrelmax(nullptr);
    new TfMeniuPrezenta(nullptr);
    new TfPontajPrezenta(nullptr);
    new TfSelCausale(nullptr);
    new TfSelOperatie(nullptr);
    new TfSelAcord(nullptr);
    new TfAcord(nullptr);
}
