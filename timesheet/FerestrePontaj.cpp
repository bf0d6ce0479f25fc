/*
 * Constructs the two timesheet windows in turn, without an owner.
 */
#include "timesheet/FerestrePontaj.h"

#include "timesheet/uEsalonareCo.h"
#include "timesheet/uPontajSalarizare.h"

void CreeazaFerestrelePontaj()
{
    new TfEsalonareCo(nullptr);
    new TfPontajSalarizare(nullptr);
}
