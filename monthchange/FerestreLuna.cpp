/*
 * Builds the month change's windows without a parent, each one only while its global pointer is
 * still null.
 */
#include "monthchange/FerestreLuna.h"

#include "monthchange/uDescluna.h"
#include "monthchange/uLiveUpdate.h"
#include "monthchange/uIntegritate.h"

void CreeazaFerestreleLunii()
{
    if (!fDescluna)
        new TfDescluna(nullptr);
    if (!fLiveUpdate)
        new TfLiveUpdate(nullptr);
    if (!fIntegritate)
        new TfIntegritate(nullptr);
}
