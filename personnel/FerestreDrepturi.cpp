/*
 * Builds six windows in a fixed order, without owners; the pointers that new returns are dropped
 * here, so this function never frees them.
 */
#include "personnel/FerestreDrepturi.h"

#include "personnel/uContBancar.h"
#include "personnel/uMinim.h"
#include "personnel/uPersoanaRetineri.h"
#include "personnel/uPersonalDrepturiBanesti.h"
#include "personnel/uProcentSpor.h"
#include "personnel/uRepartizareNote.h"

void CreeazaFerestreleDrepturi()
{
    new TfProcentSpor(nullptr);
    new TfContBancar(nullptr);
    new TfRepartizareNote(nullptr);
    new TfMinim(nullptr);
    new TfPersonalDrepturiBanesti(nullptr);
    new TfPersoanaRetineri(nullptr);
}
