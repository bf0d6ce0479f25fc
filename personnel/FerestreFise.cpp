/*
 * Builds three windows in sequence, without owners and without keeping their pointers here.
 */
#include "personnel/FerestreFise.h"

#include "personnel/uArataPersoana.h"
#include "personnel/uFisaSalariat.h"
#include "personnel/uModulStateFunctii.h"

void CreeazaFerestreleFise()
{
    new TfFisaSalariat(nullptr);
    new TfModulStateFunctii(nullptr);
    new TfArataPersoana(nullptr);
}
